/*
 * Drives expat over a document and passes start tags, end tags, text and CDATA sections to a
 * listener. Expat's callbacks enter through one static function, which holds back exceptions until
 * expat has returned. Text arrives in pieces and is gathered until the next tag or CDATA section,
 * so a listener gets it whole. Attributes are cut from the tag as it was written, since expat
 * offers them only with their references replaced. Entities other than the predefined ones are
 * refused.
 */
#include "shipdata/exchange/detail/xml_parser.hpp"

#include <expat.h>
#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text/text_editing.hpp"
#include "compat/errors.hpp"
#include "shipdata/exchange/detail/xml_text.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view white_space = " \t\r\n";

/// Expat counts the bytes of one call in an int.
constexpr std::size_t chunk_size = 1 << 24;

/// The attributes of a start tag that is known to be well-formed.
std::vector<tag_attribute> attributes_in(std::string_view tag) {
  std::vector<tag_attribute> attributes;
  tag.remove_prefix(std::min(tag.find_first_of(white_space), tag.size()));
  for (auto equals = tag.find('='); equals != tag.npos; equals = tag.find('=')) {
    const auto opening = tag.find_first_of("\"'", equals);
    // The opening quote decides which one closes, so "it's" stays one value.
    const auto closing = tag.find(tag[opening], opening + 1);
    attributes.push_back({strip_text(tag.substr(0, equals)), tag.substr(opening + 1, closing - opening - 1)});
    tag.remove_prefix(closing + 1);
  }
  return attributes;
}

class parser {
 public:
  explicit parser(xml_listener& listener) : listener_(listener) {
    require(expat_ != nullptr, "No memory for an XML parser");
    // Expat hands this pointer back to the callbacks. The parser must therefore stay where it is
    // while it reads.
    XML_SetUserData(expat(), this);
    XML_SetElementHandler(expat(), call<&parser::start_tag>, call<&parser::end_tag>);
    XML_SetCharacterDataHandler(expat(), call<&parser::gather_text>);
    XML_SetCdataSectionHandler(expat(), call<&parser::pass_text_on>, call<&parser::end_cdata>);
    // Refusing the declaration itself keeps entities from being expanded at all.
    XML_SetEntityDeclHandler(expat(), [](void* self, auto...) { call<&parser::refuse_entity>(self); });
    XML_SetSkippedEntityHandler(expat(), [](void* self, auto...) { call<&parser::refuse_entity>(self); });
  }

  void read(std::string_view document) {
    // The body runs at least once, so that an empty document also gets its final call and is
    // reported as faulty. A document of 20,000,000 bytes goes in as 16,777,216 and then 3,222,784,
    // the second marked as the last.
    do {
      const auto chunk = document.substr(0, chunk_size);
      document.remove_prefix(chunk.size());
      const auto status = XML_Parse(expat(), chunk.data(), static_cast<int>(chunk.size()), document.empty());
      // The held exception comes first: stopping the parser also makes the status an error, whose
      // text would hide the real cause.
      if (failure_) std::rethrow_exception(failure_);
      if (status != XML_STATUS_OK) fail(XML_ErrorString(XML_GetErrorCode(expat())));
    } while (!document.empty());
  }

 private:
  /// An error must not pass through expat, so it waits until that has returned.
  template <auto Member, class... Arguments>
  static void call(void* user_data, Arguments... arguments) {
    auto& self = *static_cast<parser*>(user_data);
    // Expat may still make some calls after it has been stopped; these must not reach the
    // listener.
    if (self.failure_) return;
    try {
      (self.*Member)(arguments...);
    } catch (...) {
      self.failure_ = std::current_exception();
      XML_StopParser(self.expat(), XML_FALSE);
    }
  }

  void start_tag(const char* name, const char** /*interpreted attributes*/) {
    // Text before the tag has to be delivered first, also because the markup is gathered in the
    // same buffer.
    pass_text_on();
    const auto tag = current_markup();
    // A reference within an attribute does not reach the entity handlers, so the tag is searched
    // for it here.
    if (!has_only_known_references(tag)) refuse_entity();
    listener_.start_tag(name, attributes_in(tag));
  }

  void end_tag(const char* /*name*/) {
    pass_text_on();
    listener_.end_tag();
  }

  void gather_text(const char* text, int length) { text_.append(text, length); }

  // Text of white space alone, such as indentation between elements, is dropped. Other text keeps
  // its outer spaces.
  void pass_text_on() {
    if (text_.find_first_not_of(white_space) != text_.npos) listener_.text(text_);
    text_.clear();
  }

  // Unlike ordinary text, a section is passed on even when it is blank or empty.
  void end_cdata() { listener_.cdata_section(std::exchange(text_, {})); }

  void refuse_entity() { fail("only the predefined entities may be used"); }

  /// The item in hand as it is written. Expat gives that only to its default handler.
  std::string current_markup() {
    XML_SetDefaultHandlerExpand(expat(), call<&parser::gather_text>);
    XML_DefaultCurrent(expat());
    XML_SetDefaultHandlerExpand(expat(), nullptr);
    return std::exchange(text_, {});
  }

  [[noreturn]] void fail(std::string_view reason) const {
    // Expat counts columns from 0, hence the 1 that is added.
    throw recoverable_error(fmt::format("XML error at line {}, column {}: {}", XML_GetCurrentLineNumber(expat()),
                                        XML_GetCurrentColumnNumber(expat()) + 1, reason));
  }

  XML_Parser expat() const { return expat_.get(); }

  xml_listener& listener_;
  // The encoding given here overrides the one that the document declares.
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> expat_{XML_ParserCreate("UTF-8"), XML_ParserFree};
  std::string text_;  ///< gathered since the last item
  std::exception_ptr failure_;
};

}  // namespace

void parse_xml(std::string_view document, xml_listener& listener) { parser(listener).read(document); }

}  // namespace sombrelk
