# Each folder of the library includes only itself and the folders below it
# (README, "Layout"): a file that includes a header of a higher folder, or of
# the platform layer where only the search's threads and the two readers may
# reach it, fails the check. The locator and the search never read the
# platform clock either: their time comes in a budget whose clock the caller
# gives, so a file of theirs that names tickCount fails too.
#
#   cmake -DSRC=<a source tree laid out like src/> -P check-layering.cmake
#
# gs1/ (GS1 element strings and Digital Link URIs) stands on the standard
# library alone, below every other folder: any of them may include it, and it
# includes nothing of the project.
#
# Folders the rules do not name (platform/) are not checked.
cmake_minimum_required(VERSION 3.20)
if(NOT SRC)
  message(FATAL_ERROR "SRC names the source tree to check")
endif()

get_filename_component(SRC "${SRC}" ABSOLUTE)

set(allowed_gs1 gs1)
set(allowed_geometry gs1 geometry)
set(allowed_image gs1 geometry image)
set(allowed_locate gs1 geometry image locate)
set(allowed_decode gs1 geometry image locate decode)
set(allowed_search gs1 geometry image locate decode platform search)
set(allowed_quality gs1 geometry image locate decode quality)
set(allowed_reader gs1 geometry image locate decode search quality platform reader)
set(allowed_api gs1 geometry image locate decode search platform api)
set(clockless locate search)

set(faults "")
foreach(folder gs1 geometry image locate decode search quality reader api)
  file(GLOB_RECURSE files "${SRC}/${folder}/*.h" "${SRC}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*" "\\1" target "${line}")
      if(NOT target IN_LIST allowed_${folder})
        file(RELATIVE_PATH shown "${SRC}" "${file}")
        string(APPEND faults "\n  ${shown}: ${line}")
      endif()
    endforeach()
    if(folder IN_LIST clockless)
      file(STRINGS "${file}" clock_reads REGEX "tickCount")
      foreach(line ${clock_reads})
        file(RELATIVE_PATH shown "${SRC}" "${file}")
        string(APPEND faults "\n  ${shown}: reads the platform clock: ${line}")
      endforeach()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "against the layering:${faults}")
endif()
message(STATUS "layering holds in ${SRC}")
