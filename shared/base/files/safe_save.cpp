#include "base/files/safe_save.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <utility>

#include "base/files/detail/temporary_files.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "platform/files/file_system.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail_save(const std::string& name, std::error_code reason) {
  throw io_error(fmt::format("Cannot save file `{}'", name), reason);
}

/// Saving through a link replaces the file that it points to, and leaves the link.
std::string final_target(const std::string& name) {
  if (name.empty() || name.find('\0') != std::string::npos)
    fail_save(name, std::make_error_code(std::errc::invalid_argument));
  std::error_code error;
  auto target = fs::absolute(platform::native_path(name), error);
  if (!error) target = fs::weakly_canonical(target, error);
  if (error) fail_save(name, error);
  return target;
}

/// A rename would replace a device or a protected file without a word.
void check_replaceable(const std::string& name, const platform::file_status& old) {
  if (old.is_folder) fail_save(name, std::make_error_code(std::errc::is_a_directory));
  if (!old.is_plain_file || old.read_only) fail_save(name, std::make_error_code(std::errc::permission_denied));
}

std::string folder_of(const std::string& file) { return fs::path(file).parent_path(); }

/// What the hidden temporary files of `target` begin with, so that a later save can find those that a writer left
/// when it was killed. A name too long to carry the target's gets a prefix that no clean-up looks for.
std::string temporary_prefix(const std::string& target) {
  constexpr std::size_t longest_name = 255;  // bytes, on the file systems of Linux
  constexpr std::size_t unique_part = 15;    // see `is_unique_file_name`
  const std::string own = "." + fs::path(target).filename().string() + ".";
  return folder_of(target) + "/" + (own.size() + unique_part <= longest_name ? own : ".");
}

/// Removes the temporary files that begin with `prefix` and whose writers are gone. Nothing else is touched.
void remove_leftovers(const std::string& prefix) {
  const fs::path start(prefix);
  const std::string own = start.filename();
  if (own == ".") return;
  std::error_code error;
  for (fs::directory_iterator entry(start.parent_path(), error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    if (is_unique_file_name(entry->path().filename().native(), own))
      platform::delete_unless_locked(entry->path().native());
  }
}

std::string saving_action(const std::string& name) {
  return translate("Open file ") + name + translate(" to save data");
}

}  // namespace

file_replacement::file_replacement(const std::string& name) : target_(final_target(name)) {
  const auto old = platform::status_of(target_);
  if (old) check_replaceable(name, *old);
  const std::string prefix = temporary_prefix(target_);
  remove_leftovers(prefix);
  // The old file may be private; its owner and permissions are taken over at the end.
  auto created = create_unique_file(prefix, old ? file_audience::owner : file_audience::usual);
  if (!created) fail_save(name, platform::last_error());
  temporary_ = std::move(created->name);
  lock_ = std::move(created->lock);
}

file_replacement::file_replacement(file_replacement&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      lock_(std::move(other.lock_)) {}

file_replacement::~file_replacement() {
  if (!temporary_.empty()) platform::delete_file(temporary_);
}

void file_replacement::write(std::string_view bytes) {
  file_stream file(temporary_, open_mode::create);
  file.write(bytes);
  file.close();
}

void file_replacement::flush() {
  require(!temporary_.empty(), "A file replacement is flushed before it is committed");
  if (!platform::sync_path(temporary_)) fail_save(target_, platform::last_error());
}

void file_replacement::commit() {
  require(!temporary_.empty(), "A file replacement is committed once");
  flush();
  platform::copy_access_rights(target_, temporary_);
  if (!platform::move_file(temporary_, target_)) fail_save(target_, platform::last_error());
  temporary_.clear();
  lock_ = {};  // it now locks the new file, which others may want to lock
  platform::sync_path(folder_of(target_));
}

void save_file(const std::string& name, std::string_view bytes) {
  file_replacement replacement(name);
  replacement.write(bytes);
  replacement.commit();
}

void save_file(const std::string& name, const std::function<void(file_stream&)>& write) {
  file_replacement replacement(name);
  file_stream file(replacement.temporary_name(), open_mode::create);
  write(file);
  file.close();
  replacement.commit();
}

void save_text_file(const std::string& name, const std::function<void(text_file&)>& write) {
  save_file(name, [&write](file_stream& file) {
    text_file text(file);
    write(text);
    text.close();
  });
}

std::string load_file(const std::string& name) {
  file_stream file(name, open_mode::read);
  return file.read(file.remaining());
}

std::string load_file_or_nothing(const std::string& name) {
  try {
    return load_file(name);
  } catch (const recoverable_error&) {
    return {};
  }
}

void report_failed_save(const std::string& name, const recoverable_error& failure) {
  if (name.empty())
    Y_message(translate("No file name has been given for this action, so nothing will be stored."),
              message_kind::error);
  else if (const auto* refusal = dynamic_cast<const io_error*>(&failure))
    Y_windows_error_message(saving_action(name), refusal->reason.value());
  else
    Y_message(saving_action(name) + ": " + failure.what(), message_kind::error);
}

void open_file_for_saving(bool opened, const std::string& name) {
  if (opened) return;
  try {
    const file_replacement trial(name);
    fail_save(name, std::make_error_code(std::errc::io_error));  // the cause has passed, but nothing was saved
  } catch (const recoverable_error& failure) {
    report_failed_save(name, failure);
  }
}

}  // namespace sombrelk
