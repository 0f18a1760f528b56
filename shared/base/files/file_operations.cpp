#include "base/files/file_operations.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "base/files/file_names.hpp"
#include "base/files/safe_save.hpp"
#include "base/text/path_text.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/time/clock.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "platform/files/file_system.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t ticks_per_second = FILETIME::tick_count::period::den;
constexpr std::int64_t nanoseconds_per_tick = 100;
constexpr std::int64_t seconds_before_1970 = FILETIME::ticks_before_1970 / ticks_per_second;

FILETIME stamp_of(std::timespec moment) {
  const auto seconds = static_cast<std::uint64_t>(moment.tv_sec) + seconds_before_1970;
  return FILETIME::from_ticks(seconds * ticks_per_second + moment.tv_nsec / nanoseconds_per_tick);
}

std::timespec moment_of(FILETIME stamp) {
  return {static_cast<std::time_t>(stamp.ticks() / ticks_per_second) - seconds_before_1970,
          static_cast<long>(stamp.ticks() % ticks_per_second * nanoseconds_per_tick)};
}

/// Answers false, for the failed operation to pass on.
bool report_failure(std::string_view prefix, std::string_view attempt, std::error_code reason) {
  Y_messagebox(translate("System error"), fmt::format("{}{}: {}", translate(prefix), attempt, reason.message()),
               message_icon::stop);
  return false;
}

void copy_contents(const std::string& from, const std::string& to) {
  constexpr std::size_t block_size = 1 << 16;
  file_stream source(from, open_mode::read);
  save_file(to, [&source](file_stream& target) {
    while (!source.at_end()) target.write(source.read(block_size));
  });
}

bool can_open_for_reading(const std::string& name) {
  try {
    return file_stream(name, open_mode::read).is_open();
  } catch (const io_error&) {
    return false;
  }
}

bool create_empty_file(std::string_view name) { return platform::create_new_file(name, static_cast<fs::perms>(0666)); }

}  // namespace

bool copy_file(const std::string& from, const std::string& to) {
  try {
    copy_contents(from, to);
  } catch (const io_error& failure) {
    return report_failure("File copy failed: ", fmt::format("Copy from {} to {}", from, to), failure.reason);
  }
  // Older file formats are told apart by their dates, so a copy is as old as its source.
  if (const auto source = platform::status_of(from)) platform::set_write_time(to, source->written);
  return true;
}

bool rename_file(const std::string& from, const std::string& to) {
  const auto source = strip_text(from);
  const auto target = strip_text(to);
  if (!file_exists(source) || platform::move_file(source, target)) return true;
  const auto reason = platform::last_error();
  return report_failure("Rename file failed: ", fmt::format("Attempting to rename file {} to {}", source, target),
                        reason);
}

bool remove_file(const std::string& name) {
  if (!platform::status_of(name) || platform::delete_file(name)) return true;
  return report_failure("Remove file failed: ", name, platform::last_error());
}

bool file_exists(std::string_view name) {
  const auto status = platform::status_of(strip_text(name));
  return status && !status->is_folder;
}

file_state_type file_state(const std::string& name) {
  const auto status = platform::status_of(name);
  if (!status) return file_state_type::missing;
  return status->read_only && !status->is_folder ? file_state_type::read_only : file_state_type::writable;
}

bool file_is_writable(const std::string& name) {
  if (file_exists(name)) return file_state(name) != file_state_type::read_only;
  if (!create_empty_file(name)) return false;
  platform::delete_file(name);
  return true;
}

void warn_if_read_only(const std::string& name, std::string_view data_kind) {
  if (file_state(name) != file_state_type::read_only) return;
  Y_message(translate("The file ") + name +
                translate(" appears to be read only, so you will not be able to save the ").append(data_kind) +
                translate(" data in this file, lateron. ") +
                translate("It is advised to toggle the read only bit off for this file, with the appropriate "
                          "Windows tools."),
            message_kind::informative);
}

bool disk_is_full(const std::string& path) {
  fs::path place = full_path_name(path.empty() ? "." : path);
  while (place.has_relative_path() && !path_exists(place.string())) place = place.parent_path();
  std::error_code error;
  const auto space = fs::space(place, error);
  return error || space.available == 0;
}

std::optional<file_info> get_file_info_utc(std::string_view name) {
  const auto status = platform::status_of(strip_text(name));
  if (!status) return std::nullopt;
  return file_info{static_cast<std::uint64_t>(status->size), stamp_of(status->created), stamp_of(status->accessed),
                   stamp_of(status->written)};
}

std::optional<file_info> get_file_info(std::string_view name) {
  auto info = get_file_info_utc(name);
  if (info)
    for (auto* stamp : {&info->created, &info->accessed, &info->written}) *stamp = utc_to_local_time_stamp(*stamp);
  return info;
}

std::optional<FILETIME> get_file_time(std::string_view name) {
  const auto info = get_file_info(name);
  return info ? std::optional(info->written) : std::nullopt;
}

void set_file_time(std::string_view name, FILETIME utc) {
  const std::string file(strip_text(name));
  create_empty_file(file);
  if (file_exists(file) && file_is_writable(file)) platform::set_write_time(file, moment_of(utc));
}

void touch_file(std::string_view name) { set_file_time(name, now_utc_time_stamp()); }

bool try_open_file(const std::string& name, int tries, int pause_centiseconds) {
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (can_open_for_reading(name)) return true;
    sleep_centiseconds(pause_centiseconds);
  }
  return false;
}

std::size_t longest_file_name_length(const std::string& folder) {
  std::size_t longest = 0;
  for (const auto& name : files_in_folder(folder))
    longest = std::max(longest, (platform::native_path(folder) / name).native().size());
  return longest;
}

}  // namespace sombrelk
