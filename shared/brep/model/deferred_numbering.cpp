#include "brep/model/deferred_numbering.hpp"

#include <algorithm>
#include <array>

#include "base/threads/parallel_for.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/walks.hpp"
#include "compat/errors.hpp"

namespace sombrelk {
namespace {

/// The first stand-in: far above any number that a counter gives out before it has counted a billion records.
constexpr int32_t first_stand_in = 0x60000000;
/// A batch of deferred work may begin while every counter stays below this, so that neither its stand-ins nor the
/// real numbers drawn for them reach the stand-ins of the next batch.
constexpr int32_t deferrable_below = 0x40000000;

constinit thread_local deferred_numbers* deferring = nullptr;

/// The counters whose numbers can be deferred, in the order of the kinds that a draw notes.
constexpr std::size_t counter_kinds = 6;
std::array<number_counter*, counter_kinds> deferrable_counters() {
  return {&numbering.solids, &numbering.faces,  &numbering.vertices,
          &numbering.lines,  &numbering.chains, &solid_serial_counter()};
}

uint8_t kind_of(const number_counter& counter) {
  const std::array<number_counter*, counter_kinds> counters = deferrable_counters();
  const auto at = std::find(counters.begin(), counters.end(), &counter);
  require(at != counters.end(), "only the modeller's own counters give numbers that can be deferred");
  return static_cast<uint8_t>(at - counters.begin());
}

}  // namespace

deferred_numbers* deferred_numbers::of_this_thread() { return deferring; }

int32_t deferred_numbers::stand_in(int32_t requested, number_counter& counter) {
  // A cut of a convex cell draws some forty numbers.
  if (kinds_.empty()) kinds_.reserve(64);
  const auto index = static_cast<int32_t>(kinds_.size());
  kinds_.push_back(kind_of(counter));
  if (requested < 0) return first_stand_in + index;
  requested_.push_back({index, requested});
  return requested;
}

void deferred_numbers::made(solid_type* solid) { made_.push_back(solid); }

bool deferred_numbers::forget(solid_type* solid) {
  const auto at = std::find(made_.begin(), made_.end(), solid);
  if (at == made_.end()) return false;
  made_.erase(at);
  return true;
}

bool deferred_numbers::possible() {
  for (const number_counter* counter : deferrable_counters()) {
    const int32_t next = *counter;
    if (next < 0 || next >= deferrable_below) return false;
  }
  return true;
}

void deferred_numbers::commit() {
  const std::array<number_counter*, counter_kinds> counters = deferrable_counters();
  std::vector<int32_t> real;
  real.reserve(kinds_.size());
  auto asked = requested_.begin();
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    int32_t requested = no_number;
    if (asked != requested_.end() && asked->index == static_cast<int32_t>(i)) requested = (asked++)->requested;
    real.push_back(next_number(requested, *counters[kinds_[i]]));
  }
  renumber(real);
  link_and_forget();
}

void deferred_numbers::commit_in_order(std::span<deferred_numbers> all) {
  // Without a number asked for, each counter gives one number after another: the first that a piece of work draws is
  // where the counter stood, plus what the work before it drew of that counter. With one, in turn.
  if (std::ranges::any_of(all, [](const deferred_numbers& deferred) { return !deferred.requested_.empty(); })) {
    for (deferred_numbers& deferred : all) deferred.commit();
    return;
  }
  std::vector<std::array<int32_t, counter_kinds>> first(all.size());
  std::array<int32_t, counter_kinds> drawn{};
  for (std::size_t j = 0; j < all.size(); ++j) {
    first[j] = drawn;
    for (const uint8_t kind : all[j].kinds_) ++drawn[kind];
  }
  const std::array<number_counter*, counter_kinds> counters = deferrable_counters();
  std::array<int32_t, counter_kinds> start{};
  for (std::size_t k = 0; k < counter_kinds; ++k)
    start[k] = counters[k]->fetch_add(drawn[k], std::memory_order_relaxed);
  parallel_for(all.size(), [&](std::size_t j) {
    std::array<int32_t, counter_kinds> next = first[j];
    std::vector<int32_t> real;
    real.reserve(all[j].kinds_.size());
    for (const uint8_t kind : all[j].kinds_) real.push_back(start[kind] + next[kind]++);
    all[j].renumber(real);
  });
  for (deferred_numbers& deferred : all) deferred.link_and_forget();
}

void deferred_numbers::renumber(const std::vector<int32_t>& real) {
  const auto renumber = [&real](int32_t& number) {
    const int64_t index = int64_t{number} - first_stand_in;
    if (index >= 0 && index < std::ssize(real)) number = real[static_cast<std::size_t>(index)];
  };
  for (solid_type* solid : made_) {
    renumber(solid->number);
    renumber(solid->serial);
    for (face_type* face : faces_of(solid)) {
      renumber(face->number);
      renumber(face->solid_serial);
    }
    for (vertex_type* vertex : vertices_of(solid)) renumber(vertex->number);
    for (line_type* line : lines_of(solid)) {
      renumber(line->number);
      for (line_keten_type* chain : chains_of(line)) renumber(chain->number);
    }
  }
}

void deferred_numbers::link_and_forget() {
  for (solid_type* solid : made_) link_made_solid(solid);
  kinds_.clear();
  requested_.clear();
  made_.clear();
}

numbering_deferred::numbering_deferred(deferred_numbers& numbers) : outer_(deferring) { deferring = &numbers; }

numbering_deferred::~numbering_deferred() { deferring = outer_; }

}  // namespace sombrelk
