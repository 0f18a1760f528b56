#include <thread>

#include "base/threads/processors.hpp"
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

  ~Workers() override { set_maximum_processors_setting(0); }

  /// The final stage of flooding, and then an intermediate one.
  std::vector<float> results_with(int workers) {
    set_maximum_processors_setting(workers);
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
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { together[i] = calculate_barge(100 + i); });
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(together[i], calculate_barge(100 + i));
}

}  // namespace
}  // namespace sombrelk
