#pragma once

// The tokens of the RTF that a print job writes: groups, control words with their parameters, control symbols and
// text. Line ends carry no meaning in RTF and are passed over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sombrelk {

struct rtf_token {
  enum class kind : std::uint8_t { group_start, group_end, control_word, control_symbol, text };
  kind type = kind::text;
  std::string_view word;  ///< the letters of a control word, the character of a symbol, the byte of a text
  std::optional<std::int32_t> parameter;
};

class rtf_tokenizer {
 public:
  explicit rtf_tokenizer(std::string_view rtf) : whole_(rtf), rest_(rtf) {}

  /// None at the end of the text.
  std::optional<rtf_token> next();
  /// The offset in the text of what `next` reads.
  std::size_t position() const { return static_cast<std::size_t>(rest_.data() - whole_.data()); }

 private:
  std::string_view whole_;
  std::string_view rest_;
};

}  // namespace sombrelk
