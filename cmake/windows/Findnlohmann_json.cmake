# nlohmann-json for the cross build: the host's header-only copy (cmake/WindowsCross.cmake).
if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                               ${ORVMOTION_HOST_HEADERS})
endif()
set(nlohmann_json_FOUND TRUE)
