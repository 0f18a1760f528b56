/*
 * Fills settings records from a ship's files and hands out parts of them. The current ship lives
 * in the global record, and a flag tells whether that still has to be read; questions about
 * another ship go through a temporary record.
 */
#include "settings/loading.hpp"

#include <memory>

#include "base/project/project_name.hpp"
#include "settings/detail/file_reading.hpp"
#include "settings/sharing.hpp"
#include "settings/store.hpp"
#include "settings/thread_wave.hpp"

namespace sombrelk {
namespace {

/// The rank of this program among those that share the settings.
constexpr std::int32_t own_program_value = 1;

hull_form_settings hull_form_settings_in(const Ruvoinstellingen_type& settings) {
  const auto& ship = settings.globale_Ruvoparameters;
  return {ship.gemiddelde_huidplaatdikte, ship.aanhangsel_coefficient, settings.algemeen.vormrepresentatie_file};
}

}  // namespace

void refresh_settings(bool forced) {
  // With no ship open the flag stays up, so a later call still reads once there is a name.
  if (!forced && (!instellingen_niet_gelezen || project_name().empty())) return;
  // Only the files can tell whether the ship's settings are shared.
  lees_alle_Ruvo_instellingen_per_vorm(project_name(), Ruvoinstellingen);
  open_shared_settings(own_program_value);
  set_thread_wave({});
  instellingen_niet_gelezen = false;
}

hull_form_settings hull_form_settings_of_ship(const std::string& ship) {
  if (ship == project_name() && !instellingen_niet_gelezen) return hull_form_settings_in(Ruvoinstellingen);
  // The record holds large fixed arrays, so it goes on the heap rather than the stack.
  const auto settings = std::make_unique<Ruvoinstellingen_type>();
  lees_alle_Ruvo_instellingen_per_vorm(ship, *settings);
  return hull_form_settings_in(*settings);
}

globale_Ruvoparameters_type global_parameters_of_ship(const std::string& ship) {
  // The copy below needs a filled global record if a ship is open.
  refresh_settings();
  auto parameters = Ruvoinstellingen.globale_Ruvoparameters;
  if (ship != project_name()) {
    const auto own = hull_form_settings_of_ship(ship);
    parameters.gemiddelde_huidplaatdikte = own.shell_thickness;
    parameters.aanhangsel_coefficient = own.appendage_coefficient;
  }
  return parameters;
}

}  // namespace sombrelk
