#include "platform/file_mapping.hpp"

#include <fcntl.h>
#include <sys/mman.h>

#include <cstdio>

#include "platform/file_access.hpp"

namespace sombrelk::platform {

file_mapping::file_mapping(std::string_view name, bool for_writing, std::size_t size) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(open_file(name, for_writing ? "a+b" : "rb"), std::fclose);
  if (!file) return;
  const auto present = static_cast<std::size_t>(file_size(file.get()).value_or(0));
  if (size == 0) size = present;
  // Touching a page that the disk has no room for would end the program, so the room is claimed now.
  if (size > present && (!for_writing || posix_fallocate(fileno(file.get()), 0, static_cast<off_t>(size)) != 0)) return;

  void* start =
      mmap(nullptr, size, for_writing ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fileno(file.get()), 0);
  if (start == MAP_FAILED) return;
  start_.reset(static_cast<char*>(start), [size](char* view) { munmap(view, size); });
  size_ = size;
}

}  // namespace sombrelk::platform
