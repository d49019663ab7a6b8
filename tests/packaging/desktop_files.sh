#!/usr/bin/env bash
# The menu entries of the game and of the base editor and the AppStream data pass the desktop's
# own validators, and they name each other, their icons and their programs.
# Usage: desktop_files.sh BUILD_FOLDER APP_ID EDITOR_APP_ID
set -euo pipefail
[[ $# -eq 3 ]] || { echo "usage: $0 BUILD_FOLDER APP_ID EDITOR_APP_ID" >&2; exit 2; }
desktop=$1/packaging/$2.desktop
editor=$1/packaging/$3.desktop
metainfo=$1/packaging/$2.metainfo.xml
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for entry in "$desktop" "$editor"; do
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [[ -z $report ]] || fail "desktop-file-validate has remarks: $report"
done
report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $report"
# Warnings and infos do not fail appstreamcli; here they do (pedantic remarks stay allowed).
if grep -Eq '^[EWI]:' <<<"$report"; then
    fail "appstreamcli validate has remarks: $report"
fi

grep -qx "Icon=$2" "$desktop" || fail "the menu entry does not name the icon $2"
grep -qx 'Exec=brivlo' "$desktop" || fail "the menu entry does not start the launcher"
grep -qx "Icon=$3" "$editor" || fail "the editor's menu entry does not name the icon $3"
# The editor opens one folder or file, or the player's folder when given none.
grep -Eqx 'Exec=brivlo-editor( %[fu])?' "$editor" ||
    fail "the editor's menu entry does not start brivlo-editor with at most one path:" \
        "$(grep '^Exec=' "$editor")"
# The editor is listed beside the game, in the same games submenu of the desktops that sort
# games by kind, rather than only among games at large.
categories=$(grep '^Categories=' "$desktop")
editor_categories=$(grep '^Categories=' "$editor")
[[ $editor_categories == "$categories" && $categories == *';'*';'* ]] ||
    fail "the editor's menu entry is not in the game's two categories ($categories):" \
        "$editor_categories"
for program in brivlo brivlo-base brivlo-editor; do
    grep -q "<binary>$program</binary>" "$metainfo" ||
        fail "the AppStream data does not name the program $program"
done
grep -q "<launchable type=\"desktop-id\">$2.desktop</launchable>" "$metainfo" ||
    fail "the AppStream data does not name the menu entry"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the AppStream data does not give the licence"
echo "desktop files: valid"
