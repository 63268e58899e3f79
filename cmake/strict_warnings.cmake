# SPDX-License-Identifier: MIT
# Every target of the project (the layers, the window, the tests, the benchmarks and the fuzz
# targets) builds with stricter warnings, as errors, so a narrowing conversion or a shadowed name
# cannot slip in anywhere: a test or a benchmark that converts carelessly hides the same faults as
# the code it measures. Third-party targets (GoogleTest built from its sources) keep their own
# flags. -DARB_WERROR=OFF keeps the warnings but lets them pass, for a compiler newer than the one
# the project is checked with.
option(ARB_WERROR "Treat warnings in the project's own targets as errors" ON)

# One target. A target may be named more than once (a folder names its own, the top-level walk
# then names all): the flags are added only the first time.
function(arb_strict_warnings target)
  get_target_property(done ${target} ARB_STRICT_WARNINGS)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES ARB_STRICT_WARNINGS ON)
  # -Wold-style-cast is for C++ only; the C stand-in board libraries of the tests get the rest.
  target_compile_options(${target} PRIVATE
    -Wshadow -Wconversion -Wsign-conversion -Wmissing-declarations
    $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast>
    $<$<BOOL:${ARB_WERROR}>:-Werror>)
  arb_analyze(${target}) # the same targets are the ones clang-tidy checks (cmake/analyze.cmake)
endfunction()

# Every compiled target defined in DIR and the folders below it that lie inside the project's
# sources; called once at the end of the top-level CMakeLists.txt, so a target added later cannot
# be forgotten.
function(arb_strict_warnings_below dir)
  get_directory_property(source_dir DIRECTORY ${dir} SOURCE_DIR)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source_dir}" NORMALIZE inside)
  if(NOT inside)
    return()
  endif()
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      arb_strict_warnings(${target})
    endif()
  endforeach()
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    arb_strict_warnings_below(${subdir})
  endforeach()
endfunction()
