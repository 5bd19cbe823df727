# Keeps one idle Windows program running in the tests' Wine prefix while the
# tests run. Without it, each program started in an idle prefix starts Wine's
# background services too, which inherit the caller's output pipes and keep
# them open for a few seconds after the program has ended, so a caller that
# reads the output waits that long on every run.
# ACTION start: runs PROGRAM --hold FILE SECONDS under WINE in DIR, detached,
#   its output going nowhere, and returns once the program runs (it writes
#   FILE.ready), so that the services are up before any test starts a program
#   whose output is read; it ends when FILE (in DIR) is removed, or after
#   SECONDS at the latest.
# ACTION stop: removes FILE.
# Usage: cmake -DACTION=start|stop -DDIR=... -DFILE=... [-DWINE=... -DPROGRAM=...
#              -DSECONDS=...] -P wine-keeper.cmake
if(ACTION STREQUAL "start")
  file(REMOVE "${DIR}/${FILE}.ready")
  file(WRITE "${DIR}/${FILE}" "Removing this file ends the program that keeps Wine running.\n")
  execute_process(
    COMMAND sh -c "\"$0\" \"$1\" --hold \"$2\" \"$3\" </dev/null >/dev/null 2>&1 &"
            "${WINE}" "${PROGRAM}" "${FILE}" "${SECONDS}"
    WORKING_DIRECTORY "${DIR}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not start ${PROGRAM} under ${WINE}: ${result}")
  endif()
  foreach(tenth RANGE 600)
    if(EXISTS "${DIR}/${FILE}.ready")
      return()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  message(FATAL_ERROR "${PROGRAM} did not start under ${WINE} within 60 s")
elseif(ACTION STREQUAL "stop")
  file(REMOVE "${DIR}/${FILE}" "${DIR}/${FILE}.ready")
else()
  message(FATAL_ERROR "ACTION must be start or stop")
endif()
