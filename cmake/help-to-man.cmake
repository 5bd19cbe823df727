# Writes the reader's man page from its help text, so that --help and the page say the same.
# The help text's shape: the usage line, a one-line summary, then blocks apart by blank lines.
# A line "Heading:" alone starts a section; a line indented by one to six spaces that holds a
# term, two or more spaces and a description is an entry (an option, an exit status), and the
# more deeply indented lines below it go on with the description; other lines are running text.
# Usage: cmake -DIN=help.txt -DOUT=ecc200.1 -DVERSION=0.5.0 -P help-to-man.cmake
cmake_minimum_required(VERSION 3.20)
file(READ "${IN}" text)

# Semicolons and brackets would split or bind the list of lines below: they travel as
# placeholders and come back at the end.
string(REPLACE ";" "@SEMICOLON@" text "${text}")
string(REPLACE "[" "@OPEN@" text "${text}")
string(REPLACE "]" "@CLOSE@" text "${text}")
# troff: a backslash is written \e, a hyphen \- (so that options copy as typed).
string(REPLACE "\\" "\\e" text "${text}")
string(REPLACE "-" "\\-" text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

# Running text without its indent; a line that troff would take for a request starts with a
# zero-width character.
function(running_text line out)
  string(REGEX REPLACE "^ +" "" line "${line}")
  if(line MATCHES "^[.']")
    set(line "\\&${line}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

list(POP_FRONT lines usage summary)
string(REGEX REPLACE "^usage: ecc200 " "" synopsis "${usage}")
running_text("${summary}" summary)
set(page ".TH ECC200 1 \"\" \"ecc200 ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\necc200 \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n\\fBecc200\\fR ${synopsis}\n")
string(APPEND page ".SH DESCRIPTION\n${summary}\n")

set(last "text")       # what the last line was: text, entry or heading
set(break_due FALSE)   # a blank line since the last text or entry
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    set(break_due TRUE)
    continue()
  endif()
  set(indent 0)
  if(line MATCHES "^( +)")
    string(LENGTH "${CMAKE_MATCH_1}" indent)
  endif()
  if(line MATCHES "^[A-Z][A-Za-z ]*:$")
    string(REGEX REPLACE ":$" "" heading "${line}")
    string(TOUPPER "${heading}" heading)
    string(APPEND page ".SH ${heading}\n")
    set(last "heading")
    set(break_due FALSE)
  elseif(indent GREATER 0 AND indent LESS 7 AND line MATCHES "^ *([^ ]+( [^ ]+)*)  +([^ ].*)$")
    set(term "${CMAKE_MATCH_1}")
    running_text("${CMAKE_MATCH_3}" description)
    string(APPEND page ".TP\n\\fB${term}\\fR\n${description}\n")
    set(last "entry")
    set(break_due FALSE)
  elseif(indent GREATER 6 AND last STREQUAL "entry" AND NOT break_due)
    running_text("${line}" description)
    string(APPEND page "${description}\n")
  else()
    if(last STREQUAL "entry" OR (last STREQUAL "text" AND break_due))
      string(APPEND page ".PP\n")
    endif()
    running_text("${line}" words)
    string(APPEND page "${words}\n")
    set(last "text")
    set(break_due FALSE)
  endif()
endforeach()

string(REPLACE "@SEMICOLON@" ";" page "${page}")
string(REPLACE "@OPEN@" "[" page "${page}")
string(REPLACE "@CLOSE@" "]" page "${page}")
file(WRITE "${OUT}" "${page}")
