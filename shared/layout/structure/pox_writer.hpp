#pragma once

// The record writer of the structural-data ASCII file for the outside structural program (the POX file). The file is
// a sequence of sections; each has a section line "*name|fields|records", a line of field names, a line of field
// types, and one line of values per record, all joined by "|". One `POX_writer` serves one run of the file's writer
// and every writer of a section.
//
// The value lines of a section wait in an anonymous temporary file until the section is closed, because its first
// line carries the number of records: memory does not grow with the longest sections, the hull ordinates.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/types/guid.hpp"
#include "compat/files/text_file.hpp"
#include "layout/structure/structural_data.hpp"

namespace sombrelk {

class CP_subcompartment_class;

/// The "R8" text of a real: "%4.3f" below 1000 in magnitude, else the general form with six significant digits
/// (1234.57, 1e+06, nan).
std::string POX_real_text(double x);

/// "S" for 0, "P" for 1, "P+S" for any other side code.
std::string POX_side_text(std::uint8_t side);

/// A value rounded half away from zero, in plain decimal however large; "nan" or "inf" for those.
std::string POX_whole_text(double x);
/// The same as a number, held to the range of an I4 field; 0 for NaN.
std::int32_t POX_whole_number(double x);

/// How many pieces of `piece` an extent is cut into: as many as fit whole, and one for the rest (an extent of exactly k
/// pieces is k). None when that would be more than `POX_piece_limit`, or cannot be told.
inline constexpr std::int32_t POX_piece_limit = 100000;
std::optional<std::int32_t> POX_piece_count(double extent, double piece);

/// Fore-and-aft codes of an item: the aft end of a stretch, neither end, or its forward end.
inline constexpr std::int32_t POX_aft = -1;
inline constexpr std::int32_t POX_between = 0;
inline constexpr std::int32_t POX_fore = 1;

/// A plate that is open at its start or its end has a start below this, or an end above it (m).
inline constexpr double POX_open_plate_end = 1e10;

/// The places in the physical-plane list of the planes that bound the ship, as the file names them: the side shells,
/// the bottom and the deck; the decks and bulkheads of the layout follow.
inline constexpr std::int32_t POX_port_shell = 3;
inline constexpr std::int32_t POX_starboard_shell = 4;
inline constexpr std::int32_t POX_bottom_shell = 5;
inline constexpr std::int32_t POX_main_deck = 6;
inline constexpr std::int32_t POX_first_layout_plane = 7;

class POX_writer {
 public:
  /// Writes to `output`, which must stay open for the writer's life. Throws `recoverable_error` when no temporary
  /// file can be had for the records.
  explicit POX_writer(text_file& output);
  POX_writer(const POX_writer&) = delete;
  POX_writer& operator=(const POX_writer&) = delete;

  /// Writes a line straight to the output, as the header comments and the fixed description section need.
  void write_line(std::string_view line);

  /// Starts a section whose field names begin with `prefix`. The fields of the section before are forgotten, so that
  /// a section without records has no names, types or field count of another.
  void begin_section(std::string_view prefix);
  /// Ends the record under construction and begins the next.
  void begin_record();
  /// Adds a field to the record; each "|" in the value becomes "-".
  void add_field(std::string_view name, std::string_view type, std::string_view value);
  void add_text_field(std::string_view name, std::int32_t width, std::string_view value);
  void add_integer_field(std::string_view name, std::int32_t n);
  void add_real_field(std::string_view name, double x);
  /// Two columns of one name and the type "2R8", counted as one field.
  void add_real_pair_field(std::string_view name, double x, double y);
  /// A C12 field with the frame-number text of a position (m).
  void add_frame_field(std::string_view name, double x);
  /// Writes the section line, the name and type lines of the last record and the records begun.
  void end_section(std::string_view section_name);

  /// A record of the item table: funcitem, shortcut, frameno, fa ("A", "B", "F") and sym ("P", "S" or " ").
  void write_item_line(std::string_view funcitem, std::string_view shortcut, double x, std::int32_t fa,
                       std::uint8_t sym);
  /// A record of the plate table, of 20 fields, from `frame` to `end_frame` (m); `start` and `end` beyond
  /// `POX_open_plate_end` leave the plate open there.
  void write_plate_line(std::string_view funele, double frame, double end_frame, double start, double end,
                        std::uint8_t side, char ml);

  /// "12.00" for a position on frame 12, "12+150" or "12-150" for one 150 mm forward or aft of it. Positions are first
  /// clamped to the hull frames on whole frame numbers that the walks found.
  std::string frame_text(double x) const;

  /// Appends a line to the messages that the run shows at its end.
  void add_message(std::string_view text);
  /// Those messages, each line ended by CR LF.
  std::string messages;

  /// The range of positions to which frame fields are clamped (m).
  double lowest_frame_position = 0;
  double highest_frame_position = 0;
  /// The aftmost and foremost frames of the frame table; 0 without a frame spacing.
  std::int32_t lowest_frame_number = 0;
  std::int32_t highest_frame_number = 0;

  /// The run's copy of the project's structural data.
  std::unique_ptr<poseidon_specification_type> specification = std::make_unique<poseidon_specification_type>();
  /// The first standard plate whose plane is `guid`, or null.
  const poseidon_plate_type* find_plate_by_GUID(const GUID_type& guid) const;

  /// Numbers the subcompartments of all compartments 1001, 1002, ... in the order of the lists.
  void number_subcompartments();
  /// Its number of this run; 0 for one that was not numbered.
  std::int32_t subcompartment_number(const CP_subcompartment_class& subcompartment) const;

  std::int32_t field_count() const { return field_count_; }
  std::int32_t record_count() const { return record_count_; }

 private:
  struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  void buffer_line(const std::string& line);

  text_file& output_;
  std::unique_ptr<std::FILE, file_closer> records_;
  std::string prefix_;
  std::string name_line_;
  std::string type_line_;
  std::string value_line_;
  std::int32_t field_count_ = 0;
  std::int32_t record_count_ = 0;
  bool empty_first_value_ = false;
  std::int32_t subcompartment_counter_ = 1000;
  std::unordered_map<const CP_subcompartment_class*, std::int32_t> subcompartment_numbers_;
};

}  // namespace sombrelk
