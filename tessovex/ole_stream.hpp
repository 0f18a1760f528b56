#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tessovex {

/// The bytes of one stream of a compound file, which is held in memory while it is open.
struct stream_contents {
  std::string bytes;
  bool changed = false;  ///< since the file was last loaded or committed
};

/// A position in a stream. Made by itself it has an empty stream of its own, which belongs to no file.
class ole_stream {
 public:
  ole_stream() = default;
  explicit ole_stream(std::shared_ptr<stream_contents> contents) : contents_(std::move(contents)) {}

  /// The bytes from the position to the end; valid until the next write.
  std::string_view unread() const { return std::string_view(contents_->bytes).substr(position_); }

  void skip(size_t count) { position_ += std::min(count, unread().size()); }
  void rewind() { position_ = 0; }

  /// Overwrites from the position on, and lengthens the stream where needed.
  void write(std::string_view bytes) {
    contents_->bytes.replace(position_, bytes.size(), bytes);
    contents_->changed = true;
    position_ += bytes.size();
  }

 private:
  std::shared_ptr<stream_contents> contents_ = std::make_shared<stream_contents>();
  size_t position_ = 0;
};

}  // namespace tessovex
