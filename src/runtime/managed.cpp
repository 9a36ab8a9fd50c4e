#include "runtime/managed.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/checked.h"

namespace quib {
namespace {

struct Header {
  int32_t references;
  int32_t length;
};
static_assert(sizeof(Header) == 8);

constexpr int32_t kBorrowed = -1;

Header* HeaderOf(void* block) { return static_cast<Header*>(block) - 1; }

void Release(void* block) {
  if (block == nullptr) return;
  const std::atomic_ref references(HeaderOf(block)->references);
  if (references != kBorrowed && --references == 0) std::free(HeaderOf(block));
}

void* Allocate(size_t length, size_t element_size) {
  const auto count = Narrow<int32_t>(length);
  void* memory = std::calloc(CheckedAdd(CheckedMul(length, element_size), sizeof(Header) + 1), 1);
  if (memory == nullptr) throw std::bad_alloc();
  return new (memory) Header{.references = 1, .length = count} + 1;
}

}  // namespace

size_t ManagedLength(const void* block) {
  return block == nullptr ? 0 : Narrow<size_t>((static_cast<const Header*>(block) - 1)->length);
}

void ResizeManaged(void*& block, size_t length, size_t element_size) {
  void* resized = nullptr;
  if (length > 0) {
    const size_t kept = std::min(length, ManagedLength(block));
    resized = Allocate(length, element_size);
    if (kept > 0) std::memcpy(resized, block, kept * element_size);
  }
  Release(block);
  block = resized;
}

char* NewManagedString(std::string_view text) {
  char* copy = nullptr;
  SetManagedLength(copy, text.size());
  std::copy(text.begin(), text.end(), copy);
  return copy;
}

void ReallocMem(void*& block, size_t size) {
  if (size == 0) {
    std::free(block);
    block = nullptr;
    return;
  }
  void* resized = std::realloc(block, size);
  if (resized == nullptr) throw std::bad_alloc();
  block = resized;
}

}  // namespace quib
