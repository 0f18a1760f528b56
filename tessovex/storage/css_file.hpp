#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tessovex/ole_stream.hpp"
#include "tessovex/storage/compound_file.hpp"
#include "tessovex/storage/storage_result.hpp"
#include "tessovex/support/files.hpp"

namespace tessovex {

/// An access mode is one of the first three, combined with a way of sharing. Only readers can share a file.
inline constexpr uint32_t STGM_READ = 0x00;
inline constexpr uint32_t STGM_WRITE = 0x01;
inline constexpr uint32_t STGM_READWRITE = 0x02;
inline constexpr uint32_t STGM_SHARE_EXCLUSIVE = 0x10;

/// A compound file and the streams of its root storage. The file is locked and held in memory while it is open, and a
/// commit replaces it as a whole. Failures are printed on standard output.
class CSSFile {
 public:
  CSSFile() = default;
  CSSFile(const CSSFile&) = delete;
  virtual ~CSSFile() { Close(); }

  /// Both close the former file first. A name has at most 259 characters. `Create` fails on a file that exists, `Open`
  /// on one that is damaged or held by another, and without a message on one that does not exist.
  bool Create(const std::string& name, uint32_t mode);
  bool Open(const std::string& name, uint32_t mode, storage_result* result = nullptr);

  /// Commits and closes.
  void Close();
  bool IsOpen() const { return static_cast<bool>(file_); }

  /// Puts the changes on disk, if there are any. After a failure the file there is as it was.
  bool Commit();

  /// Forgets the changes since the last commit, and leaves open streams cut off from the file. Should the file no
  /// longer be readable, it is closed.
  void Revert();

  /// These set `stream` to the start of the named one. Creating fails, without a message, when the name is taken.
  bool CreateStream(std::u16string_view name, ole_stream& stream, uint32_t mode);
  bool OpenStream(std::u16string_view name, ole_stream& stream, uint32_t mode);
  bool RemoveStream(std::u16string_view name);

  /// Both print nothing for `S_OK`.
  static void printStgStorageResult(storage_result result, const std::string& name);
  static void printCommitResult(storage_result result, const std::string& name);

 private:
  bool start_using(storage_result result, const std::string& name, uint32_t mode);
  storage_result find_stream(std::u16string_view name, ole_stream& stream, uint32_t mode) const;
  bool writable() const;
  bool changed() const;
  void replace_file();
  void forget_file();

  open_file file_;  ///< holds the lock
  uint32_t mode_ = 0;
  std::string name_;
  std::string path_;  ///< absolute, so that a commit finds the file from any working folder
  storage root_;
  bool elements_changed_ = false;
};

}  // namespace tessovex
