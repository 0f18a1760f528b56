#pragma once

// A reader of the structural-data ASCII file for the tests, after the file's own rules and not after our writer: two
// comment lines, then sections of a section line "*name|fields|records", a line of names, a line of types and the
// records, every line ended by CR LF. It checks the file as it reads it and reports each fault as a test failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/files.hpp"

namespace sombrelk {

struct pox_section {
  std::string name;
  int field_count = 0;
  int record_count = 0;
  std::vector<std::string> names;
  std::vector<std::string> types;
  std::vector<std::vector<std::string>> records;

  /// The column of a field; a "2R8" field has two, of which this is the first.
  std::size_t column(std::string_view field) const {
    const auto found = std::find(names.begin(), names.end(), field);
    EXPECT_NE(found, names.end()) << name << " has no field " << field;
    return static_cast<std::size_t>(found - names.begin());
  }

  const std::string& value(std::size_t record, std::string_view field) const {
    return records.at(record).at(column(field));
  }
  double real(std::size_t record, std::string_view field) const {
    return std::strtod(value(record, field).c_str(), nullptr);
  }
  long integer(std::size_t record, std::string_view field) const {
    return std::strtol(value(record, field).c_str(), nullptr, 10);
  }
};

struct pox_file {
  std::vector<std::string> comments;
  std::vector<pox_section> sections;

  const pox_section* find(std::string_view name) const {
    for (const pox_section& s : sections)
      if (s.name == name) return &s;
    return nullptr;
  }
  const pox_section& operator[](std::string_view name) const {
    const pox_section* found = find(name);
    if (!found) throw std::runtime_error("no section " + std::string(name));
    return *found;
  }
  std::vector<std::string> section_names() const {
    std::vector<std::string> names;
    for (const pox_section& s : sections) names.push_back(s.name);
    return names;
  }
};

/// The sections that the file may hold, in the order that it must hold them.
inline const std::vector<std::string> pox_section_order = {
    "possxf_intern", "description", "bvprd_h",   "pmfram_h",  "pmfram_t", "pmhfo_t",
    "pmfrko_t",      "pmqld1_t",    "hfphudo_t", "hfphudp_t", "bvdtk_t",  "hfwfr1_t",
    "hfwfr1p_t",     "hfwfr2a_t",   "pmqld2_t",  "pmtst_t",   "bvdcd_t",  "bvdsw_t"};

namespace pox_reading {

inline std::vector<std::string> split(std::string_view line) {
  std::vector<std::string> parts;
  if (line.empty()) return parts;
  for (std::size_t bar = line.find('|');; bar = line.find('|')) {
    parts.emplace_back(line.substr(0, bar));
    if (bar == std::string_view::npos) break;
    line.remove_prefix(bar + 1);
  }
  return parts;
}

inline bool whole_number(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

inline bool real_number(std::string_view text) {
  if (text == "nan" || text == "-nan" || text == "inf" || text == "-inf") return true;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

/// The value fits its type: I4 a whole number, R8 and 2R8 a real, C followed by a width any text.
inline void check_value(const std::string& section, const std::string& name, const std::string& type,
                        const std::string& value) {
  if (type == "I4") {
    EXPECT_TRUE(whole_number(value)) << section << "." << name << " = " << value;
  } else if (type == "R8" || type == "2R8") {
    EXPECT_TRUE(real_number(value)) << section << "." << name << " = " << value;
  } else {
    ASSERT_TRUE(type.size() >= 2 && type[0] == 'C' && whole_number(type.substr(1)))
        << section << "." << name << " has the type " << type;
  }
}

}  // namespace pox_reading

enum class pox_sections { of_the_file, any };

/// Reads the whole file and checks its syntax and, unless `sections` is `any`, the names and order of its sections.
inline pox_file read_pox_file(const std::string& file_name, pox_sections sections = pox_sections::of_the_file) {
  using namespace pox_reading;
  const std::string bytes = contents_of(file_name);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at the end of the file: " << bytes.substr(start);
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(lines.back().find('\n'), std::string::npos) << lines.back();
    start = end + 2;
  }
  pox_file file;
  std::size_t at = 0;
  for (; at < 2 && at < lines.size(); ++at) {
    EXPECT_TRUE(lines[at].starts_with("* ")) << lines[at];
    file.comments.push_back(lines[at].substr(2));
  }
  while (at < lines.size()) {
    const std::vector<std::string> head = split(lines[at]);
    if (head.size() != 3 || !head[0].starts_with("*") || !whole_number(head[1]) || !whole_number(head[2])) {
      ADD_FAILURE() << "no section line: " << lines[at];
      return file;
    }
    pox_section section;
    section.name = head[0].substr(1);
    section.field_count = std::stoi(head[1]);
    section.record_count = std::stoi(head[2]);
    if (at + 2 >= lines.size()) {
      ADD_FAILURE() << section.name << " lacks its name and type lines";
      return file;
    }
    section.names = split(lines[at + 1]);
    section.types = split(lines[at + 2]);
    at += 3;
    EXPECT_EQ(section.names.size(), section.types.size()) << section.name;
    const auto pairs = std::count(section.types.begin(), section.types.end(), "2R8");
    EXPECT_EQ(pairs % 2, 0) << section.name;
    EXPECT_EQ(static_cast<long>(section.names.size()) - pairs / 2, section.field_count) << section.name;
    for (std::size_t c = 0; c + 1 < section.types.size(); ++c) {
      if (section.types[c] != "2R8") continue;
      EXPECT_EQ(section.types[c + 1], "2R8") << section.name << " column " << c;
      EXPECT_EQ(section.names[c], section.names[c + 1]) << section.name << " column " << c;
      ++c;
    }
    for (int r = 0; r < section.record_count; ++r, ++at) {
      if (at >= lines.size()) {
        ADD_FAILURE() << section.name << " ends after " << r << " of " << section.record_count << " records";
        break;
      }
      EXPECT_FALSE(lines[at].starts_with("*")) << section.name << " record " << r;
      std::vector<std::string> values = split(lines[at]);
      if (section.names.size() == 1 && values.empty()) values.emplace_back();  // one empty value
      EXPECT_EQ(values.size(), section.names.size()) << section.name << " record " << r << ": " << lines[at];
      for (std::size_t c = 0; c < std::min(values.size(), section.types.size()); ++c)
        check_value(section.name, section.names[c], section.types[c], values[c]);
      section.records.push_back(std::move(values));
    }
    file.sections.push_back(std::move(section));
  }
  if (sections == pox_sections::any) return file;
  // Each section at most once, in the order of the file's table.
  std::size_t next = 0;
  for (const pox_section& s : file.sections) {
    const auto place = std::find(pox_section_order.begin() + static_cast<long>(next), pox_section_order.end(), s.name);
    EXPECT_TRUE(place != pox_section_order.end()) << s.name << " is out of order or unknown";
    if (place != pox_section_order.end()) next = static_cast<std::size_t>(place - pox_section_order.begin()) + 1;
  }
  return file;
}

}  // namespace sombrelk
