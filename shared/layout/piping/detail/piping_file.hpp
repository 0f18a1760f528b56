#pragma once

// The piping file of a project, the project's name with ".lo9": a file of tagged records (base/files/tagged_file.hpp)
// whose header says "Ruvopiping". Records, in this order, where braces repeat:
//
//     90 general, {100 equipment}, {200 system, 800 shape, [801 points]},
//     {300 network, 800, [801], {400 segment, [600 note], {500 component, 800, [801], [600 note]}},
//      {700 connection, 800, [801]}}
//
// A 600 is the text of the segment or component before it; an 800 and its 801 the cross-section of the system,
// network, component or connection before it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_set.hpp"
#include "layout/piping/detail/records.hpp"

namespace sombrelk {

inline constexpr std::uint32_t piping_file_kind = 981399;
inline constexpr std::string_view piping_file_title = "Ruvopiping";
inline constexpr std::string_view piping_file_extension = ".lo9";

/// The text with which a file that this reader does not understand is refused.
inline constexpr std::string_view piping_file_refusal = "File incompatibility detected.";

/// The bytes of a piping file. Throws `recoverable_error` when a cross-section has more points than a file can hold.
std::string encode_piping_file(const piping_data& data);

/// The piping of a file's bytes. Throws `recoverable_error` with `piping_file_refusal` unless every record has its
/// size and its owner before it.
piping_data decode_piping_file(std::string_view bytes);

/// The piping of the file `name`, none when there is no such file. Throws `recoverable_error`, as decoding does, and
/// when the file cannot be read.
std::optional<piping_data> read_piping_data(const std::string& name);

/// Replaces the file `name` by `data`, wholly or not at all, and removes it when `data` is empty. Throws
/// `recoverable_error`; the file is then as it was.
void save_piping_data(const std::string& name, const piping_data& data);

// The current project's piping file, as the layout project opens and saves it.

/// Reads the current project's file into the current piping and says whether it did. Without a file a project has no
/// piping, unless the piping in hand is its own. A file that cannot be read is reported and changes nothing.
bool read_piping_file();

/// Saves the current piping in the current project's file, and reports a failure. The first save of a run tells the
/// user that the format is experimental.
void write_piping_file();

/// The same save as part of a set of files that are replaced together: the new file, or the removal of the old one,
/// joins `set`, and `committed` records that the set was replaced. Nothing joins without a project, nor for empty
/// piping whose file was refused. Throws `recoverable_error`; a set that is not committed leaves the old file as it
/// was.
class piping_file_save {
 public:
  explicit piping_file_save(file_set_replacement& set);
  void committed();

 private:
  std::string project_;  ///< empty: nothing to do
};

}  // namespace sombrelk
