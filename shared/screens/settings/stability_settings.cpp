/*
 * Builds the option tables for intact stability, longitudinal strength, damage stability, tank
 * data and e-mail. Small helpers make the rows, and each row holds the address of its field in the
 * global settings record, so showing and editing work on the record itself. Conditions and
 * changing explanations are functions that read the record when asked, which lets one row open or
 * close another. The rows are listed in the order in which they are added, while their codes,
 * which follow another order, serve to hide them.
 */
#include "screens/settings/stability_settings.hpp"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "base/messages/small_dialogs.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// An optional number that is within this of -1 is not defined.
constexpr float not_defined = -1;
// The margin takes up rounding in a stored float: -1.000005 still counts as not defined. A typed
// time cannot fall within it, since entries are raised to at least 0.015.
constexpr double not_defined_tolerance = 0.00001;

// The row keeps the address and not the value, so the field has to stay in place for as long as
// the table exists.
option_row switch_row(std::int32_t code, std::string label, bool& field) {
  return {.code = code, .label = std::move(label), .value = switch_option{&field}};
}

// `Number` has to be float or std::int32_t, the two pointer types that number_option can hold;
// another field type does not compile.
template <class Number>
option_row number_row(std::int32_t code, std::string label, Number& field, int decimals, number_bounds bounds) {
  return {.code = code,
          .label = std::move(label),
          .value = number_option{.field = &field, .decimals = decimals, .bounds = bounds}};
}

/// A choice of two members: Enter takes the other one, and a pasted text the second when it is the second's label.
template <class Member>
option_row two_choice_row(std::int32_t code, std::string label, Member& field, std::array<Member, 2> members,
                          std::array<std::string, 2> labels) {
  // A value that is neither member is shown with the second label, and Enter then brings it to the
  // first member. The field is held by reference, but members and labels are copied, because the
  // row outlives this call.
  return {.code = code,
          .label = std::move(label),
          .value = custom_option{
              .shown = [&field, members, labels] { return labels[field == members[0] ? 0 : 1]; },
              .enter = [&field, members](table_requests&) { field = field == members[0] ? members[1] : members[0]; },
              .paste =
                  [&field, members, labels](std::string_view text) {
                    // A text that is not the second label, even an unknown one, selects the first
                    // member.
                    field = equal_ignoring_case(text, labels[1]) ? members[1] : members[0];
                    return entry_answer::taken;
                  }}};
}

/// The maximum equalisation time: a number of minutes, or not defined.
option_row equalisation_time_row() {
  // The lambdas use this reference without a capture. The language allows that because it is bound
  // to an object with a fixed address; a reference to a parameter would have to be captured.
  auto& time = Ruvoinstellingen.lekberekeningen.CF_maximaal_toelaatbare_tijd_tot_vereffening;
  return {.code = 190,
          .label = translate("Maximum allowable equalization time (in minutes)"),
          .value = custom_option{
              .shown =
                  [] {
                    return std::fabs(time - not_defined) < not_defined_tolerance ? translate("Not defined")
                                                                                 : real_to_text(time, 3);
                  },
              .enter =
                  [](table_requests& table) {
                    const auto text = table.read_cell_value(10);
                    // A blank entry keeps the stored time and does not mean "not defined".
                    if (!text || strip_text(*text).empty()) return;
                    // Typing these words is the way back to an undefined time. Typing -1 does not
                    // work, since the number is clamped to 0.015 below.
                    if (equal_ignoring_case(strip_text(*text), translate("Not defined"))) {
                      time = not_defined;
                      return;
                    }
                    // Entries are brought within the bounds and not refused: 0.001 becomes 0.015
                    // and 200000 becomes 100000. A text that is no number keeps the old time.
                    if (const auto minutes = typed_number(*text))
                      time = static_cast<float>(number_bounds{.lower = 0.015, .upper = 100000}.clamp(*minutes));
                  }}};
}

bool consecutive_flooding() {
  return Ruvoinstellingen.lekberekeningen.lekstabiliteitsberekenings_methode ==
         lekstabiliteitsberekenings_type::consecutive_flooding;
}

// This is the opposite of consecutive_flooding and not a test for one member, so each row under
// the method is open for exactly one of the two conditions.
bool complex_stages() { return !consecutive_flooding(); }

// Both settings have to agree. A stored time domain choice has no effect on the rows while the
// main method is complex stages.
bool time_domain() {
  return consecutive_flooding() &&
         Ruvoinstellingen.lekberekeningen.CF_berekenings_methode == CF_berekenings_type::time_domain;
}

// A plain function pointer is taken, so a lambda passed here may not capture anything. Like the
// two helpers below, this takes a finished row and hands it on, so they can be nested; a condition
// the row already had is replaced.
option_row with_condition(option_row row, bool (*condition)(), std::string needs) {
  row.condition = condition;
  row.needs_option = std::move(needs);
  return row;
}

option_row explained(option_row row, std::string explanation) {
  // The text is moved into the function, since the row asks for its explanation long after this
  // call has ended.
  row.explanation = [explanation = std::move(explanation)] { return explanation; };
  return row;
}

option_row developer(option_row row) {
  row.developer_only = true;
  return row;
}

std::vector<option_row> intact_rows() {
  auto& general = Ruvoinstellingen.algemeen;
  auto& loading = Ruvoinstellingen.beladingstoestanden;
  // A label that another row needs is kept once and used for both the row and the refusal, so the
  // user reads the same words in the message as in the table.
  const auto scale_label = translate("2.  User-specified scale of GZ-plot");
  // No row of this table has this label: the switch it names is edited elsewhere, but the
  // intermediate results below depend on it.
  const auto shifting_label = translate("4.  (Damage-) stability including shift of COGs of liquid");
  const auto intermediate_label = translate("10. Incl. intermediate results (only with shift of COGs liquid)");
  std::vector<option_row> rows;
  rows.push_back({.code = 50,
                  .label = translate("1.  Name of 'light ship' in loading conditions"),
                  .value = text_option{&general.leegschip_naam}});
  rows.push_back(switch_row(60, scale_label, loading.met_zelf_ingestelde_schaal));
  // The next row can be edited only while this switch is on, so the table is drawn again after a
  // toggle.
  rows.back().redraw_after_change = true;
  // The lower bound keeps the scale above zero: an entry of 0 or -5 is stored as 0.1, and 20000 as
  // 10000.
  auto scale = number_row(70, translate("3.  Which scale to use for GZ-plot (give X in scale 1:X)"),
                          loading.zelf_ingestelde_schaal, 2, {.lower = 0.1, .upper = 10000});
  // The condition reads the record again at each call, so it follows the switch at once.
  scale.condition = [] { return Ruvoinstellingen.beladingstoestanden.met_zelf_ingestelde_schaal; };
  scale.needs_option = scale_label;
  rows.push_back(std::move(scale));
  rows.push_back(switch_row(80, translate("4.  Print moments in the list of weight items"),
                            loading.met_momenten_in_gewichtenlijst));
  rows.push_back(
      switch_row(140, translate("5.  Print % of filling and density in weightlist"), loading.met_percentage_en_sg));
  rows.push_back(switch_row(100, translate("6.  Print the deadweight in the list of weight items"),
                            loading.met_afgedrukt_deadweight));
  rows.push_back(switch_row(170, translate("7.  Connect points of GZ-curve with straight line segments"),
                            loading.gzcurve_rechte_lijnen));
  rows.push_back(switch_row(90, translate("8.  Print distances to margin line"), loading.met_meetpunten));
  rows.push_back(
      switch_row(110, translate("9.  With column \"ullage\" (to be used with grain holds)"), loading.met_ullage));
  auto intermediate = switch_row(120, intermediate_label, loading.met_tussenresultaten);
  intermediate.condition = [] { return Ruvoinstellingen.algemeen.met_meebewegende_vloeistofspiegel; };
  intermediate.needs_option = shifting_label;
  intermediate.redraw_after_change = true;
  rows.push_back(std::move(intermediate));
  // The file name needs both switches, but a refusal names only the intermediate results. If that
  // row is closed too, its own refusal names the shift of liquid, so the user is led back step by
  // step.
  rows.push_back({.code = 130,
                  .label = translate("11. Filename for intermediate results"),
                  .value = text_option{&loading.naam_tussenresultaten_file},
                  .condition =
                      [] {
                        return Ruvoinstellingen.algemeen.met_meebewegende_vloeistofspiegel &&
                               Ruvoinstellingen.beladingstoestanden.met_tussenresultaten;
                      },
                  .needs_option = intermediate_label});
  // This value lies with the compartments and not with the loading conditions. An entry of 150 is
  // stored as 100.1.
  rows.push_back(number_row(150, translate("12. Default percentage reading tank tables"),
                            Ruvoinstellingen.compartiment.default_percentage_tankuitlezing, 2,
                            {.lower = 0, .upper = 100.1}));
  return rows;
}

std::vector<option_row> strength_rows() {
  auto& strength = Ruvoinstellingen.langsscheepse_sterkte;
  const auto sagging_label = translate("3. Including calculation of sagging");
  std::vector<option_row> rows;
  // There is a lower bound only: 0 or a negative step becomes 0.01, and a large step is taken as
  // typed.
  rows.push_back(number_row(20, translate("2. Output increment"), strength.uitvoer_stap, 3, {.lower = 0.01}));
  rows.push_back(switch_row(50, sagging_label, strength.met_doorbuiging));
  rows.back().redraw_after_change = true;
  auto modulus = number_row(70, translate("4. Youngs modulus (ton/m^2)"), strength.elasticiteitsmodulus, whole_number,
                            {.lower = 10000, .upper = 1073741823, .upper_first = true});
  modulus.condition = [] { return Ruvoinstellingen.langsscheepse_sterkte.met_doorbuiging; };
  modulus.needs_option = sagging_label;
  rows.push_back(std::move(modulus));
  rows.push_back(
      switch_row(80, translate("5. Print parts of light ship summarized"), strength.leeg_schip_gesommeerd_afdrukken));
  rows.push_back(switch_row(90, translate("6. Weight item boundaries change with LCG"), strength.grenzen_mee_met_LCG));
  auto torsion = number_row(100, translate("7. Maximum allowable torsional area (Tonm.m)"),
                            strength.maximum_oppervlak_onder_torsiecurve, whole_number, {});
  // An entry of -2500 is stored as 2500, so no bounds are given. std::get throws on a row of
  // another sort, but number_row makes each row with a number_option.
  std::get<number_option>(torsion.value).store_magnitude = true;
  rows.push_back(std::move(torsion));
  return rows;
}

std::vector<option_row> damage_rows() {
  auto& damage = Ruvoinstellingen.lekberekeningen;
  using method = lekstabiliteitsberekenings_type;
  const auto method_label = translate("Calculation damage stability according to the method of");
  // This names a choice of row 160 and is also what the time domain rows name when they refuse, so
  // the user is told which choice to make there.
  const auto time_domain_label = translate("Time domain");
  const auto sort_label = translate("Sort openings and margin line points in output");
  const auto scale_label = translate("User-defined scale of GZ-curve in damaged condition");
  std::vector<option_row> rows;

  auto method_row = developer(two_choice_row(150, method_label, damage.lekstabiliteitsberekenings_methode,
                                             {method::complex_stages, method::consecutive_flooding},
                                             {translate("Complex stages"), translate("Consecutive flooding")}));
  // Nearly all rows that follow the method open or close with this choice, so the whole table is
  // drawn again.
  method_row.redraw_after_change = true;
  rows.push_back(std::move(method_row));
  // This choice matters only under consecutive flooding. It is itself a condition for the time
  // domain rows, which is why it also asks for a redraw.
  auto cf_method = developer(with_condition(
      two_choice_row(160, translate("Default setting calculation Consecutive Flooding according"),
                     damage.CF_berekenings_methode, {CF_berekenings_type::fractional, CF_berekenings_type::time_domain},
                     {translate("Fractional"), time_domain_label}),
      consecutive_flooding, method_label));
  cf_method.redraw_after_change = true;
  rows.push_back(std::move(cf_method));
  // Marks a row for developers and ties it to the time domain. It captures by reference, so it may
  // not be kept beyond this function.
  const auto td = [&](option_row row) {
    return developer(with_condition(std::move(row), time_domain, time_domain_label));
  };
  // The entry is clamped: 0 seconds becomes 0.05 and 250 becomes 100.
  rows.push_back(td(number_row(250, translate("Default time domain calculation time step (in seconds)"),
                               damage.CF_tijddomein_tijdstap, 3, {.lower = 0.05, .upper = 100, .upper_first = true})));
  rows.push_back(td(number_row(260, translate("Time domain maximum number of time steps"),
                               damage.CF_tijddomein_maximum_aantal_tijdstappen, 0, {.lower = 25, .upper = 100000})));
  // The explanation is set before the row goes through td, but the order is free: the helpers fill
  // different fields of the row.
  rows.push_back(
      td(explained(number_row(170, translate("GZ calculation interval in steps from the time domain calculation"),
                              damage.CF_tijddomein_stabiliteitsberekening_interval, 0, {.lower = 1, .upper = 100000}),
                   translate("Can be set to limit the number of full stability calculations if desired."))));
  rows.push_back(td(explained(
      number_row(180, translate("Minimum weight difference for a GZ calculation (in ton)"),
                 damage.CF_tijddomein_minimaal_gewichtsverschil_nieuwe_berekening, 3, {.lower = 0, .upper = 100000}),
      translate("Can be set to limit the number of full stability calculations if desired."))));
  // td may set the condition here because equalisation_time_row gives none of its own.
  rows.push_back(td(equalisation_time_row()));
  rows.push_back(
      td(number_row(200, translate("Percentage of transferred liquid at which equalization is considered ready"),
                    damage.CF_percentage_doorstroomde_vloeistof_vereffening_gereed, 1, {.lower = 1, .upper = 100})));
  // The superscript two and the closing bracket are added after the translation, so the text to be
  // looked up ends at "in m". Changing that text would lose its translation.
  rows.push_back(developer(with_condition(
      number_row(220, translate("Minimum sectional area for instantaneous fluid passage (in m") + "\u00b2)",
                 damage.CF_minimaal_doorsnedeoppervlak_voor_onmiddellijke_doorstroming, 3,
                 {.lower = 0.0001, .upper = 100000}),
      consecutive_flooding, method_label)));
  rows.push_back(developer(with_condition(
      two_choice_row(
          240, translate("Permeability connected compartments"), damage.CF_permeability_connected_compartments,
          {CF_permeability_connected_compartments_type::tank, CF_permeability_connected_compartments_type::damaged},
          {translate("Use tank permeability"), translate("Use permeability damaged")}),
      consecutive_flooding, method_label)));
  // No condition is set, so the denominator can be chosen under both methods.
  rows.push_back(explained(
      two_choice_row(140, translate("Righting levers denominator"), damage.deler_van_oprichtende_momenten,
                     {deler_type::constant_displacement, deler_type::intact_minus_lost_cargo},
                     {translate("Constant displacement"), translate("Intact displacement minus liquid cargo loss")}),
      translate("The number by which the righting moment is divided to obtain the righting lever (GZ).")));
  auto equal_level = with_condition(switch_row(10, translate("Intermediate stages with global equal liquid level"),
                                               damage.tussenstadia_met_gelijk_vloeistofniveau),
                                    complex_stages, method_label);
  // The explanation depends on the value: it is there while the switch is on and empty while it is
  // off. That is why it is a function written here and not a fixed text through explained().
  equal_level.explanation = [] {
    return Ruvoinstellingen.lekberekeningen.tussenstadia_met_gelijk_vloeistofniveau
               ? translate(
                     "The same effect can be achieved with the systems for managing intermediate stages, "
                     "therefore, this option will be removed from Ruvo by mid-2024.")
               : std::string();
  };
  // This runs after a change in either direction, so the test of the field limits the message to
  // switching on. The parts are translated separately and joined, so the spaces at the joins have
  // to come from the texts.
  equal_level.after_change = [] {
    if (Ruvoinstellingen.lekberekeningen.tussenstadia_met_gelijk_vloeistofniveau)
      Y_message(translate("This feature has long been unnecessary, as the same effect can be achieved with the "
                          "systems for managing intermediate stages,") +
                    translate("as discussed under 'Internal flooding in case of damage, through pipe lines and "
                              "compartment connections'.") +
                    translate("Therefore, this will be removed from Ruvo by mid-2024."),
                message_kind::informative);
  };
  rows.push_back(std::move(equal_level));
  rows.push_back(
      with_condition(explained(two_choice_row(110, translate("Compute probabilistic damage stability on basis of"),
                                              damage.lekgkmax_berekening_met_ingestelde_hoeken, {false, true},
                                              {translate("Default angles"), translate("User-defined angles")}),
                               translate("This setting is for the probabilistic damage stability calculation.")),
                     complex_stages, method_label));
  // A wave height has no bounds, but it cannot be negative; zero is taken.
  auto wave_height = number_row(100, translate("Significant wave height for SOLAS STAB90+50 (RoRo)"),
                                damage.significante_golfhoogte, 3, {});
  // An entry of -2 is refused and the old height stays, whereas a lower bound of 0 would have
  // stored 0 without a word.
  std::get<number_option>(wave_height.value).not_negative = true;
  rows.push_back(with_condition(
      explained(std::move(wave_height),
                translate("This is not a real wave; it is an artificial increase of the sea water level according "
                          "to the Stockholm agreement.")),
      complex_stages, method_label));
  // The field belongs to the naval criteria part of the record, although its row stands among the
  // damage settings.
  rows.push_back(
      explained(switch_row(120, translate("Damage stability calculation with correction 0.05' x cos(\u03c6)"),
                           Ruvoinstellingen.marinestabiliteitseisen.lekstab_met_correctie_verschuivend_gewicht),
                translate("As may be applicable for the USA DDS 079 regulations.")));
  rows.push_back(
      switch_row(130, translate("Automatic propagation of damage case"), damage.automatisch_uitbreiden_schadegeval));
  // This switch and the scale below it have their own fields, apart from the similar pair for
  // intact stability, so the two plots can be scaled differently.
  rows.push_back(switch_row(50, scale_label, damage.met_zelf_ingestelde_schaal));
  rows.back().redraw_after_change = true;
  auto scale = number_row(60, translate("Which scale to use for GZ-plot (give X in scale 1:X)"),
                          damage.zelf_ingestelde_schaal, 2, {.lower = 0.1, .upper = 10000});
  scale.condition = [] { return Ruvoinstellingen.lekberekeningen.met_zelf_ingestelde_schaal; };
  scale.needs_option = scale_label;
  rows.push_back(std::move(scale));
  rows.push_back(switch_row(70, sort_label, damage.gesorteerde_opening_uitvoer));
  rows.back().redraw_after_change = true;
  // The number counts only with sorted output, so the row is closed while the switch above is off.
  // An entry of 300 becomes 255.
  auto openings =
      number_row(80, translate("Maximum number of openings and margin line points to print"),
                 damage.maximum_aantal_af_te_drukken_openingen, 0, {.lower = 0, .upper = 255, .upper_first = true});
  openings.condition = [] { return Ruvoinstellingen.lekberekeningen.gesorteerde_opening_uitvoer; };
  openings.needs_option = sort_label;
  rows.push_back(std::move(openings));
  // The field is a bool, so the members are false and true: false shows "Displacement" and true
  // "Damage case".
  rows.push_back(two_choice_row(90, translate("Print maximum allowable VCG' in damaged condition per"),
                                damage.een_schadegeval_per_blad, {false, true},
                                {translate("Displacement"), translate("Damage case")}));
  rows.push_back(developer(switch_row(230, translate("Output specific extensions DNV (Only for Tulm)"),
                                      damage.DNV_specifieke_uitbreidingen)));
  return rows;
}

/// An empty address stands for the external variable of that name.
option_row address_row(std::int32_t code, std::string label, std::string& field, std::string variable) {
  // The variable's name is used only for showing. Its value is not read here and the field stays
  // empty, so the text in the cell is not what is stored.
  return {.code = code,
          .label = std::move(label),
          .value = custom_option{.shown =
                                     [&field, variable] {
                                       // An address of spaces alone is shown as the external
                                       // variable too, because the text is stripped before the
                                       // test.
                                       return strip_text(field).empty() ? translate("According to external variable ") +
                                                                              "\"" + variable + "\""
                                                                        : field;
                                     },
                                 .enter =
                                     [&field](table_requests& table) {
                                       const auto text = table.read_cell_value(42);
                                       // An empty entry keeps the old address. The text is not
                                       // stripped here, so a single space is stored, and the row
                                       // then shows the external variable again.
                                       if (text && !text->empty()) field = *text;
                                     }}};
}

}  // namespace

// The wide field is for the name of the light ship and the file name, which are edited as texts in
// this table.
option_table intact_stability_settings_table(option_codes hidden) {
  return option_table({.title = translate("Settings intact stability"),
                       .help_topic = "loading_settings_intact",
                       .hidden = std::move(hidden),
                       .edit_width = 80},
                      intact_rows());
}

option_table longitudinal_strength_settings_table(option_codes hidden) {
  return option_table({.title = translate("Settings longitudinal strength"),
                       .help_topic = "loading_settings_strength",
                       .hidden = std::move(hidden)},
                      strength_rows());
}

option_table damage_stability_settings_table(std::string title, bool from_project_setup, option_codes hidden) {
  // The origin of the call decides only which help page opens; the rows are the same for both.
  return option_table(
      {.title = std::move(title),
       .help_topic = from_project_setup ? "config.html#config_damage_stability" : "loading_settings_stability",
       .hidden = std::move(hidden)},
      damage_rows());
}

option_table tank_data_settings_table(std::string title, option_codes hidden) {
  auto& tanks = Ruvoinstellingen.compartiment;
  std::vector<option_row> rows;
  rows.push_back(switch_row(10, translate("1. Tables with everywhere the maximum free surface moment"),
                            tanks.tanktabellen_met_maximum_vrij_vloeistof));
  // back() is the row just added, so this has to stay directly below its push_back. The message
  // comes after switching on as well as off.
  rows.back().after_change = [] {
    Y_message(translate("In order to effectuate the change of this setting in Layout, you should first discard the "
                        "calculated tank tables there, and then recalculate those tables."),
              message_kind::informative);
  };
  rows.push_back(switch_row(70, translate("2. Difference internal/external geometry including external hullforms"),
                            tanks.oppervlaktevergelijking_incl_externe_vormen));
  rows.push_back(switch_row(80, translate("3. Direct calculations of tank data"), tanks.met_directe_tankberekening));
  rows.back().after_change = [] {
    // The moment of the change is kept in UTC with the switch, whether it went on or off. Setting
    // the field elsewhere does not update this time.
    Ruvoinstellingen.compartiment.instel_tijd_met_directe_tankberekening = now_utc_time_stamp();
  };
  return option_table(
      {.title = std::move(title), .help_topic = "config.html#config_compartments", .hidden = std::move(hidden)},
      std::move(rows));
}

option_table email_settings_table(std::string title, option_codes hidden) {
  auto& mail = Ruvoinstellingen.Emailgegevens;
  std::vector<option_row> rows;
  // The choice has more than two members, so Enter opens a popup and does not step to the next
  // value.
  rows.push_back(
      {.code = 10,
       .label = translate("1. Send e-mail"),
       .value = custom_option{.shown = [] { return email_variant_label(Ruvoinstellingen.Emailgegevens.email_variant); },
                              .enter = [](table_requests&) { choose_email_variant(); }}});
  rows.push_back(address_row(20, translate("2. Senders address"), mail.verzendadres, "Ruvoemailsender"));
  rows.push_back(address_row(30, translate("3. Recipients address"), mail.ontvangadres, "Ruvoemailrecipient"));
  rows.push_back(address_row(40, translate("4. Mail server"), mail.mailserver, "Ruvomailserver"));
  rows.push_back(number_row(50, translate("5. Minimum time required to send e-mail (minutes)"),
                            mail.minimum_printtijd_voordat_een_email_verstuurd_wordt_in_minuut, 0, {}));
  // The width of 10 suits the number of minutes; the address rows ask for 42 characters
  // themselves.
  return option_table({.title = std::move(title),
                       .help_topic = "config.html#config_email_settings",
                       .hidden = std::move(hidden),
                       .edit_width = 10},
                      std::move(rows));
}

std::string email_variant_label(email_variant_type variant) {
  switch (variant) {
    case email_variant_type::never:
      return translate("Never");
    case email_variant_type::after_each_task:
      return translate("After each print task (and dam.stab. calculation task)");
    case email_variant_type::after_damage_stability:
      return translate("After print or calculation of a damage stability module");
  }
  // This is reached when the stored number is none of the members, for instance from a damaged
  // record; the row then shows an empty value.
  return {};
}

void choose_email_variant() {
  auto& variant = Ruvoinstellingen.Emailgegevens.email_variant;
  // The stored value serves as the position in the popup, so the order here has to follow the
  // values of the enumeration.
  constexpr std::array variants{email_variant_type::never, email_variant_type::after_each_task,
                                email_variant_type::after_damage_stability};
  std::vector<std::string> lines;
  for (const auto member : variants) lines.push_back(email_variant_label(member));
  // Without a choice the variant stays as it was. A picked position outside the list would make
  // at() throw and not write a wrong value.
  if (const auto picked =
          Y_popup_choice(translate("Choose desired e-mail alternative"), lines, static_cast<size_t>(variant)))
    variant = variants.at(*picked);
}

}  // namespace sombrelk
