#pragma once

// A named block of memory through which two programs pass text: a header of text lines, and an information block of
// lines or raw bytes. docs/file-formats.md gives the layout.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace sombrelk {

namespace platform {
class named_mutex;
class shared_memory;
}  // namespace platform

/// One process's handle of a block, used by one thread. The block lives while any process has it open.
struct shared_memory_blok_type {
  std::shared_ptr<platform::shared_memory> mapping;  ///< null when closed
  std::shared_ptr<platform::named_mutex> mutex;
  std::string block_name;
  bool crlf = true;         ///< lines end in CR LF, else in a zero byte
  bool timelog = true;      ///< every line written to the information block renews the stamp
  bool privatised = false;  ///< this handle holds the mutex
  bool connected = false;   ///< between `shmem_connect` and `shmem_disconnect`
  std::size_t header_size = 0;
  std::size_t info_size = 0;
  std::size_t header_cursor = 0;  ///< from the start of the header
  std::size_t info_cursor = 0;    ///< from the start of the information block
  std::int32_t seen_watchdog = 0;

  bool operator==(const shared_memory_blok_type&) const = default;
};

struct shmem_options {
  /// A block that exists keeps its own size and line ends.
  std::int32_t info_size = 0;
  bool crlf = false;
  bool timelog = false;
  bool must_exist = false;
  std::string mutex_name;  ///< empty for the block's name with "_mutex"
};

/// Creates or opens the block. Every failure but a block that must exist and does not is shown to the user.
bool shmem_open_block(shared_memory_blok_type& block, const std::string& name, const shmem_options& options);
void shmem_close_block(shared_memory_blok_type& block);

/// Takes and releases the block's mutex. Whoever writes must hold it.
void shmem_privatise(shared_memory_blok_type& block);
void shmem_release(shared_memory_blok_type& block);

/// Holds the mutex for as long as it lives.
class shmem_hold {
 public:
  explicit shmem_hold(shared_memory_blok_type& block) : block_(block) { shmem_privatise(block_); }
  shmem_hold(const shmem_hold&) = delete;
  ~shmem_hold() { shmem_release(block_); }

 private:
  shared_memory_blok_type& block_;
};

enum class shmem_region { header, information };

/// Writes a line at the region's cursor. One that does not fit is reported, and nothing of it is written.
bool shmem_write_line(shared_memory_blok_type& block, shmem_region region, std::string_view text);
bool shmem_write_info_line(shared_memory_blok_type& block, std::string_view text);

/// Reads the line at the region's cursor. Running into the end of the region is reported, and ends the line.
std::string shmem_read_line(shared_memory_blok_type& block, shmem_region region);
/// The next line of the information block, with U+0080 to U+00BF turned from UTF-8 into their one Latin-1 byte.
std::string shmem_read_info_line(shared_memory_blok_type& block);

/// No further line has been written to the information block.
bool shmem_end_of_data(const shared_memory_blok_type& block);

/// Advances the watchdog counter, by which a program tells its peer to look, and renews the stamp.
void shmem_update_watchdog(shared_memory_blok_type& block);
/// Renews the stamp: this process and the present moment.
void shmem_update_timelog(shared_memory_blok_type& block);

/// Whether the counter differs from what this handle saw the last time that it asked. Does not wait for the mutex.
bool shmem_watchdog_changed(shared_memory_blok_type& block);

/// The seconds between now and the stamp; 1e20 when the header has no readable stamp.
double shmem_seconds_since_stamp(const shared_memory_blok_type& block);

/// Raw access to the information block from `offset` on, until `shmem_disconnect`.
std::span<char> shmem_connect(shared_memory_blok_type& block, std::size_t offset);
void shmem_disconnect(shared_memory_blok_type& block);

/// Saves the header and the information block: in hexadecimal when `radix` is 16, else as they are.
bool shmem_dump_to_file(shared_memory_blok_type& block, std::int32_t radix, const std::string& file_name);

}  // namespace sombrelk
