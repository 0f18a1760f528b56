#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "hull/bodies/detail/box_bounds.hpp"
#include "hull/volume_moments.hpp"

namespace sombrelk {

class body;
struct model_record;

/// The handle of an integration model: a registered body, which never changes. Models are made, used and released on
/// any thread; only making and releasing take a lock. A handle is never reused, and using one that is empty or whose
/// model was released is a program error.
class integ_model {
 public:
  integ_model() = default;
  explicit integ_model(std::weak_ptr<const model_record> record) : record_(std::move(record)) {}

  /// Whether the handle names a model that has not been released.
  explicit operator bool() const { return !record_.expired(); }

  /// The model's body, which stays valid for as long as it is held, even if the model is released meanwhile.
  std::shared_ptr<const body> shape() const;

  /// The models that a composed model was made of; none for a simple one.
  std::vector<integ_model> parts() const;

  friend bool operator==(const integ_model& a, const integ_model& b) {
    return !a.record_.owner_before(b.record_) && !b.record_.owner_before(a.record_);
  }

 private:
  friend class model_list;
  std::shared_ptr<const model_record> record() const;

  std::weak_ptr<const model_record> record_;
};

/// Whether a model counts in the process-wide `integ_maximum_weight`.
enum class model_role { buoyant, compartment };

/// Registers any body as a model.
integ_model integ_register_model(std::shared_ptr<const body> shape, model_role role);

/// A box whose volume counts `factor` times.
integ_model integ_create_box(const box_bounds& bounds, double factor = 1, model_role role = model_role::buoyant);

/// One buoyant model of many boxes: the same sum as composing a model of each, but far quicker to make and to
/// integrate.
integ_model integ_create_boxes(std::span<const box_bounds> boxes);

/// The sum of `parts`, so that what overlaps counts twice. The parts are released with it.
integ_model integ_compose_model(std::span<const integ_model> parts);

/// Releases a model and its parts. There is nothing to do for a handle that names no model.
void integ_release_model(const integ_model& model);

/// Releases the models of every thread.
void integ_release_all_models();

/// The whole volume of every registered buoyant model together.
volume_moments volume_of_buoyant_models();

/// Owns a model, and releases it when it goes.
class owned_model {
 public:
  owned_model() = default;
  explicit owned_model(integ_model model) : model_(std::move(model)) {}
  owned_model(owned_model&& other) noexcept = default;
  owned_model& operator=(owned_model other) noexcept {
    std::swap(model_, other.model_);
    return *this;
  }
  ~owned_model() { integ_release_model(model_); }

  const integ_model& get() const { return model_; }
  operator const integ_model&() const { return model_; }

 private:
  integ_model model_;
};

}  // namespace sombrelk
