# A fuzz target is one reader entry (LLVMFuzzerTestOneInput in its sources) and the corpus
# folder beside it: seed inputs and every input that once broke the reader. Every build replays
# the whole corpus as a suite; with clang and -DTAMOR_FUZZ=ON the entry is also built as a
# libFuzzer program, NAME_fuzzer (scripts/fuzz.sh NAME SECONDS runs it).
include_guard(GLOBAL)
option(TAMOR_FUZZ "Build the libFuzzer programs (needs clang)" OFF)

function(tamor_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(suite ${name}_fuzz_replay_tests)
  tamor_test(${suite} SOURCES ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplayTest.cpp ${ARG_SOURCES} DEPS ${ARG_DEPS})
  target_compile_definitions(${suite} PRIVATE TAMOR_FUZZ_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/corpus")
  if(TAMOR_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    target_include_directories(${name}_fuzzer PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${name}_fuzzer PRIVATE ${TAMOR_WARNINGS} -fsanitize=fuzzer,address,undefined)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_DEPS})
  endif()
endfunction()
