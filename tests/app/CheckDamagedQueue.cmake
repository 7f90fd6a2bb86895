# A damaged analytics queue in the data folder: the export refuses it with a non-zero exit and
# leaves it as it is; the next launch moves it aside and records into a fresh queue, which then
# exports.
#   cmake -DCLIMB=<climb> -DDATA_DIR=<folder> -DOUT=<file.jsonl> -P CheckDamagedQueue.cmake
foreach(variable CLIMB DATA_DIR OUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

set(queue ${DATA_DIR}/analytics-queue.sqlite)
set(damage "these are not analytics events\n")
file(REMOVE_RECURSE ${DATA_DIR})
file(REMOVE ${OUT})
file(WRITE ${queue} "${damage}")

execute_process(COMMAND ${CLIMB} --data-dir ${DATA_DIR} --export-analytics ${OUT}
                RESULT_VARIABLE status ERROR_VARIABLE log)
if(status EQUAL 0)
    message(FATAL_ERROR "the export of a damaged queue succeeded")
endif()
if(EXISTS ${OUT})
    message(FATAL_ERROR "the failed export left ${OUT}")
endif()
file(READ ${queue} left)
if(NOT left STREQUAL damage)
    message(FATAL_ERROR "the export changed ${queue}")
endif()

execute_process(COMMAND ${CLIMB} --headless --frames 1 --data-dir ${DATA_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the launch failed (${status}):\n${log}")
endif()
string(FIND "${log}" "is unreadable" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the launch did not report the damaged queue:\n${log}")
endif()
file(GLOB aside ${queue}.corrupt-*)
list(FILTER aside EXCLUDE REGEX "-(wal|shm)$")
list(LENGTH aside asideCount)
if(NOT asideCount EQUAL 1)
    message(FATAL_ERROR "expected one queue moved aside, found: ${aside}")
endif()
file(READ ${aside} moved)
if(NOT moved STREQUAL damage)
    message(FATAL_ERROR "${aside} is not the damaged queue")
endif()

execute_process(COMMAND ${CLIMB} --data-dir ${DATA_DIR} --export-analytics ${OUT}
                RESULT_VARIABLE status)
file(STRINGS ${OUT} lines)
list(LENGTH lines lineCount)
if(NOT status EQUAL 0 OR lineCount EQUAL 0)
    message(FATAL_ERROR "the fresh queue exported ${lineCount} events (exit ${status})")
endif()
message(STATUS "the fresh queue holds ${lineCount} events")
