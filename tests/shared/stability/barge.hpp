#pragma once

// The ship of these tests: a box of 100 × 20 × 12 m that carries 12000 t in fresh water with its KG at 7 m. It draws
// 6 m, its GM is 14/9 m, and its sides stay walls up to a heel of 30.96 degrees.

#include <gmock/gmock.h>

#include <cmath>
#include <deque>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "hull/models/current_ship.hpp"
#include "settings/store.hpp"
#include "stability/buoyancy/net_buoyancy.hpp"
#include "stability/curve/position_at_heel.hpp"
#include "stability/curve/static_heel.hpp"
#include "stability/heeling/all_angles.hpp"
#include "stability/model/fill.hpp"
#include "stability/model/prepare.hpp"

namespace sombrelk {

constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

/// The righting arm of a body whose waterline only meets upright walls.
inline double wall_sided_arm(double heel, double GM = 14.0 / 9, double BM = 50.0 / 9) {
  return std::sin(radians(heel)) * (GM + BM / 2 * std::pow(std::tan(radians(heel)), 2));
}

class Barge : public ::testing::Test {
 protected:
  Barge() {
    Ruvoinstellingen = {};
    Ruvoinstellingen.algemeen.soortelijk_gewicht = 1;
    use_angles({0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75});
    use_sides(helling_zijde_type::both_sides);
    use_hull({{0, 100, -10, 10, 0, 12}});
  }

  ~Barge() override {
    HYDLIB_release_MVO(model);
    hull_factor_table.clear();
  }

  static HYDLIB_MVO_type loaded() {
    HYDLIB_MVO_type condition;
    condition.MVO_GEWICHT = 12000;
    condition.MVO_LCG = 50;
    condition.MVO_VCG = 7;
    return condition;
  }

  static void use_angles(std::initializer_list<float> angles) {
    Ruvoinstellingen.hellingshoeken.aantal_hoeken = static_cast<std::int32_t>(angles.size());
    std::ranges::copy(angles, Ruvoinstellingen.hellingshoeken.hoeken.begin());
  }

  static void use_sides(helling_zijde_type sides) {
    Ruvoinstellingen.hellingshoeken.helling_zijde_beladingstoestanden = sides;
  }

  static void use_method(stabiliteit_berekeningswijze_type method) {
    Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze = method;
  }

  void use_hull(const std::vector<box_bounds>& boxes, double length = 100) {
    ship_.emplace(integ_ship{bodies_.emplace_back(integ_create_boxes(boxes)), length});
  }

  subcompartment_view space(const box_bounds& bounds, std::int32_t sign = 1) {
    return {bodies_.emplace_back(integ_create_box(bounds, 1, model_role::compartment)), sign, 1, 1};
  }

  /// An empty compartment, not yet part of the model.
  HYDLIB_VO_type content_of(std::vector<subcompartment_view> spaces) {
    return {.compartiment = &compartments_.emplace_back(compartment_view{std::move(spaces)}), .intact_gewicht = 0};
  }

  /// 20 × 10 × 4 m on the bottom amidships, half full of fresh water.
  HYDLIB_VO_type& add_slack_tank() {
    HYDLIB_VO_type& tank = model.MVO_VO_lijst.emplace_back(content_of({space({40, 60, -5, 5, 0, 4})}));
    tank.is_tank_met_meebewegend_oppervlak = true;
    tank.intact_gewicht = 400;
    tank.lcg = 50;
    tank.vcg = 1;
    return tank;
  }

  /// By default 10 m of the ship's whole section, amidships.
  HYDLIB_VO_type& add_breach(const box_bounds& bounds = {45, 55, -10, 10, 0, 12}) {
    HYDLIB_VO_type& breach = model.MVO_VO_lijst.emplace_back(content_of({space(bounds)}));
    breach.is_lek = true;
    return breach;
  }

  void fill(bool for_damage = false) {
    filled_ = HYDLIB_vul_MVO_met_Ruvoinstellingen(model, Ruvoinstellingen, for_damage, listener);
  }
  void prepare(bool only_if_needed = false) {
    prepared_ = HYDLIB_prepareer_MVO(filled_.value(), only_if_needed, listener);
  }
  void heel() { computed_ = HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(prepared_.value(), listener); }

  /// The model as the last `heel` left it.
  const computed_MVO& computed() const { return computed_.value(); }

  static_heel calculate() {
    fill();
    prepare();
    heel();
    return HYDLIB_find_equilibrium_heel_and_trim(computed());
  }

  /// The stored result at a signed angle.
  const HYDLIB_resultaat_per_hoek_type& at(float angle) const {
    for (const auto& record : model.angles()) {
      if (record.surface().heel == angle) return record;
    }
    fail_assertion("no such angle");
  }

  HYDLIB_MVO_type model = loaded();
  std::vector<std::string> messages;
  std::vector<HYDLIB_message_kind> message_kinds;
  const HYDLIB_error_callback listener = [this](const std::string& message, HYDLIB_message_kind kind) {
    messages.push_back(message);
    message_kinds.push_back(kind);
  };

 private:
  std::optional<filled_MVO> filled_;
  std::optional<prepared_MVO> prepared_;
  std::optional<computed_MVO> computed_;
  std::deque<owned_model> bodies_;
  std::deque<compartment_view> compartments_;
  std::optional<ship_scope> ship_;
};

}  // namespace sombrelk
