# Cross build for 64-bit Windows with Debian's MinGW-w64; programs run under
# 64-bit Wine. Debian keeps the 64-bit loader wine64 beside the 32-bit one in
# /usr/lib/wine; the wine command also starts it for a 64-bit program.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ECC200_WINE_NAMES wine64 wine)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
