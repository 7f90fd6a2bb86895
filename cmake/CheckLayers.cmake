# Fails when a source file includes a header of a layer above its own, naming the file and the
# include. Run as: cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
#
# The layers, lowest first. A file belongs to the longest entry its path starts with; an include
# may point at its own layer or one below. engine/ itself holds the start-up registration of
# every module, above the modules; a folder under engine/ missing here is an error, so a new one
# must be given its place.
set(layers
    engine/math
    engine/log
    engine/datafile
    engine/time
    engine/routine
    engine/prefs
    engine/input
    engine/device
    engine/object
    engine/reflect
    engine/core
    engine/tween
    engine/assets
    engine/physics
    engine/render
    engine/vcam
    engine/ui
    engine/audio
    engine/runtime
    engine
    engine/backend/sdl
    services
    CorvaneTools
    publisher-kit
    facades
    _Game
    app)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers.cmake needs -DSOURCE_DIR=<repository>")
endif()

# The index in `layers` of the repository-relative `path`, or -1 outside every layer.
function(layer_of path out)
    set(best -1)
    set(best_length 0)
    set(index 0)
    foreach(layer IN LISTS layers)
        string(LENGTH "${layer}/" length)
        string(SUBSTRING "${path}" 0 ${length} head)
        if(head STREQUAL "${layer}/" AND length GREATER best_length)
            set(best ${index})
            set(best_length ${length})
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    set(${out} ${best} PARENT_SCOPE)
endfunction()

set(failures "")
set(roots services CorvaneTools publisher-kit facades _Game app engine)
foreach(root IN LISTS roots)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${root}/*.h
         ${SOURCE_DIR}/${root}/*.cpp)
    foreach(file IN LISTS files)
        layer_of("${file}" own)
        get_filename_component(folder "${file}" DIRECTORY)
        list(GET layers ${own} own_name)
        if(own_name STREQUAL "engine" AND NOT folder STREQUAL "engine")
            list(APPEND failures "${file}: its folder ${folder} has no place in the layer order")
            continue()
        endif()
        file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
            # Repository-relative first, then relative to the including file.
            if(EXISTS ${SOURCE_DIR}/${header})
                set(target "${header}")
            elseif(EXISTS ${SOURCE_DIR}/${folder}/${header})
                cmake_path(SET target NORMALIZE "${folder}/${header}")
            else()
                continue()
            endif()
            layer_of("${target}" theirs)
            if(theirs GREATER own)
                list(GET layers ${theirs} their_name)
                list(APPEND failures
                     "${file}: #include \"${header}\" reaches up from ${own_name} to ${their_name}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    list(LENGTH failures count)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${count} include(s) point up the layers:\n  ${text}")
endif()
message(STATUS "every include points down the layers")
