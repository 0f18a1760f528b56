/*
 * Stores removed-plane records back to back, without header or count, so the file's size alone
 * tells how many there are. An empty list is stored as no file, and a missing file reads as an
 * empty list.
 */
#include "layout/files/detail/removed_planes_file.hpp"

#include <fmt/format.h>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "compat/errors.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {

void save_removed_planes_file(const std::string& name, const std::vector<FV_removed_physical_plane_type>& removed) {
  file_set_replacement set({});
  add_removed_planes_file(set, name, removed);
  set.commit();
}

// Only adds the change to `set`; the caller commits it, together with whatever else the set holds.
void add_removed_planes_file(file_set_replacement& set, const std::string& name,
                             const std::vector<FV_removed_physical_plane_type>& removed) {
  if (removed.empty()) return set.remove(name);
  ByteSink sink;
  for (const FV_removed_physical_plane_type& record : removed) encodeValue(record, sink);
  set.replace(name).write(sink.contents());
}

std::vector<FV_removed_physical_plane_type> read_removed_planes_file(const std::string& name) {
  std::vector<FV_removed_physical_plane_type> removed;
  if (!file_exists(name)) return removed;
  const std::string bytes = load_file(name);
  constexpr std::size_t record_size = binarySize<FV_removed_physical_plane_type>;
  // A size of zero passes and gives no records.
  if (bytes.size() % record_size != 0)
    throw recoverable_error(fmt::format("{} bytes are no whole number of records of {}", bytes.size(), record_size));
  ByteSlice slice(bytes);
  while (!slice.empty()) {
    auto record = decoded<FV_removed_physical_plane_type>(slice);
    // One wrong kind rejects the whole file. Numbering in the message starts at 1: with two
    // records accepted, the next is reported as record 3.
    if (record.kind != removed_plane_kind)
      throw recoverable_error(fmt::format("record {} is of the kind {}", removed.size() + 1, record.kind));
    removed.push_back(record);
  }
  return removed;
}

}  // namespace sombrelk
