/*
 * Runs a modal preview: PRS_show_preview opens a frame with a menu and a child view, disables the
 * owner's windows and dispatches events until the frame is gone. The functions share the one
 * `preview` state, which is set before the windows open and cleared after the loop. Menu commands
 * and accelerators end in carry_out, keys there or in the scroll functions. A page change goes
 * through PRS_preview_show_page to update, lay_out and draw_page, while scrolling only redraws.
 * lay_out stores places before scrolling; the scroll position is taken off when they are drawn or
 * reported.
 */
#include "output/preview/detail/preview_window.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "output/job/detail/page_replay.hpp"
#include "output/preview/detail/preview_port.hpp"
#include "ui/backend.hpp"
#include "ui/menus.hpp"
#include "ui/message_loop.hpp"
#include "ui/popup/popup_dialog.hpp"
#include "ui/window_open.hpp"
#include "ui/window_registry.hpp"
#include "ui/window_services.hpp"

namespace sombrelk {
namespace {

namespace command = preview_command;

constexpr Y_color preview_background = Y_color_of(221, 221, 255);
constexpr Y_color sheet_paper = Y_color_of(255, 255, 255);
constexpr Y_color sheet_edge = Y_color_of(96, 96, 96);
constexpr Y_color sheet_shadow = Y_color_of(160, 160, 200);
constexpr int sheet_gap = 12;     ///< pixels of background around the sheet
constexpr int shadow_offset = 4;  ///< pixels
/// The width of the sheet whose margins the job keeps, hundredths of a millimetre: A4.
constexpr int sheet_width_mm100 = 21000;
// Divides the scroll range into line steps: a range of 400 pixels gives steps of 10.
constexpr int scroll_steps_a_page = 40;
constexpr int default_breadth_percent = 50;
constexpr int narrowest_preview = 500;  ///< pixels, unless the owner is narrower
constexpr int page_number_characters = 8;

/// The preview that runs. Its windows are the framework's, which frees their records when they close.
struct preview_state {
  // Null when no preview runs. The page helpers below dereference it without a test, so outside
  // callers must be stopped before they reach them.
  PRS_job_state* job = nullptr;
  window_info_type* frame = nullptr;
  window_info_type* view = nullptr;  ///< the child that shows the page, with the scroll bar
  int current_page = 1;
  pixel_rect page_rect;   ///< the sheet with the background around it, in the view, before scrolling
  pixel_rect sheet;       ///< the sheet, in the view, before scrolling
  page_placement placed;  ///< where the page's text area lies on the sheet, before scrolling
  // Kept from 0 to scroll_maximum by lay_out and scroll_to.
  int scroll_position = 0;
  int scroll_maximum = 0;
  int line_step = 0;
  // False when the job's own mode is preview; the menu then has no print item.
  bool print_allowed = false;
  // Set when the frame is destroyed. It ends the event loop and keeps close_preview from closing
  // the frame a second time.
  bool closed = false;
};

preview_state preview;

int page_count() { return static_cast<int>(preview.job->recorded_pages.size()); }
// Pages count from 1 and the vector from 0: page 3 is element 2. The current page must stay within
// 1 to page_count().
const recorded_page& current_page() { return preview.job->recorded_pages[preview.current_page - 1]; }

// Relies on the check for a backend that PRS_show_preview makes before it opens a window.
window_backend& backend() { return *ui_backend(); }

/// The view's client area: its window less the scroll bar along its right edge.
pixel_rect view_client() {
  // A view 800 pixels wide with a bar of 17 leaves 783; one narrower than the bar leaves 0, not a
  // negative width.
  const int bar = backend().metrics().scroll_bar_width;
  return {0, 0, std::max(0, preview.view->width_px - bar), preview.view->height_px};
}

void set_title() {
  std::string title = translate("Preview");
  if (page_count() > 1) title += " (" + std::to_string(preview.current_page) + "/" + std::to_string(page_count()) + ")";
  Y_set_window_title(*preview.frame, title);
}

// Works on a copy, so the stored layout stays as it is: a top of 12 at scroll position 100 becomes
// -88, above the visible area.
pixel_rect scrolled(pixel_rect rect) {
  rect.top -= preview.scroll_position;
  rect.bottom -= preview.scroll_position;
  return rect;
}

/// The sheet of paper with its edge and shadow, and the page's text on it within the margins of the printer.
void draw_page() {
  // Events can come before open_windows has stored the view and after the view is destroyed; there
  // is nothing to draw on then.
  if (!preview.view) return;
  drawing_backend& drawing = *backend().drawing();
  const surface_id surface = drawing.window_surface(preview.view->hwnd);
  if (surface == surface_id::none) return;
  Y_fill_background(*preview.view);
  const recorded_page& page = current_page();
  if (page.width > 0) {
    const pixel_rect sheet = scrolled(preview.sheet);
    // The shadow is the sheet's rectangle moved right and down. It must be drawn first, so that
    // the sheet covers all of it but the strips at the right and the bottom.
    const pixel_rect shadow{sheet.left + shadow_offset, sheet.top + shadow_offset, sheet.right + shadow_offset,
                            sheet.bottom + shadow_offset};
    const Y_color shadow_colour = sheet_shadow;
    drawing.rectangle(surface, {.color = shadow_colour}, {.kind = brush_kind::solid, .color = shadow_colour}, shadow);
    drawing.rectangle(surface, {.color = sheet_edge}, {.kind = brush_kind::solid, .color = sheet_paper}, sheet);
    page_placement at = preview.placed;
    at.top -= preview.scroll_position;
    PRS_replay_page(drawing, surface, page, at);
  }
  // The bar gets the whole height of the page area and the height of the visible part, so it
  // follows each layout and each scroll.
  Y_set_scrollbar(preview.view, false, preview.scroll_position, 0, preview.page_rect.height(), view_client().height());
}

/// The sheet at the width of the view less a border of background, the page on it within the printer's margins, and
/// the scroll range that the sheet's height asks for.
void lay_out() {
  if (!preview.view) return;
  const pixel_rect client = view_client();
  const recorded_page& page = current_page();
  // The width stays that of the client area; the bottom is replaced below, once the sheet's height
  // is known.
  preview.page_rect = client;
  // Cleared first, so that a page without a width leaves no sheet of the page shown before.
  preview.sheet = {};
  preview.placed = {};
  if (page.width > 0) {
    // The page is the text area of an A4 sheet, between the left and right margins.
    const page_margins& margins = printer_margins;
    const int text_width_mm100 = std::max(1, sheet_width_mm100 - margins.left - margins.right);
    // A client width of 1078 less two gaps of 12 and the shadow's 4 gives a sheet of 1050 pixels,
    // which is 0.05 pixels for each hundredth of a millimetre. A left margin of 2000 then takes
    // 100 pixels.
    const int sheet_width = std::max(1, client.width() - 2 * sheet_gap - shadow_offset);
    const double per_mm100 = static_cast<double>(sheet_width) / sheet_width_mm100;
    const int left = static_cast<int>(std::lround(margins.left * per_mm100));
    const int top = static_cast<int>(std::lround(margins.top * per_mm100));
    const int bottom = static_cast<int>(std::lround(margins.bottom * per_mm100));
    // Maps the recorded width onto the text area: with margins of 2000 on both sides the text is
    // 17000 * 0.05 = 850 pixels wide, so a page recorded 1700 wide gets the scale 0.5. The height
    // uses the same scale, which keeps the proportions.
    const double scale = text_width_mm100 * per_mm100 / page.width;
    const int text_height = static_cast<int>(std::lround(page.height * scale));
    // The sheet's height follows from the recorded page and the margins, not from a fixed paper
    // length.
    preview.sheet = {client.left + sheet_gap, client.top + sheet_gap, client.left + sheet_gap + sheet_width,
                     client.top + sheet_gap + top + text_height + bottom};
    preview.placed = {.left = preview.sheet.left + left, .top = preview.sheet.top + top, .scale = scale};
  }
  preview.page_rect.bottom = preview.sheet.bottom + shadow_offset + sheet_gap;
  // A page area 1216 pixels high in a client area of 816 can scroll by 400; one that fits gives 0.
  preview.scroll_maximum = std::max(0, preview.page_rect.height() - client.height());
  // A larger window shortens the scroll range, so the old position may now lie past its end.
  preview.scroll_position = std::clamp(preview.scroll_position, 0, preview.scroll_maximum);
  preview.line_step = preview.scroll_maximum / scroll_steps_a_page;
  draw_page();
}

// Previous is off on the first page and next on the last. The scroll position goes back to 0
// before the layout, so a new page opens at its top. `redraw` is false while the frame has no view
// yet.
void update(bool redraw) {
  Y_set_menu_item_state(preview.frame, command::previous,
                        preview.current_page > 1 ? menu_item_operation::enable : menu_item_operation::disable);
  Y_set_menu_item_state(
      preview.frame, command::next,
      preview.current_page < page_count() ? menu_item_operation::enable : menu_item_operation::disable);
  preview.scroll_position = 0;
  if (redraw) lay_out();
}

// Callers may pass positions outside the range, such as a step above the top; they are limited
// here. Nothing is redrawn when the position stays the same.
void scroll_to(int position) {
  position = std::clamp(position, 0, preview.scroll_maximum);
  if (position == preview.scroll_position) return;
  preview.scroll_position = position;
  draw_page();
}

void close_preview() {
  if (preview.frame && !preview.closed) Y_close_window(*preview.frame);
}

// Replays the page at its recorded size on a surface of its own, so the view's scale and scroll
// position play no part. The surface is destroyed here once the clipboard call has returned.
void copy_image() {
  drawing_backend& drawing = *backend().drawing();
  const recorded_page& page = current_page();
  const surface_id picture = drawing.create_surface(page.width, page.height);
  PRS_replay_page(drawing, picture, page);
  backend().set_clipboard_picture(picture);
  drawing.destroy_surface(picture);
}

// The range is in the job's page numbers, from 1. TABs are kept for every output but the ASCII
// copy.
void copy_pages(text_output output, bool all) {
  const int first = all ? 1 : preview.current_page;
  const int last = all ? preview.job->page_count : preview.current_page;
  PRS_copy_pages_to_clipboard(PRS_text_output(output), first, last, output != text_output::ascii);
}

void carry_out(std::int32_t id) {
  switch (id) {
    case command::previous:
      // The limits are tested here as well as in the menu state, because keys reach this command
      // without going through the menu.
      if (preview.current_page > 1) PRS_preview_show_page(preview.current_page - 1);
      break;
    case command::next:
      if (preview.current_page < page_count()) PRS_preview_show_page(preview.current_page + 1);
      break;
    case command::print_and_quit:
      // The request is kept in the job, not in `preview`, so it outlasts the reset at the end of
      // PRS_show_preview.
      preview.job->print_requested = true;
      close_preview();
      break;
    case command::quit:
      close_preview();
      break;
    case command::go_to_page:
      // The dialog does not check the range: 99 typed for a job of 12 pages shows page 12. A
      // cancelled dialog leaves the current page.
      if (int page = preview.current_page; PRS_preview_ask_page(page))
        PRS_preview_show_page(std::clamp(page, 1, page_count()));
      break;
    case command::copy_page_rtf:
    case command::copy_page_text:
    case command::copy_page_tabbed:
      // The id's distance from the first of its group is the value of text_output: 202 - 201 = 1.
      // The ids and the enumeration must keep the same order.
      copy_pages(static_cast<text_output>(id - command::copy_page_rtf), false);
      break;
    case command::copy_all_rtf:
    case command::copy_all_text:
    case command::copy_all_tabbed:
      copy_pages(static_cast<text_output>(id - command::copy_all_rtf), true);
      break;
    case command::copy_page_image:
      copy_image();
      break;
    default:
      break;
  }
}

/// The keys that move within the page: a line up or down, its top or its bottom. False for another key.
bool scroll_key(int code) {
  switch (code) {
    case virtual_key::up:
      scroll_to(preview.scroll_position - preview.line_step);
      return true;
    case virtual_key::down:
      scroll_to(preview.scroll_position + preview.line_step);
      return true;
    case virtual_key::home:
      scroll_to(0);
      return true;
    case virtual_key::end:
      scroll_to(preview.scroll_maximum);
      return true;
    default:
      return false;
  }
}

void key(int code, std::intptr_t modifiers) {
  // With control held the paging keys jump to the first or the last page instead of going one page
  // on.
  const bool control = (modifiers & control_held) != 0;
  switch (code) {
    case virtual_key::escape:
      carry_out(command::quit);
      break;
    case virtual_key::page_up:
    case virtual_key::left:
      control ? PRS_preview_show_page(1) : carry_out(command::previous);
      break;
    case virtual_key::page_down:
    case virtual_key::right:
      control ? PRS_preview_show_page(page_count()) : carry_out(command::next);
      break;
    default:
      scroll_key(code);
      break;
  }
}

/// A request of the scroll bar, as the key that it stands for, or a position dragged to (code 0). A page up or down
/// goes to the top or the bottom of the page.
void scroll_request_of_bar(std::intptr_t code, std::intptr_t position) {
  if (code == 0)
    scroll_to(static_cast<int>(position));
  else if (code == virtual_key::page_up)
    scroll_key(virtual_key::home);
  else if (code == virtual_key::page_down)
    scroll_key(virtual_key::end);
  else
    scroll_key(static_cast<int>(code));
}

// The view is sized in pixels to the frame's child area, in place of the per-mille size it was
// opened with.
void fit_view_to_frame() {
  if (!preview.view) return;
  backend().set_geometry(preview.view->hwnd, backend().child_area(preview.frame->hwnd));
}

// Serves both the frame and the view, told apart by address. While open_windows is still creating
// one of them its pointer in `preview` is null, so neither test matches it yet.
void preview_window_procedure(window_info_type& window, Y_event_type event, std::intptr_t p1, std::intptr_t,
                              std::intptr_t p3, std::intptr_t p4, std::int32_t&) {
  switch (event) {
    case Y_event_type::Y_ev_resized:
      // A resized frame only refits the view; a resized view lays its page out again.
      if (&window == preview.frame)
        fit_view_to_frame();
      else
        lay_out();
      break;
    case Y_event_type::Y_ev_paint:
      if (&window == preview.view) draw_page();
      break;
    case Y_event_type::Y_ev_vscroll:
      scroll_request_of_bar(p1, p4);
      break;
    case Y_event_type::Y_ev_wheel:
      // One line step for each notch, up for a positive count: -3 moves three steps down.
      for (int notch = 0; notch < std::abs(static_cast<int>(p4)); ++notch)
        scroll_to(preview.scroll_position + (p4 > 0 ? -preview.line_step : preview.line_step));
      break;
    case Y_event_type::Y_ev_key:
      key(static_cast<int>(p3), p4);
      break;
    case Y_event_type::Y_ev_char:
      // The menu has no item for this with a single page, so the key does nothing then either.
      if ((p3 == 'g' || p3 == 'G') && page_count() > 1) carry_out(command::go_to_page);
      break;
    case Y_event_type::Y_ev_right_up:
      close_preview();
      break;
    case Y_event_type::Y_ev_framework_command:
    case Y_event_type::Y_ev_accelerator:
      // An accelerator brings its command id in p1, a menu command in p3.
      carry_out(static_cast<std::int32_t>(event == Y_event_type::Y_ev_accelerator ? p1 : p3));
      break;
    case Y_event_type::Y_ev_destroying:
      // The framework frees the record, so the pointer must go; the drawing and layout functions
      // then return at once.
      if (&window == preview.view) preview.view = nullptr;
      if (&window == preview.frame) preview.closed = true;
      break;
    default:
      break;
  }
}

void add_item(std::int32_t popup, std::int32_t id, std::string_view text) {
  Y_append_menu_item(preview.frame, nullptr, id, popup, translate(text, "menu item"), "", "");
}

// The id it returns is what add_item takes as `popup` to put items under this entry.
std::int32_t add_popup(std::string_view text) {
  std::int32_t id = -1;
  Y_append_menu_item(preview.frame, nullptr, id, menu_bar_popup, translate(text, "menu item"), "", "");
  return id;
}

// Needs preview.frame to be set. Paging items appear only when there is more than one recorded
// page, and the print item only when printing is allowed.
void build_menus() {
  add_item(menu_bar_popup, command::quit, "&Quit");
  if (preview.print_allowed) add_item(menu_bar_popup, command::print_and_quit, "p&Rint&&quit");
  if (page_count() > 1) {
    add_item(menu_bar_popup, command::previous, "&Prev");
    // The preview opens on page 1, which has no page before it.
    Y_set_menu_item_state(preview.frame, command::previous, menu_item_operation::disable);
    add_item(menu_bar_popup, command::next, "&Next");
    add_item(menu_bar_popup, command::go_to_page, "&Go to page");
  }
  const std::int32_t copy_page = add_popup("&Copypage");
  add_item(copy_page, command::copy_page_rtf, "&Richtext");
  add_item(copy_page, command::copy_page_text, "&Text");
  add_item(copy_page, command::copy_page_tabbed, "&t&Abbedtext");
  add_item(copy_page, command::copy_page_image, "&Image");
  // Goes by the job's page count, the same number that copy_pages uses as its last page.
  if (preview.job->page_count > 1) {
    const std::int32_t copy_all = add_popup("Copy&All");
    add_item(copy_all, command::copy_all_rtf, "&Richtext");
    add_item(copy_all, command::copy_all_text, "&Text");
    add_item(copy_all, command::copy_all_tabbed, "&t&Abbedtext");
  }
}

/// The window that the preview belongs to: up from `window` past children that are no frames, and past independent
/// windows.
window_info_type* owner_of(window_info_type* window) {
  // Stops at a window whose parent is a main window or an MDI frame, unless the window is
  // independent, and at one without a parent. Null gives null.
  while (window && window->parent &&
         ((window->parent->window_kind != Y_window_type::Y_mainwindow &&
           window->parent->window_kind != Y_window_type::Y_mdiframe) ||
          (window->style & window_option::independent) != 0))
    window = window->parent;
  return window;
}

/// Half the owner's width, or what the settings say, over the owner's whole height between its frame's edges.
pixel_rect place_over(window_info_type* owner) {
  window_backend& shown = backend();
  const pixel_rect around = owner ? shown.frame_geometry(owner->hwnd) : Y_work_area();
  const int frame = shown.metrics().frame_width;
  // A setting of 0 or less means that none is given, and the default of 50 percent holds.
  const int percent = Y_output_settings().preview_window_breadth > 0 ? Y_output_settings().preview_window_breadth
                                                                     : default_breadth_percent;
  // At 50 percent an owner 1600 wide gives 800. One 800 wide gives the minimum of 500 rather than
  // 400, and one 400 wide gives 400, as the preview is never made wider than its owner by the
  // minimum.
  const int width = static_cast<int>(std::lround(
      std::max(around.width() * percent * 0.01, static_cast<double>(std::min(narrowest_preview, around.width())))));
  // Centres the preview on the owner: for edges 0 and 1600 and a width of 800, 800 - 400 = 400.
  const int left =
      static_cast<int>(std::lround((around.left + around.right) * 0.5)) - static_cast<int>(std::lround(width * 0.5));
  const int top = around.top + frame;
  return {left, top, left + width, top + std::max(1, around.height() - 2 * frame)};
}

/// The owner and its descendants, each with whether it took input.
std::vector<std::pair<window_id, bool>> disable_tree(window_info_type* owner) {
  std::vector<std::pair<window_id, bool>> states;
  if (!owner) return states;
  // The lambda gets itself as `self`, since it cannot name itself to recurse.
  const auto visit = [&](auto& self, window_info_type& window) -> void {
    // The state must be read before the window is disabled, or every window would be recorded as
    // disabled and stay so afterwards.
    states.emplace_back(window.hwnd, backend().is_enabled(window.hwnd));
    backend().enable(window.hwnd, false);
    for (auto* child = window.first_child; child; child = child->next_sibling) self(self, *child);
  };
  visit(visit, *owner);
  return states;
}

void open_windows(window_info_type* owner) {
  window_info_type* frame = nullptr;
  Y_open_window(
      Y_window_type::Y_mainwindow, nullptr, 0, 0, 0, 0, 0,
      window_option::caption | window_option::thick_frame | window_option::no_status_bar | window_option::start_hidden,
      0, translate("Preview"), nullptr, frame, preview_window_procedure);
  // Stored at once, because the menu, state and title functions below work on preview.frame.
  preview.frame = frame;
  const pixel_rect outer = place_over(owner);
  backend().set_geometry(frame->hwnd, outer);
  build_menus();
  // No layout yet: the view does not exist.
  update(false);
  set_title();
  backend().show(frame->hwnd, window_show::normal);
  // The geometry set is that of the client area: the frame's edges come off, so that the whole window stands where
  // it was placed.
  const pixel_rect framed = backend().frame_geometry(frame->hwnd);
  // If the client area starts 8 pixels inside the frame's left edge and the window should stand at
  // 400, the client area is put at 408; the right and bottom edges move in by their own frame
  // widths.
  const pixel_rect client = backend().client_geometry(frame->hwnd);
  backend().set_geometry(frame->hwnd,
                         {outer.left + client.left - framed.left, outer.top + client.top - framed.top,
                          outer.right - (framed.right - client.right), outer.bottom - (framed.bottom - client.bottom)});
  window_info_type* view = nullptr;
  Y_open_window(Y_window_type::Y_singlegraphic, frame, 0, 0, 0, 1000, 1000,
                window_option::per_mille | window_option::vertical_scroll_bar, 0, "", nullptr, view,
                preview_window_procedure);
  // Must be set before the fit and the layout below, which do nothing while it is null.
  preview.view = view;
  view->background_color = preview_background;
  // The arrows page and scroll here; they do not move the pointer.
  view->arrow_keys_move_cursor = frame->arrow_keys_move_cursor = false;
  fit_view_to_frame();
  lay_out();
  backend().activate(frame->hwnd);
  backend().set_focus(view->hwnd);
}

}  // namespace

void PRS_show_preview(PRS_job_state& job, window_info_type* window) {
  window_backend* shown = ui_backend();
  // A job still in `preview` means that a preview is running; a second one would overwrite the
  // state that the first one's loop depends on.
  if (!shown || !shown->drawing() || !shown->menus() || job.recorded_pages.empty() || preview.job) return;
  window_info_type* const previous_current = Y_current_window();
  // Every field not named here goes back to its default, so the preview starts on page 1, at the
  // top and not closed.
  preview = {.job = &job, .print_allowed = job.job_mode != PRS_job_mode::preview};
  window_info_type* owner = owner_of(window);
  open_windows(owner);
  // Done after the preview's windows are open. The frame has no parent, so it is not in the
  // owner's tree and keeps its input.
  const auto states = disable_tree(owner);
  bool quit = false;
  while (!preview.closed && !quit) quit = !shown->wait_and_dispatch();
  // Matters when the loop ended because the application quits: the frame is still open then. After
  // a normal close it does nothing.
  close_preview();
  // Restores in reverse, children before their parents. Windows that were disabled before stay
  // disabled, and those closed in the meantime are passed over.
  for (auto state = states.rbegin(); state != states.rend(); ++state)
    if (shown->is_window(state->first)) shown->enable(state->first, state->second);
  if (owner && shown->is_window(owner->hwnd)) shown->set_focus(owner->hwnd);
  Y_set_current_window(previous_current);
  // Clears the job pointer, which lets the next preview run, and drops the pointers to the closed
  // windows.
  preview = {};
  // The loops around ours end too.
  if (quit) shown->quit();
}

int PRS_preview_current_page() { return preview.current_page; }
// The frame's pointer is not cleared when the frame is destroyed, so `closed` has to be asked
// first.
window_info_type* PRS_preview_window() { return preview.closed ? nullptr : preview.frame; }
window_info_type* PRS_preview_page_window() { return preview.view; }
int PRS_preview_scroll_position() { return preview.scroll_position; }
pixel_rect PRS_preview_sheet() { return scrolled(preview.sheet); }
page_placement PRS_preview_page_placement() {
  page_placement at = preview.placed;
  at.top -= preview.scroll_position;
  return at;
}
int PRS_preview_scroll_maximum() { return preview.scroll_maximum; }

void PRS_preview_show_page(int n) {
  // The job is tested first because page_count() dereferences it. A number out of range changes
  // nothing.
  if (!preview.job || n < 1 || n > page_count()) return;
  preview.current_page = n;
  set_title();
  update(true);
}

// `page` changes only when true is returned; its range is left to the caller.
bool PRS_preview_ask_page(int& page) {
  auto lines = ywin_new_array_1_to_n(2);
  lines[1].data_type = popup_menu_data_type::popup_edit;
  lines[1].text = translate("Page number");
  lines[1].value = std::to_string(page);
  lines[1].max_length = page_number_characters;
  bool cancelled = true;
  Y_popup_menu(translate("Go to page"), lines, true, true, cancelled);
  if (cancelled) return false;
  std::string text = lines[1].value;
  // Spaces typed around or within the number do not make it invalid.
  remove_spaces(text);
  const auto typed = typed_whole_number(text);
  // Text that is no whole number counts as a cancelled dialog.
  if (!typed) return false;
  page = *typed;
  return true;
}

}  // namespace sombrelk
