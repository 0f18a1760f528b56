#pragma once

// Reading the layout project file into the layout model. The whole file is read and checked first, into objects of
// its own; the model is replaced only by a file that is whole, so that a damaged file changes nothing. The file is read
// a section at a time as it is decoded, never whole.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compat/errors.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/files/detail/layout_file_header.hpp"
#include "layout/files/detail/layout_file_source.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/planes/detail/constraints.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"

namespace sombrelk {

/// Whether the planes, their vertices, the constraints and the project text are read as well (as when a project is
/// opened), or only the compartments and reference planes (as for the import of an older project).
enum class layout_plane_reading : std::uint8_t { with_planes, without_planes };

/// A text and a value for a progress display: ("Read layout data", 5) once the file is open, ("", 0) before the tank
/// tables, ("", -1) before a fatal message.
using layout_progress_callback = std::function<void(std::string_view, std::int32_t)>;

/// Why a file was refused.
enum class layout_file_fault : std::uint8_t {
  not_a_layout_file,  ///< another signature, or a header version outside 2 to 5: the program stops
  older_form,         ///< derived shapes in the form before their pieces were stored: the program stops
  damaged,            ///< counts, offsets, versions or values that the file cannot hold: nothing is read
};

class layout_file_error : public recoverable_error {
 public:
  layout_file_error(layout_file_fault fault, const std::string& detail) : recoverable_error(detail), fault_(fault) {}
  layout_file_fault fault() const { return fault_; }

 private:
  layout_file_fault fault_;
};

/// A layout project file as read, before it becomes the model.
struct loaded_layout {
  layout_file_header_type header;
  bool planes_read = false;
  FV_plane_list planes;  ///< new planes of the model, in file order, in no list yet
  std::unique_ptr<constraint_table> constraints = std::make_unique<constraint_table>();
  layout_project_text_type project_text;
  std::vector<std::unique_ptr<CP_compartment_class>> compartments;
  std::vector<std::unique_ptr<RV_reference_plane_class>> reference_planes;
  bool converted = false;  ///< some records were of an older form and got new GUIDs
};

/// The file's contents, checked. Throws `layout_file_error`. The model is not touched, though new objects do draw
/// the ID counter of the compartments. A file whose length is not what it was when its header was read, at the end,
/// whose section comes back short meanwhile, or that was written into since it was opened, is damaged.
loaded_layout decode_layout_file(layout_file_source& source, layout_plane_reading planes);

/// The same for bytes in memory.
loaded_layout decode_layout_file(std::string_view bytes, layout_plane_reading planes);

/// Replaces the model with what was read. With the planes, the removed planes are forgotten; without them the
/// model is refreshed as after any reading.
void publish_loaded_layout(loaded_layout&& layout);

enum class layout_read_status : std::uint8_t { read, missing, damaged };

/// Reads the current project's layout project file into the model, and links the positions that name their plane
/// provisionally. A file that is missing changes nothing; one that is damaged or cannot be read is told to the user,
/// changes nothing and is marked in `refused_layout_file`; one that is not a layout file, or of the older form, is told
/// to the user and ends the program with exit code 1. `converted` tells whether records of an older form were read.
layout_read_status read_layout_file(layout_plane_reading planes, const layout_progress_callback& progress,
                                    bool& converted);

}  // namespace sombrelk
