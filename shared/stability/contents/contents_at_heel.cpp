#include "stability/contents/detail/contents_at_heel.hpp"

#include <algorithm>
#include <cmath>

#include "stability/cargo/detail/pouring_out.hpp"
#include "stability/contents/detail/content_volume.hpp"
#include "stability/contents/detail/flooding_stages.hpp"

namespace sombrelk {
namespace {

/// m³. A stage with less water than this has none.
constexpr double smallest_stage_volume = 1e-6;
/// Degrees within which the ship is upright.
constexpr double upright_heel = 0.001;
/// A level over every tank.
constexpr double full_tank_level = 10000;

bool has_common_level(const HYDLIB_MVO_type& model) {
  return model.MVO_stadium_percentage != final_stage && model.MVO_gelijk_niveau_tussenstadia;
}

void store_centre(HYDLIB_VO_perhoek_details_type& details, const weight_moments& load) {
  const ship_weight centre = load.centred();
  details.lcg = centre.lcg;
  details.tcg = centre.tcg;
  details.vcg = centre.vcg;
}

/// What one content brings to a pass.
struct contribution {
  weight_moments load;
  double stage_weight = 0;  ///< of an intermediate stage, for the common level
};

/// One content at one trial position of one angle.
class content_at_heel {
 public:
  content_at_heel(HYDLIB_VO_type& content, const water_surface& sea, std::int32_t angle_index)
      : content_(content),
        model_(*content.MVO),
        details_(content.details(angle_index)),
        sea_(sea),
        index_(angle_index) {}

  /// A liquid that keeps its volume and levels out.
  weight_moments as_own_liquid() {
    const auto* second = content_.second_liquid();
    const bool second_is_lower = second && second->soortelijk_gewicht > content_.soortelijk_gewicht;
    details_.soortelijk_gewicht = second_is_lower ? second->soortelijk_gewicht : content_.soortelijk_gewicht;
    const double weight = second_is_lower ? second->gewicht : content_.loaded_weight();
    const floating_position found = search_level(divide_or_zero(weight, details_.soortelijk_gewicht));
    weight_moments load = found.failed ? as_loaded() : filled_to(found.level, surface_kind::plane);
    if (second) load += upper_layer(load, std::min(second->soortelijk_gewicht, content_.soortelijk_gewicht));
    return with_centre_stored(load);
  }

  /// What does not level out, in a damaged compartment that the water has not reached.
  weight_moments as_own_cargo() {
    details_.soortelijk_gewicht = content_.soortelijk_gewicht;
    return with_centre_stored(as_loaded());
  }

  /// A compartment that is open to the sea, at the model's stage of flooding.
  contribution as_flooded() {
    const std::int32_t stage = model_.MVO_stadium_percentage == final_stage ? final_stage : content_.vullingspercentage;
    double stage_weight = 0;
    double level = sea_.level;
    if (stage == final_stage) {
      details_.soortelijk_gewicht = model_.MVO_soortelijk_gewicht_gebruikt;
    } else {
      if (stage != not_staged) stage_weight = take_stage_liquid();
      level = stage_level();
    }
    if (has_common_level(model_)) {
      details_.niveau = level;
      return {{}, stage_weight};
    }
    const surface_kind kind = stage == final_stage ? surface_kind::sea : surface_kind::plane;
    return {with_centre_stored(filled_to(level, kind)), stage_weight};
  }

 private:
  floating_position search_level(double volume) {
    measure_compartment(content_);
    return level_of_volume(content_, volume, {details_.niveau, sea_.trim, sea_.heel});
  }

  double take_stage_liquid() {
    measure_compartment(content_);
    const stage_liquid liquid = HYDLIB_stage_volume_and_density(content_, index_);
    details_.volume = liquid.volume;
    details_.soortelijk_gewicht = liquid.density;
    return liquid.volume * liquid.density;
  }

  double stage_level() {
    return details_.volume < smallest_stage_volume ? empty_level : search_level(details_.volume).level;
  }

  /// For want of a level the content stays where it was given.
  weight_moments as_loaded() {
    details_.niveau = not_given;
    details_.volume = divide_or_zero(content_.loaded_weight(), details_.soortelijk_gewicht);
    return weight_moments::at(content_.loaded_weight(), content_.lcg, content_.tcg, content_.vcg);
  }

  weight_moments filled_to(double level, surface_kind kind) {
    const volume_moments liquid =
        level == empty_level ? volume_moments{} : HYDLIB_integrate_VO({level, sea_.trim, sea_.heel}, content_, kind);
    details_.niveau = level;
    details_.volume = liquid.volume;
    if (content_.water_op_dek && is_upright()) content_.maximum_volume = details_.volume;
    if (content_.is_lek && content_.vullingspercentage == final_stage)
      details_.volume_volledig_gevuld = details_.volume;
    return weight_moments::of(liquid, details_.soortelijk_gewicht);
  }

  /// The lighter liquid, which fills a changeover tank above the heavier.
  weight_moments upper_layer(const weight_moments& lower, double density) {
    const ship_weight centre = lower.centred();
    volume_moments rest = HYDLIB_integrate_VO({full_tank_level, 0, 0}, content_);
    rest += -details_.volume * volume_moments{1, centre.lcg, centre.tcg, centre.vcg};
    const auto upper = weight_moments::of(rest, density);
    if (is_upright() && index_ == model_.MVO_evenwichtsindex) {
      store_centre(content_.wisseltank_deel_1, lower);
      store_centre(content_.wisseltank_deel_2, upper);
    }
    details_.volume += rest.volume;
    return upper;
  }

  weight_moments with_centre_stored(const weight_moments& load) {
    store_centre(details_, load);
    return load;
  }

  bool is_upright() const { return std::abs(sea_.heel) < upright_heel; }

  HYDLIB_VO_type& content_;
  const HYDLIB_MVO_type& model_;
  HYDLIB_VO_perhoek_details_type& details_;
  water_surface sea_;
  std::int32_t index_;
};

/// Every content counts in one pass only: a damaged one either floods or keeps what it holds.
contribution HYDLIB_content_at_heel_and_trim(HYDLIB_VO_type& content, const water_surface& sea,
                                             const HYDLIB_resultaat_per_hoek_type& record, content_pass pass) {
  if (content.vo_soort != content_kind::ordinary) return {};
  const HYDLIB_MVO_type& model = *record.MVO;
  content_at_heel inclined(content, sea, record.index);
  const bool levels_out = content.is_tank_met_meebewegend_oppervlak || content.afschenken;
  const auto levelled_out = [&] {
    return content.afschenken ? load_of_hopper(content, sea, record) : inclined.as_own_liquid();
  };
  if (!content.is_lek) return {levels_out && pass == model.MVO_pass_intact ? levelled_out() : weight_moments{}};

  const bool floods = HYDLIB_critical_point_immersed(content, sea, record.index);
  content.details(record.index).opening_onder_water = floods;
  if (pass != flooding_pass(model)) return {};
  if (!floods) return {levels_out ? levelled_out() : inclined.as_own_cargo()};
  // The sea takes the place of the cargo, which an earlier trial position may still have kept.
  if (content.afschenken) content.hopper_details(record.index) = {};
  return inclined.as_flooded();
}

}  // namespace

content_pass flooding_pass(const HYDLIB_MVO_type& model) {
  return model.MVO_stadium_percentage == final_stage ? model.MVO_pass_eindstadium : model.MVO_pass_tussenstadium;
}

weight_moments HYDLIB_weight_of_contents(const water_surface& sea, const HYDLIB_resultaat_per_hoek_type& record,
                                         content_pass pass) {
  HYDLIB_MVO_type& model = *record.MVO;
  contribution total;
  for (HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    const contribution part = HYDLIB_content_at_heel_and_trim(content, sea, record, pass);
    total.load += part.load;
    total.stage_weight += part.stage_weight;
  }
  if (has_common_level(model) && pass == flooding_pass(model)) {
    total.load += flood_to_common_level(total.stage_weight, sea, record);
  }
  return total.load;
}

}  // namespace sombrelk
