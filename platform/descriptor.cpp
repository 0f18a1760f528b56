#include "platform/descriptor.hpp"

#include <unistd.h>

namespace sombrelk::platform {

descriptor::~descriptor() {
  if (number_ >= 0) close(number_);
}

}  // namespace sombrelk::platform
