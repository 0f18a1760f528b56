#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/connection/connection.hpp"
#include "comm/xml/dictionary.hpp"

namespace sombrelk {

struct xml_attribute {
  std::string name;
  std::string value;  ///< with its references still in it
};

struct xml_token {
  enum kind_type { start_tag, end_tag, text, cdata };

  kind_type kind;
  std::string content;  ///< of a tag, its name
  std::vector<xml_attribute> attributes;
  bool self_closed = false;
};

/// Cuts what a connection delivers into tags and texts, and passes over comments, instructions and declarations. A text
/// of more than 16 MiB is reported and passed over, without being kept.
/// Tokenizers that are at work on one connection share its pending text.
class xml_tokenizer {
 public:
  xml_tokenizer(ipc_connection_info_type& link, xml_report report);
  xml_tokenizer(const xml_tokenizer&) = delete;
  ~xml_tokenizer();

  /// Nothing at the end of the input.
  std::optional<xml_token> next();

  /// The input ended inside a tag, a comment or a CDATA section, which has been reported.
  bool broke_off() const { return broke_off_; }

 private:
  /// Positions in the pending text.
  struct found_closer {
    std::size_t start;
    std::size_t end;  ///< past the closer
  };

  std::string_view pending() const;
  std::string take(std::size_t count);
  bool receive_more();
  bool skip_white_space();
  std::optional<std::size_t> starts_with(std::string_view opener);
  std::optional<found_closer> find(std::string_view closer, std::size_t from);
  std::optional<std::size_t> find_end_of_tag();
  void break_off(std::string_view complaint, std::string_view opener);

  bool xml_skip_construct();
  xml_token read_cdata(std::size_t opener);
  std::optional<xml_token> read_text();
  std::optional<xml_token> pass_over_text();
  std::optional<xml_token> read_tag();

  ipc_connection_info_type& link_;
  xml_report report_;
  bool broke_off_ = false;
};

}  // namespace sombrelk
