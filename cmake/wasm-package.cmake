# Lays out the JavaScript package (JS_OUT) and the scanner page (SITE_OUT)
# from the emscripten loader (LOADER), the binary (WASM) and the files of js/
# (JS_FILES) and web/ (WEB_FILES).
#   cmake -DLOADER=... -DWASM=... -DTHREADS=N -DJS_OUT=... -DSITE_OUT=... -DJS_FILES=... -DWEB_FILES=... -P wasm-package.cmake
file(MAKE_DIRECTORY ${JS_OUT})
# The loader as an ES module: its MODULARIZE factory as the default export.
file(READ ${LOADER} loader)
file(WRITE ${JS_OUT}/ecc200_wasm.mjs "${loader}\nexport default createEcc200Module;\n")
file(COPY ${WASM} DESTINATION ${JS_OUT})
# What the package needs to know of the build: its worker pool. A threaded
# build's workers load the plain script (importScripts cannot load a module),
# so it comes along with the worker script.
file(WRITE ${JS_OUT}/build_info.js "// Written by the build.\nexport const threads = ${THREADS};\n")
if(THREADS GREATER 0)
  get_filename_component(raw_dir ${LOADER} DIRECTORY)
  file(COPY ${LOADER} ${raw_dir}/ecc200.worker.js DESTINATION ${JS_OUT})
endif()
foreach(file ${JS_FILES})
  file(COPY ${file} DESTINATION ${JS_OUT})
endforeach()
# The page, with the package beside it under ecc200/.
file(REMOVE_RECURSE ${SITE_OUT})
file(MAKE_DIRECTORY ${SITE_OUT})
foreach(file ${WEB_FILES})
  file(COPY ${file} DESTINATION ${SITE_OUT})
endforeach()
file(COPY ${JS_OUT}/ DESTINATION ${SITE_OUT}/ecc200 PATTERN "test" EXCLUDE PATTERN "README.md" EXCLUDE)
