/*
 * Turns wide-text conversions of a printf format into "%s"; arguments arrive as UTF-8.
 */
#include "tessovex/messages/report.hpp"

namespace tessovex::detail {

std::string narrow_format(std::string_view format) {
  std::string result(format);
  for (size_t at = result.find('%'); at != result.npos; at = result.find('%', at + 1)) {
    // On "%%" this stops at the second sign, so the pair is passed over.
    at = result.find_first_not_of("-+ #0123456789.*", at + 1);
    if (at == result.npos) break;
    if (result.compare(at, 2, "ls") == 0 || result.compare(at, 2, "hs") == 0) result.erase(at, 1);
    if (result[at] == 'S') result[at] = 's';
  }
  return result;
}

}  // namespace tessovex::detail
