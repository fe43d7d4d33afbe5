#pragma once

// The page's files, embedded in the program at build time from web/ (the tool needs nothing
// else at run time and fetches nothing from any other host).

#include <cstddef>
#include <span>
#include <string_view>

namespace OrvTool::Serve {

struct WebAsset {
    std::string_view path;  // "/index.html", "/vendor/uplot/uPlot.iife.min.js", ...
    std::string_view contentType;
    std::string_view content;
};

std::span<const WebAsset> WebAssets();

// The asset served at `path` ("/" is "/index.html"); nullptr when there is none.
const WebAsset* FindWebAsset(std::string_view path);

}  // namespace OrvTool::Serve
