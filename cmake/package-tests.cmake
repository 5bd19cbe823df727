# Tests of the installed package and of the library's callers: install into a
# scratch prefix, build tests/consumer against it (CMake package and
# pkg-config), call the shared library from Python with ctypes, and run the
# command-line reader through its whole contract.
# Included from the top-level CMakeLists.txt when tests are built.
set(ECC200_TEST_PREFIX ${CMAKE_BINARY_DIR}/test-scratch/install-prefix)
set(ECC200_SAMPLE_MESSAGE "Hello from ecc200")

include(GNUInstallDirs)
set(installed_files
  ${CMAKE_INSTALL_INCLUDEDIR}/ecc200.h
  ${CMAKE_INSTALL_LIBDIR}/cmake/ecc200/ecc200Config.cmake
  ${CMAKE_INSTALL_LIBDIR}/cmake/ecc200/ecc200ConfigVersion.cmake
  ${CMAKE_INSTALL_LIBDIR}/pkgconfig/ecc200.pc
  ${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:ecc200_static>
  ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ecc200_cli>)
if(WIN32)
  list(APPEND installed_files
    ${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ecc200_shared>
    ${CMAKE_INSTALL_LIBDIR}/$<TARGET_LINKER_FILE_NAME:ecc200_shared>
    ${CMAKE_INSTALL_LIBDIR}/ecc200.def)
else()
  # libecc200.so.0.5.0 and its soname and development links; the reader's man page.
  list(APPEND installed_files
    ${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:ecc200_shared>
    ${CMAKE_INSTALL_LIBDIR}/$<TARGET_SONAME_FILE_NAME:ecc200_shared>
    ${CMAKE_INSTALL_LIBDIR}/$<TARGET_LINKER_FILE_NAME:ecc200_shared>
    ${CMAKE_INSTALL_MANDIR}/man1/ecc200.1)
endif()
list(JOIN installed_files "|" installed_files)

add_test(NAME package.install
  COMMAND ${CMAKE_COMMAND}
    -DBUILD=${CMAKE_BINARY_DIR}
    -DPREFIX=${ECC200_TEST_PREFIX}
    "-DFILES=${installed_files}"
    -DCONFIG=$<CONFIG>
    -P ${CMAKE_SOURCE_DIR}/cmake/install-check.cmake)
set_tests_properties(package.install PROPERTIES FIXTURES_SETUP ecc200_installed)

# One version in the installed header, CMake package, pkg-config file and
# (outside Windows) the shared library's names.
set(version_args "")
if(NOT WIN32)
  set(version_args "-DSONAME=$<TARGET_SONAME_FILE_NAME:ecc200_shared>" "-DOBJDUMP=${CMAKE_OBJDUMP}")
endif()
add_test(NAME package.version
  COMMAND ${CMAKE_COMMAND}
    -DPREFIX=${ECC200_TEST_PREFIX}
    -DVERSION=${PROJECT_VERSION}
    -DLIBDIR=${CMAKE_INSTALL_LIBDIR}
    -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
    ${version_args}
    -P ${CMAKE_SOURCE_DIR}/cmake/version-check.cmake)
set_tests_properties(package.version PROPERTIES FIXTURES_REQUIRED ecc200_installed)

# The consumer is compiled with the same sanitizer flags as the library.
set(consumer_modes find_package)
set(consumer_args "")
set(consumer_environment "")
set(consumer_fixtures ecc200_installed)
if(CMAKE_CROSSCOMPILING)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    return()
  endif()
  list(APPEND consumer_args
    -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}
    -DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR})
  # The prefix and settings of the Windows tests' Wine fixture.
  include(${CMAKE_SOURCE_DIR}/cmake/wine-environment.cmake)
  set(consumer_environment ${ECC200_WINE_ENVIRONMENT})
  list(APPEND consumer_fixtures wine_prefix)
else()
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    list(APPEND consumer_modes pkg-config)
  endif()
  # The program linked to the shared library needs it by its soname.
  list(APPEND consumer_args
    "-DNEEDED=$<TARGET_SONAME_FILE_NAME:ecc200_shared>" "-DOBJDUMP=${CMAKE_OBJDUMP}"
    -DC_COMPILER=${CMAKE_C_COMPILER}
    "-DC_FLAGS=${CMAKE_C_FLAGS}"
    "-DLINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}")
endif()
foreach(mode IN LISTS consumer_modes)
  add_test(NAME package.consumer_${mode}
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE=${CMAKE_SOURCE_DIR}/tests/consumer
      -DBINARY=${CMAKE_BINARY_DIR}/test-scratch/consumer-${mode}
      -DPREFIX=${ECC200_TEST_PREFIX}
      -DMODE=${mode}
      -DSAMPLE=${CMAKE_SOURCE_DIR}/samples/sample.png
      "-DEXPECTED=${ECC200_SAMPLE_MESSAGE}"
      "-DGENERATOR=${CMAKE_GENERATOR}"
      -DMAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
      ${consumer_args}
      -P ${CMAKE_SOURCE_DIR}/cmake/consumer-test.cmake)
  set_tests_properties(package.consumer_${mode} PROPERTIES
    FIXTURES_REQUIRED "${consumer_fixtures}"
    ENVIRONMENT "${consumer_environment}"
    TIMEOUT 600)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(package.consumer_${mode} PROPERTIES
      ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
  endif()
endforeach()

# The Python tests run on the build machine.
if(CMAKE_CROSSCOMPILING)
  find_program(ECC200_HOST_PYTHON NAMES python3)
  set(python_program ${ECC200_HOST_PYTHON})
else()
  find_package(Python3 COMPONENTS Interpreter QUIET)
  set(python_program ${Python3_EXECUTABLE})
endif()
if(NOT python_program)
  message(WARNING "python3 was not found: the ctypes and reader tests are not run")
  return()
endif()

# The command-line reader as a user runs it; the Windows reader under Wine.
set(reader_environment
  "ECC200_CLI=$<TARGET_FILE:ecc200_cli>"
  "ECC200_VERSION=${PROJECT_VERSION}"
  "ECC200_SAMPLE_DIR=${CMAKE_SOURCE_DIR}/samples"
  "ECC200_SCRATCH=${CMAKE_BINARY_DIR}/test-scratch/cli")
if(CMAKE_CROSSCOMPILING)
  list(APPEND reader_environment "ECC200_CLI_LAUNCHER=${CMAKE_CROSSCOMPILING_EMULATOR}"
    ${consumer_environment})
endif()
list(APPEND reader_environment "ECC200_MAN_PAGE=${ECC200_MAN_PAGE}")
# The contract (what it reads and writes) and the manners (usage errors,
# messages, text and escaping, Structured Append across files, the man page),
# GS1 data and print quality.
foreach(suite reader_contract reader_manners reader_gs1 reader_quality)
  add_test(NAME cli.${suite}
    COMMAND ${python_program} ${CMAKE_SOURCE_DIR}/tests/cli/${suite}_test.py -v)
  set_tests_properties(cli.${suite} PROPERTIES ENVIRONMENT "${reader_environment}" TIMEOUT 900)
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(cli.${suite} PROPERTIES
      FIXTURES_REQUIRED wine_prefix
      ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
  endif()
endforeach()
if(CMAKE_CROSSCOMPILING)
  return()
endif()

# Python's ctypes against the shared library of the build tree.
set(python_environment
  "ECC200_SHARED=$<TARGET_FILE:ecc200_shared>"
  "ECC200_SAMPLE=${CMAKE_SOURCE_DIR}/samples/sample.bmp"
  "ECC200_SAMPLE_MESSAGE=${ECC200_SAMPLE_MESSAGE}")
# A library built with AddressSanitizer can only be loaded into a program
# that starts with its runtime; Python itself leaks by design.
set(asan_runtime "")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND python_environment "LD_PRELOAD=${asan_runtime}" "ASAN_OPTIONS=detect_leaks=0")
endif()
add_test(NAME package.python_ctypes
  COMMAND ${python_program} ${CMAKE_SOURCE_DIR}/tests/python/test_ctypes.py -v)
set_tests_properties(package.python_ctypes PROPERTIES ENVIRONMENT "${python_environment}")

# The Python example of the README, against the installed library.
set(example_environment "LD_LIBRARY_PATH=${ECC200_TEST_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
if(asan_runtime)
  list(APPEND example_environment "LD_PRELOAD=${asan_runtime}" "ASAN_OPTIONS=detect_leaks=0")
endif()
add_test(NAME package.python_example
  COMMAND ${CMAKE_COMMAND}
    "-DCOMMAND=${python_program}|${CMAKE_SOURCE_DIR}/tests/python/decode_example.py|${CMAKE_SOURCE_DIR}/samples/sample.png"
    "-DEXPECTED=${ECC200_SAMPLE_MESSAGE}"
    -P ${CMAKE_SOURCE_DIR}/cmake/run-and-compare.cmake)
set_tests_properties(package.python_example PROPERTIES
  ENVIRONMENT "${example_environment}"
  FIXTURES_REQUIRED ecc200_installed)

# The README shows exactly the C and Python programs tested above.
add_test(NAME package.readme_examples
  COMMAND ${python_program} ${CMAKE_SOURCE_DIR}/tests/python/test_readme_examples.py -v)
