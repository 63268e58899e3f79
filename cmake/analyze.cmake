# SPDX-License-Identifier: MIT
# -DARB_ANALYZE=ON: every target of ours also goes through clang-tidy as it compiles, with the
# checks of .clang-tidy at the root, and a finding fails the build. GoogleTest's targets and moc's
# generated sources are not checked. Off by default: it takes about three times as long as a
# plain build (docs/testing.md), so it is run by hand, not by scripts/test.sh.
option(ARB_ANALYZE "Run clang-tidy (.clang-tidy's checks) on the project's sources as they compile" OFF)
if(ARB_ANALYZE)
  if(CMAKE_HOST_WIN32)
    message(FATAL_ERROR "ARB_ANALYZE runs clang-tidy through a bash script: use a Linux host")
  endif()
  find_program(ARB_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
  if(NOT ARB_CLANG_TIDY)
    message(FATAL_ERROR "ARB_ANALYZE needs clang-tidy; run: bash scripts/deps.sh clang-tidy")
  endif()
  # The compile commands are GCC's; clang does not know some of its warning options.
  set(ARB_CLANG_TIDY_COMMAND bash ${PROJECT_SOURCE_DIR}/cmake/clang_tidy_ours.sh
      ${PROJECT_BINARY_DIR} ${ARB_CLANG_TIDY} --quiet --extra-arg=-Wno-unknown-warning-option)
endif()

# One target of ours; called for each by arb_strict_warnings (cmake/strict_warnings.cmake).
function(arb_analyze target)
  if(ARB_ANALYZE)
    set_target_properties(${target} PROPERTIES
      CXX_CLANG_TIDY "${ARB_CLANG_TIDY_COMMAND}" C_CLANG_TIDY "${ARB_CLANG_TIDY_COMMAND}")
  endif()
endfunction()
