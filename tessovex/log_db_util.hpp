#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tessovex/ole_stream.hpp"
#include "tessovex/tessovex.h"

namespace tessovex {

class CSSFile;

/// The log database of one design block, and a list of entries in memory that is independent of it.
///
/// The database is the compound file `$qztdb/a/db0x<block name>`, which nobody else can open meanwhile. A write is on
/// disk when it returns true, and has changed nothing there when it returns false. For one thread at a time.
class TESSOVEX_API LogDbUtil {
 public:
  static constexpr int no_block = -1;

  /// Tries to open the database of `block`.
  explicit LogDbUtil(int block);
  LogDbUtil(const LogDbUtil&) = delete;
  LogDbUtil& operator=(const LogDbUtil&) = delete;
  ~LogDbUtil();

  /// Closes any other database, and opens or creates that of `block`.
  bool OpenDb(int block);
  bool CloseDb();

  /// Appends a deep copy to the list.
  bool AddLogEntry(const log_entry_t* entry);

  /// Replaces the list with the entries of the database. After a failure it holds those before the bad one.
  bool ReadLogEntriesFromDb();

  /// Overwrites `entry` with the stored one, for the caller to pass to `FreeLogEntry`.
  bool ReadLogEntryFromDb(const tessovex_guid* id, log_entry_t& entry);

  /// Stores every entry of the list, each in the place of a stored one with its id. Other stored entries stay.
  bool WriteLogEntriesToDb();

  /// Appends a copy of `entry` to the list, and stores it.
  bool WriteLogEntryToDb(const log_entry_t& entry);

  /// The ids of the list.
  bool getListofLogEntryGUIDsinDB(std::vector<tessovex_guid>& ids) const;

  /// The ids of the list's entries that concern all `count` of the `parts`; none when no part is given.
  bool getListofLogEntryGUIDsinDBForParts(const tessovex_guid* parts, int count, std::vector<tessovex_guid>& ids) const;

  /// The records of the list. They share their texts and arrays with it, and from now on those are the caller's: pass
  /// each entry to `FreeLogEntry` once, when the list is no longer used or has been replaced.
  std::vector<log_entry_t> getLogEntries();

  /// The count in the database's index; 0 without one.
  int getNumberofLogEntriesinDB();

  /// The parts of every entry of the list that has this id.
  bool getpartsGUIDs(const tessovex_guid* id, std::vector<tessovex_guid>& parts) const;

  /// These release the texts and arrays, and leave the record's fields as they are.
  static void FreeLogEntry(log_entry_t& entry);
  static void FreeLogEntryAttachment(log_attachment_t& attachment);

 protected:
  static bool DbName(int block, std::string& name);
  static bool LockFileName(int block, std::string& name);

  /// The name of an entry's stream, 28 digits in base 32, and its inverse.
  static std::string GetEncodedFilename(const tessovex_guid& id);
  static tessovex_guid decodeFileName(const std::string& name);

  /// Appends the stream names in the index to `names`. False when there is no index.
  bool getListOfGuids(std::vector<std::string>& names);

  /// What these read is the caller's. When the stream is too short they give false and change nothing.
  static bool readEntryFromFile(log_entry_t& entry, ole_stream& stream);
  static bool readStringFromFile(char16_t*& text, ole_stream& stream);

  static void writeEntryToFile(const log_entry_t& entry, ole_stream& stream);
  static void writeStringToFile(const char16_t* text, ole_stream& stream);

 private:
  [[gnu::visibility("hidden")]] bool read_stored_entry(const std::string& name, log_entry_t& entry);
  [[gnu::visibility("hidden")]] bool store(const log_entry_t* entries, size_t count);
  [[gnu::visibility("hidden")]] void drop_list();

  std::unique_ptr<CSSFile> storage_;
  int current_block_ = no_block;
  std::vector<log_entry_t> entries_;
  size_t handed_out_ = 0;  ///< so many entries at the front of the list are no longer ours to release
};

}  // namespace tessovex
