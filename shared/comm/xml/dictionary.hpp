#pragma once

// XML is written and read through a dictionary of numbered fields, one for each element or attribute that a document
// may hold. The fields also carry the state of the document in hand.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compat/values/arrays.hpp"

namespace sombrelk {

/// How the qdata form groups the children of an element: not at all, as a list or as a table.
enum class Qstructure_type : std::uint8_t { qpar, qlst, qtbl };

/// How the qdata form writes a value: `qstring` in Base64, `qbinary` not at all, the others as CDATA.
enum class Qdatatype_types : std::uint8_t { qval, qstring, qascii, qbinary };

enum class xml_write_state : std::uint8_t { closed, open, complete };

/// Says which other program of the family takes the content of an element that is read.
struct xmldoorstuur_type {
  std::string module_name;                   ///< its executable, without ".exe"
  std::string exchange_name;                 ///< it is asked to "import_" and to "save_" this
  std::int32_t request_count = 0;            ///< further requests, sent between those two
  xmldoorstuur_type* close_first = nullptr;  ///< a module that must have finished before this one starts
  StaticArray<std::string, 1, 10> request_types;
  StaticArray<std::optional<std::string>, 1, 10> request_parameters;
};

class xmlvelden_schema;

struct xmlveld_type {
  std::string tag;                ///< read without regard to case
  std::string alternative_tag;    ///< also recognised when reading
  std::int32_t field_number = 0;  ///< by which callers know it; 0 becomes a negative number on preparation
  bool is_attribute = false;      ///< of its parent
  bool repeatable = true;         ///< may occur more than once in one occurrence of its parent
  bool raw_text = false;          ///< XML form: a value is a line of its own, without tags

  std::int32_t parent_number = 0;  ///< the place of the parent in the same dictionary; 0 for none
  xmlveld_type* parent = nullptr;  ///< set on preparation, unless the caller has linked it to another dictionary
  xmlvelden_schema* nested_dictionary = nullptr;  ///< whose parentless fields are children of this one
  std::int32_t nested_count = 0;                  ///< how many of its fields are in use
  xmldoorstuur_type* forwarding = nullptr;

  // The UTF-8 form
  bool empty_element = false;            ///< one self-closed tag
  bool line_end_after_start_tag = true;  ///< matters only for a start tag with attributes
  std::string start_tag_attributes;

  // The qdata form
  Qstructure_type q_structure = Qstructure_type::qlst;
  Qdatatype_types q_datatype = Qdatatype_types::qascii;

  // Set on preparation
  std::int32_t index = 0;  ///< its place in its own dictionary
  std::int32_t depth = 0;  ///< the number of its ancestors
  bool in_table = false;   ///< its parent groups as a table

  // The writer's state
  xml_write_state write_state = xml_write_state::closed;
  std::optional<std::string> pending_attribute_value;  ///< waits for the parent's next start tag
  Qstructure_type open_q_structure = Qstructure_type::qpar;
  bool qlst_written = false;
  bool qtbl_written = false;

  // The reader's state
  bool is_open = false;
  std::int32_t occurrence_count = 0;
};

/// Fields at the places 1 to `size()`. They point at each other, so a dictionary may be moved but not copied.
class xmlvelden_schema {
 public:
  explicit xmlvelden_schema(std::int32_t size = 0) : fields_(size) {}
  xmlvelden_schema(xmlvelden_schema&&) = default;
  xmlvelden_schema& operator=(xmlvelden_schema&&) = default;

  std::int32_t size() const { return static_cast<std::int32_t>(fields_.size()); }
  xmlveld_type& operator[](std::int32_t place) {
    return fields_[checked_offset(std::int64_t{place} - 1, fields_.size())];
  }
  auto begin() { return fields_.begin(); }
  auto end() { return fields_.end(); }

 private:
  std::vector<xmlveld_type> fields_;
};

/// A dictionary of `size` default fields. Those that are never defined do no harm.
inline xmlvelden_schema xmlvelden_schema_init(std::int32_t size) { return xmlvelden_schema(size); }

// The sizes that the family's exchanges use.
inline xmlvelden_schema xml_field_dictionary_4() { return xmlvelden_schema_init(4); }
inline xmlvelden_schema xml_field_dictionary_5() { return xmlvelden_schema_init(5); }
inline xmlvelden_schema xml_field_dictionary_10() { return xmlvelden_schema_init(10); }
inline xmlvelden_schema xml_field_dictionary_29() { return xmlvelden_schema_init(29); }
inline xmlvelden_schema xml_field_dictionary_150() { return xmlvelden_schema_init(150); }

enum class xml_occurs { once, repeatedly };

/// Defines the field at place `number`, and returns it for further options. Those that it had are kept.
xmlveld_type& xml_define_field(xmlvelden_schema& dictionary, std::int32_t number, std::string tag,
                               std::int32_t parent_number, xml_occurs occurs);

/// Visits the fields in order, each followed by those of its nested dictionary.
void xml_for_each_field(xmlvelden_schema& dictionary, const std::function<void(xmlveld_type&)>& action);

enum class xml_if_missing { stay_silent, tell_user };

/// The first field in that order that is `wanted`, or null.
xmlveld_type* xml_find_field(xmlvelden_schema& dictionary, xml_if_missing if_missing,
                             const std::function<bool(const xmlveld_type&)>& wanted);

using xml_report = std::function<void(const std::string& message)>;

/// Links the fields to their parents, numbers those without a number and resets their counts. Returns the top
/// element: the last if there are several and null if there is none, both of which are reported.
xmlveld_type* xml_prepare_dictionary(xmlvelden_schema& dictionary, const xml_report& report);

/// What the next field without a number will get. It counts down.
inline std::int32_t xml_next_automatic_number = -1;

}  // namespace sombrelk
