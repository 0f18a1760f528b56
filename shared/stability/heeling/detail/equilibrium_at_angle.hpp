#pragma once

#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {

enum class trim_source {
  model,   ///< free, or fixed at the upright trim, as the model says
  record,  ///< the record's trim is imposed
};

/// Floats a prepared model at `heel`, to the side of the record's `teken`, and fills in the record. The search starts
/// from the record's draught and trim, if that draught is defined.
///
/// The upright angle, `is_equilibrium_record`, comes first: it chooses the side of heel where that is left open, and
/// writes its outcome to the model. Any other angles may then be calculated at once, unless the ship may hang.
void zoek_evenwicht_op_hoek(HYDLIB_MVO_type& model, double heel, bool is_equilibrium_record,
                            HYDLIB_resultaat_per_hoek_type& record, trim_source trim = trim_source::model);

}  // namespace sombrelk
