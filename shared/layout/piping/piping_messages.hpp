#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

enum class PIP_error_class : std::uint8_t { error = 1, warning = 2 };

/// Which calculations a message concerns.
enum class PIP_error_applicability : std::uint8_t { time_domain = 2, all = 3 };

/// A problem that the network check found.
struct PIP_definitiefoutmeldingen_type {
  std::string title;
  std::string explanation;  ///< lines that each end in CR LF
  PIP_error_class error_class = PIP_error_class::error;
  PIP_error_applicability applicability = PIP_error_applicability::all;
};

using piping_messages = std::vector<PIP_definitiefoutmeldingen_type>;

inline constexpr std::string_view crlf = "\r\n";

/// Appends a message whose explanation is the default one, and gives it.
PIP_definitiefoutmeldingen_type& add_piping_message(piping_messages& messages, PIP_error_class error_class,
                                                    PIP_error_applicability applicability, std::string title);

}  // namespace sombrelk
