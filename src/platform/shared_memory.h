// Memory that one library of the process may allocate and another free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quib {

// A block of movable global memory; 32 bits wide on Windows.
enum class GlobalHandle : uintptr_t { kNone = 0 };

namespace platform {

inline constexpr uint32_t kGlobalMovable = 2;
// What LastOsError answers, on every target, after an allocation that found no memory.
inline constexpr uint32_t kErrorNotEnoughMemory = 8;

// Both answer kNone on failure; a block that could not be resized stays as it was.
GlobalHandle AllocateGlobal(uint32_t flags, size_t size);
GlobalHandle ReallocateGlobal(GlobalHandle block, size_t size, uint32_t flags);
// Does nothing for kNone.
void FreeGlobal(GlobalHandle block);

// The address holds until the block is unlocked. Null for kNone.
void* LockGlobal(GlobalHandle block);
void UnlockGlobal(GlobalHandle block);
size_t GlobalBlockSize(GlobalHandle block);

// The system's wide strings: UTF-16 units behind their length. Null is the empty string.
char16_t* AllocateWideString(std::u16string_view text);
std::u16string_view ViewWideString(const char16_t* text);
void FreeWideString(char16_t* text);

}  // namespace platform
}  // namespace quib
