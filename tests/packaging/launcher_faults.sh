#!/usr/bin/env bash
# The launcher `brivlo` of an installed game under faults, as a player meets them. The build is
# installed into a temporary prefix whose game is a stand-in that only notes the folder it was
# started in, so no display is needed. The player is an unprivileged user (nobody, when the test
# runs as root), so that folders closed to them are closed indeed:
#   - a game folder whose path cannot be made: each case ends with the launcher's own Russian
#     message and status 1, and the game does not start; the editor shows its warning;
#   - no display: said at once, nothing made;
#   - a full disk on the first start (a file-size limit, and a small tmpfs when one can be
#     mounted): said once, status 1, no copied file left; the next start completes the folder;
#   - a read-only list.txt after an update: the game starts with the player's list and the new
#     base is noted as not added; once the list is writable again, the base comes;
#   - --help and --version: answered, status 0, nothing made.
# Usage: launcher_faults.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$(realpath "$1")
version=$2

work=$(mktemp -d)
chmod 755 "$work"
mounted=
cleanup() {
    if [[ -n $mounted ]]; then
        umount "$mounted" || true
    fi
    chmod -R u+rwx "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || fail "cmake --install failed"
launcher=$(find "$work/prefix" -type f -name brivlo -perm -u+x | head -n 1)
game=$(find "$work/prefix" -type f -name Brivlo | head -n 1)
shipped=$(dirname "$(find "$work/prefix" -path '*/brivlo/base/list.txt' | head -n 1)")
[[ -x $launcher && -x $game && -d $shipped ]] || fail "the install lacks the launcher, the game or the base"
# The stand-in game notes the folder it runs in.
cat >"$game" <<'EOF'
#!/bin/sh
pwd >"$BRIVLO_TEST_RAN"
EOF
mkdir -m 777 "$work/out"
ran=$work/out/ran

# The player: nobody when run as root, else the user running the test.
player=()
owner=
if ((EUID == 0)); then
    player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    owner=65534:65534
    "${player[@]}" true 2>/dev/null || {
        echo "SKIP: setpriv cannot run the launcher as an unprivileged user"
        exit 0
    }
fi
# A folder of the player's own, with the folders in it given as more arguments.
player_folder() {
    local top=$1
    mkdir -p "$top"
    shift
    for inside in "$@"; do
        mkdir -p "$top/$inside"
    done
    if [[ -n $owner ]]; then
        chown -R "$owner" "$top"
    fi
}

# Runs the launcher as the player in a clean environment with the given VAR=value words and
# arguments after "--"; sets status and leaves its output in $work/out/stdout and stderr.
# QT_QPA_PLATFORM=offscreen stands for a display: the stand-in game opens none.
run_launcher() {
    local settings=(PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen BRIVLO_TEST_RAN="$ran")
    while (($# > 0)) && [[ $1 != -- ]]; do
        settings+=("$1")
        shift
    done
    (($# > 0)) && shift
    rm -f "$ran"
    status=0
    "${player[@]}" env -i "${settings[@]}" "$launcher" "$@" \
        >"$work/out/stdout" 2>"$work/out/stderr" </dev/null || status=$?
}
errors() { cat "$work/out/stderr"; }
# A failed start: status 1, the expected message, nothing of the system's in English, no game.
expect_failure() {
    local case=$1 want=$2
    ((status == 1)) || fail "$case: status $status, $(errors)"
    grep -qF -- "$want" "$work/out/stderr" || fail "$case: not «$want» in: $(errors)"
    if grep -qE 'terminate|what\(\)|File exists|Permission denied|No such file|Too many levels|File name too long|No space|File too large|Read-only' \
        "$work/out/stderr"; then
        fail "$case: an exception or an English text of the system: $(errors)"
    fi
    [[ ! -e $ran ]] || fail "$case: the game started"
}
# A start that went on to the game in FOLDER.
expect_game_in() {
    local case=$1 folder=$2
    ((status == 0)) || fail "$case: status $status, $(errors)"
    [[ -f $ran && $(cat "$ran") == "$folder" ]] || fail "$case: the game did not start in $folder"
}
# Every shipped file is in FOLDER/base as shipped.
expect_whole_folder() {
    local file
    for file in "$shipped"/*; do
        cmp -s "$file" "$1/base/${file##*/}" || fail "$2: ${file##*/} is not copied as shipped"
    done
}
# No tier file, list or temporary file in FOLDER/base (its lock file may be there).
expect_no_copies() {
    local left
    left=$(find "$1" -type f ! -name list.txt.lock 2>/dev/null || true)
    [[ -z $left ]] || fail "$2: files left behind: $left"
}

# The game folder's path cannot be made: one case a line, the message it must end with.
long=$work/$(printf 'x%.0s' {1..300})
ln -s "$work/loop-b" "$work/loop-a"
ln -s "$work/loop-a" "$work/loop-b"
ln -s "$work/nowhere" "$work/dangling"
: >"$work/a-file"
player_folder "$work/closed-share" .local
mkdir -m 700 "$work/closed-share/.local/share"  # the root's, or closed to its owner
[[ -n $owner ]] || chmod 000 "$work/closed-share/.local/share"
player_folder "$work/ro-base" brivlo/base
chmod 555 "$work/ro-base/brivlo/base"
cases=(
    "HOME=$work/closed-share|«$work/closed-share/.local/share»: нет прав доступа"
    "XDG_DATA_HOME=$work/loop-a|«$work/loop-a»: символические ссылки замкнуты в петлю"
    "XDG_DATA_HOME=$long|«$long»: слишком длинное имя"
    "XDG_DATA_HOME=$work/dangling|«$work/dangling» — ссылка на «$work/nowhere», которого нет"
    "XDG_DATA_HOME=$work/a-file|«$work/a-file» — файл, а не папка"
    "XDG_DATA_HOME=$work/ro-base|папка «$work/ro-base/brivlo/base» недоступна для записи: нет прав доступа"
)
if ! "${player[@]}" test -x /root/. 2>/dev/null; then
    cases+=("XDG_DATA_HOME=/root|«/root»: нет прав доступа")
fi
for row in "${cases[@]}"; do
    run_launcher "${row%%|*}"
    expect_failure "${row%%|*}" "${row#*|}"
done

# The editor, started without a path, prepares the same folder: such a path ends in its warning
# (shown offscreen here, so it is still up when the wait ends), not in an abort.
editor=$(find "$work/prefix" -type f -name brivlo-editor -perm -u+x | head -n 1)
[[ -n $editor ]] || fail "the install lacks brivlo-editor"
player_folder "$work/editor-home" runtime
chmod 700 "$work/editor-home/runtime"
for data_home in "$work/loop-a" "$long" "$work/dangling"; do
    status=0
    "${player[@]}" env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen HOME="$work/editor-home" \
        XDG_RUNTIME_DIR="$work/editor-home/runtime" XDG_DATA_HOME="$data_home" timeout 5 "$editor" >/dev/null 2>"$work/out/stderr" </dev/null ||
        status=$?
    ((status == 124)) && ! grep -q terminate "$work/out/stderr" ||
        fail "the editor with XDG_DATA_HOME=$data_home ended with status $status: $(errors)"
done

# No display: said before anything is made.
player_folder "$work/no-display"
status=0
rm -f "$ran"
"${player[@]}" env -i PATH=/usr/bin:/bin HOME="$work/no-display" BRIVLO_TEST_RAN="$ran" \
    "$launcher" >"$work/out/stdout" 2>"$work/out/stderr" </dev/null || status=$?
expect_failure "no display" "brivlo: нет графического экрана: игра запускается на рабочем столе"
[[ -z $(ls -A "$work/no-display") ]] || fail "no display: the folder was made"

# --help and --version: answered at once, even without a display; nothing made.
for option in --help --version; do
    status=0
    rm -f "$ran"
    "${player[@]}" env -i PATH=/usr/bin:/bin HOME="$work/no-display" BRIVLO_TEST_RAN="$ran" \
        "$launcher" "$option" >"$work/out/stdout" 2>"$work/out/stderr" </dev/null || status=$?
    ((status == 0)) || fail "$option: status $status, $(errors)"
    [[ ! -e $ran && -z $(ls -A "$work/no-display") ]] || fail "$option: the game started or a folder was made"
done
[[ $(cat "$work/out/stdout") == "brivlo $version" ]] || fail "--version says $(cat "$work/out/stdout")"
"${player[@]}" env -i HOME="$work/no-display" "$launcher" --help | grep -q '^Использование: brivlo' ||
    fail "--help prints no usage"

# A full disk on the first start: a file-size limit of 1 KiB, below a tier file's size.
player_folder "$work/limited"
folder=$work/limited/.local/share/brivlo
(
    ulimit -f 1
    run_launcher HOME="$work/limited"
    expect_failure "file-size limit" "brivlo: базы игры не скопированы в «$folder/base»: файл «$folder/base/"
    grep -qF 'файл больше разрешённого размера' "$work/out/stderr" || fail "file-size limit: $(errors)"
    (($(wc -l <"$work/out/stderr") == 1)) || fail "file-size limit: more than one line: $(errors)"
)
expect_no_copies "$folder/base" "file-size limit"
run_launcher HOME="$work/limited"
expect_game_in "the start after the file-size limit" "$folder"
expect_whole_folder "$folder" "the start after the file-size limit"

# The same on a file system that is full: a tmpfs of 64 KiB, where root may mount one.
if ((EUID == 0)) && mkdir "$work/tmpfs" &&
    mount -t tmpfs -o size=64k,mode=0755,uid=65534,gid=65534 tmpfs "$work/tmpfs" 2>/dev/null; then
    mounted=$work/tmpfs
    folder=$mounted/brivlo
    run_launcher XDG_DATA_HOME="$mounted"
    expect_failure "full disk" "brivlo: базы игры не скопированы в «$folder/base»: файл «$folder/base/"
    grep -qF 'нет места на диске' "$work/out/stderr" || fail "full disk: $(errors)"
    (($(wc -l <"$work/out/stderr") == 1)) || fail "full disk: more than one line: $(errors)"
    expect_no_copies "$folder/base" "full disk"
    mount -o remount,size=1m "$mounted"
    run_launcher XDG_DATA_HOME="$mounted"
    expect_game_in "the start after the full disk" "$folder"
    expect_whole_folder "$folder" "the start after the full disk"
else
    echo "no tmpfs could be mounted: the full disk is tried with the file-size limit only"
fi

# A read-only list.txt when an update brings a new base.
player_folder "$work/ro-list"
folder=$work/ro-list/.local/share/brivlo
run_launcher HOME="$work/ro-list"
expect_game_in "first start" "$folder"
printf 'Novaya|novaya1.txt:novaya2.txt:novaya3.txt\r\n' >>"$shipped/list.txt"
for tier in 1 2 3; do
    cp "$shipped/sport$tier.txt" "$shipped/novaya$tier.txt"
done
chmod 444 "$folder/base/list.txt"
cp "$folder/base/list.txt" "$work/list-before"
run_launcher HOME="$work/ro-list"
expect_game_in "read-only list.txt" "$folder"
cmp -s "$work/list-before" "$folder/base/list.txt" || fail "read-only list.txt: the list was changed"
grep -qF "brivlo: база «Novaya» не добавлена: список баз «$folder/base/list.txt» закрыт для записи: нет прав доступа" \
    "$work/out/stderr" || fail "read-only list.txt: no note that the base was not added: $(errors)"
[[ ! -e $folder/base/novaya1.txt ]] || fail "read-only list.txt: the new base's files were copied"
chmod 644 "$folder/base/list.txt"
run_launcher HOME="$work/ro-list"
expect_game_in "writable list.txt again" "$folder"
grep -q '^Novaya|' "$folder/base/list.txt" || fail "the new base did not come once the list was writable"
cmp -s "$shipped/novaya2.txt" "$folder/base/novaya2.txt" || fail "novaya2.txt was not brought in"

echo "launcher faults: folder paths, no display, options, full disk, read-only list: all good"
