# SPDX-License-Identifier: MIT
# Runs a Qt Test program under an emulator (Wine) with its log in a file, then prints the log and
# fails as the program did. Under Wine a Qt Test program writes nothing to a redirected standard
# output, so ctest would show no reason for a failure.
#   cmake -DEMULATOR=... -DPROGRAM=... -DLOG=... -P run_qt_test.cmake
file(REMOVE "${LOG}")
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" -o "${LOG},txt" RESULT_VARIABLE result)
if(EXISTS "${LOG}")
  file(READ "${LOG}" log)
  message("${log}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
