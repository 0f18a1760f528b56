#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// The translations of one language, from a file in the GNU MO format.
class catalogue {
 public:
  /// Decodes the bytes of a file, in either byte order. Null when they are not a whole and sound catalogue.
  static std::shared_ptr<const catalogue> decode(std::string bytes);
  /// Null also when the file cannot be read.
  static std::shared_ptr<const catalogue> load(const std::string& path);

  catalogue(const catalogue&) = delete;
  catalogue& operator=(const catalogue&) = delete;

  /// The language that the header names, such as "nl_NL"; empty when it names none.
  std::string language() const;

  /// The translation of `key`: a text, or a context, the byte 4 and a text.
  std::optional<std::string_view> find(std::string_view key) const;

 private:
  explicit catalogue(std::string bytes);

  std::string bytes_;
  std::map<std::string_view, std::string_view> entries_;  ///< views of `bytes_`
};

/// The paths of the ".mo" files in `folder`, sorted; none when there is no such folder.
std::vector<std::string> list_catalogues(const std::string& folder);

}  // namespace sombrelk
