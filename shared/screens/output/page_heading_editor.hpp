#pragma once

// The editor of the current project's page headings: a table of the headings, and for one heading a table of its
// objects, both on the store of the process, which is read from the project's file when the editor opens and written
// back when it closes.

#include <string>
#include <string_view>

#include "output/headings/page_headings.hpp"
#include "screens/table/table_model.hpp"

namespace sombrelk {

/// The objects of one heading of the global store.
class page_heading_objects : public table_screen_model {
 public:
  page_heading_objects(bool developer, PRS_page_heading& heading);

  std::string help_topic() const override { return "config.html#config_settings_page_headings_define"; }
  std::vector<std::string> title_lines() const override;
  int row_count() const override { return heading_.object_count; }
  int column_count() const override { return static_cast<int>(visible_.size()); }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;

  void enter(int row, int column, table_requests& table) override;
  void alter(int row, int column, table_requests& table) override;
  entry_answer set_text(int row, int column, std::string_view text, table_requests& table) override;

  bool rows_editable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  std::string row_name() const override { return "object"; }
  bool rows_copyable() const override { return true; }
  bool copy_row(int row) override;
  void paste_row(int row) override;

  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;

 private:
  /// The column of the full table that visible column `column` shows.
  int column_of(int column) const;
  PRS_heading_object& object(int row) { return heading_.objects[row]; }
  const PRS_heading_object& object(int row) const { return heading_.objects[row]; }
  void edit_image_size(PRS_heading_object& object, bool height, int value);
  void choose_image(PRS_heading_object& object);

  bool developer_;
  PRS_page_heading& heading_;
  std::vector<int> visible_;
  PRS_heading_object clipboard_;
  bool clipboard_filled_ = false;
};

/// The headings of the global store.
class page_headings_list : public table_screen_model {
 public:
  explicit page_headings_list(std::string title) : title_(std::move(title)) {}

  std::string help_topic() const override { return "config.html#config_settings_page_headings"; }
  std::vector<std::string> title_lines() const override { return {title_}; }
  int row_count() const override;
  int column_count() const override { return 2; }
  std::optional<table_cell> heading(int column) const override;
  table_cell cell(int row, int column) const override;
  std::string hint(int row, int column) const override;

  void enter(int row, int column, table_requests& table) override;
  void alter(int row, int column, table_requests& table) override;
  entry_answer set_text(int, int, std::string_view, table_requests&) override { return entry_answer::edit_by_action; }

  bool rows_editable() const override { return true; }
  bool insert_row(int row, bool after) override;
  bool delete_row(int row) override;
  std::string row_name() const override { return "page heading"; }
  bool rows_copyable() const override { return true; }
  bool copy_row(int row) override;
  void paste_row(int row) override;

  std::vector<table_command> commands() const override;
  void command(std::string_view key, int row, int column, table_requests& table) override;

 private:
  std::string title_;
  PRS_page_heading clipboard_;
};

/// Gives heading `index` of the store `level` when that is 1 or 2, taking it from every other heading, and level 0
/// otherwise; so no two headings share level 1 or level 2.
void set_heading_level(PRS_page_headings& store, int index, int level);

/// The editor of the settings menus: reads the project's headings, runs the table titled `title`, writes them back.
void PRS_define_page_headings(const std::string& title);

/// The objects table of one heading.
void PRS_edit_page_heading(bool developer, PRS_page_heading& heading, table_requests& table);

/// Adds the headings of a file that the user picks to the global store, or writes the global store to it.
void PRS_import_export_page_headings(bool export_store);

}  // namespace sombrelk
