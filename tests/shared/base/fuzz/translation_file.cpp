// The input is a translation file, read between two languages that its first byte picks. Whatever it holds, each block
// gives at most one entry.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/text/detail/translation_file.hpp"
#include "compat/errors.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const temporary_folder folder;
  static const std::string file = folder / "texts.txt";
  constexpr const char* languages[] = {"nl", "en", "de", "fr"};
  if (size == 0) return 0;
  make_file(file, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  const auto table = load_translation_file(file, languages[data[0] % 4], languages[data[0] / 4 % 4]);
  require(table.lines.size() <= size);

  return 0;
}
