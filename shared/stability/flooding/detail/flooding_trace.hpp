#pragma once

// The running account that cross-flooding gives of itself, for whoever wants to follow a calculation.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sombrelk {

/// Where the trace goes. The caller opens and owns it; without one nothing is written.
inline std::ostream* CF_trace_file = nullptr;

/// From 1 a step also traces the network calculations that it starts, and from 2 each evaluation by the minimiser.
inline std::int32_t CF_trace_niveau = 0;

/// Values in a form of their own. Like all others they are turned into text only when the trace is on.
struct trace_integer {
  std::int32_t value;
  int width;
};

struct trace_fixed {
  double value;
  int width;
  int decimals = 3;
};

/// In six significant digits.
struct trace_general {
  double value;
  int width;
};

struct trace_word {
  std::string_view value;
  int width;
};

/// Without a form an integer or a flag takes 6 places, and a real 14 in scientific notation.
std::string trace_text(std::int32_t value);
std::string trace_text(bool value);
std::string trace_text(double value);
std::string trace_text(trace_integer integer);
std::string trace_text(trace_fixed real);
std::string trace_text(trace_general real);
std::string trace_text(trace_word word);
inline std::string trace_text(const char* text) { return text; }
inline std::string trace_text(std::string text) { return text; }

/// Writes lines to `CF_trace_file`, each after the same prefix. The default one is off.
struct flooding_trace {
  bool on = false;
  std::string prefix;

  explicit operator bool() const { return on && CF_trace_file; }

  template <class... Values>
  void line(const Values&... values) const {
    if (*this) write((trace_text(values) + ...));
  }

 private:
  void write(std::string_view text) const;
};

}  // namespace sombrelk
