/*
 * Edits a project's page headings in two nested tables: the list of headings and, for one heading,
 * the list of its objects. PRS_define_page_headings reads the project's file into the global
 * store, runs the list and writes the store back; in between, the edits change the store directly.
 * Records count from 1 with a count beside them, so inserting and deleting shift records and
 * adjust that count. Setting a level takes it from another heading that has it, and editing a font
 * size or line gives the objects on that line one size. Import adds headings to the store, and
 * export writes the store to a chosen file.
 */
#include "screens/output/page_heading_editor.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/files/file_dialogs.hpp"
#include "base/messages/small_dialogs.hpp"
#include "base/project/project_name.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "output/headings/heading_editing.hpp"
#include "output/headings/heading_images.hpp"
#include "screens/table/table_runner.hpp"
#include "ui/popup/popup_dialog.hpp"

namespace sombrelk {
namespace {

using object_type = PRS_heading_object_type;

constexpr int all_columns = 8;
// Also the most characters that are read for a description or for an object's text.
constexpr int description_width = 80;
// Two characters are enough for the largest font size, 11, and the last line, 30.
constexpr int short_field = 2;
constexpr int number_field = 5;
constexpr int smallest_font = 6, largest_font = 11;
constexpr int most_lines = 30;
constexpr int largest_tab_position = 184;
/// Points in a millimetre: a font of this many points is about as high as an image of one millimetre.
constexpr double points_per_millimetre = 2.8346456693;
constexpr std::string_view extension = ".gph";

struct column_text {
  const char* heading;
  int width;
};

// Indexed by the full column number less 1, also for users who see fewer columns; column_of
// supplies that number.
constexpr std::array<column_text, all_columns> object_columns = {{
    {"Object type", 20},
    {"Text", 80},
    {"Font size", 12},
    {"B image", 10},
    {"H image", 10},
    {"Line nr.", 10},
    {"Tab type", 12},
    {"Tab pos.", 10},
}};

// Indexed by the value of the object type, as text_hints is, so both tables must follow the order
// of PRS_heading_object_type.
constexpr std::array<const char*, 12> type_names = {
    "No object", "Image",       "Normal text",  "Title",        "Project name",    "Date and time",
    "Date",      "Page number", "Chapter name", "Ruvo version", "PC and username", "Application date",
};

constexpr std::array<const char*, 12> text_hints = {
    "",
    "Displays the location of the image to be used.",
    "Free text can be defined for this object.",
    "A fixed, pre-programmed, outputspecific title.",
    "The given project name.",
    "Print the date and time.",
    "Print only the date.",
    "The page numbering, if any, specified.",
    "The chapter name, if any, specified.",
    "The Ruvo version with which the print is made.",
    "The name of the PC and user.",
    "Application date of the program with which the output has been generated.",
};

// Indexed by the value of heading_tab_type. The last entry also serves for values beyond the
// table.
constexpr std::array<const char*, 4> tab_names = {"Left tab", "Centre tab", "Right tab", "No tab"};

std::string output_specific() { return translate("Output specific"); }

std::string type_name(object_type type) {
  // A negative value becomes a very large one here, so the single test below keeps out values on
  // both sides of the table.
  const auto value = static_cast<size_t>(type);
  return value < type_names.size() ? translate(type_names[value]) : std::string();
}

std::string tab_name(heading_tab_type tab) {
  const auto value = static_cast<size_t>(tab);
  return translate(tab_names[std::min<size_t>(value, tab_names.size() - 1)]);
}

/// The types that the "Define object" dialog offers, in its order.
std::vector<object_type> offered_types(bool developer) {
  std::vector<object_type> types;
  // Relies on consecutive values from normal text to application date. Image is added at the end,
  // and for developers only, so a place in this list is not a type value.
  for (int value = static_cast<int>(object_type::normal_text); value <= static_cast<int>(object_type::application_date);
       ++value)
    types.push_back(static_cast<object_type>(value));
  if (developer) types.push_back(object_type::image);
  return types;
}

/// The whole number typed, brought within `low` and `high`; none, after a message, for a text that is no whole number.
std::optional<int> typed_within(std::string_view text, int low, int high) {
  const auto number = typed_whole_number(text);
  if (!number) return std::nullopt;
  // A number out of range is corrected, not refused: as a font size, 14 becomes 11 and 3 becomes
  // 6.
  return std::clamp(*number, low, high);
}

// Makes a default heading without touching the store. In the scratch store the new heading is
// record 1 and the existing ones follow with just their levels, so that PRS_default_page_heading
// can see which are taken. There must be room for one more heading, which insert_row checks first.
PRS_page_heading default_heading(const PRS_page_headings& store) {
  PRS_page_headings scratch;
  scratch.heading_count = store.heading_count + 1;
  for (int h = 1; h <= store.heading_count; ++h) scratch.headings[h + 1].level = store.headings[h].level;
  PRS_default_page_heading(scratch);
  return scratch.headings[1];
}

/// The file's name without the extension of page-headings files.
std::string without_extension(std::string name) {
  // The read and write routines are given names without the extension, so "Ship.GPH" becomes
  // "Ship". The length is tested first, because the subtraction would wrap around for a shorter
  // name.
  if (name.size() >= extension.size() &&
      equal_ignoring_case(std::string_view(name).substr(name.size() - extension.size()), extension))
    name.resize(name.size() - extension.size());
  return name;
}

// Adds the headings of a file behind those in the global store. Reading into a local store first
// means that a failed read leaves the global one as it was.
void import_page_headings(const std::string& name) {
  PRS_page_headings local;
  try {
    PRS_read_page_headings(local, name);
  } catch (const recoverable_error& failure) {
    Y_message(failure.what(), message_kind::error);
    return;
  }
  auto& store = PRS_global_page_headings();
  // Declared outside the loops, so that what one call of PRS_store_image sets is still known at
  // the next image or heading.
  bool limit_reported = false;
  // Stops when the store is full; the remaining headings of the file are not added.
  for (int h = 1; h <= local.heading_count && store.heading_count < most_headings; ++h) {
    PRS_page_heading heading = local.headings[h];
    for (int o = 1; o <= heading.object_count; ++o) {
      auto& object = heading.objects[o];
      if (object.type != object_type::image) continue;
      // An image number is an index into the store it came from, so it must be replaced: image 1
      // of the file may land in slot 4 here. Slot 0 means that the object has no image.
      const int slot = object.image > 0 ? PRS_store_image(store, local.images[object.image], limit_reported) : 0;
      object.image = slot;
      if (slot > 0) {
        object.image_guid = store.images[slot].guid;
      } else {
        // Cleared together with the number, so that the object does not refer to a picture that
        // the store does not hold.
        object.image_guid = GUID_type{};
        object.image_breadth = 0;
        object.image_height = 0;
      }
    }
    // The level from the file is not kept. The heading gets level 1 if no heading in the store has
    // it, and otherwise 0. Each added heading counts in the next round, so at most one heading of
    // an import gets level 1.
    bool earlier_first = false;
    for (int e = 1; e <= store.heading_count; ++e) earlier_first |= store.headings[e].level == 1;
    heading.level = earlier_first ? 0 : 1;
    store.headings[++store.heading_count] = std::move(heading);
  }
  PRS_clear_page_headings(local);
}

}  // namespace

// Keeps a level from being held twice by taking it from the other heading: if heading 1 has level
// 1 and heading 3 gets it, heading 1 falls back to 0.
void set_heading_level(PRS_page_headings& store, int index, int level) {
  // A number that is no heading level clears the level instead of being refused.
  if (!PRS_is_heading_level(level)) {
    store.headings[index].level = 0;
    return;
  }
  for (int h = 1; h <= store.heading_count; ++h)
    if (h != index && store.headings[h].level == level) store.headings[h].level = 0;
  store.headings[index].level = level;
}

// The headings.

int page_headings_list::row_count() const { return PRS_global_page_headings().heading_count; }

std::optional<table_cell> page_headings_list::heading(int column) const {
  if (column == 1) return table_cell{.text = translate("Description page heading"), .width = description_width};
  if (column == 2) return table_cell{.text = translate("Page heading level"), .width = 20};
  return std::nullopt;
}

table_cell page_headings_list::cell(int row, int column) const {
  const auto& heading = PRS_global_page_headings().headings[row];
  if (column == 1)
    return {.text = std::string(heading.description), .width = description_width, .input = cell_input::value};
  return {.text = PRS_is_heading_level(heading.level) ? std::to_string(heading.level) : "-",
          .width = 20,
          .input = cell_input::value};
}

std::string page_headings_list::hint(int, int column) const {
  return column == 1 ? translate("Description") : column == 2 ? translate("Levels") : std::string();
}

void page_headings_list::enter(int row, int, table_requests& table) {
  if (row < 1 || row > row_count()) return;
  PRS_edit_page_heading(is_developer_user(), PRS_global_page_headings().headings[row], table);
  table.redraw();
}

void page_headings_list::alter(int row, int column, table_requests& table) {
  auto& store = PRS_global_page_headings();
  if (row < 1 || row > store.heading_count) return;
  if (column == 1) {
    if (const auto text = table.read_cell_value(description_width)) store.headings[row].description = *text;
  } else if (column == 2) {
    // One character is read, so a level has a single digit. Text that is no number leaves the
    // level alone.
    if (const auto text = table.read_cell_value(1))
      if (const auto level = typed_whole_number(*text)) set_heading_level(store, row, *level);
  }
  table.redraw();
}

bool page_headings_list::insert_row(int row, bool after) {
  auto& store = PRS_global_page_headings();
  if (store.heading_count >= most_headings) {
    report_maximum_reached("page headings", most_headings);
    return false;
  }
  const int place = store.heading_count == 0 ? 1 : after ? row + 1 : row;
  // Made before the rows shift, while the count and the levels still describe the present
  // headings.
  PRS_page_heading added = default_heading(store);
  // Starts at the last heading, so that none is overwritten before it has moved up.
  for (int h = store.heading_count; h >= place; --h) store.headings[h + 1] = store.headings[h];
  ++store.heading_count;
  store.headings[place] = std::move(added);
  return true;
}

bool page_headings_list::delete_row(int row) {
  auto& store = PRS_global_page_headings();
  if (row < 1 || row > store.heading_count) return false;
  for (int h = row; h < store.heading_count; ++h) store.headings[h] = store.headings[h + 1];
  // Resets the record left over behind the shifted ones. The deleted heading's level does not pass
  // to another heading, and its images stay in the store.
  store.headings[store.heading_count] = PRS_page_heading{};
  --store.heading_count;
  return true;
}

bool page_headings_list::copy_row(int row) {
  if (row < 1 || row > row_count()) return false;
  clipboard_ = PRS_global_page_headings().headings[row];
  return true;
}

void page_headings_list::paste_row(int row) {
  auto& store = PRS_global_page_headings();
  if (row < 1 || row > store.heading_count) return;
  if (!Y_question(translate("Are you sure that you want to overwrite this page heading?"))) return;
  store.headings[row] = clipboard_;
  // The copy may carry a level that another heading still holds, so the pasted heading starts
  // without one and the user must give it a level again.
  set_heading_level(store, row, 0);
}

// Import and export are sub-commands of F, so their keys reach command as "FI" and "FX".
std::vector<table_command> page_headings_list::commands() const {
  return {
      {.key = "F", .description = translate("Import and export of page heading(s)"), .menu_text = translate("File")},
      {.key = "I",
       .description = translate("Import of page heading(s)"),
       .menu_text = translate("Import"),
       .sub_command = true},
      {.key = "X",
       .description = translate("Export of page heading(s)"),
       .menu_text = translate("Export"),
       .sub_command = true},
  };
}

void page_headings_list::command(std::string_view key, int, int, table_requests& table) {
  if (key == "FI") {
    PRS_import_export_page_headings(false);
    // An import can add rows, so the table is rebuilt and not just redrawn; an export changes
    // nothing in it.
    table.rebuild();
  } else if (key == "FX") {
    PRS_import_export_page_headings(true);
  }
}

// The objects of one heading.

page_heading_objects::page_heading_objects(bool developer, PRS_page_heading& heading)
    : developer_(developer), heading_(heading) {
  // Full column numbers in screen order. Without 4 and 5, the image sizes, the fourth column on
  // the screen is number 6, the line.
  visible_ = developer ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8} : std::vector<int>{1, 2, 3, 6, 7, 8};
}

// Turns a screen column into its full column number, or 0 if it is not on the screen. The switches
// in this class work on that number, so their cases hold for developers and other users alike.
int page_heading_objects::column_of(int column) const {
  return column >= 1 && column <= column_count() ? visible_[static_cast<size_t>(column) - 1] : 0;
}

std::vector<std::string> page_heading_objects::title_lines() const {
  return {translate("Page heading: ") + std::string(heading_.description)};
}

std::optional<table_cell> page_heading_objects::heading(int column) const {
  const int shown = column_of(column);
  if (shown == 0) return std::nullopt;
  const auto& text = object_columns[static_cast<size_t>(shown) - 1];
  return table_cell{.text = translate(text.heading), .width = text.width};
}

table_cell page_heading_objects::cell(int row, int column) const {
  const int shown = column_of(column);
  const auto& item = object(row);
  const bool image = item.type == object_type::image;
  table_cell cell{.width = shown > 0 ? object_columns[static_cast<size_t>(shown) - 1].width : 10,
                  .alignment = shown > 2 ? cell_alignment::right : cell_alignment::left,
                  .input = cell_input::value};
  switch (shown) {
    case 1:
      cell.text = type_name(item.type);
      cell.input = cell_input::choice;
      break;
    case 2:
      cell.text = PRS_heading_object_text(output_specific(), item, false);
      break;
    case 3:
      cell.text = std::to_string(item.font_size);
      break;
    case 4:
      cell.text = image ? std::to_string(item.image_breadth) : "-";
      break;
    case 5:
      // The bracketed number is the height in points, for comparison with a font size: 10 mm times
      // 2.83 is 28.3, shown as 10(≈28).
      cell.text = image ? std::to_string(item.image_height) + "(\u2248" +
                              std::to_string(std::lround(item.image_height * points_per_millimetre)) + ")"
                        : "-";
      break;
    case 6:
      cell.text = std::to_string(item.line);
      break;
    case 7:
      cell.text = tab_name(item.tab_type);
      cell.input = cell_input::choice;
      break;
    case 8:
      cell.text = std::to_string(item.tab_position);
      break;
    default:
      break;
  }
  return cell;
}

std::string page_heading_objects::hint(int row, int column) const {
  switch (column_of(column)) {
    case 1:
      return translate("Here you can select the type of object that will be added to the page heading.");
    case 2: {
      const auto type = static_cast<size_t>(object(row).type);
      // Type 0, no object, gets no hint, and neither does a value beyond the table.
      return type > 0 && type < text_hints.size() ? translate(text_hints[type]) : std::string();
    }
    case 3:
      return translate("The font height of this object in Windows font size.");
    case 4:
      return translate("The breadth of the image in millimetres.");
    case 5:
      return translate("The height of the image in millimetres and between brackets in estimated font size.");
    case 6:
      return translate("The line of this object.");
    case 7:
      return translate("The left tab has its alignment to the left of the object and the right tab on the right side.");
    case 8:
      return translate("The tab position in millimetres.");
    default:
      return {};
  }
}

void page_heading_objects::enter(int row, int column, table_requests& table) {
  if (row < 1 || row > row_count()) return;
  // Other objects have no file to choose, and users who are not developers cannot replace an
  // image.
  if (column_of(column) == 2 && object(row).type == object_type::image && developer_) {
    choose_image(object(row));
    table.redraw();
  }
}

// Each case reads one value and stores it. A cancelled or invalid entry returns before anything is
// stored, so the object stays as it was.
void page_heading_objects::alter(int row, int column, table_requests& table) {
  if (row < 1 || row > row_count()) return;
  auto& item = object(row);
  switch (column_of(column)) {
    case 1: {
      const auto types = offered_types(developer_);
      std::vector<std::string> names;
      int current = 0;
      for (size_t i = 0; i < types.size(); ++i) {
        names.push_back(type_name(types[i]));
        // Choices count from 1. A type that is not offered, such as an image for a user who is no
        // developer, leaves current at 0.
        if (types[i] == item.type) current = static_cast<int>(i) + 1;
      }
      const auto chosen = Y_popup_choice_among(translate("Define object"), names, current, true).chosen;
      if (chosen < 1) return;
      item.type = types[static_cast<size_t>(chosen) - 1];
      table.redraw();
      return;
    }
    case 2: {
      // Text can be typed for these three types; for the others the entry is ignored. The page
      // number's text is stored in capitals.
      if (item.type != object_type::normal_text && item.type != object_type::page_number &&
          item.type != object_type::chapter_name)
        return;
      auto text = table.read_cell_value(description_width);
      if (!text) return;
      if (item.type == object_type::page_number) to_upper_in_place(*text);
      item.text = *text;
      break;
    }
    case 3: {
      const auto text = table.read_cell_value(short_field);
      if (!text) return;
      const auto typed = typed_within(*text, smallest_font, largest_font);
      if (!typed) return;
      const int size = *typed;
      bool others = false;
      for (int o = 1; o <= row_count(); ++o) {
        if (o == row || object(o).line != item.line || object(o).font_size == size) continue;
        object(o).font_size = size;
        others = true;
      }
      item.font_size = size;
      if (others) table.redraw();
      return;
    }
    case 4:
    case 5: {
      if (item.type != object_type::image) return;
      const auto text = table.read_cell_value(number_field);
      if (!text) return;
      const auto size = typed_whole_number(*text);
      if (!size) return;
      edit_image_size(item, column_of(column) == 5, *size);
      table.redraw();
      return;
    }
    case 6: {
      const auto text = table.read_cell_value(short_field);
      if (!text) return;
      const auto line = typed_within(*text, 1, most_lines);
      if (!line) return;
      item.line = *line;
      // An object that joins a line takes the font size of the first other object there, which
      // keeps the line at one size. On an empty line it keeps its own.
      for (int o = 1; o <= row_count(); ++o)
        if (o != row && object(o).line == item.line) {
          item.font_size = object(o).font_size;
          break;
        }
      table.redraw();
      return;
    }
    case 7: {
      std::vector<std::string> names;
      for (const char* name : tab_names) names.push_back(translate(name));
      // Choices count from 1 and tab types from 0, hence + 1 here and - 1 when the answer is
      // stored.
      const int current = static_cast<int>(item.tab_type) + 1;
      const auto chosen = Y_popup_choice_among(translate("Define tab"), names, current, true).chosen;
      if (chosen < 1) return;
      item.tab_type = static_cast<heading_tab_type>(chosen - 1);
      break;
    }
    case 8: {
      const auto text = table.read_cell_value(number_field);
      if (!text) return;
      const auto position = typed_within(*text, 0, largest_tab_position);
      if (!position) return;
      item.tab_position = *position;
      break;
    }
    default:
      return;
  }
  table.redraw();
}

// Sets the typed side and, if a developer edits an image whose picture is in the store, the other
// side in proportion: for a picture 400 wide and 200 high, a height of 10 gives a breadth of 20.
// Otherwise just the typed side changes.
void page_heading_objects::edit_image_size(PRS_heading_object& item, bool height, int value) {
  const auto& store = PRS_global_page_headings();
  const GPH_image_type* picture =
      item.image >= 1 && item.image <= store.image_count ? &store.images[item.image] : nullptr;
  // Neither side may become 0. The computed side is held at 1 below as well, because the short
  // side of a long, narrow picture could round to 0.
  value = std::max(value, 1);
  if (developer_ && picture && picture->height > 0 && picture->width > 0) {
    const double width = picture->width, tall = picture->height;
    if (height) {
      item.image_height = value;
      item.image_breadth = std::max(1, static_cast<int>(std::lround(value * width / tall)));
    } else {
      item.image_breadth = value;
      item.image_height = std::max(1, static_cast<int>(std::lround(value * tall / width)));
    }
    return;
  }
  (height ? item.image_height : item.image_breadth) = value;
}

// Loads the picture, stores it and only then places it in the object. If the dialog is cancelled,
// the loading gives nothing or the store gives no slot, the object keeps the image it had.
void page_heading_objects::choose_image(PRS_heading_object& item) {
  std::string name = item.image > 0 ? std::string(PRS_global_page_headings().images[item.image].file_name) : "";
  if (!choose_file_dialog(translate("Select image"), file_dialog_kind::open, {{translate("Images"), "*.bmp"}}, name))
    return;
  const auto image = PRS_load_image(name);
  if (!image) return;
  auto& store = PRS_global_page_headings();
  bool limit_reported = false;
  if (const int slot = PRS_store_image(store, *image, limit_reported); slot > 0) PRS_place_image(store, item, slot);
}

entry_answer page_heading_objects::set_text(int row, int column, std::string_view text, table_requests& table) {
  const int shown = column_of(column);
  // A type or a tab can be given by name; the other columns have to be edited through their
  // action.
  if (shown != 1 && shown != 7) return entry_answer::edit_by_action;
  if (row < 1 || row > row_count()) return entry_answer::taken;
  auto& item = object(row);
  if (shown == 1) {
    // Uses the same list as alter, so a user who is no developer cannot get an image by typing its
    // name. An unknown name changes nothing but still counts as taken.
    for (const auto type : offered_types(developer_))
      if (equal_ignoring_case(text, type_name(type))) item.type = type;
  } else {
    for (size_t i = 0; i < tab_names.size(); ++i)
      if (equal_ignoring_case(text, translate(tab_names[i]))) item.tab_type = static_cast<heading_tab_type>(i);
  }
  table.redraw();
  return entry_answer::taken;
}

bool page_heading_objects::insert_row(int row, bool after) {
  auto& count = heading_.object_count;
  if (count >= most_heading_objects) {
    report_maximum_reached("objects", most_heading_objects);
    return false;
  }
  const int place = count == 0 ? 1 : after ? row + 1 : row;
  PRS_heading_object added;
  if (count > 0) {
    // The new object takes its line, font size and tab from the object now at its place, or from
    // the last one when it is added at the end: with 3 objects and place 4, the model is object 3.
    // Taking line and size together keeps the line at one size. The values are copied before the
    // shift, which may overwrite the record that model refers to.
    const auto& model = object(std::min(place, count));
    added.font_size = model.font_size;
    added.line = model.line;
    added.tab_type = model.tab_type;
    added.tab_position = model.tab_position;
  }
  added.type = object_type::normal_text;
  added.image_breadth = 0;
  added.image_height = 0;
  for (int o = count; o >= place; --o) object(o + 1) = object(o);
  ++count;
  object(place) = std::move(added);
  return true;
}

bool page_heading_objects::delete_row(int row) {
  auto& count = heading_.object_count;
  if (row < 1 || row > count) return false;
  for (int o = row; o < count; ++o) object(o) = object(o + 1);
  // Resets the freed record, so that its text and image do not linger behind the count.
  object(count) = PRS_heading_object{};
  --count;
  return true;
}

bool page_heading_objects::copy_row(int row) {
  if (row < 1 || row > row_count()) return false;
  clipboard_ = object(row);
  // Lets paste_row tell a real copy from a clipboard that was never filled; in the latter case it
  // returns before asking anything.
  clipboard_filled_ = true;
  return true;
}

void page_heading_objects::paste_row(int row) {
  if (!clipboard_filled_ || row < 1 || row > row_count()) return;
  if (!Y_question(translate("Are you sure that you want to overwrite this object?"))) return;
  object(row) = clipboard_;
}

std::vector<table_command> page_heading_objects::commands() const {
  return {
      {.key = "P", .description = translate("Test print this page heading"), .menu_text = translate("Print preview")}};
}

void page_heading_objects::command(std::string_view key, int, int, table_requests&) {
  // Prints the heading as it stands in memory, including edits that are not in the project's file
  // yet.
  if (key == "P") PRS_test_print_page_heading(heading_);
}

// The entries.

void PRS_edit_page_heading(bool developer, PRS_page_heading& heading, table_requests& table) {
  // This object lives on the stack, so it relies on table.open returning only after its screen has
  // closed. Nothing is copied back afterwards, as the screen works on the heading itself.
  page_heading_objects objects(developer, heading);
  table.open(objects);
}

void PRS_define_page_headings(const std::string& title) {
  auto& store = PRS_global_page_headings();
  // After a failed read no screen opens and nothing is written, so the project's file is not
  // replaced by whatever the store then holds.
  try {
    PRS_read_page_headings(store, project_name());
  } catch (const recoverable_error& failure) {
    Y_message(failure.what(), message_kind::error);
    return;
  }
  page_headings_list headings(title);
  run_table_screen_in_window(headings, title, 104, 20);
  PRS_write_page_headings(store, project_name());
}

void PRS_import_export_page_headings(bool export_store) {
  const std::vector<file_filter> filters = {{translate("Ruvo page headings"), "*.gph"}};
  // Goes round again only if the user declines to overwrite the project's own file; cancelling the
  // dialog ends it.
  for (;;) {
    std::string name = project_name() + std::string(extension);
    if (!choose_file_dialog(translate("Select page headings file"),
                            export_store ? file_dialog_kind::save : file_dialog_kind::open, filters, name))
      return;
    // Without the extension, the name can be compared with the project name and passed to the read
    // and write routines.
    const std::string chosen = without_extension(name);
    if (!export_store) {
      import_page_headings(chosen);
      return;
    }
    if (equal_ignoring_case(chosen, project_name()) &&
        !Y_question(translate("Are you sure that you want to overwrite the current project ") + "\"" + chosen +
                    std::string(extension) + "\"" + translate(" file?")))
      continue;
    PRS_write_page_headings(PRS_global_page_headings(), chosen);
    return;
  }
}

}  // namespace sombrelk
