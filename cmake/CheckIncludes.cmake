# Fails when a source file includes a header of a layer above its own, so the
# layering (main -> app -> engine -> platform -> codec, the server on the codec
# only) and the order of the engine's folders (runtime -> scene -> modules ->
# host) hold by the build, not only by habit.
#
#   cmake -DROOT=<source dir> [-DSTAMP=<file>] -P CheckIncludes.cmake
#
# A rule names a folder under ROOT and the include prefixes its files may use;
# the longest matching folder decides. Quoted includes whose first folder is
# no layer (a file beside the source, a test's support header) are not checked.

cmake_minimum_required(VERSION 3.25)

set(modules engine/anim engine/audio engine/input engine/physics engine/render engine/resources engine/ui)
set(rules
    "src/codec=codec"
    "src/platform=platform,codec"
    "src/engine/runtime=engine/runtime,platform,codec"
    "src/engine/scene=engine/scene,engine/runtime,platform,codec"
    "src/engine/host=engine,platform,codec"
    "src/app=app,engine,platform,codec"
    "src/main=main,app,engine,platform,codec"
    "tools/studio=studio,app,engine,platform,codec"
    "server=server,codec")
foreach(module IN LISTS modules)
    string(REPLACE ";" "," allowed "${modules};engine/scene;engine/runtime;platform;codec")
    list(APPEND rules "src/${module}=${allowed}")
endforeach()
# The first folders of quoted includes that name a layer.
set(layers codec platform engine app main studio server)
# System headers the app must reach through the engine or the platform only.
set(app_forbidden "SDL" "GL/" "EGL/" "epoxy/" "curl/" "sqlite3.h")

if(NOT ROOT)
    message(FATAL_ERROR "CheckIncludes: ROOT is not set")
endif()

function(allowed_for file out_folder out_allowed)
    set(best "")
    set(best_allowed "")
    foreach(rule IN LISTS rules)
        string(REPLACE "," ";" rule "${rule}")
        string(FIND "${rule}" "=" eq)
        string(SUBSTRING "${rule}" 0 ${eq} folder)
        math(EXPR start "${eq} + 1")
        string(SUBSTRING "${rule}" ${start} -1 allowed)
        string(LENGTH "${folder}" length)
        string(LENGTH "${best}" best_length)
        string(FIND "${file}" "${folder}/" at)
        if(at EQUAL 0 AND length GREATER best_length)
            set(best "${folder}")
            set(best_allowed "${allowed}")
        endif()
    endforeach()
    set(${out_folder} "${best}" PARENT_SCOPE)
    set(${out_allowed} "${best_allowed}" PARENT_SCOPE)
endfunction()

set(violations "")
file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tools/studio/*.h"
     "${ROOT}/tools/studio/*.cpp" "${ROOT}/server/*.h" "${ROOT}/server/*.cpp")
foreach(file IN LISTS files)
    allowed_for("${file}" folder allowed)
    if(NOT folder)
        continue()
    endif()
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
    set(number 0)
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(header "${CMAKE_MATCH_1}")
            string(REGEX MATCH "^[^/]+" first "${header}")
            if(NOT first IN_LIST layers)
                continue()
            endif()
            set(ok FALSE)
            foreach(prefix IN LISTS allowed)
                string(FIND "${header}" "${prefix}/" at)
                if(at EQUAL 0)
                    set(ok TRUE)
                endif()
            endforeach()
            if(NOT ok)
                string(REPLACE ";" ", " list "${allowed}")
                list(APPEND violations "${file}: includes ${header} (${folder} may include only ${list})")
            endif()
        elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>" AND folder STREQUAL "src/app")
            set(header "${CMAKE_MATCH_1}")
            foreach(prefix IN LISTS app_forbidden)
                string(FIND "${header}" "${prefix}" at)
                if(at EQUAL 0)
                    list(APPEND violations "${file}: includes <${header}> (the app reaches it through the engine or the platform)")
                endif()
            endforeach()
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "Includes against the layering:\n  ${text}")
endif()
if(STAMP)
    file(TOUCH "${STAMP}")
endif()
