/*
 * Runs a copied program beside catalogues made by msgfmt, and checks from its output which
 * language it uses and that a choice lasts into the next run.
 */
#include <gtest/gtest.h>

#include "platform/process.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

void make_catalogue(const std::string& code, const std::string& word_for_dutch) {
  make_file("source.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nLanguage: " + code +
                             "\\n\"\nmsgid \"Dutch\"\nmsgstr \"" + word_for_dutch + "\"\n");
  ASSERT_EQ(platform::run_process({"msgfmt", "source.po", "-o", "mo/" + word_for_dutch + ".mo"}).status, 0);
}

TEST(InteractionLanguage, ComesFromTheCataloguesBesideTheProgramAndIsRemembered) {
  const working_folder folder;
  // All runs share this store, which is how a choice can carry over from one to the next.
  const scoped_variable own_store("XDG_CONFIG_HOME", folder.path());
  std::filesystem::copy_file(SHOW_LANGUAGE_PATH, "program");
  std::filesystem::create_directory("mo");
  make_catalogue("nl_NL", "Nederlands");
  make_catalogue("pt_BR", "Holandes");
  make_file("mo/damaged.mo", "no catalogue");

  EXPECT_EQ(platform::run_process({"./program"}).output, "Dutch;pt_BR;");
  EXPECT_EQ(platform::run_process({"./program", "nl_NL"}).output, "Nederlands;pt_BR;");
  // Without an argument the Dutch word still appears, because the previous run stored its choice.
  EXPECT_EQ(platform::run_process({"./program"}).output, "Nederlands;pt_BR;");
  // No catalogue has this code, so the word stays untranslated.
  EXPECT_EQ(platform::run_process({"./program", "xx"}).output, "Dutch;pt_BR;");
}

}  // namespace
}  // namespace sombrelk
