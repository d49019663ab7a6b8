#!/usr/bin/env bash
# The menu entry and the AppStream data pass the desktop's own validators, and they name each
# other and the icon that the install provides.
# Usage: desktop_files.sh BUILD_FOLDER APP_ID
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_FOLDER APP_ID" >&2; exit 2; }
desktop=$1/packaging/$2.desktop
metainfo=$1/packaging/$2.metainfo.xml
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate has remarks: $report"
report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $report"
# Warnings and infos do not fail appstreamcli; here they do (pedantic remarks stay allowed).
if grep -Eq '^[EWI]:' <<<"$report"; then
    fail "appstreamcli validate has remarks: $report"
fi

grep -qx "Icon=$2" "$desktop" || fail "the menu entry does not name the icon $2"
grep -qx 'Exec=brivlo' "$desktop" || fail "the menu entry does not start the launcher"
grep -q "<launchable type=\"desktop-id\">$2.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not name the menu entry"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the AppStream data does not give the licence"
echo "desktop files: valid"
