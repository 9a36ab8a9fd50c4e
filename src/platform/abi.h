// The spellings that make a declaration match the host's binary contract.
#pragma once

// QUIB_STDCALL   Arguments pushed right to left; the callee pops them.
// QUIB_REGISTER  The first three arguments in EAX, EDX and ECX, the rest pushed left to right; the
//                callee pops them. GCC pushes right to left, so the arguments after the third are
//                DECLARED IN REVERSE, on every target.
// QUIB_SYMBOL    Follows the declaration of a function that is imported or exported under a plain
//                name. On Windows a .def file must list that name as well.
// QUIB_EXPORT    Makes a C++ function visible outside its shared library.
#ifdef _WIN32
#define QUIB_STDCALL __attribute__((stdcall))
#define QUIB_REGISTER __attribute__((stdcall, regparm(3)))
#define QUIB_SYMBOL(name) __asm__("_" #name)
#define QUIB_EXPORT __attribute__((dllexport))
#else
#define QUIB_STDCALL
#define QUIB_REGISTER
#define QUIB_SYMBOL(name) __asm__(#name) __attribute__((visibility("default")))
#define QUIB_EXPORT __attribute__((visibility("default")))
#endif

// A layout check for a record that holds pointers, and so has its contract size on Win32 only.
#define QUIB_ASSERT_WIN32(condition) static_assert(!::quib::platform::kIsWin32 || (condition))

namespace quib::platform {

#ifdef _WIN32
inline constexpr bool kIsWin32 = true;
#else
inline constexpr bool kIsWin32 = false;
#endif

}  // namespace quib::platform
