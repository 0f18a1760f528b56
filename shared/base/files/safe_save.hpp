#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "compat/errors.hpp"
#include "compat/files/file_stream.hpp"
#include "compat/files/text_file.hpp"
#include "platform/descriptor.hpp"

namespace sombrelk {

/// The next contents of a file, gathered under a temporary name beside it. The file itself stays as it is until
/// `commit`, and a replacement that is destroyed without one leaves no trace. One that is killed leaves its temporary
/// file, which the next replacement of the same file removes. Every save goes through this class,
/// mostly by way of `save_file`. Use it directly to write through a file variable or another library that opens
/// files by name, or to prepare several files before any is replaced.
class file_replacement {
 public:
  /// Creates the empty temporary file. Throws `recoverable_error` when that fails or `name` is read-only.
  explicit file_replacement(const std::string& name);
  file_replacement(file_replacement&& other) noexcept;
  file_replacement& operator=(file_replacement&&) = delete;
  ~file_replacement();

  /// The file to write, and to close before `commit`.
  const std::string& temporary_name() const { return temporary_; }

  /// Makes `bytes` the whole of the temporary file. Throws `recoverable_error`.
  void write(std::string_view bytes);

  /// Flushes the temporary file to the disk, so that a `commit` that follows has hardly more to do than rename it.
  /// Throws `recoverable_error`.
  void flush();

  /// Flushes the temporary file to the disk and renames it over the old one. Throws `recoverable_error`.
  void commit();

  /// The file that is replaced: the one that `name` stands for, at the end of its links.
  const std::string& target_name() const { return target_; }

 private:
  friend class file_set_replacement;

  std::string target_;
  std::string temporary_;
  platform::descriptor lock_;  ///< on the temporary file, for as long as its writer lives
};

/// Replaces or creates the file `name`, wholly or not at all. Throws `recoverable_error` on failure.
void save_file(const std::string& name, std::string_view bytes);

/// The same for contents that `write` produces. What `write` throws passes on and leaves the old file in place.
void save_file(const std::string& name, const std::function<void(file_stream&)>& write);
void save_text_file(const std::string& name, const std::function<void(text_file&)>& write);

/// All bytes of a file. Throws `recoverable_error` when it cannot be read.
std::string load_file(const std::string& name);

/// The same, but a file that cannot be read counts as an empty one.
std::string load_file_or_nothing(const std::string& name);

/// Tells the user why `name` was not saved.
void report_failed_save(const std::string& name, const recoverable_error& failure);

/// For a writer that could not open its file: when `opened` is false, finds out why and tells the user.
void open_file_for_saving(bool opened, const std::string& name);

}  // namespace sombrelk
