#include "output/headings/detail/heading_printing.hpp"

#include <algorithm>
#include <vector>

#include "base/program/program_identification.hpp"
#include "base/project/project_name.hpp"
#include "base/system/system_information.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/time/date_texts.hpp"
#include "output/formatting/detail/formatting.hpp"
#include "output/pictures/detail/picture_placement.hpp"
#include "settings/store.hpp"
#include "ui/output_settings.hpp"

namespace sombrelk {
namespace {

using kind = PRS_heading_object_type;

/// The millimetres that span a line of output, in tenths.
constexpr int line_span_mm10 = 1845;

const PRS_page_heading* first_of_level(const PRS_page_headings& store, int level) {
  for (int h = 1; h <= store.heading_count; ++h)
    if (store.headings[h].level == level) return &store.headings[h];
  return nullptr;
}

std::string without_spaces(std::string_view text) {
  std::string result;
  for (const char c : text)
    if (c != ' ') result += c;
  return result;
}

void place_image(const PRS_page_headings& store, const PRS_heading_object& object) {
  if (object.image < 1 || object.image > store.image_count) return;
  const GPH_image_type& image = store.images[object.image];
  if (image.data.empty()) return;
  const int width = 10 * object.image_breadth;
  const int height = 10 * object.image_height;
  int left = 10 * object.tab_position;
  if (object.tab_type == heading_tab_type::centre) left -= width / 2;
  if (object.tab_type == heading_tab_type::right) left -= width;
  GPH_place_picture(image.data, left, height, 1, 0, PRS_job().print_kind);
}

}  // namespace

std::string PRS_heading_object_text(std::string_view title, const PRS_heading_object& object, bool in_print) {
  switch (object.type) {
    case kind::normal_text:
      return object.text;
    case kind::title:
      return to_upper(title);
    case kind::project_name:
      return project_name();
    case kind::date_and_time:
      return now_date_time_text();
    case kind::date:
      return now_date_text();
    case kind::page_number:
      return PRS_job().page_number >= 1 ? std::to_string(PRS_job().page_number) : "";
    case kind::chapter_name:
      return in_print ? PRS_job().chapter_name : std::string(object.text);
    case kind::ruvo_version:
      return std::string(build_revision);
    case kind::pc_and_username:
      return get_computer_name() + "\\" + get_user_name();
    case kind::application_date:
      return std::string(build_date);
    default:
      return {};
  }
}

void PRS_print_heading(PRS_print_kind, const PRS_page_heading& heading, std::string_view title) {
  if (heading.object_count < 1) return;
  int lines = 0;
  for (int o = 1; o <= heading.object_count; ++o) lines = std::max(lines, heading.objects[o].line);
  if (lines < 1) return;
  require(lines <= most_heading_lines, "A heading line above 100");
  std::vector<std::vector<const PRS_heading_object*>> by_line(static_cast<size_t>(lines) + 1);
  for (int o = 1; o <= heading.object_count; ++o) {
    const PRS_heading_object& object = heading.objects[o];
    if (object.line >= 1) by_line[static_cast<size_t>(object.line)].push_back(&object);
  }
  for (auto& objects : by_line)
    std::ranges::stable_sort(objects, [](const auto* a, const auto* b) {
      return std::pair(a->tab_position, a->tab_type) < std::pair(b->tab_position, b->tab_type);
    });
  const PRS_page_headings& store = PRS_global_page_headings();
  for (int line = 1; line <= lines; ++line) {
    const auto& objects = by_line[static_cast<size_t>(line)];
    if (objects.empty()) {
      PRS_print_line("");
      continue;
    }
    PRS_font_size(mul_div(22, 80, 2 * objects.front()->font_size));
    PRS_reset_paragraph();
    for (const auto* object : objects)
      if (object->type != kind::image)
        PRS_set_tab(static_cast<tab_kind>(object->tab_type),
                    mul_div(10 * object->tab_position, PRS_job().font_size, line_span_mm10), false);
    for (const auto* object : objects) {
      const std::string text = PRS_heading_object_text(title, *object, true);
      if (object->type == kind::image)
        place_image(store, *object);
      else if (object->type == kind::title)
        PRS_print_at_tab_underlined(text, true);
      else if (object->type == kind::page_number && object->text.find('W') != std::string::npos)
        PRS_attribute(PRS_attribute_kind::page_number, 1);
      else
        PRS_print_at_tab(text);
    }
    PRS_print_line("");
  }
  PRS_font_size(default_characters_per_line);
}

void PRS_print_page_heading(std::string_view title) {
  PRS_read_page_headings_once();
  const PRS_page_headings& store = PRS_global_page_headings();
  const PRS_page_heading* heading = nullptr;
  if (store.heading_count == 1) {
    heading = PRS_is_heading_level(store.headings[1].level) ? &store.headings[1] : nullptr;
  } else if (store.heading_count > 1) {
    heading = first_of_level(store, PRS_job().first_page_pending ? 1 : 2);
  }
  PRS_begin_page();
  if (heading) PRS_print_heading(PRS_job().print_kind, *heading, title);
}

bool PRS_heading_page_request(const PRS_page_heading& heading, bool only_printable, int& first_page,
                              std::string& chapter) {
  if (only_printable && !PRS_is_heading_level(heading.level)) return false;
  bool found = false;
  for (int o = 1; o <= heading.object_count; ++o) {
    const PRS_heading_object& object = heading.objects[o];
    if (object.type == kind::page_number) {
      found = true;
      if (object.text.empty()) {
        first_page = 0;
      } else {
        const std::string digits = without_spaces(object.text);
        const bool is_number =
            !digits.empty() && std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; });
        first_page =
            std::max(is_number ? text_to_integer(digits) : 0, object.text.find('W') != std::string::npos ? 1 : 0);
      }
    } else if (object.type == kind::chapter_name) {
      found = true;
      chapter = object.text;
    }
  }
  return found;
}

bool PRS_headings_page_request(int& first_page, std::string& chapter) {
  PRS_read_page_headings_once();
  const PRS_page_headings& store = PRS_global_page_headings();
  bool found = false;
  for (int h = 1; h <= store.heading_count; ++h)
    found |= PRS_heading_page_request(store.headings[h], true, first_page, chapter);
  return found;
}

void PRS_ask_chapter_and_page(std::string& chapter, int& first_page, bool& confirmed) {
  first_page = 0;
  chapter.clear();
  confirmed = true;
  if (!PRS_headings_page_request(first_page, chapter)) return;
  chapter_page_texts texts{.first_page = first_page > 0 ? std::to_string(first_page) : "", .chapter = chapter};
  confirmed = Y_ask_chapter_and_page(texts, Ruvoinstellingen.uitvoermedium);
  if (const std::string page = without_spaces(texts.first_page); !page.empty())
    first_page = std::max(0, text_to_integer(page));
  chapter = texts.chapter;
}

void PRS_test_print_page_heading(const PRS_page_heading& heading) {
  int first_page = 0;
  std::string chapter;
  if (PRS_heading_page_request(heading, false, first_page, chapter)) {
    bool confirmed = false;
    PRS_ask_chapter_and_page(chapter, first_page, confirmed);
    if (!confirmed) return;
  }
  const std::string title = "Title (" + translate("Output specific") + ")";
  PRS_print_procedure(
      PRS_job_mode::print,
      [&](PRS_print_kind print_kind) {
        PRS_begin_page();
        PRS_print_heading(print_kind, heading, title);
        PRS_end_page(false);
      },
      first_page, chapter, false);
}

}  // namespace sombrelk
