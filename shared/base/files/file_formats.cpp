#include "base/files/file_formats.hpp"

#include <algorithm>
#include <vector>

#include "base/files/file_operations.hpp"

namespace sombrelk {
namespace {

bool holds_whole_records(const file_info& file, std::size_t record_size) {
  require(record_size > 0);
  return file.size % record_size == 0;
}

bool is_older_than(const file_info& file, std::chrono::year_month_day date) {
  const auto midnight = FILETIME::from_system_time(std::chrono::sys_days(date));
  return std::max({file.created.ticks(), file.accessed.ticks(), file.written.ticks()}) < midnight.ticks();
}

}  // namespace

record_fit file_size_in_records(std::string_view name, std::size_t record_size_a, std::size_t record_size_b) {
  const auto file = get_file_info_utc(name);
  if (!file) return {};
  return {file->size > 0 && holds_whole_records(*file, record_size_a), holds_whole_records(*file, record_size_b)};
}

int select_file_format(std::string_view name, std::span<const file_format_candidate> candidates) {
  const auto file = get_file_info_utc(name);
  if (!file) return file_format_undecided;

  std::vector<int> fitting;
  for (int position = 1; position <= std::ssize(candidates); ++position)
    if (holds_whole_records(*file, candidates[position - 1].record_size)) fitting.push_back(position);
  if (fitting.size() <= 1) return fitting.empty() ? file_format_unknown : fitting.front();

  std::erase_if(fitting, [&](int position) { return !is_older_than(*file, candidates[position - 1].date); });
  return fitting.empty() ? file_format_undecided : fitting.back();
}

}  // namespace sombrelk
