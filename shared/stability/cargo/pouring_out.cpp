#include "stability/cargo/detail/pouring_out.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "base/text/translation.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/level_search.hpp"
#include "stability/cargo/detail/hopper_levels.hpp"
#include "stability/cargo/detail/space_above_cargo.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {
namespace {

/// The share of the cargo that must stay for none to have poured out; the level search is closer than this.
constexpr double all_cargo = 0.9999;
/// m³ of water that must be left over for the hopper to overflow.
constexpr double smallest_overflow = 1e-5;
// Less water is none: in m³, and as a share of the hopper when it overflows.
constexpr double smallest_water_volume = 0.001;
constexpr double smallest_water_share = 0.0002;
/// Metres above the cargo at which the search for the water starts.
constexpr double first_water_depth = 0.01;
/// The share of the hopper from which water without a level is worth a message.
constexpr double notable_water_share = 0.1;

double cargo_trim(const HYDLIB_VO_type& content, double trim) {
  const trim_hopperlading_type rule = content.MVO->MVO_afschenk_parameters->trimwijze;
  if (rule == trim_hopperlading_type::by_density_rule) return HYDLIB_effective_cargo_angle(content, trim);
  return rule == trim_hopperlading_type::actual ? trim : 0;
}

/// One hopper at one trial position of one angle.
class hopper_at_heel {
 public:
  hopper_at_heel(HYDLIB_VO_type& content, const water_surface& sea, const HYDLIB_resultaat_per_hoek_type& record)
      : content_(content),
        hopper_(*content.afschenk_parameters),
        results_(content.hopper_details(record.index)),
        sea_(sea),
        record_(record) {}

  weight_moments load() {
    results_ = {};
    const water_surface cargo_surface = pour_out_cargo();
    take_water(cargo_surface);
    results_.volume_totaal = results_.volume_lading + results_.volume_water;
    return weight_moments::of(results_.lading_momenten, content_.soortelijk_gewicht) +
           weight_moments::of(results_.water_momenten, content_.MVO->MVO_soortelijk_gewicht_gebruikt);
  }

 private:
  /// Gives the surface of what stays.
  water_surface pour_out_cargo() {
    HYDLIB_VO_perhoek_details_type& details = content_.details(record_.index);
    const double loaded = divide_or_zero(content_.loaded_weight(), content_.soortelijk_gewicht);
    water_surface surface{details.niveau, cargo_trim(content_, sea_.trim),
                          HYDLIB_effective_cargo_angle(content_, sea_.heel)};
    measure_compartment(content_);
    // For more cargo than the hopper holds the search fails, but at a level that fills it.
    const double level = level_of_volume(content_, loaded, surface).level;
    const double brim = HYDLIB_overflow_level(content_, surface.trim, surface.heel, overflow_direction::outflow);
    surface.level = std::min(level, brim, drier_at{surface.heel});
    const volume_moments cargo = HYDLIB_integrate_VO(surface, content_);

    details.niveau = results_.afschenkniveau = surface.level;
    details.soortelijk_gewicht = content_.soortelijk_gewicht;
    store_volume_and_centre(details, cargo);
    results_.helling = surface.heel;
    results_.trim = surface.trim;
    results_.lading_momenten = cargo;
    results_.volume_lading = cargo.volume;
    results_.afgeschonken = cargo.volume < all_cargo * loaded;
    return surface;
  }

  void take_water(const water_surface& cargo_surface) {
    const bool carries_water = hopper_.water_op_lading_volume >= smallest_water_volume;
    const drier_at drier{sea_.heel};
    results_.water_van_buiten = drier(overflow_level(overflow_direction::inflow), sea_.level);
    if (!carries_water && !results_.water_van_buiten) return;

    const space_above_cargo space(content_, cargo_surface, results_.lading_momenten, sea_, record_);
    std::optional<double> level = carries_water ? level_of_own_water(space) : std::nullopt;
    if (results_.water_van_buiten) level = std::max(level.value_or(sea_.level), sea_.level, drier);
    if (!level) return;
    results_.waterniveau = *level;
    results_.water_momenten = space.HYDLIB_hopper_volume_below_level(water_at(*level));
    results_.volume_water = results_.water_momenten.volume;
  }

  /// Of the water that the hopper was loaded with; none when next to nothing of it stays.
  std::optional<double> level_of_own_water(const space_above_cargo& space) {
    const bool by_inflow_level = content_.MVO->MVO_afschenk_parameters->overvloei_via_instroomniveau;
    const double brim = overflow_level(by_inflow_level ? overflow_direction::inflow : overflow_direction::outflow);
    const double room = space.HYDLIB_hopper_volume_below_level(water_at(brim)).volume;
    const bool overflows = room <= hopper_.water_op_lading_volume - smallest_overflow;
    if (room < (overflows ? smallest_water_share * content_.maximum_volume : smallest_water_volume)) return {};
    return overflows ? brim : search_water_level(space);
  }

  double search_water_level(const space_above_cargo& space) {
    const auto water = [&](const water_surface& at) { return weighed(space.HYDLIB_hopper_volume_below_level(at), 1); };
    const auto search_from = [&](double level) {
      return integ_floating_position(hopper_.water_op_lading_volume, water_at(level),
                                     [&](const water_surface& at) { return water(at).volume; });
    };
    floating_position found = search_from(results_.afschenkniveau + first_water_depth);
    if (!found.failed) return found.level;

    const full_immersion full = integ_equilibrium_residual(water, sea_.trim, sea_.heel);
    results_.maximum_hoppervolume = full.properties.volume;
    found = search_from(full.level);
    if (found.failed && water(water_at(found.level)).volume > notable_water_share * full.properties.volume) {
      keep_message(record_,
                   translate("Level of water on cargo not found for inclination, trim = ") +
                       fmt::format("{:4.2f} {:4.2f}", sea_.heel, sea_.trim),
                   HYDLIB_message_kind::notice);
    }
    return found.level;
  }

  water_surface water_at(double level) const { return {level, sea_.trim, sea_.heel}; }

  double overflow_level(overflow_direction direction) const {
    return HYDLIB_overflow_level(content_, sea_.trim, sea_.heel, direction);
  }

  HYDLIB_VO_type& content_;
  const HYDLIB_VO_afschenk_parameters_type& hopper_;
  HYDLIB_VO_perhoek_afschenkdetails_type& results_;
  water_surface sea_;
  const HYDLIB_resultaat_per_hoek_type& record_;
};

}  // namespace

weight_moments load_of_hopper(HYDLIB_VO_type& content, const water_surface& sea,
                              const HYDLIB_resultaat_per_hoek_type& record) {
  return hopper_at_heel(content, sea, record).load();
}

}  // namespace sombrelk
