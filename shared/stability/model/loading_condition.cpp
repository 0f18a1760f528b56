/*
 * Ties a model's contents and results to it, sizes the storage kept per angle, and releases what
 * the model owns. Linking must precede `keep_message`, which writes into the list sized there, and
 * must be repeated when the model moves or gets more angles or contents.
 */
#include "stability/model/detail/loading_condition.hpp"

#include <algorithm>
#include <utility>

#include "settings/store.hpp"

namespace sombrelk {
namespace {

template <class Element>
void grow_to(std::vector<Element>& list, std::size_t size) {
  if (list.size() < size) list.resize(size);
}

}  // namespace

void link_contents_and_angles(HYDLIB_MVO_type& model) {
  // Place 1 serves the upright position even when no angles have been laid out.
  const std::int32_t last = std::max(model.MVO_aantal_hoeken, 1);
  for (std::int32_t index = 1; index <= last; ++index) {
    model.MVO_resultaten[index].MVO = &model;
    model.MVO_resultaten[index].index = index;
  }
  // One extra element, because angles count from 1 and place 0 stays unused.
  grow_to(model.MVO_meldingen, last + 1);
  for (HYDLIB_VO_type& content : model.MVO_VO_lijst) {
    content.MVO = &model;
    grow_to(content.perhoek_details, last + 1);
    if (content.afschenk_parameters) grow_to(content.afschenk_parameters->perhoek, last + 1);
  }
}

void keep_message(const HYDLIB_resultaat_per_hoek_type& record, std::string text, HYDLIB_message_kind kind) {
  auto& messages = record.MVO->MVO_meldingen;
  // A later message replaces the earlier one of the same angle.
  messages[checked_offset(record.index, messages.size())] = {std::move(text), kind};
}

void HYDLIB_release_MVO(HYDLIB_MVO_type& model) {
  // The flag is cleared as it is read, so releasing again does not pop twice.
  if (std::exchange(model.MVO_sg_gezet, false)) pop_specific_gravity();
  model.MVO_resultaten_golftop.clear();
  model.MVO_resultaten_golfdal.clear();
  for (HYDLIB_resultaat_per_hoek_type& record : model.MVO_resultaten) {
    record.azimuth_resultaten = nullptr;
    record.zwakste_as_tussenresultaten.reset();
  }
  model.MVO_automatische_hoeken.clear();
  model.MVO_afschenk_parameters.reset();
  model.MVO_eigen_objecten.clear();
  model.MVO_VO_lijst.clear();
}

}  // namespace sombrelk
