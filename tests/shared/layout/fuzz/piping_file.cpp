#include <cstddef>
#include <cstdint>
#include <string>

#include "base/files/tagged_file.hpp"
#include "compat/errors.hpp"
#include "layout/piping/model.hpp"
#include "layout/piping/network_check.hpp"
#include "layout/piping/piping_file.hpp"

using namespace sombrelk;

namespace {

constexpr std::pair<int, std::size_t> record_sizes[] = {{90, 182},  {100, 303}, {200, 233}, {300, 267}, {400, 164},
                                                        {500, 392}, {600, 3},   {700, 370}, {800, 35},  {801, 32}};

/// A file with a sound index, so that the search gets past it. Four bytes make a record: its kind, a change of its
/// size, and a place and value for one byte of a body that is otherwise zero.
std::string file_of_records(std::string_view recipe) {
  tagged_file_writer file(make_file_header(piping_file_kind, piping_file_title));
  for (; recipe.size() >= 4; recipe.remove_prefix(4)) {
    const auto& [tag, size] = record_sizes[static_cast<std::uint8_t>(recipe[0]) % std::size(record_sizes)];
    std::string body(size + static_cast<std::size_t>(recipe[1] / 120 + 1) - 1, '\0');
    if (!body.empty()) body[static_cast<std::uint8_t>(recipe[2]) % body.size()] = recipe[3];
    file.begin_item(tag).append(body);
  }
  return file.contents();
}

/// Whatever is accepted can be saved, and what is saved reads back to the same bytes. Its networks can be checked,
/// whatever their GUIDs, kinds and weights.
void try_file(std::string_view bytes) {
  piping_data data;
  try {
    data = decode_piping_file(bytes);
  } catch (const recoverable_error&) {
    return;
  }
  const std::string saved = encode_piping_file(data);
  require(encode_piping_file(decode_piping_file(saved)) == saved);
  install_piping_data(std::move(data));
  piping_messages messages;
  for (PipingNetwork_type& network : current_piping().networks) check_piping_network(3, network, messages);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try_file(input);
  try_file(file_of_records(input));
  return 0;
}
