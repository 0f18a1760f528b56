#pragma once

#include <cstdint>
#include <optional>

#include "base/types/guid.hpp"

namespace sombrelk {

/// How damage cases find the ship's compartments. Cases know them by GUID, and the older files by ID number. Every
/// answer is none for something that the ship does not have.
class compartment_directory {
 public:
  virtual ~compartment_directory() = default;

  virtual std::optional<GUID_type> compartment_GUID(std::int32_t compartment_ID) const = 0;
  virtual std::optional<std::int32_t> compartment_ID(const GUID_type& compartment) const = 0;

  /// Subcompartment `number`, counted from 1 in the compartment's own order.
  virtual std::optional<GUID_type> subcompartment_GUID(std::int32_t compartment_ID, std::int32_t number) const = 0;
  /// The compartment that holds this subcompartment.
  virtual std::optional<std::int32_t> owner_ID(const GUID_type& subcompartment) const = 0;
};

}  // namespace sombrelk
