# Run after the window module links: lists what the module takes from the executable.
#   cmake -DNM=<nm> -DMODULE=<climb-window.so> -DEXPORTS=<file> -DIMPORTS=<file> -P WindowSymbols.cmake
# EXPORTS, a dynamic list: the executable exports only these symbols, not its whole table.
# IMPORTS, a linker script of EXTERN(...): the executable pulls in the archive members that
# define them, even where nothing of its own calls them.
# Taken: the module's unversioned undefined C++ symbols (the engine and app code it calls) and
# its weak and unique objects (inline statics, type info), so that module and executable share
# one copy of each. Versioned ones belong to system libraries.
execute_process(COMMAND ${NM} -D --format=posix ${MODULE} OUTPUT_VARIABLE table
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "(^|\n)_Z[^ @\n]* [UVu]" entries "${table}")
set(symbols "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\n?([^ ]+) .$" "\\1" symbol "${entry}")
    list(APPEND symbols "${symbol}")
endforeach()
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
list(JOIN symbols ";\n  " exports)
list(JOIN symbols "\n  " imports)
file(WRITE ${EXPORTS} "{\n  ${exports};\n};\n")
file(WRITE ${IMPORTS} "EXTERN(\n  ${imports}\n)\n")
