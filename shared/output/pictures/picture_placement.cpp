#include "output/pictures/detail/picture_placement.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "output/pictures/detail/emf.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t hex_digits_per_line = 128;
constexpr int tenths_of_mm_per_inch = 254;

void raw_line(std::string_view text) { PRS_write_raw_rtf(text, true); }

/// The lines that a picture `height` pixels high lies over from the current line, that line the first.
int lines_under_picture(double height) {
  const double line_height = PRS_job().line_height;
  return line_height > 0 ? std::max(1, static_cast<int>(std::ceil(height / line_height))) : 1;
}

}  // namespace

void PRS_write_rtf_picture(std::string_view emf, int left_mm100, int width_mm100, int height_mm100) {
  if (PRS_job().output_suspended) return;
  static constexpr char digits[] = "0123456789abcdef";
  const int left_twips = mul_div(left_mm100, 1440, 2540);
  const int width_twips = mul_div(width_mm100, 1440, 2540);
  const int height_twips = mul_div(height_mm100, 1440, 2540);
  // A shape of the paragraph, as the printed page draws the picture over the lines below it: from the margin and the
  // top of the paragraph, in front of the text, and taking no room in it.
  raw_line("");
  raw_line("{\\shp{\\*\\shpinst\\shpleft" + std::to_string(left_twips) + "\\shptop0\\shpright" +
           std::to_string(left_twips + width_twips) + "\\shpbottom" + std::to_string(height_twips) +
           "\\shpfhdr0\\shpbxmargin\\shpbypara\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz0"
           "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posrelv}{\\sv 2}}"
           "{\\sp{\\sn fBehindDocument}{\\sv 0}}{\\sp{\\sn pib}{\\sv {\\pict\\emfblip\\picw" +
           std::to_string(width_mm100) + "\\pich" + std::to_string(height_mm100) + "\\picwgoal" +
           std::to_string(width_twips) + "\\pichgoal" + std::to_string(height_twips));
  std::string line;
  for (const char byte : emf) {
    const auto value = static_cast<unsigned char>(byte);
    line += digits[value >> 4];
    line += digits[value & 15];
    if (line.size() == hex_digits_per_line) raw_line(std::exchange(line, {}));
  }
  if (!line.empty()) raw_line(line);
  raw_line("}}}}}");
}

bool GPH_place_picture(std::string_view bitmap, int x, int height, int, int, PRS_print_kind) {
  auto& job = PRS_job();
  const auto info = read_bitmap_info(bitmap);
  if (!info || height <= 0 || job.output_suspended) return false;
  const int width = static_cast<int>(std::lround(static_cast<double>(height) * info->width / info->height));
  PRS_draw(drawn_picture{.left = job.left_margin + mul_div(x, job.dpi_x, tenths_of_mm_per_inch),
                         .top = job.top_margin + static_cast<int>(std::lround(job.current_y)),
                         .width = mul_div(width, job.dpi_x, tenths_of_mm_per_inch),
                         .height = mul_div(height, job.dpi_y, tenths_of_mm_per_inch),
                         .bytes = std::string(bitmap)});
  if (const auto emf = emf_of_bitmap(bitmap, width * 10, height * 10)) {
    const std::size_t begin = job.rtf.total_length;
    PRS_write_rtf_picture(*emf, x * 10, width * 10, height * 10);
    // A sheet made of the stream keeps the picture within the rows of those lines.
    job.picture_lines.push_back(
        {.span = {begin, job.rtf.total_length},
         .lines = lines_under_picture(static_cast<double>(height) * job.dpi_y / tenths_of_mm_per_inch)});
  }
  return true;
}

}  // namespace sombrelk
