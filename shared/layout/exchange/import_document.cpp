/*
 * Turns the elements and values of a layout document, as the reader reports them, into objects,
 * and then checks them as a whole. The start of an element makes an object and makes it the
 * current one; the values that follow go by their field number to whichever object is current. A
 * shape or reference plane named by GUID is only noted while reading, since it may come later in
 * the document. The check therefore has to run after the last value: it ties shapes to
 * subcompartments and works out where the planes will lie, adding to `faults` without stopping at
 * the first problem.
 */
#include "layout/exchange/detail/import_document.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/time/date_texts.hpp"
#include "base/time/time_stamps.hpp"
#include "layout/exchange/detail/layout_fields.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "layout/exports/detail/structural_fields.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"

namespace sombrelk {
namespace {

namespace f = layout_field;

/// What an infinite coordinate stands for in a document (m): along the ship, across and up, and as the constant of
/// an angled plane's unit equation.
constexpr double infinite_length = 1500;
constexpr double infinite_breadth_or_height = 500;
constexpr double infinite_angled_constant = 1;

constexpr double infinity_of_axis(int axis) { return axis == 0 ? infinite_length : infinite_breadth_or_height; }

// The element at `base` itself is left out: for an equation at 5 with size 9, the fields 6 to 13
// are inside, and 5 and 14 are not.
bool in_group(std::int32_t field, std::int32_t base, std::int32_t size) { return field > base && field < base + size; }

/// A child of a vector at `base`: a position field of one of its components.
void read_vector_field(std::int32_t field, std::int32_t base, std::string_view text, RV_point& point,
                       std::set<GUID_type>& referenced) {
  // Undoes the layout of `component_position`. Field 79 of a vector at 71 gives offset 7, so axis
  // 7 / 5 = 1 and relative 7 % 5 - 1 = 1, the distance of B. A component element, its group and
  // its derived value give -1, 0 and 3, which `read_position_field` passes over.
  const std::int32_t offset = field - base - 1;
  const int axis = offset / (1 + f::position_size);
  const std::int32_t relative = offset % (1 + f::position_size) - 1;  // 1 distance, 2 plane
  read_position_field(relative, text, point[axis], infinity_of_axis(axis), &referenced);
  // A coordinate given absolutely is measured from the principal plane of its axis.
  if (point[axis].kind != RV_oneindig_type::by_GUID) point[axis].reference = principal_reference(axis);
}

// An orientation below 3 is the number of the axis that the normal follows and picks that axis's
// length; other planes are angled and get the constant of a unit equation.
double infinity_of_plane(const vector_type0& normal) {
  const int orientation = RV_plane_orientation(normal);
  return orientation < 3 ? infinity_of_axis(orientation) : infinite_angled_constant;
}

/// A child of a plane equation at `base`; false when the field is none.
bool read_equation_field(std::int32_t field, std::int32_t base, std::string_view text,
                         RV_reference_plane_equation_type& equation, std::set<GUID_type>* referenced) {
  // False lets the caller go on to try the field as one of its own.
  if (!in_group(field, base, f::equation_size)) return false;
  const std::int32_t offset = field - base;
  if (offset >= 1 && offset <= 3) {
    RV_extended_real_type component;
    read_position_field(1, text, component, 1, nullptr);
    // A coefficient cannot stay infinite in a normal, so such a text becomes 1 or -1.
    double value = component.kind == RV_oneindig_type::plus_infinite    ? 1
                   : component.kind == RV_oneindig_type::minus_infinite ? -1
                                                                        : component.value;
    // Subtracting from 0.0 keeps a zero coefficient a positive zero, where a plain minus would
    // give -0.0.
    if (offset == 2) value = 0.0 - value;  // the exchange frame
    equation.normal[offset - 1] = value;
  } else if (offset > 5) {
    // Offsets 6 and 7 become 1 (distance) and 2 (plane). The size of an infinite distance follows
    // from the normal, so the three coefficients must have been read before it: a normal along the
    // ship gives 1500, an angled one 1.
    read_position_field(offset - 5, text, equation.distance, infinity_of_plane(equation.normal), referenced);
  }
  // The D element and the group element hold nothing to store, but they still count as fields of
  // the equation.
  return true;
}

// Puts the object at its 1-based occurrence, clamped to the list: with three objects present,
// occurrence 9 appends and occurrence 0 goes to the front. The list holds pointers, so later
// insertions move no object, and the current-object pointers in the document stay valid.
template <typename T>
T& insert_at(std::vector<std::unique_ptr<T>>& list, std::int32_t occurrence, std::unique_ptr<T> made) {
  const auto at = static_cast<std::size_t>(std::clamp<std::int64_t>(occurrence, 1, std::ssize(list) + 1) - 1);
  T& object = *made;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
  return object;
}

// Starting an outer element clears the current inner one, so that a vertex or subcompartment value
// without its own element cannot end up in the previous plane or compartment.
void begin_element(imported_layout& d, const xml_occurrence& at) {
  switch (at.field_number) {
    case f::physical_plane:
      d.plane = &insert_at(d.planes, at.occurrence, FV_new_physical_plane(false));
      d.vertex = nullptr;
      break;
    case f::boundary_contour_vertex:
      if (d.plane) {
        d.vertex = &FV_add_boundary_contour_vertex(
            *d.plane, static_cast<std::int32_t>(d.plane->boundary_contour_vertices.size()) + 1);
        // Stands until the vertex's own `xcluded` value, if there is one, replaces it.
        d.vertex->vertex_state = 2;
        d.vertex->fixed = 1;
      }
      break;
    case f::compartment:
      d.compartment = &insert_at(d.compartments, at.occurrence, std::make_unique<CP_compartment_class>());
      d.subcompartment = nullptr;
      break;
    case f::subcompartment:
      if (d.compartment) d.subcompartment = &CP_new_subcompartment(*d.compartment, at.occurrence, false);
      break;
    case f::subcompartment_shape:
      d.shapes.push_back(std::make_shared<CP_subcompartment_shape_type>());
      d.shape = d.shapes.back().get();
      // A provisional GUID, so that a shape without one in the document is still distinct; the
      // GUID field overwrites it.
      d.shape->GUID = create_GUID();
      d.shape->number_of_point_pairs = 0;
      break;
    case f::reference_plane: {
      auto plane = std::make_unique<RV_reference_plane_class>();
      plane->GUID = create_GUID();
      d.reference_plane = plane.get();
      d.reference_planes.push_back(std::move(plane));
      break;
    }
    case f::content_category:
      d.has_categories = true;
      // Sized to the occurrence, so the category that begins is the last one, which is where
      // `read_value` puts its values.
      d.categories.resize(static_cast<std::size_t>(std::max(at.occurrence, 1)));
      break;
    default:
      break;
  }
}

// Values of the compartment and of its subcompartment share one range of numbers. `s` is null
// until the compartment's first subcompartment begins, and subcompartment values are dropped until
// then.
void read_compartment_field(imported_layout& d, std::int32_t field, const std::string& text) {
  CP_compartment_class* c = d.compartment;
  CP_subcompartment_class* s = d.subcompartment;
  if (!c) return;
  switch (field) {
    case f::compartment_ID:
      c->ID = text_to_integer(text);
      break;
    case f::compartment_name:
      c->name = text;
      break;
    case f::second_name:
      c->second_name = text;
      break;
    case f::compartment_abbreviation:
      c->abbreviation = text;
      break;
    case f::compartment_content_ID:
      c->design_content_IDnumber = text_to_integer(text);
      break;
    case f::design_density:
      c->design_density = {true, text_to_real(text)};
      break;
    case f::selected:
      // Any text other than "True", in whatever case, deselects the compartment.
      c->selected_for_output_and_calculations = equal_ignoring_case(text, "True");
      break;
    case f::compartment_GUID:
      c->GUID = text_to_GUID(text);
      break;
    case f::shape_GUID:
      // Kept by subcompartment address and looked up in `check_imported_layout`, because the
      // shapes are numbered after the compartments and may not have been read yet.
      if (s) d.shape_of[s] = text_to_GUID(text);
      break;
    case f::subcompartment_GUID:
      if (s) s->GUID = text_to_GUID(text);
      break;
    case f::sign:
      if (s) s->sign = text_to_integer(text);
      break;
    case f::permeability_for_tank_volume:
      if (s) s->permeability_for_tank_volume = text_to_real(text);
      break;
    case f::permeability_for_damage_stability:
      if (s) s->permeability_for_damage_stability = text_to_real(text);
      break;
    default:
      break;
  }
}

// The index is cast to the enumeration, so the order must follow its values; the names must be in
// lower case because the text is lowered before the comparison.
constexpr const char* shape_type_names[] = {"shapetype_derived_from_physical_planes", "shapetype_frustum",
                                            "shapetype_external_file", "shapetype_solidmodel"};

// Sets the section and end to which the following frustum vector belongs. A first letter a, in
// either case, means the aft end and anything else the forward end; an empty text leaves the
// previous section and end in force.
void read_frustum_number(imported_layout& d, const std::string& text) {
  if (text.empty()) return;
  const std::string lower = to_lower(text);
  d.end = lower.front() == 'a' ? aft_end : forward_end;
  d.section = text_to_integer(text);
  if (d.section < 1 || d.section > maximum_point_pairs) {
    d.faults.push_back(fmt::format("{} {}: \"{}\"", translate("Frustum point outside the sections 1 to 12 of shape"),
                                   d.shape->name, text));
    // The section is left out of range on purpose for the vector that follows: `read_shape_field`
    // then skips its coordinates instead of indexing outside the shape's points.
    return;
  }
  // The highest section seen counts, whatever the order of the points: sections 3, 1, 2 give 3
  // pairs.
  d.shape->number_of_point_pairs = std::max(d.shape->number_of_point_pairs, d.section);
}

// The three vectors are tested as groups first, each with all its child fields; the single fields
// follow. A side or type whose text matches no known name leaves the shape's value as it was.
void read_shape_field(imported_layout& d, std::int32_t field, const std::string& text) {
  CP_subcompartment_shape_type* shape = d.shape;
  if (!shape) return;
  if (in_group(field, f::identification_vector, f::vector_size)) {
    read_vector_field(field, f::identification_vector, text, shape->identification_point, d.referenced_planes);
  } else if (in_group(field, f::frustum_vector, f::vector_size)) {
    if (d.section >= 1 && d.section <= maximum_point_pairs)
      read_vector_field(field, f::frustum_vector, text, shape->point(d.section, d.end), d.referenced_planes);
  } else if (in_group(field, f::shift_vector, f::vector_size)) {
    read_vector_field(field, f::shift_vector, text, shape->shift_vector.held(), d.referenced_planes);
  } else if (field == f::subcompartment_shape_GUID) {
    shape->GUID = text_to_GUID(text);
  } else if (field == f::shape_name) {
    shape->name = text;
  } else if (field == f::side) {
    const std::string lower = to_lower(text);
    for (std::uint8_t i = 0; i < 4; ++i)
      if (lower == side_name(i)) shape->side = static_cast<zijde_type>(i);
  } else if (field == f::shape_type) {
    const std::string lower = to_lower(text);
    for (std::size_t i = 0; i < std::size(shape_type_names); ++i)
      if (lower == shape_type_names[i]) shape->shape_type = static_cast<CP_subcompartment_shape_types>(i);
  } else if (field == f::aft_fwd_and_number) {
    read_frustum_number(d, text);
  } else if (field == f::external_filename) {
    shape->external_file_name = text;
  }
}

void read_reference_plane_field(imported_layout& d, std::int32_t field, const std::string& text) {
  RV_reference_plane_class* plane = d.reference_plane;
  if (!plane) return;
  // References between reference planes are collected as well, so that a missing link further up a
  // chain is also found by the check.
  if (read_equation_field(field, f::reference_plane_equation, text, plane->equation, &d.referenced_planes)) return;
  switch (field) {
    case f::reference_plane_ID:
      plane->ID = text_to_integer(text);
      break;
    case f::reference_plane_name:
      plane->name = text;
      break;
    case f::reference_plane_GUID:
      plane->GUID = text_to_GUID(text);
      break;
    case f::reference_plane_abbreviation:
      plane->abbreviation = text;
      break;
    default:
      break;
  }
}

// Routes a value by the range its number falls in. Numbers outside these ranges, such as those of
// the deleted planes and the special points, are passed over, as are values that arrive before an
// object of their kind has begun.
void read_value(imported_layout& d, std::int32_t field, const std::string& text) {
  if (field >= f::physical_plane_ID && field <= f::xcluded) {
    if (d.plane) read_physical_plane_field(d.vertex, *d.plane, text, field);
    // `read_physical_plane_field` has no set to record references in, so the GUID is collected
    // here, once a field of the position group has left the distance measured from a plane. The
    // set absorbs the repeats.
    if (d.plane && in_group(field, f::physical_plane_equation, f::equation_size) &&
        field >= f::d_position(f::physical_plane_equation) &&
        d.plane->plane_definition.distance.kind == RV_oneindig_type::by_GUID)
      d.referenced_planes.insert(d.plane->plane_definition.distance.reference_GUID());
  } else if (field >= f::compartment_ID && field < f::special_points) {
    read_compartment_field(d, field, text);
  } else if (field > f::subcompartment_shape && field < f::reference_planes) {
    read_shape_field(d, field, text);
  } else if (field > f::reference_plane && field < f::content_categories) {
    read_reference_plane_field(d, field, text);
  } else if ((field == f::category_content_ID || field == f::category_name) && !d.categories.empty()) {
    gewichtsgroep_type& category = d.categories.back();
    if (field == f::category_content_ID)
      category.nummer = text_to_integer(text);
    else
      category.naam = text;
  }
}

double dot3(const vector_type0& a, const vector_type0& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// The plane constant to which the model will resolve a plane's distance once the document's reference planes are its
/// own, as its resolution walks the chain of planes: `b` ends as the normal of the plane that the distance is measured
/// from. Nothing when a plane of the chain is not in the document; a chain that comes back to a plane ends there.
std::optional<double> resolved_constant(const RV_extended_real_type& e, const imported_layout& d, vector_type0& b,
                                        std::vector<GUID_type>& met) {
  // End of the chain: a distance that is not measured from a named plane is already the constant,
  // and `b` keeps the normal that the caller set.
  if (e.kind != RV_oneindig_type::by_GUID) return e.value;
  const GUID_type guid = e.reference_GUID();
  // Without this stop, two planes that are measured from each other would recurse for ever. The
  // result is then the bare distance that `read_position_field` stored as resolved.
  if (std::ranges::find(met, guid) != met.end()) return e.resolved;
  const auto named = std::ranges::find_if(d.reference_planes, [&](const auto& plane) { return plane->GUID == guid; });
  if (named == d.reference_planes.end()) return std::nullopt;
  met.push_back(guid);
  const RV_reference_plane_equation_type& reference = (*named)->equation;
  // Set before the recursion, so that it holds this plane's own normal if the chain ends here and
  // the product below becomes 1 for a unit normal.
  b = reference.normal;
  const std::optional<double> constant = resolved_constant(reference.distance, d, b, met);
  if (!constant) return std::nullopt;
  // Take a plane 2 m from R, R 3 m from Q and Q at 10 m, all with the same unit normal. The inner
  // call gives 3 * 1 + 10 = 13 for R, and the outer one 2 * 1 + 13 = 15.
  const double resolved = e.value * dot3(reference.normal, b) + *constant;
  b = reference.normal;
  return resolved;
}

/// The absolute equation (n, d) of each plane of the document, where the model will put it.
std::vector<vector_type0> resolved_plane_equations(const imported_layout& d) {
  // Gets one entry for each plane in list order, with an all-zero equation where the chain is
  // broken, so that entries and planes keep matching by index.
  std::vector<vector_type0> equations;
  for (const auto& plane : d.planes) {
    RV_reference_plane_equation_type& definition = plane->plane_definition;
    if (definition.distance.kind != RV_oneindig_type::by_GUID) {
      equations.push_back(RV_plane_equation(definition));
      continue;
    }
    // Only a starting value: `resolved_constant` sets it before it is used.
    vector_type0 b = vector_all_zero();
    std::vector<GUID_type> met;
    const std::optional<double> constant = resolved_constant(definition.distance, d, b, met);
    const vector_type0& n = definition.normal;
    // A plane that names no reference plane of the document is a fault of its own.
    equations.push_back(constant ? vector_make(n.x, n.y, n.z, *constant) : vector_all_zero());
  }
  return equations;
}

}  // namespace

void read_position_field(std::int32_t relative, std::string_view text, RV_extended_real_type& value, double magnitude,
                         std::set<GUID_type>* referenced) {
  if (relative == 1) {
    // Upper case and no spaces, so that "- inf" is recognised as well as "-INF".
    std::string upper = to_upper(text);
    remove_spaces(upper);
    // Remembered because the branches below overwrite the kind. If the plane's GUID was read
    // before the distance, the position must go on being measured from that plane.
    const bool by_GUID = value.kind == RV_oneindig_type::by_GUID;
    // Tested before "INF", which this text also contains.
    if (upper.find("-INF") != std::string::npos) {
      value.kind = RV_oneindig_type::minus_infinite;
      value.value = -magnitude;
    } else if (upper.find("INF") != std::string::npos) {
      value.kind = RV_oneindig_type::plus_infinite;
      value.value = magnitude;
    } else {
      value.kind = RV_oneindig_type::finite;
      value.value = text_to_real(upper);
    }
    // An infinite distance from a named plane thus keeps only its magnitude, as an ordinary offset
    // from that plane.
    if (by_GUID) value.kind = RV_oneindig_type::by_GUID;
    value.reference = absolute_reference;
    value.resolved = value.value;
    time_stamp_clear(value.resolved_at);
  } else if (relative == 2) {
    // The value is left alone, so a distance that was read earlier becomes the offset from this
    // plane.
    value.kind = RV_oneindig_type::by_GUID;
    value.set_reference_GUID(text_to_GUID(text));
    time_stamp_clear(value.resolved_at);
    if (referenced) referenced->insert(value.reference_GUID());
  }
}

void read_physical_plane_field(FV_boundary_contour_vertex_class* vertex, FV_physical_plane_class& plane,
                               std::string_view text, std::int32_t field) {
  if (read_equation_field(field, f::physical_plane_equation, text, plane.plane_definition, nullptr)) return;
  // The document's times are in UTC and the model's stamps are local; a text that is no time
  // leaves the stamp unchanged.
  const auto time = [&](FILETIME& stamp) {
    if (const auto utc = text_to_time_stamp(text)) stamp = utc_to_local_time_stamp(*utc);
  };
  switch (field) {
    case f::physical_plane_ID:
      plane.ID = text_to_integer(text);
      return;
    case f::physical_plane_name:
      plane.name = std::string(text);
      return;
    case f::last_modification_time:
      time(plane.last_modification_time);
      return;
    case f::last_synchronization_time:
      time(plane.last_synchronization_time);
      return;
    case f::physical_plane_GUID:
      plane.GUID = text_to_GUID(text);
      return;
    default:
      break;
  }
  // The fields from here on belong to a contour vertex, while the plane's own fields above have
  // returned and need none.
  if (!vertex) return;
  switch (field) {
    case f::vertex_plane_ID_1:
      vertex->plane_ID_1 = text_to_integer(text);
      break;
    case f::vertex_plane_ID_2:
      vertex->plane_ID_2 = text_to_integer(text);
      break;
    case f::vertex_plane_GUID_1:
      vertex->plane_GUIDs[0] = text_to_GUID(text);
      break;
    case f::vertex_plane_GUID_2:
      vertex->plane_GUIDs[1] = text_to_GUID(text);
      break;
    case f::xcluded:
      // Clamped to the states 0 to 2 before the narrowing cast, so that a text such as 300 gives 2
      // rather than wrapping round.
      vertex->vertex_state = static_cast<std::uint8_t>(std::clamp(text_to_integer(text), 0, 2));
      break;
    default:
      break;
  }
}

// The callbacks hold a reference to `document`, which must therefore outlive them and stay in
// place while the reader runs.
xml_callbacks layout_document_callbacks(imported_layout& document, const xml_report& report) {
  xml_callbacks callbacks;
  callbacks.begin = [&document](const xml_occurrence& at) { begin_element(document, at); };
  callbacks.value = [&document](const xml_occurrence& at, const std::string& text) {
    read_value(document, at.field_number, text);
  };
  callbacks.report = report;
  return callbacks;
}

void check_imported_layout(imported_layout& d) {
  // Exactly 40 categories still pass; the count includes empty ones that were added to reach a
  // higher occurrence.
  if (std::ssize(d.categories) > maximum_content_categories) {
    d.faults.push_back(
        fmt::format("{} {}", translate("More design content categories than the settings hold:"), d.categories.size()));
  }
  for (const auto& compartment : d.compartments) {
    for (const auto& s : compartment->subcompartments) {
      const auto wanted = d.shape_of.find(s.get());
      // A GUID that several shapes carry names the last of them, as the newest of the chain.
      const auto shape = wanted == d.shape_of.end()
                             ? d.shapes.rend()
                             : std::find_if(d.shapes.rbegin(), d.shapes.rend(),
                                            [&](const auto& candidate) { return candidate->GUID == wanted->second; });
      // Reached both when the subcompartment gave no shape GUID and when no shape has the one it
      // gave.
      if (shape == d.shapes.rend()) {
        d.faults.push_back(
            fmt::format("{} {}", translate("A subcompartment names no shape of the document in"), compartment->name));
      } else {
        // Ownership is shared: subcompartments that name the same GUID get the same shape object,
        // not copies.
        s->shape = *shape;
      }
    }
  }
  // The distances are judged on resolved equations, because planes measured from different
  // reference planes can still coincide in the ship.
  if (const std::optional<std::string> refusal = FV_planes_too_near_each_other(d.planes, resolved_plane_equations(d)))
    d.faults.push_back(*refusal);
  // Gathered only now, since a reference plane's GUID field replaces the provisional one it was
  // made with. Both collections are sets, so a missing GUID gives one fault however many positions
  // name it.
  std::set<GUID_type> present;
  for (const auto& plane : d.reference_planes) present.insert(plane->GUID);
  for (const GUID_type& guid : d.referenced_planes) {
    if (!present.contains(guid))
      d.faults.push_back(
          fmt::format("{} {}", translate("No reference plane of the document has the GUID"), GUID_to_text(guid)));
  }
}

}  // namespace sombrelk
