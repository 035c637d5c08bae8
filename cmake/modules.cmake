# How a DLL or a program is put together from its folders.

set(KZ_BIN ${PROJECT_BINARY_DIR}/bin)

# What a user needs: everything that lands in bin/.
add_custom_target(product)

if(NOT EXISTS ${PROJECT_BINARY_DIR}/silk)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/convert-pictures ${PROJECT_BINARY_DIR}/silk
        COMMAND_ERROR_IS_FATAL ANY)
endif()

# kz_made_strip(<tool> <file> <argument>...): a bitmap that tools/<tool> makes as "strips/<file>", which resource
# scripts name so. It is made again when the arguments or the tool change.
function(kz_made_strip tool file)
    set(output ${PROJECT_BINARY_DIR}/strips/${file})
    set(tool ${PROJECT_SOURCE_DIR}/tools/${tool})
    file(SHA1 ${tool} tool_hash)
    set(wanted "${tool_hash} ${ARGN}")
    set(made "")
    if(EXISTS ${output}.made)
        file(READ ${output}.made made)
    endif()
    if(NOT EXISTS ${output} OR NOT made STREQUAL wanted)
        execute_process(COMMAND ${tool} ${output} ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
        file(WRITE ${output}.made "${wanted}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tool})
endfunction()

# kz_picture_strip(<file> <picture>...): Silk pictures side by side in one bitmap.
function(kz_picture_strip file)
    kz_made_strip(picture-strip ${file} ${ARGN})
endfunction()

# kz_button_strip(<file> <width>x<height> <picture>:<state>...): the faces of tool buttons side by side.
function(kz_button_strip file size)
    kz_made_strip(button-strip ${file} ${size} ${ARGN})
endfunction()

# kz_dll(<name> [IMPORTS <dll>...] [LIBRARIES <library>...])
#
# Exports what <name>.def lists. Others link against the import library made from that file, not against the DLL,
# so DLLs may import each other.
function(kz_dll name)
    set(def ${CMAKE_CURRENT_SOURCE_DIR}/${name}.def)
    set(import_library ${PROJECT_BINARY_DIR}/lib${name}_import.a)
    add_custom_command(OUTPUT ${import_library} DEPENDS ${def} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        COMMAND ${KZ_TRIPLET}-dlltool --input-def ${def} --dllname ${name}.dll --output-lib ${import_library})
    add_custom_target(${name}_import DEPENDS ${import_library})

    add_library(${name} SHARED ${def})
    set_target_properties(${name} PROPERTIES PREFIX "" DEFINE_SYMBOL "" RUNTIME_OUTPUT_DIRECTORY ${KZ_BIN})
    kz_link(${name} ${ARGN})
    add_dependencies(product ${name})
endfunction()

# kz_program(<name> [IMPORTS <dll>...] [LIBRARIES <library>...]): a windowed program that starts at wWinMain.
function(kz_program name)
    add_executable(${name} WIN32)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KZ_BIN})
    target_link_options(${name} PRIVATE -municode)
    kz_link(${name} ${ARGN})
    add_dependencies(product ${name})
endfunction()

function(kz_link target)
    cmake_parse_arguments(arg "" "" "IMPORTS;LIBRARIES" ${ARGN})
    target_precompile_headers(${target} REUSE_FROM precompiled)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} support)
    foreach(dll IN LISTS arg_IMPORTS)
        add_dependencies(${target} ${dll}_import)
        target_link_libraries(${target} PRIVATE ${PROJECT_BINARY_DIR}/lib${dll}_import.a)
    endforeach()
    target_link_libraries(${target} PRIVATE ${KZ_SYSTEM_LIBRARIES})
endfunction()

# kz_sources(<target> <file>...): a folder's sources and resource scripts.
function(kz_sources target)
    foreach(file IN LISTS ARGN)
        if(file MATCHES "\\.rc$")
            kz_resource_script(${target} ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        else()
            target_sources(${target} PRIVATE ${file})
        endif()
    endforeach()
endfunction()

# The scripts of a module are compiled as one, because its folders share blocks of the string table.
function(kz_resource_script target script)
    get_property(has_scripts TARGET ${target} PROPERTY KZ_SCRIPTS SET)
    set_property(TARGET ${target} APPEND PROPERTY KZ_SCRIPTS ${script})
    if(NOT has_scripts)
        get_target_property(folder ${target} SOURCE_DIR)
        cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY ${folder} CALL kz_compile_resources ${target})")
    endif()
endfunction()

function(kz_compile_resources target)
    get_target_property(scripts ${target} KZ_SCRIPTS)
    list(TRANSFORM scripts REPLACE "(.+)" "#include \"\\1\"\n" OUTPUT_VARIABLE includes)
    string(JOIN "" includes "#include <windows.h>\n#include <commctrl.h>\n" ${includes})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    file(CONFIGURE OUTPUT ${base}.rc CONTENT "${includes}")
    # The preprocessor lists the headers; the files that the scripts take in whole (objects, pictures) it does not.
    set(data_files)
    foreach(script IN LISTS scripts)
        file(STRINGS ${script} quoted REGEX "\"[^\"]+\\.[A-Za-z0-9]+\"")
        string(REGEX MATCHALL "\"[^\"]+\"" names "${quoted}")
        foreach(name IN LISTS names)
            string(REPLACE "\"" "" name "${name}")
            if(NOT name MATCHES "\\.(rc|h)$" AND EXISTS ${PROJECT_SOURCE_DIR}/${name}
               AND NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${name})
                list(APPEND data_files ${PROJECT_SOURCE_DIR}/${name})
            elseif(name MATCHES "^(strips|logos)/" AND EXISTS ${PROJECT_BINARY_DIR}/${name})
                list(APPEND data_files ${PROJECT_BINARY_DIR}/${name})
            endif()
        endforeach()
    endforeach()
    # The id headers that the scripts include are read in the resource compiler's form (tools/rc-ids), which it
    # finds before the headers themselves. The scripts of a module share one preprocessor run, so a name that two of
    # its headers give two values stops the build instead of taking the last one.
    set(id_headers)
    set(pending ${scripts})
    set(scanned)
    while(pending)
        list(POP_FRONT pending script)
        list(APPEND scanned ${script})
        file(STRINGS ${script} included REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(line IN LISTS included)
            string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" name "${line}")
            if(name MATCHES "\\.h$" AND (EXISTS ${PROJECT_SOURCE_DIR}/${name} OR EXISTS ${PROJECT_SOURCE_DIR}/include/${name}))
                list(APPEND id_headers ${name})
            elseif(name MATCHES "\\.rc2?$" AND EXISTS ${PROJECT_SOURCE_DIR}/${name})
                if(NOT ${PROJECT_SOURCE_DIR}/${name} IN_LIST scanned)
                    list(APPEND pending ${PROJECT_SOURCE_DIR}/${name})
                endif()
            endif()
        endforeach()
    endwhile()
    # A script that includes another header is scanned again. Each is named once, though modules share scripts.
    get_property(watched GLOBAL PROPERTY KZ_WATCHED_SCRIPTS)
    foreach(script IN LISTS scanned)
        get_filename_component(script ${script} ABSOLUTE)
        if(NOT script IN_LIST watched)
            set_property(GLOBAL APPEND PROPERTY KZ_WATCHED_SCRIPTS ${script})
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES id_headers)
    set(ids ${CMAKE_CURRENT_BINARY_DIR}/${target}_ids)
    add_custom_command(OUTPUT ${base}.obj DEPENDS ${base}.rc ${data_files} ${PROJECT_SOURCE_DIR}/tools/rc-ids
        DEPFILE ${base}.d
        COMMAND ${PROJECT_SOURCE_DIR}/tools/rc-ids ${PROJECT_SOURCE_DIR} ${ids} --deps ${base}.ids.d ${base}.obj
            ${id_headers}
        COMMAND ${CMAKE_RC_COMPILER} --codepage=65001
            -I ${ids} -I ${PROJECT_SOURCE_DIR} -I ${PROJECT_SOURCE_DIR}/include -I ${PROJECT_BINARY_DIR}
            --preprocessor-arg=-Werror --preprocessor-arg=-MMD --preprocessor-arg=-MF${base}.d
            --preprocessor-arg=-MT${base}.obj
            ${base}.rc ${base}.obj
        COMMAND cat ${base}.ids.d >> ${base}.d)
    target_sources(${target} PRIVATE ${base}.obj)
endfunction()
