#include "output/pictures/detail/emf.hpp"

#include <cstdlib>
#include <cstring>

namespace sombrelk {
namespace {

constexpr std::uint32_t emr_header = 1;
constexpr std::uint32_t emr_eof = 14;
constexpr std::uint32_t emr_stretchdibits = 81;
constexpr std::uint32_t emf_signature = 0x464D4520;  // " EMF"
constexpr std::uint32_t emf_version = 0x10000;
constexpr std::uint32_t smallest_header = 88;
constexpr std::uint32_t written_header = 108;
constexpr std::uint32_t stretchdibits_fixed = 80;
constexpr std::uint32_t eof_size = 20;
constexpr std::uint32_t srccopy = 0x00CC0020;
/// The reference device: 96 pixels an inch.
constexpr double pixels_per_hundredth_mm = 96 / 2540.0;

template <class Number>
Number number_at(std::string_view bytes, std::size_t offset) {
  Number number;
  std::memcpy(&number, bytes.data() + offset, sizeof number);
  return number;
}

emf_rectangle rectangle_at(std::string_view bytes, std::size_t offset) {
  return {number_at<std::int32_t>(bytes, offset), number_at<std::int32_t>(bytes, offset + 4),
          number_at<std::int32_t>(bytes, offset + 8), number_at<std::int32_t>(bytes, offset + 12)};
}

struct byte_writer {
  std::string bytes;
  template <class Number>
  void put(Number number) {
    bytes.append(reinterpret_cast<const char*>(&number), sizeof number);
  }
  void put(const emf_rectangle& r) {
    put(r.left);
    put(r.top);
    put(r.right);
    put(r.bottom);
  }
};

}  // namespace

std::optional<emf_header> read_emf_header(std::string_view bytes) {
  if (bytes.size() < smallest_header) return std::nullopt;
  if (number_at<std::uint32_t>(bytes, 0) != emr_header) return std::nullopt;
  const auto size = number_at<std::uint32_t>(bytes, 4);
  if (size < smallest_header || size > bytes.size() || number_at<std::uint32_t>(bytes, 40) != emf_signature)
    return std::nullopt;
  emf_header header{.bounds = rectangle_at(bytes, 8),
                    .frame = rectangle_at(bytes, 24),
                    .bytes = number_at<std::uint32_t>(bytes, 48),
                    .records = number_at<std::uint32_t>(bytes, 52)};
  if (header.bytes < size || header.bytes > bytes.size()) return std::nullopt;
  return header;
}

std::optional<bitmap_info> read_bitmap_info(std::string_view bytes) {
  constexpr std::size_t file_header = 14;
  constexpr std::size_t core_header = 12;
  constexpr std::size_t info_header = 40;
  if (bytes.size() < file_header + core_header || bytes.substr(0, 2) != "BM") return std::nullopt;
  bitmap_info info{.bits_offset = number_at<std::uint32_t>(bytes, 10)};
  const auto header_size = number_at<std::uint32_t>(bytes, 14);
  if (header_size == core_header) {
    info.width = number_at<std::uint16_t>(bytes, 18);
    info.height = number_at<std::uint16_t>(bytes, 20);
    info.bits_per_pixel = number_at<std::uint16_t>(bytes, 24);
  } else if (header_size >= info_header && bytes.size() >= file_header + info_header) {
    info.width = number_at<std::int32_t>(bytes, 18);
    info.height = std::abs(number_at<std::int32_t>(bytes, 22));
    info.bits_per_pixel = number_at<std::uint16_t>(bytes, 28);
  } else {
    return std::nullopt;
  }
  if (info.width <= 0 || info.height <= 0 || info.bits_offset < file_header + header_size ||
      info.bits_offset >= bytes.size())
    return std::nullopt;
  return info;
}

std::optional<std::string> emf_of_bitmap(std::string_view bitmap, int width, int height) {
  const auto info = read_bitmap_info(bitmap);
  if (!info) return std::nullopt;
  const std::string_view header_and_palette = bitmap.substr(info->info_offset, info->bits_offset - info->info_offset);
  const std::string_view bits = bitmap.substr(info->bits_offset);
  const auto padded = [](std::size_t n) { return static_cast<std::uint32_t>((n + 3) / 4 * 4); };
  const std::uint32_t info_size = padded(header_and_palette.size());
  const std::uint32_t bits_size = padded(bits.size());
  const std::uint32_t record_size = stretchdibits_fixed + info_size + bits_size;
  const std::uint32_t total = written_header + record_size + eof_size;
  const int device_width = static_cast<int>(width * pixels_per_hundredth_mm + 0.5);
  const int device_height = static_cast<int>(height * pixels_per_hundredth_mm + 0.5);
  const emf_rectangle bounds{0, 0, std::max(device_width - 1, 0), std::max(device_height - 1, 0)};

  byte_writer out;
  out.put(emr_header);
  out.put(written_header);
  out.put(bounds);
  out.put(emf_rectangle{0, 0, width, height});
  out.put(emf_signature);
  out.put(emf_version);
  out.put(total);
  out.put(std::uint32_t{3});  // records
  out.put(std::uint16_t{1});  // handles
  out.put(std::uint16_t{0});
  out.put(std::uint32_t{0});  // description
  out.put(std::uint32_t{0});
  out.put(std::uint32_t{0});    // palette entries
  out.put(std::int32_t{1024});  // the reference device, pixels and millimetres
  out.put(std::int32_t{768});
  out.put(std::int32_t{271});
  out.put(std::int32_t{203});
  out.put(std::uint32_t{0});  // pixel format
  out.put(std::uint32_t{0});
  out.put(std::uint32_t{0});  // no OpenGL
  out.put(std::int32_t{271000});
  out.put(std::int32_t{203000});

  out.put(emr_stretchdibits);
  out.put(record_size);
  out.put(bounds);
  out.put(std::int32_t{0});  // destination
  out.put(std::int32_t{0});
  out.put(std::int32_t{0});  // source
  out.put(std::int32_t{0});
  out.put(info->width);
  out.put(info->height);
  out.put(stretchdibits_fixed);
  out.put(static_cast<std::uint32_t>(header_and_palette.size()));
  out.put(stretchdibits_fixed + info_size);
  out.put(static_cast<std::uint32_t>(bits.size()));
  out.put(std::uint32_t{0});  // the colours are RGB values
  out.put(srccopy);
  out.put(static_cast<std::int32_t>(bounds.right + 1));
  out.put(static_cast<std::int32_t>(bounds.bottom + 1));
  out.bytes.append(header_and_palette);
  out.bytes.append(info_size - header_and_palette.size(), '\0');
  out.bytes.append(bits);
  out.bytes.append(bits_size - bits.size(), '\0');

  out.put(emr_eof);
  out.put(eof_size);
  out.put(std::uint32_t{0});  // no palette
  out.put(std::uint32_t{16});
  out.put(eof_size);
  return out.bytes;
}

}  // namespace sombrelk
