#pragma once

// A tree of named and typed values, in which the family's programs hand data to each other and to outside systems.
// One thread at a time works on a tree; any thread may start one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/types/guid.hpp"

namespace sombrelk {

/// The kind of a value. `none` and `empty` both stand for no value.
enum class Representation : std::int32_t { none = 1, string, integer, decimal, boolean, empty };

/// Made by `createNode`, and then there for the rest of the run.
struct IPCNode {
  struct empty_value {
    bool operator==(const empty_value&) const = default;
  };

  const IPCNode* parent = nullptr;
  std::string name;
  GUID_type guid;            ///< random at first; the null GUID counts as absent
  bool isAttribute = false;  ///< it came from an XML attribute
  std::vector<std::unique_ptr<IPCNode>> children;
  /// The alternatives stand in the order of `Representation`.
  std::variant<std::monostate, std::string, std::int64_t, double, bool, empty_value> value;

  Representation representation() const { return static_cast<Representation>(value.index() + 1); }
};

/// A new last child of `parent`, or with null a new root.
IPCNode& createNode(IPCNode* parent, std::string name);
IPCNode& createNode(IPCNode* parent, std::string name, std::string_view text);
IPCNode& createNode(IPCNode* parent, std::string name, std::int32_t integer);
IPCNode& createNode(IPCNode* parent, std::string name, double decimal);

/// These replace the kind as well as the value.
inline void setValue(IPCNode& node) { node.value = std::monostate(); }
inline void setValue(IPCNode& node, std::string_view text) { node.value = std::string(text); }
inline void setValue(IPCNode& node, const char* text) { node.value = std::string(text); }  // else it would be a bool
inline void setValue(IPCNode& node, std::int64_t integer) { node.value = integer; }
inline void setValue(IPCNode& node, std::int32_t integer) { node.value = std::int64_t{integer}; }
inline void setValue(IPCNode& node, double decimal) { node.value = decimal; }
inline void setValue(IPCNode& node, bool boolean) { node.value = boolean; }

/// Gives the node the value of that kind which the whole text spells. A text that spells none is a recoverable error
/// and changes nothing; a kind without values is a program error.
void setValueFromText(IPCNode& node, Representation kind, std::string_view text);

/// A node of another kind is a program error.
bool getBoolean(const IPCNode& node);
std::int64_t getInteger(const IPCNode& node);
double getDecimal(const IPCNode& node);
const std::string& getString(const IPCNode& node);

/// The node's own value: "null" when it has none, and a decimal with six significant digits.
std::string toString(const IPCNode& node);

/// If `second` has a value, `first` must have one of the same kind.
bool valueEquals(const IPCNode& first, const IPCNode& second);

/// A hash of all the fields, in which parent and children count by identity.
std::size_t hash_of(const IPCNode& node);

}  // namespace sombrelk
