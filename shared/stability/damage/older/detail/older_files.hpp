#pragma once

// What the damage files of earlier releases share. Each is a run of records of one layout, without a header. A record
// has room for `capacity` compartments, of which the first `number_of_compartments` are in use.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/files/safe_save.hpp"
#include "compat/files/typed_file.hpp"

namespace sombrelk {

/// 255 when the file is empty or cannot be read.
int first_byte_of_file(const std::string& name);

/// `name`, or if that is taken the first free one of "name.2", "name.3" and so on.
std::string unused_file_name(const std::string& name);

/// Throws `recoverable_error` unless a count from the file `name` lies within 0 .. `capacity`.
void check_stored_count(const std::string& name, std::int64_t count, std::int32_t capacity);

[[noreturn]] void fail_to_open(const std::string& name);

/// None when there is no file. Throws `recoverable_error` when it cannot be read whole.
template <class Record>
std::vector<Record> read_older_file(const std::string& name) {
  if (!path_exists(name)) return {};
  Bindable<Record> file;
  if (!file.reset(name)) fail_to_open(name);
  std::vector<Record> records;
  while (!file.eof()) {
    auto& record = records.emplace_back();
    file.read(record);
    if constexpr (requires { Record::capacity; })
      check_stored_count(name, record.number_of_compartments, Record::capacity);
  }
  return records;
}

/// The same, with each record brought to the newest layout.
template <class Newest, class Older>
std::vector<Newest> read_older_file(const std::string& name, Newest (*upgraded)(const Older&)) {
  std::vector<Newest> records;
  for (const auto& record : read_older_file<Older>(name)) records.push_back(upgraded(record));
  return records;
}

/// Replaces the file, wholly or not at all. Throws `recoverable_error` on failure.
template <class Record>
void save_older_file(const std::string& name, const std::vector<Record>& records) {
  save_file(name, [&](file_stream& file) { writeElements(file, records); });
}

/// The same, but a failure is only told to the user: the readers take the file in the layout that it still has.
template <class Record>
void save_upgraded_file(const std::string& name, const std::vector<Record>& records) {
  try {
    save_older_file(name, records);
  } catch (const recoverable_error& failure) {
    report_failed_save(name, failure);
  }
}

/// Copies the first `count` elements of one bounded array to the front of another.
template <class From, class To>
void copy_in_use(const From& from, std::int32_t count, To& to) {
  std::ranges::copy(from.first(count), to.first(count).begin());
}

}  // namespace sombrelk
