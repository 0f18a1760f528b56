/*
 * Saves a list of damage cases as a sequence of tagged items and rebuilds the list from such a
 * sequence. An item tells its kind but not its owner, which follows from its position, so the
 * order in `write_case` and the bookkeeping of `case_list_reader` have to agree. The file also
 * holds counts of entries, which the reader compares with what it has received when the next case
 * begins or the file ends. A mismatch throws, so the caller gets no half-filled list.
 */
#include "stability/damage/damage_cases_file.hpp"

#include <optional>
#include <utility>

#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/files/tagged_file.hpp"
#include "base/project/project_name.hpp"

namespace sombrelk {
namespace {

constexpr std::uint32_t file_kind = 0x14D1A60B;
constexpr std::string_view file_title = "Ruvo_damage_cases";

/// The format version whose records have exactly our sizes. Those of another may be longer.
constexpr std::int32_t own_format_version = 1;

// These numbers are stored in the files: with a changed one, the reader would pass over existing
// items or take them for another kind. They do not give the order in the file, since the 610 items
// of a compartment follow its 200 and come before 300.
enum item_code : std::int32_t {
  case_head_item = 100,
  damaged_compartment_item = 200,
  Loading_options_item = 300,
  case_options_item = 400,
  shadow_count_item = 500,
  shadow_entry_item = 510,
  time_values_item = 520,
  stored_draft_item = 530,
  stored_stage_item = 540,
  stored_compartment_item = 550,
  probabilistic_settings_item = 560,
  stage_settings_item = 600,
  compartment_stage_item = 610,
  general_stage_item = 620,
};

/// What follows a `DAM_case_head` in its item.
struct head_numbers {
  std::int32_t number_of_damaged_compartments = 0;
  std::int32_t number_of_intermediate_stages = 0;
  std::int32_t head_integer_1 = 0, head_integer_2 = 0;
  STORED(number_of_damaged_compartments, number_of_intermediate_stages, head_integer_1, head_integer_2)
};
static_assert(binarySize<DAM_case_head> + binarySize<head_numbers> == 111);

template <class Entry>
std::int32_t count_of(const std::vector<Entry>& entries) {
  return static_cast<std::int32_t>(entries.size());
}

// With stage lists in use, the length of the general list decides and the number in the case is
// ignored, because the reader demands that the two are equal. Without them the lists are not
// written and the plain number is kept.
std::int32_t saved_number_of_stages(const DAM_damage_case_type& damage) {
  return damage.complex_intermediate_stages ? count_of(damage.general_flooding_stages)
                                            : damage.number_of_intermediate_stages;
}

template <class Entry>
void write_each(tagged_file_writer& file, item_code code, const std::vector<Entry>& entries) {
  for (const auto& entry : entries) file.add(code, entry);
}

// The stages of a compartment directly follow it, because the reader adds a stage to the
// compartment it read last.
void write_compartments(tagged_file_writer& file, const DAM_damage_case_type& damage) {
  for (const auto& compartment : damage.damaged_compartments) {
    file.add(damaged_compartment_item, compartment);
    if (!damage.complex_intermediate_stages) continue;
    auto stages = compartment.flooding_stages;
    // Brings the list to the length that the reader will demand, on a copy, so that the case
    // itself does not change. With 3 general stages, a compartment that has 1 gets two default
    // ones, 100 percent flooded without water on deck; surplus stages are dropped.
    stages.resize(damage.general_flooding_stages.size());
    write_each(file, compartment_stage_item, stages);
  }
}

void write_draft(tagged_file_writer& file, const DAM_stability_storage_draft_type& draft) {
  // Written even when the count is 0: the reader numbers the drafts by counting these items, so
  // leaving one out would move the later drafts down.
  file.add(stored_draft_item, count_of(draft.stages));
  for (const auto& stage : draft.stages) {
    file.add(stored_stage_item, stage);
    write_each(file, stored_compartment_item, stage.compartments);
  }
}

// The head has to come first, since it makes the reader begin a new case. The type between angle
// brackets picks the one group of the case that goes into the item.
void write_case(tagged_file_writer& file, const DAM_damage_case_type& damage) {
  file.add<DAM_case_head>(case_head_item, damage,
                          head_numbers{count_of(damage.damaged_compartments), saved_number_of_stages(damage),
                                       damage.head_integer_1, damage.head_integer_2});
  write_compartments(file, damage);
  file.add<DAM_Loading_options>(Loading_options_item, damage);
  file.add<DAM_case_options>(case_options_item, damage);
  file.add(shadow_count_item, count_of(damage.shadow_entries));
  write_each(file, shadow_entry_item, damage.shadow_entries);
  file.add<DAM_time_value_tables>(time_values_item, damage);
  for (const auto& draft : damage.stability_storage) write_draft(file, draft);
  file.add<DAM_probabilistic_settings>(probabilistic_settings_item, damage);
  file.add<DAM_stage_settings>(stage_settings_item, damage);
  if (damage.complex_intermediate_stages) write_each(file, general_stage_item, damage.general_flooding_stages);
}

void expect(bool as_it_should_be) {
  if (!as_it_should_be) throw recoverable_error("File incompatibility detected.");
}

/// Builds the list from its items. Each item belongs to the case, compartment, draught or stage that was read last.
class case_list_reader {
 public:
  // Records of the own version have to match our sizes exactly, which `fill_record` checks.
  explicit case_list_reader(const file_header_type& header)
      : exact_sizes_(header.format_version == own_format_version) {}

  /// An item of an unknown kind is passed over.
  void read(const tagged_item& item) {
    const auto body = item.body;
    switch (item.tag.code) {
      case case_head_item:
        return begin_case(body);
      case damaged_compartment_item:
        return append(body, damage().damaged_compartments);
      case compartment_stage_item:
        return append(body, last_of(damage().damaged_compartments).flooding_stages);
      case Loading_options_item:
        return fill<DAM_Loading_options>(body, damage());
      case case_options_item:
        return fill<DAM_case_options>(body, damage());
      case shadow_count_item:
        return fill(body, current().shadow_entries);
      case shadow_entry_item:
        return append(body, damage().shadow_entries);
      case time_values_item:
        return fill<DAM_time_value_tables>(body, damage());
      case stored_draft_item:
        // The draft number is not in the item but is counted here, from 1. The check comes before
        // the number is used as an index, so one draft too many throws.
        expect(++current().draft <= stored_drafts);
        return fill(body, current().stored_stages[current().draft]);
      case stored_stage_item:
        return append(body, draft().stages);
      case stored_compartment_item:
        return append(body, last_of(draft().stages).compartments);
      case probabilistic_settings_item:
        return fill<DAM_probabilistic_settings>(body, damage());
      case stage_settings_item:
        return fill<DAM_stage_settings>(body, damage());
      case general_stage_item:
        return append(body, damage().general_flooding_stages);
    }
  }

  // No head follows the last case, so its counts are checked here. The list is moved out, which
  // uses up the reader. Without a single head item the result is a default list.
  damage_case_list finish() && {
    end_case();
    return std::move(list_);
  }

 private:
  /// How far a case has been read, and the numbers of entries that it has announced.
  struct case_progress {
    // Points into `list_`. Adding a case may move the earlier ones, but `begin_case` then replaces
    // this pointer at once.
    DAM_damage_case_type* damage;
    // The number of the draft read last; 0 until the first one comes.
    std::int32_t draft = 0;
    std::int32_t damaged_compartments = 0;
    std::int32_t shadow_entries = 0;
    StaticArray<std::int32_t, 1, stored_drafts> stored_stages;
  };

  template <class Entry>
  static Entry& last_of(std::vector<Entry>& entries) {
    expect(!entries.empty());
    return entries.back();
  }

  // Decodes the values one after another from the front of the body. A body that is too short
  // throws, while surplus bytes at the end are ignored: of 50 bytes for the 42 of
  // `DAM_case_options`, the last 8 are not used.
  template <class... Values>
  static void fill(std::string_view body, Values&... values) {
    expect(body.size() >= (binarySize<Values> + ...));
    ByteSlice bytes(body);
    (decodeValue(values, bytes), ...);
  }

  // For another format version only the minimum length of `fill` applies, so its records may be
  // longer than ours but not shorter.
  template <class... Values>
  void fill_record(std::string_view body, Values&... values) const {
    expect(!exact_sizes_ || body.size() == (binarySize<Values> + ...));
    fill(body, values...);
  }

  template <class Entry>
  void append(std::string_view body, std::vector<Entry>& entries) const {
    fill_record(body, entries.emplace_back());
  }

  // Throws when an item comes before the first case head.
  case_progress& current() {
    expect(current_.has_value());
    return *current_;
  }

  DAM_damage_case_type& damage() { return *current().damage; }

  // A stored stage before the first draft item of its case has no owner, and throws.
  DAM_stability_storage_draft_type& draft() {
    expect(current().draft > 0);
    return damage().stability_storage[current().draft];
  }

  void begin_case(std::string_view body) {
    // The previous case has to be checked while `current_` still describes it.
    end_case();
    // Before the first head `current_` is empty, which makes the first case in the file the
    // general one and each later case a member of the list.
    auto& damage = current_ ? list_.cases.emplace_back() : list_.general_case;
    head_numbers numbers;
    fill_record<DAM_case_head>(body, damage, numbers);
    damage.number_of_intermediate_stages = numbers.number_of_intermediate_stages;
    damage.head_integer_1 = numbers.head_integer_1;
    damage.head_integer_2 = numbers.head_integer_2;
    // A fresh progress puts the draft number and the announced counts back to 0 for the new case.
    current_ = case_progress{.damage = &damage, .damaged_compartments = numbers.number_of_damaged_compartments};
  }

  void end_case() const {
    if (!current_) return;
    const auto& damage = *current_->damage;
    expect(count_of(damage.damaged_compartments) == current_->damaged_compartments);
    expect(count_of(damage.shadow_entries) == current_->shadow_entries);
    for (int draft = 1; draft <= stored_drafts; ++draft)
      expect(count_of(damage.stability_storage[draft].stages) == current_->stored_stages[draft]);

    // Without stage lists the number of stages may well be above 0 while the lists are empty, so
    // it is not compared with them.
    if (!damage.complex_intermediate_stages) return;
    expect(count_of(damage.general_flooding_stages) == damage.number_of_intermediate_stages);
    for (const auto& compartment : damage.damaged_compartments)
      expect(count_of(compartment.flooding_stages) == damage.number_of_intermediate_stages);
  }

  bool exact_sizes_;
  damage_case_list list_;
  std::optional<case_progress> current_;
};

}  // namespace

std::string encode_damage_cases(const damage_case_list& list) {
  tagged_file_writer file(make_file_header(file_kind, file_title));
  // The general case has to be written first, as the reader knows it by its position alone.
  write_case(file, list.general_case);
  for (const auto& damage : list.cases) write_case(file, damage);
  return file.contents();
}

damage_case_list decode_damage_cases(std::string_view bytes) {
  const auto file = split_tagged_file(bytes);
  case_list_reader reader(file.header);
  for (const auto& item : file.items) reader.read(item);
  return std::move(reader).finish();
}

bool DAM_save_damage_cases(damage_case_list& list) {
  const auto name = project_name() + damage_cases_extension;
  // A list without cases is kept as the absence of a file, which loading turns back into a default
  // list. Changes to the general case alone are therefore not saved.
  if (list.cases.empty()) return remove_file(name);

  // Gives the cases in memory the same numbers that go into the file, which is why the list is not
  // const. They stay changed when the save fails.
  list.general_case.number_of_intermediate_stages = saved_number_of_stages(list.general_case);
  for (auto& damage : list.cases) damage.number_of_intermediate_stages = saved_number_of_stages(damage);
  // Only a `recoverable_error` is reported and turned into false; other exceptions go on to the
  // caller.
  try {
    save_file(name, encode_damage_cases(list));
    return true;
  } catch (const recoverable_error& failure) {
    report_failed_save(name, failure);
    return false;
  }
}

// An empty name stands for the current project. A missing file is no error and gives a list
// without cases, but one that cannot be decoded throws.
damage_case_list DAM_load_damage_cases(const std::string& name) {
  const auto file = (name.empty() ? project_name() : name) + damage_cases_extension;
  if (!path_exists(file)) return {};
  return decode_damage_cases(load_file(file));
}

}  // namespace sombrelk
