/*
 * Turns the tags and texts of one XML document into begin, value and end callbacks about
 * dictionary fields. document_reader takes one token at a time, looks its name up in the tag
 * index, and keeps a stack of the elements that are open. Reader and index share the is_open flags
 * in the dictionary: the reader sets and clears them, and the index finds a field only while its
 * ancestors are open, so the order of flagging, looking up and popping matters. An element whose
 * field has a forwarding record goes line by line to a module instead, until its own end tag.
 */
#include "comm/xml/reader.hpp"

#include <algorithm>
#include <vector>

#include "base/system/console.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "comm/xml/detail/conventions.hpp"
#include "comm/xml/reading/detail/modules.hpp"
#include "comm/xml/reading/detail/tag_index.hpp"
#include "comm/xml/reading/detail/tokenizer.hpp"

namespace sombrelk {
namespace {

/// These give a qdata document its shape, and stand for no field.
constexpr std::string_view qdata_structure_tags[] = {"qdata", "qlst", "qtbl", "qval", "qascii", "qstring", "qbinary"};

// Both sides are searched in lower case and for a part only, so a prefixed name such as
// xsi:noNamespaceSchemaLocation matches too. The schema path constant must itself be lower case to
// be found.
bool names_qdata_schema(const xml_attribute& attribute) {
  return to_lower(attribute.name).find("nonamespaceschemalocation") != std::string::npos &&
         to_lower(attribute.value).find(qdata_schema_path) != std::string::npos;
}

// Counts are not reset when a new parent begins: with two orders of two lines each, the last line
// is occurrence 4 with parent occurrence 2.
xml_occurrence occurrence_of(xmlveld_type& field) {
  return {field.field_number, field.occurrence_count, field.parent ? field.parent->occurrence_count : 0, field};
}

/// The reading of one document.
class document_reader {
 public:
  document_reader(ipc_connection_info_type& link, xmlvelden_schema& dictionary, std::int32_t& version,
                  const xml_callbacks& callbacks)
      : link_(link),
        dictionary_(dictionary),
        version_(version),
        callbacks_(callbacks),
        tokens_(link, [this](const std::string& message) { report(message); }),
        index_(dictionary) {}

  /// The next document does not find elements open that this one never closed.
  ~document_reader() {
    for (const open_element& element : stack_)
      if (element.field) element.field->is_open = false;
  }

  bool read() {
    version_ = 0;
    xml_prepare_dictionary(dictionary_, [this](const std::string& message) { report(message); });
    // Ends once an element has been opened and the stack is empty again. The version element and
    // self-closed tags without attributes do not set element_seen_, so they may precede the top
    // element.
    while (!element_seen_ || !stack_.empty()) {
      if (!link_.open) return false;
      const auto token = tokens_.next();
      if (!token) {
        // Leaving here skips close_all, so modules that were started are destroyed unclosed and
        // save nothing of a broken document.
        if (!input_ended_well()) return false;
        break;
      }
      handle(*token);
    }
    modules_.close_all();
    return true;
  }

 private:
  struct open_element {
    xmlveld_type* field;      ///< null for an element that the dictionary lacks
    xmlveld_type* innermost;  ///< the nearest field at or around it
  };

  void handle(const xml_token& token) {
    switch (token.kind) {
      case xml_token::start_tag:
        return handle_start_tag(token);
      case xml_token::end_tag:
        return handle_end_tag(token.content);
      case xml_token::text:
        return handle_text(token.content);
      // Not unescaped, unlike a text: inside CDATA an ampersand is a plain character and begins no
      // reference.
      case xml_token::cdata:
        return xml_deliver_value(current_, token.content);
    }
  }

  /// A peer may end its message with elements open. A file may not, and neither may a peer just vanish.
  bool input_ended_well() {
    if (tokens_.broke_off()) return false;
    if (!tag_seen_) report(translate("Unexpected sign (instead of <): "));
    // A peer that stops after two start tags leaves two elements on the stack and still ends well;
    // a file that does so is cut short. Input that ends during forwarding fails for either kind,
    // since the module has only part of its element.
    const bool cut_short = link_.link_lost || (!stack_.empty() && link_.kind == ipc_connection_type::file_pair);
    if (cut_short && !stack_.empty()) report(translate("The XML ends before its top element is closed"));
    return !cut_short && !forwarded_;
  }

  void handle_start_tag(const xml_token& tag) {
    tag_seen_ = true;
    // Such a tag causes no callbacks and never reaches the stack. It does count: after one of
    // these, the next full element of that field is occurrence 2.
    if (tag.self_closed && tag.attributes.empty()) {
      if (xmlveld_type* field = xml_lookup_tag(tag.content)) ++field->occurrence_count;
    } else if (tag.content == xml_version_tag) {
      // A self-closed version element has no end tag to clear the flag, so it must not set it.
      in_version_element_ = !tag.self_closed;
    } else {
      // Must come before open, whose lookup depends on it. Once set, it holds for the rest of the
      // document.
      is_qdata_ = is_qdata_ || std::ranges::any_of(tag.attributes, names_qdata_schema);
      forwarded_ ? forward_start_tag(tag.content) : open(tag);
      // Tests forwarded_ anew because open may just have started forwarding, in which case the end
      // tag must go to the module as well.
      if (tag.self_closed) forwarded_ ? forward_end_tag(tag.content) : close_innermost();
    }
  }

  void handle_end_tag(const std::string& name) {
    if (equal_ignoring_case(name, xml_version_tag)) {
      in_version_element_ = false;
    } else if (forwarded_) {
      forward_end_tag(name);
    } else {
      // An end tag closes the innermost element whatever its name. With b open inside a, an end
      // tag for a is reported, closes b and leaves a open. The check comes first because it needs
      // the entry that is about to be popped.
      check_nesting(name);
      close_innermost();
    }
  }

  void handle_text(const std::string& text) {
    if (forwarded_)
      modules_.xml_forward_text(text);
    else if (in_version_element_)
      version_ = text_to_integer(text);
    else
      xml_deliver_value(current_, xml_unescape(text));
  }

  void open(const xml_token& tag) {
    xmlveld_type* field = current_ = xml_lookup_tag(tag.content, tag.attributes);
    const bool is_ours = field && !field->forwarding;
    // Unknown and forwarded elements get an entry too, with a null field, so that their end tag
    // pops their own entry and not that of the element around them. innermost_field is read before
    // the push and thus gives the surrounding field.
    stack_.push_back({is_ours ? field : nullptr, is_ours ? field : innermost_field()});
    element_seen_ = true;
    if (field && field->forwarding) return start_forwarding(*field);

    if (field) {
      if (field->is_open) report_about("Element \"$s\" was already open and is being opened again", {field->tag});
      field->is_open = true;
      if (echo_) console_writeln("Element " + field->tag);
      begin(*field);
    }
    // By now is_open is set, without which the index would not find attribute fields that are
    // children of this element. In qdata the attributes describe the markup and are no values.
    if (!is_qdata_)
      for (const xml_attribute& attribute : tag.attributes) deliver_attribute(attribute);
  }

  // Leaves current_ alone, so that the text after the tag still goes to the element and not to its
  // last attribute.
  void deliver_attribute(const xml_attribute& attribute) {
    xmlveld_type* field = xml_lookup_tag(attribute.name);
    if (!field) return;
    begin(*field);
    xml_deliver_value(field, xml_unescape(attribute.value));
    end(*field);
  }

  void check_nesting(const std::string& name) {
    const xmlveld_type* top = stack_.empty() ? nullptr : stack_.back().field;
    // Accepts the alternative tag as well, so an element may be opened under one name and closed
    // under the other.
    if (index_.is_name_of(name, top)) return;
    const xmlveld_type* named = xml_lookup_tag(name);
    if (!named || is_qdata_) return;
    if (!named->is_open) report_about("Element \"$s\" is being closed while not yet open", {named->tag});
    if (top) report_about("Element \"$s\" actually closes element \"$s\"", {named->tag, top->tag});
  }

  void close_innermost() {
    if (stack_.empty()) return;
    // The assignment is intended: current_ becomes the closed field, or null for an unknown
    // element, whose following text is then dropped.
    if ((current_ = stack_.back().field)) {
      end(*current_);
      current_->is_open = false;
    }
    stack_.pop_back();
  }

  void start_forwarding(xmlveld_type& field) {
    modules_.xml_start_module_process(*field.forwarding);
    // Set before the start tag is sent, because forward_start_tag compares with it to bring the
    // depth from 0 to 1.
    forwarded_ = &field;
    forward_start_tag(field.tag);
  }

  void forward_start_tag(const std::string& name) {
    modules_.xml_forward_text(xml_start_tag(name));
    if (index_.is_name_of(name, forwarded_)) ++forwarded_depth_;
  }

  void forward_end_tag(const std::string& name) {
    modules_.xml_forward_text(xml_end_tag(name));
    current_ = index_.find(name);
    // For an element that holds one of its own name the depth runs 1, 2, 1, 0, and only the last
    // end tag stops the forwarding. Elements inside it have no stack entries, so a single pop
    // removes the forwarded one.
    if (!index_.is_name_of(name, forwarded_) || --forwarded_depth_ > 0) return;
    forwarded_ = nullptr;
    stack_.pop_back();
  }

  // In qdata the tag names say little: a qpar is known by its name attribute, a qcase by its
  // place, and the structure tags give null without a report.
  xmlveld_type* xml_lookup_tag(const std::string& name, const std::vector<xml_attribute>& attributes = {}) {
    const std::string lower_name = to_lower(name);
    if (!is_qdata_) return reported_if_missing(index_.find(name), lower_name);
    if (lower_name == "qpar") return parameter_field(attributes);
    if (lower_name == "qcase") return row_field();
    if (std::ranges::count(qdata_structure_tags, lower_name) > 0) return nullptr;
    return reported_if_missing(nullptr, lower_name);
  }

  xmlveld_type* parameter_field(const std::vector<xml_attribute>& attributes) {
    const auto name = std::ranges::find(attributes, "name", [](const xml_attribute& a) { return to_lower(a.name); });
    if (name == attributes.end()) return nullptr;
    const std::string tag = to_lower(xml_unescape(name->value));
    // A row that holds a table repeats its own name around it.
    const xmlveld_type* row = stack_.empty() ? nullptr : stack_.back().field;
    xmlveld_type* field = reported_if_missing(index_.find(tag), tag);
    // Null leaves the row as the innermost field, so rows of the table inside are still sought
    // among its children.
    return field == row ? nullptr : field;
  }

  xmlveld_type* row_field() {
    xmlveld_type* row = nullptr;
    xml_for_each_field(dictionary_, [&](xmlveld_type& field) {
      // Without the first test, an empty stack would match the top field, as both sides would be
      // null. If several children qualify, the last one visited wins.
      if (field.parent && field.parent == innermost_field() && !field.tag.empty()) row = &field;
    });
    return row;
  }

  xmlveld_type* reported_if_missing(xmlveld_type* field, const std::string& name) {
    // Silent during forwarding, because the content of a module need not be in this dictionary.
    if (!field && !forwarded_) report_about("XML tag $s is not defined", {name});
    return field;
  }

  xmlveld_type* innermost_field() const { return stack_.empty() ? nullptr : stack_.back().innermost; }

  void begin(xmlveld_type& field) {
    ++field.occurrence_count;
    if (callbacks_.begin) callbacks_.begin(occurrence_of(field));
  }

  void xml_deliver_value(xmlveld_type* field, const std::string& text) {
    // A qdata value stands inside a structure element such as qstring, which has no field, so it
    // goes to the nearest field around it.
    if (is_qdata_) field = innermost_field();
    if (!field) return;
    if (echo_) console_writeln("Value   " + text);
    if (callbacks_.value) callbacks_.value(occurrence_of(*field), text);
  }

  void end(xmlveld_type& field) {
    if (callbacks_.end) callbacks_.end(occurrence_of(field));
  }

  void report(const std::string& message) {
    if (callbacks_.report) callbacks_.report(message);
  }

  void report_about(std::string_view sentence, std::initializer_list<std::string_view> names) {
    report(translate_sentence(sentence, names));
  }

  ipc_connection_info_type& link_;
  xmlvelden_schema& dictionary_;
  std::int32_t& version_;
  const xml_callbacks& callbacks_;
  // Asked once, so the echo does not change halfway through a document.
  const bool echo_ = xml_echo_wanted();
  xml_tokenizer tokens_;
  xml_tag_index index_;
  xml_modules modules_;

  std::vector<open_element> stack_;
  xmlveld_type* current_ = nullptr;    ///< of the latest start or end tag: text belongs to it
  xmlveld_type* forwarded_ = nullptr;  ///< the element whose content is going to a module
  std::size_t forwarded_depth_ = 0;    ///< it may hold elements of its own name
  // Set by every start tag, even the version tag; element_seen_ only by one that goes onto the
  // stack.
  bool tag_seen_ = false;
  bool element_seen_ = false;
  bool in_version_element_ = false;
  bool is_qdata_ = false;
};

}  // namespace

bool lees_xml_uit_connection(ipc_connection_info_type& link, xmlvelden_schema& dictionary, std::int32_t& version,
                             const xml_callbacks& callbacks) {
  // The reader lives for this call only, so its destructor has cleared the is_open flags before
  // the caller goes on.
  return document_reader(link, dictionary, version, callbacks).read();
}

bool xml_read_file(const std::string& name, xml_if_missing if_missing, xmlvelden_schema& dictionary,
                   std::int32_t& version, const xml_callbacks& callbacks) {
  return xml_read_named_file(xml_file_name(name), if_missing, dictionary, version, callbacks);
}

bool xml_read_named_file(const std::string& file_name, xml_if_missing if_missing, xmlvelden_schema& dictionary,
                         std::int32_t& version, const xml_callbacks& callbacks) {
  ipc_connection_info_type link;
  // A file is read as a connection of this kind, which also makes elements left open at its end a
  // failure.
  ipc_init_connection(link, ipc_connection_type::file_pair);
  link.input_file_name = file_name;
  if (ipc_open_server(link)) return lees_xml_uit_connection(link, dictionary, version, callbacks);
  if (if_missing == xml_if_missing::tell_user) xml_show_file_not_opened(link.input_file_name);
  return false;
}

}  // namespace sombrelk
