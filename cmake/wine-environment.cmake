# The Wine settings of the Windows tests: ECC200_WINE_PREFIX_DIR, a prefix
# inside the build tree of the build's own width (a 32-bit prefix for the
# i686 build, a 64-bit one for x86_64), and ECC200_WINE_ENVIRONMENT, the
# variables each test runs with. mscoree and mshtml are disabled so that
# creating the prefix never asks to install Mono or Gecko.
set(ECC200_WINE_PREFIX_DIR ${CMAKE_BINARY_DIR}/wine-prefix)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ECC200_WINE_ARCH win64)
else()
  set(ECC200_WINE_ARCH win32)
endif()
set(ECC200_WINE_ENVIRONMENT
  "WINEPREFIX=${ECC200_WINE_PREFIX_DIR}"
  "WINEARCH=${ECC200_WINE_ARCH}"
  "WINEDEBUG=-all"
  "WINEDLLOVERRIDES=mscoree,mshtml=")
