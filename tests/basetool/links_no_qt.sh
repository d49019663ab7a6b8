#!/usr/bin/env bash
# brivlo-base links no Qt and no X library, not even through another library (ldd follows
# every one it loads at start), and neither it nor its measuring module holds the window
# lifecycle: the module needs Qt's widgets, but no form registry and no xcb of its own.
# Usage: links_no_qt.sh BRIVLO_BASE MODULE
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BRIVLO_BASE MODULE" >&2; exit 2; }
tool=$1
module=$2
for program in readelf ldd nm; do
    command -v "$program" >/dev/null || { echo "FAIL: $program is not installed" >&2; exit 1; }
done
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
needed() {
    readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'
}

tool_needs=$(needed "$tool")
[[ -n $tool_needs ]] || fail "readelf -d found no NEEDED entry in $tool"
! grep -E '^lib(Qt6|X11|xcb)' <<<"$tool_needs" || fail "$tool names these libraries"
loaded=$(ldd "$tool")
grep -q 'libc\.so' <<<"$loaded" || fail "ldd $tool: $loaded"
! grep -E 'lib(Qt6|X11|xcb)' <<<"$loaded" || fail "ldd $tool loads these libraries"

grep -q '^libQt6Widgets' <<<"$(needed "$module")" || fail "$module does not link Qt's widgets"
! grep -E '^lib(X11|xcb)' <<<"$(needed "$module")" || fail "$module names these libraries"
# The symbols are read whole before they are searched: a search that stopped reading early would
# end nm with SIGPIPE, and the pipeline's status would no longer say what was found.
for file in "$tool" "$module"; do
    symbols=$(nm -C "$file")
    [[ -n $symbols ]] || fail "nm found no symbols in $file"
    ! grep -m 5 -E 'platform::forms::' <<<"$symbols" || fail "$file holds the form registry"
done
echo "brivlo-base links no Qt, no X11 and no xcb; its module holds no form registry"
