#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sombrelk {

/// From one numbered point to another.
struct directed_edge {
  std::uint32_t from;
  std::uint32_t to;

  directed_edge reversed() const { return {to, from}; }
  /// The same for both directions.
  std::uint64_t key() const { return from < to ? std::uint64_t{from} << 32 | to : std::uint64_t{to} << 32 | from; }

  friend auto operator<=>(const directed_edge&, const directed_edge&) = default;
};

/// Edges in no particular order. They are closed when as many of them leave each point as arrive there.
using edge_list = std::vector<directed_edge>;

/// The points of a loop, without the first again at the end.
using point_cycle = std::vector<std::uint32_t>;

edge_list reversed(edge_list edges);

/// What is left when each edge has cancelled one that runs against it, in an order that depends on the edges alone.
edge_list without_opposites(edge_list edges);

/// Closed edges as loops, none of which passes a point twice.
std::vector<point_cycle> cycles_of(const edge_list& edges);

/// The points that have been put into edges. Each face takes them over when it is next looked at, so that dividing an
/// edge needs no knowledge of the faces that share it.
class edge_divisions {
 public:
  void divide(const directed_edge& edge, std::uint32_t point) { points_.emplace(edge.key(), point); }

  /// The point that has been put into the edge, if any.
  std::optional<std::uint32_t> point_in(const directed_edge& edge) const {
    const auto found = points_.find(edge.key());
    return found == points_.end() ? std::nullopt : std::optional(found->second);
  }

  /// Replaces each divided edge by its pieces.
  void apply(edge_list& edges) const;

 private:
  std::unordered_map<std::uint64_t, std::uint32_t> points_;
};

}  // namespace sombrelk
