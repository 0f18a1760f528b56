/*
 * Covers two sources of translations. For gettext catalogues the tests let msgfmt compile a
 * source, load the result and select it, after which translate uses that selection. For
 * translation files they write a text with blocks of lines, one line for each language, and check
 * the table of line pairs that is read for a source and a target language.
 */
#include "base/text/translation.hpp"

#include <gmock/gmock.h>

#include "base/text/detail/catalogue.hpp"
#include "base/text/detail/translation_file.hpp"
#include "platform/process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

// "Other" occurs twice, told apart only by its context, so a lookup that ignored contexts would
// return the wrong one.
constexpr std::string_view dutch_source = R"(
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\nLanguage-Team: Dutch\nLanguage: nl_NL\n"

msgid "Other"
msgstr "Coëfficiënt"

msgctxt "mark"
msgid "Other"
msgstr "Overig"

msgid "tank"
msgid_plural "tanks"
msgstr[0] "vat"
msgstr[1] "vaten"

msgid "Too many $s in $s."
msgstr "Te veel $s, in $s."
)";

class Catalogue : public testing::Test {
 protected:
  // The selection lasts beyond a test, and the next one may count on starting without a catalogue.
  ~Catalogue() override { select_catalogue(nullptr); }

  /// The path of the catalogue that GNU gettext makes.
  std::string compiled(const std::string& byte_order) {
    make_file(folder / "nl.po", dutch_source);
    const auto path = folder / (byte_order + ".mo");
    // Asking for the byte order explicitly runs both ways of reading on whichever machine the test
    // is on.
    EXPECT_EQ(platform::run_process({"msgfmt", "--endianness=" + byte_order, "-o", path, folder / "nl.po"}).status, 0);
    return path;
  }

  temporary_folder folder;
};

TEST_F(Catalogue, FromMsgfmtTranslatesInEitherByteOrder) {
  // No catalogue is selected yet, so the text comes back as it is, but without the context between
  // \1 and \4.
  EXPECT_EQ(translate("\1mark\4Other"), "Other");
  for (const auto* byte_order : {"little", "big"}) {
    select_catalogue(catalogue::load(compiled(byte_order)));
    ASSERT_TRUE(selected_catalogue());
    EXPECT_EQ(selected_catalogue()->language(), "nl_NL");
    EXPECT_EQ(translate("Other"), "Coëfficiënt");
    EXPECT_EQ(translate("Other", "mark"), "Overig");
    EXPECT_EQ(translate("\1mark\4Other"), "Overig");
    // An unknown context does not fall back on the translation without context.
    EXPECT_EQ(translate("Other", "menu item"), "Other");
    EXPECT_EQ(translate("tank"), "vat");
    EXPECT_EQ(translate("Unknown"), "Unknown");
    // A catalogue keeps its header under the empty msgid, so an empty text must not be looked up
    // like others.
    EXPECT_EQ(translate(""), "");
    // The first value is itself "$s". It has to stay as it is, while "tank" fills the second place
    // and is not translated.
    EXPECT_EQ(translate_sentence("Too many $s in $s.", {"$s", "tank"}), "Te veel $s, in tank.");
  }
  EXPECT_THAT(list_catalogues(folder.path()), ElementsAre(folder / "big.mo", folder / "little.mo"));
  EXPECT_THAT(list_catalogues(folder / "missing"), ElementsAre());
}

TEST_F(Catalogue, ThatPointsOutsideItselfIsRefused) {
  const auto bytes = contents_of(compiled("little"));
  // The copy that lacks only the last byte is left out: that byte is the NUL behind the last
  // string, which its length does not include.
  for (size_t size = 0; size + 1 < bytes.size(); ++size) ASSERT_FALSE(catalogue::decode(bytes.substr(0, size))) << size;

  const size_t first_key = number_at<uint32_t>(bytes, 12);
  // These fields are the magic number, the revision, the number of strings, the offsets of both
  // tables, and the first key's length and offset. None of them may hold FFFFFFFF.
  for (const size_t offset : std::initializer_list<size_t>{0, 4, 8, 12, 16, first_key, first_key + 4})
    EXPECT_FALSE(catalogue::decode(std::string(bytes).replace(offset, 4, "\xFF\xFF\xFF\xFF"))) << offset;
  EXPECT_FALSE(catalogue::load(folder / "missing.mo"));
}

class TranslationFile : public testing::Test {
 protected:
  translation_table load(std::string_view contents, std::string_view source, std::string_view target) {
    make_file(folder / "Texts.txt", contents);
    return load_translation_file(folder / "Texts.txt", source, target);
  }

  // The text has a remark before the first tag, tags and language codes in mixed case, a second
  // block without a German line, and a block after the end mark.
  const std::string three_languages =
      "\xEF\xBB\xBF remark\r\n<<unicode>> 04e4 \r\n<<NumberOfLanguages>> 3\r\nnl\r\n EN\r\nde\r\n<<ENDOFBLOCK>>\r\n"
      "<<SOURCELINE#>> 120\r\n Schip \r\nShip\r\nSchiff\r\n<<ENDOFBLOCK>>\r\n"
      "Dek\r\nDeck\r\n<<ENDOFBLOCK>>\r\n"
      "<<ENDOFFILE>>\r\nLater\r\n<<ENDOFBLOCK>>\r\n";
  temporary_folder folder;
  scripted_user user;
};

TEST_F(TranslationFile, PairsTheLinesOfTwoLanguages) {
  const auto table = load(three_languages, "nl", "DE");
  EXPECT_TRUE(table.active);
  EXPECT_TRUE(table.utf8);
  EXPECT_EQ(table.unicode_text, "04E4");
  // Spaces around the Dutch text are kept. The line number 120 holds for its own block only, and
  // the missing German line leaves the target empty.
  EXPECT_THAT(table.lines, ElementsAre(vertaalregel_type{120, " Schip ", "Schiff"}, vertaalregel_type{0, "Dek", {}}));
}

TEST_F(TranslationFile, WithoutTheTargetLanguageIsInactiveAndEnglish) {
  const auto table = load(three_languages, "ru", "fr");
  EXPECT_FALSE(table.active);
  // Russian is not in the file either, so the source side is empty, and English takes the target's
  // place.
  EXPECT_THAT(table.lines, ElementsAre(vertaalregel_type{120, {}, "Ship"}, vertaalregel_type{0, {}, "Deck"}));
}

TEST_F(TranslationFile, MayEndEarlyAndIsOnlyReportedWhenMissing) {
  EXPECT_FALSE(load("", "nl", "en").active);
  // The file announces far more languages than it has lines, so reading must stop where it ends.
  // The ANSI tag prevails over the byte order mark.
  EXPECT_FALSE(load("\xEF\xBB\xBF\n<<ANSI>>\n<<NUMBEROFLANGUAGES>> 2000000000\nen", "nl", "en").utf8);
  EXPECT_FALSE(load_translation_file("No such.txt", "nl", "en").active);
  EXPECT_THAT(user.message_texts(), ElementsAre("The file \"No such.txt\" does not exist in the Ruvo program folder."));
}

}  // namespace
}  // namespace sombrelk
