# Creates the Wine prefix PREFIX once, non-interactively, and waits until Wine
# has finished writing it, so that the tests that follow start quickly and do
# not race to create it. Usage: cmake -DWINE=... -DWINESERVER=... -DPREFIX=... -P
if(EXISTS "${PREFIX}/system.reg" AND EXISTS "${PREFIX}/drive_c/windows/system32")
  message(STATUS "Wine prefix ready: ${PREFIX}")
  return()
endif()
message(STATUS "Creating the Wine prefix ${PREFIX} (takes some seconds)")
execute_process(COMMAND ${WINE} wineboot.exe --init RESULT_VARIABLE boot_result)
if(NOT boot_result EQUAL 0)
  message(FATAL_ERROR "wineboot failed: ${boot_result}")
endif()
if(WINESERVER)
  execute_process(COMMAND ${WINESERVER} --wait)
endif()
if(NOT EXISTS "${PREFIX}/system.reg")
  message(FATAL_ERROR "Wine did not create ${PREFIX}")
endif()
message(STATUS "Wine prefix ready: ${PREFIX}")
