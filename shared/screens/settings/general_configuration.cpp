#include "screens/settings/general_configuration.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "base/files/file_dialogs.hpp"
#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/messages/small_dialogs.hpp"
#include "base/project/project_name.hpp"
#include "base/project/relative_names.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/path_text.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "settings/output_languages.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

using method = stabiliteit_berekeningswijze_type;
using side = helling_zijde_type;
using medium = printer_uitvoer_type;

/// The density of the outside water lies strictly between these, in t/m³.
constexpr float lightest_water = 0.9F;
constexpr float heaviest_water = 1.4F;
constexpr float largest_angle_around_weakest_axis = 90;
/// The languages from this number on are not offered by every program.
constexpr int first_partial_language = 3;
/// A language that only developers are offered.
constexpr int developer_language = 4;

constexpr std::array heel_side_menu_order{side::portside, side::starboard, side::side_of_heel, side::both_sides};
constexpr std::array file_types{medium::ascii_file, medium::rtf_file,        medium::xlsx_file,
                                medium::dxf_metres, medium::dxf_millimetres, medium::postscript_file};

template <class Member, size_t count>
std::optional<Member> member_labelled(std::string_view text, const std::array<Member, count>& members,
                                      std::string (*label)(Member)) {
  for (const auto member : members)
    if (equal_ignoring_case(text, label(member))) return member;
  return std::nullopt;
}

constexpr std::array all_methods{method::fixed_trim, method::free_trim, method::free_trim_with_vcg,
                                 method::weakest_axis};
constexpr std::array all_sides{side::starboard, side::portside, side::side_of_heel, side::both_sides};
constexpr std::array all_formats{vormrepresentatie_file_type::frames, vormrepresentatie_file_type::triangulated_surface,
                                 vormrepresentatie_file_type::frames_with_plotted_surface};

float last_heel_angle() {
  const auto& angles = Ruvoinstellingen.hellingshoeken;
  // Without angles there is none above 90 degrees.
  return angles.aantal_hoeken > 0 ? angles.hoeken[angles.aantal_hoeken] : 0;
}

/// Everything of a file name that names the ship: no blanks, upper case, no folders, drive or extension.
std::string bare_name(std::string name) {
  remove_spaces(name);
  to_upper_in_place(name);
  if (const auto slash = name.find_last_of('\\'); slash != std::string::npos) name.erase(0, slash + 1);
  if (const auto colon = name.find(':'); colon != std::string::npos) name.erase(0, colon + 1);
  if (const auto dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

void set_file_type(medium type) {
  auto& output = Ruvoinstellingen.uitvoermedium;
  output.uitvoer_naar_file_in_setup = type;
  output.uitvoer_naar_file = type;
  set_output_file_name(true, output.uitvoerfile_naam, output.uitvoerfile_naam);
  current_user_port().refresh_output_destination();
}

void ask_output_file_name() {
  auto& output = Ruvoinstellingen.uitvoermedium;
  const auto type = output.uitvoer_naar_file;
  std::string name = output.uitvoerfile_naam;
  const std::vector<file_filter> filters{{output_file_description(type), output_file_pattern(type)},
                                         {translate("All files"), "*.*"}};
  if (choose_file_dialog(translate("Specify the name of the ") + output_filetype_label(type) + translate(" outputfile"),
                         file_dialog_kind::save, filters, name))
    set_output_file_name(false, output.uitvoerfile_naam, name);
}

void choose_backward_compatibility() {
  auto& older = Ruvoinstellingen.algemeen.pre2016_volumetrics;
  const std::vector<std::string> lines{translate("Volumetric computations with the method from before december 2016")};
  if (const auto ticks = Y_popup_ticks(translate("Backward compatibility in calculations"), lines, {older}))
    older = ticks->front();
}

void take_density(std::string_view text) {
  auto& density = Ruvoinstellingen.algemeen.soortelijk_gewicht;
  const auto typed = typed_single(text);
  if (!typed) return;
  if (*typed > lightest_water && *typed < heaviest_water) {
    density = *typed;
    return;
  }
  Y_message(translate("Density should be between ") + real_to_text(lightest_water, 2) + translate(" and ") +
                real_to_text(heaviest_water, 2) + ".",
            message_kind::error);
}

std::vector<option_row> general_rows() {
  auto& general = Ruvoinstellingen.algemeen;
  auto& angles = Ruvoinstellingen.hellingshoeken;
  auto& output = Ruvoinstellingen.uitvoermedium;
  const auto side_row = [](std::int32_t code, std::string label, side& field) {
    return option_row{
        .code = code,
        .label = std::move(label),
        .value = custom_option{.shown = [&field] { return heel_side_label(field); },
                               .enter = [&field](table_requests&) { choose_heel_side(field); },
                               .paste =
                                   [&field](std::string_view text) {
                                     if (const auto found = member_labelled(text, all_sides, heel_side_label))
                                       field = *found;
                                     return entry_answer::taken;
                                   }}};
  };
  std::vector<option_row> rows;
  rows.push_back(
      {.code = 20,
       .label = translate("1.  Output language"),
       .value = custom_option{
           .shown = [&] { return output_language_name(output_language_number(general.ISO639_uitvoertaalcode)); },
           .enter = [](table_requests&) { choose_output_language(); },
           .paste =
               [&](std::string_view text) {
                 for (int number = 1; number <= output_language_count; ++number)
                   if (equal_ignoring_case(text, output_language_name(number)))
                     general.ISO639_uitvoertaalcode = output_language_code(number);
                 return entry_answer::taken;
               }}});
  rows.push_back(
      {.code = 180, .label = translate("2.  Apply 'local cloud'"), .value = switch_option{&general.met_local_cloud}});
  rows.push_back({.code = 190,
                  .label = translate("3.  Stability calculation method"),
                  .value = custom_option{
                      .shown = [&] { return stability_method_label(general.stabiliteit_berekeningswijze); },
                      .enter = [&](table_requests&) { choose_stability_method(general.stabiliteit_berekeningswijze); },
                      .paste =
                          [&](std::string_view text) {
                            if (const auto found = member_labelled(text, all_methods, stability_method_label))
                              general.stabiliteit_berekeningswijze = *found;
                            return entry_answer::taken;
                          }}});
  rows.push_back({.code = 120,
                  .label = translate("4.  (Damage-) stability including shift of COGs of liquid"),
                  .value = switch_option{&general.met_meebewegende_vloeistofspiegel}});
  rows.push_back(
      {.code = 130,
       .label = translate("5.  Preferential format of hull file"),
       .value = custom_option{.shown = [&] { return hull_file_format_label(general.vormrepresentatie_file); },
                              .enter = [](table_requests&) { choose_hull_file_format(); },
                              .paste =
                                  [&](std::string_view text) {
                                    if (const auto found = member_labelled(text, all_formats, hull_file_format_label))
                                      general.vormrepresentatie_file = *found;
                                    return entry_answer::taken;
                                  }}});
  rows.push_back({.code = 100,
                  .label = translate("6.  Density outside water (sea water)"),
                  .value = custom_option{.shown = [&] { return real_to_text(general.soortelijk_gewicht, 4); },
                                         .enter =
                                             [](table_requests& table) {
                                               const auto text = table.read_cell_value(80);
                                               if (text && !text->empty()) take_density(*text);
                                             }}});
  rows.push_back(side_row(10030, translate("7.  Calculate intact stability etc. with inclination to"),
                          angles.helling_zijde_beladingstoestanden));
  auto damage_side = side_row(10040, translate("8.  Calculate damage stability with inclination to"),
                              angles.helling_zijde_lekberekeningen);
  damage_side.condition = [] {
    return Ruvoinstellingen.lekberekeningen.lekstabiliteitsberekenings_methode ==
           lekstabiliteitsberekenings_type::complex_stages;
  };
  // The condition is the damage stability method, which has no row here; the refusal names it all the same.
  damage_side.needs_option = translate("Calculation damage stability according to the method of");
  rows.push_back(std::move(damage_side));
  rows.push_back({.code = 400,
                  .label = translate("9.  ") + translate("Backward compatibility in calculations"),
                  .value = custom_option{.shown = [&] { return yes_no_text(general.pre2016_volumetrics); },
                                         .enter = [](table_requests&) { choose_backward_compatibility(); }}});
  rows.push_back(
      {.code = 5010,
       .label = translate("10. Output filetype"),
       .value = custom_option{.shown = [&] { return output_filetype_label(output.uitvoer_naar_file_in_setup); },
                              .enter = [](table_requests&) { choose_output_filetype(); },
                              .paste =
                                  [](std::string_view text) {
                                    if (const auto found = member_labelled(text, file_types, output_filetype_label))
                                      set_file_type(*found);
                                    return entry_answer::taken;
                                  }},
       .redraw_after_change = true});
  rows.push_back({.code = 5020,
                  .label = translate("11. Name of the output file"),
                  .value = custom_option{.shown = [&] { return output.uitvoerfile_naam; },
                                         .enter = [](table_requests&) { ask_output_file_name(); },
                                         .paste =
                                             [&](std::string_view text) {
                                               set_output_file_name(false, output.uitvoerfile_naam, std::string(text));
                                               return entry_answer::taken;
                                             }}});
  return rows;
}

}  // namespace

std::string stability_method_label(method member) {
  switch (member) {
    case method::fixed_trim:
      return translate("With fixed trim (only for intact stability)");
    case method::free_trim:
      return translate("With free-to-trim effect (=constant LCB)");
    case method::free_trim_with_vcg:
      return translate("With free-to-trim effect, including the effect of VCG on trim");
    case method::weakest_axis:
      return translate("Heeling around the weakest axis");
  }
  return {};
}

std::string heel_side_label(side member) {
  switch (member) {
    case side::starboard:
      return translate("Starboard");
    case side::portside:
      return translate("Portside");
    case side::side_of_heel:
      return translate("Side of the heel");
    case side::both_sides:
      return translate("Portside and starboard");
  }
  return {};
}

std::string hull_file_format_label(vormrepresentatie_file_type format) {
  switch (format) {
    case vormrepresentatie_file_type::frames:
      return translate("Frame model");
    case vormrepresentatie_file_type::triangulated_surface:
      return translate("Triangulated surface model");
    case vormrepresentatie_file_type::frames_with_plotted_surface:
      return translate("Calculate with frame model, plot surface");
  }
  return {};
}

std::string output_filetype_label(medium type) {
  switch (type) {
    case medium::printer_sheets:
      return translate("Printer (sheets)");
    case medium::ascii_file:
      return translate("ASCII file (unformatted text)");
    case medium::rtf_file:
      return translate("RTF: Rich Text File (text and images for MS-Word)");
    case medium::dxf_metres:
      return translate("DXF: Drawing eXchange Format, in ") + translate("m (only images)");
    case medium::dxf_millimetres:
      return translate("DXF: Drawing eXchange Format, in ") + "m" + translate("m (only images)");
    case medium::postscript_file:
      return translate("Postscript (only images)");
    case medium::printer_roll:
      return translate("Printer (roll)");
    case medium::xlsx_file:
      return translate("XLSX: (text and images for MS-Excel)");
  }
  return {};
}

std::string output_file_pattern(medium type) {
  switch (type) {
    case medium::ascii_file:
      return "*.txt";
    case medium::rtf_file:
      return "*.rtf";
    case medium::dxf_metres:
    case medium::dxf_millimetres:
      return "*.dxf";
    case medium::postscript_file:
      return "*.eps";
    case medium::xlsx_file:
      return "*.xlsx";
    case medium::printer_sheets:
    case medium::printer_roll:
      return {};
  }
  return {};
}

std::string output_file_description(medium type) {
  switch (type) {
    case medium::ascii_file:
      return translate("ASCII files (.txt)");
    case medium::rtf_file:
      return translate("RTF files");
    case medium::dxf_metres:
    case medium::dxf_millimetres:
      return translate("DXF files");
    case medium::postscript_file:
      return translate("Postscript files");
    case medium::xlsx_file:
      return translate("XLSX files");
    case medium::printer_sheets:
    case medium::printer_roll:
      return {};
  }
  return {};
}

option_table general_configuration_table(std::string title, bool check_on_leave, option_codes hidden) {
  option_table table({.title = std::move(title),
                      .help_topic = "general",
                      .hidden = std::move(hidden),
                      .edit_width = 80,
                      .may_leave = [check_on_leave] { return !check_on_leave || check_general_settings(true); }},
                     general_rows());
  table.note = [] {
    return Ruvoinstellingen.algemeen.pre2016_volumetrics
               ? translate(
                     "The calculations are according to an older method, and therefore not of a level of what "
                     "is possible today.")
               : std::string();
  };
  return table;
}

bool check_general_settings(bool show) {
  const auto& output = Ruvoinstellingen.uitvoermedium;
  if (is_printer(output.uitvoer_naar_file)) return true;
  if (bare_name(project_name()) != bare_name(expand_file_name(output.uitvoerfile_naam))) return true;
  if (show)
    Y_show_text_read_only(
        translate(" Correct the name of the output file."),
        translate("The name of the output file (without extension) should not be equal to the name of the Ruvo-files."),
        80, 3);
  return false;
}

void choose_output_language() {
  auto& code = Ruvoinstellingen.algemeen.ISO639_uitvoertaalcode;
  std::vector<std::string> lines;
  std::vector<int> numbers;
  size_t preselected = 0;
  for (int number = 1; number <= output_language_count; ++number) {
    if (number == developer_language && !is_developer_user()) continue;
    if (output_language_code(number) == code) preselected = lines.size();
    lines.push_back(output_language_name(number));
    numbers.push_back(number);
  }
  if (const auto picked = Y_popup_choice(translate("Select language for output"), lines, preselected))
    code = output_language_code(numbers.at(*picked));
  if (output_language_number(code) >= first_partial_language)
    Y_set_statusbar_text(
        translate("The chosen language is not available in all modules. Alternatively, english will be used."));
}

void choose_stability_method(method& field) {
  std::vector<std::string> lines;
  for (const auto member : all_methods) lines.push_back(stability_method_label(member));
  const auto picked =
      Y_popup_choice(translate("Choose stability calculation method"), lines, static_cast<size_t>(field));
  if (!picked) return;
  const method old = field;
  field = all_methods.at(*picked);
  if (field == old || field != method::weakest_axis) return;
  if (last_heel_angle() > largest_angle_around_weakest_axis) {
    Y_message("'" + stability_method_label(method::weakest_axis) +
                  translate("' can not be set because there are angles defined larger than 90 degrees."),
              message_kind::informative);
    field = old;
    return;
  }
  Ruvoinstellingen.hellingshoeken.helling_zijde_beladingstoestanden = side::both_sides;
  Ruvoinstellingen.hellingshoeken.helling_zijde_lekberekeningen = side::both_sides;
}

void choose_hull_file_format() {
  auto& format = Ruvoinstellingen.algemeen.vormrepresentatie_file;
  const bool surface_exists = file_exists(project_name() + ".tri");
  std::vector<std::string> lines;
  for (const auto member : all_formats) lines.push_back(hull_file_format_label(member));
  const size_t preselected = surface_exists ? static_cast<size_t>(format) : 0;
  const auto picked = Y_popup_choice(translate("Choose preferential format of hull files"), lines, preselected);
  // Without a surface file only the frame model can be chosen.
  if (!picked || (*picked > 0 && !surface_exists)) return;
  format = all_formats.at(*picked);
  if (format == vormrepresentatie_file_type::frames_with_plotted_surface && !is_developer_user()) {
    format = vormrepresentatie_file_type::frames;
    Y_message(translate("The option \"") +
                  hull_file_format_label(vormrepresentatie_file_type::frames_with_plotted_surface) +
                  translate("\" is still experimental, and only functional at Tulm"),
              message_kind::informative);
  }
}

void choose_heel_side(side& field) {
  if (Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze == method::weakest_axis) {
    Y_messagebox(translate("There is no alternative"),
                 translate("Computation of stability around the weakest axis cannot be performed otherwise than for "
                           "PS as well as SB."),
                 message_icon::information);
    return;
  }
  std::vector<std::string> lines;
  size_t preselected = 0;
  for (const auto member : heel_side_menu_order) {
    if (member == field) preselected = lines.size();
    lines.push_back(heel_side_label(member));
  }
  if (const auto picked = Y_popup_choice(translate("Select side"), lines, preselected))
    field = heel_side_menu_order.at(*picked);
}

void choose_output_filetype() {
  const auto current = Ruvoinstellingen.uitvoermedium.uitvoer_naar_file_in_setup;
  std::vector<std::string> lines;
  size_t preselected = 0;
  for (const auto type : file_types) {
    if (type == current) preselected = lines.size();
    lines.push_back(output_filetype_label(type));
  }
  if (const auto picked = Y_popup_choice(translate("Select output filetype"), lines, preselected))
    set_file_type(file_types.at(*picked));
}

void set_output_file_name(bool adjust, std::string& field, const std::string& name) {
  if (name.empty() || is_printer(Ruvoinstellingen.uitvoermedium.uitvoer_naar_file)) {
    field = name;
    return;
  }
  auto parts = split_file_name(name);
  if (adjust || parts.extension.empty())
    parts.extension = output_file_pattern(Ruvoinstellingen.uitvoermedium.uitvoer_naar_file).substr(1);
  accept_entered_file_name(parts.folder + parts.name + parts.extension, field, false);
}

}  // namespace sombrelk
