#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/files/tagged_file.hpp"
#include "stability/damage/damage_cases_file.hpp"

using namespace sombrelk;

namespace {

constexpr std::pair<int, std::size_t> item_sizes[] = {{100, 111}, {200, 86},  {300, 2}, {400, 42},  {500, 4},
                                                      {510, 40},  {520, 672}, {530, 4}, {540, 513}, {550, 20},
                                                      {560, 60},  {600, 20},  {610, 5}, {620, 1},   {700, 3}};

/// A file with a sound table, so that the search gets past it. Four bytes make an item: its kind, a change of its size,
/// and a place and value for one byte of a body that is otherwise zero. The kind after the last changes another byte.
std::string file_of_items(std::string_view recipe) {
  std::vector<std::pair<int, std::string>> items;
  for (; recipe.size() >= 4; recipe.remove_prefix(4)) {
    const std::size_t kind = static_cast<std::uint8_t>(recipe[0]) % (std::size(item_sizes) + 1);
    if (kind < std::size(item_sizes))
      items.emplace_back(item_sizes[kind].first, std::string(item_sizes[kind].second + recipe[1] / 120, '\0'));
    if (!items.empty() && !items.back().second.empty())
      items.back().second[static_cast<std::uint8_t>(recipe[2]) % items.back().second.size()] = recipe[3];
  }
  tagged_file_writer file({.format_version = recipe.empty() ? 1 : 2});
  for (const auto& [code, body] : items) file.begin_item(code).append(body);
  return file.contents();
}

/// Whatever is accepted can be saved, and what is saved can be read.
void try_file(std::string_view bytes) {
  damage_case_list list;
  try {
    list = decode_damage_cases(bytes);
  } catch (const recoverable_error&) {
    return;
  }
  const auto saved = encode_damage_cases(list);
  require(encode_damage_cases(decode_damage_cases(saved)).size() == saved.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try_file(input);
  try_file(file_of_items(input));
  return 0;
}
