/*
 * Takes settings from seven kinds of side file, some made of fixed-size binary records and some of
 * text lines, into the settings groups of a ship. Every public function hands a parser to
 * take_file, which loads the bytes, runs the parser on a copy of the group and moves that copy
 * back on success. A parser returns false for a file it does not recognise, which passes in
 * silence, and throws a recoverable error for damage, which is reported to the user. Either way
 * the group keeps its old values.
 */
#include "settings/conversions/detail/side_files.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/files/safe_save.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/records/codec.hpp"
#include "compat/text/line_reader.hpp"
#include "compat/text/utf8.hpp"
#include "settings/keys/detail/settings_line.hpp"

namespace sombrelk {
namespace {

struct wind_data_record {
  // The skipped bytes place has_roll_data at offset 4926; the sizes add up as 4926 + 1 + 1 + 4 + 4
  // + 26 = 4962.
  Filler<4926> contours;
  bool has_roll_data = false;
  bool round_midship_section = false;
  float moulded_depth = 0;
  float bilge_keel_area = 0;
  Filler<26> unused;
  STORED(contours, has_roll_data, round_midship_section, moulded_depth, bilge_keel_area, unused)
};
static_assert(binarySize<wind_data_record> == 4962);

// take_grounding decodes this settings type straight from a file, so a change to its stored fields
// would also change the file layout. The assertion stops the build in that case.
static_assert(binarySize<aan_de_grond_type> == 17);

// The stored size matters beyond decoding: take_weight_groups tells this layout of 42 bytes from
// the one of 53 by the length of the file.
struct older_weight_group_record {
  std::int8_t number = 0;
  LongString<40> name;
  STORED(number, name)
};
static_assert(binarySize<older_weight_group_record> == 42);

struct weight_group_record {
  older_weight_group_record group;
  bool hatched = false;
  std::uint8_t hatching = 0;
  Filler<9> unused;
  STORED(group, hatched, hatching, unused)
};
static_assert(binarySize<weight_group_record> == 53);

/// Only some of its values have a meaning here.
struct lines_plan_record {
  // Indices start at 1. The numbers fill bytes 0 to 19, the switches 20 to 30 and the reals 31 to
  // 70, so reals[2] begins at byte 35.
  StaticArray<std::int32_t, 1, 5> numbers;
  StaticArray<bool, 1, 11> switches;
  StaticArray<float, 1, 10> reals;
  Filler<1> unused;
  STORED(numbers, switches, reals, unused)
};
static_assert(binarySize<lines_plan_record> == 72);

/// Tells a file that is empty from one that is not there.
std::optional<std::string> contents_if_readable(const std::string& file) {
  try {
    return load_file(file);
  } catch (const recoverable_error&) {
    return std::nullopt;
  }
}

/// Lets `take` work on a copy of `group`, which replaces it when `take` neither fails nor returns false.
template <class Group>
bool take_file(const std::string& file, Group& group, bool (*take)(std::string_view bytes, Group&)) {
  const auto bytes = contents_if_readable(file);
  // A file that cannot be loaded is not reported, since a ship need not have it.
  if (!bytes) return false;
  try {
    // A parser may fail halfway, for instance when the list of weight groups is full; what it had
    // added by then is dropped with the copy.
    auto scratch = group;
    if (!take(*bytes, scratch)) return false;
    group = std::move(scratch);
    return true;
  } catch (const recoverable_error& error) {
    Y_message(translate_sentence("The file $s is damaged and has been skipped: $s", {file, error.what()}),
              message_kind::error);
    return false;
  }
}

/// The records of a typed file, of which there must be `at_least` so many.
template <class Record>
std::vector<Record> records_in(std::string_view bytes, std::size_t at_least = 0) {
  // Both tests are needed: zero bytes divide evenly by any record size, so an empty file passes
  // unless the caller asks for at least one record.
  if (bytes.size() % binarySize<Record> != 0 || bytes.size() < at_least * binarySize<Record>)
    throw recoverable_error(
        fmt::format("{} bytes is a wrong size for records of {}", bytes.size(), binarySize<Record>));
  std::vector<Record> records;
  // Decoding takes its bytes off the front of the slice, which is what ends the loop.
  for (ByteSlice rest(bytes); !rest.empty();) records.push_back(decoded<Record>(rest));
  return records;
}

/// Adds the numbers with which a line begins, up to any remark behind them.
void append_leading_reals(std::string_view line, std::vector<float>& numbers) {
  try {
    for (line_reader reader(line); !reader.used_up();) {
      float number = 0;
      reader.read(number);
      numbers.push_back(number);
    }
  } catch (const recoverable_error&) {
    // The list is shared by successive lines, so text without a number is an error only while
    // nothing has been found yet. A line such as "120.5 18 metres" leaves 120.5 and 18 in the
    // list.
    if (numbers.empty()) throw;
  }
}

bool take_main_dimensions(std::string_view bytes, globale_Ruvoparameters_type& ship) {
  const auto lines = settings_lines(bytes);
  std::vector<float> numbers;
  for (std::size_t i = 1; i < lines.size() && numbers.size() < 3; ++i) append_leading_reals(lines[i], numbers);
  if (numbers.size() < 3) throw recoverable_error("the main dimensions are missing");
  ship.globale_Ruvoparameters_gevuld = true;
  // Three numbers can only have come from a second line or later, so there is a front line here.
  ship.projectnaam = from_utf8_or_latin1(lines.front());
  ship.lengte_loodlijnen = ship.lengte_waterlijn = numbers[0];
  ship.gemalde_breedte = numbers[1];
  ship.ontwerpdiepgang = numbers[2];
  return true;
}

bool take_wind_data(std::string_view bytes, globale_Ruvoparameters_type& ship) {
  // An empty file fails this test too, and is passed over without a message.
  if (!bytes.starts_with('\0')) return false;
  for (const auto& record : records_in<wind_data_record>(bytes)) {
    // Later records override earlier ones, but a depth of zero or less, or a record without roll
    // data, leaves the values found before it as they are.
    if (record.moulded_depth > 0) ship.gemalde_holte = record.moulded_depth;
    if (!record.has_roll_data) continue;
    ship.rolgegevens_zijn_gedefinieerd = true;
    ship.kimkieloppervlak = record.bilge_keel_area;
    ship.rond_grootspant = record.round_midship_section;
  }
  return true;
}

/// The word that holds the appendage coefficient, in a hull-form file that opens with `first_word`.
std::optional<std::size_t> appendage_word(float first_word) {
  // The first word is either this marker or a count of frames, and the two headings differ in
  // length. The results are indices from 0: a first word of -10 gives word 7, and one of 120 gives
  // word 4.
  constexpr std::int32_t longer_heading = -10;
  constexpr std::int32_t most_frames = 500;
  const auto number = round_half_away_to_int(first_word);
  if (number == longer_heading) return 7;
  if (1 <= number && number <= most_frames) return 4;
  return std::nullopt;
}

bool take_old_hull_form(std::string_view bytes, globale_Ruvoparameters_type& ship) {
  const auto word = appendage_word(ByteSlice(bytes).take_number<float>());
  if (!word) return false;
  // The shell thickness follows the coefficient, hence two words more than the index: index 7
  // needs at least 9 words, or 36 bytes.
  const auto words = records_in<float>(bytes, *word + 2);
  ship.aanhangsel_coefficient = words[*word];
  ship.gemiddelde_huidplaatdikte = words[*word + 1];
  return true;
}

bool take_grounding(std::string_view bytes, aan_de_grond_gegevens1_type& grounding) {
  auto& count = grounding.aantal_aan_de_grond_gegevens;
  // The record goes to the last place in use, replacing what is there. With a count of 0 the count
  // becomes 1 and place 1 is filled; with a count of 3, place 3 is overwritten.
  count = std::max(count, 1);
  grounding.aan_de_grond_gegevens[count] = records_in<aan_de_grond_type>(bytes, 1).front();
  return true;
}

bool take_cranes(std::string_view bytes, kraan_grafisch_gegevens_type& cranes) {
  constexpr std::int32_t switches = 10, steps = 20;
  for (const auto& line : settings_lines(bytes)) {
    line_reader reader(line);
    std::int32_t group = 0, item = 0;
    reader.read(group, item);
    // Other items are skipped before their value is read, so its form does not matter. For items 1
    // and 2, a line "20 2" followed by a number sets step_runningl.
    if (item != 1 && item != 2) continue;
    if (group == switches) {
      Bool value{};
      reader.read(value);
      (item == 1 ? cranes.teken_alle_tanks_in_topview : cranes.tophoek_met_radius) = value == Bool::TRUE;
    } else if (group == steps) {
      (item == 1 ? cranes.step : cranes.step_runningl) = text_to_single(reader.rest());
    }
  }
  return true;
}

gewichtsgroep_type& add_weight_group(const older_weight_group_record& record, gewichtsgroepgegevens_type& groups) {
  // Tested before the count goes up, so that the count cannot pass the end of the list. Groups are
  // added behind those present, the first at place 1.
  if (groups.aantal_gewichtsgroepen == groups.gewichtsgroepen.hi) throw recoverable_error("too many weight groups");
  auto& group = groups.gewichtsgroepen[++groups.aantal_gewichtsgroepen];
  group.nummer = record.number;
  group.naam = record.name;
  return group;
}

// A file of 84 bytes holds two older records, as 84 is no multiple of 53. A size that fits both,
// such as 2226, is read as the newer layout, and so is an empty file, which adds no groups. A size
// that fits neither fails in records_in.
bool take_weight_groups(std::string_view bytes, gewichtsgroepgegevens_type& groups) {
  // Only its size tells the layout of the file.
  if (bytes.size() % binarySize<older_weight_group_record> == 0 &&
      bytes.size() % binarySize<weight_group_record> != 0) {
    for (const auto& record : records_in<older_weight_group_record>(bytes)) add_weight_group(record, groups);
    return true;
  }
  for (const auto& record : records_in<weight_group_record>(bytes)) {
    auto& group = add_weight_group(record.group, groups);
    group.arceren = record.hatched;
    // The stored byte is a number of steps from the zero value of the enumeration.
    group.arceer_type = succ(d_fill_type{}, record.hatching);
  }
  return true;
}

bool take_lines_plan(std::string_view bytes, korbast_instellingen_type& options) {
  // Success without setting the flag below: the caller can then discard the empty file without
  // having values to store.
  if (bytes.empty()) return true;
  // The bytes are not empty and must be a multiple of 72, so a first record exists. Any further
  // ones are ignored.
  const auto record = records_in<lines_plan_record>(bytes).front();
  options.spantnummer = record.numbers[2];
  options.spantnummering = record.switches[2];
  options.met_appendages = record.switches[3];
  options.wl_lineair = record.switches[7];
  options.met_extra_vert = record.switches[8];
  options.waterlijn_start = record.reals[2];
  options.waterlijn_eind = record.reals[3];
  options.waterlijn_stap = record.reals[4];
  options.verticaal_start = record.reals[5];
  options.verticaal_eind = record.reals[6];
  options.verticaal_stap = record.reals[7];
  // The reader of the ship's settings skips this file once the flag is set, and uses it to decide
  // whether there is something to write back.
  options.twee_dimensionale_uitvoer_gegevens_ingelezen = true;
  return true;
}

}  // namespace

bool take_main_dimensions_file(const std::string& file, globale_Ruvoparameters_type& ship) {
  return take_file(file, ship, take_main_dimensions);
}

bool take_wind_data_file(const std::string& file, globale_Ruvoparameters_type& ship) {
  return take_file(file, ship, take_wind_data);
}

// False without a message also covers a file whose first word is neither heading known to
// appendage_word.
bool take_old_hull_form_file(const std::string& file, globale_Ruvoparameters_type& ship) {
  return take_file(file, ship, take_old_hull_form);
}

bool take_grounding_file(const std::string& file, aan_de_grond_gegevens1_type& grounding) {
  return take_file(file, grounding, take_grounding);
}

bool take_crane_file(const std::string& file, kraan_grafisch_gegevens_type& cranes) {
  return take_file(file, cranes, take_cranes);
}

bool take_weight_group_file(const std::string& file, gewichtsgroepgegevens_type& groups) {
  return take_file(file, groups, take_weight_groups);
}

bool take_lines_plan_file(const std::string& file, korbast_instellingen_type& options) {
  return take_file(file, options, take_lines_plan);
}

}  // namespace sombrelk
