/*
 * Keeps log entries in a compound file per block, one stream for each entry, with an index stream
 * that lists their names. OpenDb picks the file, and reading follows the index to fill a list in
 * memory. Writing replaces the entries' streams, extends the index and commits both together, or
 * reverts. The list is apart from the file: closing or changing the database leaves it as it is,
 * and the queries for ids and parts look only at the list. The list owns its entries until
 * getLogEntries hands them out.
 */
#include "tessovex/log_db_util.hpp"

#include <algorithm>
#include <limits>
#include <new>
#include <set>
#include <span>

#include "tessovex/database/block_lists.hpp"
#include "tessovex/log_entry.hpp"
#include "tessovex/messages/environment.hpp"
#include "tessovex/messages/logger.hpp"
#include "tessovex/storage/css_file.hpp"
#include "tessovex/support/console.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

constexpr uint32_t access_mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr std::u16string_view index_name = u"Guids.dat";
// The 28 characters from GetEncodedFilename and a terminating zero.
constexpr size_t index_record_size = 29;

/// Takes the count off the front of the index; 0 when it has none.
uint32_t take_record_count(ole_stream& index) {
  if (index.unread().size() < sizeof(uint32_t)) return 0;
  size_t offset = 0;
  const auto count = BinaryBufferSlice(index.unread()).read<uint32_t>(offset);
  index.skip(offset);
  return count;
}

/// Appends the names that the count covers, as far as their records are whole.
void take_names(ole_stream& index, std::vector<std::string>& names) {
  // Ends at the count or at the last whole record, whichever comes first: a count of 3 before two
  // records gives two names.
  for (uint32_t left = take_record_count(index); left > 0 && index.unread().size() >= index_record_size; --left) {
    const std::string_view record = index.unread().substr(0, index_record_size);
    // A record without a zero gives all of its 29 characters. The name is copied before the skip,
    // since the record is only a view of the stream's bytes.
    names.emplace_back(record.substr(0, record.find('\0')));
    index.skip(index_record_size);
  }
}

/// Appends the names that the index lacks.
bool add_to_index(CSSFile& file, const std::vector<std::string>& new_names) {
  std::vector<std::string> names;
  // A file without an index is no error; the list of names then starts empty.
  if (ole_stream old; file.OpenStream(index_name, old, access_mode)) {
    take_names(old, names);
    if (old.unread().size() >= index_record_size) {  // the count is damaged, and a new index would lose those names
      print("%s: Error reading '%s'\n", "LogDbUtil", utf16_to_utf8(index_name).c_str());
      return false;
    }
    file.RemoveStream(index_name);
  }
  std::set<std::string> listed(names.begin(), names.end());
  for (const std::string& name : new_names) {
    // Keeps the stored order and adds each new name once: A, B in the index with B, C, C to add
    // gives A, B, C.
    if (listed.insert(name).second) names.push_back(name);
  }

  BinaryBuffer bytes;
  bytes.append(static_cast<uint32_t>(names.size()));
  for (std::string& record : names) {
    // Fills a shorter name with zeros up to the record size, which also supplies the terminator.
    record.resize(index_record_size);
    bytes.append_bytes(record);
  }
  ole_stream index;
  if (!file.CreateStream(index_name, index, access_mode)) return false;
  index.write(bytes.bytes());
  return true;
}

/// Creates a stream, in the place of any that has its name.
bool create_afresh(CSSFile& file, std::u16string_view name, ole_stream& stream) {
  if (file.OpenStream(name, stream, access_mode) && !file.RemoveStream(name)) return false;
  return file.CreateStream(name, stream, access_mode);
}

/// Commits what `change` does to the file, or else none of it.
template <class Change>
bool all_or_nothing(CSSFile& file, Change change) {
  try {
    // The commit comes only after the change reports success. A false result, a failed commit or a
    // lack of memory leads to the revert below.
    if (change() && file.Commit()) return true;
  } catch (const std::bad_alloc&) {
    print("%s: Out of memory\n", "LogDbUtil");
  }
  file.Revert();
  return false;
}

}  // namespace

// The result of OpenDb is dropped, so a failed opening shows only in later calls. OpenDb can be
// called again on the same object.
LogDbUtil::LogDbUtil(int block) : storage_(std::make_unique<CSSFile>()) { OpenDb(block); }

LogDbUtil::~LogDbUtil() { drop_list(); }

bool LogDbUtil::OpenDb(int block) {
  // The block that is already open is not opened again.
  if (block == current_block_ && (block == no_block || storage_->IsOpen())) return true;
  CloseDb();
  std::string name;
  if (block == no_block || !DbName(block, name)) return false;

  const bool exists = path_exists(name);
  if (!(exists ? storage_->Open(name, access_mode) : storage_->Create(name, access_mode))) {
    print("%s: Error %s '%s'\n", "LogDbUtil::OpenDb", exists ? "opening" : "creating", name.c_str());
    return false;
  }
  // Set only after success. A failure leaves no_block from CloseDb, so the next call for the same
  // block tries again.
  current_block_ = block;
  return true;
}

bool LogDbUtil::CloseDb() {
  storage_->Close();
  current_block_ = no_block;
  return true;
}

// Clears the name first, so a failure gives an empty one. A block named "12" gives the folder
// followed by "/a/db0x12".
bool LogDbUtil::DbName(int block, std::string& name) {
  constexpr const char* function = "LogDbUtil::DbName";
  name.clear();
  std::string block_text;
  // The name comes from another system's file, and must not lead to another folder.
  if (!block_name(block, block_text) || block_text.find_first_of("/\\") != block_text.npos) {
    print("%s: Error determining name of block %d\n", function, block);
    return false;
  }
  const std::string folder = get_environment_variable_silent(database_folder_variable);
  if (folder.empty()) {
    log_error("%s: %%qztdb%% does not exist\n", function);
    return false;
  }
  name = folder + "/a/db0x" + block_text;
  return true;
}

bool LogDbUtil::LockFileName(int block, std::string& name) {
  if (!DbName(block, name)) return false;
  name += ".sem";
  return true;
}

// Reading the database.

bool LogDbUtil::getListOfGuids(std::vector<std::string>& names) {
  // Appends to the names and does not clear them first.
  ole_stream index;
  if (!storage_->OpenStream(index_name, index, access_mode)) return false;
  take_names(index, names);
  return true;
}

int LogDbUtil::getNumberofLogEntriesinDB() {
  ole_stream index;
  if (!storage_->OpenStream(index_name, index, access_mode)) return 0;
  // Takes the stored count as it is, so it can differ from the number of names that getListOfGuids
  // finds.
  return static_cast<int>(std::min<uint32_t>(take_record_count(index), std::numeric_limits<int>::max()));
}

bool LogDbUtil::ReadLogEntriesFromDb() {
  drop_list();
  if (!storage_->IsOpen()) return false;
  std::vector<std::string> names;
  // The result is not checked: without an index there are no names, and the call succeeds with an
  // empty list.
  getListOfGuids(names);
  // With the room reserved, push_back cannot throw and leave an entry that was just read without
  // an owner.
  entries_.reserve(names.size());
  for (const std::string& name : names) {
    log_entry_t entry;
    // Stops at the first entry that cannot be read; those before it stay in the list.
    if (!read_stored_entry(name, entry)) return false;
    entries_.push_back(entry);
  }
  return true;
}

// Leaves the list alone. The entry belongs to the caller, who frees it with FreeLogEntry.
bool LogDbUtil::ReadLogEntryFromDb(const tessovex_guid* id, log_entry_t& entry) {
  return id && read_stored_entry(GetEncodedFilename(*id), entry);
}

bool LogDbUtil::read_stored_entry(const std::string& name, log_entry_t& entry) {
  ole_stream stream;
  if (!storage_->OpenStream(utf8_to_utf16(name), stream, access_mode)) return false;
  if (readEntryFromFile(entry, stream)) return true;
  print("%s: Error reading '%s'\n", "LogDbUtil::readEntryFromFile", name.c_str());
  return false;
}

// Writing the database.

bool LogDbUtil::WriteLogEntriesToDb() { return store(entries_.data(), entries_.size()); }

bool LogDbUtil::WriteLogEntryToDb(const log_entry_t& entry) {
  if (!is_whole(entry)) return false;
  // The list gets its own copy, which stays there even if storing fails.
  AddLogEntry(&entry);
  return store(&entry, 1);
}

// Where two entries share an id, the later one replaces the stream of the earlier, and the index
// lists the name once. Stored entries that are not passed in remain.
bool LogDbUtil::store(const log_entry_t* entries, size_t count) {
  return all_or_nothing(*storage_, [&] {
    std::vector<std::string> written;
    for (const log_entry_t& entry : std::span(entries, count)) {
      written.push_back(GetEncodedFilename(entry.id));
      ole_stream stream;
      if (!create_afresh(*storage_, utf8_to_utf16(written.back()), stream)) return false;
      writeEntryToFile(entry, stream);
    }
    return add_to_index(*storage_, written);
  });
}

// The list in memory.

bool LogDbUtil::AddLogEntry(const log_entry_t* entry) {
  if (!entry || !is_whole(*entry)) return false;
  try {
    owned_entry copy = deep_copy(*entry);
    // Only the record is copied, with the same pointers inside. The copy is released afterwards,
    // so if push_back throws, it still owns them.
    entries_.push_back(*copy);
    copy.release();
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::vector<log_entry_t> LogDbUtil::getLogEntries() {
  // The records share their memory with the list, and the caller now has to free it. A second call
  // hands out the same pointers again, so each entry must be freed once only.
  std::vector<log_entry_t> records = entries_;
  handed_out_ = records.size();
  return records;
}

void LogDbUtil::drop_list() {
  // Frees only what was added after the last hand-out: with 3 handed out and 5 in the list, the
  // entries at 3 and 4.
  std::for_each(entries_.begin() + handed_out_, entries_.end(), free_entry);
  entries_.clear();
  handed_out_ = 0;
}

bool LogDbUtil::getListofLogEntryGUIDsinDB(std::vector<tessovex_guid>& ids) const {
  ids.clear();
  for (const log_entry_t& entry : entries_) ids.push_back(entry.id);
  return true;
}

bool LogDbUtil::getListofLogEntryGUIDsinDBForParts(const tessovex_guid* parts, int count,
                                                   std::vector<tessovex_guid>& ids) const {
  std::vector<tessovex_guid> found;  // apart from `ids`, into which `parts` may point
  for (const log_entry_t& entry : entries_) {
    const auto is_concerned = [&](const tessovex_guid& part) { return std::ranges::count(parts_of(entry), part) > 0; };
    // An entry must hold all the parts asked for: A and B find an entry with A, B, C but not one
    // with only A. The test of the count is needed because std::all_of is true for an empty range
    // and would match every entry.
    if (parts && count > 0 && std::all_of(parts, parts + count, is_concerned)) found.push_back(entry.id);
  }
  ids = std::move(found);
  return true;
}

bool LogDbUtil::getpartsGUIDs(const tessovex_guid* id, std::vector<tessovex_guid>& parts) const {
  std::vector<tessovex_guid> found;
  for (const log_entry_t& entry : entries_) {
    // If several entries in the list have this id, their parts are joined in list order. An
    // unknown id gives no parts but still returns true.
    if (id && entry.id == *id) found.insert(found.end(), entry.parts, entry.parts + entry.part_count);
  }
  parts = std::move(found);
  return id != nullptr;
}

void LogDbUtil::FreeLogEntry(log_entry_t& entry) { free_entry(entry); }
void LogDbUtil::FreeLogEntryAttachment(log_attachment_t& attachment) { free_attachment(attachment); }

}  // namespace tessovex
