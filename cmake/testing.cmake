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

# kz_suite(<name> SOURCES <file>... [IMPORTS <dll>...] [LIBRARIES <library>...])
#
# A GoogleTest program that CTest runs as one test. SOURCES may name product files whose logic needs no window.
function(kz_suite name)
    kz_console_program(${name}_tests tests ${ARGN})
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/isolated $<TARGET_FILE:${name}_tests>)
endfunction()

# kz_benchmark(<name> SOURCES <file>... [IMPORTS <dll>...] [LIBRARIES <library>...])
function(kz_benchmark name)
    kz_console_program(${name}_bench bench ${ARGN})
    add_dependencies(benchmarks ${name}_bench product)
endfunction()
