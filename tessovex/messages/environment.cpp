#include "tessovex/messages/environment.hpp"

#include <algorithm>
#include <cstdlib>

#include "tessovex/messages/report.hpp"

namespace tessovex {
namespace {

struct variable {
  int index;
  std::string_view name;
};

constexpr variable variables[] = {{0, "hullcentre"},
                                  {1, "qzt_db0_config"},
                                  {2, "hull_weld_name"},
                                  {3, "hull_weld_material"},
                                  {4, "hull_weld_thickness"},
                                  {5, "IGESPROJDB"},
                                  {6, "IGES_ENDPOINT"},
                                  {7, "ZIMPA_MACH_ID"},
                                  {8, "materiaal_code"},
                                  {9, "MAX_SECONDS_AGENT"},
                                  {10, "qztpath"},
                                  {11, "qztbin"},
                                  {12, "qzt_db0_config"},
                                  {13, "qztdb"},
                                  {14, "qztlanguage"},
                                  {15, "qztnorms"},
                                  {16, "qztstd"},
                                  {17, "VQTMP"},
                                  {18, "vqtmppath"},
                                  {19, "SHAPE_DB_TYPE"},
                                  {20, "ZIMPA_EXT_DB"},
                                  {21, "ZIMPA_CAM_SERVER_TOPIC"},
                                  {22, "ZIMPA_MACH_ID"},
                                  {23, "ZIMPA_NAPA_GMTOL"},
                                  {24, "NAPA"},
                                  {25, "NAPADB"},
                                  {26, "NAPAPROJDB"},
                                  {27, "NAPASYSDB"},
                                  {28, "NAPA_CONNECT"},
                                  {29, "NAPA_CURVE"},
                                  {30, "NAPA_ENDPOINT"},
                                  {31, "NAPA_GMTOL"},
                                  {32, "NAPA_LIMITS"},
                                  {33, "NAPA_LOG"},
                                  {34, "NAPA_SURFACE"},
                                  {35, "HUID_O_IN"},
                                  {36, "HUID_O_UIT_SB"},
                                  {37, "HUID_O_UIT_BB"},
                                  {38, "HUID_O_OND"},
                                  {39, "HUID_O_BOV"},
                                  {40, "HUID_O_AS"},
                                  {41, "HUID_O_VS"},
                                  {42, "SHELL_ZM_THICKNESS"},
                                  {43, "MATERIAAL_CODE_ZM"},
                                  {44, "qzt_participant_id"},
                                  {45, "codingpath"},
                                  {46, "COMPUTERNAME"},
                                  {47, "username"},
                                  {48, "qztcustomer"},
                                  {50, "SPE_RESOURCES"}};

}  // namespace

std::string_view environment_variable_name(int index) {
  const auto* found = std::ranges::find(variables, index, &variable::index);
  return found == std::end(variables) ? "" : found->name;
}

std::string get_environment_variable(int index, MessageReceiverBase& receiver) {
  const std::string name(environment_variable_name(index));
  if (name.empty()) {
    report_message(receiver, "Invalid environment variable.\n");
    return {};
  }
  if (const char* value = std::getenv(name.c_str())) return value;
  report_message(receiver, "Environment variable %s not available.\n", name);
  return {};
}

std::string get_environment_variable_silent(int index) {
  DummyMessageReceiver nobody;
  return get_environment_variable(index, nobody);
}

}  // namespace tessovex
