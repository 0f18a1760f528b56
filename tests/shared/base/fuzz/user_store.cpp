// The input is the store's file. Whatever it holds, a value that is written is read back as it was written, and the
// values that were readable before stay readable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/files/safe_save.hpp"
#include "base/system/user_store.hpp"
#include "compat/errors.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

namespace {

const temporary_folder& home() {
  static const temporary_folder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("XDG_CONFIG_HOME", home().path().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::filesystem::create_directories(home() / "sombrelk");
  make_file(home() / "sombrelk/user-settings", input);

  // A name and a value from the input itself, so that they meet what the file holds.
  const std::string name = input.substr(0, input.find('\n')).substr(0, 40);
  const std::string value = input.substr(std::min(input.size(), name.size()), 60);
  const auto other = read_user_text(user_section::Ruvo, "other");
  read_user_number(user_section::Columnwidth, name);
  read_user_bytes(user_section::Columnorder, name);

  require(write_user_text(user_section::General, name, value));
  require(read_general_setting(name) == value);
  require(write_user_number(user_section::Columnwidth, name, static_cast<std::int32_t>(size)));
  require(read_user_number(user_section::Columnwidth, name) == static_cast<std::int32_t>(size));
  require(read_user_text(user_section::General, name) == value);
  require(read_user_text(user_section::Ruvo, "other") == other);
  remove_user_value(user_section::General, name);
  require(!read_general_setting(name));
  return 0;
}
