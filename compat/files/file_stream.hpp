#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/file_access.hpp"

namespace sombrelk {

/// True when a file or a folder has this name.
bool path_exists(std::string_view name);

enum class open_mode {
  read,    ///< an existing file, for reading only
  create,  ///< a new or emptied file, for reading and writing
  update,  ///< an existing file, for reading and writing
  append,  ///< every write goes to the end; a missing file is made
};

/// A buffered binary file. Copies share the file and its position, and the last one closes it; call `close` to learn
/// whether what was written arrived. Every failure is a recoverable error that names the file.
class file_stream {
 public:
  /// Not open.
  file_stream() = default;
  file_stream(const std::string& name, open_mode mode);

  /// A file without a name, for reading and writing, that goes when it is closed.
  static file_stream temporary();

  /// Closes the file, and opens `name` in its place for every copy.
  void reopen(const std::string& name, open_mode mode);

  bool is_open() const;
  bool is_writable() const;
  std::string name() const;

  std::int64_t position() const;
  std::int64_t size() const;
  /// When its bytes last changed, in nanoseconds since 1970, as finely as the file system keeps the time: a write by
  /// any program changes it.
  std::int64_t write_time() const;
  /// The bytes between the position and the end.
  std::size_t remaining() const;
  bool at_end() const;
  void seek(std::int64_t offset);

  /// Up to `count` bytes: fewer only at the end of the file. A count beyond the file costs no memory.
  std::string read(std::size_t count);
  /// Up to `bytes.size()` bytes into `bytes`: fewer only at the end of the file. Returns how many.
  std::size_t read_into(std::span<char> bytes);
  /// The bytes up to and including the next LF, or else to the end of the file.
  std::string read_line();
  void write(std::string_view bytes);

  /// Empties the file, keeping its lock.
  void truncate();
  /// Locks the whole file against other processes until it is closed, waiting as long as that takes.
  void lock(platform::lock_kind kind);
  void flush();
  /// Does nothing when the file is not open.
  void close();

 private:
  struct shared_file;
  shared_file& opened(std::string_view attempt) const;
  /// The same, with what was written to it passed on to the system, whose view of the file it then shares.
  shared_file& flushed(std::string_view attempt) const;

  std::shared_ptr<shared_file> file_;
};

}  // namespace sombrelk
