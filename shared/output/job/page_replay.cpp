/*
 * Turns the display list of a page into calls on a drawing backend. The items are visited in the
 * order in which they were recorded, so later ones lie over earlier ones, and positions, lengths
 * and font heights all pass through the same placement.
 */
#include "output/job/detail/page_replay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <type_traits>

namespace sombrelk {
namespace {

pen_style pen_of(PRS_line_style style) {
  switch (style) {
    case PRS_line_style::solid:
      return pen_style::solid;
    case PRS_line_style::dash:
      return pen_style::dash;
    case PRS_line_style::dot:
      return pen_style::dot;
    case PRS_line_style::dash_dot:
      return pen_style::dash_dot;
    case PRS_line_style::dash_dot_dot:
      return pen_style::dash_dot_dot;
    // A hollow line gets the invisible pen, as does a value outside the enumeration.
    case PRS_line_style::hollow:
      break;
  }
  return pen_style::invisible;
}

class page_replay {
 public:
  page_replay(drawing_backend& drawing, surface_id surface, const page_placement& at)
      : drawing_(drawing), surface_(surface), at_(at) {}

  void operator()(const drawn_text& text) {
    drawing_.text(surface_, PRS_font_spec(text.font, at_.scale), text.colour, point(text.x, text.y),
                  text_anchor::top_left, text.text, raster_mode::copy, std::nullopt);
  }
  void operator()(const drawn_line& line) {
    // A reduced page keeps its thin lines: a width of 1 at scale 0.3 rounds to 0 and is raised to
    // 1.
    drawing_.line(surface_, {.width = std::max(1, length(line.width)), .style = pen_of(line.style)},
                  point(line.x1, line.y1), point(line.x2, line.y2));
  }
  void operator()(const drawn_rounded_rectangle& box) {
    const pixel_point top_left = point(box.left, box.top);
    const pixel_point bottom_right = point(box.right, box.bottom);
    drawing_.rounded_rectangle(surface_, {}, {}, {top_left.x, top_left.y, bottom_right.x, bottom_right.y},
                               length(box.corner_width), length(box.corner_height));
  }
  /// A bitmap, stretched into its rectangle. Metafile bytes, which the backend cannot read, draw nothing.
  void operator()(const drawn_picture& picture) {
    const surface_id image = drawing_.load_image(std::span<const char>(picture.bytes.data(), picture.bytes.size()));
    if (image == surface_id::none) return;
    const pixel_point size = drawing_.surface_size(image);
    const pixel_point top_left = point(picture.left, picture.top);
    // Both corners are mapped, rather than a scaled size added to one, so pictures that touch on
    // the page still touch when scaled.
    const pixel_point bottom_right = point(picture.left + picture.width, picture.top + picture.height);
    drawing_.blit(image, {0, 0, size.x, size.y}, surface_, {top_left.x, top_left.y, bottom_right.x, bottom_right.y},
                  raster_mode::copy);
    // The image is loaded anew at each replay and belongs to this call, so it is given back here.
    drawing_.destroy_surface(image);
  }

 private:
  pixel_point point(int x, int y) const {
    // Scaling and rounding come before the offset: with left 10 and scale 0.5, x = 101 lands on 10
    // + 51 = 61.
    return {at_.left + static_cast<int>(std::lround(x * at_.scale)),
            at_.top + static_cast<int>(std::lround(y * at_.scale))};
  }
  int length(int pixels) const { return static_cast<int>(std::lround(pixels * at_.scale)); }

  drawing_backend& drawing_;
  surface_id surface_;
  page_placement at_;
};

}  // namespace

font_spec PRS_font_spec(const page_font& font, double scale) {
  // The height goes on as a positive number of at least one pixel, so -45 at scale 0.01 gives 1
  // and not 0.
  return {.face = font.face.empty() ? "Arial" : font.face,
          .height = std::max(1, static_cast<int>(std::lround(std::abs(font.height) * scale))),
          .weight = font.weight,
          .italic = font.italic,
          .underline = font.underline};
}

void PRS_replay_page(drawing_backend& backend, surface_id surface, const recorded_page& page,
                     const page_placement& at) {
  page_replay replay(backend, surface, at);
  for (const drawing& item : page.drawings) std::visit(replay, item);
}

}  // namespace sombrelk
