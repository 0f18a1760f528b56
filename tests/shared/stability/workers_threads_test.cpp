/*
 * Checks that the number of workers changes no result, not even in the last digit, and that
 * threads can calculate different ships side by side. numbers_of flattens a calculated model into
 * one list of floats, so comparing two lists covers each angle and each content. The fixture loads
 * the barge with tanks, a breach and a varying hull factor; results_with runs it with a given
 * limit on workers and puts the model back afterwards.
 */
#include <chrono>
#include <thread>

#include "base/threads/parallel_for.hpp"
#include "base/threads/processors.hpp"
#include "stability/curve/resting_heel.hpp"
#include "tests/shared/stability/barge.hpp"

namespace sombrelk {
namespace {

std::vector<float> numbers_of(const HYDLIB_MVO_type& model) {
  std::vector<float> numbers;
  for (const auto& record : model.angles()) {
    numbers.insert(numbers.end(), {record.GZ, record.diepgang, record.trim, record.dynamische_arm});
    for (const HYDLIB_VO_type& content : model.MVO_VO_lijst) numbers.push_back(content.details(record.index).volume);
    if (model.MVO_met_golftop_midscheeps) numbers.push_back(model.MVO_resultaten_golftop[record.index].GZ);
  }
  return numbers;
}

class Workers : public Barge {
 protected:
  Workers() {
    model.MVO_LCG = 52;
    model.MVO_TCG = -0.1;
    model.MVO_VCG = 6;
    model.MVO_rompfactor_per_diepgang = true;
    hull_factor_table = {{0, 1}, {5, 1.02}, {20, 1.05}};
    add_slack_tank();
    add_breach({70, 78, 0, 10, 0, 12});
    HYDLIB_VO_type& changeover = add_slack_tank();
    changeover.is_wisseltank = true;
    changeover.wisseltank_parameters = {.gewicht = 320, .lcg = 50, .vcg = 3, .soortelijk_gewicht = 0.8};
  }

  // The limit is not part of the model, so it has to be put back separately, also after a failed
  // check.
  ~Workers() override { set_maximum_processors_setting(0); }

  /// The final stage of flooding, and then an intermediate one.
  std::vector<float> results_with(int workers) {
    set_maximum_processors_setting(workers);
    // The calculation works in model itself. Restoring this copy lets both runs start alike,
    // whichever of the two calls inside EXPECT_EQ the compiler makes first.
    const HYDLIB_MVO_type fresh = model;
    EXPECT_NE(calculate().hoek, -1000);
    std::vector<float> numbers = numbers_of(model);
    model.MVO_stadium_percentage = 50;
    heel();
    std::ranges::copy(numbers_of(model), std::back_inserter(numbers));
    model = fresh;
    return numbers;
  }
};

TEST_F(Workers, EightGiveExactlyWhatOneGives) {
  model.MVO_met_golftop_midscheeps = true;
  model.MVO_golf_amplitude = 0.5;
  EXPECT_EQ(results_with(8), results_with(1));
}

TEST_F(Workers, AlsoAboutTheWeakestAxis) {
  use_method(stabiliteit_berekeningswijze_type::weakest_axis);
  use_angles({0, 10, 20, 30, 40, 50});
  EXPECT_EQ(results_with(8), results_with(1));
}

TEST_F(Workers, ThreadsCalculateTheirOwnShipsAtOnce) {
  const auto calculate_barge = [&](double length) {
    const owned_model hull(integ_create_box({0, length, -10, 10, 0, 12}));
    const ship_scope ship({hull, length});
    // A private copy, since filling writes into it; its figures are taken out before
    // HYDLIB_release_MVO.
    HYDLIB_MVO_type own = model;
    const filled_MVO filled = HYDLIB_vul_MVO_met_Ruvoinstellingen(own, Ruvoinstellingen, false, listener);
    const computed_MVO computed =
        HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(HYDLIB_prepareer_MVO(filled, false, listener), listener);
    const std::vector<float> numbers = numbers_of(computed.model());
    HYDLIB_release_MVO(own);
    return numbers;
  };
  std::vector<float> together[4];
  {
    // Leaving this block joins the threads, so together is complete when it is read. Each thread
    // writes its own element, and the lengths 100 to 103 make a mix-up of ships visible.
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { together[i] = calculate_barge(100 + i); });
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(together[i], calculate_barge(100 + i));
}

using HeelAtRest = Barge;

TEST_F(HeelAtRest, DoesNotDependOnTheWorkers) {
  // Narrower above the waterline, so that the draught changes as the ship heels. A list that leaves both arms next to
  // the upright negative has the search look between them for a crossing, and beside that, with workers awake, try
  // the crossing beyond ahead of its turn.
  use_hull({{0, 100, -10, 10, 0, 6.5}, {0, 100, -8, 8, 6.5, 12}});
  struct rest {
    std::optional<double> heel;
    float draught, trim, KN;
    bool operator==(const rest&) const = default;
  };
  const auto rest_with = [&](float tcg, int workers) {
    set_maximum_processors_setting(workers);
    model = loaded();
    model.MVO_TCG = tcg;
    calculate();
    // Short tasks just before the search wake the workers, so that it can hand them the crossing
    // beyond.
    parallel_for(8, [](std::size_t) { std::this_thread::sleep_for(std::chrono::microseconds(20)); });
    const std::optional<double> heel = settle_at_resting_heel(computed());
    return rest{heel, model.MVO_diepgang, model.MVO_trim, model.MVO_KN_bij_hoek};
  };
  for (const float tcg : {0.4F, -0.4F, 0.2F, 0.05F}) {
    const rest alone = rest_with(tcg, 1);
    ASSERT_TRUE(alone.heel) << tcg;
    // A positive product means that the ship leans to the side of its weight.
    EXPECT_GT(*alone.heel * tcg, 0) << tcg;
    EXPECT_EQ(rest_with(tcg, 8), alone) << tcg;
  }
  set_maximum_processors_setting(0);
}

}  // namespace
}  // namespace sombrelk
