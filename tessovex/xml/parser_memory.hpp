#pragma once

#include <new>
#include <unordered_set>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/util/PlatformUtils.hpp>

namespace tessovex {

/// The memory of one parse and its document. What is not given back goes when this does: Xerces loses blocks when it
/// stops in the middle of a document type.
class parser_memory : public xercesc::MemoryManager {
 public:
  ~parser_memory() override {
    for (void* block : blocks_) ::operator delete(block);
  }

  void* allocate(XMLSize_t size) override { return *blocks_.insert(::operator new(size)).first; }

  void deallocate(void* block) override {
    blocks_.erase(block);
    ::operator delete(block);
  }

  MemoryManager* getExceptionMemoryManager() override { return xercesc::XMLPlatformUtils::fgMemoryManager; }

 private:
  std::unordered_set<void*> blocks_;
};

}  // namespace tessovex
