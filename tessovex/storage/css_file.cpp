/*
 * Keeps a compound file as a tree in memory while a lock is held on the file itself. Opening and
 * creating run their steps inside `result_of`, which turns exceptions into codes, and
 * `start_using` then either records the name and mode or resets everything. A stream opened for
 * writing shares its contents with the tree, so writes to it show up in `changed()` without a call
 * back to this class. A commit encodes the whole tree into a replacement file, whose handle and
 * lock take over from the old ones.
 */
#include "tessovex/storage/css_file.hpp"

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

#include "tessovex/support/console.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

constexpr size_t longest_file_name = 259;

// STGM_READ is 0 and has no bit to test, so reading means that neither write bit is set.
bool asks_to_write(uint32_t mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

/// Turns what `action` throws into a code; `fault` stands for a failure of the disk.
template <class Action>
storage_result result_of(storage_result fault, Action action) {
  // Other kinds of exceptions pass through to the caller.
  try {
    action();
    return S_OK;
  } catch (const storage_error& error) {
    return error.result;
  } catch (const std::system_error& error) {
    return result_of_errno(error.code().value(), fault);
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
}

std::string absolute_path(const std::string& name) {
  // Measures the name as given, in UTF-16 units, before the working folder is put in front.
  if (utf8_to_utf16(name).size() > longest_file_name) throw storage_error(STG_E_INVALIDNAME);
  return std::filesystem::absolute(native_path(name));
}

open_file open_locked(const std::string& path, uint32_t mode) {
  constexpr uint32_t sharing_bits = 0x70;
  // A writer gets an exclusive lock whatever sharing it asks for. A reader gets one only with
  // STGM_SHARE_EXCLUSIVE, as in mode 0x10.
  const bool exclusive = asks_to_write(mode) || (mode & sharing_bits) == STGM_SHARE_EXCLUSIVE;
  // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer.
  open_file file(path, (asks_to_write(mode) ? O_RDWR : O_RDONLY) | O_NONBLOCK);
  file.lock(exclusive ? file_lock::exclusive : file_lock::shared);
  // Its holder may have committed between our opening and our locking. Then we have locked a file that is no more.
  if (!file.is_at(path)) throw storage_error(STG_E_SHAREVIOLATION);
  return file;
}

/// The system's error number that a storage code wraps, or else the whole code.
int error_number_of(storage_result result) {
  // STG_E_ACCESSDENIED, 0x80030005, gives 5. STG_E_DOCFILECORRUPT, 0x80030109, has 265 in its low
  // half and is kept whole.
  const uint32_t code_part = result & 0xFFFF;
  return static_cast<int>(code_part < 256 ? code_part : result);
}

void print_result(const char* function, storage_result result, std::string_view name) {
  if (name.empty()) {
    print("%s: Unknown result %d\n", function, static_cast<int>(result));
  } else {
    // The length is passed along because a `string_view` need not end in a zero.
    print("%s: %.*s\n", function, static_cast<int>(name.size()), name.data());
  }
}

}  // namespace

bool CSSFile::Create(const std::string& name, uint32_t mode) {
  Close();
  const storage_result result = result_of(STG_E_WRITEFAULT, [&] {
    if (!asks_to_write(mode)) throw storage_error(STG_E_INVALIDFLAG);
    path_ = absolute_path(name);
    if (path_exists(path_)) throw storage_error(STG_E_FILEALREADYEXISTS);
    replacement_file first(path_);
    // `Close` has emptied `root_`, so the new file starts with a root storage without elements.
    first.write(encode_compound_file(root_));
    file_ = first.publish_as_new();
  });
  return start_using(result, name, mode);
}

bool CSSFile::Open(const std::string& name, uint32_t mode, storage_result* result) {
  Close();
  if (!path_exists(name)) {
    if (result) *result = STG_E_FILENOTFOUND;
    return false;
  }
  const storage_result outcome = result_of(STG_E_READFAULT, [&] {
    path_ = absolute_path(name);
    file_ = open_locked(path_, mode);
    // Decoded only once the lock is held, so that no other holder of the lock can replace the file
    // in between.
    root_ = decode_compound_file(file_.contents());
  });
  if (result) *result = outcome;
  return start_using(outcome, name, mode);
}

bool CSSFile::start_using(storage_result result, const std::string& name, uint32_t mode) {
  if (result != S_OK) {
    // The steps may have stopped halfway, with `path_` set or the lock already taken; this undoes
    // them.
    forget_file();
    printStgStorageResult(result, name);
    return false;
  }
  name_ = name;
  mode_ = mode;
  return true;
}

void CSSFile::Close() {
  // The outcome is printed but not returned, and the tree is dropped either way. A caller that has
  // to know it calls `Commit` first.
  Commit();
  forget_file();
}

bool CSSFile::Commit() {
  if (!writable()) return false;
  // Without changes the commit succeeds and leaves the disk alone.
  if (!changed()) return true;
  const storage_result result = result_of(STG_E_WRITEFAULT, [&] { replace_file(); });
  printCommitResult(result, name_);
  return result == S_OK;
}

void CSSFile::replace_file() {
  if (!file_.is_at(path_)) throw storage_error(STG_E_NOTCURRENT);  // moved or replaced by someone who takes no lock
  replacement_file next(path_);  // locked before it gets the name, so that the name is never without a lock
  next.write(encode_compound_file(root_));
  file_ = next.publish();

  // Reached only when publishing did not throw. After a failure the marks stay, so a later
  // `Commit` tries again.
  elements_changed_ = false;
  for (auto& [name, element] : root_.elements) {
    if (element.stream) element.stream->changed = false;
  }
}

void CSSFile::Revert() {
  if (!IsOpen() || !changed()) return;
  elements_changed_ = false;
  // The tree is replaced only if decoding succeeds. Its streams are new objects, while streams
  // opened earlier keep the old contents.
  if (result_of(STG_E_READFAULT, [&] { root_ = decode_compound_file(file_.contents()); }) != S_OK) forget_file();
}

bool CSSFile::CreateStream(std::u16string_view name, ole_stream& stream, uint32_t mode) {
  // The lookup ignores case, so "data" is taken when "DATA" exists, and an inner storage takes its
  // name as well.
  if (!writable() || !asks_to_write(mode) || !is_element_name(name) || root_.elements.contains(name)) return false;
  const auto contents = std::make_shared<stream_contents>();
  root_.elements.emplace(name, storage_element{.stream = contents});
  // The new stream itself is not marked as changed, so without this an empty one would not be
  // committed.
  elements_changed_ = true;
  stream = ole_stream(contents);
  return true;
}

bool CSSFile::OpenStream(std::u16string_view name, ole_stream& stream, uint32_t mode) {
  if (!IsOpen()) return false;
  const storage_result result = find_stream(name, stream, mode);
  if (result == STG_E_FILENOTFOUND) {
    print("%s: %s not available in %s \n", "CSSFile::OpenStream", utf16_to_utf8(name).c_str(), name_.c_str());
  } else if (result != S_OK) {
    print("%s: Error opening '%s' (%d)\n", "CSSFile::OpenStream", utf16_to_utf8(name).c_str(), error_number_of(result));
  }
  return result == S_OK;
}

storage_result CSSFile::find_stream(std::u16string_view name, ole_stream& stream, uint32_t mode) const {
  // The order decides the code: a bad name comes before missing rights, and both before a missing
  // stream. An inner storage of that name counts as not found.
  if (!is_element_name(name)) return STG_E_INVALIDNAME;
  if (asks_to_write(mode) && !writable()) return STG_E_ACCESSDENIED;
  const auto found = root_.elements.find(name);
  if (found == root_.elements.end() || !found->second.stream) return STG_E_FILENOTFOUND;
  const auto& contents = found->second.stream;
  // What is written to a stream that was opened for reading must not reach the file.
  stream = ole_stream(asks_to_write(mode) ? contents : std::make_shared<stream_contents>(*contents));
  return S_OK;
}

bool CSSFile::RemoveStream(std::u16string_view name) {
  const auto found = root_.elements.find(name);
  if (!writable() || found == root_.elements.end()) return false;
  // Removes an inner storage just as well. Streams still open on the element keep their contents,
  // but what is written to them no longer reaches the file.
  root_.elements.erase(found);
  elements_changed_ = true;
  return true;
}

void CSSFile::printStgStorageResult(storage_result result, const std::string& name) {
  constexpr const char* function = "CSSFile::printStgStorageResult";
  if (result == S_OK) return;
  print("%s: Error opening '%s'\n", function, name.c_str());
  print_result(function, result, open_result_name(result));
}

void CSSFile::printCommitResult(storage_result result, const std::string& name) {
  constexpr const char* function = "CSSFile::printCommitResult";
  if (result == S_OK) return;
  print("%s: Error committing changes to '%s'\n", function, name.c_str());
  print_result(function, result, commit_result_name(result));
}

bool CSSFile::writable() const { return IsOpen() && asks_to_write(mode_); }

// A removed element is no longer there to carry a mark, hence the separate flag for additions and
// removals.
bool CSSFile::changed() const {
  return elements_changed_ || std::ranges::any_of(root_.elements, [](const auto& named) {
           return named.second.stream && named.second.stream->changed;
         });
}

void CSSFile::forget_file() {
  // Lets go of the file and its lock, after which `IsOpen` is false.
  file_ = {};
  mode_ = 0;
  name_.clear();
  path_.clear();
  root_ = {};
  elements_changed_ = false;
}

}  // namespace tessovex
