#pragma once

#include <cstdint>
#include <string>

namespace sombrelk {

inline constexpr std::int32_t maximum_number_of_boxes = 500;

/// The numbers with which a reply begins when it is not a success.
enum class ErrorCodes {
  error_reading_nr_of_boxes = 100,
  error_reading_box = 200,
  error_nr_of_boxes_exceeded = 300,
  error_reading_weight_and_cog = 400,
  error_evenwicht_niet_gevonden = 500,
  error_HYDLIB_prepareer_MVO = 600,
  error_HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken = 700,
  error_HYDLIB_vul_MVO_met_Ruvoinstellingen = 800,
};

/// Why a request did not succeed.
struct error_status {
  ErrorCodes code;
  std::int32_t line = 0;  ///< the line that could not be read, counted from 0; box k stands on line k
  std::string message;    ///< what the stability library reported
};

}  // namespace sombrelk
