# The package's tests: node --test over js/test/*.test.js, against the
# package in build-wasm/js and the native command-line reader of the default
# build (ECC200_NATIVE_BUILD), whose JSON they compare with.
set(ECC200_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "The native build whose command-line reader the package's tests compare with")
file(GLOB ECC200_JS_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.test.js)
add_test(NAME js_package COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --test ${ECC200_JS_TESTS})
set_tests_properties(js_package PROPERTIES
  ENVIRONMENT "ECC200_JS_PACKAGE=${CMAKE_BINARY_DIR}/js;ECC200_CLI=${ECC200_NATIVE_BUILD}/ecc200"
  LABELS js)

# The scanner page in Debian's chromium, driven by puppeteer-core from the
# repository's node_modules (npm ci); the screenshot lands in the build tree.
add_test(NAME scanner_page
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --test ${CMAKE_SOURCE_DIR}/web/test/scanner_page.test.mjs)
set_tests_properties(scanner_page PROPERTIES
  ENVIRONMENT "ECC200_JS_PACKAGE=${CMAKE_BINARY_DIR}/js;ECC200_CLI=${ECC200_NATIVE_BUILD}/ecc200;ECC200_SITE=${CMAKE_BINARY_DIR}/site;ECC200_SCREENSHOT=${CMAKE_BINARY_DIR}/scanner-page.png"
  LABELS browser)
