/*
 * Passes global blocks to the Windows global heap and wide strings to the BSTR functions, so that
 * other libraries in the process can free them with the same system calls.
 */
#include "platform/shared_memory.h"

#include <windows.h>

#include <oleauto.h>

#include <new>

namespace quib::platform {
namespace {

// Callers' flags and error codes go through untranslated, so the portable constants must equal the
// system's.
static_assert(kGlobalMovable == GMEM_MOVEABLE && kErrorNotEnoughMemory == ERROR_NOT_ENOUGH_MEMORY);

HGLOBAL Native(GlobalHandle block) { return reinterpret_cast<HGLOBAL>(block); }
GlobalHandle Handle(HGLOBAL block) { return GlobalHandle{reinterpret_cast<uintptr_t>(block)}; }

}  // namespace

GlobalHandle AllocateGlobal(uint32_t flags, size_t size) {
  return Handle(GlobalAlloc(flags, size));
}

GlobalHandle ReallocateGlobal(GlobalHandle block, size_t size, uint32_t flags) {
  return Handle(GlobalReAlloc(Native(block), size, flags));
}

void FreeGlobal(GlobalHandle block) {
  if (block != GlobalHandle::kNone) GlobalFree(Native(block));
}

void* LockGlobal(GlobalHandle block) {
  return block == GlobalHandle::kNone ? nullptr : GlobalLock(Native(block));
}

void UnlockGlobal(GlobalHandle block) {
  if (block != GlobalHandle::kNone) GlobalUnlock(Native(block));
}

size_t GlobalBlockSize(GlobalHandle block) {
  // GlobalSize may answer more than was asked for, since the system can round a block up.
  return block == GlobalHandle::kNone ? 0 : GlobalSize(Native(block));
}

char16_t* AllocateWideString(std::u16string_view text) {
  if (text.empty()) return nullptr;
  BSTR copy = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), text.size());
  // Null already means the empty string, so running out of memory has to be thrown.
  if (copy == nullptr) throw std::bad_alloc();
  return reinterpret_cast<char16_t*>(copy);
}

std::u16string_view ViewWideString(const char16_t* text) {
  // SysStringLen answers 0 for null, which makes an empty view. Otherwise it reads the stored
  // length, so zeros inside the text do not end it.
  return {text, SysStringLen(reinterpret_cast<BSTR>(const_cast<char16_t*>(text)))};
}

// SysFreeString ignores null, so the empty string needs no test.
void FreeWideString(char16_t* text) { SysFreeString(reinterpret_cast<BSTR>(text)); }

}  // namespace quib::platform
