#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tessovex/support/text.hpp"
#include "tessovex/xml/parser_memory.hpp"
#include "tessovex/xml/platform_guard.hpp"

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMNode;
XERCES_CPP_NAMESPACE_END

namespace tessovex {

class XercesDomBuilderException : public std::runtime_error {
 public:
  explicit XercesDomBuilderException(std::u16string_view message) : runtime_error(utf16_to_utf8(message)) {}
};

/// The path of a local file, or its "file://" address. No other address is followed.
struct xml_file {
  std::string path;
};

/// A parsed document and a current element in it, at first the root. A name always stands for the elements of that
/// name at any depth below the current one, in document order and counted from 0.
///
/// What lies in several elements of one name is found once for each, so a small document could yield gigabytes. The
/// navigation throws `XercesDomBuilderException` when its work is out of all proportion to the document.
class XercesDomBuilder {
 public:
  /// Both throw `XercesDomBuilderException` when there is no document to be had.
  explicit XercesDomBuilder(const xml_file& file);
  explicit XercesDomBuilder(std::u16string_view text);

  size_t countElements(std::u16string_view name);

  /// All character data inside the element, white space kept; nothing when there is no such element.
  std::optional<std::u16string> elementText(std::u16string_view name) { return elementTextAt(name, 0); }
  std::optional<std::u16string> elementTextAt(std::u16string_view name, size_t index);

  /// Makes that element the current one. False, and nothing changes, when there is none.
  bool descend(std::u16string_view name, size_t index = 0);

  /// Undoes the last `descend` that is still in force, if any.
  void ascend();

 private:
  using element_list = std::vector<const xercesc::DOMNode*>;

  struct path_step {
    const xercesc::DOMNode* element;
    std::map<std::u16string, element_list, std::less<>> found_below;  ///< keeps a walk over a long log linear
  };

  struct release_document {
    void operator()(xercesc::DOMDocument* document) const;
  };

  void initialise_xerces();
  void parse(std::string_view bytes, const std::u16string& source_name, const char16_t* known_encoding);
  const element_list& elements_named(std::u16string_view name);
  template <class Visit>
  void visit_below(const xercesc::DOMNode& parent, const Visit& visit);
  void take_steps(size_t count);

  std::optional<XercesPlatformGuard> guard_;
  parser_memory memory_;
  std::unique_ptr<xercesc::DOMDocument, release_document> document_;
  std::vector<path_step> path_;  ///< from the root to the current element
  size_t steps_left_ = 0;        ///< one for each node visited and each unit of text given
};

}  // namespace tessovex
