# Generates the AI table and the country and currency code lists of src/gs1/
# into the build tree; sets ECC200_GS1_TABLE_SOURCES to the generated files.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ECC200_ISO_CODES_DIR /usr/share/iso-codes/json CACHE PATH
    "Where Debian's iso-codes package keeps its JSON files")
set(gs1_data ${CMAKE_SOURCE_DIR}/src/gs1/data)
set(gs1_generator ${gs1_data}/generate_gs1_tables.py)
set(gs1_inputs ${gs1_data}/gs1-syntax-dictionary.txt
               ${ECC200_ISO_CODES_DIR}/iso_3166-1.json
               ${ECC200_ISO_CODES_DIR}/iso_4217.json)
foreach(input ${gs1_inputs})
  if(NOT EXISTS ${input})
    message(FATAL_ERROR "${input} is missing (the iso-codes package: bash scripts/install-deps.sh)")
  endif()
endforeach()
set(gs1_out ${CMAKE_BINARY_DIR}/generated/gs1)
set(ECC200_GS1_TABLE_SOURCES ${gs1_out}/ai_entries.cpp ${gs1_out}/code_lists.cpp)
add_custom_command(OUTPUT ${ECC200_GS1_TABLE_SOURCES}
  COMMAND ${Python3_EXECUTABLE} ${gs1_generator} ${gs1_inputs} ${gs1_out}
  DEPENDS ${gs1_generator} ${gs1_inputs}
  COMMENT "Generating the GS1 tables"
  VERBATIM)
