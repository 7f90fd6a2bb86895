# Exports the analytics queue of a data folder with `climb --export-analytics` and checks that
# every expected design event is in the file.
#   cmake -DCLIMB=<climb> -DDATA_DIR=<folder> -DOUT=<file.jsonl>
#         -DEVENTS=<event id>,<event id>,... [-DFORBIDDEN=<text>,...] -P CheckAnalyticsExport.cmake
# FORBIDDEN texts (the analytics keys) must not appear in the export.
foreach(variable CLIMB DATA_DIR OUT EVENTS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

file(REMOVE ${OUT})
execute_process(COMMAND ${CLIMB} --data-dir ${DATA_DIR} --export-analytics ${OUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "climb --export-analytics failed (${status})")
endif()
if(NOT EXISTS ${OUT})
    message(FATAL_ERROR "climb --export-analytics wrote no ${OUT}")
endif()
file(READ ${OUT} exported)

string(REPLACE "," ";" events "${EVENTS}")
foreach(event IN LISTS events)
    string(FIND "${exported}" "\"event_id\":\"${event}\"" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${OUT} holds no design event \"${event}\":\n${exported}")
    endif()
    message(STATUS "found design event \"${event}\"")
endforeach()

string(REPLACE "," ";" forbidden "${FORBIDDEN}")
foreach(text IN LISTS forbidden)
    string(FIND "${exported}" "${text}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${OUT} contains \"${text}\"")
    endif()
endforeach()
