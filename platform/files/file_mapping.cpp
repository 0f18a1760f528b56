#include "platform/files/file_mapping.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/file_access.hpp"

namespace sombrelk::platform {
namespace {

/// Touching a page that the disk has no room for would end the process, so the room is claimed now.
bool lengthen(int descriptor_number, std::size_t size) {
  do errno = posix_fallocate(descriptor_number, 0, static_cast<off_t>(size));
  while (errno == EINTR);
  return errno == 0;
}

}  // namespace

file_mapping::file_mapping(std::string_view name, bool for_writing, std::size_t size) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(open_file(name, for_writing ? "a+b" : "rb"), std::fclose);
  if (file) *this = file_mapping(fileno(file.get()), for_writing, size);
}

file_mapping::file_mapping(int descriptor_number, bool for_writing, std::size_t size) {
  struct stat status {};
  if (fstat(descriptor_number, &status) != 0) return;
  const auto present = static_cast<std::size_t>(status.st_size);
  if (size == whole_file) size = present;
  errno = EINVAL;  // for a reader who asks for more than there is
  if (size > present && !(for_writing && lengthen(descriptor_number, size))) return;

  void* start = mmap(nullptr, size, for_writing ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, descriptor_number, 0);
  if (start == MAP_FAILED) return;
  start_.reset(static_cast<char*>(start), [size](char* view) { munmap(view, size); });
  size_ = size;
}

}  // namespace sombrelk::platform
