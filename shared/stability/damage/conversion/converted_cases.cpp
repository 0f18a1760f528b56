/*
 * Turns the records of three older file kinds into damage cases, and afterwards attaches
 * calculated results to cases made from pd2 records. Each `converted_case` overload starts from
 * `new_case`, marks the module that the record came from and copies the compartments that the
 * directory can still find, in the record's order. `add_stored_results` needs those finished cases
 * next to their records: it first indexes the stage keys of the records, then walks through the
 * results once and copies each into the places that ask for its key.
 */
#include "stability/damage/conversion/detail/converted_cases.hpp"

#include <algorithm>
#include <unordered_map>

#include "base/time/time_stamps.hpp"

namespace sombrelk {
namespace {

DAM_damage_case_type new_case(const std::string& name, bool more_compartment_damage, float real_1, float real_2) {
  DAM_damage_case_type damage;
  damage.name = name;
  damage.GUID = create_GUID();
  damage.time_stamp = now_local_time_stamp();
  // These three default to true in a new case, so they are cleared here; each `converted_case`
  // then sets the one of its own module from the record.
  damage.Loading_flag = damage.Quornavelle_flag = damage.Zarpint_flag = false;
  damage.more_compartment_damage = more_compartment_damage;
  damage.head_real_1 = real_1;
  damage.head_real_2 = real_2;
  return damage;
}

/// Unset for a number that is no date.
FILETIME time_stamp_of(std::int32_t packed) { return packed_seconds_to_time_stamp(packed).value_or(FILETIME{}); }

// Serves both the double and the float lists. An entry whose time is no date keeps its value and
// gets a zero time stamp.
template <class Real>
DAM_time_real time_real_of(const pd2_dated<Real>& dated) {
  return {time_stamp_of(dated.time), dated.value};
}

// `probabilistic_real_4` and `probabilistic_flag_1` are not given here and so keep their defaults,
// 0 and false. The initialisers have to follow the order in which the struct declares its members,
// or this does not compile.
DAM_probabilistic_settings probabilistic_settings_of(const pd2_record_v4& record) {
  const auto& values = record.values;
  return {.probabilistic_time_stamp = time_stamp_of(values.pd_time),
          .probabilistic_ordinal = record.settings.pd_integer_a,
          .probabilistic_real_1 = values.pd_real_3,
          .probabilistic_real_2 = values.pd_real_4,
          .probabilistic_real_3 = values.pd_real_5,
          .probabilistic_real_5 = values.pd_real_6,
          .probabilistic_real_6 = values.pd_reals[1],
          .probabilistic_flag_2 = record.settings.pd_flag_a,
          .probabilistic_flag_3 = values.pd_flag_1,
          .probabilistic_flag_4 = values.pd_flag_2,
          .probabilistic_flag_5 = values.pd_flag_3,
          .probabilistic_flag_6 = values.pd_flag_4,
          .probabilistic_integer_1 = values.pd_integer_2,  // the two files hold this pair in opposite order
          .probabilistic_integer_2 = values.pd_integer_1,
          .probabilistic_integer_3 = values.pd_integer_3,
          .probabilistic_integer_4 = values.pd_integer_4,
          .probabilistic_flag_7 = values.pd_flag_5,
          .probabilistic_flag_8 = record.tail.pd_flag_6};
}

// A subcompartment number of 0 or less means that the compartment as a whole is damaged: (7, 2)
// gives the GUID of subcompartment 2 in compartment 7, and (7, 0) that of compartment 7 itself.
std::optional<GUID_type> damaged_space(const pd2_compartment& entry, const compartment_directory& directory) {
  return entry.subcompartment_number > 0
             ? directory.subcompartment_GUID(entry.compartment_number, entry.subcompartment_number)
             : directory.compartment_GUID(entry.compartment_number);
}

/// All but the stage number, which depends on where the result is used.
DAM_stability_storage_flooding_stage_type stored_stage_of(const pd3_record& result,
                                                          const compartment_directory& directory) {
  DAM_stability_storage_flooding_stage_type stage{.stage_time_stamp = time_stamp_of(result.stage_time),
                                                  .stage_valid = result.valid,
                                                  .curve_1 = result.curve_1,
                                                  .curve_2 = result.curve_2,
                                                  .curve_3 = result.curve_3,
                                                  .stage_real_1 = result.stage_reals[1],
                                                  .stage_real_2 = result.stage_reals[2],
                                                  .stage_real_3 = result.stage_reals[3],
                                                  .stage_real_4 = result.stage_reals[4],
                                                  .stage_real_5 = result.stage_reals[5]};
  // An entry with an unknown compartment stays in the list under a default GUID, so that its value
  // is kept. The `converted_case` functions leave such an entry out instead.
  for (const auto& entry : result.entries)
    stage.compartments.push_back(
        {directory.compartment_GUID(entry.compartment_number).value_or(GUID_type{}), entry.value});
  return stage;
}

// A place that waits for a result. The pointer leads into the storage of a case, so it is valid
// only while the cases stay where they are in memory.
struct result_slot {
  DAM_stability_storage_draft_type* draft;
  std::int32_t stage_number;
};

}  // namespace

DAM_damage_case_type converted_case(const sca_record_v102& record, const compartment_directory& directory) {
  auto damage = new_case(record.name, record.more_compartment_damage, record.sca_real_1, record.sca_real_2);
  damage.from_Loading = true;
  damage.Loading_flag = record.Loading_use;
  // One flag of the record feeds two fields, which lie in different groups of the case.
  damage.Loading_option_1 = damage.Loading_flag_copy = record.sca_flag_b;
  damage.Loading_option_2 = record.sca_flag_e;
  // Only the first `number_of_compartments` slots count. An unknown number is skipped, so the case
  // can end up with fewer compartments than the record.
  for (const auto number : record.compartment_numbers.first(record.number_of_compartments))
    if (const auto GUID = directory.compartment_GUID(number))
      damage.damaged_compartments.push_back({.compartment_GUID = *GUID});
  return damage;
}

DAM_damage_case_type converted_case(const sci_record_2014& record, const compartment_directory& directory) {
  auto damage = new_case(record.name, record.more_compartment_damage, record.sci_real_1, record.sci_real_2);
  damage.from_Quornavelle = true;
  damage.Quornavelle_flag = record.Quornavelle_use;
  // One index, starting at 1, ties a compartment number to its two reals. It is the record's index
  // and not the place in the case, because a skipped compartment makes them differ: when entry 2
  // is unknown, entry 3 becomes the second compartment.
  for (int entry = 1; entry <= record.number_of_compartments; ++entry)
    if (const auto GUID = directory.compartment_GUID(record.compartment_numbers[entry]))
      damage.damaged_compartments.push_back({.compartment_GUID = *GUID,
                                             .compartment_real_2 = record.compartment_reals_a[entry],
                                             .compartment_real_3 = record.compartment_reals_b[entry]});
  return damage;
}

DAM_damage_case_type converted_case(const pd2_record_v4& record, const compartment_directory& directory) {
  const auto& settings = record.settings;
  auto damage =
      new_case(record.name, settings.more_compartment_damage, record.values.pd_real_1, record.values.pd_real_2);
  damage.from_Zarpint = true;
  damage.Zarpint_flag = record.Zarpint_use;
  // Copied position by position. `transform` does not check the room in its target, so the
  // record's lists may not be longer than the 21 entries of these tables.
  std::ranges::transform(settings.dated_values, damage.time_values_1.begin(), time_real_of<double>);
  std::ranges::transform(settings.dated_reals, damage.time_values_2.begin(), time_real_of<float>);
  // Assigning through the base class replaces this one group and leaves the head and the tables
  // filled above as they are.
  static_cast<DAM_probabilistic_settings&>(damage) = probabilistic_settings_of(record);
  for (const auto& entry : record.compartments.first(record.number_of_compartments))
    if (const auto GUID = damaged_space(entry, directory))
      damage.damaged_compartments.push_back({.compartment_GUID = *GUID, .compartment_flag_1 = entry.compartment_flag});
  return damage;
}

void add_stored_results(std::span<DAM_damage_case_type> cases, std::span<const pd2_record_v4> records,
                        std::span<const pd3_record> results, const compartment_directory& directory) {
  // Case i takes its keys from record i, so the two spans have to run in step.
  require(cases.size() == records.size());
  std::unordered_map<std::int32_t, std::vector<result_slot>> slots_by_key;
  // The same key may stand in several slots, of one case or of different ones, hence a list of
  // slots for each key.
  for (std::size_t i = 0; i < cases.size(); ++i)
    for (int draft = 1; draft <= stored_drafts; ++draft)
      for (int stage = 1; stage <= pd2_record_v4::stage_slots; ++stage)
        slots_by_key[records[i].stage_keys(draft, stage)].push_back({&cases[i].stability_storage[draft], stage});

  // If key 12 stands in case 0 as stage 2 and in case 3 as stage 1, its result is copied twice,
  // with stage numbers 2 and 1. Stages are appended in the order of the results, so the list of a
  // draft need not be sorted by stage number.
  for (const auto& result : results) {
    auto stage = stored_stage_of(result, directory);
    // For a key that no record holds, the lookup makes an empty list and the result goes nowhere.
    for (const auto& slot : slots_by_key[result.key]) {
      // The same `stage` serves all slots: its number has to be set before `push_back` copies it.
      stage.stage_number = slot.stage_number;
      slot.draft->stages.push_back(stage);
    }
  }
}

}  // namespace sombrelk
