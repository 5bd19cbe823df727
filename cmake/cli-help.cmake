# The reader's help text, cli/help.txt, is the one source of its --help output and of its man
# page: the program carries it as a string constant, and the page is made from it, both at
# build time. Included from the top-level CMakeLists.txt once the reader's target exists.
set(ECC200_HELP_TEXT ${PROJECT_SOURCE_DIR}/cli/help.txt)
set(ECC200_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

add_custom_command(
  OUTPUT ${ECC200_GENERATED_DIR}/help_text.inc
  COMMAND ${CMAKE_COMMAND} -DIN=${ECC200_HELP_TEXT} -DOUT=${ECC200_GENERATED_DIR}/help_text.inc
          -DNAME=kHelpText -P ${PROJECT_SOURCE_DIR}/cmake/embed-text.cmake
  DEPENDS ${ECC200_HELP_TEXT} ${PROJECT_SOURCE_DIR}/cmake/embed-text.cmake
  COMMENT "Embedding the reader's help text"
  VERBATIM)
target_sources(ecc200_cli PRIVATE ${ECC200_GENERATED_DIR}/help_text.inc)
target_include_directories(ecc200_cli PRIVATE ${ECC200_GENERATED_DIR})

set(ECC200_MAN_PAGE ${PROJECT_BINARY_DIR}/ecc200.1)
add_custom_command(
  OUTPUT ${ECC200_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DIN=${ECC200_HELP_TEXT} -DOUT=${ECC200_MAN_PAGE}
          -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/help-to-man.cmake
  DEPENDS ${ECC200_HELP_TEXT} ${PROJECT_SOURCE_DIR}/cmake/help-to-man.cmake
  COMMENT "Making the man page ecc200.1 from the help text"
  VERBATIM)
add_custom_target(ecc200_man_page ALL DEPENDS ${ECC200_MAN_PAGE})
add_dependencies(ecc200_cli ecc200_man_page)
