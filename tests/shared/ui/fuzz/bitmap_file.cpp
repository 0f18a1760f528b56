// The input is a BMP. One that is checked whole opens from memory and from a file, with the size that its header
// gives, and every pixel of it can be read; one that is not is refused by both, with a message.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "compat/errors.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"
#include "ui/detail/bitmaps.hpp"

using namespace sombrelk;

namespace {

/// The pixels read of a large picture: its corners and a sparse grid, so that a run stays short.
constexpr int grid_lines = 64;

const temporary_folder& folder() {
  static const temporary_folder made;
  return made;
}

void read_pixels(const Y_bitmap_type& bitmap, int width, int height) {
  const int step_x = std::max(1, width / grid_lines);
  const int step_y = std::max(1, height / grid_lines);
  for (int y = -1; y <= height; y += (y < 0 || y + step_y > height ? 1 : step_y))
    for (int x = -1; x <= width; x += (x < 0 || x + step_x > width ? 1 : step_x)) (void)Y_bitmap_pixel(bitmap, x, y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
  const bool whole = check_bmp(bytes).has_value();
  const std::string name = folder() / "picture.bmp";
  make_file(name, std::string(bytes.data(), bytes.size()));
  scripted_user user;
  for (const Y_bitmap_source source : {Y_bitmap_source::from_memory, Y_bitmap_source::bmp_file}) {
    Y_bitmap_type* bitmap = nullptr;
    int width = -1;
    int height = -1;
    const bool opened = source == Y_bitmap_source::from_memory
                            ? Y_open_bitmapEx("memory", bytes, source, bitmap, width, height, 0, 0)
                            : Y_open_bitmapEx(name, {}, source, bitmap, width, height, 0, 0);
    require(opened == whole);
    if (opened) {
      const bmp_layout layout = *check_bmp(bytes);
      require(width == layout.width && height == std::abs(layout.height));
      read_pixels(*bitmap, width, height);
    } else {
      require(!user.messages.empty());
    }
    Y_close_bitmap(bitmap);
  }
  return 0;
}
