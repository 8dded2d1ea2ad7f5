#!/bin/sh
# The program on a virtual X server with a sample project; skipped (77) when Xvfb cannot start.
#   screen_test.sh <tervalis> <sample writer> <window shot> <output folder>
set -u
if [ -z "${TERVALIS_ON_XVFB:-}" ]; then
    TERVALIS_ON_XVFB=1 exec "$(dirname "$0")/on_xvfb.sh" "$0" "$@"
fi
program=$(realpath "$1") writer=$(realpath "$2") shot=$(realpath "$3") out=$4
mkdir -p "$out"
work=$(mktemp -d)
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A window that never comes: the shot gives up with 1, and a leak checker built in finds nothing
# left behind on the way.
"$shot" "no such window" "$work/none.png" 0 2>"$work/none.log"
none_rc=$?
[ $none_rc -eq 1 ] || { echo "FAIL: the shot of a missing window exited $none_rc"; cat "$work/none.log"; exit 1; }
if grep -q "LeakSanitizer" "$work/none.log"; then
    echo "FAIL: the shot of a missing window leaked"; cat "$work/none.log"; exit 1
fi

"$writer" "$work/sample.tvp" || { echo "FAIL: the sample project was not written"; exit 1; }

mkdir -p "$work/home"
cd "$work" || exit 1
HOME="$work/home" XDG_CONFIG_HOME= QT_QPA_PLATFORM=xcb "$program" sample.tvp >"$work/app.log" 2>&1 &
app_pid=$!

"$shot" "Tervalis - sample.tvp" "$out/main_window.png" 60
shot_rc=$?
i=0
while kill -0 "$app_pid" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL: the program did not close"; cat "$work/app.log"; exit 1
fi
wait "$app_pid"
app_rc=$?
app_pid=
[ $shot_rc -eq 0 ] || { echo "FAIL: window shot"; cat "$work/app.log"; exit 1; }
[ $app_rc -eq 0 ] || { echo "FAIL: the program exited $app_rc"; cat "$work/app.log"; exit 1; }
history=$(find "$work/home/.config" -name history.yaml | head -n 1)
[ -n "$history" ] || { echo "FAIL: no history.yaml"; exit 1; }
grep -q "last_project: .*sample.tvp" "$history" || { echo "FAIL: history.yaml does not name the project"; cat "$history"; exit 1; }
echo "screenshot: $out/main_window.png"
