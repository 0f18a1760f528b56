/*
 * Loads and saves typed settings in a section of the user's registry through overloads of one
 * name, where the mode chooses the direction. Plain numbers, flags and texts go to the store
 * directly; fonts, rectangles and lists are packed into byte records of little-endian integers,
 * which put_int writes and int_at reads back. A write returns 1 or -1. A read returns a size or a
 * number of entries, or -1 for an absent or malformed value, and then leaves the caller's value
 * untouched, so a default can be set beforehand.
 */
#include "ui/detail/registry_values.hpp"

#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t face_name_bytes = 32;

// The delete modes are refused here because they belong to registry_delete, which makes the
// opposite check.
void require_typed(registry_mode mode) {
  require(mode == registry_mode::read || mode == registry_mode::write,
          "Should have called the non-templated overload.");
}

int stored(bool written) { return written ? 1 : -1; }

// The least significant byte goes first, whatever the machine's own order: 258 becomes 02 01 00
// 00. The cast to unsigned lets the shift of a negative number bring in zeros.
void put_int(std::string& bytes, std::int32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(static_cast<std::uint32_t>(value) >> shift);
}

// The caller must see to it that four bytes follow the offset, as the index is not checked.
// Without the cast to unsigned char a byte from 0x80 up could be sign-extended and spoil the
// higher bytes.
std::int32_t int_at(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
  return static_cast<std::int32_t>(value);
}

/// Reads a run of ints of a fixed size, or of any multiple of `unit` bytes.
template <class Decode>
int read_ints(std::string_view name, user_section section, std::size_t size, std::size_t unit, Decode decode) {
  const auto bytes = read_user_bytes(section, name);
  if (!bytes) return -1;
  // This test lets the decoders index without checks of their own. A size of 0 selects the
  // multiple of unit, so with a unit of 12 a record of 24 bytes passes, 13 bytes are refused, and
  // an empty record is a valid empty list.
  if (size != 0 ? bytes->size() != size : bytes->size() % unit != 0) return -1;
  return decode(*bytes);
}

/// The face name in its 32 bytes, shortened to the start of the character that would not fit.
std::string face_field(std::string_view face) {
  std::size_t end = std::min(face.size(), face_name_bytes);
  // A byte of the form 10xxxxxx continues a UTF-8 character, so a cut before it would split that
  // character. With 31 letters and then one character of two bytes, byte 32 is such a byte and the
  // end moves back to 31.
  if (end < face.size())
    while (end > 0 && (static_cast<unsigned char>(face[end]) & 0xC0) == 0x80) --end;
  std::string field(face.substr(0, end));
  field.resize(face_name_bytes, '\0');
  return field;
}

bool in_range(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
  return value >= lowest && value <= highest;
}

}  // namespace

int registry_value(std::int32_t& value, std::string_view name, user_section section, registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) return stored(write_user_number(section, name, value));
  const auto found = read_user_number(section, name);
  if (!found) return -1;
  value = *found;
  return 4;
}

int registry_value(bool& value, std::string_view name, user_section section, registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) return stored(write_user_number(section, name, value ? 1 : 0));
  const auto found = read_user_number(section, name);
  if (!found) return -1;
  // So 256 reads as false, while 257 and -1 read as true.
  value = (*found & 0xFF) != 0;  // the first byte of what is stored
  return 1;
}

int registry_value(std::string& value, std::string_view name, user_section section, registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) return stored(write_user_text(section, name, value));
  const auto found = read_user_text(section, name);
  if (!found) return -1;
  value = *found;
  return static_cast<int>(value.size());
}

// The record holds five numbers in bytes 0 to 19, eight single bytes in 20 to 27 and the face name
// in 28 to 59. The lists of the write and the read branch must keep the same order, or stored
// fonts come back with their fields exchanged.
int registry_value(Y_font_description& value, std::string_view name, user_section section, registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) {
    std::string bytes;
    for (const auto number : {value.height, value.width, value.escapement, value.orientation, value.weight})
      put_int(bytes, number);
    for (const auto flag : {value.italic, value.underline, value.strike_out, value.char_set, value.out_precision,
                            value.clip_precision, value.quality, value.pitch_and_family})
      bytes += static_cast<char>(flag);
    bytes += face_field(value.face_name);
    return stored(write_user_bytes(section, name, bytes));
  }
  return read_ints(name, section, stored_font_size, 0, [&](std::string_view bytes) {
    Y_font_description font;
    std::int32_t* numbers[] = {&font.height, &font.width, &font.escapement, &font.orientation, &font.weight};
    for (std::size_t i = 0; i < 5; ++i) *numbers[i] = int_at(bytes, 4 * i);
    std::uint8_t* flags[] = {&font.italic,        &font.underline,      &font.strike_out, &font.char_set,
                             &font.out_precision, &font.clip_precision, &font.quality,    &font.pitch_and_family};
    for (std::size_t i = 0; i < 8; ++i) *flags[i] = static_cast<std::uint8_t>(bytes[20 + i]);
    const std::string_view face = bytes.substr(28, face_name_bytes);
    // A name that fills its 32 bytes has no closing null; find then gives npos and the whole field
    // is taken.
    font.face_name = repaired_utf8(face.substr(0, face.find('\0')));
    value = std::move(font);
    return static_cast<int>(stored_font_size);
  });
}

int registry_value(registry_rectangle& value, std::string_view name, user_section section, registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) {
    std::string bytes;
    for (const auto number : value) put_int(bytes, number);
    return stored(write_user_bytes(section, name, bytes));
  }
  return read_ints(name, section, 16, 0, [&](std::string_view bytes) {
    for (std::size_t i = 0; i < 4; ++i) value[i] = int_at(bytes, 4 * i);
    return 16;
  });
}

int registry_value(column_order_type& value, std::string_view name, user_section section, registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) {
    std::string bytes;
    for (const auto column : value) put_int(bytes, column);
    return stored(write_user_bytes(section, name, bytes));
  }
  return read_ints(name, section, 4 * column_order_type::size(), 0, [&](std::string_view bytes) {
    column_order_type order;
    for (std::int32_t i = 1; i <= column_order_type::hi; ++i) {
      // The order is indexed from 1 and the bytes from 0, so column 3 comes from offset 8.
      // Decoding into a local lets one number out of range refuse the record without a
      // half-changed result.
      order[i] = int_at(bytes, 4 * (i - 1));
      if (!in_range(order[i], 0, genmenu_maximum_aantal_kolommen)) return -1;
    }
    value = order;
    return static_cast<int>(bytes.size());
  });
}

int registry_value(std::vector<column_layout_entry>& value, std::string_view name, user_section section,
                   registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) {
    std::string bytes;
    for (const auto& entry : value)
      for (const auto number : entry) put_int(bytes, number);
    return stored(write_user_bytes(section, name, bytes));
  }
  return read_ints(name, section, 0, 12, [&](std::string_view bytes) {
    std::vector<column_layout_entry> entries;
    for (std::size_t offset = 0; offset < bytes.size(); offset += 12) {
      const column_layout_entry entry{int_at(bytes, offset), int_at(bytes, offset + 4), int_at(bytes, offset + 8)};
      // One bad entry refuses the whole list. The first two numbers may be -1, the third may not
      // be negative.
      if (!in_range(entry[0], -1, genmenu_maximum_aantal_kolommen) ||
          !in_range(entry[1], -1, genmenu_maximum_aantal_kolommen) || entry[2] < 0)
        return -1;
      entries.push_back(entry);
    }
    value = std::move(entries);
    return static_cast<int>(value.size());
  });
}

int registry_value(std::vector<colour_pair>& value, std::string_view name, user_section section, registry_mode mode) {
  require_typed(mode);
  if (mode == registry_mode::write) {
    std::string bytes;
    for (const auto& pair : value)
      for (const auto colour : pair) put_int(bytes, static_cast<std::int32_t>(colour));
    return stored(write_user_bytes(section, name, bytes));
  }
  return read_ints(name, section, 0, 8, [&](std::string_view bytes) {
    // No colour can be refused, so the caller's list may be emptied before the decoding.
    value.clear();
    for (std::size_t offset = 0; offset < bytes.size(); offset += 8)
      value.push_back(
          {static_cast<std::uint32_t>(int_at(bytes, offset)), static_cast<std::uint32_t>(int_at(bytes, offset + 4))});
    return static_cast<int>(value.size());
  });
}

// The result is 1 whether or not there was anything to remove, and the name plays no part in
// delete_all.
int registry_delete(std::string_view name, user_section section, registry_mode mode) {
  require(mode == registry_mode::delete_value || mode == registry_mode::delete_all,
          "Should have called the templated overload.");
  if (mode == registry_mode::delete_value)
    remove_user_value(section, name);
  else
    clear_user_section(section);
  return 1;
}

}  // namespace sombrelk
