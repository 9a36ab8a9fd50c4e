// A handle is the address of a small cell on the C heap, which all libraries share.
#include "platform/shared_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/system.h"

namespace quib::platform {
namespace {

struct Cell {
  void* memory;
  size_t size;
};

// Windows cannot give a 32-bit process more either.
constexpr size_t kLargestBlock = 0x7FFF0000;

Cell* CellOf(GlobalHandle block) { return reinterpret_cast<Cell*>(block); }

}  // namespace

GlobalHandle AllocateGlobal(uint32_t flags, size_t size) {
  const GlobalHandle block{reinterpret_cast<uintptr_t>(new Cell{})};
  if (ReallocateGlobal(block, size, flags) != GlobalHandle::kNone) return block;
  FreeGlobal(block);
  SetLastOsError(kErrorNotEnoughMemory);
  return GlobalHandle::kNone;
}

GlobalHandle ReallocateGlobal(GlobalHandle block, size_t size, uint32_t /*flags*/) {
  Cell* cell = CellOf(block);
  void* memory =
      size <= kLargestBlock ? std::realloc(cell->memory, std::max<size_t>(size, 1)) : nullptr;
  if (memory == nullptr) {
    SetLastOsError(kErrorNotEnoughMemory);
    return GlobalHandle::kNone;
  }
  *cell = {memory, size};
  return block;
}

void FreeGlobal(GlobalHandle block) {
  if (block == GlobalHandle::kNone) return;
  std::free(CellOf(block)->memory);
  delete CellOf(block);
}

void* LockGlobal(GlobalHandle block) {
  return block == GlobalHandle::kNone ? nullptr : CellOf(block)->memory;
}

void UnlockGlobal(GlobalHandle /*block*/) {}

size_t GlobalBlockSize(GlobalHandle block) {
  return block == GlobalHandle::kNone ? 0 : CellOf(block)->size;
}

// Two units in front of the text hold its length.
char16_t* AllocateWideString(std::u16string_view text) {
  if (text.empty()) return nullptr;
  auto* block = new char16_t[2 + text.size() + 1]{};
  const auto length = static_cast<uint32_t>(text.size());
  std::memcpy(block, &length, sizeof length);
  std::copy(text.begin(), text.end(), block + 2);
  return block + 2;
}

std::u16string_view ViewWideString(const char16_t* text) {
  if (text == nullptr) return {};
  uint32_t length = 0;
  std::memcpy(&length, text - 2, sizeof length);
  return {text, length};
}

void FreeWideString(char16_t* text) {  // NOLINT(readability-non-const-parameter)
  if (text != nullptr) delete[](text - 2);
}

}  // namespace quib::platform
