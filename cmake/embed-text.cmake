# Writes a C++ header holding the text of a file as one string constant, so that a program
# carries the very text that another build step also reads (the reader's help, which the man
# page is made from).
# Usage: cmake -DIN=help.txt -DOUT=help_text.inc -DNAME=kHelpText -P embed-text.cmake
file(READ "${IN}" text)
set(delimiter "ecc200text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's end \")${delimiter}\"")
endif()
set(content "// Made from ${IN} at build time: edit that file.\n")
string(APPEND content "constexpr char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";\n")
# Written only when it changed, so that an unchanged text compiles nothing again.
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUT}" "${content}")
endif()
