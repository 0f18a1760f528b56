#include "hull/bodies/body.hpp"

#include <cmath>

#include "hull/bodies/detail/wave_surface.hpp"

namespace sombrelk {

volume_moments body::immersed(const wave_surface& wave) const {
  const wave_surface::depth_range depths = wave.depths_in(box_);
  if (depths.least >= 0) return whole_;
  if (depths.most <= 0) return {};
  if (std::isnan(depths.least)) return depths.least * whole_;
  return wave.resolves(box_) ? cut_by(wave) : immersed(wave.calm());
}

void body::set_totals(const volume_moments& whole, const extent& bounds) {
  whole_ = whole;
  bounds_ = bounds;
  box_ = centred_box(bounds);
  // A body that is not finite must never pass for dry, and so for harmless.
  if (!std::isfinite(whole.volume)) box_.half = vector_undefined();
}

}  // namespace sombrelk
