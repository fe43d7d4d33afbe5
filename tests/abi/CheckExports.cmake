# Fails when the shared library exports anything but its API (Orvane::Motion and the C API's
# orv_ functions), or when it no longer exports a symbol of the last release's list while
# keeping that release's SONAME.
#   cmake -DLIBRARY=file -DFORMAT=elf|pe -DTOOL=nm|objdump [-DSONAME=name -DBASELINE=file]
#         -P CheckExports.cmake
if(FORMAT STREQUAL "elf")
    execute_process(COMMAND ${TOOL} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE _listing
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^\n]+" _lines "${_listing}")
    set(_exports)
    foreach(_line ${_lines})
        string(REGEX REPLACE "^.* " "" _name "${_line}")
        string(REGEX REPLACE "@.*" "" _name "${_name}")
        list(APPEND _exports ${_name})
    endforeach()
else()
    # The export table of a DLL: the lines after "[Ordinal/Name Pointer] Table" up to a blank.
    execute_process(COMMAND ${TOOL} -p ${LIBRARY} OUTPUT_VARIABLE _listing
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" _table "${_listing}")
    string(REGEX MATCHALL "[^\n]+" _lines "${_table}")
    list(POP_FRONT _lines)
    set(_exports)
    foreach(_line ${_lines})
        string(REGEX REPLACE "^.* " "" _name "${_line}")
        list(APPEND _exports ${_name})
    endforeach()
endif()
list(LENGTH _exports _count)
if(_count EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} exports nothing")
endif()

# Functions and members (const and ref-qualified ones too), type information, virtual tables
# and thunks of Orvane::Motion, and the C API.
set(_api "^(_ZN[KRO]*6Orvane6Motion|_ZT[ISVT]N6Orvane6Motion|_ZTh[n0-9]+_N[KRO]*6Orvane6Motion|_ZTv[n0-9_]+N[KRO]*6Orvane6Motion|orv_)")
set(_foreign)
foreach(_name ${_exports})
    if(NOT _name MATCHES "${_api}")
        list(APPEND _foreign ${_name})
    endif()
endforeach()
if(_foreign)
    list(LENGTH _foreign _foreign_count)
    list(JOIN _foreign "\n" _text)
    find_program(_cxxfilt NAMES c++filt)
    if(_cxxfilt)
        execute_process(COMMAND ${_cxxfilt} ${_foreign} OUTPUT_VARIABLE _text)
    endif()
    message(FATAL_ERROR "${LIBRARY} exports ${_foreign_count} symbols outside its API:\n${_text}")
endif()
message(STATUS "${_count} exported symbols, all of the API")

if(NOT BASELINE)
    return()
endif()
# The list has a section per library, headed by its SONAME; a library whose SONAME has no
# section there (a new one, or one whose SONAME moved) owes nothing to the last release.
file(STRINGS ${BASELINE} _baseline)
set(_section)
set(_missing)
foreach(_line ${_baseline})
    if(_line MATCHES "^([^ *#][^ ]*) ")
        set(_section ${CMAKE_MATCH_1})
    elseif(_section STREQUAL SONAME AND _line MATCHES "^ ([^@]+)@")
        list(FIND _exports "${CMAKE_MATCH_1}" _at)
        if(_at EQUAL -1)
            list(APPEND _missing ${CMAKE_MATCH_1})
        endif()
    endif()
endforeach()
if(_missing)
    list(JOIN _missing "\n" _text)
    message(FATAL_ERROR "${SONAME} no longer exports what the last release did (move the SONAME, "
                        "docs/releasing.md):\n${_text}")
endif()
