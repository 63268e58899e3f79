# SPDX-License-Identifier: MIT
# Writes arb_version.h: the project's version, with `git describe` appended when the source is a
# git checkout. Run at every build, it rewrites the header only when the text changes, so a new
# commit rebuilds just what prints the version.
execute_process(
  COMMAND git describe --always --dirty
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE describe
  OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET
  RESULT_VARIABLE describe_failed)
set(version "${VERSION}")
if(NOT describe_failed AND describe)
  string(APPEND version "+${describe}")
endif()
set(text "// Generated at build time; do not edit.\n#pragma once\n#define ARB_VERSION \"${version}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUTPUT}" "${text}")
endif()
