/*
 * Hands a shared block with a cleared condition count to a separate program, waits for it to end
 * and turns the rows found there into a table of the structural-data file. The block stays open
 * from before the start until after the rows are read, while a view of it is connected twice: once
 * to clear the count, once to read the result. A block that cannot be opened, a program that fails
 * and a condition count of zero each lead to a message in place of the table.
 */
#include "layout/structure/pox_envelopes.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <system_error>

#include "base/program/program_location.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "comm/shared_memory/block.hpp"
#include "layout/structure/pox_writer.hpp"
#include "platform/process.hpp"

namespace sombrelk {
namespace {

/// The information block: the number of loading conditions and of rows, and 500 rows of five reals from byte 48.
constexpr std::int32_t information_size = 21456;
constexpr std::size_t condition_count_offset = 0;
constexpr std::size_t row_count_offset = 4;
constexpr std::size_t rows_offset = 48;
constexpr std::int32_t row_capacity = 500;
constexpr std::size_t reals_per_row = 5;

template <class Number>
Number number_at(std::span<const char> bytes, std::size_t offset) {
  // A number that would reach past the end of the span stays 0, so a short or empty span reads as
  // no conditions and no rows. Copying the bytes means that the offset need not be aligned.
  Number number{};
  if (offset + sizeof number <= bytes.size()) std::memcpy(&number, bytes.data() + offset, sizeof number);
  return number;
}

/// The loading program's exit status, or the system's error when it could not be started.
struct program_outcome {
  bool started;
  int status;
};

program_outcome run_loading_program() {
  const std::string argument = std::string(envelope_block_name) + project_name();
  // A std::system_error from the start or from the wait becomes an outcome with its own code;
  // other exceptions go on to the caller.
  try {
    platform::started_program program({program_folder() + loading_program_name, argument});
    return {true, program.wait()};
  } catch (const std::system_error& failure) {
    return {false, failure.code().value()};
  }
}

void write_rows(POX_writer& writer, std::span<const char> information) {
  // The count was left by another process, so it is held to 0..500: the last row then ends at byte
  // 48 + 500 * 40 = 20048, within the 21456 of the block.
  const std::int32_t rows = std::clamp(number_at<std::int32_t>(information, row_count_offset), 0, row_capacity);
  writer.begin_section("dsw_");
  for (std::int32_t i = 0; i < rows; ++i) {
    // Row 2 starts at byte 48 + 2 * 40 = 128, so its "smin", real 4, is read at 128 + 32 = 160.
    const std::size_t row = rows_offset + static_cast<std::size_t>(i) * reals_per_row * sizeof(double);
    const auto real = [&](std::size_t k) { return number_at<double>(information, row + k * sizeof(double)); };
    writer.begin_record();
    writer.add_frame_field("frameno", real(0));
    writer.add_real_field("bmax", real(1));
    writer.add_real_field("bmin", real(2));
    writer.add_real_field("smax", real(3));
    writer.add_real_field("smin", real(4));
    writer.add_real_field("tmax", 0);
    writer.add_real_field("tmin", 0);
  }
  writer.end_section("bvdsw_t");
}

}  // namespace

void POX_write_envelopes(POX_writer& writer) {
  writer.add_message(
      translate("For the computation of shear forces and bending moments, Ruvo module Loading is executed."));
  shared_memory_blok_type block;
  if (!shmem_open_block(block, envelope_block_name, {.info_size = information_size})) {
    writer.add_message(translate("For that purpose, shared memory had to be created, which failed."));
    writer.add_message("");
    return;
  }
  {
    const std::span<char> information = shmem_connect(block, 0);
    const std::int32_t none = 0;
    // A program that ends without filling the block leaves this 0, which is reported below as no
    // conditions selected.
    if (information.size() >= sizeof none) std::memcpy(information.data() + condition_count_offset, &none, sizeof none);
    shmem_disconnect(block);
  }
  const program_outcome outcome = run_loading_program();
  if (!outcome.started || outcome.status < 0) {
    // A negative exit status is shown without its sign, -5 as 5; a system error code is shown as
    // it is.
    const int code = outcome.started ? -outcome.status : outcome.status;
    writer.add_message(translate("However, that failed") + translate(" (returning Windows' error code ") +
                       std::to_string(code) + ").");
  } else {
    const std::span<char> information = shmem_connect(block, 0);
    const auto conditions = number_at<std::int32_t>(information, condition_count_offset);
    if (conditions == 0) {
      writer.add_message(
          translate("In Loading no loading conditions have been selected for \"intact\" calculations. "
                    "Some should be."));
    } else {
      writer.add_message(translate("The envelop of moments and shear forces is derived from the ") +
                         std::to_string(conditions) + translate(" selected loading conditions."));
      write_rows(writer, information);
    }
    shmem_disconnect(block);
  }
  shmem_close_block(block);
  writer.add_message("");
}

}  // namespace sombrelk
