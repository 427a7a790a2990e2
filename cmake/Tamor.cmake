# Helpers shared by every folder's CMakeLists.txt.

set(TAMOR_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# GCC 12 reports overlapping copies inside std::string concatenation at -O3 that cannot happen
# (its own bug 105329); the warning stays on for other compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TAMOR_WARNINGS -Wno-restrict)
endif()

# Precompiled headers: the headers nearly every file includes, parsed once per build rather
# than once per file. The libraries share one, the test suites another (with GoogleTest), and
# the simulator has its own with cpp-httplib. Each is built once and reused by every target of
# its kind, which all compile with the same flags.
# Off by default: with the sanitizers most of a file's time is code generation, and the
# measured saving was small (about a tenth on test files, less on library files).
option(TAMOR_PCH "Precompile the heaviest shared headers" OFF)
if(TAMOR_PCH)
  # A precompiled header is refused by a file compiled with other thread flags.
  add_compile_options(-pthread)
endif()
set(TAMOR_PCH_COMMON <nlohmann/json.hpp> <algorithm> <functional> <map> <memory> <optional> <string> <vector>)

function(tamor_pch_target name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  add_library(${name} STATIC "${CMAKE_SOURCE_DIR}/cmake/pch/Empty.cpp")
  # -pthread as every user of the header has it (CMake leaves the thread flag off the header's
  # own compile, and a header built without it is refused).
  target_compile_options(${name} PRIVATE ${TAMOR_WARNINGS} -pthread)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

if(TAMOR_PCH)
  tamor_pch_target(tamor_pch_library HEADERS ${TAMOR_PCH_COMMON} DEPS nlohmann_json::nlohmann_json Threads::Threads)
endif()

# Called once GoogleTest is found.
function(tamor_define_test_pch)
  if(TAMOR_PCH)
    tamor_pch_target(tamor_pch_test HEADERS <gtest/gtest.h> <gmock/gmock.h> ${TAMOR_PCH_COMMON}
      DEPS GTest::gtest GTest::gmock nlohmann_json::nlohmann_json Threads::Threads)
  endif()
endfunction()

# Unity build: each target's .cpp files are compiled in groups, several files to one compiler
# run. With the sanitizers most of a file's time goes to generating code for the same inline and
# template functions (the JSON library, GoogleTest, the standard library) that every file uses
# again; a group generates them once. Measured on a cold cache, a batch of eight library files
# took half the CPU time of the eight files apart, a batch of three test files five eighths.
# A group is one translation unit, so names with internal linkage (anonymous namespaces, statics)
# must be unique across the files of a target: name a file's helpers after what they are in that
# file. What a developer does when a clash appears is written in cmake/UnitySkips.cmake.
# -DTAMOR_UNITY=OFF builds file by file (e.g. to check that every file includes what it uses).
macro(tamor_enable_unity_build)
  if(TAMOR_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    # GCC warns when a test's fixture in an anonymous namespace is the base of a test class
    # outside it, for every file but the one compiled, which in a group is every file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      list(APPEND TAMOR_WARNINGS -Wno-subobject-linkage)
    endif()
  endif()
endmacro()

# The groups are stable as files come and go: a file's group is a hash of its path modulo the
# target's group count, and the count is a power of two (the smallest that keeps the average
# group at TAMOR_UNITY_GROUP_SIZE files or fewer). A new file joins one group and moves no other
# file; when the count doubles, each group only splits in two. So two files compiled apart
# never come together later, and a new clash always involves the file just added. (CMake's own
# batches follow the sorted file list, so one new file would shift every batch after it.)
set(TAMOR_UNITY_GROUP_SIZE 12 CACHE STRING "Average number of files per unity group, at most")

function(tamor_unity_group_target target)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(type ${target} TYPE)
  if(NOT unity OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|c)$" AND NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" NORMALIZE)
      list(APPEND files "${source}")
    endif()
  endforeach()
  list(LENGTH files count)
  set(groups 1)
  math(EXPR limit "${groups} * ${TAMOR_UNITY_GROUP_SIZE}")
  while(count GREATER limit)
    math(EXPR groups "${groups} * 2")
    math(EXPR limit "${groups} * ${TAMOR_UNITY_GROUP_SIZE}")
  endwhile()
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${file}")
    string(MD5 hash "${relative}")
    string(SUBSTRING "${hash}" 0 6 hash)
    math(EXPR group "0x${hash} % ${groups}")
    set_property(SOURCE "${file}" TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP "group${group}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# Called once every target exists: groups the files of every target below the root.
function(tamor_unity_group_all)
  if(NOT TAMOR_UNITY)
    return()
  endif()
  set(dirs "${CMAKE_SOURCE_DIR}")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      tamor_unity_group_target(${target})
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
  endwhile()
endfunction()

# tamor_library(<target> [DEPS <targets or pkg imported targets>...] [PCH <headers>...])
# Builds every .cpp below the calling folder (recursively) into a static library. PCH gives
# the library a precompiled header of its own (the shared one plus these headers).
# The repository root is the include root: #include "platform/core/RunLoop.h".
function(tamor_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;PCH" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${TAMOR_WARNINGS})
  target_compile_definitions(${target} PUBLIC TAMOR_RESOURCES_DIR="${TAMOR_RESOURCES_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(TAMOR_PCH AND ARG_PCH)
    target_compile_options(${target} PRIVATE -pthread)  # see tamor_pch_target
    target_precompile_headers(${target} PRIVATE ${TAMOR_PCH_COMMON} ${ARG_PCH})
  elseif(TAMOR_PCH)
    target_precompile_headers(${target} REUSE_FROM tamor_pch_library)
  endif()
endfunction()

# tamor_test(<name> SOURCES <files...> DEPS <targets...> [TIMEOUT seconds] [LABELS ...])
# One GoogleTest program registered as one CTest entry (each program runs as a whole,
# which keeps sanitizer start-up cost to one per suite).
function(tamor_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TAMOR_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock tamor_test_main)
  if(TAMOR_PCH)
    target_precompile_headers(${name} REUSE_FROM tamor_pch_test)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  if(ARG_TIMEOUT)
    # A suite given its own timeout runs long (the program runs, the tour): CTest starts the
    # costliest first, so on two cores a long one does not start last and run alone at the end.
    set_tests_properties(${name} PROPERTIES COST ${ARG_TIMEOUT})
  else()
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "TAMOR_SOURCE_DIR=${CMAKE_SOURCE_DIR};TAMOR_BINARY_DIR=${CMAKE_BINARY_DIR}")
  # Sanitizer settings for the uninstrumented libraries we call (fontconfig, GLib and Pango):
  # see the comments in the two files.
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  if(TAMOR_TSAN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/tsan.supp" "G_SLICE=always-malloc")
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# tamor_benchmark(<name> SOURCES <files...> DEPS <targets...>)
function(tamor_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TAMOR_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
