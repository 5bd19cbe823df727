# The .def file that ecc200.dll is linked with: ECC200_DEF.
# src/ecc200.def lists the exports with their __stdcall argument sizes, which
# is what the 32-bit DLL and its import library need. x64 has one calling
# convention and undecorated symbol names, so the 64-bit build takes the same
# names and ordinals without the "@N" suffixes, written into the build tree at
# configure time; a change to src/ecc200.def configures again.
set(ECC200_SOURCE_DEF ${PROJECT_SOURCE_DIR}/src/ecc200.def)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(ECC200_DEF ${ECC200_SOURCE_DEF})
  return()
endif()

set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ECC200_SOURCE_DEF})
file(STRINGS ${ECC200_SOURCE_DEF} def_lines)
string(CONCAT def_text
  "; Export table of the 64-bit ecc200.dll, made from src/ecc200.def: the same\n"
  "; names and ordinals, without the __stdcall argument sizes.\n")
foreach(line IN LISTS def_lines)
  if(line MATCHES "^[ \t]*;" OR line MATCHES "^[ \t]*$")
    continue()
  endif()
  # "    Name@16 @1" -> "    Name @1"
  string(REGEX REPLACE "^([ \t]+[A-Za-z_][A-Za-z0-9_]*)@[0-9]+([ \t])" "\\1\\2" line "${line}")
  string(APPEND def_text "${line}\n")
endforeach()
set(ECC200_DEF ${PROJECT_BINARY_DIR}/ecc200.def)
file(CONFIGURE OUTPUT ${ECC200_DEF} CONTENT "${def_text}" @ONLY)
unset(def_lines)
unset(def_text)
