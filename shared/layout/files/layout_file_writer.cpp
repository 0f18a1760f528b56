#include "layout/files/detail/layout_file_writer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_operations.hpp"
#include "base/files/file_set.hpp"
#include "base/files/safe_save.hpp"
#include "base/project/project_name.hpp"
#include "base/system/developer_mode.hpp"
#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "layout/compartments/detail/decomposition.hpp"
#include "layout/compartments/detail/openings_table.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/files/detail/layout_file_names.hpp"
#include "layout/files/detail/layout_file_records.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/files/detail/layout_settings.hpp"
#include "layout/files/detail/plane_records.hpp"
#include "layout/files/detail/removed_planes_file.hpp"
#include "layout/files/detail/section_codec.hpp"
#include "layout/piping/detail/piping_file.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/tank_tables/detail/tank_table_computation.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

using shape_type = CP_subcompartment_shape_type;

/// The problem list stops growing here.
constexpr std::size_t problem_list_limit = 30000;
constexpr const char* problem_separator = " \\\\ ";
constexpr int problem_window_width = 80;
constexpr int problem_window_height = 20;

bool is_derived(const shape_type& shape) {
  return shape.is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes);
}

bool is_cut_into_pieces(const shape_type& shape) { return is_derived(shape) && !is_single_frustum(shape.frustum_kind); }

void for_each_shaped_subcompartment(const std::function<void(CP_compartment_class&, CP_subcompartment_class&)>& visit) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& subcompartment) {
      if (subcompartment.shape) visit(compartment, subcompartment);
    });
  });
}

std::int64_t stored_line_count(const CP_tanktabel_type& table) {
  return std::clamp<std::int64_t>(table.number_of_lines, 0, table.capacity());
}

/// Orients and checks every shape, and takes its number back; a shape whose piece chain the last save made loses it.
void check_shapes(layout_file_header_type& header, std::string& problems) {
  for_each_shaped_subcompartment([&](CP_compartment_class& compartment, CP_subcompartment_class& subcompartment) {
    shape_type& shape = *subcompartment.shape;
    if (is_derived(shape)) CP_free_piece_chain(shape.next_piece);
    CP_orient_frustum(shape);
    const frustum_point_check check = CP_check_frustum_points(shape);
    header.shape_check_flags[1] = check.all_y_non_positive;
    header.shape_check_flags[2] = check.symmetric;
    if (shape.inconsistent_pairs && problems.size() < problem_list_limit)
      problems += compartment.name + problem_separator + shape.name + "\r\n";
    shape.ID = -1;
    if (is_derived(shape)) shape.side = zijde_type::no_specific_side;
  });
}

/// Cuts a derived shape whose space is not one frustum into frustum pieces, behind `next_piece`.
void cut_into_pieces(CP_subcompartment_class& subcompartment) {
  shape_type& shape = *subcompartment.shape;
  CP_update_subcompartment_solid(subcompartment, update_stage::sided, update_mode::body);
  if (shape.current_solid == nullptr || !shape.current_solid->solid) return;
  CP_decompose_into_frustums(shape.current_solid->solid.get(), 0, decomposition_mode::pieces, {}, shape.next_piece);
}

/// Numbers the shapes in the order of their first use, each followed by its pieces. The shapes come back by number.
std::vector<shape_type*> number_shapes(std::int32_t& subcompartment_count) {
  // The pieces come from the spaces of the subcompartments, each found in the tree: from maps of one walk.
  const BSP_leaf_lookup lookup;
  std::vector<shape_type*> numbered;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    CP_for_each_subcompartment(compartment, [&](CP_subcompartment_class& subcompartment) {
      ++subcompartment_count;
      if (!subcompartment.shape || subcompartment.shape->ID != -1) return;
      shape_type& shape = *subcompartment.shape;
      if (is_cut_into_pieces(shape)) cut_into_pieces(subcompartment);
      numbered.push_back(&shape);
      shape.ID = static_cast<std::int32_t>(numbered.size());
      shape.number_of_pieces = 0;
      for (shape_type* piece = shape.next_piece.get(); piece != nullptr; piece = piece->next_piece.get()) {
        ++shape.number_of_pieces;
        numbered.push_back(piece);
        piece->ID = static_cast<std::int32_t>(numbered.size());
      }
    });
  });
  return numbered;
}

/// A shape record as the file holds it: a derived shape has no time of its own, since its space is the definition.
void encode_shape(shape_type& shape, ByteSink& sink) {
  const FILETIME kept = shape.modification_time;
  if (is_derived(shape)) time_stamp_clear(shape.modification_time);
  encode_section_record(shape, sink);
  shape.modification_time = kept;
}

/// The bytes of the file on their way out: records gather here and go on in pieces of about `piece_size` bytes.
class piecewise_output {
 public:
  explicit piecewise_output(const layout_file_writing& write) : write_(write) { pending_.reserve(piece_size + margin); }

  ByteSink& sink() { return pending_; }

  /// Call after each record.
  void record_done() {
    if (pending_.size() >= piece_size) pass_on();
  }

  void pass_on() {
    if (pending_.size() > 0) write_(pending_.contents());
    written_ += static_cast<std::int64_t>(pending_.size());
    pending_.clear();
  }

  std::int64_t written() const { return written_; }

 private:
  static constexpr std::size_t piece_size = std::size_t{1} << 20;
  static constexpr std::size_t margin = std::size_t{32} << 10;  ///< more than the largest record, 24,168 bytes

  const layout_file_writing& write_;
  ByteSink pending_;
  std::int64_t written_ = 0;
};

/// Where each section starts, one behind the other from the end of the header.
struct section_layout {
  std::int64_t vertices = 0;
  std::int64_t subcompartments = 0;
  std::int64_t tank_table_bytes = 0;
};

void lay_out_sections(layout_file_header_type& header, const section_layout& counts) {
  std::int64_t offset = binarySize<layout_file_header_type>;
  const auto next = [&](std::int32_t& slot, std::int64_t bytes) {
    slot = static_cast<std::int32_t>(offset);
    offset += bytes;
  };
  next(header.plane_offset, std::int64_t{header.plane_count} * header.plane_record_size);
  next(header.vertex_offset, counts.vertices * header.vertex_record_size);
  next(header.compartment_offset, std::int64_t{header.compartment_count} * header.compartment_record_size);
  next(header.subcompartment_offset, counts.subcompartments * header.subcompartment_record_size);
  next(header.shape_offset, std::int64_t{header.shape_count} * header.shape_record_size);
  next(header.reference_plane_offset, std::int64_t{header.reference_plane_count} * header.reference_plane_record_size);
  next(header.constraint_offset, std::int64_t{header.constraint_count} * header.constraint_record_size);
  next(header.project_text_offset, header.project_text_size);
  next(header.tank_table_offset, counts.tank_table_bytes);
  // The offsets are 32-bit numbers.
  if (offset > std::numeric_limits<std::int32_t>::max())
    throw recoverable_error(
        translate_sentence("The layout takes $s bytes, more than a layout file can hold", {std::to_string(offset)}));
  header.file_length = static_cast<std::int32_t>(offset);
}

/// The latest change of anything in the file: the header holds it before the records that tell it.
FILETIME latest_modification(FILETIME latest) {
  for (const auto& plane : FV_physical_plane_list)
    latest = later_time_stamp(latest, plane_record_of(*plane).last_modification_time);
  CP_for_each_compartment(
      [&](CP_compartment_class& compartment) { latest = later_time_stamp(latest, compartment.modification_time); });
  return latest;
}

void write_planes(piecewise_output& out) {
  std::int32_t vertices_before = 0;
  for (const auto& physical_plane : FV_physical_plane_list) {
    const FV_physical_plane_class& plane = *physical_plane;
    FV_physical_plane_IOtype_v2 record = plane_record_of(plane);
    // The plane keeps no mark of a vertex list apart from its vertices: a plane without any is stored without a list.
    const bool has_vertex_list = !plane.boundary_contour_vertices.empty();
    record.first_vertex = has_vertex_list ? vertices_before + 1 : 0;
    record.vertex_count = static_cast<std::int32_t>(plane.boundary_contour_vertices.size());
    encode_section_record(record, out.sink());
    out.record_done();
    vertices_before += record.vertex_count;
  }
  for (const auto& plane : FV_physical_plane_list) {
    for (const auto& vertex : plane->boundary_contour_vertices)
      encodeValue(
          FV_boundary_contour_vertex_IOtype{
              vertex->plane_ID_1, vertex->plane_ID_2, vertex->fixed, vertex->vertex_state, {}},
          out.sink());
    out.record_done();
  }
}

void write_compartments(const std::vector<shape_type*>& shapes, piecewise_output& out) {
  std::int32_t subcompartments_before = 0;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    encode_section_record(compartment, out.sink());
    const auto count = static_cast<std::int32_t>(compartment.subcompartments.size());
    const bool listed = compartment.has_subcompartment_list || count > 0;
    encodeValue(subcompartment_range{listed ? subcompartments_before + 1 : 0, listed ? count : 0}, out.sink());
    out.record_done();
    subcompartments_before += count;
  });
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (const auto& subcompartment : compartment.subcompartments) {
      encode_section_record(*subcompartment, out.sink());
      encodeValue(subcompartment->shape ? subcompartment->shape->ID : 0, out.sink());
    }
    out.record_done();
  });
  for (shape_type* shape : shapes) {
    encode_shape(*shape, out.sink());
    out.record_done();
  }
}

void write_tank_tables(piecewise_output& out) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (const auto& table : compartment.tank_tables()) {
      const std::int64_t lines = stored_line_count(*table);
      if (lines == 0) continue;
      CP_tanktabel_type fixed_part(0);
      fixed_part.time = table->time;
      fixed_part.number_of_lines = static_cast<std::int32_t>(lines);
      fixed_part.floats = table->floats;
      fixed_part.owner_ID = compartment.ID;
      fixed_part.flags = table->flags;
      fixed_part.numbers = table->numbers;
      fixed_part.reals = table->reals;
      encodeValue(fixed_part, out.sink());
      for (std::int64_t i = 0; i < lines; ++i) encodeValue(table->lines[static_cast<std::size_t>(i)], out.sink());
      out.record_done();
    }
  });
}

/// Shapes without a shape record have none in the model: the file gets a default one for each, so that every
/// subcompartment refers to a shape as readers expect.
std::vector<std::shared_ptr<shape_type>> give_shapeless_subcompartments_a_shape() {
  std::vector<std::shared_ptr<shape_type>> given;
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& subcompartment) {
    if (subcompartment.shape) return;
    subcompartment.shape = std::make_shared<shape_type>();
    given.push_back(subcompartment.shape);
  });
  return given;
}

void take_back_given_shapes(const std::vector<std::shared_ptr<shape_type>>& given) {
  CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& subcompartment) {
    if (std::find(given.begin(), given.end(), subcompartment.shape) != given.end()) subcompartment.shape.reset();
  });
}

void release_piece_chains() {
  for_each_shaped_subcompartment([](CP_compartment_class&, CP_subcompartment_class& subcompartment) {
    shape_type& shape = *subcompartment.shape;
    if (!is_derived(shape)) return;
    CP_free_piece_chain(shape.next_piece);
    shape.number_of_pieces = 0;
  });
}

/// A failure as the user knows the file: by the name that was saved, where the text may name only the hidden file
/// that was written first.
void fail(layout_save_status& status, const std::string& name, const recoverable_error& failure) {
  std::string text = failure.what();
  if (text.find("`" + name + "'") == std::string::npos) text = fmt::format("Cannot save file `{}': {}", name, text);
  if (status.failure.empty()) status.failure = text;
  if (const auto* refusal = dynamic_cast<const io_error*>(&failure))
    report_failed_save(name, io_error(text, refusal->reason));
  else
    report_failed_save(name, recoverable_error(text));
}

/// A layout project file that could not be read when the project was opened is replaced only when the user agrees.
bool may_replace(const std::string& name) {
  return refused_layout_file != name ||
         Y_question(
             translate_sentence("File $s could not be read when the project was opened. Replace it by the layout "
                                "as it stands now?",
                                {name}));
}

/// The layout project file, the piping file and, for a developer or a partner, the removed-plane file are replaced
/// as one set, so that a failure, or a kill, leaves the old files or the new ones, never some of each.
bool save_layout_set(const std::function<void(file_stream&)>& write_layout, layout_save_status& status) {
  const std::string name = layout_file_name();
  std::string at_fault = name;
  try {
    // A save that was killed is completed first: its new files must not be taken for the leftovers of a writer.
    finish_file_set(layout_commit_record_name());
    file_set_replacement set(layout_commit_record_name());
    {
      file_stream file(set.replace(name).temporary_name(), open_mode::create);
      write_layout(file);
      file.close();
    }
    at_fault = project_name() + std::string(piping_file_extension);
    piping_file_save piping(set);
    const std::string removed_planes = removed_planes_file_name();
    if (is_developer_or_partner_user() && refused_removed_planes_file != removed_planes) {
      at_fault = removed_planes;
      add_removed_planes_file(set, removed_planes, FV_removed_physical_planes);
    }
    at_fault = name;
    set.commit();
    piping.committed();
  } catch (const recoverable_error& failure) {
    fail(status, at_fault, failure);
    return false;
  }
  status.written = true;
  refused_layout_file.clear();
  return true;
}

void show_problems(const std::string& problems) {
  const std::string title = translate(
                                "Compartment definition errors have been detected. Please investigate these "
                                "compartments") +
                            problem_separator + translate("subcompartments further");
  Y_show_text_read_only(title, problems, problem_window_width, problem_window_height);
}

}  // namespace

std::string encode_layout_file(const layout_file_writing& write) {
  std::string problems;
  layout_file_header_type header;
  if (time_stamp_is_unset(layout_creation_time)) layout_creation_time = now_local_time_stamp();
  header.creation_time = layout_creation_time;
  header.modification_time = later_time_stamp(layout_modification_time, layout_creation_time);

  header.plane_version = current_section_version;
  header.plane_record_size = binarySize<FV_physical_plane_IOtype_v2>;
  header.vertex_record_size = binarySize<FV_boundary_contour_vertex_IOtype>;
  header.plane_count = FV_number_of_physical_planes();
  section_layout counts;
  for (const auto& plane : FV_physical_plane_list)
    counts.vertices += static_cast<std::int64_t>(plane->boundary_contour_vertices.size());

  // The pieces and the shapes given for the file go again however the writing ends.
  struct given_for_the_file {
    std::vector<std::shared_ptr<shape_type>> shapes = give_shapeless_subcompartments_a_shape();
    given_for_the_file() = default;
    given_for_the_file(const given_for_the_file&) = delete;
    given_for_the_file& operator=(const given_for_the_file&) = delete;
    ~given_for_the_file() {
      release_piece_chains();
      take_back_given_shapes(shapes);
    }
  } given;
  check_shapes(header, problems);
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (const auto& table : compartment.tank_tables()) {
      const std::int64_t lines = stored_line_count(*table);
      if (lines == 0) continue;
      ++header.tank_table_count;
      counts.tank_table_bytes += tank_table_record_size + tank_table_line_size * lines;
    }
  });

  header.compartment_record_size = compartment_record_size;
  header.subcompartment_record_size = subcompartment_record_size;
  header.shape_record_size = shape_record_size;
  header.reference_plane_record_size = reference_plane_record_size;
  header.constraint_record_size = constraint_record_size;
  header.project_text_size = binarySize<layout_project_text_type>;
  header.compartment_version = current_section_version;
  header.subcompartment_version = current_section_version;
  header.shape_version = current_section_version;
  header.reference_plane_version = current_section_version;
  header.tank_table_version = current_tank_table_version;

  std::int32_t subcompartment_count = 0;
  const std::vector<shape_type*> shapes = number_shapes(subcompartment_count);
  counts.subcompartments = subcompartment_count;
  header.compartment_count = CP_number_of_compartments();
  header.shape_count = static_cast<std::int32_t>(shapes.size());
  header.reference_plane_count = RV_highest_reference_plane_position();
  header.constraint_count = std::clamp(layout_constraints.count, 0, constraint_table::capacity);
  lay_out_sections(header, counts);

  header.modification_time = latest_modification(header.modification_time);

  piecewise_output out(write);
  encodeValue(header, out.sink());
  write_planes(out);
  write_compartments(shapes, out);
  for (std::int32_t position = 1; position <= header.reference_plane_count; ++position) {
    encode_section_record(*RV_reference_plane(position), out.sink());
    out.record_done();
  }
  for (std::int32_t i = 1; i <= header.constraint_count; ++i) encodeValue(layout_constraints.entries[i], out.sink());
  encodeValue(layout_project_text, out.sink());
  write_tank_tables(out);
  out.pass_on();
  require(out.written() == header.file_length);
  return problems;
}

layout_file_image encode_layout_file() {
  layout_file_image image;
  image.problems = encode_layout_file([&image](std::string_view bytes) { image.bytes.append(bytes); });
  return image;
}

layout_save_status write_layout_file(bool recompute_and_report) {
  layout_save_status status;
  if (project_name().empty()) return status;
  // A layout project file that is kept keeps every file of the project as it is.
  if (!may_replace(layout_file_name())) {
    // The shapes are checked all the same.
    try {
      status.problems = encode_layout_file([](std::string_view) {});
    } catch (const recoverable_error&) {
      // nothing is saved either way
    }
    status.failure = translate_sentence("$s could not be read and is kept as it is", {layout_file_name()});
    return status;
  }
  if (recompute_and_report && layout_settings.compute_tank_tables_on_save &&
      !Ruvoinstellingen.compartiment.met_directe_tankberekening)
    compute_tank_tables(false);
  try {
    write_openings_of_compartments(true);
  } catch (const recoverable_error& failure) {
    Y_message(failure.what(), message_kind::error);
  }
  save_layout_set(
      [&](file_stream& file) {
        status.problems = encode_layout_file([&file](std::string_view bytes) { file.write(bytes); });
      },
      status);
  if (settings_import_pending) {
    // Settings that came in with a layout exchange are kept as the layout is.
    try {
      save_settings(settings_changed_code, settings_destination::image_and_files);
    } catch (const recoverable_error& failure) {
      if (status.failure.empty()) status.failure = failure.what();
      Y_message(failure.what(), message_kind::error);
    }
  }
  if (recompute_and_report && !status.problems.empty()) show_problems(status.problems);
  return status;
}

}  // namespace sombrelk
