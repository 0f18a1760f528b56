/*
 * Recognises which of four layouts the project's sci file has, and reads its records as
 * sci_record_2014. Two layouts begin with a number of their own, and the two before them are told
 * apart by the table of record sizes and dates. Reading leaves the file as it is. Upgrading
 * rewrites an older file, or asks the user what to do with one that fits no row of the table.
 */
#include "stability/damage/older/detail/sci_file.hpp"

#include <array>
#include <chrono>
#include <span>

#include "base/files/file_formats.hpp"
#include "base/files/file_operations.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "stability/damage/older/detail/older_files.hpp"

namespace sombrelk {
namespace {

using namespace std::chrono_literals;

constexpr std::array<file_format_candidate, 4> sci_layout_table{{
    {binarySize<sci_record_1990>, 1990y / 7 / 18},
    {binarySize<sci_record_1993>, 1993y / 1 / 27},
    {binarySize<sci_record_1994>, 1994y / 10 / 10},
    {binarySize<sci_record_2014>, 2014y / 8 / 22},
}};

/// Numbered as the rows of the table.
enum sci_layout { layout_1990 = 1, layout_1993, layout_1994, layout_2014 };

std::string sci_name() { return project_name() + sci_extension; }

/// A file that shows nothing else counts as the newest, whose reader refuses it if it is not.
sci_layout layout_of(const std::string& name) {
  if (!file_exists(name)) return layout_2014;
  file_stream file(name, open_mode::read);
  std::int32_t number = 0;
  // A file of fewer than four bytes is not read, and number stays 0.
  if (file.remaining() >= sizeof number) readElement(file, number);

  // The name with which an unnumbered record begins never reads as one of these numbers.
  if (number == sci_record_1994::own_number && file.size() % binarySize<sci_record_1994> == 0) return layout_1994;
  // The number alone decides here, whatever the file size, so that a damaged file of this layout
  // still reaches the reader for it.
  if (number == sci_record_2014::own_number) return layout_2014;
  // Only the first two rows take part, since layout_1993 is 2. The answer is a row number counted
  // from 1, which is why it can be cast to sci_layout: row 2 becomes layout_1993.
  const int unnumbered = select_file_format(name, std::span(sci_layout_table).first(layout_1993));
  return unnumbered >= layout_1990 ? static_cast<sci_layout>(unnumbered) : layout_2014;
}

/// What is not named here is dropped.
template <class Older>
sci_record_2014 upgraded(const Older& old) {
  sci_record_2014 record;
  record.name = old.name;
  record.Quornavelle_use = old.Quornavelle_use;
  record.number_of_compartments = old.number_of_compartments;
  copy_in_use(old.compartment_numbers, old.number_of_compartments, record.compartment_numbers);
  copy_in_use(old.compartment_reals_a, old.number_of_compartments, record.compartment_reals_a);
  copy_in_use(old.compartment_reals_b, old.number_of_compartments, record.compartment_reals_b);
  // The 1990 record skips this block at compile time, and the three values keep the defaults of
  // sci_record_2014.
  if constexpr (!std::is_same_v<Older, sci_record_1990>) {
    record.sci_real_1 = old.sci_real_1;
    record.sci_real_2 = old.sci_real_2;
    record.more_compartment_damage = old.more_compartment_damage;
  }
  return record;
}

void remove_or_keep_unrecognised(const std::string& name) {
  // Chosen before the question is put, so that the name the user reads is the name the file gets.
  const auto kept_as = unused_file_name(name + ".OLD");
  if (Y_question(translate("The damage cases file could not be converted. ") +
                 translate("Would you like to remove the file? Otherwise it will be saved under the name \"") +
                 kept_as + "\"."))
    remove_file(name);
  else
    rename_file(name, kept_as);
}

}  // namespace

void upgrade_sci_file() {
  const auto name = sci_name();
  // This test uses all four rows and comes first, because layout_of has no answer for an unknown
  // file: it would call it layout_2014 and the file would be left alone.
  if (select_file_format(name, sci_layout_table) == file_format_unknown)
    remove_or_keep_unrecognised(name);
  else if (layout_of(name) != layout_2014)
    save_upgraded_file(name, read_sci_file());
}

std::vector<sci_record_2014> read_sci_file() {
  const auto name = sci_name();
  switch (layout_of(name)) {
    case layout_1990:
      return read_older_file(name, upgraded<sci_record_1990>);
    case layout_1993:
      return read_older_file(name, upgraded<sci_record_1993>);
    case layout_1994:
      return read_older_file(name, upgraded<sci_record_1994>);
    default:
      return read_older_file<sci_record_2014>(name);
  }
}

}  // namespace sombrelk
