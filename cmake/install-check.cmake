# Installs the build tree BUILD into a fresh PREFIX and checks that every file
# of the package is there. FILES is the list of expected paths relative to the
# prefix, separated by '|'.
# Usage: cmake -DBUILD=... -DPREFIX=... -DFILES=a|b|c [-DCONFIG=...] -P install-check.cmake
file(REMOVE_RECURSE "${PREFIX}")
set(config_args "")
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" ${config_args}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
string(REPLACE "|" ";" expected "${FILES}")
set(missing "")
foreach(path IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${path}")
    list(APPEND missing "${path}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()
message(STATUS "installed into ${PREFIX}: ${expected}")
