// The input is a sounding tables file. Each table that it may hold, and those past its end, can be looked up at any
// abscissa.

#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/tank_tables/detail/sounding_table_file.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

using namespace sombrelk;

namespace {

/// The project's folder, where the file is looked for first.
const temporary_folder& folder() {
  static const temporary_folder made;
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_project_name(folder() / "Fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  make_file(folder() / sounding_table_file_name, std::string(reinterpret_cast<const char*>(data), size));
  scripted_user user;
  for (std::int32_t table = 0; table <= 4; ++table)
    for (const float x : {-1e30F, -1.0F, 0.0F, 0.5F, 2.0F, 1e30F}) (void)read_sounding_table_file(table, x);
  return 0;
}
