#include "layout/structure/pox_file.hpp"

#include <array>
#include <cmath>
#include <map>

#include "base/files/file_names.hpp"
#include "base/files/safe_save.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "brep/model/walks.hpp"
#include "hull/models/current_ship.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/exports/detail/compartment_panels.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/pox_cells.hpp"
#include "layout/structure/pox_envelopes.hpp"
#include "layout/structure/pox_girders.hpp"
#include "layout/structure/pox_hull_frames.hpp"
#include "layout/structure/pox_loads.hpp"
#include "layout/structure/pox_members.hpp"
#include "layout/structure/pox_particulars.hpp"
#include "layout/structure/pox_plane_sections.hpp"
#include "layout/structure/pox_stiffeners.hpp"
#include "layout/structure/pox_tanks.hpp"
#include "layout/structure/pox_web_frames.hpp"
#include "layout/structure/pox_webs.hpp"
#include "layout/structure/pox_writer.hpp"

namespace sombrelk {
namespace {

/// The file of the compartments' facets, for those who look into a conversion.
constexpr std::string_view intermediate_results_name = "tusres.ruvo2Poseidon";

/// The size of the window in which the messages are shown, in characters and lines.
constexpr int message_window_width = 105;
constexpr int message_window_height = 28;

void write_item_table(POX_writer& writer, const std::vector<POX_plane_section>& sections) {
  writer.begin_section("hfo_");
  POX_ordinate_pass pass{writer, ordinate_pass_mode::items};
  POX_walk_hull_frames(pass);
  // Every frame field of the file is clamped to the range of the hull's frames: without one it would be all zeros.
  if (pass.counter == 0 && integ_current_model()) {
    throw recoverable_error(translate(
        "no section of the hull lies on an integer frame position, so the structural program would have no hull and "
        "every frame of the file would be 0"));
  }
  POX_write_plane_section_items(writer, sections);
  POX_write_girder_items(writer);
  writer.end_section("pmhfo_t");
}

/// The points of the hull frames, the plane sections and the girders, whose numbers follow the order of their items.
void write_contour_table(POX_writer& writer, const std::vector<POX_plane_section>& sections) {
  writer.begin_section("hfo_");
  POX_ordinate_pass pass{writer, ordinate_pass_mode::contours};
  POX_walk_hull_frames(pass);
  POX_write_plane_section_points(writer, sections, pass.counter);
  POX_write_girder_points(writer, pass.counter + static_cast<std::int32_t>(sections.size()));
  writer.end_section("pmfrko_t");
}

/// The shell, the deck and the decks and bulkheads of the layout, each in standard plates or in strips by its faces,
/// and the girders.
void write_longitudinal_elements(POX_writer& writer) {
  writer.begin_section("qld_");
  POX_plane_members members(writer);
  if (const poseidon_plate_type* shell = writer.find_plate_by_GUID(shell_plane_GUID)) {
    POX_write_standard_plates(writer, *shell);
  } else {
    // The side shells first only tell the bottom where they end.
    members.write(3, false);
    members.write(4, false);
    members.write(5, true);
    members.write(3, true);
    members.write(4, true);
  }
  if (const poseidon_plate_type* deck = writer.find_plate_by_GUID(main_deck_plane_GUID))
    POX_write_standard_plates(writer, *deck);
  else
    members.write(6, true);
  for (std::int32_t i = 7; i <= FV_number_of_physical_planes(); ++i) {
    if (const poseidon_plate_type* plate = writer.find_plate_by_GUID(FV_physical_plane(i)->GUID))
      members.write_plated_plane(*plate);
    else
      members.write(i, true);
  }
  POX_write_girder_plate_lines(writer);
  writer.end_section("pmqld1_t");
}

/// Corners this near each other (m) are one point of the ship, with one number.
constexpr double same_corner = 1e-4;

/// Every corner of the compartments' solids with a number of its own, from 1 in the order in which the facets give
/// them, the same number for one point wherever it is a corner.
class numbered_corners {
 public:
  numbered_corners() {
    CP_for_each_compartment([&](CP_compartment_class& compartment) {
      const solid_type* solid = compartment.net_solid.solid.get();
      if (!solid) return;
      for (const face_type* face : faces_of(solid)) {
        if (!face->outer_loop()) continue;
        for (const halfedge_type* h : halfedges_of(face->outer_loop())) number(*h->vertex);
      }
    });
  }

  const panel_point_record* operator()(const vertex_type& vertex) const {
    const auto found = records_.find(&vertex);
    return found == records_.end() ? nullptr : &found->second;
  }

 private:
  void number(const vertex_type& vertex) {
    if (records_.contains(&vertex)) return;
    const vector_type0& p = vertex.point;
    const auto [place, added] = numbers_.try_emplace(
        {std::llround(p.x / same_corner), std::llround(p.y / same_corner), std::llround(p.z / same_corner)},
        static_cast<std::int32_t>(numbers_.size() + 1));
    records_[&vertex] = {p.x, p.y, p.z, 1, place->second};
  }

  std::map<std::array<long long, 3>, std::int32_t> numbers_;
  std::map<const vertex_type*, panel_point_record> records_;
};

/// The facets of every compartment, which the cells are made from, with their numbered corners, go to the
/// intermediate-results file beside the file; one that cannot be written is no loss to the file itself.
void write_compartment_facets(const std::string& base_name) {
  CP_for_each_compartment([](CP_compartment_class& compartment) { prepare_compartment_for_panels(compartment); });
  const numbered_corners corners;
  panel_set panels;
  std::string report;
  report_compartment_facets_and_panels(
      panels, true,
      [&](std::string_view line) {
        report += line;
        report += '\n';
      },
      [&](const vertex_type& vertex) { return corners(vertex); });
  try {
    save_text_file(split_path(base_name).folder + std::string(intermediate_results_name),
                   [&](text_file& file) { file.write(report); });
  } catch (const recoverable_error&) {
  }
}

void write_cell_and_tank_tables(POX_writer& writer) {
  writer.begin_section("phudo_");
  POX_write_cell_frames(writer);
  writer.end_section("hfphudo_t");
  writer.begin_section("phudp_");
  POX_write_cell_sections(writer);
  writer.end_section("hfphudp_t");
  writer.begin_section("dtk_");
  POX_write_tank_records(writer);
  writer.end_section("bvdtk_t");
}

void write_web_sections(POX_writer& writer) {
  POX_web_frames web_frames(writer);
  writer.begin_section("wfr_");
  web_frames.write_plates();
  POX_write_web_group_plates(writer);
  writer.end_section("hfwfr1_t");
  writer.begin_section("wfr_");
  web_frames.write_corners();
  POX_write_web_group_corners(writer, web_frames.plate_ordinal);
  writer.end_section("hfwfr1p_t");
}

void write_sections(POX_writer& writer, const std::string& base_name) {
  POX_write_header(writer);
  POX_write_version_and_description(writer);
  POX_write_particulars_and_frame_table(writer);
  const std::vector<POX_plane_section> sections = POX_scan_plane_sections(writer);
  write_item_table(writer, sections);
  write_contour_table(writer, sections);
  write_compartment_facets(base_name);
  write_longitudinal_elements(writer);
  write_cell_and_tank_tables(writer);
  write_web_sections(writer);
  POX_write_stiffener_sections(writer);
  writer.begin_section("dcd_");
  POX_write_deck_loads(writer);
  POX_write_tank_loads(writer);
  writer.end_section("bvdcd_t");
  POX_write_envelopes(writer);
}

}  // namespace

std::string write_POX_file(const std::string& base_name) {
  const std::string file_name = base_name + ".txt";
  std::string messages;
  bool written = false;
  try {
    save_text_file(file_name, [&](text_file& output) {
      POX_writer writer(output);
      writer.number_subcompartments();
      read_poseidon_specification(*writer.specification);
      try {
        write_sections(writer, base_name);
      } catch (...) {
        messages = writer.messages;
        throw;
      }
      messages = writer.messages;
    });
    written = true;
  } catch (const recoverable_error& failure) {
    messages += translate_sentence("The Poseidon-file $s could not be written: $s", {file_name, failure.what()});
    messages += "\r\n";
  }
  if (written) {
    messages += translate_sentence("The Poseidon-file is written as $s.", {file_name});
    messages += "\r\n";
  }
  Y_show_text_read_only(translate("Messages at the conversion to Poseidon"), messages, message_window_width,
                        message_window_height);
  return written ? file_name : std::string();
}

}  // namespace sombrelk
