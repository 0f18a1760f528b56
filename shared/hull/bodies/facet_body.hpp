#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "hull/bodies/body.hpp"
#include "hull/bodies/facet_mesh.hpp"

namespace sombrelk {

/// Any closed polyhedron. Its wet part is the sum of the cones from a point of the water surface to the wet facets, so
/// the waterplane itself, which has no height, is never needed. The facets are kept in a tree of patches that know
/// their cones for any apex: only those along the waterline are looked at.
class facet_body final : public body {
 public:
  /// The volume counts `factor` times.
  explicit facet_body(facet_mesh mesh, double factor = 1);

  /// What `facet_body(mesh, factor).whole()` gives, to the last bit, without the patches and normals that only the
  /// cuts read.
  static volume_moments whole_of(const facet_mesh& mesh, double factor = 1);

  const facet_mesh& mesh() const { return mesh_; }
  double factor() const { return factor_; }

  void for_each_point(const point_visitor& visit) const override;

 private:
  /// Of cones with one apex: six times their volume, and the sum of that times the three corners of each base.
  struct cones {
    double volume = 0;
    vector_type0 corners;

    void add(double more_volume, const vector_type0& more_corners);
  };

  /// Neighbouring facets. The patches inside it follow it directly.
  struct patch {
    centred_box box;
    std::uint32_t first_facet;
    std::uint32_t end_facet;
    std::uint32_t next;             ///< the first patch that is not inside it
    cones at_origin;                ///< its cones are linear in the apex: these,
    std::array<cones, 3> per_axis;  ///< less these for each metre that the apex moves
  };

  volume_moments cut_by(const water_plane& plane) const override;
  volume_moments cut_by(const wave_surface& wave) const override;
  volume_moments cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const override;

  void add_patches(std::uint32_t first_facet, std::uint32_t end_facet);
  std::pair<water_plane, vector_type0> about_origin(const water_plane& plane) const;
  /// The cones to the wet facets from `apex`, on the plane `local` about the middle of the body. `cut(from, to)` is
  /// called with the edge on the plane of every facet that the plane cuts.
  template <class Cut>
  cones cut_by(const water_plane& local, const vector_type0& apex, const Cut& cut) const;
  template <class Cut>
  static void add_wet_part(const facet& corners, const vector_type0& normal, const water_plane& plane,
                           const vector_type0& apex, cones& sum, const Cut& cut);
  volume_moments in_ship_axes(const cones& sum, const vector_type0& apex) const;
  static volume_moments in_ship_axes(const cones& sum, const vector_type0& apex, const vector_type0& origin,
                                     double factor);

  facet_mesh mesh_;
  double factor_;
  vector_type0 origin_;  // of the facets and patches: the middle of the body, so that no digits are lost far away
  std::vector<facet> facets_;
  std::vector<vector_type0> normals_;  // of the facets, outwards and twice as long as the facet is large
  std::vector<patch> patches_;
};

}  // namespace sombrelk
