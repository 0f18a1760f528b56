#pragma once

// The properties of one plane in a table of two columns: names, orientation, position and, for a physical plane, its
// plate, whether constraint management may move it, and the constraints attached to it. The menu knows the plane
// only through the values and operations that its caller hands it.

#include <functional>
#include <string>

#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_plane_edits.hpp"
#include "layout/planes/reference_planes.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

struct plane_properties {
  bool physical = false;
  FV_physical_plane_class* physical_plane = nullptr;  ///< physical planes only
  std::function<std::string()> name;
  std::function<std::string()> second_name;
  std::function<std::string()> abbreviation;
  RV_reference_plane_equation_type* definition = nullptr;
  float* plate_thickness = nullptr;                  ///< m
  float* specific_weight = nullptr;                  ///< t/m2
  bool* not_modifiable = nullptr;                    ///< by constraint management
  std::function<bool(const std::string&)> set_name;  ///< false when refused
  std::function<void(const std::string&)> set_second_name;
  std::function<void(const std::string&)> set_abbreviation;
  std::function<bool()> edit_definition;  ///< none: positions are only typed
  std::function<void()> refresh;
  std::function<bool(double)> set_absolute_position;  ///< true when the plane changed
  std::function<bool(double)> set_relative_position;
};

class plane_property_screen final : public table_screen_model {
 public:
  explicit plane_property_screen(plane_properties properties) : properties_(std::move(properties)) {}

  std::string help_topic() const override { return "layout.html#layout_concepts_propertiesmenu_pointsandplanes"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override;
  int column_count() const override { return 2; }
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;
  void enter(int row, int column, table_requests& table) override;
  void alter(int row, int column, table_requests& table) override;
  /// Undo and redo give a position back as the plane's exact absolute position, whichever of the two rows was edited,
  /// and a constraint slot its constraint.
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;
  bool undoable() const override { return true; }

  /// The window's title and its height in lines.
  std::string window_title() const;
  int window_height() const;

 private:
  /// The property that a row shows: a reference plane skips the second name.
  int property_of(int row) const { return !properties_.physical && row > 1 ? row + 1 : row; }
  int slots_in_use() const;
  /// `given`: the text to take instead of one read from the user.
  void edit(int row, bool typed, table_requests& table, std::optional<std::string> given = std::nullopt);

  plane_properties properties_;
};

/// Runs the menu in a window of its own until the user leaves it.
void plane_property_menu(const plane_properties& properties);

/// What the menu shows and changes of a reference plane, its positions held within `limits`.
plane_properties reference_plane_properties(const reference_plane_limits& limits, const std::function<void()>& refresh,
                                            RV_reference_plane_class& plane);
/// The menu of a reference plane, its positions held within `limits`; nothing for no plane.
void reference_plane_property_menu(const reference_plane_limits& limits, const std::function<void()>& refresh,
                                   RV_reference_plane_class* plane);
/// What the menu shows and changes of a physical plane: its plate in the first two of its stored reals.
plane_properties physical_plane_properties(FV_physical_plane_class& plane, const std::function<void()>& refresh);

/// Edits the position of the plane in the dialog its orientation asks for; true when it changed.
bool edit_reference_plane_definition(RV_reference_plane_class& plane);

/// Sets the plate thickness from a typed text; a plane without a specific weight gets that of steel plate of the
/// thickness. A text that is no number, or a thickness below zero, is refused with a message and nothing changes;
/// zero, which a new plane holds, is taken.
void set_plate_thickness(std::string_view text, float& thickness, float& specific_weight);

}  // namespace sombrelk
