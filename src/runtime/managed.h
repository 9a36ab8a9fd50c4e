// Managed strings and dynamic arrays, as they cross library boundaries.
//
// Either is a pointer to its first element, null when empty, with an Int32 length at -4 and an
// Int32 reference count at -8. A count of -1 marks a borrowed block, which is never written or
// freed. A zero byte follows the last element. The memory is the module's own, so other libraries
// size it only through the module's callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quib {

size_t ManagedLength(const void* block);

// Leaves `block` the only reference to `length` elements: the old ones as they were, byte for
// byte, and any new ones zero. A length of 0 releases it. On failure `block` stays as it was.
void ResizeManaged(void*& block, size_t length, size_t element_size);

template <class T>
void SetManagedLength(T*& block, size_t length) {
  void* raw = block;
  ResizeManaged(raw, length, sizeof(T));
  block = static_cast<T*>(raw);
}

// Gives up one reference and leaves `block` null.
template <class T>
void ReleaseManaged(T*& block) {
  SetManagedLength(block, 0);
}

// The caller releases the result.
char* NewManagedString(std::string_view text);

inline std::string_view ViewManagedString(const char* text) { return {text, ManagedLength(text)}; }

// Resizes a plain block of the module's heap; a size of 0 frees it and leaves `block` null.
void ReallocMem(void*& block, size_t size);

}  // namespace quib
