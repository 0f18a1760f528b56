/*
 * Follows the chain of directory sectors through a compound file and counts the slots in them.
 * `sector_chains` first collects the numbers of the sectors that hold the link table, then answers
 * which sector comes after another. `count_slots` walks from the first directory sector to the end
 * mark and checks the root on the way. Reads outside the image throw `std::out_of_range`, which
 * ends up as a corrupt file.
 */
#include "tessovex/storage/directory_census.hpp"

#include <stdexcept>
#include <vector>

#include "tessovex/storage/storage_result.hpp"
#include "tessovex/support/binary_buffer.hpp"

namespace tessovex {
namespace {

constexpr std::string_view signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr size_t header_size = 512;
constexpr size_t sector_shift_at = 30;
constexpr size_t table_sector_count_at = 44;
constexpr size_t first_directory_sector_at = 48;
constexpr size_t first_list_sector_at = 68;
constexpr size_t table_sector_list_at = 76;
constexpr uint32_t end_of_chain = 0xFFFFFFFE;
constexpr size_t link_size = sizeof(uint32_t);

constexpr size_t slot_size = 128;
constexpr size_t slot_type_at = 66;
constexpr size_t slot_siblings_at = 68;
constexpr std::string_view no_siblings = "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF";
enum slot_type : char { unused_slot = 0, root_slot = 5 };

/// The sectors of a file and the table that chains them. A link that leads outside throws `std::out_of_range`.
class sector_chains {
 public:
  sector_chains(std::string_view image, size_t sector_size) : image_(image), sector_size_(sector_size) {
    const size_t wanted = number_at(table_sector_count_at);
    // Bounds the loop below, even if the list sectors form a ring.
    if (wanted > sector_count()) throw std::out_of_range("table sectors");

    // The header lists the first sectors of the table, and a chain of list sectors the rest.
    size_t at = table_sector_list_at, end = header_size, link_at = first_list_sector_at;
    for (; table_sectors_.size() < wanted; at += link_size) {
      if (at == end) {
        at = start_of(number_at(link_at));
        // The last link of a list sector leads to the next one: with 512 bytes, 127 entries and
        // then that link. The header has room for (512 - 76) / 4 = 109 entries.
        end = link_at = at + sector_size_ - link_size;
      }
      table_sectors_.push_back(number_at(at));
    }
  }

  size_t sector_count() const { return image_.size() / sector_size_; }
  uint32_t number_at(size_t offset) const { return image_.read<uint32_t>(offset); }

  std::string_view bytes_of(uint32_t sector) const {
    size_t offset = start_of(sector);
    return image_.read_bytes(offset, sector_size_);
  }

  uint32_t after(uint32_t sector) const {
    // For sector 200 with 512-byte sectors the offset is 800: byte 288 of table sector 1.
    const size_t offset = sector * link_size;
    return number_at(start_of(table_sectors_.at(offset / sector_size_)) + offset % sector_size_);
  }

 private:
  // The header fills the place of one sector, so sector 0 starts at 512 or 4096.
  size_t start_of(size_t sector) const { return (sector + 1) * sector_size_; }

  BinaryBufferSlice image_;
  size_t sector_size_;
  std::vector<uint32_t> table_sectors_;
};

size_t sector_size_of(std::string_view image) {
  if (image.size() < header_size || !image.starts_with(signature)) throw storage_error(STG_E_INVALIDHEADER);
  size_t offset = sector_shift_at;
  const auto shift = BinaryBufferSlice(image).read<uint16_t>(offset);
  // Sectors of 512 or 4096 bytes, hence 4 or 32 whole slots in each.
  if (shift != 9 && shift != 12) throw storage_error(STG_E_INVALIDHEADER);
  return size_t{1} << shift;
}

directory_census count_slots(const sector_chains& chains) {
  directory_census census;
  size_t sectors = 0;
  for (auto sector = chains.number_at(first_directory_sector_at); sector != end_of_chain;
       sector = chains.after(sector)) {
    if (++sectors > chains.sector_count()) throw storage_error(STG_E_DOCFILECORRUPT);  // a ring
    for (auto slots = chains.bytes_of(sector); !slots.empty(); slots.remove_prefix(slot_size)) {
      const bool is_root = census.slots++ == 0;
      // The first slot must be the root, and no later one may be.
      if (is_root != (slots[slot_type_at] == root_slot)) throw storage_error(STG_E_DOCFILECORRUPT);
      // The root has neither a left nor a right sibling.
      if (is_root && slots.substr(slot_siblings_at, no_siblings.size()) != no_siblings)
        throw storage_error(STG_E_DOCFILECORRUPT);
      if (!is_root && slots[slot_type_at] != unused_slot) ++census.elements;
    }
  }
  return census;
}

}  // namespace

directory_census count_directory(std::string_view image) {
  try {
    return count_slots(sector_chains(image, sector_size_of(image)));
  } catch (const std::out_of_range&) {
    throw storage_error(STG_E_DOCFILECORRUPT);
  }
}

}  // namespace tessovex
