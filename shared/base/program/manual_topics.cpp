/*
 * Keeps a stack of links to manual pages, innermost last, and passes the chosen link to the user
 * port. Topics are turned into links when they are stored, so opening the manual needs no further
 * translation.
 */
#include "base/program/manual_topics.hpp"

#include <algorithm>
#include <vector>

#include "base/program/program_location.hpp"
#include "base/text/letter_case.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

struct manual_topic {
  std::string link;
  bool has_page;
};

std::vector<manual_topic> manual_topic_stack;

std::string link_to(std::string_view topic) {
  // A topic such as "guide.html#print" is kept as it is, while "print" becomes the program's
  // lower-case name followed by ".html#print".
  if (topic.find(".html") != std::string_view::npos) return std::string(topic);
  return to_lower(program_name_and_folder().name).append(".html#").append(topic);
}

}  // namespace

void push_manual_topic(std::string_view topic, bool has_page) {
  manual_topic_stack.push_back({link_to(topic), has_page});
}

void set_manual_topic(std::string_view topic) {
  // The has_page mark from the push stays as it was.
  if (!manual_topic_stack.empty()) manual_topic_stack.back().link = link_to(topic);
}

void pop_manual_topic() {
  if (!manual_topic_stack.empty()) manual_topic_stack.pop_back();
}

std::string current_manual_topic() { return manual_topic_stack.empty() ? "" : manual_topic_stack.back().link; }

void open_manual_for_current_topic() {
  // The search runs from the innermost topic outwards; if no topic has a page, nothing is opened.
  const auto topic =
      std::ranges::find(manual_topic_stack.rbegin(), manual_topic_stack.rend(), true, &manual_topic::has_page);
  if (topic != manual_topic_stack.rend()) open_manual_page(topic->link);
}

void open_manual_page(std::string_view page) { current_user_port().show_manual(program_folder(), page); }

void open_manual_topic(std::string_view topic) { open_manual_page(link_to(topic)); }

}  // namespace sombrelk
