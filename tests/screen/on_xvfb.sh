#!/bin/sh
# Runs a program on a virtual X server of its own; skipped (77) when Xvfb cannot start.
#   on_xvfb.sh <program> [arguments...]
set -u
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
i=0
while [ ! -s "$work/display" ] && [ $i -lt 100 ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1; i=$((i + 1))
done
if [ ! -s "$work/display" ]; then
    echo "SKIP: Xvfb cannot start: $(cat "$work/xvfb.log")"
    exit 77
fi
mkdir -p "$work/home"
DISPLAY=":$(head -n 1 "$work/display")" HOME="$work/home" XDG_CONFIG_HOME= QT_QPA_PLATFORM=xcb "$@"
