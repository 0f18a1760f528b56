#pragma once

// The compartment model as the stability library sees it: damage cases find compartments through the directory, and
// contents, tanks and flooding integrate the bodies of their subcompartments.

#include <cstdint>
#include <optional>

#include "layout/compartments/compartment.hpp"
#include "stability/contents/compartment_view.hpp"
#include "stability/damage/compartment_directory.hpp"

namespace sombrelk {

/// The subcompartments with their bodies, each its solid cut by the hull, brought up to date first. The bodies belong
/// to the shapes: the view holds for as long as the compartment and its shapes do not change.
compartment_view CP_compartment_view(CP_compartment_class& compartment);

/// The compartments of `CP_compartment_list`.
class layout_compartment_directory final : public compartment_directory {
 public:
  std::optional<GUID_type> compartment_GUID(std::int32_t compartment_ID) const override;
  std::optional<std::int32_t> compartment_ID(const GUID_type& compartment) const override;
  std::optional<GUID_type> subcompartment_GUID(std::int32_t compartment_ID, std::int32_t number) const override;
  std::optional<std::int32_t> owner_ID(const GUID_type& subcompartment) const override;
};

}  // namespace sombrelk
