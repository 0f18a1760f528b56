/*
 * Wraps a C stream so that copies of a file_stream work on one shared handle, position and mode.
 * Public calls first go through opened() or flushed(), which refuse a closed file, and transfers
 * then go through turn_to(), which keeps reads and writes apart. Failures of the system end in an
 * io_error built from its last error code. Closing clears the shared handle, so every copy sees
 * the file as closed, while the name stays available and reopen() can fill the same object again.
 */
#include "compat/files/file_stream.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <utility>

#include "compat/errors.hpp"
#include "platform/files/io_faults.hpp"

namespace sombrelk {

// The state that copies of a stream have in common. A null handle means closed; `last` is the
// direction of the latest transfer, or none when the stream has just been positioned.
struct file_stream::shared_file {
  enum class transfer { none, reading, writing };

  shared_file() = default;
  // A copy would hold the same handle, and both destructors would close it.
  shared_file(const shared_file&) = delete;
  ~shared_file() {
    if (handle) std::fclose(handle);
  }

  void open(const std::string& new_name, open_mode new_mode) {
    // Indexed by open_mode, so the order must follow that enum.
    constexpr std::string_view modes[] = {"rb", "w+b", "r+b", "a+b"};
    name = new_name;
    mode = new_mode;
    last = transfer::none;
    handle = platform::open_file(name, modes[static_cast<int>(mode)]);
    check(handle != nullptr, "open");
    // The starting position of a C stream in append mode differs between systems. Going to the end
    // makes position() agree with where the next write lands.
    if (mode == open_mode::append) check(std::fseek(handle, 0, SEEK_END) == 0, "seek in");
  }

  void check(bool succeeded, std::string_view attempt) const {
    if (succeeded) return;
    // Fetched before the message is formatted, since that work could change the system's last
    // error.
    const auto reason = platform::last_error();
    throw io_error(fmt::format("Cannot {} file `{}'", attempt, name), reason);
  }

  /// A C stream must be positioned between a read and a write.
  void turn_to(transfer next) {
    // A seek of zero bytes leaves the position alone but satisfies the C rule. It is skipped when
    // the direction stays the same or the stream was just positioned.
    if (last != next && last != transfer::none) check(std::fseek(handle, 0, SEEK_CUR) == 0, "seek in");
    last = next;
    // Clears old error and end marks, so that a later ferror tells about this transfer only, and a
    // file that has grown can be read on.
    std::clearerr(handle);
  }

  std::FILE* handle = nullptr;
  std::string name;
  open_mode mode = open_mode::create;
  transfer last = transfer::none;
};

bool path_exists(std::string_view name) {
  std::error_code ignored;
  return std::filesystem::exists(platform::system_name(name), ignored);
}

file_stream::file_stream(const std::string& name, open_mode mode) : file_(std::make_shared<shared_file>()) {
  file_->open(name, mode);
}

file_stream file_stream::temporary() {
  file_stream stream;
  stream.file_ = std::make_shared<shared_file>();
  stream.file_->handle = std::tmpfile();
  stream.file_->check(stream.is_open(), "make a temporary");
  return stream;
}

void file_stream::reopen(const std::string& name, open_mode mode) {
  auto& file = opened("reopen");
  close();
  file.open(name, mode);
}

file_stream::shared_file& file_stream::opened(std::string_view attempt) const {
  if (!is_open()) throw recoverable_error(fmt::format("Attempting to {} an unopened file", attempt));
  return *file_;
}

file_stream::shared_file& file_stream::flushed(std::string_view attempt) const {
  auto& file = opened(attempt);
  // Bytes still in the C buffer are unknown to the system: without this, a size asked for right
  // after a write could come out too small.
  if (file.last == shared_file::transfer::writing) file.check(std::fflush(file.handle) == 0, "flush");
  return file;
}

bool file_stream::is_open() const { return file_ && file_->handle; }

bool file_stream::is_writable() const { return is_open() && file_->mode != open_mode::read; }

std::string file_stream::name() const { return file_ ? file_->name : ""; }

std::int64_t file_stream::position() const {
  const auto& file = opened("find the position in");
  const auto offset = std::ftell(file.handle);
  file.check(offset >= 0, "find the position in");
  return offset;
}

std::int64_t file_stream::size() const {
  const auto& file = flushed("find the size of");
  const auto bytes = platform::file_size(file.handle);
  file.check(bytes.has_value(), "find the size of");
  return *bytes;
}

std::int64_t file_stream::write_time() const {
  const auto& file = flushed("find the time of");
  const auto time = platform::file_write_time(file.handle);
  file.check(time.has_value(), "find the time of");
  return *time;
}

// A position beyond the end, say 15 in a file of 10 bytes, gives 0; the bare difference of -5
// would become a huge unsigned number.
std::size_t file_stream::remaining() const { return std::max<std::int64_t>(size() - position(), 0); }

bool file_stream::at_end() const {
  auto& file = opened("read from");
  file.turn_to(shared_file::transfer::reading);
  const int next = std::getc(file.handle);
  file.check(!std::ferror(file.handle), "read");
  // Reads one byte ahead to find out, and puts it back so that the next read still gets it.
  return next == EOF || std::ungetc(next, file.handle) == EOF;
}

void file_stream::seek(std::int64_t offset) {
  auto& file = opened("seek in");
  file.check(std::fseek(file.handle, offset, SEEK_SET) == 0, "seek in");
  // The stream is now positioned, so the next transfer may go either way without another seek.
  file.last = shared_file::transfer::none;
}

std::string file_stream::read(std::size_t count) {
  constexpr std::size_t harmless_count = 1 << 16;  // up to here, asking for the file's size costs more than it saves
  auto& file = opened("read from");
  file.turn_to(shared_file::transfer::reading);
  // Asked for 1000000 bytes with 300 left, this allocates 300. Up to 65536 the full count is
  // allocated, and the resize below cuts off what was not read.
  std::string bytes(count <= harmless_count ? count : std::min(count, remaining()), '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.handle));
  file.check(!std::ferror(file.handle), "read");
  return bytes;
}

std::size_t file_stream::read_into(std::span<char> bytes) {
  auto& file = opened("read from");
  file.turn_to(shared_file::transfer::reading);
  const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file.handle);
  file.check(!std::ferror(file.handle), "read");
  return count;
}

std::string file_stream::read_line() {
  auto& file = opened("read from");
  file.turn_to(shared_file::transfer::reading);
  std::string line;
  // `next` starts at 0 to let the first getc run. The LF is added before the loop stops, so
  // "ab\ncd" gives "ab\n", then "cd", then an empty string at the end.
  for (int next = 0; next != '\n' && (next = std::getc(file.handle)) != EOF;) line += static_cast<char>(next);
  file.check(!std::ferror(file.handle), "read");
  return line;
}

void file_stream::write(std::string_view bytes) {
  auto& file = opened("write to");
  if (bytes.empty()) return;
  file.turn_to(shared_file::transfer::writing);
  // When the call may not proceed nothing is written, and the count of 0 leads to the error below.
  const auto written = platform::io_call_may_proceed(platform::io_call::write, file.name)
                           ? std::fwrite(bytes.data(), 1, bytes.size(), file.handle)
                           : 0;
  if (written == bytes.size()) return;
  const auto reason = platform::last_error();
  throw io_error(
      fmt::format("Wrote {} instead of {} objects of type ubyte to file `{}'", written, bytes.size(), name()), reason);
}

void file_stream::truncate() {
  seek(0);
  flush();  // also forgets what was read ahead
  file_->check(platform::truncate_file(file_->handle), "empty");
}

void file_stream::lock(platform::lock_kind kind) {
  const auto& file = opened("lock");
  file.check(platform::lock_file(file.handle, kind), "lock");
}

void file_stream::flush() {
  const auto& file = opened("flush");
  file.check(platform::io_call_may_proceed(platform::io_call::write, file.name) && std::fflush(file.handle) == 0,
             "flush");
}

void file_stream::close() {
  if (!is_open()) return;
  const bool may_close = platform::io_call_may_proceed(platform::io_call::close, file_->name);
  const int reason = errno;
  // The handle is closed even when the call may not proceed, and is set to null first, so that the
  // destructor cannot close it a second time.
  const bool closed = std::fclose(std::exchange(file_->handle, nullptr)) == 0;
  // fclose may have changed errno; the reason for the refusal is put back for check() to report.
  if (!may_close) errno = reason;
  file_->check(may_close && closed, "close");
}

}  // namespace sombrelk
