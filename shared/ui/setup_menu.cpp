/*
 * Builds the Setup and Help menus of a frame window and keeps their check marks, texts and
 * pictures up to date. Most items come from constant tables that append_entries walks; items with
 * a computed text, a separator or another way of translating are added one by one between them.
 * The menu records of the frame are what Y_update_menu_checks later goes through to find the
 * popups and language items. The language items are remembered per thread, while the pictures and
 * the project setup table are shared by the whole process.
 */
#include "ui/detail/setup_menu.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/program/library_startup.hpp"
#include "base/program/program_location.hpp"
#include "base/system/developer_mode.hpp"
#include "base/system/interaction_language.hpp"
#include "base/text/translation.hpp"
#include "base/threads/processors.hpp"
#include "base/user_port.hpp"
#include "ui/backend.hpp"
#include "ui/colours.hpp"
#include "ui/detail/table_record.hpp"
#include "ui/detail/toolbar.hpp"
#include "ui/menus.hpp"
#include "ui/output_settings.hpp"
#include "ui/window_registry.hpp"

namespace sombrelk {
namespace {

using namespace setup_command;

// Item texts are looked up with this context and most help lines without it, so moving a text from
// one route to the other changes which translation is found.
constexpr std::string_view menu_context = "menu item";
/// The manual's first page.
constexpr std::string_view general_help_page = "index.html";

std::string item_text(std::string_view text) { return translate(text, menu_context); }

/// One item of a menu table: its identity (negative: a fresh one), the popup it goes in, its texts and picture.
struct menu_entry {
  std::int32_t id;
  std::int32_t parent;
  std::string_view text;
  std::string_view help;
  std::string_view bitmap = {};
};

/// The Setup menu translates its help lines as plain texts, the Help menu as menu items.
enum class help_translation : std::uint8_t { plain, as_menu_item };

void append_entries(window_info_type& window, std::span<const menu_entry> entries,
                    help_translation help = help_translation::plain) {
  // Items are appended in table order. The tables name a popup before the items that go in it, and
  // a new entry should keep to that.
  for (const menu_entry& entry : entries) {
    // Y_append_menu_item takes the identity as a variable, into which it puts the fresh one when
    // it was negative; the table is constant, so it gets a copy.
    std::int32_t id = entry.id;
    const std::string help_line = help == help_translation::plain ? translate(entry.help) : item_text(entry.help);
    Y_append_menu_item(&window, nullptr, id, entry.parent, item_text(entry.text), help_line, entry.bitmap);
  }
}

// The keyboard popup is filled by Y_append_setup_menu itself, since its "&Edit" item is translated
// without the menu context that append_entries applies.
constexpr menu_entry program_setup_entries[] = {
    {icon_size, program_setup, "&Icon size in toolbars", "Icon size in toolbars"},
    {small_icons, icon_size, "&Small", "Small icons"},
    {medium_icons, icon_size, "&Medium", "Medium size icons"},
    {large_icons, icon_size, "&Large", "Large icons"},
    {keyboard, program_setup, "&Keyboard interpretation", "Keyboard interpretation"},
};

// The two text colour items at the end have no entries of their own here; append_category_items
// turns them into popups afterwards.
constexpr menu_entry output_and_colour_entries[] = {
    {interoperability, program_setup, "&TCP/IP configuration", "Specify communication parameters interoperability"},
    {print_options, setup, "Print &Options", "Setting print options", "printbmp"},
    {screen_font, setup, "Screen &Font", "Properties of font type for alphanumerical menus on the monitor", "fontbmp"},
    {default_fonts, setup, "&Default font types", "Select standard font type for screen and printer", "fontbmp"},
    {menu_colours, setup, "Menu &Colors", "Set the colors as used in alphanumeric menus (on screen)", "setcolorbmp"},
    {standard_colours, menu_colours, "Make &Standard color scheme", "Standard colors"},
    {cell_line_colour, menu_colours, "&Lines between cells", "The color of the lines between the text cells"},
    {cell_option_colour, menu_colours, "&Cell options indication", "The color of the indications of the cell options"},
    {cursor_row_colour, menu_colours, "Lines around the &Text cursor row",
     "The color of the lines around the text cursor line"},
    {background_colour, menu_colours, "&General background color", "The general background color"},
    {foreground_text_colours, menu_colours, "&Foreground text colors", "Colors of the several text categories"},
    {background_text_colours, menu_colours, "&Background text colors",
     "Background colors of the several text categories"},
};

// The position in this list is the first index into the fontcolors of the colour scheme, by way of
// the command number. Another order here would put the names beside the wrong colours.
constexpr std::array<std::string_view, menu_colour_categories> colour_categories = {
    "Title of input windows or selection window",
    "Headings above each column",
    "Standard menu cell",
    "Text Cursor",
    "Text cursor while entering",
    "Ordinary text",
    "Emphasized text",
    "Strongly emphasized text",
    "Unimportant text (eg. with a disabled or non-applicable option)",
    "Warning"};

/// The language items of this thread: command to language code, and the item of English, which stands for the
/// program's own texts.
struct language_items {
  std::map<std::int32_t, std::string> codes;
  std::int32_t default_item = 0;
};
// Being per thread, this knows just the items that were appended on the calling thread;
// Y_language_of_item finds nothing for those of another.
thread_local language_items languages;

constexpr std::string_view default_language = "en_US";

void append_language_items(window_info_type& window, std::int32_t popup) {
  // English is put in front because the loop below takes the first item as the default one.
  std::vector<std::string> codes{std::string(default_language)};
  for (const std::string& code : interaction_language_codes()) codes.push_back(code);
  bool first = true;
  for (const std::string& code : codes) {
    // The -1 has to be set anew in each round, so that each language gets an identity of its own.
    // The append fills it in, and only then can the code be recorded under it.
    std::int32_t id = -1;
    Y_append_menu_item(&window, nullptr, id, popup, fmt::format("{} ({})", language_name(code), code), "", "");
    languages.codes[id] = code;
    if (std::exchange(first, false)) languages.default_item = id;
  }
}

/// Turns a colour item into a popup of the ten categories, appended to the menu itself and so without records.
void append_category_items(window_info_type& frame, std::int32_t popup_id, std::int32_t first_command) {
  Y_menugegevens_type* found = nullptr;
  // Slots are numbered from 1 up to and including the count.
  for (int slot = 1; slot <= frame.menu_item_count; ++slot)
    if (frame.menu_items[slot]->id == popup_id) found = frame.menu_items[slot];
  window_backend* backend = ui_backend();
  if (!found || !backend || !backend->menus()) return;
  Y_menugegevens_type& item = *found;
  // The popup must be made before the loop, which appends to item.submenu.
  Y_make_menu_popup(item);
  // Commands go up by two, so that foreground and background interleave. The foreground popup
  // starts at first_text_colour and takes offsets 0, 2, 4; the background popup starts one higher
  // and takes 1, 3, 5. Y_menu_colour_command undoes this with a division and a remainder by 2.
  for (int category = 0; category < menu_colour_categories; ++category)
    backend->menus()->append_item(item.submenu, first_command + 2 * category,
                                  item_text(colour_categories[static_cast<std::size_t>(category)]), {});
}

// A limit of 4 adds " : 4" to the text; with no limit, 0 or less, nothing is added.
std::string processors_text() {
  std::string text = item_text("&Maximum number of Ruvo processors");
  if (maximum_processors_setting() > 0) text += fmt::format(" : {}", maximum_processors_setting());
  return text;
}

/// The check of a language item: the current language, or English while no chosen language is in use.
bool language_checked(std::int32_t id, const std::string& code) {
  const std::string current = current_interaction_language();
  if (code == current) return true;
  // The preferred languages are searched as one text. If they are "nl_NL" and the current language
  // is "nl_NL", it is found and English stays unchecked; if the current language occurs nowhere in
  // them, English is checked.
  if (id == languages.default_item) return preferred_interaction_language().find(current) == std::string::npos;
  return false;
}

void set_check(window_info_type* frame, std::int32_t command, bool checked) {
  Y_set_menu_item_state(frame, command, checked ? menu_item_operation::check : menu_item_operation::uncheck);
}

// Menu pictures: the program carries none of its own, so each known name gets a neutral picture of ours.

constexpr std::string_view known_pictures[] = {"about",    "about_print", "fontbmp",     "help",
                                               "help_pdf", "printbmp",    "setcolorbmp", "settings"};
constexpr int menu_check_size = 16;  ///< pixels, the size of a menu check mark on this platform
// When this many pictures are kept, Y_menu_bitmap stops adding to the store and draws a further
// picture at each request.
constexpr std::size_t bitmap_store_size = 50;

// Name, width and height together identify a picture, so one name can be kept in several sizes.
struct stored_bitmap {
  std::string name;
  int width = 0;
  int height = 0;
  surface_id picture = surface_id::none;
};
std::vector<stored_bitmap> bitmap_store;

project_setup_table project_setup_entries;
// It supplies the identity of the next item and decides whether the popup is enabled.
int project_setup_item_count = 0;  ///< items in "&Project Setup" since it was last reset

/// A framed light grey square with a darker inner square: a picture that says only that one belongs here.
surface_id draw_neutral_picture(drawing_backend& canvas, int width, int height) {
  const surface_id made = canvas.create_surface(width, height);
  canvas.rectangle(made, {.color = Y_rgb(128, 128, 128)}, {.kind = brush_kind::solid, .color = Y_rgb(224, 224, 224)},
                   {0, 0, width, height});
  // A quarter is left free on each side: in a picture of 16 by 16 the inner square runs from 4 to
  // 12.
  const int inset_x = width / 4, inset_y = height / 4;
  canvas.rectangle(made, {.style = pen_style::invisible}, {.kind = brush_kind::solid, .color = Y_rgb(160, 160, 160)},
                   {inset_x, inset_y, width - inset_x, height - inset_y});
  return made;
}

}  // namespace

// The pointer leads into the map of this thread. Adding other languages does not move it, as a
// std::map leaves its elements in place. A null result tells that the command is no language item.
const std::string* Y_language_of_item(std::int32_t command) {
  const auto found = languages.codes.find(command);
  return found == languages.codes.end() ? nullptr : &found->second;
}

void Y_append_setup_menu(window_info_type& window) {
  window_info_type* frame = &window;
  // This replaces the pointer by the record of the frame, where the menu is kept, and may leave it
  // null.
  Y_frame_record(frame);
  if (!frame) return;
  std::int32_t id = setup;
  Y_append_menu_item(frame, nullptr, id, menu_bar_popup, item_text("Setup"), translate("Ruvo setup"), "");
  id = project_setup;
  Y_append_menu_item(frame, nullptr, id, setup, item_text("&Project Setup"),
                     translate("Configurations for ship / project"), "settings");
  // The popup is still empty here; Y_add_project_setup_item enables it with its first item.
  Y_set_menu_item_state(frame, project_setup, menu_item_operation::disable);
  Y_append_menu_separator(frame, setup);
  id = program_setup;
  Y_append_menu_item(frame, nullptr, id, setup, item_text("Program &Setup"),
                     translate("Configurations for printers, colors and program variants"), "settings");
  id = processors;
  Y_append_menu_item(frame, nullptr, id, program_setup, processors_text(),
                     translate("Setting that indicates how much processors Ruvo is allowed to use."), "");
  append_entries(*frame, program_setup_entries);
  id = edit_keys;
  Y_append_menu_item(frame, nullptr, id, keyboard, translate("&Edit"), translate("Direct entry, commands with Alt"),
                     "");
  id = command_keys;
  Y_append_menu_item(frame, nullptr, id, keyboard, item_text("&Command"),
                     translate("Direct key commands, input with X"), "");
  append_entries(*frame, output_and_colour_entries);
  // The language popup has no fixed command. The append writes its fresh identity here, and the
  // language items need that as their parent.
  std::int32_t language_popup = -1;
  Y_append_menu_item(frame, nullptr, language_popup, setup, translate("&Language preference"),
                     translate("Change the language of the user interface"), "");
  append_language_items(*frame, language_popup);
  Y_update_menu_checks(frame);
  // The offsets 0 and 1 start the two interleaved series of colour commands. Both items must
  // already have been appended from the table above, or their records are not found.
  append_category_items(*frame, foreground_text_colours, first_text_colour);
  append_category_items(*frame, background_text_colours, first_text_colour + 1);
}

// The former table is returned, so that a caller can put it back later.
project_setup_table install_project_setup_table(project_setup_table table) {
  return std::exchange(project_setup_entries, std::move(table));
}

void Y_add_project_setup_item(window_info_type& window, std::int32_t menu_number, bool disabled, std::string_view text,
                              std::string_view help_text, bool reset) {
  window_info_type* frame = &window;
  Y_frame_record(frame);
  if (!frame) return;
  if (reset) {
    // Going from the last slot down keeps the slots still to be visited in place if a removal
    // closes the gap it leaves.
    for (int slot = frame->menu_item_count; slot >= 1; --slot) {
      const std::int32_t id = frame->menu_items[slot]->id;
      if (id >= first_project_item && id <= last_reset_project_item)
        Y_set_menu_item_state(frame, id, menu_item_operation::remove);
    }
    project_setup_item_count = 0;
  }
  // A menu number of 0 adds nothing, so together with reset it just empties the popup.
  if (menu_number != 0) {
    ++project_setup_item_count;
    // The count is raised first, so the identities run from project_setup + 1; after a reset they
    // start there again.
    std::int32_t id = project_setup + project_setup_item_count;
    Y_append_menu_item_ex(frame, nullptr, id, project_setup, menu_number, menu_flag_string, text, help_text, "");
    if (disabled) Y_set_menu_item_state(frame, id, menu_item_operation::disable);
  }
  // The popup changes state at the counts 0 and 1. From the second item on it is already enabled
  // and is left alone.
  if (project_setup_item_count == 0)
    Y_set_menu_item_state(frame, project_setup, menu_item_operation::disable);
  else if (project_setup_item_count == 1)
    Y_set_menu_item_state(frame, project_setup, menu_item_operation::enable);
}

void Y_append_column_layout_menu(window_info_type& window) {
  if (project_setup_entries) {
    const std::vector<project_setup_entry_type> entries = project_setup_entries();
    const std::size_t count = std::min(entries.size(), maximum_project_setup_entries);
    // The first entry asks for a reset, which clears the items of an earlier call before the new
    // ones are added.
    for (std::size_t entry = 0; entry < count; ++entry)
      Y_add_project_setup_item(window, entries[entry].menu_number, entries[entry].disabled, entries[entry].text,
                               entries[entry].help_text, entry == 0);
  }
  // The text starts with a space because it is joined to "For only this menu" and its counterpart
  // below.
  const std::string restored = translate(" column widths and column order will be restored to their default");
  std::int32_t id = restore_columns;
  Y_append_menu_item(&window, nullptr, id, setup, item_text("&Restore column layout"),
                     translate("Restore default column properties"), "settings");
  // Restore column layout was appended just before, as it is the parent of this item and the next.
  id = restore_all_columns;
  Y_append_menu_item(&window, nullptr, id, restore_columns, item_text("&All menus"),
                     translate("For all menus of all Ruvo programs") + restored, "");
  id = restore_this_columns;
  Y_append_menu_item(&window, nullptr, id, restore_columns, item_text("&This menu"),
                     translate("For only this menu") + restored, "");
}

void Y_add_help_menu(window_info_type& window) {
  static constexpr menu_entry help_entries[] = {
      {help, menu_bar_popup, "&Help", "Help menu and manual"},
      {help_reader, help, "&Help reader (F1)", "Open the manual for this specific menu", "help"},
      {help_pdf, help, "Help &PDF", "Open complete manual in PDF format", "help_pdf"},
      {version, help, "Ruvo program &Date and version", "Show popup box with Ruvo date and revision number", "about"},
      {print_version, help, "print Ruvo program date and &Version", "Ruvo date & revision in printable fashion",
       "about_print"},
  };
  append_entries(window, help_entries, help_translation::as_menu_item);
  // The items below are for developers, and their texts are not translated.
  if (!is_developer_user()) return;
  Y_append_menu_separator(&window, help);
  std::int32_t id = developer_menu;
  Y_append_menu_item(&window, nullptr, id, help, "onLy for Tulm", "", "");
  id = write_messages;
  Y_append_menu_item(&window, nullptr, id, developer_menu, "Write list of registered CER messages", "", "");
}

void Y_open_window_help(window_info_type& window) {
  const genmenu_info_type* table = window.genmenu;
  // A topic of its own is shown for a single table window whose flag is set and whose topic is not
  // empty; other windows open the first page. The test for a null table stands before its first
  // use, and the choice below relies on it.
  const bool table_page = window.window_kind == Y_window_type::Y_singlegraphic && table &&
                          table->state_flags[has_manual_topic] && !table->manual_topic.empty();
  current_user_port().show_manual(program_folder(), table_page ? table->manual_topic : general_help_page);
}

void Y_update_menu_checks(window_info_type* window) {
  window_info_type* frame = window;
  Y_frame_record(frame);
  const Y_menugegevens_type* keyboard_popup = nullptr;
  const Y_menugegevens_type* icon_popup = nullptr;
  const Y_menugegevens_type* setup_popup = nullptr;
  if (frame) {
    // One pass both checks the language items and notes which popups this frame has. The items
    // inside those popups are handled after the loop, and skipped when their popup is absent.
    for (int slot = 1; slot <= frame->menu_item_count; ++slot) {
      const Y_menugegevens_type& record = *frame->menu_items[slot];
      if (record.id == setup)
        setup_popup = &record;
      else if (record.id == keyboard)
        keyboard_popup = &record;
      else if (record.id == icon_size)
        icon_popup = &record;
      else if (const std::string* code = Y_language_of_item(record.id))
        set_check(frame, record.id, language_checked(record.id, *code));
    }
  }
  Y_set_menu_item_text(frame, processors, processors_text());
  if (setup_popup) set_check(frame, night_colours, Y_output_settings().night_colours);
  if (keyboard_popup) {
    // The two items mirror one flag, so exactly one of them is checked.
    set_check(frame, edit_keys, edit_mode);
    set_check(frame, command_keys, !edit_mode);
  }
  if (icon_popup) {
    // An icon size other than these three leaves the items unchecked.
    const int size = Y_toolbar_icon_size();
    set_check(frame, small_icons, size == 16);
    set_check(frame, medium_icons, size == 24);
    set_check(frame, large_icons, size == 32);
  }
}

surface_id Y_menu_bitmap(std::string_view name, int width, int height) {
  // One missing measure replaces both, so 0 by 24 becomes 16 by 16. As this precedes the search, a
  // request without a size finds the picture kept for 16 by 16.
  if (width == 0 || height == 0) width = height = menu_check_size;
  for (auto entry = bitmap_store.rbegin(); entry != bitmap_store.rend(); ++entry)
    if (entry->name == name && entry->width == width && entry->height == height) return entry->picture;
  window_backend* backend = ui_backend();
  drawing_backend* canvas = backend ? backend->drawing() : nullptr;
  // A refusal is not stored, so a name asked for before there was a drawing backend can still get
  // its picture later.
  if (!canvas || std::find(std::begin(known_pictures), std::end(known_pictures), name) == std::end(known_pictures))
    return surface_id::none;
  const surface_id picture = draw_neutral_picture(*canvas, width, height);
  if (bitmap_store.size() < bitmap_store_size) bitmap_store.push_back({std::string(name), width, height, picture});
  return picture;
}

}  // namespace sombrelk
