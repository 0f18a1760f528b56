#include "output/job/text_store.hpp"

#include <algorithm>

#include "compat/errors.hpp"

namespace sombrelk {

void Y_text_store::append(std::string_view piece, int page_count) {
  text += piece;
  set_page_end(page_count + 1, text.size());
}

std::size_t Y_text_store::page_end(int page) const {
  if (page <= 0 || page_ends_.empty()) return body_start;
  return page_ends_[std::min(static_cast<std::size_t>(page), page_ends_.size() - 1)];
}

void Y_text_store::set_page_end(int page, std::size_t offset) {
  require(page >= 0, "A page index below 0");
  if (page_ends_.size() <= static_cast<std::size_t>(page))
    page_ends_.resize(static_cast<std::size_t>(page) + 1, body_start);
  page_ends_[static_cast<std::size_t>(page)] = offset;
}

void Y_text_store::clear() { *this = {}; }

}  // namespace sombrelk
