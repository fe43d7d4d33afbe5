# fmt for the cross build: the host's headers, compiled header-only (cmake/WindowsCross.cmake).
if(NOT TARGET fmt::fmt)
    add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
    target_include_directories(fmt::fmt SYSTEM INTERFACE ${ORVMOTION_HOST_HEADERS})
    target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
endif()
set(fmt_FOUND TRUE)
