#!/usr/bin/env bash
# Runs the real program from a folder of its own in a real X server: finds its window by the
# caption, takes a screenshot, closes it with Escape and checks the exit code and the log.
#   main_window.sh <vantrel> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

vantrel=$1
simulator=$2
caption="QCW激光器控制软件"
port=5

for tool in Xvfb xdotool import identify; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-e2e-XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    for file in "$work"/*.out "$work"/*.err; do
        [ -s "$file" ] && { echo "--- $file"; tail -n 20 "$file"; }
    done
    exit 1
}

# Waits up to $1 seconds for the command to succeed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# A server on a free display; it writes the display's number when it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>"$work/xvfb.err" &
pids+=($!)
wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$work/display")"
unset QT_QPA_PLATFORM

# The simulated laser gives the program a serial line that opens.
"$simulator" --port "$port" >"$work/simulator.out" 2>"$work/simulator.err" &
pids+=($!)
wait_for 30 grep -q "^SERLINK_COM$port=" "$work/simulator.out" || fail "the simulator did not start"
export "$(grep -m 1 "^SERLINK_COM$port=" "$work/simulator.out")"

# The program's folder holds the program, the libraries it loads, cfg.ini and the log.
app="$work/app"
mkdir "$app"
cp "$vantrel" "$app/"
cp "$(dirname "$vantrel")"/*.so "$app/"
printf '[COMPORT]\r\nPort=%d\r\n[SYSTEM]\r\nMAIN=1\r\n' "$port" >"$app/cfg.ini"

(cd "$app" && exec env LC_ALL=C.UTF-8 ./vantrel) >"$work/vantrel.out" 2>"$work/vantrel.err" &
program=$!
pids+=("$program")

find_window() {
    window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
wait_for 60 find_window || fail "no window captioned $caption"

# Let it paint, then take the screen.
sleep 1
import -window root "$work/shot.png" || fail "no screenshot"
[ -s "$work/shot.png" ] || fail "empty screenshot"
[ "$(identify -format %m "$work/shot.png")" = PNG ] || fail "the screenshot is no PNG"
if [ -n "${VANTREL_E2E_KEEP_SHOT:-}" ]; then
    cp "$work/shot.png" "$VANTREL_E2E_KEEP_SHOT"
fi

# Escape to the focused window; tried again should the first key come before the focus.
exited() { ! kill -0 "$program" 2>/dev/null; }
for _ in $(seq 1 10); do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape
    wait_for 3 exited && break
done
exited || fail "the program did not end on Escape"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"

log=$(find "$app/log" -name '*.txt' | head -n 1)
[ -n "$log" ] || fail "no log file"
first=$(head -n 1 "$log")
[[ "$first" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}:\ open$'\r'$ ]] ||
    fail "first log line: $(printf '%q' "$first")"
echo "OK: window found, screenshot taken, closed with Escape, exit code 0, log begins with open"
