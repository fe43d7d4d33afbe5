# Turns the public headers' plain // comments into Doxygen comments on the fly; the headers
# stay as written.
#  - The block after "#pragma once" documents the file and the first class or struct at
#    namespace level.
#  - A comment line documents the declaration below it; a comment above several
#    declarations in a row (no blank line between) documents each of them (a member group).
#  - A trailing comment documents the declaration on its left.
#  - Angle brackets in comments are text, not HTML.
function flushGroup(   i) {
    if (groupLines == 0) return
    if (groupDecls >= 2) print "///@{"
    for (i = 1; i <= groupLines; i++) print group[i]
    if (groupDecls >= 2) print "///@}"
    groupLines = 0
    groupDecls = 0
    inGroup = 0
}
function trailing(line) {
    if (line ~ /[^[:space:]][[:space:]]+\/\/ / && line !~ /^[[:space:]]*}/) {
        sub(/[[:space:]]+\/\/ /, "  ///< ", line)
    }
    return line
}
/^#pragma once/ { print; inHead = 1; next }
inHead && /^[[:space:]]*$/ { print; next }
inHead && /^[[:space:]]*\/\// {
    if (headLines == 0) print "/// \\file"
    sub(/\/\//, "///"); head[++headLines] = $0; print; next
}
{ inHead = 0 }
# A comment line: starts a group, or continues the comment of one not yet declared.
/^[[:space:]]*\/\// {
    if (inGroup && groupDecls > 0) flushGroup()
    sub(/\/\//, "///")
    gsub(/</, "\\<")
    gsub(/>/, "\\>")
    group[++groupLines] = $0
    inGroup = 1
    next
}
inGroup && (/^[[:space:]]*$/ || /^[[:space:]]*}/ || /^[[:space:]]*(public|private|protected):/) {
    flushGroup(); print; next
}
inGroup {
    group[++groupLines] = trailing($0)
    if ($0 ~ /;[[:space:]]*(\/\/.*)?$/) groupDecls++
    next
}
/^(class|struct) [^;]*$/ && headLines && !headUsed {
    for (i = 1; i <= headLines; i++) print head[i]
    headUsed = 1
}
{ print trailing($0) }
END { flushGroup() }
