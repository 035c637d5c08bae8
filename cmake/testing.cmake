# Test suites and benchmarks.

enable_testing()
add_custom_target(benchmarks)

set(googletest /usr/src/googletest/googletest)
add_library(gtest STATIC ${googletest}/src/gtest-all.cc)
target_include_directories(gtest SYSTEM PUBLIC ${googletest}/include PRIVATE ${googletest})
target_compile_options(gtest PRIVATE -w)

function(kz_console_program name folder)
    cmake_parse_arguments(arg "" "" "SOURCES;IMPORTS;LIBRARIES" ${ARGN})
    add_executable(${name})
    kz_sources(${name} ${arg_SOURCES})
    kz_resource_script(${name} ${PROJECT_SOURCE_DIR}/support/manifest.rc)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
    kz_link(${name} IMPORTS ${arg_IMPORTS} kzshr170 LIBRARIES ${arg_LIBRARIES} harness)
endfunction()

# kz_suite(<name> [PRINTS] SOURCES <file>... [IMPORTS <dll>...] [LIBRARIES <library>...])
#
# A GoogleTest program that CTest runs as one test. SOURCES may name product files whose logic needs no window.
# PRINTS: it reads back what the checkout's printer queue makes, so no other such suite prints meanwhile.
function(kz_suite name)
    cmake_parse_arguments(arg "PRINTS" "" "" ${ARGN})
    kz_console_program(${name}_tests tests ${arg_UNPARSED_ARGUMENTS})
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/isolated $<TARGET_FILE:${name}_tests>)
    if(arg_PRINTS)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK printer)
    endif()
endfunction()

# kz_benchmark(<name> SOURCES <file>... [IMPORTS <dll>...] [LIBRARIES <library>...])
function(kz_benchmark name)
    kz_console_program(${name}_bench bench ${ARGN})
    add_dependencies(benchmarks ${name}_bench product)
endfunction()
