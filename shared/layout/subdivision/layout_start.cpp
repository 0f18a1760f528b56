/*
 * Starts and closes the layout model of a ship, processes a layout once it has been read, and
 * answers geometric questions from the subdivision tree at `BSP_tree_root`. `LL_start_layout`
 * installs the object through which the compartment library queries that tree, then makes the hull
 * envelopes and builds the tree; `process_loaded_layout` regenerates it for the planes and
 * compartments of a file. The plane contour functions gather polygons from the tree's nodes and
 * leaves and clip them to a hull section, which comes from the cache `hull_sections`. That cache
 * and the flag `layout_started` last until `LL_close_ship_model`, which has to run before a start
 * for another ship takes effect.
 */
#include "layout/subdivision/layout_start.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/project/relative_names.hpp"
#include "base/text/translation.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/types/palette.hpp"
#include "base/user_port.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"
#include "brep/shapes/copy.hpp"
#include "brep/shapes/primitives.hpp"
#include "brep/shapes/transform.hpp"
#include "compat/errors.hpp"
#include "geom/matrix.hpp"
#include "geom/plane.hpp"
#include "geom/polygon_clip.hpp"
#include "hull/models/parts.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/decomposition.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/openings_table.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/regeneration.hpp"
#include "shipdata/openings/openings_file.hpp"

namespace sombrelk {

namespace {

// Set at the beginning of a start, so a start that stops early for want of a hull counts as well;
// only closing the ship clears it.
bool layout_started = false;

// The plane is kept as it was asked for, since later requests are compared with it, and the
// polygon with its tags already set.
struct cached_section {
  vector_type0 plane;
  Tpoly_polygon polygon;
};
std::vector<cached_section> hull_sections;

/// Tags of polygon vertices: those of the polygon clipped to the hull, and the hull section's.
constexpr std::int32_t clipped_tag = -177;
constexpr std::int32_t hull_section_tag = -77;
/// The tolerance of the clips of plane polygons (m).
constexpr double contour_tolerance = 1e-5;

/// Two planes share a hull section when their normals agree this closely ...
constexpr double same_section_cosine = 0.9999999999;
/// ... and their constants within this (m).
constexpr double section_tolerance = 0.0001;
/// A face lies in a plane when their normals agree this closely and their offsets within this (m).
constexpr double linked_face_cosine = 0.9999;
// The cosine limit of 0.9999 allows normals to differ by about 0.8 degrees, much wider than the
// limit for sharing a hull section.
constexpr double linked_face_offset = 0.001;

/// The names of the object types, singular and plural.
struct object_type_names {
  const char* name;
  const char* plural;
};
// Indexed by object type, so the order here has to stay in step with `default_colours` and
// `last_object_type`. A null plural makes the singular serve for both.
constexpr object_type_names object_types[] = {
    {"Surface model of the hull", "Hull lines"},
    {"Curve model of the hull", "Hull lines"},
    {"Reference plane", "Reference planes"},
    {"Physical transverse plane", "Physical transverse planes"},
    {"Physical longitudinal plane", "Physical longitudinal planes"},
    {"Physical horizontal plane", "Physical horizontal planes"},
    {"Physical angled plane", "Physical angled planes"},
    {"Compartment", "Compartments"},
    {"Piping (general)", "Piping"},
    {"Special point", "Special points"},
    {"Sounding pipe", "Sounding pipes"},
    {"Containerslot", "Containerslots"},
    {"Overlap compartments", nullptr},
};

// Divides the constant along with the normal, so that it becomes a distance and two planes can be
// compared in metres: (0, 0, 2, -6) becomes (0, 0, 1, -3). The normal must not be zero, for its
// length is the divisor.
vector_type0 unit_normal_plane(const vector_type0& plane) {
  const double length = vector_length(vector_make(plane.x, plane.y, plane.z, 0));
  return vector_make(plane.x / length, plane.y / length, plane.z / length, plane.w / length);
}

// The polygon is taken by value, so tagging leaves the caller's copy alone. Tagging comes before
// the clip, so that the two polygons enter it with different tags: -177 for this one and -77 for
// the hull section.
Tpoly_polygon clip_to_hull_section(const vector_type0& plane, Tpoly_polygon polygon) {
  LL_tag_polygon_vertices(polygon, clipped_tag);
  return poly_polygon_clip_eps(clip_operation::intersection, LL_hull_section_polygon(plane), polygon,
                               contour_tolerance);
}

// Brings every loop of the face into the frame's coordinates and drops the third one, so the face
// has to lie in the plane of the frame or parallel to it. Faces brought into the same frame can be
// clipped against each other.
Tpoly_polygon face_polygon_in(const face_type* face, const plane_frame& frame) {
  Tpoly_polygon polygon;
  for (const loop_type* loop : loops_of(face)) {
    Tpoly_vertex_list contour;
    for (const halfedge_type* h : halfedges_of(loop)) {
      const vector_type0 q = matrix_times_vector(frame.to_plane, h->vertex->point);
      contour.vertices.push_back({q.x, q.y});
    }
    // A face has one outer loop; each other loop bounds a hole in it.
    contour.hole = loop != face->outer_loop();
    polygon.contours.push_back(std::move(contour));
  }
  return polygon;
}

// Both pointers are borrowed from the model and own nothing. The compartment is null for a face of
// a leaf that no subcompartment owns.
struct face_on_plane {
  const face_type* face;
  const CP_compartment_class* compartment;
};

/// The faces of the leaves below `subtree` that a node of the plane cut: a face knows the node whose cut made it. A
/// coplanar plane's faces lie in the same place and belong to that plane alone.
std::vector<face_on_plane> collect_faces_on_plane(BSP_node_type* subtree, const FV_physical_plane_class& plane) {
  // Faces record the cutting node as an integer, so the plane's nodes are put in the set as
  // integers too.
  std::unordered_set<std::intptr_t> cuts;
  for (const BSP_node_type* node : plane.leaf_nodes) cuts.insert(reinterpret_cast<std::intptr_t>(node));
  std::vector<face_on_plane> found;
  BSP_for_each_node(subtree, [&](BSP_node_type& node) {
    if (!node.is_leaf() || !node.space_solid.solid) return;
    // The owner is consulted only for a leaf marked as owned; whoever releases a leaf therefore
    // has to change its kind together with its owner.
    const CP_compartment_class* compartment =
        node.soort == BSP_soort_node::owned_leaf ? CP_compartment_of_subcompartment(node.owner) : nullptr;
    for (const face_type* face : faces_of(node.space_solid.solid.get())) {
      if (cuts.contains(face->face_klasse)) found.push_back({face, compartment});
    }
  });
  return found;
}

/// The first default colours of the object types: a colour, or a number of the framework's palette.
struct default_colour {
  // A palette number of 0 or higher takes precedence over the four floats; -1 means that the
  // floats count.
  float red, green, blue, opacity;
  int palette = -1;
};
constexpr float by_255(float value) { return value / 255.0f; }
// One row for each object type, in the order of `object_types`. The array's size is fixed, so a
// row left out at the end would compile and give a fully transparent black.
const default_colour default_colours[last_object_type + 1] = {
    {0.6f, 0.6f, 0.6f, 0.65f},
    {0.6f, 0.6f, 0.6f, 1.0f},
    {1.0f, 0.45f, 0.45f, 0.35f},
    {0, 0, 0, 1.0f, 7},
    {0, 0, 0, 1.0f, 12},
    {0.2f, 1.0f, 1.0f, 1.0f},
    {0.9f, 0.9f, 0.1f, 1.0f},
    {by_255(27), by_255(122), by_255(29), 0.7f},
    {by_255(128), 0.0f, 1.0f, 1.0f},
    {0, 0, 0, 1.0f, 14},
    {0, 0, 0, 1.0f, 12},
    {0, 0, 0, 1.0f, 10},
    {0, 0, 0, 1.0f, 1},
};

/// Hull, plane and piping types are shown at first; reference planes, container slots and overlaps are not.
bool shown_at_first(std::uint8_t type) { return type != 2 && type != 11 && type != 12; }

// The order of the steps matters, as later ones copy what earlier ones wrote. Type 0 starts with
// colour (0.6, 0.6, 0.6, 0.65); its `view_set[1]` copies that and becomes (1, 1, 0, 0.65);
// `view_set[0]` copies this in turn and ends as (0, 0, 0, 0.65).
void set_view_defaults() {
  LL_layout_view_type& view = LL_layout_view;
  for (std::uint8_t type = 0; type <= last_object_type; ++type) {
    LL_object_type_entry& entry = view.object_types[type];
    entry.name = LL_object_type_name(type, false);
    LL_sanitise_name(entry.name);
    entry.flags = {shown_at_first(type), shown_at_first(type)};
  }
  view.count = 5;
  const std::uint8_t first_entries[] = {5, 2, 4, 6, 8};
  // `entries` is numbered from 1 and the local array from 0, hence the shift by one.
  for (int i = 1; i <= 5; ++i) view.entries[i] = first_entries[i - 1];
  for (std::uint8_t type = 0; type <= last_object_type; ++type) {
    const default_colour& c = default_colours[type];
    if (c.palette >= 0) {
      LL_set_object_type_palette_colour(0, type, c.palette);
    } else {
      LL_set_object_type_colour(0, type, c.red, c.green, c.blue, c.opacity);
    }
  }
  for (std::uint8_t type = 0; type <= last_object_type; ++type) {
    LL_object_type_entry& entry = view.object_types[type];
    // Variant 0 has to be complete for every type here, because it is the source of the other
    // colour and of the view set.
    entry.colour[1] = entry.colour[0];
    entry.view_set[1] = entry.colour[0];
  }
  // Comes after the copying, so it changes only the second colour of type 7; the view sets of that
  // type keep the first colour.
  LL_set_object_type_colour(1, 7, by_255(66), by_255(213), by_255(69), 0.7f);
  for (const int type : {0, 1}) LL_set_object_type_vector(1, type, 1, 1, 0);
  for (const int type : {3, 4, 5, 6}) LL_set_object_type_vector(1, type, by_255(55), 0, 1);
  for (std::uint8_t type = 0; type <= last_object_type; ++type) {
    // Carries the vectors just set for types 0, 1 and 3 to 6 over to the first variant; for the
    // other types both already hold or receive the first colour.
    view.object_types[type].view_set[0] = view.object_types[type].view_set[1];
  }
  // Has to follow the copy above, which would otherwise overwrite these zeros.
  for (const int type : {0, 1}) LL_set_object_type_vector(0, type, 0, 0, 0);
}

}  // namespace

void geimplementeerde_BSP_functies_class::release_subcompartment_leaves(CP_subcompartment_class& subcompartment) {
  BSP_release_leaves_of(BSP_tree_root.get(), subcompartment);
}

// True means that the shape needs no conversion or has become a frustum; false that it is still
// derived from the planes, either because its point leads to no space or because the space is not
// a single frustum.
bool geimplementeerde_BSP_functies_class::convert_shape_to_coordinates(CP_subcompartment_class& s, bool release_leaf) {
  using enum CP_subcompartment_shape_types;
  if (!s.shape || !s.shape->is(shapetype_derived_from_physical_planes)) return true;
  BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), s);
  // Without a space there is nothing to describe by coordinates: the shape stays derived.
  if (!leaf || !leaf->space_solid.solid) return false;
  // Classifying takes the seams out of the solid: the leaf keeps its own.
  const owned_solid copy = clone_solid(leaf->space_solid.solid.get());
  CP_classify_into(copy.get(), {.set_frustum_kind = true}, *s.shape);
  s.shape->side = zijde_type::no_specific_side;
  CP_normalise_frustum(*s.shape);
  if (!is_single_frustum(s.shape->frustum_kind)) {
    // The classification is given the subcompartment's own shape to fill in, so the type is put
    // back explicitly when the result cannot be used.
    s.shape->shape_type = shapetype_derived_from_physical_planes;
    return false;
  }
  s.shape->shape_type = shapetype_frustum;
  CP_touch_subcompartment_shape(s);
  // The leaf was found by a point and may belong to another subcompartment, whose ownership has to
  // stay. Owner and kind change together, as readers of the tree look at the owner only when the
  // kind says there is one.
  if (release_leaf && leaf->owner == &s) {
    leaf->owner = nullptr;
    leaf->soort = BSP_soort_node::free_leaf;
  }
  return true;
}

// The caller holds the look-up object without knowing its type; the shared pointer still destroys
// it properly when the last holder lets go.
std::shared_ptr<void> geimplementeerde_BSP_functies_class::quick_space_lookups() {
  return std::make_shared<BSP_leaf_lookup>();
}

// The result points into the leaf, which remains the tree's; null means that no leaf was found.
RV_solid_en_tijd_opslag_type* geimplementeerde_BSP_functies_class::space_of_subcompartment(
    const CP_subcompartment_class& subcompartment) {
  BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), subcompartment);
  return leaf ? &leaf->space_solid : nullptr;
}

// Gives one entry for each subcompartment, in the order asked, null where there is no leaf. The
// entries point into the tree's leaves and are not the caller's to delete.
std::vector<RV_solid_en_tijd_opslag_type*> geimplementeerde_BSP_functies_class::spaces_of_subcompartments(
    std::span<const CP_subcompartment_class* const> subcompartments) {
  BSP_node_type* root = BSP_tree_root.get();
  // What the look-ups and the tree tell by reading alone is found side by side; the rest in turn, in the order
  // asked, as a look-up that walks the tree or resolves a point changes what it reads.
  std::vector<std::optional<BSP_node_type*>> read(subcompartments.size());
  constexpr std::size_t block = 256;
  // Rounds the number of blocks up: 600 subcompartments make 3 blocks, the last running from 512
  // to 600, and none make 0. Each task writes only the elements of its own block, so no lock is
  // needed.
  parallel_for((read.size() + block - 1) / block, [&read, &subcompartments, root](std::size_t b) {
    for (std::size_t k = b * block; k < std::min(read.size(), (b + 1) * block); ++k) {
      read[k] = BSP_leaf_found_by_reading(root, *subcompartments[k]);
    }
  });
  std::vector<RV_solid_en_tijd_opslag_type*> spaces(subcompartments.size(), nullptr);
  for (std::size_t k = 0; k < read.size(); ++k) {
    // An empty optional means that reading alone gave no answer and the full look-up has to run.
    // One that holds null is an answer in itself: there is no leaf.
    BSP_node_type* leaf = read[k] ? *read[k] : BSP_leaf_containing_point(root, *subcompartments[k]);
    if (leaf) spaces[k] = &leaf->space_solid;
  }
  return spaces;
}

void LL_start_layout(bool /*start*/) {
  if (layout_started) return;
  layout_started = true;
  BSP_install_functions(std::make_unique<geimplementeerde_BSP_functies_class>());
  read_openings_of_ship();
  set_view_defaults();
  CP_refresh_times_after_body_change();
  CP_include_hull_in_extents(true);
  // Without a hull the extent box is still empty: a subdivision of it would be six planes 1e10 m away.
  const vector_type0 size = vector_subtract(ship_extents.maximum, ship_extents.minimum);
  if (!(size.x > 0 && size.y > 0 && size.z > 0)) return;
  LL_make_hull_envelope(LL_exact_hull_envelope, 0);
  LL_make_hull_envelope(LL_wide_hull_envelope, static_cast<float>(LL_envelope_margin));
  BSP_build_subdivision(BSP_tree_root, FV_physical_plane_list);
  // Follows the building of the subdivision, because linking walks the nodes of the tree.
  LL_link_faces_to_planes(LL_exact_hull_envelope.get());
}

void LL_close_ship_model() {
  CP_close_ship();
  release_openings();
  ship_openings().aantal_openingen = 0;
  layout_started = false;
  // The sections are those of the ship that closes: the next one has a hull of its own.
  hull_sections.clear();
}

namespace {

// The base is a name without extension; either of the two files is enough.
bool hull_form_exists(const std::string& base) { return file_exists(base + ".hyd") || file_exists(base + ".frames"); }

/// A shape read from a file whose file is gone is pointed at one of that name in the ship's folder, when there is
/// one; the report says what was found either way.
void check_external_shape_file(CP_subcompartment_class& s, std::string& report) {
  if (!s.shape || !s.shape->is(CP_subcompartment_shape_types::shapetype_external_file)) return;
  CP_subcompartment_shape_type& shape = *s.shape;
  if (hull_form_exists(expand_file_name(shape.external_file_name))) return;
  const CP_compartment_class* compartment = CP_compartment_of_subcompartment(&s);
  // The search works on a copy, so the shape keeps its old name unless a hull form is really
  // found.
  std::string candidate = shape.external_file_name;
  const resolved_hull_name resolved = resolve_file_next_to_ship(candidate, false);
  const std::string line = translate("At compartment \"") + (compartment ? std::string(compartment->name) : "") +
                           translate("\", subcompartment \"") + std::string(shape.name) + "\"";
  if (hull_form_exists(resolved.work)) {
    report += line + "\r\n" + resolved.notice + "\r\n\r\n";
    shape.external_file_name = candidate;
  } else {
    report += line + translate("file") + "\r\n" + std::string(shape.external_file_name) +
              translate("is used. However, this does not exist.") + "\r\n\r\n";
  }
}

}  // namespace

// `progress` has to hold a function, as calling an empty `std::function` throws. The report is
// returned whether or not it is shown, and an empty one opens no window.
std::string process_loaded_layout(bool assign_free_spaces, bool show_report,
                                  const std::function<void(std::string_view, int)>& progress) {
  RV_refresh_reference_planes();
  CP_refresh_after_reading();
  FV_resolve_physical_planes();
  // A layout that already holds such a pair keeps both planes, for they are the user's; the user is told.
  if (const std::optional<std::string> pair = FV_planes_too_near_each_other(FV_physical_plane_list)) {
    Y_message(
        *pair + " " + translate("The layout keeps both planes, and the spaces between them may be off in volume."),
        message_kind::informative);
  }
  std::string report;
  // Runs before the regeneration, so that the subdivision is rebuilt with the file names already
  // put right.
  CP_for_each_subcompartment_of_all([&report](CP_subcompartment_class& s) { check_external_shape_file(s, report); });
  progress("", 0);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::keep, false, nullptr);
  progress("", 0);
  FV_flag_lost_contour_vertices_all();
  progress("", 0);
  if (assign_free_spaces) {
    BSP_assign_free_spaces(nullptr);
    CP_for_each_compartment([](CP_compartment_class& c) { c.group_flag = 0; });
    CP_sync_group_flags();
  }
  // Counted only after the free spaces have been given out, so that compartments made for them are
  // included.
  CP_recount_shape_usage();
  CP_refresh_times_after_body_change();
  progress("", -1);
  if (show_report && !report.empty()) {
    Y_show_text_read_only(translate("Report on incorrect or corrected compartment definitions"), report, 95, 25);
  }
  return report;
}

// Searches the cached sections from the newest back and computes one only when none fits. The
// caller gets a copy and may change it freely. A miss appends to the shared list, so calls have to
// come one at a time.
Tpoly_polygon LL_hull_section_polygon(const vector_type0& plane) {
  for (auto cached = hull_sections.rbegin(); cached != hull_sections.rend(); ++cached) {
    const double cosine = vector_dot_product(vector_make(cached->plane.x, cached->plane.y, cached->plane.z, 0),
                                             vector_make(plane.x, plane.y, plane.z, 0));
    // The dot product is a cosine only if both normals have unit length. The sign counts: (0, 0,
    // -1, 3) is the same plane as (0, 0, 1, -3) but gives -1 and gets a section of its own. With
    // equal normals, constants -3 and -3.00005 share a section, -3 and -3.0002 do not.
    if (cosine > same_section_cosine && std::abs(plane.w - cached->plane.w) < section_tolerance) return cached->polygon;
  }
  Tpoly_polygon polygon = integ_plane_section(layout_hull(), plane);
  LL_tag_polygon_vertices(polygon, hull_section_tag);
  // Only computed sections are stored. A plane served from the cache adds no entry, so the
  // tolerance is always measured from a plane that was really cut and cannot creep along a row of
  // close planes.
  hull_sections.push_back({plane, polygon});
  return polygon;
}

double LL_section_tolerance() { return section_tolerance; }

// Replaces whatever solid the caller held. Half of the extra size goes to each side: an extent
// from 0 to 100 with a margin of 10 gives a scale of 110 and an offset of -5, thus a box from -5
// to 105.
void LL_make_hull_envelope(owned_solid& solid, float margin) {
  solid.reset();
  solid = make_unit_cube_solid(fmt::format("Envelop romp + {:3.2f} %", margin));
  vector_type0 scale = vector_zero();
  vector_type0 offset = vector_zero();
  for (int axis = 0; axis < 3; ++axis) {
    const auto d = static_cast<float>(ship_extents.maximum[axis] - ship_extents.minimum[axis]);
    const double s = static_cast<double>(d) * margin / 100;
    scale[axis] = d + s;
    offset[axis] = ship_extents.minimum[axis] - s / 2;
  }
  // Rows times the matrix: scaled first, then moved.
  transform_solid(solid.get(),
                  matrix_transpose(matrix_product(translation_matrix(vector_make(offset.x, offset.y, offset.z, 0)),
                                                  scaling_matrix(vector_make(scale.x, scale.y, scale.z)))));
  // The modeller's tidying, which works to a tenth of a millimetre.
  check_coinciding_opposite_faces(solid.get());
}

// Compares each face with the plane of every node that has one. The links are plain pointers to
// nodes, so they hold only as long as those nodes exist.
void LL_link_faces_to_planes(solid_type* solid) {
  if (!solid) return;
  for (face_type* face : faces_of(solid)) {
    // A face that already has a link keeps it, also when the solid is passed in again.
    if (face->aux_ref_1()) continue;
    const vector_type0 own = unit_normal_plane(face_equation(face));
    BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
      if (!node.physical_plane) return;
      const vector_type0 e = unit_normal_plane(FV_absolute_plane_equation(*node.physical_plane));
      const double cosine = own.x * e.x + own.y * e.y + own.z * e.z;
      // The absolute value lets a face match whose normal points the opposite way. Both planes
      // were brought to unit normals first; otherwise neither the cosine nor the offsets could be
      // held against fixed limits.
      if (std::abs(cosine) > linked_face_cosine &&
          std::abs(plane_signed_offset(own) - plane_signed_offset(e)) < linked_face_offset) {
        face->extras().aux_ref_1 = &node;
      }
    });
  }
}

// Type 12 has no plural of its own and gives its singular name for both.
std::string LL_object_type_name(std::uint8_t type, bool plural) {
  if (type >= std::size(object_types)) return {};
  const object_type_names& names = object_types[type];
  return translate(plural && names.plural ? names.plural : names.name);
}

void LL_set_object_type_colour(int variant, int type, float red, float green, float blue, float opacity) {
  LL_layout_view.object_types[type].colour[variant] = {red, green, blue, opacity};
}

// Leaves the fourth value as it was; after the defaults are set, that is the opacity copied from
// the first colour.
void LL_set_object_type_vector(int variant, int type, float e1, float e2, float e3) {
  std::array<float, 4>& set = LL_layout_view.object_types[type].view_set[variant];
  set[0] = e1;
  set[1] = e2;
  set[2] = e3;
}

void LL_set_object_type_palette_colour(int variant, int type, int number) {
  require(number >= 0 && number < palette_size, "a palette colour is numbered 0 to 23");
  // The last colour of the palette is the background of new windows, black unless a window program changed it.
  const palette_rgb c =
      number < palette_size - 1 ? fixed_palette_colours[static_cast<std::size_t>(number)] : palette_rgb{};
  LL_set_object_type_colour(variant, type, static_cast<float>(c.red / 255.0), static_cast<float>(c.green / 255.0),
                            static_cast<float>(c.blue / 255.0), 1.0f);
}

// "Piping (general)" becomes "Piping-general". The cut comes last, so characters that are dropped
// do not count towards the 30.
void LL_sanitise_name(std::string& text) {
  std::string clean;
  for (const char c : text) {
    if (c == ' ' || c == '\\' || c == '/') {
      clean += '-';
    } else if (c != '\'' && c != '(' && c != ')') {
      clean += c;
    }
  }
  text = clean.substr(0, 30);
}

void LL_tag_polygon_vertices(Tpoly_polygon& polygon, std::int32_t tag) {
  for (Tpoly_vertex_list& contour : polygon.contours) {
    for (Tpoly_vertex& v : contour.vertices) v.tag = tag;
  }
}

// The tag, and not the hole flag, tells which loop the contour came from; the flag is left at its
// default.
Tpoly_polygon LL_loop_to_polygon(const loop_type* loop, const matrix_4x4& to_plane) {
  Tpoly_vertex_list contour;
  std::int32_t place = 0;
  // Counts the loops that precede this one in the face's list, so the first gets 0 and the third
  // gets 2.
  for (const loop_type* l = loop->face->loops; l && l != loop; l = l->next) ++place;
  for (const halfedge_type* h : halfedges_of(loop)) {
    const vector_type0 q = matrix_times_vector(to_plane, h->vertex->point);
    contour.vertices.push_back({q.x, q.y, place});
  }
  // The copy closes the contour and carries the same tag. A loop without vertices has no first one
  // to repeat.
  if (!contour.vertices.empty()) contour.vertices.push_back(contour.vertices.front());
  return Tpoly_polygon{{std::move(contour)}};
}

doorsnedes_type LL_loop_to_sections(const loop_type* loop) {
  een_doorsnede_type section;
  for (const halfedge_type* h : halfedges_of(loop)) section.push_back(h->vertex->point);
  if (!section.empty()) section.push_back(section.front());
  return {section};
}

// The whole extent is the union of the faces that the plane's nodes cut. The separating part is
// built from pairs of faces on either side of each node: where two faces of different compartments
// overlap, that overlap is added. A plane without nodes gives an empty polygon in both modes.
Tpoly_polygon FV_plane_contour_in_plane(FV_physical_plane_class& plane, plane_contour_mode mode) {
  if (plane.leaf_nodes.empty()) return {};
  const vector_type0 equation = FV_absolute_plane_equation(plane);
  const plane_frame frame = transformation_matrix(equation);
  Tpoly_polygon contour;
  if (mode == plane_contour_mode::whole_extent) {
    std::vector<Tpoly_polygon> polygons;
    polygons.reserve(plane.leaf_nodes.size());
    for (const BSP_node_type* node : plane.leaf_nodes) polygons.push_back(BSP_face_polygon(*node));
    std::vector<const Tpoly_polygon*> faces;
    // The pointers are taken only once the vector is full, as growth of the vector could move the
    // polygons they refer to.
    for (const Tpoly_polygon& polygon : polygons) faces.push_back(&polygon);
    contour = FV_unite_polygons(faces);
  } else {
    for (BSP_node_type* node : plane.leaf_nodes) {
      const std::vector<face_on_plane> a = collect_faces_on_plane(node->positive_child.get(), plane);
      const std::vector<face_on_plane> b = collect_faces_on_plane(node->negative_child.get(), plane);
      for (const face_on_plane& fa : a) {
        for (const face_on_plane& fb : b) {
          // Faces of two subcompartments of one compartment do not count as separated, nor do two
          // free spaces, which both have null here. A compartment against a free space does count.
          if (fa.compartment == fb.compartment) continue;
          Tpoly_polygon common = poly_polygon_clip_eps(clip_operation::intersection, face_polygon_in(fa.face, frame),
                                                       face_polygon_in(fb.face, frame), contour_tolerance);
          // The first overlap is taken over as it is, and later ones are united with it, so that
          // areas found at several nodes are not counted twice.
          contour = contour.contours.empty()
                        ? std::move(common)
                        : poly_polygon_clip_eps(clip_operation::unite, common, contour, contour_tolerance);
        }
      }
    }
  }
  return clip_to_hull_section(equation, std::move(contour));
}

// Uses the same plane equation for the way back to ship coordinates as the contour was made with.
doorsnedes_type FV_plane_contour_polygon(FV_physical_plane_class& plane, plane_contour_mode mode) {
  return doorsnedes_transform_by(FV_absolute_plane_equation(plane), FV_plane_contour_in_plane(plane, mode));
}

// Builds the whole separating contour anew at each call; only the hull section may come from the
// cache.
double FV_plane_separating_area(FV_physical_plane_class& plane) {
  return poly_polygon_area(FV_plane_contour_in_plane(plane, plane_contour_mode::separating));
}

}  // namespace sombrelk
