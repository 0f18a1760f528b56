#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace sombrelk::platform {

/// A file, or its beginning, seen as memory. Copies share the view, and the last one ends it.
class file_mapping {
 public:
  static constexpr std::size_t whole_file = 0;

  /// Maps nothing.
  file_mapping() = default;

  /// Maps the first `size` bytes. For writing, the file is made or lengthened as needed. When that fails, as it does
  /// for an empty file, it maps nothing and leaves the reason in errno.
  file_mapping(std::string_view name, bool for_writing, std::size_t size);
  file_mapping(int descriptor_number, bool for_writing, std::size_t size);

  std::span<char> bytes() const { return {start_.get(), size_}; }
  explicit operator bool() const { return start_ != nullptr; }

 private:
  std::shared_ptr<char> start_;
  std::size_t size_ = 0;
};

}  // namespace sombrelk::platform
