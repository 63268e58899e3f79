# SPDX-License-Identifier: MIT
# arbplay as a script on Windows runs it: --help, then two loops of a 25-row table on the
# simulated board with every scan recorded. Run by ctest as
#   cmake -DARBPLAY=<program> -DEMULATOR=<wine or nothing> -DWORK=<folder> -P arbplay_smoke.cmake
# where the build cannot start arbplay as the process tests do (posix_spawn, kill).

function(run_arbplay out_status out_stdout out_stderr)
  execute_process(COMMAND ${EMULATOR} ${ARBPLAY} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 60)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_stdout} "${stdout}" PARENT_SCOPE)
  set(${out_stderr} "${stderr}" PARENT_SCOPE)
endfunction()

run_arbplay(status stdout stderr --help)
if(NOT status EQUAL 0 OR NOT stdout MATCHES "^usage: arbplay ")
  message(FATAL_ERROR "--help: status ${status}, stdout:\n${stdout}\nstderr:\n${stderr}")
endif()

# Channel 1 rises by 0.625 V a row (code 8192 on "0-5V") from 0 to 4.375 V and starts again every
# 8 rows; channel 2 falls the same way.
set(volts 0 0.625 1.25 1.875 2.5 3.125 3.75 4.375)
set(table "")
foreach(row RANGE 24)
  math(EXPR step "${row} % 8")
  math(EXPR down "7 - ${step}")
  list(GET volts ${step} up_volts)
  list(GET volts ${down} down_volts)
  string(APPEND table "${up_volts}\t${down_volts}\n")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/tiny wave.tsv" "${table}")
file(REMOVE "${WORK}/scans.csv")

run_arbplay(status stdout stderr
  --simulated -R 0-5V -r 8192 -n 2 --record "${WORK}/scans.csv" "${WORK}/tiny wave.tsv")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play: status ${status}, stderr:\n${stderr}")
endif()
file(STRINGS "${WORK}/scans.csv" lines)
list(LENGTH lines count)
if(NOT count EQUAL 51)
  message(FATAL_ERROR "the record holds ${count} lines, not a header and 2 x 25 scans")
endif()
# Line n holds scan n - 1: rows 0, 7 and 24 of the first loop, row 0 of the second.
foreach(check "0;time_s,ch1,ch2$" "1;,0,57344$" "8;,57344,0$" "25;,0,57344$" "26;,0,57344$")
  list(GET check 0 at)
  list(GET check 1 pattern)
  list(GET lines ${at} line)
  if(NOT line MATCHES "${pattern}")
    message(FATAL_ERROR "line ${at} of the record is '${line}', not '${pattern}'")
  endif()
endforeach()
