/*
 * Builds and reads a tree of typed values. Each node is owned by its parent, or by a process-wide
 * collection if it is a root, and refers back to the parent by a plain pointer. The kind of a
 * value is not stored apart but follows from the active alternative of the variant, so setting a
 * value sets the kind too.
 */
#include "shipdata/exchange/node.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <mutex>

#include "base/text/letter_case.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {
namespace {

IPCNode& keep_root(std::unique_ptr<IPCNode> root) {
  // Any thread may start a tree, so the collection is locked. The vector may move its pointers as
  // it grows, but the nodes stay where they are, and references handed out earlier remain good.
  static std::mutex lock;
  static std::vector<std::unique_ptr<IPCNode>> roots;
  const std::lock_guard held(lock);
  return *roots.emplace_back(std::move(root));
}

template <class Value>
IPCNode& with_value(IPCNode& node, Value value) {
  setValue(node, value);
  return node;
}

// The kind must match exactly: an integer node is not read as a decimal.
template <class Value>
const Value& value_of(const IPCNode& node) {
  require(std::holds_alternative<Value>(node.value), "The node holds another kind of value");
  return std::get<Value>(node.value);
}

bool has_value(const IPCNode& node) {
  return node.representation() != Representation::none && node.representation() != Representation::empty;
}

[[noreturn]] void fail_conversion(std::string_view text, std::string_view kind) {
  throw recoverable_error(fmt::format("Cannot convert \"{}\" to {}", text, kind));
}

bool boolean_of(std::string_view text) {
  const auto word = to_lower(text);
  if (word != "true" && word != "false") fail_conversion(text, "a boolean");
  return word == "true";
}

template <class Number>
Number number_of(std::string_view text, std::string_view kind) {
  // The standard reader refuses a plus sign.
  const auto digits = text.substr(text.starts_with('+') && !text.starts_with("+-") ? 1 : 0);
  // One plus sign has been dropped by now, so "+5" is read as 5. In "+-5" it is left in place, so
  // that the text is refused and not taken for -5.
  const char* const end = digits.data() + digits.size();
  Number number{};
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  // The number must use up the whole text: "12a" stops at the "a" and fails, as does an empty
  // text.
  if (error != std::errc() || stop != end) fail_conversion(text, kind);
  return number;
}

}  // namespace

IPCNode& createNode(IPCNode* parent, std::string name) {
  auto node = std::make_unique<IPCNode>(IPCNode{.parent = parent, .name = std::move(name), .guid = create_GUID()});
  return parent ? *parent->children.emplace_back(std::move(node)) : keep_root(std::move(node));
}

IPCNode& createNode(IPCNode* parent, std::string name, std::string_view text) {
  return with_value(createNode(parent, std::move(name)), text);
}

IPCNode& createNode(IPCNode* parent, std::string name, std::int32_t integer) {
  return with_value(createNode(parent, std::move(name)), integer);
}

IPCNode& createNode(IPCNode* parent, std::string name, double decimal) {
  return with_value(createNode(parent, std::move(name)), decimal);
}

// The text is converted before `setValue` is called, so a failed conversion leaves the old value
// in the node.
void setValueFromText(IPCNode& node, Representation kind, std::string_view text) {
  switch (kind) {
    case Representation::string:
      return setValue(node, text);
    case Representation::integer:
      return setValue(node, number_of<std::int64_t>(text, "an integer"));
    case Representation::decimal:
      return setValue(node, number_of<double>(text, "a decimal"));
    case Representation::boolean:
      return setValue(node, boolean_of(text));
    default:
      fail_assertion("This kind of node has no value");
  }
}

bool getBoolean(const IPCNode& node) { return value_of<bool>(node); }

std::int64_t getInteger(const IPCNode& node) { return value_of<std::int64_t>(node); }

double getDecimal(const IPCNode& node) { return value_of<double>(node); }

const std::string& getString(const IPCNode& node) { return value_of<std::string>(node); }

std::string toString(const IPCNode& node) {
  switch (node.representation()) {
    case Representation::string:
      return getString(node);
    case Representation::integer:
      return std::to_string(getInteger(node));
    case Representation::decimal:
      // NaN is spelled out here so that its sign cannot show. Other values are shortened: 1234567
      // becomes "1.23457e+06", so the text need not give back the same number.
      return std::isnan(getDecimal(node)) ? "nan" : fmt::format("{:g}", getDecimal(node));
    case Representation::boolean:
      return getBoolean(node) ? "true" : "false";
    default:
      return "null";
  }
}

bool valueEquals(const IPCNode& first, const IPCNode& second) {
  // `none` and `empty` are equal here, though their alternatives differ. Past this line `second`
  // has a value, and a `first` without one fails the check below.
  if (!has_value(second)) return !has_value(first);
  require(first.representation() == second.representation(), "The node holds another kind of value");
  return first.value == second.value;
}

std::size_t hash_of(const IPCNode& node) {
  std::size_t hash = 0;
  const auto add = [&]<class Field>(const Field& field) {
    // The types without data, which stand for no value, have nothing to hash; the kind added below
    // still tells them apart.
    if constexpr (!std::is_empty_v<Field>) hash = hash * 33 + std::hash<Field>()(field);
  };
  add(node.parent);
  add(node.name);
  add(encoded(node.guid));
  add(node.representation());
  add(node.isAttribute);
  // Adds the child's address and not its contents, so a change inside a child leaves the parent's
  // hash as it was, and equal trees built separately will generally differ.
  for (const auto& child : node.children) add(child);
  std::visit(add, node.value);
  return hash;
}

}  // namespace sombrelk
