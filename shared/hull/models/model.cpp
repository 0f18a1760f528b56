/*
 * Keeps the process-wide registry of integration models. Making a model stores a record in a
 * locked list that owns it, and the handle holds a weak pointer to that record. Using a handle
 * locks the pointer for as long as needed, so a release elsewhere cannot free a body in use.
 * Releasing takes a record and its parts off the list, and the handle expires once the last user
 * lets go.
 */
#include "hull/models/model.hpp"

#include <list>
#include <mutex>
#include <vector>

#include "compat/errors.hpp"
#include "hull/bodies/detail/box_body.hpp"
#include "hull/bodies/detail/composed_body.hpp"

namespace sombrelk {

using model_records = std::list<std::shared_ptr<const model_record>>;

// Shape, role and parts do not change after registration, so a reader that holds the record needs
// no lock for them.
struct model_record {
  std::shared_ptr<const body> shape;
  model_role role;
  std::vector<integ_model> parts;

  // These two are the list's, under its lock.
  model_records::iterator place;
  // False once the record is off the list, when `place` may no longer be used to splice from
  // `records_`. Mutable because the list holds const records.
  mutable bool listed = true;
};

/// Owns every model, in the order of their making. Memory is taken and given back outside the lock.
class model_list {
 public:
  /// Never destroyed, so that models may be released at any stage of the program's end.
  static model_list& instance() {
    static model_list& list = *new model_list;
    return list;
  }

  integ_model add(std::shared_ptr<const body> shape, model_role role, std::vector<integ_model> parts = {}) {
    const auto record = std::make_shared<model_record>(model_record{std::move(shape), role, std::move(parts)});
    model_records added{record};
    // Splicing moves the node without copying it, so this iterator, taken from the local list,
    // stays valid in `records_`.
    record->place = added.begin();
    const std::scoped_lock lock(mutex_);
    records_.splice(records_.end(), added);
    return integ_model(record);
  }

  void release(const integ_model& model) {
    if (!model) return;
    // Declared before the lock, so it is destroyed after the mutex is freed.
    model_records released;
    const std::scoped_lock lock(mutex_);
    unlist(model, released);
  }

  void release_all() {
    model_records released;
    const std::scoped_lock lock(mutex_);
    // Another thread may still hold one of these records; the cleared flag stops a later release
    // from splicing by its old place.
    for (const auto& record : records_) record->listed = false;
    released.swap(records_);
  }

  volume_moments buoyant_volume() {
    volume_moments sum;
    const std::scoped_lock lock(mutex_);
    for (const auto& record : records_) {
      if (record->role == model_role::buoyant) sum += record->shape->whole();
    }
    return sum;
  }

 private:
  // The caller must hold `mutex_`. A part that was already released by itself, or that occurs
  // twice among the parts, is skipped.
  void unlist(const integ_model& model, model_records& released) {
    const auto record = model.record_.lock();
    if (!record || !record->listed) return;
    record->listed = false;
    released.splice(released.end(), records_, record->place);
    for (const integ_model& part : record->parts) unlist(part, released);
  }

  std::mutex mutex_;
  model_records records_;
};

std::shared_ptr<const model_record> integ_model::record() const {
  auto record = record_.lock();
  require(record != nullptr, "The handle names no integration model");
  return record;
}

std::shared_ptr<const body> integ_model::shape() const { return record()->shape; }

std::vector<integ_model> integ_model::parts() const { return record()->parts; }

integ_model integ_register_model(std::shared_ptr<const body> shape, model_role role) {
  require(shape != nullptr);
  return model_list::instance().add(std::move(shape), role);
}

integ_model integ_create_box(const box_bounds& bounds, double factor, model_role role) {
  return integ_register_model(std::make_shared<box_body>(std::span(&bounds, 1), factor), role);
}

integ_model integ_create_boxes(std::span<const box_bounds> boxes) {
  return integ_register_model(std::make_shared<box_body>(boxes), model_role::buoyant);
}

integ_model integ_compose_model(std::span<const integ_model> parts) {
  std::vector<std::shared_ptr<const body>> shapes;
  shapes.reserve(parts.size());
  for (const integ_model& part : parts) shapes.push_back(part.shape());
  // Its parts are already counted, each by its own role.
  return model_list::instance().add(std::make_shared<composed_body>(std::move(shapes)), model_role::compartment,
                                    {parts.begin(), parts.end()});
}

void integ_release_model(const integ_model& model) { model_list::instance().release(model); }

void integ_release_all_models() { model_list::instance().release_all(); }

volume_moments volume_of_buoyant_models() { return model_list::instance().buoyant_volume(); }

}  // namespace sombrelk
