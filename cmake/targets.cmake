# One function for each kind of target. A target is built from all the sources in its folder, and in
# that folder's win32/ or posix/.

function(quib_sources_in folder result)
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp" "${folder}/${QUIB_OS}/*.cpp")
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

# A layer of the module: src/<name>/ becomes quib_<name>.
function(quib_layer name)
  cmake_parse_arguments(arg "" "" "USES" ${ARGN})
  quib_sources_in(${name} sources)
  add_library(quib_${name} STATIC ${sources})
  target_include_directories(quib_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  list(TRANSFORM arg_USES PREPEND quib_)
  target_link_libraries(quib_${name} PUBLIC ${arg_USES} PRIVATE quib_warnings)
endfunction()

# Lets a layer call a companion library that is not at hand. On Windows the names in the .def file
# become imports; elsewhere they stay undefined until the module is loaded.
function(quib_imports layer def_file)
  if(NOT WIN32)
    return()
  endif()
  cmake_path(GET def_file STEM name)
  set(archive "${CMAKE_CURRENT_BINARY_DIR}/lib${name}_imports.a")
  add_custom_command(
    OUTPUT "${archive}"
    COMMAND ${CMAKE_DLLTOOL} --input-def "${CMAKE_CURRENT_SOURCE_DIR}/${def_file}"
            --output-lib "${archive}" --temp-prefix ${name}
    DEPENDS ${def_file})
  add_custom_target(${name}_imports DEPENDS "${archive}")
  add_dependencies(quib_${layer} ${name}_imports)
  target_link_libraries(quib_${layer} PUBLIC "${archive}")
endfunction()

# A library for the host to load: <name>.dll or <name>.so. It exports what src/quib/exports.def
# lists and nothing else. What it LINKS must hold the host frame, and define OnLoad and OnUnload.
function(quib_module name)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  set(exports "${PROJECT_SOURCE_DIR}/src/quib/exports.def")
  add_library(${name} SHARED $<TARGET_OBJECTS:quib_entry>)
  set_target_properties(${name} PROPERTIES PREFIX "")
  target_link_libraries(${name} PRIVATE ${arg_LINKS})
  if(WIN32)
    # Linked in whole, ahead of the runtime that needs it, so that the library loads on Windows XP.
    target_sources(${name} PRIVATE "${exports}" "${PROJECT_SOURCE_DIR}/cmake/win32/xp_runtime.cpp")
    # Both lead to src/platform/entry/win32.cpp, which tidies up after the C++ runtime.
    target_link_options(${name} PRIVATE LINKER:--entry=_LibraryEntry@12,--wrap=_imp__TlsAlloc@0)
    return()
  endif()
  # A single exported "unique" symbol of the standard library would keep dlclose from unloading.
  file(STRINGS "${exports}" names REGEX "@")
  list(TRANSFORM names REPLACE " *([A-Za-z0-9]+) @.*" "\\1")
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
  file(GENERATE OUTPUT "${script}" CONTENT "{ global: ${names}; local: *; };\n")
  list(TRANSFORM names PREPEND "LINKER:--require-defined=")
  target_link_options(${name} PRIVATE "LINKER:--version-script=${script}" ${names})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${exports}")
endfunction()

# Code outside the module, which includes by paths from the top: "sim/host/host.h".
function(quib_outside target)
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARGN} PRIVATE quib_warnings)
endfunction()

# A stand-in that is linked into the program that uses it: sim/<name>/ becomes sim_<name>.
function(quib_stand_in name)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  quib_sources_in(${name} sources)
  add_library(sim_${name} STATIC ${sources})
  quib_outside(sim_${name} ${arg_LINKS})
endfunction()

# The stand-in for a companion library: sim/<name>/ becomes sim_<name>, the file <name>.dll or
# <name>.so. EXPORTS is the .def file of its entry points.
function(quib_companion name)
  cmake_parse_arguments(arg "" "EXPORTS" "LINKS" ${ARGN})
  quib_sources_in(${name} sources)
  add_library(sim_${name} SHARED ${sources} $<$<BOOL:${WIN32}>:${arg_EXPORTS}>)
  set_target_properties(sim_${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  quib_outside(sim_${name} quib_runtime ${arg_LINKS})
endfunction()

# tests/<name>/ becomes one program and one CTest test: starting a program under Wine is slow.
function(quib_test name)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  quib_sources_in(${name} sources)
  add_executable(${name}_test ${sources})
  quib_outside(${name}_test ${arg_LINKS} test_support)
  add_test(NAME ${name} COMMAND ${name}_test --gtest_brief=1
           WORKING_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# bench/<name>_bench.cpp.
function(quib_benchmark name)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  add_executable(${name}_bench ${name}_bench.cpp)
  quib_outside(${name}_bench ${arg_LINKS} bench_support)
endfunction()

# fuzz/<name>_fuzzer.cpp; its first inputs are in fuzz/seeds/<name>/.
function(quib_fuzzer name)
  cmake_parse_arguments(arg "" "" "LINKS" ${ARGN})
  add_executable(${name}_fuzzer ${name}_fuzzer.cpp)
  quib_outside(${name}_fuzzer ${arg_LINKS})
  target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
endfunction()
