/*
 * Passes text between programs through a named piece of shared memory, split into a header of text
 * lines and an information block. shmem_open_block maps it under a named mutex and either writes a
 * fresh header or takes the sizes and line ends from the one it finds. Lines are written and read
 * at one cursor per region, which lives in the handle and not in the memory, so each process keeps
 * its own place. Writers hold the mutex through shmem_privatise or shmem_hold. The watchdog
 * counter and the stamp are renewed by rewriting the header whole.
 */
#include "comm/shared_memory/block.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "base/files/safe_save.hpp"
#include "base/program/internal_error.hpp"
#include "base/system/console.hpp"
#include "base/text/number_conversions.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "compat/program/time_stamp.hpp"
#include "platform/ipc/shared_memory.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t standard_header_size = 128;
constexpr std::int32_t highest_watchdog = 0x0FFFFFFF;
constexpr std::int32_t year_of_first_stamp = 1980;
constexpr double unknown_age = 1e20;

/// Stands where the next line will start.
constexpr std::string_view end_mark = "\x1A\0\0\0"sv;
constexpr std::string_view line_enders = "\0\n\x1A"sv;

enum header_line { line_end_line, header_size_line, info_size_line, watchdog_line, process_line, time_line };
using header_lines = std::array<std::string, 8>;

// The regions lie one behind the other, cut by the sizes in the handle: with a header of 128
// bytes, the information starts at byte 128. Both sizes must therefore be set before the first
// call.
std::span<char> bytes_of(const shared_memory_blok_type& block, shmem_region region) {
  require(block.mapping != nullptr, "The shared-memory block is not open");
  const auto all = block.mapping->bytes();
  return region == shmem_region::header ? all.first(block.header_size)
                                        : all.subspan(block.header_size, block.info_size);
}

std::size_t& cursor_of(shared_memory_blok_type& block, shmem_region region) {
  return region == shmem_region::header ? block.header_cursor : block.info_cursor;
}

// The sv suffix keeps the zero byte: made from a plain literal, the view would stop before it and
// be empty.
std::string_view line_end_of(const shared_memory_blok_type& block) { return block.crlf ? "\r\n"sv : "\0"sv; }

void report_cursor_outside(const shared_memory_blok_type& block, shmem_region region) {
  internal_error(region == shmem_region::header
                     ? "De headerlocatie in SHMEM (" + block.block_name + ") valt buiten het headerblok"
                     : "De informatiebloklocatie in SHMEM (" + block.block_name + ") valt buiten het informatieblok");
}

// Steps past the ender and drops every CR, so CR LF and zero-ended lines read alike. At the end
// mark it gives an empty line and still moves one byte on; at the end of the region it gives what
// it has.
std::string take_line(std::span<const char> bytes, std::size_t& cursor) {
  std::string line;
  while (cursor < bytes.size()) {
    const char byte = bytes[cursor++];
    if (line_enders.find(byte) != std::string_view::npos) break;
    if (byte != '\r') line += byte;
  }
  return line;
}

/// Writes whole lines, and as much of the end mark as there is room for.
bool put_lines(shared_memory_blok_type& block, shmem_region region, std::string_view lines) {
  const auto bytes = bytes_of(block, region);
  std::size_t& cursor = cursor_of(block, region);
  // At least one byte must stay free for the end mark. In a region of 10 bytes with the cursor at
  // 4, 5 bytes fit and 6 do not.
  if (cursor + lines.size() >= bytes.size()) {
    report_cursor_outside(block, region);
    return false;
  }
  cursor += lines.copy(&bytes[cursor], lines.size());
  end_mark.copy(&bytes[cursor], bytes.size() - cursor);
  return true;
}

header_lines read_header(std::span<const char> header) {
  header_lines lines;
  std::size_t cursor = 0;
  for (std::string& line : lines) line = take_line(header, cursor);
  return lines;
}

header_lines read_header(const shared_memory_blok_type& block) {
  return read_header(bytes_of(block, shmem_region::header));
}

/// Writes the header in one go: line by line, each end mark would blank the counter for a peer that is watching it.
void write_stamped_header(shared_memory_blok_type& block, const header_lines& lines, const TimeStamp& time) {
  // The first four lines come from the caller; the process number and the time are filled in here.
  // The time ends in hundredths: 987 milliseconds give 98.
  const header_lines stamped{lines[line_end_line],
                             lines[header_size_line],
                             lines[info_size_line],
                             lines[watchdog_line],
                             std::to_string(platform::process_id()),
                             fmt::format("{} {} {} {} {} {} {}", time.year, time.month, time.day, time.hour,
                                         time.minute, time.second, time.milliseconds / 10),
                             "0",
                             ""};
  std::string text;
  for (const std::string& line : stamped) text.append(line).append(line_end_of(block));
  block.header_cursor = 0;
  put_lines(block, shmem_region::header, text);
}

void set_up_new_block(shared_memory_blok_type& block, const shmem_options& options) {
  block.crlf = options.crlf;
  block.header_size = standard_header_size;
  block.info_size = options.info_size;
  TimeStamp time = currentTimeStamp();
  // The old year makes a new block look decades out of date until a writer renews the stamp.
  time.year = year_of_first_stamp;
  write_stamped_header(
      block, {block.crlf ? "crlf" : "0000", std::to_string(block.header_size), std::to_string(block.info_size), "0"},
      time);
  const auto information = bytes_of(block, shmem_region::information);
  end_mark.copy(information.data(), information.size());
}

/// Takes the block's description from its header, which another program wrote. False when that cannot be true.
bool adopt_existing_block(shared_memory_blok_type& block) {
  const auto all = block.mapping->bytes();
  const auto lines = read_header(all.first(std::min(all.size(), standard_header_size)));
  const std::int64_t header_size = text_to_integer(lines[header_size_line]);
  const std::int64_t info_size = text_to_integer(lines[info_size_line]);
  // Keeps both regions within the mapping, on which bytes_of relies: sizes of 128 and 1000 need at
  // least 1128 bytes.
  if (header_size <= 0 || info_size < 0 || header_size + info_size > std::ssize(all)) return false;
  block.crlf = lines[line_end_line] != "0000";
  block.header_size = header_size;
  block.info_size = info_size;
  return true;
}

bool refuse(const std::string& action, std::error_code reason) {
  Y_windows_error_message("Shmem/" + action, reason.value());
  return false;
}

/// The caller holds the mutex, so nobody sees a header that is not yet written.
bool map_block(shared_memory_blok_type& block, const shmem_options& options) {
  const auto nonsense = std::make_error_code(std::errc::invalid_argument);
  const std::string creation = "CreateFileMapping failed to create " + block.block_name;
  // A negative size would turn into a huge unsigned one in the addition below.
  if (options.info_size < 0) return refuse(creation, nonsense);
  try {
    block.mapping = options.must_exist ? platform::shared_memory::open_existing(block.block_name)
                                       : platform::shared_memory::open_or_create(
                                             block.block_name, standard_header_size + options.info_size);
  } catch (const std::system_error& error) {
    return refuse(creation, error.code());
  }
  if (!block.mapping) return false;
  if (!block.mapping->created_here()) return adopt_existing_block(block) || refuse("MapViewOfFile failed", nonsense);
  set_up_new_block(block, options);
  return true;
}

std::optional<TimeStamp> parse_time(const std::string& line) {
  std::istringstream numbers(line);
  // Read as wider integers and narrowed afterwards, because a stream reads a std::uint8_t as one
  // character: 12 would give the code of the digit 1.
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::int16_t hundredths = 0;
  if (!(numbers >> year >> month >> day >> hour >> minute >> second >> hundredths)) return std::nullopt;
  const auto byte = [](std::int32_t number) { return static_cast<std::uint8_t>(number); };
  return TimeStamp{true, true, year, byte(month), byte(day), byte(hour), byte(minute), byte(second), hundredths * 10};
}

}  // namespace

bool shmem_open_block(shared_memory_blok_type& block, const std::string& name, const shmem_options& options) {
  // Built apart from block, so that a failed opening leaves the caller's current block as it was.
  shared_memory_blok_type opened{.block_name = name, .timelog = options.timelog};
  const std::string mutex_name = options.mutex_name.empty() ? name + "_mutex" : options.mutex_name;
  try {
    opened.mutex = std::make_shared<platform::named_mutex>(mutex_name);
  } catch (const std::system_error& error) {
    return refuse("CreateMutex failed to create " + mutex_name, error.code());
  }
  // The hold ends with this statement. It refers to opened, and so must let go of the mutex before
  // opened is moved from.
  if (const shmem_hold hold(opened); !map_block(opened, options)) return false;
  shmem_close_block(block);
  block = std::move(opened);
  return true;
}

void shmem_close_block(shared_memory_blok_type& block) {
  shmem_release(block);
  block = {};
}

void shmem_privatise(shared_memory_blok_type& block) {
  require(block.mutex != nullptr, "The shared-memory block is not open");
  // A flag and not a count: a second call takes nothing, and one release lets go however often the
  // mutex was asked for.
  if (!block.privatised) block.mutex->lock();
  block.privatised = true;
}

void shmem_release(shared_memory_blok_type& block) {
  if (block.privatised) block.mutex->unlock();
  block.privatised = false;
}

bool shmem_write_line(shared_memory_blok_type& block, shmem_region region, std::string_view text) {
  if (!block.privatised) console_writeln("Tijdens het schrijven naar SHMEM is het niet geprivatiseerd. Dat klopt niet");
  if (!put_lines(block, region, std::string(text).append(line_end_of(block)))) return false;
  if (block.timelog && region == shmem_region::information) shmem_update_timelog(block);
  return true;
}

bool shmem_write_info_line(shared_memory_blok_type& block, std::string_view text) {
  return shmem_write_line(block, shmem_region::information, text);
}

std::string shmem_read_line(shared_memory_blok_type& block, shmem_region region) {
  const auto bytes = bytes_of(block, region);
  std::size_t& cursor = cursor_of(block, region);
  std::string line = take_line(bytes, cursor);
  if (cursor >= bytes.size()) report_cursor_outside(block, region);
  return line;
}

std::string shmem_read_info_line(shared_memory_blok_type& block) {
  std::string line = shmem_read_line(block, shmem_region::information);
  if (line.empty()) return line;
  // U+00B0 arrives as C2 B0 and leaves as B0. The last byte is set aside because a C2 in that
  // place has no byte behind it to introduce.
  const char last = line.back();
  line.pop_back();
  std::erase(line, '\xC2');
  return line + last;
}

// Looks at the four bytes at the cursor, or fewer near the end of the region, where put_lines may
// have cut the mark short. Nothing but zeros also counts as the end, while a zero with text close
// behind it is an empty line.
bool shmem_end_of_data(const shared_memory_blok_type& block) {
  const auto bytes = bytes_of(block, shmem_region::information);
  if (block.info_cursor >= bytes.size()) return true;
  const std::string_view word(&bytes[block.info_cursor], std::min(end_mark.size(), bytes.size() - block.info_cursor));
  return end_mark.starts_with(word) || word.find_first_not_of('\0') == std::string_view::npos;
}

void shmem_update_watchdog(shared_memory_blok_type& block) {
  if (!block.privatised)
    internal_error("Tijdens het bijwerken van de watchdog is het SHMEM niet geprivatiseerd. Dat klopt niet");
  header_lines lines = read_header(block);
  const std::int32_t counter = text_to_integer(lines[watchdog_line]);
  // Starts again at 0 after the highest value, and also when the header holds a negative number.
  // Reading and rewriting belong under one hold, or two programs could count on from the same
  // value.
  lines[watchdog_line] = std::to_string(counter < 0 || counter >= highest_watchdog ? 0 : counter + 1);
  write_stamped_header(block, lines, currentTimeStamp());
}

void shmem_update_timelog(shared_memory_blok_type& block) {
  if (!block.privatised)
    internal_error("Tijdens het bijwerken van het timelog is het SHMEM niet geprivatiseerd. Dat klopt niet");
  write_stamped_header(block, read_header(block), currentTimeStamp());
}

bool shmem_watchdog_changed(shared_memory_blok_type& block) {
  const std::int32_t counter = text_to_integer(read_header(block)[watchdog_line]);
  // Remembers the counter as it compares. A handle starts at 0, so a first look at 5 says changed
  // and a second says unchanged; steps from 5 to 7 between two looks show as one change.
  return std::exchange(block.seen_watchdog, counter) != counter;
}

double shmem_seconds_since_stamp(const shared_memory_blok_type& block) {
  const auto stamp = parse_time(read_header(block)[time_line]);
  return stamp ? std::abs(elapsedSeconds(*stamp, currentTimeStamp())) : unknown_age;
}

std::span<char> shmem_connect(shared_memory_blok_type& block, std::size_t offset) {
  if (std::exchange(block.connected, true))
    internal_error("Het SHMEMblok is al connected. Dit kan slechts 1 keer gebeuren");
  const auto bytes = bytes_of(block, shmem_region::information);
  // The span points into the mapping itself: it is good only while the block stays open, and
  // writing through it moves no cursor and sets no end mark.
  return bytes.subspan(checked_offset(static_cast<std::int64_t>(offset), bytes.size() + 1));
}

void shmem_disconnect(shared_memory_blok_type& block) { block.connected = false; }

bool shmem_dump_to_file(shared_memory_blok_type& block, std::int32_t radix, const std::string& file_name) {
  std::string dump;
  {
    // Held for the copying only; the file is written after the release, so a slow disk does not
    // keep the peer waiting.
    const shmem_hold hold(block);
    for (const char byte : block.mapping->bytes().first(block.header_size + block.info_size))
      dump += radix == 16 ? byte_to_hex_text(byte) : std::string(1, byte);
  }
  try {
    save_file(file_name, dump);
    return true;
  } catch (const recoverable_error&) {
    return false;
  }
}

}  // namespace sombrelk
