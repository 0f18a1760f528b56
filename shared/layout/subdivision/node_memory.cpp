// The memory of the subdivision's nodes. A regeneration makes two nodes for each split, tens of thousands, on the
// thread that inserts the planes, while the workers and the threads that let the splits taken out go free the nodes
// that it made before. From the general heap the inserting thread waited on the locks of the others' frees; the slots
// that the modeller's records take serve the nodes too: a thread makes its nodes in the slots that it freed, and the
// slots pass between threads a block's worth at a time. The blocks all of whose nodes went go back to the heap with
// those of the records (`release_free_record_blocks`).

#include <cstddef>
#include <new>

#include "brep/model/records.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

void* BSP_node_type::operator new(std::size_t size) {
#if SOMBRELK_RECORDS_ON_THE_HEAP
  return ::operator new(size);
#else
  if (size != sizeof(BSP_node_type)) return ::operator new(size);
  return detail::record_slots<BSP_node_type>().take();
#endif
}

// What is not in the slots goes back by the heap's delete without the size: not every compiler we build with declares
// the sized one by default.
void BSP_node_type::operator delete(void* memory, std::size_t size) noexcept {
  if (!memory) return;
#if SOMBRELK_RECORDS_ON_THE_HEAP
  (void)size;
  ::operator delete(memory);
#else
  if (size != sizeof(BSP_node_type)) {
    ::operator delete(memory);
    return;
  }
  detail::record_slots<BSP_node_type>().give(memory);
#endif
}

}  // namespace sombrelk
