#include "comm/xml/reading/detail/tokenizer.hpp"

#include <algorithm>
#include <utility>

#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "comm/connection/transfer.hpp"
#include "comm/xml/detail/conventions.hpp"

namespace sombrelk {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::size_t most_attributes = 6;
constexpr std::string_view blanks = " \t\r\n";
constexpr std::string_view open_comment = "End of comment not found after start of ";
constexpr std::string_view open_tag = "End of field not found after start of ";

/// So far the tokenizer reads ahead in messages, and thus takes in the control strings that follow a document.
constexpr std::size_t look_ahead = 499;
/// A peer that never ends a token does not get all our memory.
constexpr std::size_t longest_token = 4 * ipc_longest_message;
/// Bytes. A value is a number, a name or a line of text, or at most a picture in base64; more is passed over.
constexpr std::size_t longest_text = 16 << 20;
constexpr std::string_view too_long_text = "A text of more than 16 MiB is passed over.";

struct skipped_construct {
  std::string_view opener;
  std::string_view closer;
};
constexpr skipped_construct skipped_constructs[] = {{"<!--", "-->"}, {"<?", "?>"}, {"<!", ">"}};

bool is_control(unsigned char character) { return character < ' '; }
bool is_quote(char character) { return character == '"' || character == '\''; }
char ascii_upper(char character) { return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character; }

enum class spelling { no, so_far, whole };

/// Whether `text` spells `marker` from `at`, which then moves past it. A peer may end a message anywhere, and a file
/// a line, so line ends may stand between the marker's characters: they are not part of the markup.
spelling spelled_at(std::string_view text, std::size_t& at, std::string_view marker, bool any_case) {
  std::size_t i = at;
  for (std::size_t matched = 0; matched < marker.size(); ++i) {
    if (i == text.size()) return spelling::so_far;
    if (matched > 0 && is_control(text[i])) continue;
    if ((any_case ? ascii_upper(text[i]) : text[i]) != marker[matched]) return spelling::no;
    ++matched;
  }
  at = i;
  return spelling::whole;
}

/// Removes from `text` and returns what stands before `position`.
std::string_view take_before(std::string_view& text, std::size_t position) {
  const std::string_view front = text.substr(0, position);
  text.remove_prefix(front.size());
  return front;
}

/// Line ends and indentation are layout: writers break long values wherever they like.
std::string joined_lines(std::string_view text) {
  std::string joined;
  for (; !text.empty(); take_before(text, 1)) joined += strip_text(take_before(text, text.find('\n')));
  std::erase_if(joined, is_control);
  return std::string(strip_text(joined));
}

/// Takes the first name="value" from a text that has a "=".
xml_attribute take_attribute(std::string_view& text) {
  xml_attribute attribute{.name = joined_lines(take_before(text, text.find('=')))};
  remove_spaces(attribute.name);
  take_before(text, text.find_first_not_of(blanks, 1));
  const bool quoted = !text.empty() && is_quote(text.front());
  const std::string_view enders = quoted ? take_before(text, 1) : blanks;
  attribute.value = joined_lines(take_before(text, text.find_first_of(enders)));
  take_before(text, 1);
  return attribute;
}

/// `text` is what stands between the brackets.
xml_token xml_parse_tag(xml_token::kind_type kind, std::string_view text) {
  xml_token tag{.kind = kind};
  text = strip_text(text);
  tag.self_closed = kind == xml_token::start_tag && text.ends_with('/');
  if (tag.self_closed) text.remove_suffix(1);
  tag.content = joined_lines(take_before(text, text.find('=') == npos ? npos : text.find_first_of(blanks)));
  while (text.find('=') != npos && tag.attributes.size() < most_attributes)
    tag.attributes.push_back(take_attribute(text));
  return tag;
}

}  // namespace

xml_tokenizer::xml_tokenizer(ipc_connection_info_type& link, xml_report report)
    : link_(link), report_(std::move(report)) {
  ++link_.reader_count;
}

xml_tokenizer::~xml_tokenizer() {
  if (--link_.reader_count == 0) link_.reader_text = {};
}

std::optional<xml_token> xml_tokenizer::next() {
  std::optional<xml_token> token;
  while (!token && skip_white_space()) {
    if (!pending().starts_with('<'))
      token = read_text();
    else if (const auto opener = starts_with(cdata_opener))
      token = read_cdata(*opener);
    else if (!xml_skip_construct())
      token = read_tag();
  }
  while (ipc_carries_messages(link_) && pending().size() < look_ahead && receive_more()) continue;
  return token;
}

std::string_view xml_tokenizer::pending() const {
  return std::string_view(link_.reader_text.text).substr(link_.reader_text.consumed);
}

std::string xml_tokenizer::take(std::size_t count) {
  std::string front(pending().substr(0, count));
  link_.reader_text.consumed += front.size();
  return front;
}

bool xml_tokenizer::receive_more() {
  ipc_pending_text& store = link_.reader_text;
  const auto more = store.complete || pending().size() > longest_token ? std::nullopt : ipc_receive_text(link_);
  if (!more) {
    store.complete = link_.kind != ipc_connection_type::shared_memory;  // whose writer may yet add to it
    return false;
  }
  store.text.erase(0, std::exchange(store.consumed, 0));
  store.text += *more;
  return true;
}

/// False when nothing else is left.
bool xml_tokenizer::skip_white_space() {
  do {
    const auto rest = pending();
    take(std::ranges::find_if(rest, [](char c) { return c != ' ' && !is_control(c); }) - rest.begin());
  } while (pending().empty() && receive_more());
  return !pending().empty();
}

/// In any case, the length that it takes in the pending text. It waits for no more than it needs to know.
std::optional<std::size_t> xml_tokenizer::starts_with(std::string_view opener) {
  for (;;) {
    std::size_t end = 0;
    switch (spelled_at(pending(), end, opener, true)) {
      case spelling::whole:
        return end;
      case spelling::no:
        return std::nullopt;
      case spelling::so_far:
        if (!receive_more()) return std::nullopt;
    }
  }
}

std::optional<xml_tokenizer::found_closer> xml_tokenizer::find(std::string_view closer, std::size_t from) {
  do {
    const auto rest = pending();
    std::size_t position = rest.find(closer.front(), from);
    for (; position != npos; position = rest.find(closer.front(), position + 1)) {
      std::size_t end = position;
      const spelling spelled = spelled_at(rest, end, closer, false);
      if (spelled == spelling::whole) return found_closer{position, end};
      if (spelled == spelling::so_far) break;
    }
    // What may yet become the closer is looked at again with the text that follows.
    from = std::min(position, rest.size());
  } while (receive_more());
  return std::nullopt;
}

/// The first ">" outside an attribute's value. If a value's quote is not closed before the next tag, the first of all.
std::optional<std::size_t> xml_tokenizer::find_end_of_tag() {
  char quote = 0;
  char previous = 0;
  for (std::size_t i = 1; i < pending().size() || receive_more(); ++i) {
    const char character = pending()[i];
    if (character == '<') break;
    if (quote == 0 && character == '>') return i;
    if (character == quote)
      quote = 0;
    else if (quote == 0 && previous == '=' && is_quote(character))
      quote = character;
    if (blanks.find(character) == npos) previous = character;
  }
  const auto closer = find(">", 1);
  return closer ? std::optional(closer->start) : std::nullopt;
}

void xml_tokenizer::break_off(std::string_view complaint, std::string_view opener) {
  take(npos);
  broke_off_ = true;
  report_(translate(complaint).append(opener));
}

bool xml_tokenizer::xml_skip_construct() {
  for (const auto& [opener, closer] : skipped_constructs) {
    if (!starts_with(opener)) continue;
    if (const auto found = find(closer, 1))
      take(found->end);
    else
      break_off(open_comment, opener);
    return true;
  }
  return false;
}

/// Sections that touch are one value: that is how a value holds their closer.
xml_token xml_tokenizer::read_cdata(std::size_t opener) {
  std::string value;
  for (std::optional<std::size_t> next = opener; next; next = starts_with(cdata_opener)) {
    take(*next);
    const auto closer = find(cdata_closer, 0);
    if (!closer) {
      value += take(npos);
      break_off(open_comment, cdata_opener);
      break;
    }
    value += take(closer->start);
    take(closer->end - closer->start);
  }
  return {.kind = xml_token::cdata, .content = joined_lines(value)};
}

std::optional<xml_token> xml_tokenizer::read_text() {
  const auto text = [this](std::size_t length) {
    return xml_token{.kind = xml_token::text, .content = joined_lines(take(length))};
  };
  for (std::size_t from = 0;;) {
    const auto rest = pending();
    const auto end = rest.find('<', from);
    if (std::min(end, rest.size()) > longest_text) return pass_over_text();
    if (end != npos) return text(end);
    from = rest.size();
    if (!receive_more()) return text(npos);
  }
}

/// Takes the rest of a text as it comes, up to the next "<", and keeps none of it.
std::optional<xml_token> xml_tokenizer::pass_over_text() {
  report_(translate(too_long_text));
  do {
    const auto end = pending().find('<');
    take(end);
    if (end != npos) break;
  } while (receive_more());
  return std::nullopt;
}

std::optional<xml_token> xml_tokenizer::read_tag() {
  const auto end_opener = starts_with("</");
  const bool is_end = end_opener.has_value();
  const auto end = find_end_of_tag();
  if (!end) {
    break_off(open_tag, is_end ? "</" : "<");
    return std::nullopt;
  }
  const std::string text = take(*end).substr(end_opener.value_or(1));
  take(1);
  return xml_parse_tag(is_end ? xml_token::end_tag : xml_token::start_tag, text);
}

}  // namespace sombrelk
