# The benchmark corpus, the golden file of the exports' exact results and the
# measurement tools. Built with the tests (they draw with tests/support).
file(GLOB ECC200_MEASURE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/bench/corpus/*.cpp
  ${CMAKE_SOURCE_DIR}/bench/golden/*.cpp)
list(FILTER ECC200_MEASURE_SOURCES EXCLUDE REGEX "_main\\.cpp$")
add_library(ecc200_measure STATIC ${ECC200_MEASURE_SOURCES})
# Included as "bench/corpus/..." from the source root: bench/ itself holds
# scripts (compare, report) whose names would shadow standard headers.
target_include_directories(ecc200_measure PUBLIC ${CMAKE_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(ecc200_measure PUBLIC ecc200_test_support Threads::Threads)

add_executable(ecc200_corpus ${CMAKE_SOURCE_DIR}/bench/corpus/corpus_main.cpp)
target_link_libraries(ecc200_corpus PRIVATE ecc200_measure)

add_executable(ecc200_golden ${CMAKE_SOURCE_DIR}/bench/golden/golden_main.cpp)
target_link_libraries(ecc200_golden PRIVATE ecc200_measure)

# The public shared library as a caller sees it: the exact path, and the full
# reader once the library has one (a weak reference, null until then).
add_executable(ecc200_bench_reader ${CMAKE_SOURCE_DIR}/bench/golden/bench_reader_main.cpp
  ${CMAKE_SOURCE_DIR}/bench/corpus/manifest.cpp)
target_include_directories(ecc200_bench_reader PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ecc200_bench_reader PRIVATE ecc200_shared)

# The golden check: the release build's exact results over the whole corpus
# must equal bench/golden/exact.txt, and the real exports must give the bytes
# recorded (ctest -L golden).
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  add_test(NAME golden_corpus
    COMMAND ecc200_corpus --seed 1 ${CMAKE_BINARY_DIR}/bench-corpus)
  set_tests_properties(golden_corpus PROPERTIES FIXTURES_SETUP golden_corpus LABELS golden)
  add_test(NAME golden_exact
    COMMAND ecc200_golden check --corpus ${CMAKE_BINARY_DIR}/bench-corpus
            --golden ${CMAKE_SOURCE_DIR}/bench/golden/exact.txt --verify-exports)
  set_tests_properties(golden_exact PROPERTIES
    FIXTURES_REQUIRED golden_corpus LABELS golden TIMEOUT 1200)
  # The seed search on eight threads gives the same results.
  add_test(NAME golden_exact_threads
    COMMAND ecc200_golden check --corpus ${CMAKE_BINARY_DIR}/bench-corpus
            --golden ${CMAKE_SOURCE_DIR}/bench/golden/exact.txt --threads 8)
  set_tests_properties(golden_exact_threads PROPERTIES
    FIXTURES_REQUIRED golden_corpus LABELS golden TIMEOUT 1200)
endif()

find_package(GTest REQUIRED)
include(GoogleTest)
file(GLOB ECC200_MEASURE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/tests/*_test.cpp)
if(ECC200_TEST_FILTER)
  list(FILTER ECC200_MEASURE_TESTS INCLUDE REGEX "${ECC200_TEST_FILTER}")
endif()
add_executable(ecc200_bench_tests ${ECC200_MEASURE_TESTS})
target_link_libraries(ecc200_bench_tests PRIVATE ecc200_measure GTest::gtest_main)
gtest_discover_tests(ecc200_bench_tests
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DISCOVERY_TIMEOUT 120)

# Our GS1 verdicts one line at a time, for the comparison with GS1's reference
# checker (bench/gs1_reference).
add_executable(ecc200_gs1_tool ${CMAKE_SOURCE_DIR}/bench/gs1_check_tool.cpp)
target_link_libraries(ecc200_gs1_tool PRIVATE ecc200_static)
