#pragma once

// Where the reader of the layout project file takes its bytes from: a range at a time, as it decodes them, so that a
// file of a large ship is never whole in memory beside the layout that it becomes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compat/files/file_stream.hpp"
#include "compat/records/bytes.hpp"

namespace sombrelk {

/// The bytes of a layout project file, in any order.
class layout_file_source {
 public:
  virtual ~layout_file_source() = default;

  /// The length of the file in bytes, as it stands now.
  virtual std::int64_t length() = 0;

  /// Up to `count` bytes from `offset` on, fewer only where the file ends. They may lie in `buffer`, which the caller
  /// keeps for as long as it looks at them.
  virtual std::string_view read(std::int64_t offset, std::size_t count, std::string& buffer) = 0;

  /// Whether another program may have written into the file since it was opened.
  virtual bool written_since_opened() { return false; }
};

/// Bytes that are in memory already; they must outlive it.
class layout_bytes_source final : public layout_file_source {
 public:
  explicit layout_bytes_source(std::string_view bytes) : bytes_(bytes) {}
  std::int64_t length() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::string_view read(std::int64_t offset, std::size_t count, std::string& buffer) override;

 private:
  std::string_view bytes_;
};

/// A file on disk, read where it lies. Another program may shorten it meanwhile: a read then comes back short, which
/// the reader refuses, where a mapping of the file would end the program. A write into it shows in the time of its
/// last change, to the tick of the file system's clock. Failures are recoverable errors.
class layout_disk_source final : public layout_file_source {
 public:
  explicit layout_disk_source(const std::string& name) : file_(name, open_mode::read), opened_at_(file_.write_time()) {}
  std::int64_t length() override { return file_.size(); }
  std::string_view read(std::int64_t offset, std::size_t count, std::string& buffer) override;
  bool written_since_opened() override { return file_.write_time() != opened_at_; }

 private:
  file_stream file_;
  std::int64_t opened_at_;  ///< the time of the last change of its bytes when it was opened
};

/// The bytes of one section of the file, `length` bytes from `offset`, which the caller has found to lie within it.
/// They are read through a window of about a megabyte, which moves on when a record asked for lies outside it: in the
/// order of the file that is one read a megabyte, in any other order at worst one a record. A section that comes back
/// shorter than it is, as when the file is cut meanwhile, is refused as damaged by the name `what` ("shape").
class layout_section_reader {
 public:
  layout_section_reader(layout_file_source& source, std::int64_t offset, std::int64_t length, std::string_view what)
      : source_(source), offset_(offset), length_(length), what_(what) {}

  /// The `count` bytes at `at`, counted from the start of the section. They stay until the next call.
  ByteSlice at(std::int64_t at, std::size_t count);
  /// The `count` bytes that follow those taken last.
  ByteSlice next(std::size_t count) { return at(position_, count); }

  /// The bytes of the section after those taken last.
  std::int64_t remaining() const { return length_ - position_; }
  /// The bytes taken up to the end of those taken last.
  std::int64_t position() const { return position_; }

 private:
  static constexpr std::size_t window_size = std::size_t{1} << 20;

  layout_file_source& source_;
  std::int64_t offset_;
  std::int64_t length_;
  std::string_view what_;
  std::string buffer_;
  std::string_view window_;
  std::int64_t window_start_ = 0;  ///< within the section
  std::int64_t position_ = 0;
};

}  // namespace sombrelk
