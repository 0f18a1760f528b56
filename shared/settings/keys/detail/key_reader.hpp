#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>

#include "settings/keys/detail/key_groups.hpp"
#include "settings/keys/detail/older_keys.hpp"

namespace sombrelk {

/// Takes the lines of a ship's settings files, one file after the other, into a record, and remembers what it met.
class key_reader {
 public:
  explicit key_reader(Ruvoinstellingen_type& settings) : settings_(settings) {}

  /// Reads up to the first empty line. Returns how many lines it skipped as damaged: a count, an element or a code
  /// that cannot be.
  std::size_t read(std::span<const std::string> lines);

  bool has_read(key_code key) const { return keys_read_.contains(key); }
  bool has_read_project_key() const;
  bool has_met_group(std::int32_t code) const { return groups_met_.contains(code); }

  /// The groups met that belong to other programs.
  std::set<std::int32_t> foreign_groups() const;

  /// How many elements of a running list the files have opened.
  template <class Elements>
  std::int32_t elements_read(const Elements& array) const {
    const auto found = open_element_.find(&array);
    return found == open_element_.end() ? 0 : found->second;
  }

  const old_draught_marks& old_marks() const { return older_.marks; }

 private:
  void read_line(const settings_line& line);
  void draw_consequences(key_code key);

  // These tell whether the keys have `item`. The line stands behind that code.
  bool take(const key_table& keys, std::int32_t item, settings_line line);
  bool take(const single_key& key, std::int32_t item, settings_line line);
  bool take(const optional_keys& keys, std::int32_t item, settings_line line);
  bool take(const key_list& list, std::int32_t item, settings_line line);
  bool take(const nested_list& nested, std::int32_t item, settings_line line);

  std::int32_t addressed_element(const key_list& list, bool opens_element, settings_line& line);

  Ruvoinstellingen_type& settings_;
  older_values older_;
  key_code previous_;
  std::set<key_code> keys_read_;
  std::set<std::int32_t> groups_met_;
  std::map<const void*, std::int32_t> open_element_;  ///< of each list without numbers; it may lie beyond the array
};

}  // namespace sombrelk
