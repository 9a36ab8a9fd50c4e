# Compiler and linker options for everything that is built here.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

if(WIN32)
  set(QUIB_OS win32)
  add_compile_definitions(WIN32_LEAN_AND_MEAN)
  # SSE2 rounds as the 64-bit build does. Callers keep the stack aligned to 4 bytes only, and the
  # error library walks frame pointers.
  add_compile_options(-msse2 -mfpmath=sse -mstackrealign -fno-omit-frame-pointer)
  add_link_options(-static)
else()
  set(QUIB_OS posix)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # A program must keep the companion libraries that only the module it loads will call.
  add_link_options(-pthread LINKER:--no-as-needed)
endif()

if(QUIB_SANITIZERS)
  # Objects from across the boundary have vtables, but not C++ ones.
  set(sanitize -fsanitize=${QUIB_SANITIZERS} -fno-sanitize=vptr -fno-sanitize-recover=all
               $<$<CXX_COMPILER_ID:Clang>:-fno-sanitize=function>)
  add_compile_options(${sanitize} -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(${sanitize})
endif()

add_library(quib_warnings INTERFACE)
target_compile_options(quib_warnings INTERFACE
  -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast -Woverloaded-virtual
  -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror
  # GCC 12 reports overlapping copies in sound std::string code (its bug 105329).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
