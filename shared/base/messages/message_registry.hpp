#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Checks register each of their findings once and report it as often as it occurs; `CER_show_messages` then shows
// them together. Everything here may be called from any thread.

namespace sombrelk {

enum class CER_nature_of_message_type : std::uint8_t { Error, Warning };

/// Titles for registered messages, still to be translated.
inline constexpr std::string_view CER_title_input = "Messages input";
inline constexpr std::string_view CER_title_calculation = "Messages calculation";

struct CER_registered_message_type {
  std::int32_t id = 0;  ///< assigned by `CER_register_message`
  std::string title{};
  std::string description{};
  std::string manual{};  ///< page and anchor that explain the message; may be empty
  CER_nature_of_message_type nature = CER_nature_of_message_type::Error;
  bool message_body_can_be_description = false;  ///< the extra text of a lone occurrence may stand for the description
  std::string module{};
};

/// One reported occurrence.
struct CER_message_type {
  const CER_registered_message_type* message;  ///< lives for the whole run
  std::int32_t value;                          ///< first key of the display order
  std::int32_t sequence;                       ///< 1, 2, 3 ... in report order since the last clearing
  std::string extra;                           ///< the detail of the case; empty when there is none
};

/// Gives the id to report the message by: 1, 2, 3 ... in order of registration.
std::int32_t CER_register_message(CER_registered_message_type message);

/// When `condition` holds, records an occurrence of message `id`, or with `show_now` shows the message in a box and
/// records nothing. Returns `condition`.
bool CER_report_message(bool condition, std::int32_t id, std::int32_t value = 0, std::string_view extra = {},
                        bool show_now = false);

/// The number of occurrences of that nature since the last clearing.
std::int32_t CER_count_messages(CER_nature_of_message_type nature);

void CER_clear_messages();

/// The occurrences since the last clearing, in report order.
std::vector<CER_message_type> CER_reported_messages();

/// All registered messages, in id order.
std::vector<CER_registered_message_type> CER_registered_messages();

}  // namespace sombrelk
