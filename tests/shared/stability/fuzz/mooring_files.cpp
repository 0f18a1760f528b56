/*
 * Runs arbitrary bytes through the chain table reader and the loader of external forces, where a
 * recoverable_error from the forces is an acceptable outcome.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "stability/moorings/mooring_forces.hpp"
#include "tests/support/project_folder.hpp"

using namespace sombrelk;

/// The input is a chain table and also, filled out to a whole record, the file of forces.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const temporary_folder folder;
  const scoped_project project(folder / "ship");
  std::string input(reinterpret_cast<const char*>(data), size);

  make_file(folder / "chain.ekr", input);
  EK_kettingtabel_type table;
  chain_table_read(folder / "chain.ekr", table);
  const chain_force force = chain_table_lookup(table, 12, -3);
  // The sum is finite only if both parts are: infinities of opposite sign give a NaN.
  require(!chain_table_is_complete(table) || std::isfinite(force.horizontal + force.vertical));

  // Cuts a longer input and fills a shorter one with zeros.
  input.resize(binarySize<EK_krachten_set_type>);
  make_file(folder / "ship.ekd", input);
  try {
    external_forces_load();
    external_forces_in_world({6, 1, 10}, 100, {});
  } catch (const recoverable_error&) {
  }
  return 0;
}
