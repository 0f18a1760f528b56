/*
 * Builds each section record by record and puts its heading in front once the number of records is
 * known. Calls go in the order begin_section, then begin_record and its fields for each record,
 * then end_section. The record under construction lives in memory and reaches the temporary file
 * when the next one begins or the section ends. The item and plate tables and the frame texts are
 * built on these same calls, and the number formats are free functions that other section writers
 * share.
 */
#include "layout/structure/pox_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/project/frame_positions.hpp"
#include "base/text/translation.hpp"
#include "compat/errors.hpp"
#include "layout/compartments/compartment.hpp"

namespace sombrelk {
namespace {

/// Below this magnitude a real is written with three fixed decimals.
constexpr double fixed_point_limit = 1000;

// The bar separates columns, so one inside a value would shift all columns after it.
std::string without_bars(std::string_view value) {
  std::string text(value);
  std::replace(text.begin(), text.end(), '|', '-');
  return text;
}

std::string millimetre_text(double metres) { return fmt::format("L={:2.1f}", metres * 1000); }

}  // namespace

std::string POX_real_text(double x) {
  if (std::abs(x) < fixed_point_limit) return fmt::format("{:4.3f}", x);
  return fmt::format("{:g}", x);
}

std::string POX_whole_text(double x) {
  if (!std::isfinite(x)) return fmt::format("{}", x);
  // Adding 0.0 turns a negative zero into a plain one, so -0.3 gives "0" and not "-0".
  return fmt::format("{:.0f}", std::round(x) + 0.0);
}

std::int32_t POX_whole_number(double x) {
  if (std::isnan(x)) return 0;
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  // The clamp comes before the cast because converting a double outside the integer's range is
  // undefined behaviour.
  return static_cast<std::int32_t>(std::clamp(std::round(x), lowest, highest));
}

std::optional<std::int32_t> POX_piece_count(double extent, double piece) {
  /// Keeps an extent of exactly k pieces at k pieces.
  constexpr double margin = 0.0001;
  // With pieces of 2.5, an extent of 10 gives 3.9999, cut to 3, plus 1 is 4; an extent of 10.1
  // gives 5. A zero extent still counts as one piece.
  const double whole = std::trunc(extent / piece - margin) + 1;
  // Written as a negated comparison so that NaN, for which every ordering test fails, also ends
  // here.
  if (!(whole <= POX_piece_limit)) return std::nullopt;
  return static_cast<std::int32_t>(std::max(whole, 0.0));
}

std::string POX_side_text(std::uint8_t side) {
  if (side == 0) return "S";
  if (side == 1) return "P";
  return "P+S";
}

POX_writer::POX_writer(text_file& output) : output_(output), records_(std::tmpfile()) {
  if (!records_) {
    throw recoverable_error(
        translate_sentence("No temporary file can be made for the records: $s", {std::strerror(errno)}));
  }
}

void POX_writer::write_line(std::string_view line) { output_.writeln(line); }

// Rewinding does not shorten the temporary file, so bytes of an earlier section can remain behind
// the new records; end_section relies on the record count to stop before them.
void POX_writer::begin_section(std::string_view prefix) {
  prefix_ = prefix;
  std::rewind(records_.get());
  record_count_ = 0;
  name_line_.clear();
  type_line_.clear();
  value_line_.clear();
  field_count_ = 0;
  empty_first_value_ = false;
}

void POX_writer::buffer_line(const std::string& line) {
  if (std::fputs(line.c_str(), records_.get()) < 0 || std::fputc('\n', records_.get()) == EOF) {
    throw recoverable_error(
        translate_sentence("The records could not be kept in a temporary file: $s", {std::strerror(errno)}));
  }
}

void POX_writer::begin_record() {
  // The previous record is complete only now, since fields may be added until the next one begins.
  // The first record has none before it.
  if (record_count_ > 0) buffer_line(value_line_);
  ++record_count_;
  name_line_.clear();
  type_line_.clear();
  value_line_.clear();
  empty_first_value_ = false;
  field_count_ = 0;
}

void POX_writer::add_field(std::string_view name, std::string_view type, std::string_view value) {
  if (!name_line_.empty()) name_line_ += '|';
  name_line_ += prefix_;
  name_line_ += name;
  if (!type_line_.empty()) type_line_ += '|';
  type_line_ += type;
  // An empty line normally means that no value has been added yet. The flag covers a first value
  // that is itself empty: "" followed by "A" must give "|A", or the columns would no longer match
  // the names.
  if (!value_line_.empty() || empty_first_value_) value_line_ += '|';
  value_line_ += without_bars(value);
  if (field_count_ == 0 && value_line_.empty()) empty_first_value_ = true;
  if (field_count_ == 1) empty_first_value_ = false;
  ++field_count_;
}

void POX_writer::add_text_field(std::string_view name, std::int32_t width, std::string_view value) {
  add_field(name, "C" + std::to_string(width), value);
}

void POX_writer::add_integer_field(std::string_view name, std::int32_t n) { add_field(name, "I4", std::to_string(n)); }

void POX_writer::add_real_field(std::string_view name, double x) { add_field(name, "R8", POX_real_text(x)); }

void POX_writer::add_real_pair_field(std::string_view name, double x, double y) {
  add_field(name, "2R8", POX_real_text(x));
  add_field(name, "2R8", POX_real_text(y));
  // Both columns were counted by add_field; one is taken back so that the section line counts the
  // pair once.
  --field_count_;
}

void POX_writer::add_frame_field(std::string_view name, double x) { add_text_field(name, 12, frame_text(x)); }

void POX_writer::end_section(std::string_view section_name) {
  // The field count, names and types are those of the last record, so every record of a section
  // must add the same fields in the same order.
  output_.writeln(fmt::format("*{}|{}|{}", section_name, field_count_, record_count_));
  output_.writeln(name_line_);
  output_.writeln(type_line_);
  if (record_count_ == 0) return;
  // No later begin_record will store the last record, so it is stored here.
  buffer_line(value_line_);
  // The stream switches from writing to reading, which C allows only after a flush or a
  // repositioning.
  std::fflush(records_.get());
  std::rewind(records_.get());
  std::string line;
  std::int32_t copied = 0;
  // The character is held as an int so that EOF stays distinct from every byte value. The count
  // ends the copy before any leftover lines of a longer section.
  for (int c = std::fgetc(records_.get()); c != EOF && copied < record_count_; c = std::fgetc(records_.get())) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    output_.writeln(line);
    line.clear();
    ++copied;
  }
  // What the buffer holds beyond this section's records is of an earlier, longer one; the next section starts over.
  std::rewind(records_.get());
}

void POX_writer::write_item_line(std::string_view funcitem, std::string_view shortcut, double x, std::int32_t fa,
                                 std::uint8_t sym) {
  require(fa == POX_aft || fa == POX_between || fa == POX_fore);
  begin_record();
  add_text_field("funcitem", 40, funcitem);
  add_text_field("shortcut", 6, shortcut);
  add_frame_field("frameno", x);
  add_text_field("fa", 2, fa == POX_aft ? "A" : fa == POX_fore ? "F" : "B");
  add_text_field("sym", 2, sym == 1 ? "P" : sym == 0 ? "S" : " ");
}

void POX_writer::write_plate_line(std::string_view funele, double frame, double end_frame, double start, double end,
                                  std::uint8_t side, char ml) {
  begin_record();
  // The small tolerance makes a start of exactly -1e10 count as open, and likewise an end of
  // exactly 1e10. A start of 1.25 becomes "L=1250.0".
  const std::string start_text = start - 0.00001 < -POX_open_plate_end ? "begin" : millimetre_text(start);
  const std::string end_text = end + 0.00001 > POX_open_plate_end ? "end" : millimetre_text(end);
  add_frame_field("pframeno", frame);
  add_text_field("pfunele", 6, funele);
  add_text_field("pitem", 20, "");
  add_text_field("pstart", 24, start_text);
  add_text_field("pml", 8, std::string(1, ml));
  add_text_field("psym", 4, POX_side_text(side));
  add_text_field("pdc", 14, "");
  add_text_field("pattr", 20, "");
  add_text_field("pend", 24, end_text);
  add_real_field("ptmin", 10);
  add_integer_field("ptmat", 1);
  add_frame_field("pendframeno", end_frame);
  add_text_field("pattr2", 12, "");
  add_text_field("pattr3", 12, "");
  add_real_field("tvoladd", 0);
  add_real_field("trenewable", 0);
  // The start and end texts are repeated here, so both pairs of columns always agree.
  add_text_field("pstarte", 24, start_text);
  add_text_field("pende", 24, end_text);
  add_text_field("pitem2", 64, "");
  add_integer_field("pdescrid", 0);
}

std::string POX_writer::frame_text(double x) const {
  // Both limits start at 0, so they must be set before any frame field is written; until then
  // every position becomes 0.
  x = std::max(std::min(x, highest_frame_position), lowest_frame_position);
  const frame_and_offset at = position_to_frame_and_offset(x).value;
  const std::int32_t offset = POX_whole_number(at.offset);
  // Offsets that round to zero millimetres count as on the frame. The width of five pads low
  // numbers, so frame 5 gives " 5.00" with a leading space.
  if (offset == 0) return fmt::format("{:5.2f}", static_cast<double>(at.frame));
  if (offset > 0) return fmt::format("{}+{}", at.frame, offset);
  // A negative offset brings its own minus sign: frame 12 and -150 give "12-150".
  return fmt::format("{}{}", at.frame, offset);
}

void POX_writer::add_message(std::string_view text) {
  messages += text;
  messages += "\r\n";
}

// The list counts from 1. The result points into the specification held by this writer, so it must
// not outlive it.
const poseidon_plate_type* POX_writer::find_plate_by_GUID(const GUID_type& guid) const {
  for (std::int32_t i = 1; i <= specification->plate_count; ++i)
    if (specification->plates[i].plate_id == guid) return &specification->plates[i];
  return nullptr;
}

void POX_writer::number_subcompartments() {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    // The counter is never reset, so a second call would give the same subcompartments new, higher
    // numbers.
    for (std::int32_t i = 1; i <= CP_number_of_subcompartments(&compartment); ++i)
      subcompartment_numbers_[CP_subcompartment(&compartment, i)] = ++subcompartment_counter_;
  });
}

std::int32_t POX_writer::subcompartment_number(const CP_subcompartment_class& subcompartment) const {
  // Subcompartments are matched by address, so they must stay where they were when numbered.
  const auto found = subcompartment_numbers_.find(&subcompartment);
  return found == subcompartment_numbers_.end() ? 0 : found->second;
}

}  // namespace sombrelk
