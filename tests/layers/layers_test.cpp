// The layers of the tree: a folder includes only itself and the folders below it, and a test only what its folder may,
// and the platform.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace sombrelk {
namespace {

namespace fs = std::filesystem;

/// From the bottom up. Folders that do not exist yet have their places, so that a new one is checked from its start.
const std::vector<std::string> layers = {
    "platform",         "compat",        "shared/base", "shared/geom",   "shared/comm",
    "shared/settings",  "shared/brep",   "shared/hull", "shared/view3d", "shared/shipdata",
    "shared/stability", "shared/layout", "shared/ui",   "shared/output", "shared/screens",
    "shared/ui/qt",  // the toolkit's backend, which only programs with windows and their tests link
};

/// A folder of modules/ stands above all layers and beside its fellows, which it may not include.
constexpr int module_layer = 1000;

/// The library folder that a path of the tree lies in ("shared/hull", "modules/sombrelk", "tessovex"), if any.
std::optional<std::string> library_of(const fs::path& path) {
  auto part = path.begin();
  if (part == path.end()) return std::nullopt;
  const std::string top = part->string();
  if (top == "platform" || top == "compat" || top == "tessovex") return top;
  if ((top == "shared" || top == "modules") && ++part != path.end() && std::next(part) != path.end()) {
    const std::string library = top + '/' + part->string();
    if (library == "shared/ui" && *std::next(part) == "qt" && std::next(part, 2) != path.end()) return library + "/qt";
    return library;
  }
  return std::nullopt;
}

/// Its place from the bottom; nothing for tessovex, which stands alone, and for a folder that has no place yet.
std::optional<int> layer_of(const std::string& library) {
  if (library.starts_with("modules/")) return module_layer;
  const auto place = std::ranges::find(layers, library);
  if (place == layers.end()) return std::nullopt;
  return static_cast<int>(place - layers.begin());
}

bool may_include(const std::string& includer, const std::string& included) {
  if (includer == included) return true;
  // The layout exchange is the one caller of the log library, whose C interface it includes.
  if (includer == "shared/layout" && included == "tessovex") return true;
  const auto low = layer_of(included), high = layer_of(includer);
  return low && high && *low < *high;
}

/// What an include names, as a path from the root of the tree. The build searches the root and shared/.
fs::path included_path(const fs::path& root, const fs::path& includer, const std::string& name) {
  if (fs::exists(root / includer.parent_path() / name)) return (includer.parent_path() / name).lexically_normal();
  if (!fs::exists(root / name) && fs::exists(root / "shared" / name)) return fs::path("shared") / name;
  return name;
}

std::vector<std::string> quoted_includes(const fs::path& file) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<std::string> names;
  std::ifstream input(file);
  std::smatch match;
  for (std::string line; std::getline(input, line);)
    if (std::regex_search(line, match, include)) names.push_back(match[1]);
  return names;
}

/// A header in a `detail` folder serves its own library alone.
bool is_private(const fs::path& header) { return std::ranges::find(header, fs::path("detail")) != header.end(); }

bool is_source(const fs::path& file) {
  static const std::vector<std::string> kinds = {".cpp", ".hpp", ".c", ".h"};
  return std::ranges::find(kinds, file.extension().string()) != kinds.end();
}

struct violation_search {
  fs::path root = PROJECT_PATH;

  static bool is_test(const fs::path& file) { return *file.begin() == "tests"; }

  /// The library whose rules a file follows: its own, or for a test the one that it tests. Support serves all.
  std::optional<std::string> rules_of(const fs::path& file) const {
    if (!is_test(file)) return library_of(file);
    const auto tested = file.lexically_relative("tests");
    if (tested.begin()->string() == "support") return std::nullopt;
    return library_of(tested);
  }

  std::vector<std::string> in(const std::vector<std::string>& tops) const {
    std::vector<std::string> faults;
    for (const auto& top : tops) {
      if (!fs::exists(root / top)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
        if (!entry.is_regular_file() || !is_source(entry.path())) continue;
        const auto file = entry.path().lexically_relative(root);
        const auto includer = rules_of(file);
        if (!includer) continue;
        for (const auto& name : quoted_includes(entry.path())) {
          auto included = included_path(root, file, name);
          if (included.begin()->string() == "tests") {
            if (*std::next(included.begin()) == "support") continue;
            included = included.lexically_relative("tests");
          }
          const auto library = library_of(included);
          if (library && *library != *includer && is_private(included))
            faults.push_back(file.string() + " includes " + name + ", which only " + *library + " may");
          // As the support does, to start and watch programs, and to drive the windows through the real toolkit.
          if (is_test(file) && (library == "platform" || library == "shared/ui/qt")) continue;
          if (library && !may_include(*includer, *library))
            faults.push_back(file.string() + " includes " + name + ", which " + *includer + " may not");
        }
      }
    }
    std::ranges::sort(faults);
    return faults;
  }
};

TEST(Layers, AFolderIncludesOnlyItselfAndTheFoldersBelow) {
  EXPECT_THAT(violation_search().in({"platform", "compat", "shared", "modules", "tessovex"}), testing::IsEmpty());
}

TEST(Layers, ATestIncludesOnlyWhatItsFolderMay) { EXPECT_THAT(violation_search().in({"tests"}), testing::IsEmpty()); }

TEST(Layers, EveryFolderHasAPlace) {
  const fs::path root = PROJECT_PATH;
  for (const auto& entry : fs::directory_iterator(root / "shared")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(layer_of("shared/" + entry.path().filename().string())) << entry.path();
    }
  }
}

TEST(Layers, AreThoseThatTheArchitectureDescribes) {
  // The first lines of its picture name the folders from the top down.
  std::ifstream input(fs::path(PROJECT_PATH) / "docs/architecture.md");
  std::vector<std::string> described;
  bool in_picture = false;
  for (std::string line; std::getline(input, line) && !(in_picture && line.starts_with("```"));) {
    if (line.starts_with("```")) {
      in_picture = true;
      continue;
    }
    const auto folder = line.substr(0, line.find(' '));
    if (in_picture && !folder.empty() && folder != "tessovex") described.insert(described.begin(), folder);
  }
  ASSERT_THAT(described, testing::Contains("shared/base"));
  std::vector<int> places;
  for (const auto& folder : described) {
    const auto place = layer_of(folder);
    ASSERT_TRUE(place) << folder;
    places.push_back(*place);
  }
  EXPECT_TRUE(std::ranges::is_sorted(places)) << testing::PrintToString(described);
}

}  // namespace
}  // namespace sombrelk
