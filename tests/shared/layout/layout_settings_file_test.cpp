/*
 * Pins the bytes of the layout settings file and checks that they survive a save and a read. The
 * encoder takes its values from the process-wide layout_settings and the reader puts them back
 * there, so the tests fill that object, encode or save it, reset it and read. Sections handed in
 * by a caller follow the settings and reach the reader's callback as bytes.
 */
#include <gtest/gtest.h>

#include "layout/files/detail/layout_settings_file.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

class LayoutSettingsFile : public ::testing::Test {
 protected:
  // The settings outlive a test, so each one starts from the defaults and leaves them behind.
  LayoutSettingsFile() { layout_settings = {}; }
  ~LayoutSettingsFile() override { layout_settings = {}; }

  // The order of these members counts: the path is made from the folder and the project from the
  // path, and they end in reverse, the folder last.
  temporary_folder folder;
  std::string project = folder / "Tern";
  scoped_project current{project};
};

TEST_F(LayoutSettingsFile, TheHeaderListsItselfTheSettingsAndTheCallersSections) {
  const std::string bare = encode_layout_settings_file({});
  // 16 bytes and 15 places of 24 make a header of 376; with 5333 of settings that is 5709.
  ASSERT_EQ(bare.size(), 5709U);
  EXPECT_EQ(bare.substr(0, 4), hex_bytes("A9 00 13 6F"));
  EXPECT_EQ(number_at<std::int32_t>(bare, 4), 2);
  EXPECT_EQ(number_at<std::int32_t>(bare, 8), 15);
  EXPECT_EQ(number_at<std::int32_t>(bare, 12), 2);
  // Place 2 at 16 + 24: kind, size, ID, reserved, reference, offset.
  EXPECT_EQ(number_at<std::int32_t>(bare, 40 + 4), 5333);
  EXPECT_EQ(number_at<std::int32_t>(bare, 40 + 8), -2);
  EXPECT_EQ(number_at<std::int32_t>(bare, 40 + 20), 376);
  EXPECT_EQ(bare.substr(64, 376 - 64), std::string(312, '\0')) << "places 3 to 15 are empty";
  EXPECT_EQ(number_at<std::int32_t>(bare, 376 + 8), 10) << "the envelope margin follows the signature and a word";
  EXPECT_EQ(number_at<std::uint16_t>(bare, 376 + 91 + 1 + 80), 80) << "an empty kind name";

  // Callers' sections take the places from the third on, each starting where the one before ends:
  // 5709, then 5709 + 100 = 5809.
  const std::string two = encode_layout_settings_file({{.ID = 7, .bytes = std::string(100, 'a')}, {.ID = 8}});
  ASSERT_EQ(two.size(), 5809U);
  EXPECT_EQ(number_at<std::int32_t>(two, 12), 4);
  EXPECT_EQ(number_at<std::int32_t>(two, 64 + 8), 7);
  EXPECT_EQ(number_at<std::int32_t>(two, 64 + 20), 5709);
  EXPECT_EQ(number_at<std::int32_t>(two, 88 + 20), 5809);
  // Thirteen sections and the file's own two places fill all 15.
  EXPECT_NO_FATAL_FAILURE(encode_layout_settings_file(std::vector<layout_settings_section>(13)));
}

TEST_F(LayoutSettingsFile, ReadsBackEverySettingAndHandsOnTheSections) {
  layout_settings.envelope_margin_percent = 15;
  layout_settings.compute_tank_tables_on_save = false;
  layout_settings.byte_list_count = 5;
  layout_settings.byte_list[5] = 8;
  layout_settings.kind_display[20].kind_name = "Overlap-compartments";
  layout_settings.kind_display[7].attributes.colour_pair_2[1][3] = 0.5F;
  layout_settings.generated_compartment_text = true;
  layout_settings.double_list_2[10] = 2.5;
  const layout_settings_type saved = layout_settings;
  save_layout_settings_file({{.ID = 3, .bytes = "section"}});
  layout_settings = {};
  std::string rest;
  ASSERT_TRUE(read_layout_settings_file([&](std::string_view bytes) { rest = bytes; }));
  EXPECT_EQ(rest, "section");
  EXPECT_EQ(encode_layout_settings_file({}), (layout_settings = saved, encode_layout_settings_file({})));
  EXPECT_EQ(layout_settings.kind_display[20].kind_name, "Overlap-compartments");
}

TEST_F(LayoutSettingsFile, AFileThatIsNotOneChangesNothing) {
  layout_settings.envelope_margin_percent = 15;
  std::string bytes = encode_layout_settings_file({});
  layout_settings = {};
  // One byte short, another signature, and 65535 in the word after a kind name. The margin was
  // encoded as 15 and then reset to 10, so 15 afterwards would betray a partly applied file.
  for (const std::string& file :
       {bytes.substr(0, 5708), "B9" + bytes.substr(2),
        bytes.substr(0, 376 + 92) + std::string(80, 'x') + hex_bytes("FF FF") + bytes.substr(376 + 92 + 82)}) {
    make_file(project + ".lo2", file);
    EXPECT_FALSE(read_layout_settings_file({}));
    EXPECT_EQ(layout_settings.envelope_margin_percent, 10);
  }
}

}  // namespace
}  // namespace sombrelk
