# Install rules: the shared and static library, the public header, the reader,
# a CMake package (find_package(ecc200) -> ecc200::ecc200) and ecc200.pc.
# Included from the top-level CMakeLists.txt once the targets exist.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ECC200_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ecc200)
set(ECC200_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The installed reader finds the installed shared library next to it.
if(NOT WIN32)
  file(RELATIVE_PATH ecc200_bin_to_lib
    ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
  if(APPLE)
    set_target_properties(ecc200_cli PROPERTIES INSTALL_RPATH "@loader_path/${ecc200_bin_to_lib}")
  else()
    set_target_properties(ecc200_cli PROPERTIES INSTALL_RPATH "$ORIGIN/${ecc200_bin_to_lib}")
  endif()
endif()

# On Windows the DLL goes to bin/, its import library and the static library
# to lib/.
install(TARGETS ecc200_shared ecc200_static ecc200_cli
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/ecc200.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(NOT WIN32)
  # The reader's man page, made from its help text (cmake/cli-help.cmake).
  install(FILES ${ECC200_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
if(WIN32)
  # Lets other toolchains make their own import library.
  install(FILES ${ECC200_DEF} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()

# What a program linked to the static library needs besides it: the picture
# decoder's pkg-config modules (outside Windows) or the Windows system
# libraries, and the C++ runtime (the libraries the C++ linker adds that the C
# linker does not), since the caller may link with a C compiler.
if(WIN32)
  set(ECC200_STATIC_PKG_MODULES "")
  set(ECC200_STATIC_SYSTEM_LIBS gdi32 ole32 oleaut32 uuid windowscodecs)
else()
  set(ECC200_STATIC_PKG_MODULES libpng libjpeg)
  # The seed search's threads and dlopen (gdk-pixbuf is loaded when a picture
  # needs it): nothing where the C library holds them.
  set(ECC200_STATIC_SYSTEM_LIBS ${CMAKE_DL_LIBS})
  if(CMAKE_THREAD_LIBS_INIT)
    list(APPEND ECC200_STATIC_SYSTEM_LIBS pthread)
  endif()
endif()
set(ECC200_CXX_RUNTIME_LIBS ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
if(CMAKE_C_IMPLICIT_LINK_LIBRARIES)
  list(REMOVE_ITEM ECC200_CXX_RUNTIME_LIBS ${CMAKE_C_IMPLICIT_LINK_LIBRARIES})
endif()
# The compiler driver brings its own support library, shared or static as the
# caller's link asks.
list(REMOVE_ITEM ECC200_CXX_RUNTIME_LIBS gcc gcc_s gcc_eh)
list(REMOVE_DUPLICATES ECC200_CXX_RUNTIME_LIBS)
set(ECC200_STATIC_LINK_LIBS ${ECC200_STATIC_SYSTEM_LIBS} ${ECC200_CXX_RUNTIME_LIBS})

# --- CMake package ---
# The config file names the installed files through generator expressions, so
# it is written in two steps: configure (paths relative to the prefix), then
# generate (file names of the targets).
if(WIN32)
  set(ECC200_SHARED_FILE "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ecc200_shared>")
  set(ECC200_IMPORT_FILE "${CMAKE_INSTALL_LIBDIR}/$<TARGET_LINKER_FILE_NAME:ecc200_shared>")
else()
  set(ECC200_SHARED_FILE "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:ecc200_shared>")
  set(ECC200_IMPORT_FILE "")
endif()
set(ECC200_STATIC_FILE "${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:ecc200_static>")
configure_package_config_file(
  ${PROJECT_SOURCE_DIR}/cmake/ecc200Config.cmake.in
  ${PROJECT_BINARY_DIR}/package/ecc200Config.cmake.genex
  INSTALL_DESTINATION ${ECC200_INSTALL_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR)
file(GENERATE
  OUTPUT ${PROJECT_BINARY_DIR}/package/ecc200Config.cmake
  INPUT ${PROJECT_BINARY_DIR}/package/ecc200Config.cmake.genex)
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/package/ecc200ConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/ecc200Config.cmake
  ${PROJECT_BINARY_DIR}/package/ecc200ConfigVersion.cmake
  DESTINATION ${ECC200_INSTALL_CMAKEDIR})

# --- pkg-config file ---
# The prefix is found from the file's own place, so the installed tree can be
# moved.
file(RELATIVE_PATH ecc200_pc_to_prefix
  ${CMAKE_INSTALL_PREFIX}/${ECC200_INSTALL_PKGCONFIGDIR} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ecc200_pc_to_prefix "${ecc200_pc_to_prefix}")
if(ecc200_pc_to_prefix STREQUAL "")
  set(ECC200_PC_PREFIX "\${pcfiledir}")
else()
  set(ECC200_PC_PREFIX "\${pcfiledir}/${ecc200_pc_to_prefix}")
endif()
list(JOIN ECC200_STATIC_PKG_MODULES " " ECC200_PC_REQUIRES_PRIVATE)
set(ECC200_PC_LIBS_PRIVATE "")
foreach(lib IN LISTS ECC200_STATIC_LINK_LIBS)
  string(APPEND ECC200_PC_LIBS_PRIVATE " -l${lib}")
endforeach()
string(STRIP "${ECC200_PC_LIBS_PRIVATE}" ECC200_PC_LIBS_PRIVATE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/ecc200.pc.in ${PROJECT_BINARY_DIR}/package/ecc200.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/ecc200.pc DESTINATION ${ECC200_INSTALL_PKGCONFIGDIR})
