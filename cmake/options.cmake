# Compiler and linker settings of every target, and the precompiled header that they share.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ccache)

add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601)
add_compile_options(-O1 -g1 -pipe -fno-strict-aliasing -Wall -Wextra -Werror -Wno-missing-field-initializers
    -Wno-cast-function-type)
# GCC 12 reports these inside its own std::wstring and std::optional.
add_compile_options(-Wno-array-bounds -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
    -Wno-maybe-uninitialized)
# With its sections on page boundaries a module is mapped, where Wine would read it in whole.
add_link_options(-static -Wl,--enable-stdcall-fixup -Wl,--file-alignment=4096)
include_directories(${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)

# x64 is the build that the tests run, so it stops at the first undefined behaviour.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_compile_options(-fsanitize=undefined -fno-sanitize=vptr,alignment,pointer-overflow,null,object-size
        -fsanitize-undefined-trap-on-error)
endif()

set(KZ_SYSTEM_LIBRARIES comctl32 comdlg32 gdiplus imm32 msimg32 ole32 oleaut32 psapi shlwapi uuid uxtheme version winmm
    winspool)

# System libraries that no start calls, loaded when one of their functions is first called: the protection of stored
# secrets and the object dialogs. Their import libraries are made from the toolchain's, with its functions (data
# cannot be imported this way).
set(KZ_DELAYED_LIBRARIES crypt32 oledlg)
set(delayed_folder ${PROJECT_BINARY_DIR}/delayed)
file(MAKE_DIRECTORY ${delayed_folder})
foreach(library IN LISTS KZ_DELAYED_LIBRARIES)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${library}.a OUTPUT_VARIABLE system_library
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${KZ_TRIPLET}-nm -g --defined-only ${system_library} OUTPUT_VARIABLE symbols
        COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[0-9a-f]+ T [^\n]+" functions "${symbols}")
    list(TRANSFORM functions REPLACE "^[0-9a-f]+ T " "")
    # 32-bit names carry the underscore that the linker puts before every C name.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        list(TRANSFORM functions REPLACE "^_" "")
    endif()
    list(JOIN functions "\n" exports)
    file(WRITE ${delayed_folder}/${library}.def "LIBRARY ${library}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${KZ_TRIPLET}-dlltool --kill-at --input-def ${delayed_folder}/${library}.def
        --dllname ${library}.dll --output-delaylib ${delayed_folder}/lib${library}_delayed.a COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND KZ_SYSTEM_LIBRARIES ${delayed_folder}/lib${library}_delayed.a)
endforeach()
list(APPEND KZ_SYSTEM_LIBRARIES delayimp)

file(CONFIGURE OUTPUT precompiled.cpp CONTENT "")
add_library(precompiled OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
target_precompile_headers(precompiled PRIVATE
    <windows.h> <commctrl.h> <ole2.h> <shlwapi.h> <wrl/client.h>
    <algorithm> <array> <cstdint> <cstring> <cwchar> <functional> <map> <memory> <optional> <set> <span> <string>
    <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>)
