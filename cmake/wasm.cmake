# The WebAssembly build (Debian's emscripten, cmake --preset wasm): the
# library with the JavaScript entry (js/native/) as build-wasm/js/ecc200.wasm
# and its loader, the package around them in build-wasm/js/, and the scanner
# page with a copy of the package in build-wasm/site/.
#
# ECC200_WASM_THREADS = N > 0 makes a threaded build with a pool of N
# workers (served with COOP/COEP headers in a browser); 0, the default, one
# thread.
set(ECC200_WASM_THREADS 0 CACHE STRING "Workers of the threaded WebAssembly build; 0: one thread")
set(ECC200_STB_INCLUDE_DIR /usr/include/stb CACHE PATH "Debian's libstb-dev headers")
if(NOT EXISTS ${ECC200_STB_INCLUDE_DIR}/stb_image.h)
  message(FATAL_ERROR "${ECC200_STB_INCLUDE_DIR}/stb_image.h is missing (libstb-dev: bash scripts/install-deps.sh)")
endif()

# What the bitmap objects, text conversion and clock need is the POSIX
# layer's, unchanged; picture files, PNG saving and threads are wasm/'s.
foreach(name bitmap_capture bitmap_exports bitmap_object bitmap_registry bitmap_row_conversion
             bitmap_size text_conversion tick_count)
  list(APPEND ECC200_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/posix/${name}.cpp)
endforeach()
file(GLOB ECC200_JS_ENTRY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/js/native/*.cpp)

# WebAssembly's own exceptions: emscripten's JavaScript ones (-fexceptions)
# send every call that may throw through JavaScript, four times slower.
set(ecc200_wasm_flags -fwasm-exceptions)
if(ECC200_WASM_THREADS GREATER 0)
  list(APPEND ecc200_wasm_flags -pthread)
endif()

add_executable(ecc200_wasm ${ECC200_SOURCES} ${ECC200_GS1_TABLE_SOURCES} ${ECC200_JS_ENTRY_SOURCES})
target_include_directories(ecc200_wasm PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR}/src)
target_include_directories(ecc200_wasm SYSTEM PRIVATE ${ECC200_STB_INCLUDE_DIR})
target_compile_options(ecc200_wasm PRIVATE ${ecc200_wasm_flags} -O2)
if(ECC200_WASM_THREADS GREATER 0)
  target_compile_definitions(ecc200_wasm PRIVATE ECC200_WASM_POOL=${ECC200_WASM_THREADS})
endif()

# The loader is a plain script without node's branch (which names
# __dirname and fetches the .wasm where node's fetch cannot read files):
# the package hands the binary in itself, and its memory, so that a caller
# can cap it. It is made an ES module below.
set(ecc200_wasm_exports _ecc200js_read_pixels _ecc200js_read_picture _ecc200js_free _malloc _free)
string(REPLACE ";" "," ecc200_wasm_exports "${ecc200_wasm_exports}")
target_link_options(ecc200_wasm PRIVATE ${ecc200_wasm_flags} -O2
  -sMODULARIZE=1 -sEXPORT_NAME=createEcc200Module
  -sENVIRONMENT=web,worker -sFILESYSTEM=0
  -sIMPORTED_MEMORY=1 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
  -sEXPORTED_FUNCTIONS=${ecc200_wasm_exports}
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString)
if(ECC200_WASM_THREADS GREATER 0)
  target_link_options(ecc200_wasm PRIVATE -sPTHREAD_POOL_SIZE=${ECC200_WASM_THREADS})
endif()
set(wasm_raw ${CMAKE_BINARY_DIR}/wasm-raw)
set_target_properties(ecc200_wasm PROPERTIES
  OUTPUT_NAME ecc200 SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${wasm_raw})

# The package: the ES module loader, the .wasm, the sources and types of js/.
set(js_out ${CMAKE_BINARY_DIR}/js)
file(GLOB ECC200_JS_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/js/*.js ${CMAKE_SOURCE_DIR}/js/*.d.ts
  ${CMAKE_SOURCE_DIR}/js/package.json ${CMAKE_SOURCE_DIR}/js/README.md)
file(GLOB ECC200_WEB_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(site_out ${CMAKE_BINARY_DIR}/site)
add_custom_command(OUTPUT ${js_out}/ecc200_wasm.mjs ${js_out}/ecc200.wasm ${site_out}.stamp
  COMMAND ${CMAKE_COMMAND} -DLOADER=${wasm_raw}/ecc200.js -DWASM=${wasm_raw}/ecc200.wasm
          -DTHREADS=${ECC200_WASM_THREADS} -DJS_OUT=${js_out} -DSITE_OUT=${site_out} "-DJS_FILES=${ECC200_JS_FILES}"
          "-DWEB_FILES=${ECC200_WEB_FILES}" -P ${CMAKE_SOURCE_DIR}/cmake/wasm-package.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${site_out}.stamp
  DEPENDS ecc200_wasm ${ECC200_JS_FILES} ${ECC200_WEB_FILES} ${CMAKE_SOURCE_DIR}/cmake/wasm-package.cmake
  COMMENT "Making the JavaScript package and the scanner page"
  VERBATIM)
add_custom_target(ecc200_js ALL DEPENDS ${js_out}/ecc200_wasm.mjs ${js_out}/ecc200.wasm ${site_out}.stamp)

# The package's tests (node --test) and the page's test in headless chromium.
include(CTest)
if(ECC200_BUILD_TESTS AND BUILD_TESTING)
  include(${CMAKE_SOURCE_DIR}/js/test/tests.cmake)
endif()
