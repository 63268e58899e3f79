# SPDX-License-Identifier: MIT
# The lower layers (table/, board/, output/, cli/) build with stricter warnings, as errors, so a
# narrowing conversion or a shadowed name cannot slip in. The window, tests, benchmarks and fuzz
# targets keep the project-wide set. -DARB_WERROR=OFF keeps the warnings but lets them pass, for a
# compiler newer than the one the project is checked with.
option(ARB_WERROR "Treat warnings in the lower layers as errors" ON)

function(arb_strict_warnings target)
  target_compile_options(${target} PRIVATE
    -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wmissing-declarations
    $<$<BOOL:${ARB_WERROR}>:-Werror>)
endfunction()
