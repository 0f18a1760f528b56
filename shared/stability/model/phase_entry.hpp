#pragma once

#include "stability/model/loading_condition.hpp"

namespace sombrelk {

/// For the routines of the phases alone: they mark a model as having reached a phase, and change it in a later one.
struct model_phases {
  template <model_phase phase>
  static MVO_in_phase<phase> reached(HYDLIB_MVO_type& model) {
    return MVO_in_phase<phase>(model);
  }

  template <model_phase phase>
  static HYDLIB_MVO_type& model_of(const MVO_in_phase<phase>& in_phase) {
    return *in_phase.model_;
  }
};

}  // namespace sombrelk
