#include "ui/detail/bitmaps.hpp"

#include "base/files/file_names.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "ui/backend.hpp"
#include "ui/colours.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t file_header_size = 14;
constexpr std::size_t core_header_size = 12;
constexpr std::uint32_t uncompressed = 0;
constexpr std::uint32_t bit_fields = 3;

std::uint32_t word_at(std::span<const char> bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
  return value;
}

void tell(std::string_view caption, std::string_view text) { Y_info_messagebox(caption, text); }

bool refuse_file(const std::string& name) {
  tell(translate("BMP file error"), name + translate(" is no valid BMP file"));
  return false;
}

/// A 24-bit BMP of `width` × `height`, whose pixel x, y (from the top left) is `colour(x, y)`.
template <class Colour>
std::vector<char> bmp24(int width, int height, Colour colour) {
  const std::size_t row = bmp_row_bytes(width, 24);
  const std::size_t headers = file_header_size + 40;
  std::vector<char> bmp(headers + row * height, '\0');
  const auto put = [&](std::size_t offset, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bmp[offset + i] = static_cast<char>(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, static_cast<std::uint32_t>(bmp.size()), 4);
  put(10, headers, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, static_cast<std::uint32_t>(row * height), 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Y_color pixel = colour(x, height - 1 - y);
      const std::size_t at = headers + y * row + 3 * x;
      bmp[at] = static_cast<char>(pixel >> 16);
      bmp[at + 1] = static_cast<char>(pixel >> 8);
      bmp[at + 2] = static_cast<char>(pixel);
    }
  return bmp;
}

/// A 24-bit BMP of `text` in the screen font, from the drawing backend.
std::vector<char> text_picture(std::string_view text, std::int32_t background_colour, std::int32_t text_colour,
                               int& width, int& height) {
  window_backend* backend = ui_backend();
  drawing_backend* drawing = backend ? backend->drawing() : nullptr;
  if (!drawing) return {};
  const font_spec font;
  const pixel_point size = drawing->text_extent(font, text);
  width = std::max(1, size.x);
  height = std::max(1, size.y);
  const Y_color back = background_colour < 1 ? backend->colour(system_colour::button_face)
                                             : Y_night_color(static_cast<Y_color>(background_colour));
  const Y_color ink = text_colour < 1 ? backend->colour(system_colour::button_text) : static_cast<Y_color>(text_colour);
  const surface_id surface = drawing->create_surface(width, height);
  drawing->rectangle(surface, {.color = back}, {.kind = brush_kind::solid, .color = back}, {0, 0, width, height});
  drawing->text(surface, font, ink, {0, 0}, text_anchor::top_left, text, raster_mode::copy, std::nullopt);
  std::vector<char> bmp = bmp24(width, height, [&](int x, int y) { return drawing->pixel(surface, {x, y}); });
  drawing->destroy_surface(surface);
  return bmp;
}

}  // namespace

std::optional<bmp_layout> check_bmp(std::span<const char> bytes) {
  if (bytes.size() < file_header_size + core_header_size || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  bmp_layout layout;
  layout.pixel_offset = word_at(bytes, 10, 4);
  layout.info_size = word_at(bytes, 14, 4);
  if (layout.info_size < core_header_size || layout.info_size > bytes.size() - file_header_size) return std::nullopt;
  std::uint32_t colours = 0;
  if (layout.info_size == core_header_size) {
    layout.width = static_cast<std::int16_t>(word_at(bytes, 18, 2));
    layout.height = static_cast<std::int16_t>(word_at(bytes, 20, 2));
    layout.bits_per_pixel = static_cast<std::uint16_t>(word_at(bytes, 24, 2));
  } else {
    if (layout.info_size < 40) return std::nullopt;
    layout.width = static_cast<std::int32_t>(word_at(bytes, 18, 4));
    layout.height = static_cast<std::int32_t>(word_at(bytes, 22, 4));
    layout.bits_per_pixel = static_cast<std::uint16_t>(word_at(bytes, 28, 2));
    layout.compression = word_at(bytes, 30, 4);
    colours = word_at(bytes, 46, 4);
  }
  const int bits = layout.bits_per_pixel;
  if (layout.width <= 0 || layout.height == 0 || layout.height == INT32_MIN) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
  if (layout.compression != uncompressed && layout.compression != bit_fields) return std::nullopt;
  const std::uint64_t table_entries = bits <= 8 ? (colours != 0 ? colours : 1u << bits) : 0;
  const std::uint64_t table_bytes = table_entries * (layout.info_size == core_header_size ? 3 : 4) +
                                    (layout.compression == bit_fields && layout.info_size == 40 ? 12 : 0);
  if (table_entries > 256) return std::nullopt;
  const std::uint64_t headers_end = file_header_size + layout.info_size + table_bytes;
  layout.row_bytes = bmp_row_bytes(layout.width, bits);
  const std::uint64_t rows =
      static_cast<std::uint64_t>(layout.height < 0 ? -std::int64_t{layout.height} : layout.height);
  if (layout.pixel_offset < headers_end || layout.pixel_offset > bytes.size()) return std::nullopt;
  if (rows * layout.row_bytes > bytes.size() - layout.pixel_offset) return std::nullopt;
  return layout;
}

bool Y_open_bitmapEx(std::string_view name, std::span<const char> data, Y_bitmap_source source, Y_bitmap_type*& bitmap,
                     int& width, int& height, std::int32_t background_colour, std::int32_t text_colour) {
  if (!bitmap)
    bitmap = new Y_bitmap_type;
  else
    Y_release_bitmap(*bitmap);
  width = 0;
  height = 0;
  Y_bitmap_type& record = *bitmap;
  const std::string text(name);
  switch (source) {
    case Y_bitmap_source::bmp_file:
      if (!MMfile_open_for_reading(record.file, text)) {
        tell(translate("BMP file error"),
             translate("File ") + text + translate(" does not exist, is already in use, or can otherwise not be read"));
        return false;
      }
      record.data = record.file.mapping.bytes();
      record.name = split_path(text).name;
      break;
    case Y_bitmap_source::resource:
      record.name = text;
      tell(translate("BMP file error"), "\"" + text + "\" is niet beschikbaar als intern resource");
      return false;
    case Y_bitmap_source::from_memory:
      record.name = text;
      if (data.empty()) {
        tell(translate("BMP file error"), translate("There is no bitmap data defined"));
        return false;
      }
      record.data = data;
      break;
    case Y_bitmap_source::text:
      record.name = text;
      record.owned = text_picture(text, background_colour, text_colour, width, height);
      record.data = record.owned;
      break;
  }
  const auto layout = check_bmp(record.data);
  if (!layout) {
    if (source == Y_bitmap_source::from_memory)
      tell(translate("BMP file error"), translate("The bitmap data does not contain a valid BMP"));
    else
      refuse_file(text);
    Y_release_bitmap(record);
    return false;
  }
  record.layout = *layout;
  record.width = width = layout->width;
  record.height = height = layout->height < 0 ? -layout->height : layout->height;
  return true;
}

bool Y_open_bitmap(std::string_view name, Y_bitmap_source source, Y_bitmap_type*& bitmap, int& width, int& height,
                   std::int32_t background_colour, std::int32_t text_colour) {
  if (source == Y_bitmap_source::from_memory) {
    tell(translate("Programming Error"), "Use Y_open_bitmapEx for a Y_bitmap_source=Y_bitmap_from_memory.");
    return false;
  }
  return Y_open_bitmapEx(name, {}, source, bitmap, width, height, background_colour, text_colour);
}

Y_color Y_bitmap_pixel(const Y_bitmap_type& bitmap, int x, int y) {
  const bmp_layout& layout = bitmap.layout;
  if (bitmap.data.empty() || x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return 0;
  const int row = layout.height > 0 ? bitmap.height - 1 - y : y;
  const std::size_t start = layout.pixel_offset + static_cast<std::size_t>(row) * layout.row_bytes;
  const auto byte = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bitmap.data[at]));
  };
  const auto from_table = [&](std::uint32_t index) {
    const std::size_t entry = layout.info_size == core_header_size ? 3 : 4;
    const std::size_t at = file_header_size + layout.info_size + index * entry;
    return at + 2 < layout.pixel_offset
               ? Y_color_of(static_cast<int>(byte(at + 2)), static_cast<int>(byte(at + 1)), static_cast<int>(byte(at)))
               : Y_color{0};
  };
  switch (layout.bits_per_pixel) {
    case 1:
      return from_table(byte(start + x / 8) >> (7 - x % 8) & 1);
    case 4:
      return from_table(byte(start + x / 2) >> (x % 2 == 0 ? 4 : 0) & 15);
    case 8:
      return from_table(byte(start + x));
    case 16: {
      const std::uint32_t value = byte(start + 2 * x) | byte(start + 2 * x + 1) << 8;
      return Y_color_of(static_cast<int>((value >> 10 & 31) * 255 / 31), static_cast<int>((value >> 5 & 31) * 255 / 31),
                        static_cast<int>((value & 31) * 255 / 31));
    }
    default: {
      const std::size_t at = start + static_cast<std::size_t>(x) * (layout.bits_per_pixel / 8);
      return Y_color_of(static_cast<int>(byte(at + 2)), static_cast<int>(byte(at + 1)), static_cast<int>(byte(at)));
    }
  }
}

void Y_scale_bitmap_record(Y_bitmap_type& destination, const Y_bitmap_type* source, int width, int height) {
  if (!source || width <= 0 || height <= 0 || source->width <= 0 || source->height <= 0) return;
  // A picture that must grow is first doubled, so that averaging down to the target keeps its edges.
  const bool doubled = source->width < width || source->height < height;
  const int middle_width = doubled ? 2 * source->width : source->width;
  const int middle_height = doubled ? 2 * source->height : source->height;
  const int factor = doubled ? 2 : 1;
  const auto middle = [&](int x, int y) { return Y_bitmap_pixel(*source, x / factor, y / factor); };
  std::vector<char> scaled = bmp24(width, height, [&](int x, int y) {
    const int x0 = x * middle_width / width;
    const int x1 = std::max(x0 + 1, (x + 1) * middle_width / width);
    const int y0 = y * middle_height / height;
    const int y1 = std::max(y0 + 1, (y + 1) * middle_height / height);
    long sums[3] = {0, 0, 0};
    for (int my = y0; my < y1; ++my)
      for (int mx = x0; mx < x1; ++mx) {
        const Y_color colour = middle(mx, my);
        for (int part = 0; part < 3; ++part) sums[part] += colour >> (8 * part) & 0xFF;
      }
    const long count = static_cast<long>(x1 - x0) * (y1 - y0);
    return Y_color_of(static_cast<int>((sums[0] + count / 2) / count), static_cast<int>((sums[1] + count / 2) / count),
                      static_cast<int>((sums[2] + count / 2) / count));
  });
  Y_release_bitmap(destination);
  destination.window = nullptr;
  destination.owned = std::move(scaled);
  destination.data = destination.owned;
  destination.layout = *check_bmp(destination.data);
  destination.width = width;
  destination.height = height;
  destination.name = source->name;
}

void Y_draw_dib(surface_id target, const Y_bitmap_type& bitmap, pixel_rect to, pixel_rect from,
                std::optional<Y_color> transparent) {
  window_backend* backend = ui_backend();
  drawing_backend* drawing = backend ? backend->drawing() : nullptr;
  if (!drawing || bitmap.data.empty()) return;
  const surface_id picture = drawing->load_image(bitmap.data);
  if (picture == surface_id::none) return;
  drawing->blit(picture, from, target, to, raster_mode::copy, transparent);
  drawing->destroy_surface(picture);
}

void Y_release_bitmap(Y_bitmap_type& bitmap) {
  MMfile_close(bitmap.file);
  bitmap.owned.clear();
  bitmap.data = {};
  bitmap.layout = {};
  bitmap.name.clear();
  bitmap.width = 0;
  bitmap.height = 0;
}

void Y_close_bitmap(Y_bitmap_type*& bitmap) {
  if (!bitmap) return;
  Y_release_bitmap(*bitmap);
  delete bitmap;
  bitmap = nullptr;
}

}  // namespace sombrelk
