#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "hull/bodies/body.hpp"
#include "hull/bodies/detail/box_bounds.hpp"
#include "hull/bodies/facet_mesh.hpp"

namespace sombrelk {

/// A point or the half sizes of a box, without the fourth number of a `vector_type0`, which a plane does not read.
struct box_coordinates {
  double x;
  double y;
  double z;
};

/// A box of a `box_body` as a plane wants it, in one cache line.
struct alignas(64) placed_box {
  box_coordinates centre;
  volume_moments whole;
  std::uint64_t size;  ///< which of the body's sizes, to rounding
};

/// The sum of any number of boxes along the ship axes. They have the facets of a hexahedron, but where a plane cuts
/// those is known in closed form, which is several times quicker than clipping them one by one. The boxes are also
/// kept in a tree of clusters that know their whole volume: a plane looks only at the boxes of the clusters it cuts.
class box_body final : public body {
 public:
  /// Every volume counts `factor` times. Boxes that share a whole face are joined.
  explicit box_body(std::span<const box_bounds> boxes, double factor = 1);

  /// The facets of all the boxes.
  facet_mesh mesh() const;
  double factor() const { return factor_; }

  void for_each_point(const point_visitor& visit) const override;

 private:
  struct block {
    centred_box box;
    volume_moments whole;
  };

  /// Neighbouring boxes. The clusters inside it follow it directly.
  struct cluster {
    box_coordinates centre;
    box_coordinates half;  ///< half the length, breadth and height
    volume_moments whole;
    std::uint32_t first_block;
    std::uint32_t end_block;
    std::uint32_t next;  ///< the first cluster that is not inside it
  };

  volume_moments cut_by(const water_plane& plane) const override;
  volume_moments cut_by(const wave_surface& wave) const override;
  volume_moments cut_by(const water_plane& plane, std::optional<waterplane_moments>& waterplane) const override;

  struct centre_of_block;

  /// Makes the cluster of the blocks `order[first_block, end_block)` and those inside it, and sorts them for those.
  void add_clusters(std::vector<centre_of_block>& order, std::vector<extent>& bounds, std::uint32_t first_block,
                    std::uint32_t end_block);
  template <class Parts>
  volume_moments cut_by(const water_plane& plane, const Parts& wet) const;
  template <class Parts>
  void cut_one_by_one(const Parts& wet, volume_moments& sum) const;
  template <class Parts>
  void cut_by_clusters(const water_plane& plane, const Parts& wet, volume_moments& sum) const;

  double factor_;
  std::vector<extent> boxes_;
  std::vector<block> blocks_;  // the same boxes, as a wave wants them
  struct release_storage {
    void operator()(placed_box* boxes) const { ::operator delete (boxes, std::align_val_t{alignof(placed_box)}); }
  };
  // And again in the order of the clusters, as a plane wants them. They are written past the caches: see the
  // constructor.
  std::unique_ptr<placed_box[], release_storage> grouped_storage_;
  std::span<const placed_box> grouped_;
  std::vector<vector_type0> sizes_;  // half the length, breadth and height of the boxes: the first ones once each
  std::vector<cluster> clusters_;
};

}  // namespace sombrelk
