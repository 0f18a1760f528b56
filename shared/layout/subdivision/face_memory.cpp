#include "layout/subdivision/detail/face_memory.hpp"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace sombrelk {

namespace {

/// A line of a face with its ancestor as the number of steps up to it; 0 for a line of the frame.
struct remembered_line {
  vector_type0 line;
  std::int32_t side = 1;
  std::int32_t steps_up = 0;
};

struct remembered_face {
  Tpoly_polygon polygon;
  std::vector<remembered_line> lines;
};

/// Bit for bit, so that -0 and 0 are two keys as they may be two faces.
struct key_hash {
  std::size_t operator()(const std::vector<double>& key) const {
    std::uint64_t h = 1469598103934665603ULL;
    for (const double value : key) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &value, sizeof bits);
      h = (h ^ bits) * 1099511628211ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

struct key_equal {
  bool operator()(const std::vector<double>& a, const std::vector<double>& b) const {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  }
};

using face_map = std::unordered_map<std::vector<double>, remembered_face, key_hash, key_equal>;

std::mutex memory_lock;
/// Used since the regeneration began, and in the one before.
face_map used_now;
face_map used_before;

std::int32_t steps_up_to(const BSP_node_type& node, const BSP_node_type* ancestor) {
  if (!ancestor) return 0;
  std::int32_t steps = 0;
  for (const BSP_node_type* up = &node; up && up != ancestor; up = up->parent) ++steps;
  return steps;
}

BSP_node_type* ancestor_at(BSP_node_type& node, std::int32_t steps) {
  if (steps == 0) return nullptr;
  BSP_node_type* up = &node;
  for (std::int32_t i = 0; i < steps && up; ++i) up = up->parent;
  return up;
}

}  // namespace

std::vector<double> BSP_face_key(const BSP_node_type& node, const vector_type0& plane) {
  std::vector<double> key{plane.x, plane.y, plane.z, plane.w};
  const BSP_node_type* child = &node;
  for (BSP_node_type* ancestor = node.parent; ancestor; child = ancestor, ancestor = ancestor->parent) {
    const vector_type0 e = BSP_node_equation(*ancestor);
    key.insert(key.end(), {e.x, e.y, e.z, e.w, ancestor->positive_child.get() == child ? 1.0 : -1.0});
  }
  return key;
}

bool BSP_recall_face(BSP_node_type& node, const std::vector<double>& key) {
  const std::lock_guard hold(memory_lock);
  auto found = used_now.find(key);
  if (found == used_now.end()) {
    auto before = used_before.find(key);
    if (before == used_before.end()) return false;
    found = used_now.insert(used_before.extract(before)).position;
  }
  const remembered_face& face = found->second;
  node.face_polygon = face.polygon;
  node.lines.clear();
  for (const remembered_line& line : face.lines) {
    node.lines.push_back({line.line, line.side, ancestor_at(node, line.steps_up)});
  }
  return true;
}

void BSP_remember_face(const BSP_node_type& node, std::vector<double> key) {
  remembered_face face{node.face_polygon, {}};
  for (const grens_lijn_type& line : node.lines) {
    face.lines.push_back({line.line, line.side, steps_up_to(node, line.ancestor)});
  }
  const std::lock_guard hold(memory_lock);
  used_now.insert_or_assign(std::move(key), std::move(face));
}

void BSP_age_remembered_faces() {
  const std::lock_guard hold(memory_lock);
  used_before = std::move(used_now);
  used_now = {};
}

}  // namespace sombrelk
