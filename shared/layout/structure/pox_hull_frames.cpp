#include "layout/structure/pox_hull_frames.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/project/frame_positions.hpp"
#include "base/text/translation.hpp"
#include "geom/vector.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/parts.hpp"
#include "layout/structure/pox_writer.hpp"

namespace sombrelk {
namespace {

/// A frame, or an end of a hull that is cut at the frames, lies on a whole frame number when it is this near one
/// (frames, not metres): room for positions kept in single precision and for a hull moved onto the frames in them.
constexpr double whole_frame_tolerance = 0.001;
/// Two frames of a part this near each other (m) stand at one position: a step in the hull.
constexpr double coinciding_frames = 0.001;
/// A point nearer the centre plane than this (m) lies on it.
constexpr double centre_plane_distance = 0.0001;
/// A section's contour that ends on the centre plane this near (m) its highest point ends with the deck.
constexpr double deck_at_the_top = 0.001;

/// The contour point kinds of the structural program: a point that continues the contour, and one that starts a new
/// stretch of it.
constexpr std::int32_t continuing_point = 1;
constexpr std::int32_t new_stretch_point = 4;

std::string millimetres(double metres) { return fmt::format("{:3.2f}", metres * 1000); }

/// The most sections taken of a hull that can be cut anywhere: as many as a part of frames can bring.
constexpr std::size_t most_cut_frames = 1000;

/// The whole frames of a part that can be cut anywhere.
struct frames_to_cut {
  std::vector<double> stations;    ///< from aft (m)
  double end_reach = 0;            ///< how far (m) a frame may lie from an end of the part and still be that end's
  bool aft_end_on_frame = false;   ///< the first station is the part's aft end
  bool fore_end_on_frame = false;  ///< the last station is the part's forward end

  /// Whether a frame cut at the stations is the first or last frame of the part, at an end on a whole frame. There
  /// the hull is, even where its section is a point or a line and has no shell.
  bool at_an_end(const polyline_spant_type& frame) const {
    return (aft_end_on_frame && frame.position == static_cast<float>(stations.front())) ||
           (fore_end_on_frame && frame.position == static_cast<float>(stations.back()));
  }
};

/// The metres that the tolerance of a whole frame makes at `x`.
double whole_frame_reach(double x) {
  const double frame = position_to_frame_number(x).value;
  return whole_frame_tolerance *
         std::abs(frame_number_to_position(frame + 1).value - frame_number_to_position(frame).value);
}

/// The positions of the whole frames within a part that can be cut anywhere, from aft; every so many of them where
/// there are more than the file takes. A frame that an end of the part misses by less than the tolerance of a whole
/// frame is that end's: its section is the outline of the end, or nothing where the end is a point or a line.
frames_to_cut whole_frames_within(const integ_model& part) {
  const extent bounds = integ_model_extent(part);
  const double aft_end = position_to_frame_number(bounds.low.x).value;
  const double fore_end = position_to_frame_number(bounds.high.x).value;
  const double aft = std::ceil(aft_end - whole_frame_tolerance);
  const double fore = std::floor(fore_end + whole_frame_tolerance);
  if (!(fore >= aft)) return {};
  const double count = fore - aft + 1;
  const double step = std::ceil(count / static_cast<double>(most_cut_frames));
  frames_to_cut frames;
  double last = aft;
  for (double k = aft; k <= fore; k += step) {
    frames.stations.push_back(frame_number_to_position(k).value);
    last = k;
  }
  frames.end_reach = std::max(whole_frame_reach(bounds.low.x), whole_frame_reach(bounds.high.x));
  frames.aft_end_on_frame = std::abs(aft_end - aft) < whole_frame_tolerance;
  frames.fore_end_on_frame = last == fore && std::abs(fore_end - fore) < whole_frame_tolerance;
  return frames;
}

bool on_centre_plane(const Tpoly_vertex& v) { return std::abs(v.x) < centre_plane_distance; }

/// A stretch of a section's contour that lies off the centre plane, from the point where it leaves the centre plane to
/// the point where it comes back, given from its lower end.
Tpoly_vertex_list stretch_from(const std::vector<Tpoly_vertex>& ring, std::size_t start) {
  const std::size_t n = ring.size();
  Tpoly_vertex_list stretch;
  stretch.vertices.push_back(ring[start]);
  for (std::size_t k = 1; k <= n; ++k) {
    // A contour that touches the centre plane at one point only is shell all round, back to that point.
    const Tpoly_vertex& v = ring[(start + k) % n];
    stretch.vertices.push_back(v);
    if (on_centre_plane(v)) break;
  }
  if (stretch.vertices.back().y < stretch.vertices.front().y)
    std::reverse(stretch.vertices.begin(), stretch.vertices.end());
  return stretch;
}

/// Whether the last segment of a stretch runs inboard at less than 45 degrees: the deck of a closed hull.
bool ends_on_deck(const std::vector<Tpoly_vertex>& line) {
  if (line.size() < 3) return false;
  const Tpoly_vertex& a = line[line.size() - 2];
  const Tpoly_vertex& b = line.back();
  return b.x < a.x && std::abs(b.y - a.y) <= a.x - b.x;
}

/// The number of points of a section's top contour that are shell: all but the deck it may end with, inboard to the
/// top of the section on the centre plane.
std::size_t shell_length(const std::vector<Tpoly_vertex>& contour) {
  if (contour.empty() || !on_centre_plane(contour.back())) return contour.size();
  const auto top = std::max_element(contour.begin(), contour.end(),
                                    [](const Tpoly_vertex& a, const Tpoly_vertex& b) { return a.y < b.y; });
  if (contour.back().y < top->y - deck_at_the_top) return contour.size();
  std::vector<Tpoly_vertex> line = contour;
  while (ends_on_deck(line)) line.pop_back();
  return line.size();
}

/// The shell of the section of a hull that is cut, not made of frames, as a frame gives it. The cut closes the section
/// along the centre plane and, where the hull is closed at its deck, along the deck; neither is shell. Each stretch
/// off the centre plane runs from its lower end on the centre plane round the outside, and the highest of them ends at
/// the deck edge. A contour clear of the centre plane is shell all round.
Tpoly_polygon shell_of_cut_section(const Tpoly_polygon& section) {
  std::vector<Tpoly_vertex_list> stretches;
  for (const Tpoly_vertex_list& contour : section.contours) {
    const std::vector<Tpoly_vertex>& ring = contour.vertices;
    const std::size_t n = ring.size();
    if (n < 2) continue;
    if (std::none_of(ring.begin(), ring.end(), on_centre_plane)) {
      Tpoly_vertex_list closed{ring, false};
      closed.vertices.push_back(ring.front());
      stretches.push_back(std::move(closed));
      continue;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (on_centre_plane(ring[i]) && !on_centre_plane(ring[(i + 1) % n])) stretches.push_back(stretch_from(ring, i));
    }
  }
  std::stable_sort(stretches.begin(), stretches.end(), [](const Tpoly_vertex_list& a, const Tpoly_vertex_list& b) {
    return a.vertices.front().y < b.vertices.front().y;
  });
  const auto highest = std::max_element(
      stretches.begin(), stretches.end(),
      [](const Tpoly_vertex_list& a, const Tpoly_vertex_list& b) { return a.vertices.back().y < b.vertices.back().y; });
  if (highest != stretches.end()) highest->vertices.resize(shell_length(highest->vertices));
  return Tpoly_polygon{std::move(stretches)};
}

/// An accepted frame of the plates mode: its position, the girth of its section and the half breadth at its top.
struct measured_frame {
  double x;
  double girth;
  double half_breadth;
};

class part_pass {
 public:
  part_pass(POX_ordinate_pass& pass, zijde_type side, const hydfile_spanten_type& form)
      : pass_(pass), writer_(pass.writer), side_(static_cast<std::uint8_t>(side)), frames_(form.frames) {}

  void run() {
    const std::int32_t n = static_cast<std::int32_t>(frames_.size());
    bool refused_any = false;
    for (std::int32_t i = 1; i <= n; ++i) {
      const double x = position(i);
      const double fn = position_to_frame_number(x).value;
      const double k = std::round(fn);
      if (!(std::abs(fn - k) < whole_frame_tolerance)) {
        if (pass_.mode == ordinate_pass_mode::items) {
          writer_.add_message(translate_sentence(
              "The ordinate on $s will not be converted, because it is not located on an integer frame position (as "
              "required by Poseidon).",
              {fmt::format("{:4.3f}", x)}));
          refused_any = true;
        }
        // The plates are laid at the part's last frame; without it the part gets none, and the file must say so.
        if (pass_.mode == ordinate_pass_mode::plates && i == n) {
          writer_.add_message(translate_sentence(
              "The standard plate \"$s\" is not laid on this part of the hull, because its last ordinate on $s is "
              "not located on an integer frame position.",
              {pass_.plate->name, fmt::format("{:4.3f}", x)}));
        }
        continue;
      }
      if (pass_.counter == 0) writer_.lowest_frame_position = x;
      writer_.highest_frame_position = x;
      ++pass_.counter;
      switch (pass_.mode) {
        case ordinate_pass_mode::items:
          write_items(i, n, x);
          break;
        case ordinate_pass_mode::contours:
          write_contour(i);
          break;
        case ordinate_pass_mode::plates:
          measure(i, x);
          if (i == n) write_plates();
          break;
      }
    }
    if (refused_any) writer_.add_message("");
  }

 private:
  double position(std::int32_t i) const {
    return static_cast<double>(frames_[static_cast<std::size_t>(i - 1)].position);
  }

  bool neighbour_coincides(std::int32_t i, std::int32_t offset) const {
    return std::abs(position(i) - position(i + offset)) < coinciding_frames;
  }

  const Tpoly_polygon& section(std::int32_t i) const { return frames_[static_cast<std::size_t>(i - 1)].polygon; }

  void write_items(std::int32_t i, std::int32_t n, double x) {
    const std::int32_t fa = i == 1                       ? POX_fore
                            : neighbour_coincides(i, -1) ? POX_fore
                            : i == n                     ? POX_aft
                            : neighbour_coincides(i, 1)  ? POX_aft
                                                         : POX_between;
    writer_.write_item_line("SHELL", "SHELL", x, fa, side_);
    writer_.write_item_line("", "", x, fa, side_);
  }

  void point_record(std::string_view y, std::string_view z, std::int32_t kind) {
    writer_.begin_record();
    writer_.add_integer_field("index", pass_.counter);
    writer_.add_text_field("y", 12, y);
    writer_.add_text_field("z", 12, z);
    writer_.add_integer_field("kontt", kind);
  }

  void write_contour(std::int32_t i) {
    const std::vector<Tpoly_vertex_list>& contours = section(i).contours;
    for (std::size_t j = 0; j < contours.size(); ++j) {
      const std::vector<Tpoly_vertex>& contour = contours[j].vertices;
      for (std::size_t k = 0; k < contour.size(); ++k) {
        std::int32_t kind = continuing_point;
        if (k == 0 && j > 0) kind = new_stretch_point;
        if (k > 0 && contour[k].x < centre_plane_distance && contour[k - 1].x < centre_plane_distance)
          kind = new_stretch_point;
        last_z_ = millimetres(contour[k].y);
        point_record(millimetres(contour[k].x), last_z_, kind);
      }
    }
    ++pass_.counter;
    // From the centre line to the shell at the height of the last point.
    point_record("0", last_z_, continuing_point);
    point_record("SHELL", last_z_, continuing_point);
  }

  /// The girth is that of the shell, from the keel to the deck edge, and the half breadth at the top that of the
  /// deck edge. A section that is closed at its deck ends with the deck, inboard to the centre plane: not shell.
  void measure(std::int32_t i, double x) {
    measured_frame frame{x, 0, 0};
    double last_t = 0;
    const std::vector<Tpoly_vertex_list>& contours = section(i).contours;
    for (std::size_t j = 0; j < contours.size(); ++j) {
      const std::vector<Tpoly_vertex>& contour = contours[j].vertices;
      const std::size_t shell = j + 1 == contours.size() ? shell_length(contour) : contour.size();
      for (std::size_t k = 1; k < shell; ++k)
        frame.girth += std::hypot(contour[k].x - contour[k - 1].x, contour[k].y - contour[k - 1].y);
      if (shell > 0) last_t = contour[shell - 1].x;
    }
    frame.half_breadth = std::abs(last_t);
    measured_.push_back(frame);
  }

  bool is_deck() const { return pass_.plate->plate_id == main_deck_plane_GUID; }

  /// The girth of the shell or the half breadth of the deck at `x`, between the accepted frames around it.
  double width_at(double x) const {
    const auto width = [&](const measured_frame& frame) { return is_deck() ? frame.half_breadth : frame.girth; };
    const auto after =
        std::find_if(measured_.begin(), measured_.end(), [&](const measured_frame& f) { return f.x >= x; });
    if (after == measured_.begin()) return width(measured_.front());
    if (after == measured_.end()) return width(measured_.back());
    const measured_frame& before = *(after - 1);
    if (after->x == before.x) return width(before);
    return width(before) + (width(*after) - width(before)) * (x - before.x) / (after->x - before.x);
  }

  std::optional<std::int32_t> plate_count_at(double x) const {
    return POX_piece_count(width_at(x), pass_.plate->standard_plate_dimensions.y);
  }

  char side_letter() const {
    const bool odd = (pass_.plate->moulded_line == moulded_line_type::in) != (side_ == 1 || side_ == 2);
    return odd != is_deck() ? 'L' : 'R';
  }

  void write_plate_rows(std::string_view member, float a, float b) {
    const std::optional<std::int32_t> at_a = plate_count_at(a);
    const std::optional<std::int32_t> at_b = plate_count_at(b);
    if (!at_a || !at_b) {
      too_many_ = true;
      return;
    }
    const std::int32_t count = std::max(*at_a, *at_b);
    const auto breadth = static_cast<float>(pass_.plate->standard_plate_dimensions.y);
    float low = -static_cast<float>(POX_open_plate_end);
    float high = 0;
    for (std::int32_t k = 1; k < count; ++k) {
      high += breadth;
      writer_.write_plate_line(member, a, b, low, high, side_, side_letter());
      low = high;
    }
    writer_.write_plate_line(member, a, b, low, POX_open_plate_end, side_, side_letter());
  }

  void write_plates() {
    const double length = pass_.plate->standard_plate_dimensions.x;
    const double lowest = writer_.lowest_frame_position;
    const double highest = writer_.highest_frame_position;
    const std::optional<std::int32_t> along = POX_piece_count(highest - lowest, length);
    too_many_ = !along;
    const std::int32_t stretches = along.value_or(0);
    auto a = static_cast<float>(lowest);
    for (std::int32_t s = 1; s <= stretches; ++s) {
      const auto b = static_cast<float>(std::min(a + length, highest));
      if (pass_.plate->plate_id == shell_plane_GUID)
        write_plate_rows("SHELL", a, b);
      else if (is_deck())
        write_plate_rows("", a, b);
      a = b;
    }
    if (too_many_) {
      writer_.add_message(translate_sentence(
          "The standard plate \"$s\" is so small that the file cannot take its plates, so not all are laid.",
          {pass_.plate->name}));
    }
  }

  bool too_many_ = false;
  POX_ordinate_pass& pass_;
  POX_writer& writer_;
  std::uint8_t side_;
  const std::vector<polyline_spant_type>& frames_;
  std::string last_z_;
  std::vector<measured_frame> measured_;
};

}  // namespace

void POX_frame_ordinate_pass(POX_ordinate_pass& pass, zijde_type side, const integ_model& part) {
  if (integ_part_cut_anywhere(part)) {
    // The structural program takes sections on whole frames only: a hull that can be cut anywhere is cut there.
    const frames_to_cut frames = whole_frames_within(part);
    std::optional<hydfile_spanten_type> form = integ_cut_part_at(part, frames.stations, frames.end_reach);
    if (!form) return;
    for (polyline_spant_type& frame : form->frames) frame.polygon = shell_of_cut_section(frame.polygon);
    // A section without shell is no frame of the hull, but at an end on a whole frame the hull is still there.
    std::erase_if(form->frames, [&](const polyline_spant_type& frame) {
      return frame.polygon.contours.empty() && !frames.at_an_end(frame);
    });
    part_pass(pass, side, *form).run();
    return;
  }
  const std::optional<hydfile_spanten_type> form = integ_get_part_data(part);
  if (!form) return;
  part_pass(pass, side, *form).run();
}

void POX_walk_hull_frames(POX_ordinate_pass& pass) {
  if (!integ_current_model()) return;  // a project without a hull form has no frames
  integ_for_each_part(integ_current_model(),
                      [&](zijde_type side, const integ_model& part) { POX_frame_ordinate_pass(pass, side, part); });
}

void POX_write_standard_plates(POX_writer& writer, const poseidon_plate_type& plate) {
  if (!(plate.standard_plate_dimensions.x > 0 && plate.standard_plate_dimensions.y > 0)) {
    writer.add_message(translate_sentence(
        "The standard plate \"$s\" has no length or no breadth, so no plates are laid on it.", {plate.name}));
    return;
  }
  POX_ordinate_pass pass{writer, ordinate_pass_mode::plates, 0, &plate};
  // The frames that the other walks accepted stand; the plates add to them, and leave the lowest position as it is.
  pass.counter = 1;
  POX_walk_hull_frames(pass);
}

}  // namespace sombrelk
