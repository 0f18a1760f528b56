/*
 * Fills the settings record of one ship in stages: starting values, the ".sac" and ".win" files,
 * the text files, derived values, and then the side files whose settings the text did not give.
 * The key reader remembers which keys it has met, and the later stages use that to choose between
 * a file and a default. Conversions do not touch the disk at once: they raise a flag or list a
 * spent file, and the last step writes the new files before it removes or renames old ones. Work
 * on program-wide state and project files is done for the current ship only.
 */
#include "settings/detail/file_reading.hpp"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/program/program_identification.hpp"
#include "base/project/project_name.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "settings/conversions/detail/old_draught_marks.hpp"
#include "settings/conversions/detail/side_files.hpp"
#include "settings/detail/file_writing.hpp"
#include "settings/keys/detail/key_reader.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// In metres. A float, since that is the precision with which a spacing is read.
constexpr float smallest_frame_spacing = 0.0002f;

/// Moves the older magnitude of a trim to its end of the range, unless that end is given.
void convert_trim_limit(float& magnitude, float sign, float& end_of_range) {
  // A magnitude aft of 1.5 with a range that begins at 0 becomes a beginning of -1.5, and the
  // magnitude turns 0. If the range already begins at -2, both stay as they are.
  if (is_given(std::abs(magnitude)) && std::abs(end_of_range) < not_given_limit)
    end_of_range = sign * std::exchange(magnitude, 0.0f);
}

/// One reading of the settings of one ship.
class ship_reading {
 public:
  ship_reading(const std::string& ship, Ruvoinstellingen_type& settings)
      : ship_(ship), settings_(settings), keys_(settings) {}

  void run() {
    // This comes before any reading, so that an older file beside a ".cnf1" is set aside and
    // neither read nor converted below.
    if (file_exists(ship_ + settings_suffix::hull)) rename_file(older_file_, older_file_ + ".pre_2021");
    set_starting_values();
    take_main_dimensions_file(ship_ + ".sac", settings_.globale_Ruvoparameters);
    take_wind_data_file(ship_ + ".win", settings_.globale_Ruvoparameters);
    read_text_files();
    // The stages from here on ask which keys were read, so they must follow the text files.
    complete_values();
    if (is_current_) {
      apply_to_program();
      convert_draught_marks();
      take_files_of_project();
    }
    take_files_of_hull();
    if (file_exists(older_file_)) convert_older_file();
    check_counts();
    // Last, since it stores the completed record and acts on what the stages above have noted.
    store_conversions();
  }

 private:
  /// A file that has done its work once its values are stored. Without a new name it is removed.
  struct spent_file {
    std::string name;
    std::string new_name;
  };

  // The record may still hold another ship's values. Zero counts empty the lists that a file might
  // not mention; fields not set here keep what the caller had.
  void set_starting_values() {
    settings_.algemeen.ISO639_uitvoertaalcode = "en";
    settings_.algemeen.leegschip_naam = translate("Empty ship");
    settings_.asymmetrisch_schip.fnaam_SB = settings_.asymmetrisch_schip.fnaam_BB = '&' + split_path(ship_).name;
    settings_.meervormen.aantal_meervormen = 0;
    settings_.externe_compartimenten.aantal_externe_compartimenten = 0;
    // At 1000 this lies above the limit of 999, so complete_values sees no frame spacing unless a
    // file gives one.
    settings_.bouwspanten.bouwspant_afstand[1] = no_frame_spacing;
    settings_.diepgangsmerken = {};
    settings_.gewichtsgroepgegevens.aantal_gewichtsgroepen = 0;
    settings_.tussenstadia.aantal_tussenstadia = 0;
    settings_.korbast_instellingen.aantal_print_regels = 0;
  }

  void read_text_files() {
    read_text_file(older_file_);
    read_text_file(ship_ + settings_suffix::hull);
    // Only for the current ship are the project's keys written and old marks converted.
    write_back_would_lose_values_ = !is_current_ && (keys_.has_read_project_key() || keys_.old_marks().count > 0);
    // Read after the flag above is set: project keys found here are in their proper file already,
    // and must not count as values that a write-back would lose.
    read_text_file(ship_ + settings_suffix::project);
    write_back_due_ |= keys_.has_read(notable_key::older_keel_marks);
  }

  void read_text_file(const std::string& file) {
    if (keys_.read(settings_file_lines(file)) > 0)
      Y_message(translate_sentence("Damaged lines of the file $s have been skipped.", {file}), message_kind::error);
  }

  /// Sets what follows from the values that were read.
  void complete_values() {
    // Place 0 stands for having no group and is not part of the count. It is set after the
    // reading, so that no file decides its name.
    auto& no_group = settings_.gewichtsgroepgegevens.gewichtsgroepen[0];
    no_group.nummer = 0;
    no_group.naam = translate("Undefined");

    auto& trims = settings_.maximale_trimmen;
    for (auto& range : trims.diepgangen.first(trims.aantal_diepgangen)) {
      convert_trim_limit(range.max_trim_achter, -1, range.begin_trim_range);
      convert_trim_limit(range.max_trim_voor, 1, range.eind_trim_range);
    }

    auto& frames = settings_.bouwspanten;
    const double spacing = frames.bouwspant_afstand[1];
    // A spacing of 0.6 counts as present; 0 and the starting value of 1000 do not. Frame numbers
    // are then used by default, unless a file has the key for that choice.
    frames.bouwspantinformatie_aanwezig = smallest_frame_spacing <= spacing && spacing < frame_spacing_limit;
    if (frames.bouwspantinformatie_aanwezig && !keys_.has_read(notable_key::use_of_frame_numbers))
      frames.gebruik_van_bouwspanten = true;
  }

  void apply_to_program() const {
    // Assignment drops the locked groups of an earlier reading, so the fixed one has to be
    // inserted again afterwards.
    niet_wijzigbare_opties = keys_.foreign_groups();
    niet_wijzigbare_opties.insert(group_code::always_locked);
    if (keys_.has_read(notable_key::output_medium)) current_user_port().refresh_output_destination();
  }

  void convert_draught_marks() {
    // The operator |= evaluates its right side even when the flag is already true. With || the
    // second conversion would be skipped after a successful first one.
    write_back_due_ |= convert_old_draught_marks(keys_.old_marks(), settings_.diepgangsmerken);
    write_back_due_ |= convert_draught_limits(settings_.globale_Ruvoparameters, settings_.diepgangsmerken);
  }

  void take_files_of_project() {
    if (const auto file = ship_ + ".grd"; take_grounding_file(file, settings_.aan_de_grond_gegevens1))
      retire_after_write_back({file, file + ".pre_2021"});
    if (const auto file = ship_ + ".kr5"; take_crane_file(file, settings_.kraan_grafisch_gegevens))
      retire_after_write_back({file, file + ".pre_2022"});
  }

  void take_files_of_hull() {
    // One parser delivers both values, so a single missing key is enough to consult the file. It
    // is not listed as spent and stays in place.
    if (!keys_.has_read(notable_key::appendage_coefficient) || !keys_.has_read(notable_key::shell_thickness))
      write_back_due_ |= take_old_hull_form_file(ship_ + ".hyd", settings_.globale_Ruvoparameters);

    // Weight groups are keys of the project, which are stored for the current ship only.
    if (const auto file = ship_ + ".grp"; !keys_.has_met_group(group_code::weight_groups)) {
      // The groups are taken for any ship, but for one that is not current they are not written,
      // so its file must remain.
      const bool taken = take_weight_group_file(file, settings_.gewichtsgroepgegevens);
      if (taken && is_current_) retire_after_write_back({file});
    }

    auto& options = settings_.korbast_instellingen;
    // This return ends the method, so a step for another file has to go above it.
    if (options.twee_dimensionale_uitvoer_gegevens_ingelezen) return;
    if (const auto file = ship_ + ".vrm"; take_lines_plan_file(file, options)) {
      spent_files_.push_back({file});
      write_back_due_ |= options.twee_dimensionale_uitvoer_gegevens_ingelezen;  // not after an empty file
    }
  }

  void convert_older_file() {
    auto& compartments = settings_.compartiment;
    // A description chosen in a file is kept; without one, automatic tank numbering gives 0 and
    // its absence 2.
    if (!keys_.has_read(notable_key::compartment_description))
      compartments.omschrijving_compartiment =
          static_cast<omschrijving_type>(compartments.met_automatische_tanknummering ? 0 : 2);
    retire_after_write_back({older_file_, older_file_ + ".pre_2021"});
  }

  void check_counts() const {
    if (program_name == "DOVRENN") return;
    const auto& parts = settings_.meervormen;
    // A mismatch, such as a count of 3 with 2 elements read, is reported but not corrected.
    if (parts.aantal_meervormen != keys_.elements_read(parts.meervormen))
      Y_message(translate("Number of hullforms to compose is inconsistent while reading file"), message_kind::error);
    const auto& compartments = settings_.externe_compartimenten;
    if (compartments.aantal_externe_compartimenten != keys_.elements_read(compartments.externe_compartimenten))
      Y_message(translate("Number of external compartments is inconsistent while reading file"), message_kind::error);
  }

  void retire_after_write_back(spent_file file) {
    spent_files_.push_back(std::move(file));
    // The values must be in the current files before this one goes, so a spent file with values
    // also requests the write.
    write_back_due_ = true;
  }

  /// A failure is no reason to refuse the ship: the record has the values, and the next reading converts them again.
  void store_conversions() {
    // Spent files without a due write occur after an empty ".vrm" file, which is removed without
    // rewriting anything.
    if (!write_back_due_ && spent_files_.empty()) return;
    // Old files stay too in these cases, so the values can still be converted at a later reading.
    if (write_back_would_lose_values_ || !file_is_writable(ship_)) return;
    try {
      if (write_back_due_) write_settings_text_files(ship_, settings_);
    } catch (const recoverable_error& error) {
      // Leaving here skips the loop below, which would otherwise take away the sole stored copy of
      // the converted values.
      return Y_message(error.what(), message_kind::error);
    }
    for (const auto& file : spent_files_) {
      if (file.new_name.empty())
        remove_file(file.name);
      else
        rename_file(file.name, file.new_name);
    }
  }

  // Must be declared before older_file_ and is_current_, whose initialisers use it: members are
  // initialised in order of declaration.
  const std::string ship_;
  const std::string older_file_ = ship_ + settings_suffix::older;
  const bool is_current_ = ship_ == project_name();
  Ruvoinstellingen_type& settings_;
  key_reader keys_;
  bool write_back_due_ = false;
  // True for a ship that is not current when its ".ins" or ".cnf1" holds project keys or old
  // draught marks.
  bool write_back_would_lose_values_ = false;
  std::vector<spent_file> spent_files_;
};

}  // namespace

void lees_alle_Ruvo_instellingen_per_vorm(const std::string& ship, Ruvoinstellingen_type& settings) {
  std::make_unique<ship_reading>(ship, settings)->run();
}

}  // namespace sombrelk
