#!/bin/sh
# On a real X server: a project named after "-display <server>" is the one the start-up routine
# takes, and the line it logs is the whole command line. The probe has no DISPLAY: it reaches the
# server through -display alone.
#   command_line_display.sh <command_line_probe>   (run by on_xvfb.sh)
set -u
probe=$(realpath "$1")
server=$DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/plant.tvp"
cd "$work" || exit 1
plant="$(pwd -P)/plant.tvp"
status=0

# check <expected project or -> <arguments...>
check() {
    expected=$1
    shift
    if ! out=$(env -u DISPLAY "$probe" "$@" 2>"$work/err"); then
        echo "FAIL: $*: the probe failed"; cat "$work/err"; status=1; return
    fi
    project=$(printf '%s\n' "$out" | sed -n 's/^project: //p')
    logged=$(printf '%s\n' "$out" | sed -n 's/^logged: //p')
    [ "$project" = "$expected" ] || { echo "FAIL: $*: the project is \"$project\", not \"$expected\""; status=1; }
    case "$logged" in
        *"'-display', '$server'"*) ;;
        *) echo "FAIL: $*: the log has $logged"; status=1 ;;
    esac
}

check "$plant" -display "$server" plant.tvp
check "$plant" -platform xcb -display "$server" -style Fusion plant.tvp
check "$plant" plant.tvp -display "$server"
check "$plant" -display "$server" -- plant.tvp
check - -display "$server"
[ $status -eq 0 ] && echo "ok"
exit $status
