# orvmotion_write_copyright(FILE [part...]): a machine-readable copyright file naming our code
# and each third-party part compiled in or shipped (cmake/debian/copyright/<part>), followed
# by the full text of every licence they use (cmake/debian/licenses/<licence>).
set(ORVMOTION_COPYRIGHT_DIR ${CMAKE_CURRENT_LIST_DIR}/debian)

function(orvmotion_write_copyright file)
    configure_file(${ORVMOTION_COPYRIGHT_DIR}/copyright/header ${file} @ONLY)
    set(_licences)
    foreach(_part orvmotion ${ARGN})
        file(READ ${ORVMOTION_COPYRIGHT_DIR}/copyright/${_part} _stanzas)
        file(APPEND ${file} "\n${_stanzas}")
        string(REGEX MATCHALL "\nLicense: [^\n]+" _named "\n${_stanzas}")
        string(REPLACE "\nLicense: " ";" _named "${_named}")
        list(APPEND _licences ${_named})
    endforeach()
    list(REMOVE_DUPLICATES _licences)
    foreach(_licence ${_licences})
        file(READ ${ORVMOTION_COPYRIGHT_DIR}/licenses/${_licence} _text)
        file(APPEND ${file} "\n${_text}")
    endforeach()
endfunction()
