# Runs one scenario through pt-host.exe twice, with the form in real windows and with its
# headless twin, and fails when the two runs differ in what the host saw or in the outcome.
#   cmake -DRUNNER=<how a Windows program starts> -DPROGRAM=<pt-host.exe> -DSCENARIO=<file>
#         -DOUT=<folder, as the program sees it> -DOUT_HERE=<the same folder here> -P compare_backends.cmake
#
# Compared: the exit code; the trace (every message and request with its decoded fields,
# then the failed expectations and the summary line); the JSON report (every step, whether it
# passed, every expectation with its expected and actual value). Left out, as they differ by
# right: the form's window handle, which the host gets in the answer to PM_SHOW_BLANK and
# PM_SHOW_BLANK_RECORD (a system window against the twin's small number; Mode is the same
# bytes); the seconds each scenario took; the pictures among the snapshots, drawn with each
# backend's own text metrics (record texts and panels are compared); and what Wine's helper
# processes print when they die under the emulator, on either stream.

foreach(var RUNNER PROGRAM SCENARIO OUT OUT_HERE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_backends: ${var} is not given")
  endif()
endforeach()

# Both runs write their snapshots into one folder, so that the report names the same files;
# each run's are then moved aside under its name.
function(run_scenario kind flag)
  file(REMOVE_RECURSE "${OUT_HERE}/snapshots" "${OUT_HERE}/${kind}")
  file(REMOVE "${OUT_HERE}/${kind}.json")
  file(MAKE_DIRECTORY "${OUT_HERE}")
  execute_process(
    COMMAND ${RUNNER} ${PROGRAM} run ${SCENARIO} ${flag} --trace --out "${OUT}\\snapshots" --report "${OUT}\\${kind}.json"
    OUTPUT_VARIABLE trace
    ERROR_VARIABLE errors
    RESULT_VARIABLE code)
  string(REGEX REPLACE "Mode=-?[0-9]+ Window=0x0*[1-9A-F][0-9A-F]*" "Mode=<form> Window=<form>" trace "${trace}")
  string(REGEX REPLACE "Window=0x0*[1-9A-F][0-9A-F]*" "Window=<form>" trace "${trace}")
  string(REPLACE "\r\n" "\n" trace "${trace}")
  # Wine's own helper processes share the run's output, and under the emulator one of them
  # now and then dies saying so (the emulator's signal report, or the C library's "*** stack
  # smashing detected ***: terminated", a "wine client error"), while the run goes on and
  # succeeds: not what the host saw.
  string(REGEX REPLACE "qemu: uncaught target signal [^\n]*\n" "" trace "${trace}")
  string(REGEX REPLACE "\\*\\*\\* [a-z ]+ \\*\\*\\*: terminated\n" "" trace "${trace}")
  string(REGEX REPLACE "wine client error:[^\n]*\n" "" trace "${trace}")
  file(WRITE "${OUT_HERE}/${kind}.trace" "${trace}")
  if(EXISTS "${OUT_HERE}/snapshots")
    file(RENAME "${OUT_HERE}/snapshots" "${OUT_HERE}/${kind}")
  endif()
  set(report "")
  if(EXISTS "${OUT_HERE}/${kind}.json")
    file(READ "${OUT_HERE}/${kind}.json" report)
    string(REGEX REPLACE "\"seconds\": [-+.0-9eE]+" "\"seconds\": 0" report "${report}")
  endif()
  set(${kind}_code "${code}" PARENT_SCOPE)
  set(${kind}_trace "${trace}" PARENT_SCOPE)
  set(${kind}_report "${report}" PARENT_SCOPE)
  set(${kind}_errors "${errors}" PARENT_SCOPE)
endfunction()

run_scenario(windows "")
run_scenario(headless --headless)

set(differences "")
if(NOT windows_code STREQUAL headless_code)
  string(APPEND differences "exit code: real windows ${windows_code}, headless ${headless_code}\n")
endif()
if(windows_report STREQUAL "" OR headless_report STREQUAL "")
  string(APPEND differences "a run wrote no report\n")
elseif(NOT windows_report STREQUAL headless_report)
  string(APPEND differences "the reports differ: ${OUT_HERE}/windows.json, ${OUT_HERE}/headless.json\n")
endif()
if(NOT windows_trace STREQUAL headless_trace)
  string(APPEND differences "the traces differ: ${OUT_HERE}/windows.trace, ${OUT_HERE}/headless.trace\n")
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u windows.trace headless.trace WORKING_DIRECTORY "${OUT_HERE}"
                    OUTPUT_VARIABLE unified)
    string(SUBSTRING "${unified}" 0 6000 unified)
    string(APPEND differences "${unified}\n")
  endif()
endif()

# Record texts and information panels do not depend on the windows; pictures do.
file(GLOB snapshots RELATIVE "${OUT_HERE}/headless" "${OUT_HERE}/headless/*.txt" "${OUT_HERE}/headless/*.html")
foreach(snapshot ${snapshots})
  file(READ "${OUT_HERE}/headless/${snapshot}" headless_snapshot)
  set(windows_snapshot "")
  if(EXISTS "${OUT_HERE}/windows/${snapshot}")
    file(READ "${OUT_HERE}/windows/${snapshot}" windows_snapshot)
  endif()
  if(NOT windows_snapshot STREQUAL headless_snapshot)
    string(APPEND differences "the snapshot ${snapshot} differs (windows/, headless/ in ${OUT_HERE})\n")
  endif()
endforeach()

if(differences)
  message(FATAL_ERROR "${SCENARIO}: the backends differ\n${differences}"
                      "real windows said on its error stream:\n${windows_errors}")
endif()
message(STATUS "${SCENARIO}: the same through real windows and the headless twin (exit code ${windows_code})")
