// The input is a project's layout settings file. Whatever is read can be saved with the sections that followed it, and
// that file reads back to the same settings and bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/files/safe_save.hpp"
#include "compat/errors.hpp"
#include "compat/records/codec.hpp"
#include "layout/files/detail/layout_settings.hpp"
#include "layout/files/detail/layout_settings_file.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"

using namespace sombrelk;

namespace {

const temporary_folder& folder() {
  static const temporary_folder made;
  return made;
}

std::string settings_bytes() {
  ByteSink sink;
  encodeValue(layout_settings, sink);
  return std::move(sink).contents();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_project_name(folder() / "Fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  make_file(project_name() + ".lo2", input);
  layout_settings = {};
  std::string behind;
  if (!read_layout_settings_file([&](std::string_view rest) { behind = rest; })) return 0;
  const std::string read = settings_bytes();
  save_layout_settings_file({layout_settings_section{1, 7, 0, behind}});
  const std::string saved = load_file(project_name() + ".lo2");
  layout_settings = {};
  std::string behind_again;
  require(read_layout_settings_file([&](std::string_view rest) { behind_again = rest; }));
  require(settings_bytes() == read);
  save_layout_settings_file({layout_settings_section{1, 7, 0, behind}});
  require(load_file(project_name() + ".lo2") == saved);
  return 0;
}
