/*
 * Reads a tagged text file into a table of source and target texts. After load_translation_file
 * has opened the file, table_reader goes through it line by line: first a header that lists the
 * languages, then blocks with a text line per language. A line's place in its block decides its
 * language, so the header must come before the blocks. A block enters the table when its end tag
 * is read.
 */
#include "base/text/detail/translation_file.hpp"

#include <utility>

#include "base/files/file_operations.hpp"
#include "base/program/program_location.hpp"
#include "base/text/code_pages.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "compat/files/text_file.hpp"

namespace sombrelk {
namespace {

/// A line in which tags are looked for: anywhere, and in any case.
class tagged_line {
 public:
  // The line is searched in capitals, so tags must be passed in capitals, and what after() returns
  // is in capitals too. That view points into capitals_ and ends with this object.
  explicit tagged_line(std::string_view line) : capitals_(to_upper(line)) {}

  /// What follows `tag`, if the line has it.
  std::optional<std::string_view> after(std::string_view tag) const {
    const size_t found = capitals_.find(tag);
    if (found == std::string::npos) return std::nullopt;
    return strip_text(std::string_view(capitals_).substr(found + tag.size()));
  }

  bool has(std::string_view tag) const { return after(tag).has_value(); }

 private:
  std::string capitals_;
};

class table_reader {
 public:
  // The languages are kept as views, so their texts must outlive the reader.
  table_reader(file_stream stream, std::string_view source_language, std::string_view target_language)
      : file_(std::move(stream)), source_language_(source_language), target_language_(target_language) {}

  translation_table read() {
    if (file_.eof()) return table_;
    auto line = file_.next_line();
    table_.active = true;
    table_.utf8 = strip_left(line).starts_with(utf8_signature);
    while (take(line) && !file_.eof()) line = file_.next_line();
    return std::move(table_);
  }

 private:
  /// False for the line that ends the file.
  bool take(const std::string& line) {
    const tagged_line tags(line);
    if (tags.has("<<ANSI>>")) table_.utf8 = false;
    // Comes after the ANSI test, so UTF-8 wins on a line with both tags.
    if (tags.has("<<UTF-8>>")) table_.utf8 = true;
    if (const auto text = tags.after("<<UNICODE>>")) table_.unicode_text = *text;
    // Takes the language lines from the file itself, so take() does not see them as lines of their
    // own.
    if (const auto count = tags.after("<<NUMBEROFLANGUAGES>>")) read_languages(text_to_integer(*count));
    if (tags.has("<<ENDOFFILE>>")) return false;

    if (tags.has("<<ENDOFBLOCK>>"))
      in_header_ ? end_header() : end_block();
    else if (!in_header_)
      add_to_block(line, tags);
    return true;
  }

  void read_languages(int32_t count) {
    for (int32_t place = 1; place <= count && !file_.eof(); ++place) {
      const auto language = file_.next_line();
      if (equal_ignoring_case(language, "en")) english_place_ = place;
      if (equal_ignoring_case(language, source_language_)) source_place_ = place;
      if (equal_ignoring_case(language, target_language_)) target_place_ = place;
    }
  }

  // Without the target language the table is marked inactive, but its blocks are still read, with
  // English in the target's place.
  void end_header() {
    in_header_ = false;
    if (target_place_ != 0) return;
    table_.active = false;
    target_place_ = english_place_;
  }

  void add_to_block(const std::string& line, const tagged_line& tags) {
    if (const auto number = tags.after("<<SOURCELINE#>>")) {
      block_.source_line = text_to_integer(*number);
      return;
    }
    // Counted before the tests, so the first text has place 1 and a place of 0 matches none. With
    // en, nl and de listed and de as target, the third text becomes the target text.
    ++texts_in_block_;
    if (texts_in_block_ == source_place_) block_.source_text = line;
    if (texts_in_block_ == target_place_) block_.target_text = line;
  }

  void end_block() {
    // Leaves a fresh block behind, so that a missing text is not filled from the block before.
    table_.lines.push_back(std::exchange(block_, {}));
    texts_in_block_ = 0;
  }

  text_file file_;
  std::string_view source_language_;
  std::string_view target_language_;
  translation_table table_;
  bool in_header_ = true;
  // Places in the list of languages, from 1; 0 for a language that is not in it.
  int32_t english_place_ = 1;
  int32_t source_place_ = 0;
  int32_t target_place_ = 0;
  vertaalregel_type block_;
  int32_t texts_in_block_ = 0;
};

}  // namespace

translation_table load_translation_file(const std::string& file_name, std::string_view source_language,
                                        std::string_view target_language) {
  const auto beside_program = program_folder() + file_name;
  try {
    // A file beside the program goes before one found by the bare name.
    const file_stream file(file_exists(beside_program) ? beside_program : file_name, open_mode::read);
    return table_reader(file, source_language, target_language).read();
  } catch (const recoverable_error&) {
    Y_message(translate("The file ") + '"' + file_name + '"' + translate(" does not exist in the Ruvo program folder."),
              message_kind::informative);
    return {};
  }
}

}  // namespace sombrelk
