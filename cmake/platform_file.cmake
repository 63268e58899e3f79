# SPDX-License-Identifier: MIT
# What differs between Linux and Windows lives in one platform file per layer; the build compiles
# the one for its target: FOLDER/platform_windows.cpp for Windows, FOLDER/platform_posix.cpp
# elsewhere, FOLDER being the caller's own folder unless given.
function(arb_platform_file target)
  set(prefix "")
  if(ARGN)
    set(prefix "${ARGN}/")
  endif()
  if(WIN32)
    target_sources(${target} PRIVATE ${prefix}platform_windows.cpp)
  else()
    target_sources(${target} PRIVATE ${prefix}platform_posix.cpp)
  endif()
endfunction()
