# cmake -DSOURCE_DIR=web -DOUTPUT=WebAssets.cpp -DFILES="a;b" -P EmbedWebAssets.cmake
# Writes the C++ source that holds each file of web/ as bytes, with its path and type.
set(_body "")
set(_table "")
set(_index 0)
foreach(_file IN LISTS FILES)
    file(READ "${SOURCE_DIR}/${_file}" _hex HEX)
    string(LENGTH "${_hex}" _length)
    math(EXPR _bytes "${_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," _chars "${_hex}")
    if(_file MATCHES "\\.html$")
        set(_type "text/html; charset=utf-8")
    elseif(_file MATCHES "\\.js$")
        set(_type "text/javascript; charset=utf-8")
    elseif(_file MATCHES "\\.css$")
        set(_type "text/css; charset=utf-8")
    elseif(_file MATCHES "\\.svg$")
        set(_type "image/svg+xml")
    else()
        set(_type "text/plain; charset=utf-8")
    endif()
    string(APPEND _body "constexpr char kFile${_index}[] = {${_chars}'\\0'};\n")
    string(APPEND _table
           "    {\"/${_file}\", \"${_type}\", std::string_view(kFile${_index}, ${_bytes})},\n")
    math(EXPR _index "${_index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp"
     "// Generated from web/ by cmake/EmbedWebAssets.cmake; do not edit.\n"
     "#include \"WebAssets.h\"\n\nnamespace OrvTool::Serve {\n\nnamespace {\n\n${_body}\n"
     "constexpr WebAsset kAssets[] = {\n${_table}};\n\n}  // namespace\n\n"
     "std::span<const WebAsset> WebAssets() {\n    return kAssets;\n}\n\n"
     "const WebAsset* FindWebAsset(std::string_view path) {\n"
     "    if (path == \"/\") path = \"/index.html\";\n"
     "    for (const WebAsset& asset : kAssets) {\n"
     "        if (asset.path == path) return &asset;\n    }\n    return nullptr;\n}\n\n"
     "}  // namespace OrvTool::Serve\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
