# The benchmark corpus, the golden file of the exports' exact results and the
# measurement tools. Built with the tests (they draw with tests/support).
file(GLOB ECC200_MEASURE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/bench/corpus/*.cpp
  ${CMAKE_SOURCE_DIR}/bench/golden/*.cpp)
list(FILTER ECC200_MEASURE_SOURCES EXCLUDE REGEX "_main\\.cpp$")
add_library(ecc200_measure STATIC ${ECC200_MEASURE_SOURCES})
target_include_directories(ecc200_measure PUBLIC ${CMAKE_SOURCE_DIR}/bench)
find_package(Threads REQUIRED)
target_link_libraries(ecc200_measure PUBLIC ecc200_test_support Threads::Threads)

add_executable(ecc200_corpus ${CMAKE_SOURCE_DIR}/bench/corpus/corpus_main.cpp)
target_link_libraries(ecc200_corpus PRIVATE ecc200_measure)
