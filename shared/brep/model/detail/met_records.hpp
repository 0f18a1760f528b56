#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

namespace sombrelk {

/// The records that a walk has met, in the order in which it met them, each once. A walk through a cell of the
/// subdivision meets a few dozen records, among which a look is quicker than a set: a set is kept beside them only
/// once there are more.
template <class Record>
class met_records {
 public:
  /// Whether the walk meets `record` for the first time; from now on it has met it.
  bool meet(Record* record) {
    if (set_.empty()) {
      if (std::ranges::find(in_order_, record) != in_order_.end()) return false;
      in_order_.push_back(record);
      if (in_order_.size() == looked_through) set_.insert(in_order_.begin(), in_order_.end());
      return true;
    }
    if (!set_.insert(record).second) return false;
    in_order_.push_back(record);
    return true;
  }

  /// Those met, in their order.
  std::vector<Record*> take() && { return std::move(in_order_); }

 private:
  static constexpr std::size_t looked_through = 32;

  std::vector<Record*> in_order_;
  std::unordered_set<const Record*> set_;
};

}  // namespace sombrelk
