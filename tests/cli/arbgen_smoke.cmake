# SPDX-License-Identifier: MIT
# arbgen as a script runs it, on Linux and on Windows: --help, a bad wave, then a table of every
# kind of wave written to a file whose name has a blank, which must hold the very bytes arbgen
# writes on Linux (the same waves give the same file everywhere, noise included). Run by ctest as
#   cmake -DARBGEN=<program> -DEMULATOR=<wine or nothing> -DWORK=<folder> -P arbgen_smoke.cmake
# beside the process tests, which Windows cannot run (posix_spawn).

function(run_arbgen out_status out_stdout out_stderr)
  execute_process(COMMAND ${EMULATOR} ${ARBGEN} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr TIMEOUT 60)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_stdout} "${stdout}" PARENT_SCOPE)
  set(${out_stderr} "${stderr}" PARENT_SCOPE)
endfunction()

run_arbgen(status stdout stderr --help)
if(NOT status EQUAL 0 OR NOT stdout MATCHES "^usage: arbgen ")
  message(FATAL_ERROR "--help: status ${status}, stdout:\n${stdout}\nstderr:\n${stderr}")
endif()

run_arbgen(status stdout stderr sin:50:4)
if(NOT status EQUAL 1 OR NOT stderr MATCHES "^arbgen: 'sin' is not a shape")
  message(FATAL_ERROR "a bad wave: status ${status}, stderr:\n${stderr}")
endif()

file(MAKE_DIRECTORY "${WORK}")
set(table "${WORK}/every wave.tsv")
file(REMOVE "${table}")
run_arbgen(status stdout stderr -r 1000 --seed 3 sine:250:4 square:10:5:0:0:25 triangle:7:2:1
  noise:0:2 gaussian-noise:100:1 -o "${table}")
if(NOT status EQUAL 0 OR NOT stderr STREQUAL "")
  message(FATAL_ERROR "write: status ${status}, stderr:\n${stderr}")
endif()
# The file arbgen writes on Linux for the same arguments: 1001 lines ending in LF alone.
file(SHA256 "${table}" hash)
set(linux "5cad2527d0f87c342a23de7a6484757521a060f8a0c5e90006a711496bda2859")
if(NOT hash STREQUAL linux)
  file(STRINGS "${table}" lines LIMIT_COUNT 3)
  message(FATAL_ERROR "the table differs from Linux's (SHA-256 ${hash}); it begins:\n${lines}")
endif()
