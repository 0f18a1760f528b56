// The input is a project's structural data. Every list keeps at most its 100 elements, and the sections of the
// structural-data file that the data alone gives are written from whatever was read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/files/safe_save.hpp"
#include "layout/structure/pox_girders.hpp"
#include "layout/structure/pox_stiffeners.hpp"
#include "layout/structure/pox_webs.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_data.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

// The reader takes a path, so the bytes go to disk first and are read back from there. Nothing
// here catches an exception, so one that gets this far ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so that the runs of one process share a folder and reuse the same two file names.
  static const temporary_folder folder;
  make_file(folder / "ship.posspec", {reinterpret_cast<const char*>(data), size});
  // The specification is reached through the writer, and the writer needs the open output, so the
  // reading too happens inside this callback, ahead of the first section.
  save_text_file(folder / "ship.txt", [&](text_file& output) {
    POX_writer writer(output);
    read_poseidon_specification_file(folder / "ship.posspec", *writer.specification);
    const poseidon_specification_type& s = *writer.specification;
    // Checked before the sections are written: a count of 0 or 100 passes, while -1 or 101 aborts,
    // which the fuzzer records as a crash with its input.
    for (const std::int32_t count : {s.deckload_count, s.web_count, s.girder_count, s.web_plate_stiffener_count,
                                     s.longitudinal_stiffener_count, s.transverse_stiffener_count, s.plate_count})
      if (count < 0 || count > structural_list_capacity) std::abort();
    writer.begin_section("hfo_");
    POX_write_girder_items(writer);
    writer.end_section("pmhfo_t");
    writer.begin_section("hfo_");
    POX_write_girder_points(writer, 0);
    writer.end_section("pmfrko_t");
    writer.begin_section("qld_");
    POX_write_girder_plate_lines(writer);
    writer.end_section("pmqld1_t");
    writer.begin_section("wfr_");
    POX_write_web_group_plates(writer);
    writer.end_section("hfwfr1_t");
    writer.begin_section("wfr_");
    POX_write_web_group_corners(writer, 0);
    writer.end_section("hfwfr1p_t");
    POX_write_stiffener_sections(writer);
  });
  return 0;
}
