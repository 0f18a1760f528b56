#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "brep/model/solid.hpp"
#include "compat/files/text_file.hpp"

namespace sombrelk {

/// Shows the text of a broken invariant and raises it as a program error.
[[noreturn]] void brep_fatal(std::string_view message);

/// Switches the diagnostics of the whole process on, to this open file, or off with null.
void set_trace_file(text_file* file);
bool diagnostics_on();

/// Writes a line to the trace file, if there is one. Safe from any thread.
void trace_line(std::string_view text);
/// The same with the listing of a solid.
void trace_solid(const solid_type* solid);

/// A whole number right-aligned in `width` places, or in as many as it needs, after a blank in either case. Identity
/// numbers grow with every record that the process makes: fields that ran together once the numbers filled their
/// places would make a trace of a long run read differently from one of a short run.
std::string trace_number(std::int64_t number, int width);

/// Lists every face with its plane, loops and points. Nothing for null.
void list_solid(text_file& file, const solid_type* solid);

}  // namespace sombrelk
