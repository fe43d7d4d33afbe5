# Turns the public headers' plain // comments into Doxygen comments on the fly: the block
# after "#pragma once" documents the file and the first class or struct at namespace level,
# a comment line documents the declaration below it, and a trailing comment the declaration
# on its left. The headers stay as written.
/^#pragma once/ { print; inHead = 1; next }
inHead && /^[[:space:]]*$/ { print; next }
inHead && /^[[:space:]]*\/\// {
    if (headLines == 0) print "/// \\file"
    sub(/\/\//, "///"); head[++headLines] = $0; print; next
}
{ inHead = 0 }
/^(class|struct) / && headLines && !headUsed && previousLine !~ /^[[:space:]]*\/\/\// {
    for (i = 1; i <= headLines; i++) print head[i]
    headUsed = 1
}
/^[[:space:]]*\/\// { sub(/\/\//, "///"); print; previousLine = $0; next }
/^[[:space:]]*}/ { print; previousLine = $0; next }
/[^[:space:]][[:space:]]+\/\/ / { sub(/[[:space:]]+\/\/ /, "  ///< ") }
{ print; previousLine = $0 }
