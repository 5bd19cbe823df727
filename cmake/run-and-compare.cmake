# Runs COMMAND (a list separated by '|') and fails unless it exits with 0 and
# writes exactly EXPECTED (plus a newline) on standard output.
# Usage: cmake "-DCOMMAND=prog|arg" "-DEXPECTED=..." -P run-and-compare.cmake
string(REPLACE "|" ";" command "${COMMAND}")
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
if(NOT result EQUAL 0 OR NOT out STREQUAL "${EXPECTED}\n")
  message(FATAL_ERROR "expected exit 0 and '${EXPECTED}', got exit ${result} and '${out}' ${err}")
endif()
message(STATUS "${out}")
