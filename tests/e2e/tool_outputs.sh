#!/usr/bin/env bash
# The tools write only what is theirs: an output path that holds a link, a FIFO, a socket, a
# folder or a device is refused by its name (exit 1) and left as it was (every kind for the
# dump, a link and a FIFO for each other writer, which share its way of writing); a regular
# file there is replaced. A script line that is not UTF-8 is refused by its number.
source "$(dirname "$(realpath "$0")")/lib/common.sh"
e2e_start "$1"

echo keep > target
ln -s target link
ln -s nowhere dangling
mkfifo fifo
mkdir folder
python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('socket')"
targets=(link dangling fifo folder socket)
# A device of our own (the null device's numbers), where this user may make one.
mknod device c 1 3 2> /dev/null && targets+=(device)
"$bin" level builtin --date 2024-05-01 --out level.bin

# Each writer with OUT for its output path.
writers=(
    "play dump"       "printf 'dump OUT\n' | \"\$bin\" play --script -"
    "play ui"         "printf 'ui OUT\n' | \"\$bin\" play --script -"
    "play screenshot" "printf 'screenshot OUT\n' | \"\$bin\" play --script -"
    "level"           "\"\$bin\" level builtin --date 2024-05-01 --out OUT"
    "sim"             "\"\$bin\" sim --in level.bin --ticks 1 --out OUT > /dev/null"
    "ui preview"      "\"\$bin\" ui preview PauseView --out OUT"
)
what() { stat -c '%F %i' "$1"; }
for ((w = 0; w < ${#writers[@]}; w += 2)); do
    name=${writers[$w]} run=${writers[$((w + 1))]}
    kinds=(link fifo)
    [ $w -eq 0 ] && kinds=("${targets[@]}")
    for t in "${kinds[@]}"; do
        before=$(what "$t")
        rc=0
        eval "${run//OUT/$t}" > /dev/null 2> err || rc=$?
        [ $rc -eq 1 ] || fail "$name over the $t: exit $rc, not 1"
        grep -q "$t.*not a regular file" err || fail "$name over the $t: $(cat err)"
        [ "$(what "$t")" = "$before" ] || fail "$name replaced the $t"
    done
    echo old > regular
    eval "${run//OUT/regular}" > /dev/null || fail "$name over a regular file failed"
    echo old | cmp -s - regular && fail "$name did not replace a regular file"
done
[ "$(cat target)" = keep ] || fail "a link was followed"
[ ! -e nowhere ] || fail "a dangling link was followed"
ls -A | grep -q '\.tmp\.' && fail "temporary files left: $(ls -A)"

# Text typed into a field comes from the script line: a line that is not UTF-8 stops the run
# there, by its number, before anything is written.
rc=0
printf 'open NewPlayerView\ntype NewPlayerView/GroupForm/LabelName ab\xff\xfe\nui typed.json\n' |
    "$bin" play --script - > /dev/null 2> err || rc=$?
[ $rc -eq 1 ] && grep -qx "play: <stdin> line 2: the line is not UTF-8 text" err ||
    fail "a line that is not UTF-8: exit $rc: $(cat err)"
[ ! -e typed.json ] || fail "the run went on after the line"
echo "tool_outputs ok"
