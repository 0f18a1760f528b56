/*
 * Lets the user set one position, either absolutely or as an offset from a user reference plane,
 * in metres or in frame numbers. The window holds a single position, `absolute_`, in the model's
 * sign; the four number fields are views of it, and an edit in one is turned back into that
 * position before the others are rewritten. `run` shows the dialog modally, the backend feeds
 * `initialise` and `notify`, and menu and key commands arrive through `menu_command`. The work is
 * done on members, and the caller's value is written only when `store` is told to commit. Visiting
 * the reference-plane list closes the dialog and opens it again, so menus, lists and layout are
 * rebuilt on every pass of the loop in `run`.
 */
#include "screens/layout/measurement_window.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "base/program/manual_topics.hpp"
#include "base/project/frame_positions.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/user_port.hpp"
#include "layout/planes/plane_names.hpp"
#include "layout/planes/reference_plane_edits.hpp"
#include "screens/layout/plane_texts.hpp"
#include "screens/layout/reference_plane_list.hpp"
#include "ui/backend.hpp"
#include "ui/dialog_commands.hpp"

namespace sombrelk {
namespace {

// Counts the windows now inside `run`. The menu offers the reference-plane list only at 1, so a
// window opened while another one runs cannot start that list a second time.
int nesting = 0;

/// The controls of the window.
namespace control {
// The order of these numbers matters: `current_field` looks for the focus among the controls from
// `name` up to `cancel`, and the labels start at 30 to stay outside that search.
constexpr int name = 1;
constexpr int first_axis = 2;  ///< 2, 3 and 4 for the axes 0, 1 and 2
constexpr int absolute_option = 10;
constexpr int relative_option = 11;
// The four number fields must stay consecutive, because `notify` recognises them by the range from
// `absolute_metres` to `relative_frames`.
constexpr int absolute_metres = 12;
constexpr int absolute_frames = 13;
constexpr int relative_metres = 14;
constexpr int relative_frames = 15;
constexpr int abbreviation_list = 16;
constexpr int name_list = 17;
constexpr int find = 18;
constexpr int ok = 19;
constexpr int cancel = 20;
constexpr int first_label = 30;
}  // namespace control

/// The commands of the window's menu.
namespace command {
// Menu commands stay below `next_field` (10) and key commands start there; `menu_command`
// separates the two by that comparison alone.
constexpr int edit_reference_planes = 1;
constexpr int angled = 2;
constexpr int help_reader = 3;
constexpr int keys = 4;
// The commands of the window's keys.
constexpr int next_field = 10;
constexpr int previous_field = 11;
constexpr int select_all = 12;
constexpr int remove_all = 13;
constexpr int ok = 14;
constexpr int cancel = 15;
constexpr int relative = 16;
constexpr int absolute = 17;
constexpr int find = 18;
constexpr int first_axis = 19;  ///< 19, 20 and 21 for the axes 0, 1 and 2
}  // namespace command

constexpr const char* key_lines[] = {
    "Enter      Next cell",
    "Tab        Next cell",
    "Shift Tab  Previous cell",
    "Ctrl-A     Select all in cell",
    "Ctrl-Del   Remove all in cell",
    "Alt-O      OK",
    "Alt-C      Cancel",
    "Alt-R      Relative",
    "Alt-A      Absolute",
    "Alt-Z      Find reference plane",
    "Alt-T      Transverse plane",
    "Alt-L      Longitudinal plane",
    "Alt-D      Deck",
    "Esc        Cancel",
};

constexpr std::string_view help_topic = "layout.html#layout_concepts_popupmenu_pointsandplanes";

/// Beyond these an absolute position stands for infinity (m): along the length, and across or up.
constexpr double infinite_length = 1500;
constexpr double infinite_breadth = 500;
/// A change smaller than this is no change when the window is closed by its close box (m).
constexpr double kept_change_tolerance = 1e-5;

/// The texts that the options and the axis buttons show as pictures, black while active and grey while not.
enum class bitmap_text { absolute, relative, first_bulkhead = 2, first_plane = 5, count = 8 };
// In the order of `bitmap_text`, with three texts from each `first_` entry for the axes 0, 1 and
// 2. Axis 2 gives "Deck" at 2 + 2 = 4 for bulkheads and "Horizontal plane" at 5 + 2 = 7 for
// planes, so an insertion here must move the enumerators too.
constexpr const char* bitmap_texts[] = {
    "Absolute measurement", "Relative measurement", "Transverse bulkhead", "Longitudinal bulkhead", "Deck",
    "Transverse plane",     "Longitudinal plane",   "Horizontal plane"};
constexpr Y_color active_ink = 0x010101;
constexpr Y_color inactive_ink = 0xD2D2D2;

struct text_bitmap {
  surface_id active = surface_id::none;
  surface_id inactive = surface_id::none;
  pixel_point size;
};

/// Made when the first window opens, and kept for the run.
std::array<text_bitmap, static_cast<std::size_t>(bitmap_text::count)>& text_bitmaps() {
  // Without a backend that can draw, the array is returned with its surfaces still `none` and
  // `drawn` stays false, so a later call tries again. Once drawn, the texts keep the language and
  // size they had at that moment.
  static std::array<text_bitmap, static_cast<std::size_t>(bitmap_text::count)> made;
  static bool drawn = false;
  window_backend* backend = ui_backend();
  drawing_backend* drawing = backend ? backend->drawing() : nullptr;
  if (drawn || !drawing) return made;
  drawn = true;
  // A little smaller than the dialog's own text, so that the pictures fit the controls.
  const int character_height = backend->metrics().dialog_unit_y;
  // Whole-number arithmetic: a dialog unit of 16 pixels gives 16 * 9 / 10 = 14. The fixed 13
  // serves when the backend reports no height.
  const font_spec font{.face = "Sans", .height = character_height > 0 ? character_height * 9 / 10 : 13};
  const Y_color face = backend->colour(system_colour::button_face);
  for (std::size_t i = 0; i < made.size(); ++i) {
    const std::string text = translate(bitmap_texts[i]);
    const pixel_point extent = drawing->text_extent(font, text);
    // Two pixels more each way leave a margin of one pixel around the text, which is drawn from
    // {1, 1}.
    made[i].size = {extent.x + 2, extent.y + 2};
    for (auto [surface, ink] : {std::pair{&made[i].active, active_ink}, std::pair{&made[i].inactive, inactive_ink}}) {
      *surface = drawing->create_surface(made[i].size.x, made[i].size.y);
      // The surface is filled with the button colour first, so that the picture does not stand out
      // from the button around it.
      drawing->rectangle(*surface, {.color = face}, {.kind = brush_kind::solid, .color = face},
                         {0, 0, made[i].size.x, made[i].size.y});
      drawing->text(*surface, font, ink, {1, 1}, text_anchor::top_left, text, raster_mode::copy, std::nullopt);
    }
  }
  return made;
}

const text_bitmap& bitmap_of(bitmap_text which, int offset = 0) {
  return text_bitmaps().at(static_cast<std::size_t>(which) + static_cast<std::size_t>(offset));
}

// Tells whether `plane` is the edited plane or is measured from it, directly or through other
// planes. Such a plane may not serve as reference, since the edited plane would then depend on
// itself: with B measured from A and A edited, both A and B are refused. The depth limit ends the
// search when references run in a circle that does not contain the edited plane.
bool depends_on(const RV_reference_plane_class& plane, const RV_reference_plane_class* edited, int depth = 0) {
  if (!edited) return false;
  if (&plane == edited) return true;
  const std::int32_t from = plane.equation.distance.reference;
  if (from < 1 || depth > RV_number_of_user_reference_planes()) return false;
  const found_reference_plane found = RV_find_reference_plane(from);
  return found.plane && depends_on(*found.plane, edited, depth + 1);
}

class measurement_window final : public dialog_events {
 public:
  // `build_usable_planes` reads `axis_` and `request_`, and the first usable plane becomes the
  // current one unless the value already names a reference. That reference is kept even when it is
  // not among the usable planes; `plane_of` then finds nothing and the relative fields show
  // dashes.
  measurement_window(const measurement_request& request, RV_extended_real_type& value)
      : request_(request), caller_(value), working_(value), axis_(request.axis ? *request.axis : 0) {
    // The factor between the model's sign and the sign on the screen. With mode -1 it is 1 and
    // both agree; with mode 1 it is -1, so a position of 12.5 in the model is shown as -12.5.
    sign_ = -request.mode;
    absolute_ = working_.kind == RV_oneindig_type::not_set ? 0 : RV_absolute_value(working_, request.mode);
    defined_ = working_.kind != RV_oneindig_type::not_set;
    relative_ = working_.reference >= 1;
    // The controls are created once for each opening, so the frame column must also be there when
    // the user may still change to axis 0. `update_options` disables its fields while another axis
    // is chosen.
    frame_column_ = axis_ == 0 || request.choose_axis;
    build_usable_planes();
    current_plane_ = usable_.empty() ? 0 : usable_.front()->ID;
    if (relative_) current_plane_ = working_.reference;
  }

  // Returns before the count is raised when there is no backend, so that `nesting` stays balanced.
  // The count must be raised before the dialog runs, because `make_menu` reads it.
  measurement_result run() {
    window_backend* backend = ui_backend();
    if (!backend) return measurement_result::unchanged;
    clear_new_reference_plane_flags();
    ++nesting;
    push_manual_topic(help_topic, true);
    // The reference-plane list is a window of its own, which a modal dialog would keep from the user: the dialog
    // steps aside while the list runs and comes back with the planes as the list left them.
    do {
      list_wanted_ = false;
      backend->run_modal_dialog(layout(), *this);
      // The handler holds a pointer to this window, so it is removed as soon as the dialog has
      // ended. The menus are destroyed here as well, since the next pass makes new ones.
      Y_set_dialog_command_handler(dialog_, {});
      if (menu_backend* menus = backend->menus()) {
        menus->destroy_menu(help_menu_);
        menus->destroy_menu(menu_bar_);
      }
      if (list_wanted_) edit_reference_planes();
    } while (list_wanted_);
    pop_manual_topic();
    --nesting;
    return result_;
  }

  // `dialog_` has to be set first, as every lookup of a control goes through it. This runs again
  // after a visit to the reference-plane list, with the position and the mode as they were kept in
  // the members.
  void initialise(window_id dialog) override {
    dialog_ = dialog;
    open_ = true;
    make_menu();
    fill_lists();
    enable_find(false);
    update_options();
    write_fields(0);
    focus(relative_ ? control::relative_metres : control::absolute_metres);
  }

  void notify(window_id, int id, control_notification what) override {
    // Texts that the window writes itself also come back as changes; without this guard they would
    // be taken for typing and converted back into the position, losing digits to the shortened
    // text.
    if (updating_) return;
    // Typing in a field edits it until another control is used or the field is left.
    if (edited_field_ != 0 && (id != edited_field_ || what == control_notification::focus_out) &&
        refuse_unread_field() && id == control::ok)
      return;  // the window stays, and shows the position again
    if (id >= control::absolute_metres && id <= control::relative_frames) return field_edited(id, what);
    if (id == control::name && what == control_notification::text_changed && request_.name) {
      *request_.name = text(id);
      return;
    }
    // Both lists hold one entry for each usable plane in the order of `usable_`, so the chosen
    // index is valid for either list.
    if ((id == control::abbreviation_list || id == control::name_list) &&
        what == control_notification::selection_changed) {
      const int chosen = backend().selection(item(id));
      if (chosen >= 0 && chosen < static_cast<int>(usable_.size())) choose_plane(*usable_[static_cast<size_t>(chosen)]);
      return;
    }
    // Typing in a list does not choose a plane yet. It only notes which list was typed in, so that
    // the find button knows whether to compare abbreviations or names.
    if ((id == control::abbreviation_list || id == control::name_list) && what == control_notification::text_changed) {
      if (!text(id).empty()) {
        typed_list_ = id;
        enable_find(true);
      }
      return;
    }
    if (what != control_notification::clicked) return;
    if (id == control::absolute_option) return to_absolute();
    if (id == control::relative_option) return to_relative();
    if (id == control::find) return find_typed_plane();
    if (id >= control::first_axis && id < control::first_axis + 3) return choose_axis(id - control::first_axis);
    // OK on an undefined position leaves the caller's value as it was, just as Cancel does,
    // because there is no number to store.
    if (id == control::ok) return defined_ ? close(measurement_result::confirmed, true) : close_cancelled();
    if (id == control::cancel) return close_cancelled();
  }

  // Closing by the close box asks before it throws a change away. An unreadable text is undone
  // first, so that the comparison uses a real position. `open_` is false once another way of
  // leaving has begun, which keeps the question from appearing then.
  void close_requested(window_id) override {
    if (!open_) return;
    if (edited_field_ != 0) refuse_unread_field();
    open_ = false;
    // A value that is not set counts as 0, as in the constructor. From 10 to 10.000004 is within
    // the tolerance and raises no question, while 10.00002 does; a different reference counts as a
    // change even at the same position.
    const double before = caller_.kind == RV_oneindig_type::not_set ? 0 : RV_absolute_value(caller_, request_.mode);
    const bool changed =
        std::fabs(before - absolute_) > kept_change_tolerance || caller_.reference != stored_reference();
    if (changed) store(Y_question(translate("Keep the modified data?")));
    backend().end_dialog(dialog_, 0);
  }

 private:
  // May be dereferenced without a test because `run` has already returned when there is no
  // backend.
  window_backend& backend() { return *ui_backend(); }
  window_id item(int id) { return backend().dialog_control(dialog_, id); }
  std::string text(int id) { return backend().control_text(item(id)); }
  void set_text(int id, const std::string& value) {
    if (window_id shown = item(id); shown != window_id::none) backend().set_control_text(shown, value);
  }
  void enable(int id, bool enabled) {
    if (window_id shown = item(id); shown != window_id::none) backend().enable(shown, enabled);
  }
  void enable_find(bool enabled) {
    find_enabled_ = enabled;
    enable(control::find, enabled);
  }
  void focus(int id) {
    if (window_id shown = item(id); shown != window_id::none) backend().set_focus(shown);
  }

  void show_bitmap(int id, const text_bitmap& bitmap, bool active) {
    if (window_id button = item(id); button != window_id::none)
      backend().set_button_picture(button, active ? bitmap.active : bitmap.inactive);
  }

  RV_reference_plane_class* plane_of(std::int32_t ID) const {
    for (RV_reference_plane_class* plane : usable_)
      if (plane->ID == ID) return plane;
    return nullptr;
  }

  // Collects the planes that the value may be measured from: those perpendicular to the chosen
  // axis, then the angled ones where they are allowed. On axis 3 only angled planes qualify. The
  // result depends on `axis_` and on the planes themselves, so it must be called again after
  // either changes, and the lists refilled after it.
  void build_usable_planes() {
    usable_.clear();
    const bool with_angled = request_.mode == -1 && request_.angled_references;
    // Angled planes are gathered apart so that they come after the others, whatever their place
    // among the project's planes.
    std::vector<RV_reference_plane_class*> angled;
    for (std::int32_t i = 1; i <= RV_number_of_user_reference_planes(); ++i) {
      RV_reference_plane_class* plane = RV_reference_plane(i);
      if (!plane || depends_on(*plane, request_.edited_plane)) continue;
      const int orientation = RV_reference_plane_orientation(plane->equation);
      if (orientation == axis_ && axis_ != 3)
        usable_.push_back(plane);
      else if (orientation == 3 && (with_angled || axis_ == 3))
        angled.push_back(plane);
    }
    usable_.insert(usable_.end(), angled.begin(), angled.end());
    has_abbreviations_ = std::any_of(usable_.begin(), usable_.end(),
                                     [](auto* plane) { return !std::string(plane->abbreviation).empty(); });
    // Names count as present when no plane has an abbreviation, even if there are no planes at
    // all, so that the layout has at least one list to show.
    has_names_ = !has_abbreviations_ || std::any_of(usable_.begin(), usable_.end(),
                                                    [](auto* plane) { return !std::string(plane->name).empty(); });
  }

  /// The distance from the plane at which the present position lies, in the model's sign.
  double offset_from(const RV_reference_plane_class& plane) const {
    // A temporary value, tied to the plane and set to the present position, lets the model work
    // out the offset. `absolute_at_offset` goes the other way, and using the pair keeps the sign
    // convention of the mode in one place.
    RV_extended_real_type measured;
    measured.reference = plane.ID;
    measured.kind = RV_oneindig_type::finite;
    RV_set_absolute_position(measured, absolute_, request_.mode);
    return measured.value;
  }
  double absolute_at_offset(const RV_reference_plane_class& plane, double offset) const {
    RV_extended_real_type measured;
    measured.reference = plane.ID;
    measured.kind = RV_oneindig_type::finite;
    RV_set_value_and_resolve(measured, offset, request_.mode);
    return RV_absolute_value(measured, request_.mode);
  }

  // A relative value refers to its user plane. An absolute one refers to the principal plane of
  // its axis, or to `absolute_reference` on axis 3, which has no principal plane here.
  std::int32_t stored_reference() const {
    if (relative_ && current_plane_ >= 1) return current_plane_;
    return axis_ != 3 ? principal_reference(axis_) : absolute_reference;
  }

  // The texts.

  void fill_lists() {
    for (const int id : {control::abbreviation_list, control::name_list}) {
      const window_id list = item(id);
      if (list == window_id::none) continue;
      backend().clear_items(list);
      for (RV_reference_plane_class* plane : usable_) {
        // Angled planes are marked only among straight ones; on axis 3 all entries are angled and
        // the mark would say nothing.
        const bool angled = RV_reference_plane_orientation(plane->equation) == 3 && axis_ != 3;
        std::string entry =
            id == control::abbreviation_list ? std::string(plane->abbreviation) : std::string(plane->name);
        if (angled) entry += id == control::abbreviation_list ? std::string(" (\\)") : translate(" (=angled plane)");
        backend().add_item(list, entry);
      }
    }
    select_current_in_lists();
  }

  void select_current_in_lists() {
    // Stays -1 when the current plane is not among the usable ones, so that neither list points at
    // a wrong plane.
    int index = -1;
    for (size_t i = 0; i < usable_.size(); ++i)
      if (usable_[i]->ID == current_plane_) index = static_cast<int>(i);
    for (const int id : {control::abbreviation_list, control::name_list})
      if (window_id list = item(id); list != window_id::none) backend().set_selection(list, index);
  }

  /// Every field but `except` shows the present value.
  void write_fields(int except) {
    updating_ = true;
    RV_reference_plane_class* plane = plane_of(current_plane_);
    const auto put = [&](int id, const std::string& value) {
      if (id != except) set_text(id, value);
    };
    if (!defined_) {
      for (const int id :
           {control::absolute_metres, control::absolute_frames, control::relative_metres, control::relative_frames})
        put(id, "");
    } else {
      const double shown = sign_ * absolute_;
      put(control::absolute_metres, short_number_text(shown));
      const double frame = position_to_frame_number(shown).value;
      put(control::absolute_frames, short_number_text(frame));
      if (!plane) {
        put(control::relative_metres, "-------");
        put(control::relative_frames, "-------");
      } else {
        put(control::relative_metres, short_number_text(sign_ * offset_from(*plane)));
        // The relative frame is the difference of two frame numbers, not the frame number of the
        // distance: a position at frame 42 and a plane at frame 40 give 2, however wide the frames
        // are there.
        const double plane_frame = position_to_frame_number(reference_plane_position(*plane)).value;
        put(control::relative_frames, short_number_text(frame - plane_frame));
      }
    }
    if (request_.name) put(control::name, *request_.name);
    updating_ = false;
  }

  // Turns the text of one field into the position and refreshes the others. An emptied field
  // changes nothing in the position; its old number returns when the user leaves it.
  void field_edited(int id, control_notification what) {
    if (what != control_notification::text_changed && what != control_notification::focus_out) return;
    // Only the first change in a field saves the position. Later keystrokes may already have moved
    // it, and a refused text must bring back what stood before the whole edit.
    if (what == control_notification::text_changed && edited_field_ != id) {
      before_edit_ = {absolute_, defined_};
      edited_field_ = id;
    }
    const std::string typed = text(id);
    // The other fields follow each change of this one while it holds a number. A text that is none, such as a lone
    // sign on the way to a number, leaves them as they are until the edit ends (`refuse_unread_field`).
    const auto number = typed.empty() ? std::nullopt : number_of_text(typed);
    if (!typed.empty() && !number) return;
    updating_ = true;
    if (number) {
      double x = *number;
      RV_reference_plane_class* plane = plane_of(current_plane_);
      if (id == control::absolute_frames) x = frame_number_to_position(x).value;
      // Frames may differ in width, so the typed number is added to the plane's own frame and the
      // sum is turned into metres. With frames 0.6 m apart from 0 and a plane at 6 m, which is
      // frame 10, typing 5 gives frame 15 at 9 m, an offset of 3 m.
      if (id == control::relative_frames && plane) {
        const double at = reference_plane_position(*plane);
        x = frame_number_to_position(position_to_frame_number(at).value + x).value - at;
      }
      if (id == control::absolute_metres || id == control::absolute_frames) {
        absolute_ = sign_ * x;
        defined_ = true;
      } else if (plane) {
        absolute_ = absolute_at_offset(*plane, sign_ * x);
        defined_ = true;
      }
    }
    updating_ = false;
    write_fields(id);
    // A field that the user leaves shows its number in the standard form.
    if (what == control_notification::focus_out) write_fields(0);
  }

  /// Ends the edit of the field typed in last. A text there that is no number is refused with a message, and the
  /// fields show again the position that stood before the edit; true then.
  bool refuse_unread_field() {
    // The field is forgotten before the message appears, so that a loss of focus caused by the
    // message finds no edit in progress and does not refuse the same text again.
    const int field = std::exchange(edited_field_, 0);
    const std::string typed = text(field);
    if (typed.empty() || number_of_text(typed)) return false;
    refuse_typed_value(typed, translate("it is no number"));
    std::tie(absolute_, defined_) = before_edit_;
    write_fields(-1);
    return true;
  }

  // Brings buttons, pictures and enabled fields in line with `relative_` and `axis_`. The methods
  // that change the mode or axis also call it when nothing changes, because a click may have
  // altered the mark of a button that is already active.
  void update_options() {
    updating_ = true;
    backend().set_checked(item(control::absolute_option), !relative_);
    backend().set_checked(item(control::relative_option), relative_);
    show_bitmap(control::absolute_option, bitmap_of(bitmap_text::absolute), !relative_);
    show_bitmap(control::relative_option, bitmap_of(bitmap_text::relative), relative_);
    const bool frames = !request_.choose_axis || axis_ == 0;
    enable(control::absolute_metres, !relative_);
    enable(control::absolute_frames, !relative_ && frames);
    enable(control::relative_metres, relative_);
    enable(control::relative_frames, relative_ && frames);
    enable(control::abbreviation_list, relative_);
    enable(control::name_list, relative_);
    const bitmap_text labels = request_.reference_plane_value ? bitmap_text::first_plane : bitmap_text::first_bulkhead;
    for (int axis = 0; axis < 3; ++axis)
      if (window_id button = item(control::first_axis + axis); button != window_id::none) {
        backend().set_checked(button, axis == axis_);
        show_bitmap(control::first_axis + axis, bitmap_of(labels, axis), axis == axis_);
      }
    updating_ = false;
  }

  void to_absolute() {
    if (!relative_) return update_options();
    relative_ = false;
    update_options();
    focus(control::absolute_metres);
  }

  // Changes only how the position is expressed, not the position. Without a usable plane the mode
  // stays absolute and the option buttons are put back; otherwise the plane used before is taken
  // up again, or the first one if there was none.
  void to_relative() {
    if (relative_) return update_options();
    if (usable_.empty()) {
      Y_message(translate("There are no usable reference planes, so relative measurements are not possible."),
                message_kind::informative);
      return update_options();
    }
    if (current_plane_ < 1) current_plane_ = usable_.front()->ID;
    relative_ = true;
    update_options();
    write_fields(0);
    focus(control::relative_metres);
  }

  // The position stays where it is and the offset is recomputed: at 10 m, going from a plane at 4
  // m to a parallel one at 6 m changes the shown offset from 6 to 4.
  void choose_plane(const RV_reference_plane_class& plane) {
    current_plane_ = plane.ID;
    select_current_in_lists();
    write_fields(0);
    enable_find(false);
  }

  // Compares whole texts without regard to case, against the bare abbreviation or name, without
  // the mark that the lists add to angled planes. Among equal texts the last plane wins. If
  // nothing matches, the current plane stays and the focus simply returns to the metre field.
  void find_typed_plane() {
    if (typed_list_ != 0) {
      std::string wanted = text(typed_list_);
      to_lower_in_place(wanted);
      const RV_reference_plane_class* found = nullptr;
      for (const RV_reference_plane_class* plane : usable_) {
        std::string key =
            typed_list_ == control::abbreviation_list ? std::string(plane->abbreviation) : std::string(plane->name);
        to_lower_in_place(key);
        if (key == wanted) found = plane;
      }
      if (found) choose_plane(*found);
    }
    focus(relative_ ? control::relative_metres : control::absolute_metres);
  }

  // The number of the position is kept but now counts along the new axis, as an absolute value,
  // because the old reference plane does not suit that axis. The planes must be rebuilt before the
  // current plane is picked and the lists are filled.
  void choose_axis(int axis) {
    if (axis == axis_) return update_options();
    axis_ = axis;
    if (request_.axis) *request_.axis = axis;
    relative_ = false;
    build_usable_planes();
    current_plane_ = usable_.empty() ? 0 : usable_.front()->ID;
    fill_lists();
    write_fields(0);
    update_options();
  }

  // The menu.

  void make_menu() {
    menu_backend* menus = backend().menus();
    if (!menus) return;
    menu_bar_ = menus->create_menu_bar();
    if (nesting == 1) menus->append_item(menu_bar_, command::edit_reference_planes, translate("&Edit refplane"), {});
    if (request_.angled_switch) menus->append_item(menu_bar_, command::angled, translate("an&Gled"), {});
    help_menu_ = menus->create_popup_menu();
    menus->append_item(help_menu_, command::help_reader, translate("&Help reader (F1)"), {});
    menus->append_item(help_menu_, command::keys, translate("&Keys"), {});
    menus->append_submenu(menu_bar_, help_menu_, translate("&Help"));
    menus->set_menu_bar(dialog_, menu_bar_);
    // Enter is bound to the next field, so it moves on through the cells instead of pressing the
    // default button.
    std::vector<accelerator> keys = {
        {virtual_key::enter, 0, command::next_field},
        {virtual_key::tab, 0, command::next_field},
        {virtual_key::tab, shift_held, command::previous_field},
        {'A', control_held, command::select_all},
        {virtual_key::del, control_held, command::remove_all},
        {'O', alt_held, command::ok},
        {'C', alt_held, command::cancel},
        {'R', alt_held, command::relative},
        {'A', alt_held, command::absolute},
        {'Z', alt_held, command::find},
        {virtual_key::escape, 0, command::cancel},
    };
    if (request_.choose_axis)
      for (const int axis : {0, 1, 2}) keys.push_back({"TLD"[axis], alt_held, command::first_axis + axis});
    menus->set_accelerators(dialog_, keys);
    Y_set_dialog_command_handler(dialog_, [this](int chosen) { menu_command(chosen); });
  }

  void key_command(int chosen) {
    if (chosen >= command::first_axis && chosen < command::first_axis + 3) {
      if (request_.choose_axis) choose_axis(chosen - command::first_axis);
      return;
    }
    switch (chosen) {
      case command::next_field:
        return focus(next_field_after(current_field()));
      case command::previous_field:
        return focus(previous_field_before(current_field()));
      case command::select_all:
        if (const window_id field = item(current_field()); field != window_id::none)
          backend().select_text(field, 0, static_cast<int>(backend().control_text(field).size()));
        return;
      // Makes the position itself undefined, so all four number fields go blank. Until a number is
      // typed again, OK then closes without storing.
      case command::remove_all:
        defined_ = false;
        return write_fields(0);
      case command::ok:
        return defined_ ? close(measurement_result::confirmed, true) : close_cancelled();
      case command::cancel:
        return close_cancelled();
      case command::relative:
        return to_relative();
      case command::absolute:
        return to_absolute();
      case command::find:
        // The key can arrive while the button is disabled, so the state kept by `enable_find` is
        // tested here as well.
        if (find_enabled_) find_typed_plane();
        return;
      default:
        return;
    }
  }

  // Moving between the fields with the keys.

  /// The control that holds the focus; 0 when none of the window's does.
  int current_field() {
    const window_id focused = backend().focus();
    if (focused == window_id::none) return 0;
    for (int id = control::name; id <= control::cancel; ++id)
      if (item(id) == focused) return id;
    return 0;
  }

  int metre_field_of_mode() const { return relative_ ? control::relative_metres : control::absolute_metres; }

  /// One step of the field order, before the steps that the present state skips.
  int plain_next(int id) const {
    const bool frames = frame_column_ && axis_ == 0;
    switch (id) {
      case control::absolute_metres:
        return frames ? control::absolute_frames : control::abbreviation_list;
      case control::relative_metres:
        return frames ? control::relative_frames : control::abbreviation_list;
      case control::absolute_frames:
      case control::relative_frames:
        return control::abbreviation_list;
      case control::abbreviation_list:
        return control::name_list;
      case control::name_list:
        return request_.name_field || request_.choose_axis ? control::name : metre_field_of_mode();
      case control::name:
        return metre_field_of_mode();
      default:
        return id;
    }
  }

  /// The field that Enter or Tab moves to from `id`: a step lands again when it meets a field that is not there or
  /// does not take input while the value is absolute.
  int next_field_after(int id) {
    int next = plain_next(id);
    for (int steps = 0; steps < 8 && next != id; ++steps) {
      const bool skipped = item(next) == window_id::none ||
                           (!relative_ && (next == control::relative_frames || next == control::abbreviation_list ||
                                           next == control::name_list));
      if (!skipped) break;
      next = plain_next(next);
    }
    return next;
  }

  /// The field that Shift Tab moves to: the one whose next field is `id`, searched from the metre field of the mode.
  int previous_field_before(int id) {
    const int start = metre_field_of_mode();
    int at = start;
    for (int steps = 0; steps < 8; ++steps) {
      const int next = next_field_after(at);
      if (next == id) return at;
      if (next == start || next == at) break;
      at = next;
    }
    return id;
  }

  void menu_command(int chosen) {
    if (chosen >= command::next_field) return key_command(chosen);
    switch (chosen) {
      case command::edit_reference_planes:
        list_wanted_ = true;
        backend().end_dialog(dialog_, 0);
        return;
      // The position is committed before the window closes, so that whatever handles the switch
      // finds the value as entered here. `open_` is cleared first to keep the question about
      // changes away.
      case command::angled:
        open_ = false;
        result_ = measurement_result::switch_to_angled;
        store(true);
        backend().end_dialog(dialog_, static_cast<int>(result_));
        return;
      case command::help_reader:
        return open_manual_for_current_topic();
      case command::keys: {
        std::string lines;
        for (const char* line : key_lines) lines += translate(line) + "\r\n";
        Y_show_text_read_only(translate("Command keys"), lines, 40, 16);
        return;
      }
      default:
        return;
    }
  }

  /// The list of reference planes, in which planes made here may be changed; the value follows a moved plane.
  void edit_reference_planes() {
    // The offset is measured before the list runs, since the plane may move or disappear there.
    // With a plane at 20 and the position at 23, moving the plane to 22 brings the position to 25.
    RV_reference_plane_class* before = relative_ ? plane_of(current_plane_) : nullptr;
    const double offset = before ? offset_from(*before) : 0;
    reference_plane_list(true, true, false, nullptr);
    // The pointers in `usable_` may no longer hold after the list, so they are collected anew and
    // the plane is looked up again by its ID. If it is gone, the position keeps its old number.
    build_usable_planes();
    if (RV_reference_plane_class* plane = relative_ ? plane_of(current_plane_) : nullptr)
      absolute_ = absolute_at_offset(*plane, offset);
  }

  // Leaving.

  void store(bool commit) {
    // The limits themselves already count as infinite. A position of 600 is therefore finite along
    // the length, but infinite across or up.
    const double limit = axis_ == 0 ? infinite_length : infinite_breadth;
    RV_extended_real_type stored = working_;
    stored.kind = absolute_ >= limit    ? RV_oneindig_type::plus_infinite
                  : absolute_ <= -limit ? RV_oneindig_type::minus_infinite
                                        : RV_oneindig_type::finite;
    stored.reference = stored_reference();
    if (stored.reference >= 1) {
      RV_set_absolute_position(stored, absolute_, request_.mode);
    } else {
      stored.value = absolute_;
      stored.resolved = absolute_;
    }
    if (!commit) return;
    // The caller's value must be complete and resolved before the change of the edited plane is
    // noted, so that whatever follows from the note meets the new position.
    caller_ = stored;
    RV_resolve_extended_real(caller_, request_.mode);
    if (request_.reference_plane_value && request_.edited_plane) note_reference_plane_change(*request_.edited_plane);
  }

  void close(measurement_result result, bool commit) {
    open_ = false;
    result_ = result;
    store(commit);
    backend().end_dialog(dialog_, static_cast<int>(result));
  }
  void close_cancelled() { close(measurement_result::unchanged, false); }

  // The controls, top to bottom, in dialog units: a quarter of a character across, an eighth of one down.

  dialog_spec layout() const {
    constexpr int width = 240;
    constexpr int row = 14;   // a row and its spacing
    constexpr int high = 11;  // a control
    // The options are as wide as the longer text, and the button's mark before it.
    const int option_width = static_cast<int>(translate("Relative measurement").size()) * 4 + 16;
    constexpr int column = 56;  // 14 characters
    const int metre_x = 5 + option_width + 5;
    const int frame_x = metre_x + column + 5;
    dialog_spec made{.title = request_.title, .width = width};
    int label = control::first_label;
    // The returned pointer holds only until the next control is added, as the vector may then move
    // its elements, so it is used at once to set one property.
    const auto add = [&made](control_kind kind, int id, std::string text, int x, int y, int w, int h) {
      made.controls.push_back({.kind = kind,
                               .id = id,
                               .text = std::move(text),
                               .x = x,
                               .y = y,
                               .width = w,
                               .height = h,
                               .tab_stop = kind != control_kind::label});
      return &made.controls.back();
    };
    // Below the menu bar, which takes about a line and a half.
    constexpr int menu_bar = 12;
    int y = 5 + menu_bar;
    const bool name_row = request_.name_field || request_.choose_axis;
    if (name_row) {
      add(control_kind::label, label++, translate("Name"), 5, y + 2, 30, high);
      add(control_kind::edit, control::name, request_.name ? *request_.name : std::string(), 40, y, width - 45, high);
      y += row;
    }
    if (request_.choose_axis) {
      const int third = width / 3;
      for (int axis = 0; axis < 3; ++axis)
        add(control_kind::push_button, control::first_axis + axis, "", axis * third + 4, y, third - 8, high + 2);
      y += row;
    }
    add(control_kind::label, label++, translate("meter"), metre_x, y, column, high);
    if (frame_column_) add(control_kind::label, label++, translate("frame"), frame_x, y, column, high);
    y += row;
    add(control_kind::radio_button, control::absolute_option, "", 5, y, option_width, high);
    add(control_kind::edit, control::absolute_metres, "", metre_x, y, column, high)->alignment = text_alignment::right;
    if (frame_column_)
      add(control_kind::edit, control::absolute_frames, "", frame_x, y, column, high)->alignment =
          text_alignment::right;
    y += row;
    add(control_kind::radio_button, control::relative_option, "", 5, y, option_width, high);
    add(control_kind::edit, control::relative_metres, "", metre_x, y, column, high)->alignment = text_alignment::right;
    if (frame_column_)
      add(control_kind::edit, control::relative_frames, "", frame_x, y, column, high)->alignment =
          text_alignment::right;
    y += row;
    add(control_kind::label, label++, translate("from reference plane"), 5, y, width - 10, high);
    y += row;
    // Room for the edit line and for 1 to 12 entries: no planes give 22 units, five give 66 and
    // twenty give 143.
    const int list_height = high + high * std::clamp(static_cast<int>(usable_.size()), 1, 12);
    if (has_abbreviations_ && has_names_) {
      add(control_kind::combo_box, control::abbreviation_list, "", 4, y, metre_x - 4, list_height)->editable = true;
      add(control_kind::combo_box, control::name_list, "", metre_x, y, width - metre_x - 4, list_height)->editable =
          true;
    } else {
      add(control_kind::combo_box, has_abbreviations_ ? control::abbreviation_list : control::name_list, "", 4, y,
          width - 8, list_height)
          ->editable = true;
    }
    y += row + row / 2;
    const std::string find_text = translate("Find reference plane");
    // Three tenths more than the bare text, for the button's border: 20 characters give 104 units,
    // placed from 68 to stand in the middle.
    const int find_width = static_cast<int>(find_text.size()) * 4 * 13 / 10;
    add(control_kind::push_button, control::find, find_text, (width - find_width) / 2, y, find_width, high + 2);
    y += row + row / 2;
    add(control_kind::push_button, control::ok, translate("   OK   "), 10, y, 40, high + 2)->default_button = true;
    add(control_kind::push_button, control::cancel, translate(" Cancel "), width - 50, y, 40, high + 2);
    made.height = y + row + 4;
    return made;
  }

  // The request and the caller's value are held by reference, so both must outlive the window;
  // `relative_measurement_window` sees to that by running it to its end within the call.
  const measurement_request& request_;
  RV_extended_real_type& caller_;
  // A copy taken at the start, from which `store` begins, so that parts of the value which this
  // window does not set are passed on unchanged.
  RV_extended_real_type working_;
  int axis_;
  double sign_ = 1;
  double absolute_ = 0;
  bool defined_ = false;
  bool relative_ = false;
  bool frame_column_ = false;
  bool has_abbreviations_ = false;
  bool has_names_ = true;
  // The ID of the chosen reference plane, or 0 when there is none. It is kept while the value is
  // absolute, so that a return to relative measurement finds the same plane.
  std::int32_t current_plane_ = 0;
  // Pointers to planes that the project owns. Their order is also the order of the entries in both
  // lists.
  std::vector<RV_reference_plane_class*> usable_;
  window_id dialog_ = window_id::none;
  menu_id menu_bar_ = menu_id::none;
  menu_id help_menu_ = menu_id::none;
  bool open_ = false;
  bool updating_ = false;
  int edited_field_ = 0;                           ///< the field typed in, until another control is used
  std::pair<double, bool> before_edit_{0, false};  ///< the position and whether it was defined, before that edit
  int typed_list_ = 0;
  bool find_enabled_ = false;
  bool list_wanted_ = false;  ///< the dialog was closed for the reference-plane list, and opens again after it
  measurement_result result_ = measurement_result::unchanged;
};

}  // namespace

// Returns only after the window has closed. With `unchanged` from Cancel the value is untouched.
measurement_result relative_measurement_window(const measurement_request& request, RV_extended_real_type& value) {
  measurement_window window(request, value);
  return window.run();
}

int measurement_window_nesting() { return nesting; }

}  // namespace sombrelk
