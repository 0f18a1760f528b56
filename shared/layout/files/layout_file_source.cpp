#include "layout/files/detail/layout_file_source.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#include "layout/files/detail/layout_file_reader.hpp"

namespace sombrelk {

std::string_view layout_bytes_source::read(std::int64_t offset, std::size_t count, std::string&) {
  if (offset < 0 || offset >= static_cast<std::int64_t>(bytes_.size())) return {};
  return bytes_.substr(static_cast<std::size_t>(offset), count);
}

std::string_view layout_disk_source::read(std::int64_t offset, std::size_t count, std::string& buffer) {
  // The buffer keeps its room from one read to the next: blocks of a megabyte, taken and given back between the
  // records that are decoded, would leave the heap in pieces.
  if (buffer.size() < count) buffer.resize(count);
  file_.seek(offset);
  return std::string_view(buffer).substr(0, file_.read_into(std::span(buffer).first(count)));
}

ByteSlice layout_section_reader::at(std::int64_t at, std::size_t count) {
  const auto end = at + static_cast<std::int64_t>(count);
  require(at >= 0 && end <= length_, "a record within its section");
  if (at < window_start_ || end > window_start_ + static_cast<std::int64_t>(window_.size())) {
    const auto wanted = std::min<std::int64_t>(std::max(count, window_size), length_ - at);
    window_ = source_.read(offset_ + at, static_cast<std::size_t>(wanted), buffer_);
    window_start_ = at;
    if (window_.size() < count)
      throw layout_file_error(layout_file_fault::damaged, fmt::format("the {} section is cut short", what_));
  }
  position_ = end;
  return ByteSlice(window_.substr(static_cast<std::size_t>(at - window_start_), count));
}

}  // namespace sombrelk
