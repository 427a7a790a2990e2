# Files compiled on their own rather than in a unity group (see tamor_enable_unity_build in
# Tamor.cmake). Included after every folder, so the targets exist.
#
# When a clash appears. The unity build (on in CI, -DTAMOR_UNITY=ON elsewhere) compiles the
# files of a target in groups, each group one translation unit, so a name with internal linkage
# (a helper or type in an anonymous namespace, a file-scope constant or static) must be unique
# among the files of its group. A clash fails to compile with "redefinition of ...", "reference
# to ... is ambiguous" or "ambiguating new declaration of ..." while building
# <build>/<folder>/CMakeFiles/<target>.dir/Unity/unity_group<n>_cxx.cxx; that file lists the
# files of the group. The groups are stable (a file's group is a hash of its path), so the clash
# involves a file you added or one whose file-local names you changed:
#  1. Rename the file-local name in your file, after what it is there: `kPhotosNetworkAvailable`,
#     `answerText`, `makePostLabel`, not `kNetworkAvailable2`. Renaming only in the file you
#     touched leaves the other file, and other branches editing it, alone.
#  2. Where the name cannot be renamed cheaply (a macro, code generated or copied from elsewhere),
#     compile the file on its own with a line below, saying why.
# Check with a unity build of the target (build-unity below is any build folder):
#   cmake -S . -B build-unity -G Ninja -DTAMOR_UNITY=ON ... && ninja -C build-unity <target>
# and with the ordinary build, which compiles every file alone.

# tamor_unity_skip(<folder> <file>...): folder from the repository root, files from the folder.
function(tamor_unity_skip folder)
  if(folder MATCHES "^tests/" AND NOT TAMOR_TESTS)
    return()
  endif()
  set(files "")
  foreach(file IN LISTS ARGN)
    list(APPEND files "${CMAKE_SOURCE_DIR}/${folder}/${file}")
  endforeach()
  set_source_files_properties(${files} DIRECTORY "${CMAKE_SOURCE_DIR}/${folder}"
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

if(NOT TAMOR_UNITY)
  return()
endif()

# No file needs compiling on its own today.
