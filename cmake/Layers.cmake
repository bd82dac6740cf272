# Each target sees only its own headers and those of the libraries it
# links. The headers of a target are links in a folder of its own in the
# build tree (build/include/<target>/records/RecordList.h leads to
# records/RecordList.h), and that folder, not the source tree, is the
# target's include folder; include folders pass on through
# target_link_libraries as usual. cmake/Layers.txt says which libraries the
# library of each folder links, and rhythmora_check_layer_links holds the
# build to it.
set(RHYTHMORA_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")
# The links are made anew at each configure, so a header that was removed
# or moved leaves nothing behind.
file(REMOVE_RECURSE "${RHYTHMORA_INCLUDE_ROOT}")

# rhythmora_headers(<target> <PUBLIC|PRIVATE|INTERFACE>
#                   [BASE <folder>] [RECURSE] [FOLDERS <folder>...]
#                   [FILES <header>...] [EXCLUDE <header>...])
# Gives <target> the *.h files of the FOLDERS (not their sub-folders unless
# RECURSE; RECURSE without FOLDERS takes all of BASE) and the FILES, each
# included by its path below BASE (the source root unless given); EXCLUDE
# leaves out headers of other targets in the same folder.
# PRIVATE headers lie in a folder of their own, which the target's users
# never see.
function(rhythmora_headers target scope)
    cmake_parse_arguments(H "RECURSE" "BASE" "FOLDERS;FILES;EXCLUDE" ${ARGN})
    set(base "${CMAKE_SOURCE_DIR}")
    if(H_BASE)
        set(base "${CMAKE_SOURCE_DIR}/${H_BASE}")
    endif()
    set(headers ${H_FILES})
    set(patterns)
    foreach(folder ${H_FOLDERS})
        list(APPEND patterns "${base}/${folder}/*.h")
    endforeach()
    set(glob GLOB)
    if(H_RECURSE)
        set(glob GLOB_RECURSE)
        if(NOT H_FOLDERS)
            set(patterns "${base}/*.h")
        endif()
    endif()
    foreach(pattern ${patterns})
        file(${glob} found CONFIGURE_DEPENDS RELATIVE "${base}" "${pattern}")
        if(NOT found)
            message(FATAL_ERROR "rhythmora_headers(${target}): no headers match ${pattern}")
        endif()
        list(APPEND headers ${found})
    endforeach()
    if(H_EXCLUDE)
        list(REMOVE_ITEM headers ${H_EXCLUDE})
    endif()
    set(root "${RHYTHMORA_INCLUDE_ROOT}/${target}")
    if(scope STREQUAL "PRIVATE")
        string(APPEND root ".private")
    endif()
    foreach(header ${headers})
        if(NOT EXISTS "${base}/${header}")
            message(FATAL_ERROR "rhythmora_headers(${target}): ${base}/${header} does not exist")
        endif()
        get_filename_component(folder "${root}/${header}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(CREATE_LINK "${base}/${header}" "${root}/${header}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} "${root}")
endfunction()

# Fails the configure when a library of cmake/Layers.txt links another
# library than its folder may use, or links Qt where its folder may not.
function(rhythmora_check_layer_links)
    set(table "${CMAKE_SOURCE_DIR}/cmake/Layers.txt")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${table}")
    file(STRINGS "${table}" rows REGEX "^[^#]")
    set(folders)
    foreach(row ${rows})
        string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
        list(POP_FRONT fields folder target)
        list(APPEND folders "${folder}")
        set("target_of_${folder}" "${target}")
        set("uses_of_${folder}" ${fields})
    endforeach()
    foreach(folder ${folders})
        set(target "${target_of_${folder}}")
        set(expected)
        set(qt OFF)
        foreach(used ${uses_of_${folder}})
            if(used STREQUAL "qt")
                set(qt ON)
            elseif(DEFINED "target_of_${used}")
                list(APPEND expected "${target_of_${used}}")
            else()
                message(FATAL_ERROR "cmake/Layers.txt: ${folder}/ uses ${used}/, which has no row")
            endif()
        endforeach()
        get_target_property(linked ${target} LINK_LIBRARIES)
        set(ours ${linked})
        list(FILTER ours INCLUDE REGEX "^rhythmora")
        list(SORT ours)
        list(SORT expected)
        if(NOT "${ours}" STREQUAL "${expected}")
            string(REPLACE ";" " " ours "${ours}")
            string(REPLACE ";" " " expected "${expected}")
            message(FATAL_ERROR "${target} links [${ours}], but cmake/Layers.txt lets ${folder}/ "
                                "use [${expected}]: change the one that is wrong")
        endif()
        list(FILTER linked INCLUDE REGEX "^Qt6::")
        if(linked AND NOT qt)
            message(FATAL_ERROR "${target} links ${linked}; ${folder}/ is below Qt in cmake/Layers.txt")
        endif()
    endforeach()
endfunction()
