// What the README names of this tree, a newcomer finds in a fresh clone: the files and folders that it quotes or links
// to, the programs that its commands start, and the benchmarks that `scripts/bench` is given.

#include <gmock/gmock.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

/// The words of a command or a name, as the shell splits them when nothing is quoted, up to a comment.
std::vector<std::string> words_of(const std::string& text) {
  std::istringstream stream(text);
  std::vector<std::string> words;
  for (std::string word; stream >> word && !word.starts_with('#');) words.push_back(word);
  return words;
}

/// What a clone must hold for a command or a name of the README to work: its first word where that is a path, and
/// the source of the benchmark that `scripts/bench` runs. What building makes, under build/, is not in a clone.
std::vector<fs::path> needed_by(const std::string& quoted) {
  const auto words = words_of(quoted);
  if (words.empty() || words[0].find('/') == std::string::npos || words[0].starts_with("build/")) return {};
  std::vector<fs::path> needed{words[0]};
  if (words[0] == "scripts/bench" && words.size() > 1 && !words[1].starts_with('-'))
    needed.push_back(fs::path("bench") / (words[1] + ".cpp"));
  return needed;
}

/// The quoted names, the commands of the shell blocks and the targets of the links, outside the other blocks.
std::vector<std::string> quoted_in(const std::string& readme) {
  static const std::regex code_or_link(R"(`([^`]+)`|\]\(([^)]+)\))");
  std::vector<std::string> quoted;
  std::istringstream lines(readme);
  enum { prose, shell, other } block = prose;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("```")) {
      block = block != prose ? prose : line == "```sh" ? shell : other;
    } else if (block == shell) {
      quoted.push_back(line);
    } else if (block == prose) {
      for (std::sregex_iterator match(line.begin(), line.end(), code_or_link), end; match != end; ++match)
        quoted.push_back((*match)[1].matched ? (*match)[1].str() : (*match)[2].str());
    }
  }
  return quoted;
}

TEST(Readme, NamesOnlyWhatACloneHolds) {
  const fs::path project = PROJECT_PATH;
  const auto quoted = quoted_in(contents_of(project / "README.md"));
  std::vector<fs::path> checked;
  for (const auto& text : quoted)
    for (const auto& path : needed_by(text)) {
      EXPECT_TRUE(fs::exists(project / path)) << path << ", named by the README in: " << text;
      checked.push_back(path);
    }
  // The finder must find what the README certainly names, or it would pass on a README that it cannot read.
  EXPECT_THAT(checked, testing::IsSupersetOf<fs::path>(
                           {"./run", "examples/barge.txt", "bench/server.cpp", "shared/brep", "docs/architecture.md"}));
}

}  // namespace
}  // namespace sombrelk
