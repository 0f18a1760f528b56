#pragma once

// Files by descriptor. Paths may use `\` for `/`. A failure is a `std::system_error` with the `errno` as its code.

#include <string>
#include <string_view>
#include <utility>

namespace tessovex {

std::string native_path(std::string_view path);
bool path_exists(std::string_view path);

enum class file_lock { shared, exclusive };

/// Owns a descriptor, or none.
class open_file {
 public:
  open_file() = default;
  /// `flags` are those of `open`. A file that is created gets the usual permissions.
  open_file(std::string_view path, int flags);
  open_file(open_file&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  open_file& operator=(open_file other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~open_file();

  explicit operator bool() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }

  /// All of it, from the start. Only a regular file can be read.
  std::string contents() const;
  void write(std::string_view bytes) const;

  /// Held until the file is closed. Fails at once, with EWOULDBLOCK, when another holder is in the way.
  void lock(file_lock kind) const;

  /// Whether `path` still leads to this file.
  bool is_at(std::string_view path) const;

 private:
  int descriptor_ = -1;
};

/// The bytes of a regular file.
std::string read_file(std::string_view path);

/// The next contents of a file, written beside it and locked there. Nothing changes at the path until they are
/// published, and then all at once. A symbolic link to a file is followed, and one that leads nowhere is replaced; a
/// file that is marked read-only is refused, also to an administrator. Permissions are kept. A device or pipe is simply
/// written to. What a writer that was killed left beside the same file is removed.
class replacement_file {
 public:
  explicit replacement_file(std::string_view path);
  replacement_file(const replacement_file&) = delete;
  ~replacement_file();

  void write(std::string_view bytes) const { file_.write(bytes); }

  /// Flushes the file to disk and puts it in its place. Gives it still open, with any lock.
  open_file publish();

  /// The same, but fails with EEXIST when the place is taken.
  open_file publish_as_new();

 private:
  open_file finish();

  std::string target_;
  std::string temporary_;  ///< empty when there is none to remove
  open_file file_;
};

}  // namespace tessovex
