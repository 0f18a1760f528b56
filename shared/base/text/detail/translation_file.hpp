#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The translation file lists, block by block, one text in each of several languages. It has nothing to do with the
// catalogues behind `translate`.

namespace sombrelk {

/// One block. A text is absent when the block has no line for its language.
struct vertaalregel_type {
  int32_t source_line = 0;
  std::optional<std::string> source_text;
  std::optional<std::string> target_text;

  bool operator==(const vertaalregel_type&) const = default;
};

struct translation_table {
  bool active = false;  ///< the file has the target language; if not, the target texts are the English or first ones
  bool utf8 = false;    ///< the texts are UTF-8, not ANSI
  std::string unicode_text = "0000";
  std::vector<vertaalregel_type> lines;  ///< in the order of the file; an empty block gives an empty entry
};

/// Reads the file of that name in the program's folder, or else the name as given. The languages are codes such as
/// "nl". When the file cannot be opened the user is told, and the table is empty and inactive.
translation_table load_translation_file(const std::string& file_name, std::string_view source_language,
                                        std::string_view target_language);

}  // namespace sombrelk
