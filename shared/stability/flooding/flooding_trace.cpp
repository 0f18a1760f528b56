/*
 * Formats the values of a trace line as right-aligned columns or plain text and writes the
 * finished line to the trace stream.
 */
#include "stability/flooding/detail/flooding_trace.hpp"

#include <fmt/format.h>

#include <ostream>

#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

constexpr int default_width = 6;

}  // namespace

std::string trace_text(std::int32_t value) { return format_integer(value, default_width); }
// The flag comes out as a word, so true is padded with two spaces and false with one.
std::string trace_text(bool value) { return fmt::format("{:>{}}", value, default_width); }
std::string trace_text(double value) { return format_scientific(value, 14, 6); }
std::string trace_text(trace_integer integer) { return format_integer(integer.value, integer.width); }
std::string trace_text(trace_fixed real) { return format_fixed(real.value, real.width, real.decimals); }
std::string trace_text(trace_word word) { return fmt::format("{:>{}}", word.value, word.width); }

// Adding zero takes the sign off a negative zero.
std::string trace_text(trace_general real) { return fmt::format("{:>{}g}", real.value + 0.0, real.width); }

// The stream is used without a test, because line() calls this only when CF_trace_file is set.
void flooding_trace::write(std::string_view text) const { *CF_trace_file << prefix << text << '\n'; }

}  // namespace sombrelk
