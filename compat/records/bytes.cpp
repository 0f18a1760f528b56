#include "compat/records/bytes.hpp"

#include <fmt/format.h>

#include "compat/errors.hpp"

namespace sombrelk {

void ByteSlice::fail_short(std::size_t count) const {
  throw recoverable_error(fmt::format("slice [0 .. {}] extends past source array of length {}", count, size()));
}

std::size_t ByteSlice::checked_count(long long count, std::size_t element_size) const {
  return count_that_fits(count, element_size, size());
}

std::size_t count_that_fits(long long count, std::size_t element_size, std::size_t room) {
  if (count < 0 || static_cast<std::size_t>(count) > room / element_size)
    throw recoverable_error(fmt::format("{} elements of {} bytes do not fit in {} bytes", count, element_size, room));
  return count;
}

}  // namespace sombrelk
