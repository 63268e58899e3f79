# SPDX-License-Identifier: MIT
# The target arb_version gives `#include "arb_version.h"` and its macro ARB_VERSION, e.g.
# "0.2.0+d812b6a", kept current with the checkout at every build.
set(ARB_VERSION_DIR "${PROJECT_BINARY_DIR}/generated")
add_custom_target(arb_version_header
  BYPRODUCTS "${ARB_VERSION_DIR}/arb_version.h"
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${ARB_VERSION_DIR}/arb_version.h -P ${CMAKE_CURRENT_LIST_DIR}/write_version.cmake
  COMMENT "Version header"
  VERBATIM)
add_library(arb_version INTERFACE)
target_include_directories(arb_version INTERFACE "${ARB_VERSION_DIR}")
add_dependencies(arb_version arb_version_header)
