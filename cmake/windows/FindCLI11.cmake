# CLI11 for the cross build: the host's header-only copy (cmake/WindowsCross.cmake).
if(NOT TARGET CLI11::CLI11)
    add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
    target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${ORVMOTION_HOST_HEADERS})
endif()
set(CLI11_FOUND TRUE)
