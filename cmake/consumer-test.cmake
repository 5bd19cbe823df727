# Configures and builds tests/consumer against the installed prefix PREFIX
# (MODE find_package or pkg-config), then runs both of its programs (shared
# and static library) on SAMPLE and compares their output with the sample's
# message.
# Usage: cmake -DSOURCE=... -DBINARY=... -DPREFIX=... -DMODE=... -DSAMPLE=...
#              -DEXPECTED=... -DGENERATOR=... [-DMAKE_PROGRAM=...]
#              [-DC_COMPILER=...] [-DC_FLAGS=...] [-DLINKER_FLAGS=...]
#              [-DTOOLCHAIN=...] [-DEMULATOR=...] [-DNEEDED=... -DOBJDUMP=...]
#              -P consumer-test.cmake
# NEEDED: the soname that the program linked to the shared library must record.
cmake_policy(SET CMP0057 NEW)
file(REMOVE_RECURSE "${BINARY}")
set(configure_args -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
  -DCMAKE_BUILD_TYPE=Release
  -DECC200_CONSUMER_USE=${MODE}
  "-DCMAKE_PREFIX_PATH=${PREFIX}")
if(MAKE_PROGRAM)
  list(APPEND configure_args "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}")
endif()
if(TOOLCHAIN)
  list(APPEND configure_args "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
elseif(C_COMPILER)
  list(APPEND configure_args "-DCMAKE_C_COMPILER=${C_COMPILER}")
endif()
# The sanitizer builds: the consumer must carry the same runtime.
if(C_FLAGS)
  list(APPEND configure_args "-DCMAKE_C_FLAGS=${C_FLAGS}")
endif()
if(LINKER_FLAGS)
  list(APPEND configure_args "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
endif()
if(TOOLCHAIN)
  # Cross builds look for packages under the prefix too.
  list(APPEND configure_args "-DCMAKE_FIND_ROOT_PATH=${PREFIX}")
endif()
if(MODE STREQUAL "pkg-config")
  set(ENV{PKG_CONFIG_PATH} "${PREFIX}/lib/pkgconfig")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the consumer (${MODE}) failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the consumer (${MODE}) failed")
endif()

if(TOOLCHAIN)
  set(suffix ".exe")
  # The DLL is found next to the program or on the path.
  file(COPY "${PREFIX}/bin/ecc200.dll" DESTINATION "${BINARY}")
else()
  set(suffix "")
endif()
if(NEEDED)
  execute_process(COMMAND ${OBJDUMP} -p "${BINARY}/consumer" OUTPUT_VARIABLE dynamic)
  string(REGEX REPLACE "[ \t]+" " " dynamic "${dynamic}")
  string(REGEX MATCHALL "NEEDED [^ \n]+" needed "${dynamic}")
  if(NOT "NEEDED ${NEEDED}" IN_LIST needed)
    message(FATAL_ERROR "consumer (${MODE}) does not need ${NEEDED}: ${needed}")
  endif()
endif()

# Both programs print the sample's message and a newline.
set(expected "${EXPECTED}\n")
set(failures 0)
foreach(program consumer consumer_static)
  execute_process(COMMAND ${EMULATOR} "${BINARY}/${program}${suffix}" "${SAMPLE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  message(STATUS "${program} (${MODE}) exited with ${result}:\n${out}${err}")
  if(NOT result EQUAL 0 OR NOT out STREQUAL expected)
    message(SEND_ERROR "${program} (${MODE}): expected exit 0 and\n${expected}got exit ${result} and\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} consumer program(s) failed")
endif()
