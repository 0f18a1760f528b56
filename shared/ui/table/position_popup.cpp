#include <cmath>
#include <cstdio>

#include "base/project/frame_positions.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "ui/popup/popup_dialog.hpp"
#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t value_width = 9;         // characters of each value field
constexpr double whole_millimetres = 0.000001;  // an offset this near a whole number is shown as one

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string formatted(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void value_line(popup_menu_regel_type& line, std::string_view label, std::string value) {
  line.data_type = popup_menu_data_type::popup_edit;
  line.text = translate(label);
  line.value = std::move(value);
  line.max_length = value_width;
}

}  // namespace

std::string genmenu_offset_text(double millimetres) {
  const double whole = std::round(millimetres);
  if (std::abs(millimetres - whole) < whole_millimetres) return formatted("%1d", static_cast<int>(whole));
  return formatted("%5.2f", millimetres);
}

bool genmenu_position_popup(const std::string& text, std::string& result) {
  result = text;
  const double position = text_to_real(text);
  // A position between two frames has a fractional frame number all the same.
  const frame_conversion<double> frame = position_to_frame_number(position);
  if (!frame_spacing_in_use()) {
    Y_message(translate("No frame spaces have been defined, so F4 cannot be used."), message_kind::informative);
    return false;
  }
  const frame_conversion<frame_and_offset> nearest = position_to_frame_and_offset(position);
  popup_menu_schema lines = ywin_new_array_1_to_n(6);
  value_line(lines[1], "Position in meters from APP", text);
  value_line(lines[2], "Frame position in frames", formatted("%5.3f", frame.value));
  lines[3].data_type = popup_menu_data_type::popup_text;
  lines[3].text = translate("Integer frame number plus offset");
  value_line(lines[4], "Frame number", formatted("%1d", nearest.value.frame));
  value_line(lines[5], "Offset in millimeters", genmenu_offset_text(nearest.value.offset));
  bool cancelled = false;
  Y_popup_menu(translate("Longitudinal position in multiple systems of units"), lines, true, true, cancelled);
  if (cancelled) return false;
  // The position in metres goes to the cell as it was typed, and the cell reads it. A frame number or an offset that
  // is no number is refused here, and the cell keeps its value.
  if (lines[1].changed) result = lines[1].value;
  if (lines[2].changed) {
    const auto frame_number = typed_number(lines[2].value);
    if (!frame_number) return false;
    result = formatted("%6.4f", frame_number_to_position(*frame_number).value);
  }
  if (lines[4].changed || lines[5].changed) {
    const auto frame_number = typed_number(lines[4].value);
    const auto offset = frame_number ? typed_number(lines[5].value) : std::nullopt;
    if (!offset) return false;
    result = formatted("%6.4f", frame_number_to_position(*frame_number).value + *offset / 1000);
  }
  return true;
}

}  // namespace sombrelk
