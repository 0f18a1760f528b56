#include "layout/subdivision/detail/face_memory.hpp"

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "compat/errors.hpp"

namespace sombrelk {

namespace {

struct remembered_face {
  std::shared_ptr<const Tpoly_polygon> polygon;  ///< the one that the node which made it has, while the node lasts
  std::int32_t ancestors = 0;                    ///< that its clipping went through
};

/// One step of a path: an ancestor's plane, bit for bit, the side of it that the path goes on, and the path above. A
/// step of neither side is none, which marks a free place in the tables of steps.
struct path_step {
  std::array<std::uint64_t, 4> plane{};
  std::int64_t side = 0;
  std::int64_t above = 0;

  bool operator==(const path_step&) const = default;
};

std::uint64_t mixed(std::uint64_t h, std::uint64_t bits) { return (h ^ bits) * 1099511628211ULL; }

std::size_t hash_of(const std::array<std::uint64_t, 4>& plane, std::uint64_t h) {
  for (const std::uint64_t bits : plane) h = mixed(h, bits);
  return static_cast<std::size_t>(h ^ (h >> 32));
}

struct step_place {
  std::uint64_t operator()(const path_step& step) const {
    const std::size_t h =
        hash_of(step.plane, mixed(mixed(1469598103934665603ULL, static_cast<std::uint64_t>(step.above)),
                                  static_cast<std::uint64_t>(step.side)));
    return static_cast<std::uint64_t>(h) * flat_table_spreading_factor;
  }
};

struct number_place {
  std::uint64_t operator()(std::int64_t number) const {
    return static_cast<std::uint64_t>(number) * flat_table_spreading_factor;
  }
};

/// It cannot throw, so the maps keep no hash beside each face: they find it again from the key.
struct key_hash {
  std::size_t operator()(const BSP_face_key_type& key) const noexcept {
    return hash_of(key.plane, mixed(1469598103934665603ULL, static_cast<std::uint64_t>(key.path)));
  }
};

/// Bit for bit, so that -0 and 0 are two planes as they may give two faces.
std::array<std::uint64_t, 4> bits_of(const vector_type0& plane) {
  std::array<std::uint64_t, 4> bits{};
  const double values[4] = {plane.x, plane.y, plane.z, plane.w};
  std::memcpy(bits.data(), values, sizeof values);
  return bits;
}

using face_map = std::unordered_map<BSP_face_key_type, remembered_face, key_hash>;

/// The faces kept, in parts by their keys, each part with its own lock: the workers that make a plane's faces look
/// theirs up side by side, and one lock for all of them had them wait for each other.
struct face_shard {
  std::mutex lock;
  /// Used since the regeneration began, and in the one before.
  face_map used_now;
  face_map used_before;
};
constexpr std::size_t shard_count = 64;
std::array<face_shard, shard_count> shards;

face_shard& shard_of(const BSP_face_key_type& key) {
  // The low bits of the maps' hash choose the bucket within a part; the high bits choose the part.
  return shards[(key_hash{}(key) >> 40) % shard_count];
}

/// Held while the numbers of the paths are read or drawn.
std::mutex memory_lock;
/// Every path that a kept face or a face keyed since the last ageing has, by its steps. The numbers start from 1: none
/// is 0, which marks a free place. Only the ageing reads the steps by their numbers, and finds them from here then:
/// kept by their numbers too, each new path would write a second table.
flat_table<path_step, std::int64_t, step_place> path_numbers;
std::int64_t last_path_number = 0;

/// The number of the path from the node up to the root, made where it is new.
std::int64_t path_of(const BSP_node_type& node) {
  // The steps are read from the tree before the lock, from the root down.
  std::vector<path_step> steps;
  for (const BSP_node_type* child = &node; child->parent; child = child->parent) {
    BSP_node_type& parent = *child->parent;
    steps.push_back({bits_of(BSP_node_equation(parent)), parent.positive_child.get() == child ? 1 : -1, 0});
  }
  const std::lock_guard hold(memory_lock);
  std::int64_t path = 0;
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
    step->above = path;
    const auto [number, added] = path_numbers.try_emplace(*step, last_path_number + 1);
    path = number;
    if (added) ++last_path_number;
  }
  return path;
}

/// The paths that the kept faces have, with those above them, stay; the others go.
void forget_unused_paths() {
  flat_table<std::int64_t, path_step, number_place> path_steps;
  path_steps.reserve(path_numbers.size());
  path_numbers.for_each(
      [&path_steps](const path_step& step, std::int64_t number) { path_steps.try_emplace(number, step); });
  flat_table<std::int64_t, bool, number_place> kept;
  for (face_shard& shard : shards) {
    const std::lock_guard hold(shard.lock);
    for (const face_map* faces : {&shard.used_now, &shard.used_before}) {
      for (const auto& entry : *faces) {
        for (std::int64_t path = entry.first.path; path != 0 && kept.try_emplace(path, true).second;) {
          const path_step step = path_steps.find(path);
          require(step.side != 0, "every kept path has its steps");
          path = step.above;
        }
      }
    }
  }
  // The table is made again with the kept paths alone, which is quicker than taking the others out one by one.
  flat_table<path_step, std::int64_t, step_place> numbers_kept;
  numbers_kept.reserve(kept.size());
  path_numbers.for_each([&](const path_step& step, std::int64_t number) {
    if (kept.contains(number)) numbers_kept.try_emplace(step, number);
  });
  path_numbers = std::move(numbers_kept);
}

}  // namespace

std::int32_t BSP_known_level(const BSP_node_type& node, BSP_known_levels& known) {
  if (node.is_leaf()) return -1;
  // Called for every split: the chain, mostly the node alone, keeps its room from one call to the next.
  thread_local std::vector<const BSP_node_type*> chain;
  chain.clear();
  std::int32_t level = 0;
  for (const BSP_node_type* up = &node; up->parent; up = up->parent) {
    if (const std::int32_t found = known.find(up); found != 0) {
      level = found;
      break;
    }
    chain.push_back(up);
  }
  for (auto step = chain.rbegin(); step != chain.rend(); ++step) known.try_emplace(*step, ++level);
  return level;
}

BSP_face_key_type BSP_face_key(const BSP_node_type& node, const vector_type0& plane) {
  return {bits_of(plane), path_of(node)};
}

std::optional<std::int32_t> BSP_recall_face(BSP_node_type& node, const BSP_face_key_type& key) {
  face_shard& shard = shard_of(key);
  const std::lock_guard hold(shard.lock);
  auto found = shard.used_now.find(key);
  if (found == shard.used_now.end()) {
    auto before = shard.used_before.find(key);
    if (before == shard.used_before.end()) return std::nullopt;
    found = shard.used_now.insert(shard.used_before.extract(before)).position;
  }
  node.face_polygon = found->second.polygon;
  return found->second.ancestors;
}

void BSP_remember_face(const BSP_node_type& node, const BSP_face_key_type& key, std::int32_t ancestors) {
  remembered_face face{node.face_polygon, ancestors};
  face_shard& shard = shard_of(key);
  const std::lock_guard hold(shard.lock);
  shard.used_now.insert_or_assign(key, std::move(face));
}

void BSP_age_remembered_faces() {
  const std::lock_guard hold(memory_lock);
  for (face_shard& shard : shards) {
    const std::lock_guard hold_shard(shard.lock);
    shard.used_before = std::move(shard.used_now);
    shard.used_now = {};
  }
  forget_unused_paths();
}

BSP_face_memory_count BSP_remembered_faces() {
  const std::lock_guard hold(memory_lock);
  std::size_t faces = 0;
  for (face_shard& shard : shards) {
    const std::lock_guard hold_shard(shard.lock);
    faces += shard.used_now.size() + shard.used_before.size();
  }
  return {faces, path_numbers.size()};
}

}  // namespace sombrelk
