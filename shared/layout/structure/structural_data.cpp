/*
 * Loads a project's structural data from XML into the seven lists of a specification record, and
 * finds the plane that a stored GUID stands for. A dictionary built from the tag tables gives each
 * list one unbroken range of field numbers. During reading, the number of an occurrence tells the
 * list and its tag tells the member that receives the text. The counts in the record act as
 * cursors, so an element has to start before its values arrive. Problems and surplus elements are
 * gathered and shown in one message at the end.
 */
#include "layout/structure/structural_data.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "base/files/file_operations.hpp"
#include "base/project/project_name.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "comm/xml/reader.hpp"
#include "layout/exports/detail/structural_fields.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/structure/profile_texts.hpp"

namespace sombrelk {
namespace {

// The seven lists, in the order of the file and of the record.
enum class structural_list : std::uint8_t {
  deckloads,
  webs,
  girders,
  web_plate_stiffeners,
  longitudinal_stiffeners,
  transverse_stiffeners,
  plates
};
// Has to equal the number of enumerators above: loops cast 0 to list_count - 1 to structural_list,
// and the arrays kept per list are indexed by the same number.
constexpr std::size_t list_count = 7;

struct list_vocabulary {
  std::string_view list_tag;
  std::string_view element_tag;
};

// Indexed by structural_list. Moving an entry without moving its enumerator would give a list the
// tags of another one.
constexpr std::array<list_vocabulary, list_count> vocabulary = {{
    {"Deckloads", "Deckload"},
    {"Webs", "Web"},
    {"Girders", "Girder"},
    {"Web_plates_stiffeners", "Web_plate_stiffeners"},
    {"Longitudinal_stiffeners_on_longitudinal_members", "Longitudinal_stiffener_on_longitudinal_members"},
    {"Transverse_stiffeners_on_longitudinal_members", "Transverse_stiffener_on_longitudinal_members"},
    {"Plates", "Plate"},
}};

// A child of a repeated element; a group is an element with children of its own.
enum class child_kind : std::uint8_t { value, boundary, plane_definition, moulded_line_group };

// The kind defaults to a plain value, so the tables below name a kind only for children that have
// children of their own.
struct child {
  std::string_view tag;
  child_kind kind = child_kind::value;
};

// The order in this and the following tables decides the field numbers. The spelling has to match
// the texts compared in the read functions, because a tag that none of them knows is passed over
// without a message.
constexpr child deckload_children[] = {{"PoseidonID"},          {"Physical_plane_GUID"}, {"Compartment_GUID"},
                                       {"Subcompartment_GUID"}, {"Static_load"},         {"Wheel_load_sea"},
                                       {"Wheel_area_sea"},      {"Wheel_load_harbour"},  {"Wheel_area_harbour"}};

// Used for webs and girders alike; both are stored as a poseidon_web_group_type.
constexpr child web_children[] = {{"Name"},
                                  {"Begin_of_group", child_kind::boundary},
                                  {"End_of_group", child_kind::boundary},
                                  {"Centre_to_centre_distance"},
                                  {"Web_height"},
                                  {"Group_orientation"},
                                  {"Web_thickness"},
                                  {"Flange_thickness"},
                                  {"Flange_breadth"},
                                  {"Constant_web_height"},
                                  {"Begin_plane_definition", child_kind::plane_definition},
                                  {"End_plane_definition", child_kind::plane_definition},
                                  {"Offset_begin_plane_definition"},
                                  {"Offset_end_plane_definition"},
                                  {"Side"}};

constexpr child web_plate_stiffener_children[] = {{"Name"},
                                                  {"Web_plate"},
                                                  {"Start_point_stiffener_breadth"},
                                                  {"Start_point_stiffener_height"},
                                                  {"End_point_stiffener_breadth"},
                                                  {"End_point_stiffener_height"},
                                                  {"Centre_to_centre_distance"},
                                                  {"Number_of_stiffeners"},
                                                  {"Side"},
                                                  {"Moulded_line", child_kind::moulded_line_group},
                                                  {"Type_of_stiffener"},
                                                  {"Dimensions_of_stiffener"}};

// Used for the longitudinal and the transverse stiffeners. The first word of the breadth and
// height tags tells the end of the group, the second the end of the stiffener.
constexpr child member_stiffener_children[] = {{"Name"},
                                               {"Stiffened_member"},
                                               {"Startpoint_length"},
                                               {"Start_startpoint_breadth"},
                                               {"Start_startpoint_height"},
                                               {"Start_endpoint_breadth"},
                                               {"Start_endpoint_height"},
                                               {"Start_interpolation"},
                                               {"Endpoint_length"},
                                               {"End_startpoint_breadth"},
                                               {"End_startpoint_height"},
                                               {"End_endpoint_breadth"},
                                               {"End_endpoint_height"},
                                               {"End_interpolation"},
                                               {"Number_of_stiffeners"},
                                               {"Centre_to_centre_distance"},
                                               {"Side"},
                                               {"Moulded_line", child_kind::moulded_line_group},
                                               {"Rotation_of_stiffener"},
                                               {"Relative_rotation"},
                                               {"Type_of_stiffener"},
                                               {"Dimensions_of_stiffener"}};

// Moulded_line is a plain value here, holding the number itself, whereas in the stiffener tables
// the same tag is a group with two values.
constexpr child plate_children[] = {{"Name"},
                                    {"Plate_id"},
                                    {"Standard_plate_dimensions_length"},
                                    {"Standard_plate_dimensions_breadth"},
                                    {"Standard_plate_dimensions_height"},
                                    {"Moulded_line"}};

// A number outside the enumerators gives an empty span, so such a list would have no children.
std::span<const child> children_of(structural_list list) {
  switch (list) {
    case structural_list::deckloads:
      return deckload_children;
    case structural_list::webs:
    case structural_list::girders:
      return web_children;
    case structural_list::web_plate_stiffeners:
      return web_plate_stiffener_children;
    case structural_list::longitudinal_stiffeners:
    case structural_list::transverse_stiffeners:
      return member_stiffener_children;
    case structural_list::plates:
      return plate_children;
  }
  return {};
}

/// The dictionary has this many places; the vocabulary takes 146 of them.
constexpr std::int32_t dictionary_size = 150;

// The extra place in first_field closes the range of the last list: list l owns the numbers from
// first_field[l] up to, but not including, first_field[l + 1].
struct structural_dictionary {
  xmlvelden_schema fields = xml_field_dictionary_150();
  std::array<std::int32_t, list_count + 1> first_field{};  ///< of each list; the last is the first number after all
};

// Hands out numbers in one ascending pass, each list followed by its repeated element and that
// element's children. Ship_design is 1, Deckloads 2 and Deckload 3; its nine children take 4 to
// 12, so Webs starts at 13 and Web is 14. The reader relies on the element directly following its
// list.
structural_dictionary define_poseidon_specification_fields() {
  structural_dictionary made;
  xmlvelden_schema& fields = made.fields;
  xml_define_field(fields, 1, "Ship_design", 0, xml_occurs::once);
  std::int32_t next = 2;
  for (std::size_t l = 0; l < list_count; ++l) {
    made.first_field[l] = next;
    const std::int32_t list_number = next++;
    xml_define_field(fields, list_number, std::string(vocabulary[l].list_tag), 1, xml_occurs::once);
    const std::int32_t element_number = next++;
    xml_define_field(fields, element_number, std::string(vocabulary[l].element_tag), list_number,
                     xml_occurs::repeatedly);
    for (const child& c : children_of(static_cast<structural_list>(l))) {
      switch (c.kind) {
        case child_kind::value:
          xml_define_field(fields, next++, std::string(c.tag), element_number, xml_occurs::once);
          break;
        case child_kind::boundary:
          // This helper and the one for plane definitions take several numbers and return the
          // first free one, which has to be kept or the next child would reuse a number.
          next = define_extended_real_fields(fields, next, std::string(c.tag), element_number);
          break;
        case child_kind::plane_definition:
          next = define_plane_GUID_fields(fields, next, std::string(c.tag), element_number);
          break;
        // Takes three numbers: the group itself and two values that have the group, not the
        // stiffener element, as their parent.
        case child_kind::moulded_line_group: {
          const std::int32_t group = next++;
          xml_define_field(fields, group, std::string(c.tag), element_number, xml_occurs::once);
          xml_define_field(fields, next++, "Moulded_line_plate", group, xml_occurs::once);
          xml_define_field(fields, next++, "Moulded_line_thickness_stiffener", group, xml_occurs::once);
          break;
        }
      }
    }
  }
  made.first_field[list_count] = next;
  // At this point next is the first unused number, so next - 1 is the last one that needs a place.
  require(next - 1 <= dictionary_size);
  return made;
}

// Drops every space before the conversion, inside the number as well: "1 200" is read as 1200.
std::int32_t whole_number(std::string_view text) {
  std::string packed(text);
  std::erase(packed, ' ');
  return text_to_integer(packed);
}

// Keeps a number from the file within 0 to last before the cast, so that with a last of 3 the text
// "7" gives 3 and "-1" gives 0. The value of last has to be the highest enumerator, or valid
// choices would be pulled down to a lower one.
template <class Enumeration>
Enumeration clamped(std::string_view text, std::uint8_t last) {
  return static_cast<Enumeration>(std::clamp(whole_number(text), 0, static_cast<std::int32_t>(last)));
}

// Four choices, 0 to 3, kept as a bare number.
std::uint8_t interpolation(std::string_view text) { return clamped<std::uint8_t>(text, 3); }

// Copies one value into the member that belongs to its tag. A tag without a branch leaves the load
// as it was, and members whose tags are absent from the file keep the values given by
// reset_element.
void read_deckload_field(std::string_view tag, std::string_view text, poseidon_deckload_type& load) {
  if (tag == "PoseidonID")
    load.poseidon_ID = whole_number(text);
  else if (tag == "Physical_plane_GUID")
    load.deck_plane = text_to_GUID(text);
  else if (tag == "Compartment_GUID")
    load.compartment = text_to_GUID(text);
  else if (tag == "Subcompartment_GUID")
    load.subcompartment = text_to_GUID(text);
  else if (tag == "Static_load")
    load.static_load = text_to_single(text);
  else if (tag == "Wheel_load_sea")
    load.wheel_load_sea = text_to_single(text);
  else if (tag == "Wheel_area_sea")
    load.wheel_area_sea = text_to_single(text);
  else if (tag == "Wheel_load_harbour")
    load.wheel_load_harbour = text_to_single(text);
  else if (tag == "Wheel_area_harbour")
    load.wheel_area_harbour = text_to_single(text);
}

// Serves webs and girders. The tag of the parent is tested first, because the children of a
// boundary or plane definition are told apart by their relative number and not by their own tag.
// For a direct child the parent is "Web" or "Girder", which matches none of those four tests, so
// its own tag decides.
void read_web_group_field(std::string_view group, std::int32_t relative, std::string_view tag, std::string_view text,
                          poseidon_web_group_type& web) {
  if (group == "Begin_of_group")
    read_extended_real_field(relative, text, web.begin_of_group);
  else if (group == "End_of_group")
    read_extended_real_field(relative, text, web.end_of_group);
  else if (group == "Begin_plane_definition")
    read_plane_GUID_field(relative, text, web.begin_plane_definition);
  else if (group == "End_plane_definition")
    read_plane_GUID_field(relative, text, web.end_plane_definition);
  else if (tag == "Name")
    web.name = text;
  else if (tag == "Centre_to_centre_distance")
    web.centre_to_centre_distance = text_to_real(text);
  else if (tag == "Web_height")
    web.web_height = text_to_real(text);
  else if (tag == "Group_orientation")
    web.group_orientation = clamped<group_orientation_type>(text, 3);
  else if (tag == "Web_thickness")
    web.web_thickness = text_to_real(text);
  else if (tag == "Flange_thickness")
    web.flange_thickness = text_to_real(text);
  else if (tag == "Flange_breadth")
    web.flange_breadth = text_to_real(text);
  else if (tag == "Constant_web_height")
    web.constant_web_height = equal_ignoring_case(text, "1");
  else if (tag == "Offset_begin_plane_definition")
    web.offset_begin_plane_definition = text_to_real(text);
  else if (tag == "Offset_end_plane_definition")
    web.offset_end_plane_definition = text_to_real(text);
  else if (tag == "Side")
    web.side = side_from_text(text);
}

// Breadth goes to y and height to z; no tag sets the x of the two points, which stays as
// reset_element left it. The two values inside the Moulded_line group have tags of their own, so
// the parent is not needed to recognise them.
void read_web_plate_stiffener_field(std::string_view tag, std::string_view text,
                                    poseidon_web_plate_stiffeners_type& group) {
  if (tag == "Name")
    group.name = text;
  else if (tag == "Web_plate")
    group.web_plate = text_to_GUID(text);
  else if (tag == "Start_point_stiffener_breadth")
    group.start_point.y = text_to_real(text);
  else if (tag == "Start_point_stiffener_height")
    group.start_point.z = text_to_real(text);
  else if (tag == "End_point_stiffener_breadth")
    group.end_point.y = text_to_real(text);
  else if (tag == "End_point_stiffener_height")
    group.end_point.z = text_to_real(text);
  else if (tag == "Centre_to_centre_distance")
    group.centre_to_centre_distance = text_to_real(text);
  else if (tag == "Number_of_stiffeners")
    group.number_of_stiffeners = whole_number(text);
  else if (tag == "Side")
    group.side = side_from_text(text);
  else if (tag == "Moulded_line_plate")
    group.moulded_line_plate = clamped<moulded_line_type>(text, last_moulded_line);
  else if (tag == "Moulded_line_thickness_stiffener")
    group.moulded_line_thickness_stiffener = clamped<moulded_line_type>(text, last_moulded_line);
  else if (tag == "Type_of_stiffener")
    group.type_of_stiffener = clamped<profile_type>(text, last_profile_type);
  else if (tag == "Dimensions_of_stiffener")
    group.dimensions_of_stiffener = split_profile_dimensions(text);
}

// Builds four corner points from separate values. Points 1 and 2 are the startpoint and endpoint
// at the start of the group, points 3 and 4 the same at its end. So Start_endpoint_height goes to
// point_2.z and End_startpoint_breadth to point_3.y.
void read_member_stiffener_field(std::string_view tag, std::string_view text, poseidon_member_stiffeners_type& group) {
  if (tag == "Name") {
    group.name = text;
  } else if (tag == "Stiffened_member") {
    group.stiffened_member = text_to_GUID(text);
  } else if (tag == "Startpoint_length") {
    // One length serves both startpoints: 12.5 becomes the x of points 1 and 3. The file has no
    // separate length for the end of the group.
    group.point_1.x = group.point_3.x = text_to_real(text);
  } else if (tag == "Endpoint_length") {
    // Likewise shared, by the two endpoints.
    group.point_2.x = group.point_4.x = text_to_real(text);
  } else if (tag == "Start_startpoint_breadth") {
    group.point_1.y = text_to_real(text);
  } else if (tag == "Start_startpoint_height") {
    group.point_1.z = text_to_real(text);
  } else if (tag == "Start_endpoint_breadth") {
    group.point_2.y = text_to_real(text);
  } else if (tag == "Start_endpoint_height") {
    group.point_2.z = text_to_real(text);
  } else if (tag == "End_startpoint_breadth") {
    group.point_3.y = text_to_real(text);
  } else if (tag == "End_startpoint_height") {
    group.point_3.z = text_to_real(text);
  } else if (tag == "End_endpoint_breadth") {
    group.point_4.y = text_to_real(text);
  } else if (tag == "End_endpoint_height") {
    group.point_4.z = text_to_real(text);
  } else if (tag == "Start_interpolation") {
    group.start_interpolation = interpolation(text);
  } else if (tag == "End_interpolation") {
    group.end_interpolation = interpolation(text);
  } else if (tag == "Number_of_stiffeners") {
    group.number_of_stiffeners = whole_number(text);
  } else if (tag == "Centre_to_centre_distance") {
    group.centre_to_centre_distance = text_to_real(text);
  } else if (tag == "Side") {
    group.side = side_from_text(text);
  } else if (tag == "Moulded_line_plate") {
    group.moulded_line_plate = clamped<moulded_line_type>(text, last_moulded_line);
  } else if (tag == "Moulded_line_thickness_stiffener") {
    group.moulded_line_thickness_stiffener = clamped<moulded_line_type>(text, last_moulded_line);
  } else if (tag == "Rotation_of_stiffener") {
    group.rotation_of_stiffener = text_to_real(text);
  } else if (tag == "Relative_rotation") {
    // Only the number 1 means relative; any other number gives false.
    group.relative_rotation = whole_number(text) == 1;
  } else if (tag == "Type_of_stiffener") {
    group.type_of_stiffener = clamped<profile_type>(text, last_profile_type);
  } else if (tag == "Dimensions_of_stiffener") {
    group.dimensions_of_stiffener = split_profile_dimensions(text);
  }
}

// The three standard dimensions share one vector: length in x, breadth in y and height in z.
void read_plate_field(std::string_view tag, std::string_view text, poseidon_plate_type& plate) {
  if (tag == "Name")
    plate.name = text;
  else if (tag == "Plate_id")
    plate.plate_id = text_to_GUID(text);
  else if (tag == "Standard_plate_dimensions_length")
    plate.standard_plate_dimensions.x = text_to_real(text);
  else if (tag == "Standard_plate_dimensions_breadth")
    plate.standard_plate_dimensions.y = text_to_real(text);
  else if (tag == "Standard_plate_dimensions_height")
    plate.standard_plate_dimensions.z = text_to_real(text);
  else if (tag == "Moulded_line")
    plate.moulded_line = clamped<moulded_line_type>(text, last_moulded_line);
}

/// The place in the list of each field, and what is read into the elements.
class specification_reader {
 public:
  // Keeps references to both arguments, so the record and the dictionary have to outlive the
  // reader. The constructor leaves the counts in the record alone; they have to be 0 before
  // reading starts, or new elements are added behind the old ones.
  specification_reader(poseidon_specification_type& specification, const structural_dictionary& dictionary)
      : specification_(specification), dictionary_(dictionary) {}

  // Opens a place in the list when a repeated element begins. Other elements, such as the list
  // itself or a value, change nothing here.
  void element_started(const xml_occurrence& element) {
    const auto list = list_of(element.field_number);
    if (!list) return;
    const auto l = static_cast<std::size_t>(*list);
    // The repeated element has the number after that of its list: for the deckloads, 3 after 2.
    if (element.field_number != dictionary_.first_field[l] + 1) return;
    std::int32_t& count = count_of(*list);
    if (count == structural_list_capacity) {
      // The lists have no room for more; the rest of the file is still read, and the user told what was left out.
      ++left_out_[l];
      // Without this the values of a left-out element would overwrite the last element that did
      // fit, since the count still points at it.
      reading_[l] = false;
      return;
    }
    // The places count from 1, so the raised count is itself the place of the new element.
    ++count;
    reading_[l] = true;
    // The place may still hold an element from an earlier reading, because only the counts are set
    // to 0 before a new one. A tag absent from this element would otherwise leave the old value
    // standing.
    reset_element(*list, count);
  }

  // Sends a value to the element opened last in its list. Going by the count is enough, because
  // the children of an element come before the next element of the same list starts.
  void value_read(const xml_occurrence& element, const std::string& text) {
    const auto list = list_of(element.field_number);
    // The flag is false until the first element of the list starts, so place 0 is never written,
    // and false again once the list is full.
    if (!list || !reading_[static_cast<std::size_t>(*list)]) return;
    const std::int32_t count = count_of(*list);
    const std::string_view tag = element.field.tag;
    const xmlveld_type* parent = element.field.parent;
    const std::string_view parent_tag = parent ? std::string_view(parent->tag) : std::string_view();
    switch (*list) {
      case structural_list::deckloads:
        read_deckload_field(tag, text, specification_.deckloads[count]);
        break;
      case structural_list::webs:
      case structural_list::girders: {
        poseidon_web_group_type& group =
            *list == structural_list::webs ? specification_.webs[count] : specification_.girders[count];
        // The children of a group come after it: the distance or the along plane is the group's number plus 1.
        const std::int32_t relative = parent ? element.field_number - parent->field_number + 1 : 0;
        // A child whose number is one above that of its group passes 2 as the relative number, and
        // the group itself would be 1.
        read_web_group_field(parent_tag, relative, tag, text, group);
        break;
      }
      case structural_list::web_plate_stiffeners:
        read_web_plate_stiffener_field(tag, text, specification_.web_plate_stiffeners[count]);
        break;
      case structural_list::longitudinal_stiffeners:
        read_member_stiffener_field(tag, text, specification_.longitudinal_stiffeners[count]);
        break;
      case structural_list::transverse_stiffeners:
        read_member_stiffener_field(tag, text, specification_.transverse_stiffeners[count]);
        break;
      case structural_list::plates:
        read_plate_field(tag, text, specification_.plates[count]);
        break;
    }
  }

  /// What the user is to hear of the lists that had no room for all elements; empty when all fitted.
  std::string overflow_report() const {
    std::string report;
    for (std::size_t l = 0; l < list_count; ++l) {
      if (left_out_[l] == 0) continue;
      report += translate_sentence("Only the first 100 elements \"$s\" are read; $s more are left out.",
                                   {vocabulary[l].element_tag, integer_to_text(left_out_[l])});
      report += "\n";
    }
    return report;
  }

 private:
  // Searches the ranges of the dictionary. With the deckloads at 2 to 12, number 8 gives deckloads
  // and 13 gives webs; number 1, the root, belongs to no list.
  std::optional<structural_list> list_of(std::int32_t number) const {
    for (std::size_t l = 0; l < list_count; ++l)
      if (number >= dictionary_.first_field[l] && number < dictionary_.first_field[l + 1])
        return static_cast<structural_list>(l);
    return std::nullopt;
  }

  // Returns a reference into the record, so raising the count in element_started changes the
  // specification itself.
  std::int32_t& count_of(structural_list list) {
    switch (list) {
      case structural_list::deckloads:
        return specification_.deckload_count;
      case structural_list::webs:
        return specification_.web_count;
      case structural_list::girders:
        return specification_.girder_count;
      case structural_list::web_plate_stiffeners:
        return specification_.web_plate_stiffener_count;
      case structural_list::longitudinal_stiffeners:
        return specification_.longitudinal_stiffener_count;
      case structural_list::transverse_stiffeners:
        return specification_.transverse_stiffener_count;
      case structural_list::plates:
        // Leaves the switch for the return below, which also gives every path through the function
        // a result.
        break;
    }
    return specification_.plate_count;
  }

  // Assigns a freshly initialised element, which brings back the defaults of its type. The place
  // has to lie within 1 to structural_list_capacity, as element_started sees to.
  void reset_element(structural_list list, std::int32_t place) {
    switch (list) {
      case structural_list::deckloads:
        specification_.deckloads[place] = {};
        break;
      case structural_list::webs:
        specification_.webs[place] = {};
        break;
      case structural_list::girders:
        specification_.girders[place] = {};
        break;
      case structural_list::web_plate_stiffeners:
        specification_.web_plate_stiffeners[place] = {};
        break;
      case structural_list::longitudinal_stiffeners:
        specification_.longitudinal_stiffeners[place] = {};
        break;
      case structural_list::transverse_stiffeners:
        specification_.transverse_stiffeners[place] = {};
        break;
      case structural_list::plates:
        specification_.plates[place] = {};
        break;
    }
  }

  poseidon_specification_type& specification_;
  const structural_dictionary& dictionary_;
  // Per list, whether values now go into its current element.
  std::array<bool, list_count> reading_{};
  // Per list, how many elements found no room; overflow_report turns these numbers into text.
  std::array<std::int32_t, list_count> left_out_{};
};

}  // namespace

// Carries no folder of its own; whatever path there is comes from the project name.
std::string structural_data_file_name() { return project_name() + ".posspec"; }

void read_poseidon_specification(poseidon_specification_type& specification) {
  read_poseidon_specification_file(structural_data_file_name(), specification);
}

// Replaces the contents of the record by those of the file. If the file is missing all lists end
// up empty, and if reading breaks off the elements read so far stay.
void read_poseidon_specification_file(const std::string& file_name, poseidon_specification_type& specification) {
  // Setting the counts to 0 empties the lists; the old elements remain in their places until
  // reset_element clears the ones that are used again.
  specification.deckload_count = 0;
  specification.web_count = 0;
  specification.girder_count = 0;
  specification.web_plate_stiffener_count = 0;
  specification.longitudinal_stiffener_count = 0;
  specification.transverse_stiffener_count = 0;
  specification.plate_count = 0;
  // Has to be declared before the reader, which refers to it during the whole reading.
  structural_dictionary dictionary = define_poseidon_specification_fields();
  specification_reader reader(specification, dictionary);
  std::string problems;
  bool opened = true;
  // The callbacks work on the local reader and problems by reference, so they are valid only
  // within this function. Messages are collected instead of shown, one per line, for the single
  // report at the end.
  const xml_callbacks callbacks{
      [&](const xml_occurrence& element) { reader.element_started(element); },
      [&](const xml_occurrence& element, const std::string& text) { reader.value_read(element, text); },
      {},
      [&](const std::string& message) { problems += message + "\n"; },
  };
  std::int32_t version = 0;
  const bool whole = xml_read_named_file(file_name, xml_if_missing::stay_silent, dictionary.fields, version, callbacks);
  // An unfinished reading without any message has two possible causes, and only the existence of
  // the file tells them apart.
  if (!whole && problems.empty()) {
    // Either the file is not there, which is no fault (a project without structural data), or it broke off.
    opened = file_exists(file_name);
  }
  std::string report = reader.overflow_report();
  // A reading that ended normally but did give messages is reported too. For a missing file opened
  // is false, so nothing is added and the report stays empty.
  if (opened && (!whole || !problems.empty())) {
    report += translate_sentence(
        "The structural data in $s could not be read completely; what is shown was read "
        "before this:",
        {file_name});
    report += "\n" + problems;
  }
  // Surplus elements and reading faults share this one message; a reading without either shows
  // nothing.
  if (!report.empty()) Y_message(report, message_kind::error);
}

// Tries the two fixed GUIDs first, then the physical planes and last the reference planes. The
// first pointer of the result is for a physical plane and the second for a reference plane; at
// most one of them is set, so callers have to check which.
structural_plane resolve_structural_plane(const GUID_type& guid) {
  // The shell and the main deck have no entry of their own to look up by GUID here; they stand for
  // principal references 0 and 1.
  if (guid == shell_plane_GUID) return {nullptr, RV_find_reference_plane(principal_reference(0)).plane};
  if (guid == main_deck_plane_GUID) return {nullptr, RV_find_reference_plane(principal_reference(1)).plane};
  if (FV_physical_plane_class* plane = FV_find_physical_plane_by_GUID(FV_physical_plane_list, guid, false))
    return {plane, nullptr};
  return {nullptr, RV_reference_plane_by_GUID(guid)};
}

}  // namespace sombrelk
