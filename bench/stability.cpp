// A whole curve of 31 angles with its static heel, by the hull, of boxes or of facets, and the number of workers.

#include <benchmark/benchmark.h>

#include <vector>

#include "base/threads/processors.hpp"
#include "hull/bodies/facet_body.hpp"
#include "hull/models/current_ship.hpp"
#include "settings/store.hpp"
#include "stability/curve/position_at_heel.hpp"
#include "stability/curve/static_heel.hpp"
#include "stability/heeling/all_angles.hpp"
#include "stability/model/fill.hpp"
#include "stability/model/prepare.hpp"
#include "tests/shared/hull/test_bodies.hpp"

namespace sombrelk {
namespace {

// The pairs are the lower and upper bounds in x, y and z, so this box measures 100 by 20 by 12.
const std::vector<box_bounds> one_box = {{0, 100, -10, 10, 0, 12}};

/// The same barge in 500 boxes, with gaps between them so that the hull cannot join them.
std::vector<box_bounds> loose_boxes() {
  std::vector<box_bounds> boxes;
  // The steps give 25 positions in x, 10 in y and 2 in z, thus 500 boxes. Neighbours stay 0.02
  // apart in x and y, and 0.01 in z.
  for (double x = 0; x < 100; x += 4) {
    for (double y = -10; y < 10; y += 2) {
      for (double z = 0; z < 12; z += 6) boxes.push_back({x + 0.01, x + 3.99, y + 0.01, y + 1.99, z, z + 5.99});
    }
  }
  return boxes;
}

owned_model one_box_hull() { return owned_model(integ_create_boxes(one_box)); }

owned_model loose_boxes_hull() { return owned_model(integ_create_boxes(loose_boxes())); }

owned_model cylinder_hull() {
  return owned_model(integ_register_model(std::make_shared<facet_body>(cylinder_mesh()), model_role::buoyant));
}

void whole_curve(benchmark::State& state, owned_model (*make_hull)()) {
  Ruvoinstellingen.algemeen.soortelijk_gewicht = 1;
  hellingshoeken_type& angles = Ruvoinstellingen.hellingshoeken;
  // The settings outlive this call, so they are replaced as a whole; otherwise the angles of an
  // earlier run would stay in front of the new ones.
  angles = {.helling_zijde_beladingstoestanden = helling_zijde_type::both_sides};
  // The count goes up before it serves as index, so the angles start at index 1. The loop stores
  // 0, 5 .. 75, which is 16 angles; with the 15 nonzero ones on the other side as well, the curve
  // has 31.
  for (float angle = 0; angle <= 75; angle += 5) angles.hoeken[++angles.aantal_hoeken] = angle;
  set_maximum_processors_setting(static_cast<int>(state.range(0)));
  // The hull is built before the timed loop, so that making boxes or a mesh does not count in the
  // result.
  const owned_model hull = make_hull();
  const ship_scope ship({hull, 100});
  const HYDLIB_error_callback stop = [&](const std::string& text, HYDLIB_message_kind) {
    state.SkipWithError(text.c_str());
  };

  for (auto _ : state) {
    // A fresh model for each iteration keeps the results of the previous one out of the input.
    HYDLIB_MVO_type model{.MVO_GEWICHT = 12000, .MVO_LCG = 51, .MVO_TCG = -0.2F, .MVO_VCG = 7};
    const filled_MVO filled = HYDLIB_vul_MVO_met_Ruvoinstellingen(model, Ruvoinstellingen, false, stop);
    const computed_MVO computed =
        HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(HYDLIB_prepareer_MVO(filled, false, stop), stop);
    HYDLIB_set_floating_position_at_heel(computed, HYDLIB_find_equilibrium_heel_and_trim(computed).hoek);
    benchmark::DoNotOptimize(computed.model().MVO_diepgang);
  }
}

// Real time is measured because the processor time of the calling thread would leave out what
// other workers do.
void with_one_worker_and_eight(benchmark::internal::Benchmark* runs) {
  runs->ArgName("workers")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(whole_curve, one_box, one_box_hull)->Apply(with_one_worker_and_eight);
BENCHMARK_CAPTURE(whole_curve, 500_boxes, loose_boxes_hull)->Apply(with_one_worker_and_eight);
BENCHMARK_CAPTURE(whole_curve, 20000_triangles, cylinder_hull)->Apply(with_one_worker_and_eight);

}  // namespace
}  // namespace sombrelk
