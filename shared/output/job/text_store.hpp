#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// One of a print job's three text outputs: the RTF stream, the ASCII copy or the tab-separated copy. It knows where
/// each page ends, so that pages can be copied one by one.
struct Y_text_store {
  std::string text;
  std::size_t body_start = 0;    ///< where the text of the first page begins
  std::size_t header_start = 0;  ///< where the RTF document header was appended; the copies have none
  std::size_t header_length = 0;

  /// Appends and makes the new length the end of page `page_count + 1`, the page in progress.
  void append(std::string_view piece, int page_count);

  /// The offset at which page `page` (from 1) ends; the body start for page 0 or a page not yet begun.
  std::size_t page_end(int page) const;
  void set_page_end(int page, std::size_t offset);

  std::string_view header() const { return std::string_view(text).substr(header_start, header_length); }

  /// Prepares the store for a pass: empty, with its body starting at 0.
  void clear();

 private:
  std::vector<std::size_t> page_ends_;  ///< [page] for pages from 1
};

}  // namespace sombrelk
