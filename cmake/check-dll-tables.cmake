# Checks ecc200.dll's headers with objdump: a PE32 file for i386 that exports
# exactly the five decode functions under their plain names at ordinals 1 to 5
# and the full reader's functions at 6 to 13, and
# imports from Windows system DLLs only (the compiler runtime is linked in).
# EXE, when given, is the command-line reader: it imports ecc200.dll and
# otherwise system DLLs only.
# Usage: cmake -DOBJDUMP=... -DDLL=... [-DEXE=...] -P check-dll-tables.cmake

cmake_policy(SET CMP0057 NEW)

# In the order of the name table (byte order of the names), which is also the
# order of the ordinals.
set(expected_exports
  DataMatrixDecodeBitmap DataMatrixDecodeBitmapFile DataMatrixDecodeImageFile
  GetFixedError LoadImageEx
  ecc200_annotate_file ecc200_options_init ecc200_read_bitmap ecc200_read_file
  ecc200_read_image ecc200_result_free ecc200_status_text ecc200_version)
set(expected_ordinals 1 2 3 4 5 6 7 8 9 10 11 12 13)
list(LENGTH expected_exports expected_count)
# Lower-case names of the system DLLs a build may import.
set(system_dlls
  kernel32.dll user32.dll gdi32.dll advapi32.dll ole32.dll oleaut32.dll
  windowscodecs.dll shlwapi.dll msvcrt.dll)

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# objdump output as a CMake list of lines; brackets and semicolons, which
# CMake lists treat specially, become <, > and ','.
function(objdump_lines option file out)
  execute_process(COMMAND ${OBJDUMP} ${option} ${file}
    OUTPUT_VARIABLE text RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} ${option} ${file} failed")
  endif()
  string(REPLACE "[" "<" text "${text}")
  string(REPLACE "]" ">" text "${text}")
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

function(imported_dlls lines out)
  set(dlls "")
  foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: ([^ \t]+)")
      string(TOLOWER "${CMAKE_MATCH_1}" name)
      list(APPEND dlls "${name}")
    endif()
  endforeach()
  set(${out} "${dlls}" PARENT_SCOPE)
endfunction()

# --- file format ---
objdump_lines(-f "${DLL}" header)
string(JOIN "\n" header_text ${header})
if(NOT header_text MATCHES "file format pei-i386")
  fail("${DLL} is not a PE32 i386 file")
endif()
objdump_lines(-p "${DLL}" lines)
string(JOIN "\n" all_text ${lines})
if(NOT all_text MATCHES "Magic[ \t]+010b[ \t]+\\(PE32\\)")
  fail("${DLL} has no PE32 optional header")
endif()
if(NOT all_text MATCHES "Characteristics[^\n]*\n([ \t]+[^\n]*\n)*[ \t]+DLL")
  fail("${DLL} is not marked as a DLL")
endif()

# --- exports ---
set(base "")
set(address_count "")
set(in_names OFF)
set(names "")
set(ordinals "")
foreach(line IN LISTS lines)
  if(line MATCHES "Ordinal Base ([0-9]+)" AND base STREQUAL "")
    set(base "${CMAKE_MATCH_1}")
  endif()
  if(line MATCHES "^[ \t]*Export Address Table[ \t]+([0-9a-fA-F]+)[ \t]*$" AND address_count STREQUAL "")
    set(address_count "${CMAKE_MATCH_1}")
  endif()
  if(line MATCHES "^<Ordinal/Name Pointer> Table")
    set(in_names ON)
    continue()
  endif()
  if(in_names)
    if(line MATCHES "^[ \t]*<[ ]*([0-9]+)> \\+base<[ ]*([0-9]+)> +[0-9a-fA-F]+ +([^ \t]+)")
      list(APPEND ordinals "${CMAKE_MATCH_2}")
      list(APPEND names "${CMAKE_MATCH_3}")
    elseif(line MATCHES "^[ \t]*<[ ]*([0-9]+)> ([^ \t]+)[ \t]*$")
      math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
      list(APPEND ordinals "${ordinal}")
      list(APPEND names "${CMAKE_MATCH_2}")
    else()
      set(in_names OFF)
    endif()
  endif()
endforeach()

if(NOT address_count MATCHES "^0*[0-9a-fA-F]+$")
  fail("export address table size '${address_count}' not found")
else()
  math(EXPR address_entries "0x${address_count}")
  if(NOT address_entries EQUAL expected_count)
    fail("export address table has ${address_entries} entries, expected ${expected_count}")
  endif()
endif()
if(NOT names STREQUAL expected_exports)
  fail("exported names are '${names}', expected '${expected_exports}'")
endif()
if(NOT ordinals STREQUAL expected_ordinals)
  fail("export ordinals are '${ordinals}', expected '${expected_ordinals}'")
endif()

# --- imports ---
imported_dlls("${lines}" dll_imports)
if(NOT dll_imports)
  fail("${DLL} imports nothing, which objdump cannot have read right")
endif()
foreach(name IN LISTS dll_imports)
  if(NOT name IN_LIST system_dlls)
    fail("${DLL} imports ${name}, which is not a Windows system DLL")
  endif()
endforeach()

if(EXE)
  objdump_lines(-p "${EXE}" exe_lines)
  imported_dlls("${exe_lines}" exe_imports)
  if(NOT "ecc200.dll" IN_LIST exe_imports)
    fail("${EXE} does not import ecc200.dll")
  endif()
  foreach(name IN LISTS exe_imports)
    if(NOT name IN_LIST system_dlls AND NOT name STREQUAL "ecc200.dll")
      fail("${EXE} imports ${name}, which is neither ecc200.dll nor a system DLL")
    endif()
  endforeach()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} problem(s) in the tables of ${DLL}")
endif()
list(LENGTH dll_imports import_count)
message(STATUS "exports: ${names} at ordinals ${ordinals}")
message(STATUS "imports: ${dll_imports}")
