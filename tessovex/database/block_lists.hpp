#pragma once

// The blocks of a design and their groups, read from the installation of the outside design system.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tessovex/messages/receiver.hpp"
#include "tessovex/support/binary_buffer.hpp"
#include "tessovex/support/guid.hpp"

namespace tessovex {

struct BlockGroupItem {
  std::u16string name;
  std::u16string text;
  int32_t number = 0;
  tessovex_guid id = guid_null;  ///< null for "Hull"; any other is new at each import
};

/// Besides the number, name and group, the values are carried and not interpreted.
struct BlockListItem : Serializable {
  bool deserialize(const BinaryBufferSlice& slice, size_t& offset) override;

  int32_t number = -1;
  int32_t index = 0;  ///< the place in the section list, from 0; not serialized
  std::u16string name;
  std::u16string text;
  std::array<double, 6> reals{};
  std::array<int32_t, 6> numbers{-1, -1, -1, -1, -1, -1};
  tessovex_guid group = guid_null;
  std::array<int32_t, 4> extraNumbers{-1, -1, -1, -1};
  int32_t finalValue = 2;

 private:
  void append_fields(BinaryBuffer& buffer) const override;
};

class BlockGroupItems {
 public:
  /// Reports to `receiver`, which must outlive it, or else to the default one.
  explicit BlockGroupItems(MessageReceiverBase* receiver = nullptr);

  /// Replaces the list with norms/sectiongroup.dat under `base`, or under `$qztpath`. Gives the count, or -1.
  int Import(const char16_t* base = nullptr);

  const std::vector<BlockGroupItem>& items() const { return items_; }

  /// The first that matches, or null.
  const BlockGroupItem* find_by_id(const tessovex_guid& id) const;
  const BlockGroupItem* find_by_name(std::u16string_view name) const;

 private:
  MessageReceiverBase* receiver_;
  std::vector<BlockGroupItem> items_;
};

/// Blocks without a group sort as those of "Hull", or first where there is no such group.
enum class block_order { as_stored, by_group_and_name };

class BlockListItems {
 public:
  /// Reports to `receiver`, which must outlive it, or else to the default one.
  explicit BlockListItems(MessageReceiverBase* receiver = nullptr);

  /// Replaces the list with var/seclist under `base`, or under `$qztpath`. Without `groups` it imports those from the
  /// same place. Gives the count, or -1.
  int Import(const char16_t* base, const BlockGroupItems* groups, block_order order);

  const std::vector<std::shared_ptr<BlockListItem>>& items() const { return items_; }

  /// The first that matches, or null.
  std::shared_ptr<BlockListItem> find_by_number(int32_t number) const;

 private:
  MessageReceiverBase* receiver_;
  std::vector<std::shared_ptr<BlockListItem>> items_;
};

/// From this number on, a block is in no list and is named by its number.
inline constexpr int32_t first_unlisted_block = 0x7FFFFEFE;

/// The name in UTF-8, from the lists under `$qztpath` as they were at the first request. False and "?" without one.
bool block_name(int32_t number, std::string& name);

}  // namespace tessovex
