// Stands in for the family's loading program in the tests of the structural-data file: it opens the envelope block
// that the writer made and leaves there what LOADING_STAND_IN says, "conditions;position,bmax,bmin,smax,smin;...",
// writes its argument to the file LOADING_STAND_IN_ARGUMENT when that is set, and ends with the status
// LOADING_STAND_IN_STATUS (0 without it).

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comm/shared_memory/block.hpp"

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace sombrelk;
  if (const std::string file = variable("LOADING_STAND_IN_ARGUMENT"); !file.empty())
    std::ofstream(file) << (argc > 1 ? argv[1] : "") << "\n";
  const std::string script = variable("LOADING_STAND_IN");
  if (!script.empty()) {
    shared_memory_blok_type block;
    if (!shmem_open_block(block, "BMSF_for_Poseidon=", {.must_exist = true})) return 3;
    const std::span<char> information = shmem_connect(block, 0);
    std::stringstream parts(script);
    std::string part;
    std::getline(parts, part, ';');
    const std::int32_t conditions = std::stoi(part);
    std::int32_t rows = 0;
    std::size_t at = 48;
    while (std::getline(parts, part, ';')) {
      std::stringstream reals(part);
      std::string real;
      while (std::getline(reals, real, ',')) {
        const double value = std::stod(real);
        std::memcpy(information.data() + at, &value, sizeof value);
        at += sizeof value;
      }
      ++rows;
    }
    std::memcpy(information.data(), &conditions, sizeof conditions);
    std::memcpy(information.data() + 4, &rows, sizeof rows);
    shmem_disconnect(block);
    shmem_close_block(block);
  }
  const std::string status = variable("LOADING_STAND_IN_STATUS");
  return status.empty() ? 0 : std::stoi(status);
}
