# Holds the include check against a table of includes: each case writes one
# file into a scratch tree, runs the check on it and expects it to pass or to
# fail naming the file.
#   cmake -DCHECK=<CheckIncludes.cmake> -DWORK=<scratch dir> -P IncludeRulesTest.cmake

cmake_minimum_required(VERSION 3.25)

# file | include line | expected (ok or refused)
set(cases
    "src/app/core/A.cpp|#include \"engine/scene/GameObject.h\"|ok"
    "src/app/core/A.cpp|#include \"platform/storage/SaveFiles.h\"|ok"
    "src/app/core/A.cpp|#include \"main/Runner.h\"|refused"
    "src/app/core/A.cpp|#include <SDL2/SDL.h>|refused"
    "src/app/core/A.cpp|#include <curl/curl.h>|refused"
    "src/app/core/A.cpp|#include <vector>|ok"
    "src/app/core/A.cpp|#include \"Beside.h\"|ok"
    "src/engine/scene/A.cpp|#include \"engine/runtime/Logger.h\"|ok"
    "src/engine/scene/A.cpp|#include \"engine/ui/UiLayout.h\"|refused"
    "src/engine/runtime/A.h|#include \"engine/scene/GameObject.h\"|refused"
    "src/engine/render/A.cpp|#include \"engine/ui/UiLayout.h\"|ok"
    "src/engine/render/A.cpp|#include \"engine/host/Host.h\"|refused"
    "src/engine/host/A.cpp|#include \"engine/render/Renderer.h\"|ok"
    "src/engine/anim/A.cpp|#include \"app/core/GameContext.h\"|refused"
    "src/platform/A.cpp|#include \"engine/runtime/Logger.h\"|refused"
    "src/platform/A.cpp|#include \"codec/Json.h\"|ok"
    "src/codec/A.cpp|#include \"platform/A.h\"|refused"
    "server/db/A.cpp|#include \"codec/Wire.h\"|ok"
    "server/db/A.cpp|#include \"app/online/PID.h\"|refused"
    "src/main/A.cpp|#include \"app/core/GameContext.h\"|ok"
    "tools/studio/A.cpp|#include \"main/Runner.h\"|refused")

set(failures "")
set(number 0)
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 file)
    list(GET fields 1 line)
    list(GET fields 2 expected)
    math(EXPR number "${number} + 1")
    set(root "${WORK}/case${number}")
    file(REMOVE_RECURSE "${root}")
    file(WRITE "${root}/${file}" "${line}\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${root} -P "${CHECK}" RESULT_VARIABLE rc
                    ERROR_VARIABLE err OUTPUT_QUIET)
    if(expected STREQUAL "ok" AND NOT rc EQUAL 0)
        list(APPEND failures "${file}: '${line}' was refused:\n${err}")
    elseif(expected STREQUAL "refused")
        string(FIND "${err}" "${file}: includes" named)
        if(rc EQUAL 0 OR named EQUAL -1)
            list(APPEND failures "${file}: '${line}' was let through")
        endif()
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "${number} include cases as expected")
