#!/usr/bin/env bash
# brivlo-base without its measuring module, or beside one it must not run: check and import
# name the file they looked for and end with status 2, never a crash, and write nothing. The
# module is found only from the tool's own place, never from the current folder or
# LD_LIBRARY_PATH, and in the install's place too. The Qt it starts takes none of the author's
# arguments for its own options. --version, export and the commands' help and usage errors
# measure nothing and work without it.
# Usage: fit_module.sh BRIVLO_BASE MODULE OTHER_VERSION_MODULE TEST_DATA
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: $0 BRIVLO_BASE MODULE OTHER_VERSION_MODULE TEST_DATA" >&2; exit 2; }
tool=$(realpath "$1")
module=$(realpath "$2")
other=$(realpath "$3")
data=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
name=$(basename "$module")
mkdir -p "$work/tool" "$work/here" "$work/libexec/brivlo"
cp "$tool" "$work/tool/brivlo-base"
beside=$work/tool/$name
installed=$work/libexec/brivlo/$name
# A module the tool must never take, where outside input could point it.
cp "$other" "$work/here/$name"

# Runs the lone tool in $work/here, with no display (it needs none): its status, standard
# output and standard error.
run() {
    status=0
    (cd "$work/here" && env -u DISPLAY -u WAYLAND_DISPLAY LD_LIBRARY_PATH="$work/here" \
        timeout 60 "$work/tool/brivlo-base" "$@") \
        >"$work/out" 2>"$work/err" || status=$?
}
said() {
    echo "status $status, out: $(cat "$work/out"), err: $(cat "$work/err")"
}
# The command refused with status 2, nothing on standard output, the expected words on
# standard error.
refused() {
    local what=$1 words=$2
    shift 2
    run "$@"
    ((status == 2)) && [[ ! -s $work/out ]] && grep -qF -- "$words" "$work/err" ||
        fail "$what: $(said)"
}

for command in check import; do
    args=(check "$data/authorcheck/clean.txt")
    [[ $command == check ]] ||
        args=(import aiken "$data/authoring/aiken_sample.txt" --name Новая --tier 1
            --into "$work/new" --create)
    refused "$command without the module" \
        "brivlo-base $command: не найден модуль измерения текстов: нет ни «$beside», ни «$installed»" \
        "${args[@]}"
    [[ ! -e $work/new ]] || fail "import without the module wrote $work/new"
done

printf 'not a library\n' >"$beside"
refused "a file that is no library" "модуль измерения текстов «$beside» не загружается: " \
    check "$data/authorcheck/clean.txt"
cp "$other" "$beside"
refused "a module of another version" \
    "модуль измерения текстов «$beside» другой версии: " check "$data/authorcheck/clean.txt"

# The install's place, when none lies beside the tool.
rm "$beside"
cp "$module" "$installed"
run check "$data/authorcheck/clean.txt"
((status == 0)) && grep -q 'Ошибок: 0, предупреждений: 0\.$' "$work/out" ||
    fail "check with the module in libexec/brivlo/: $(said)"
# File names that read as Qt's options ("-platform xcb", with no display to connect to) are
# files that cannot be read, not a platform for Qt to start on.
run check -- -platform xcb
((status == 2)) && grep -qF 'brivlo-base check: -platform: файл не читается' "$work/err" ||
    fail "check -- -platform xcb: $(said)"

rm "$installed"
run --version
((status == 0)) && grep -q '^brivlo-base ' "$work/out" || fail "--version without the module: $(said)"
# Their help and a bad command line are told without the module too.
for command in check import; do
    run "$command" --help
    ((status == 0)) && grep -q "^brivlo-base $command" "$work/out" ||
        fail "$command --help without the module: $(said)"
    refused "$command with an unknown option, without the module" \
        "brivlo-base $command: неизвестный параметр --no-such-option" "$command" --no-such-option
done
mkdir "$work/base"
printf 'Mine|m1.txt:m2.txt:m3.txt\r\n' >"$work/base/list.txt"
for tier in 1 2 3; do
    cp "$data/authorcheck/clean.txt" "$work/base/m$tier.txt"
done
run export csv --name Mine --from "$work/base"
((status == 0)) && [[ $(wc -l <"$work/out") -gt 5 ]] || fail "export without the module: $(said)"
echo "brivlo-base without its module, with a wrong one, with the installed one and with file names like Qt options: all good"
