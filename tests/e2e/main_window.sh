#!/usr/bin/env bash
# Runs the real program from a folder of its own in a real X server: finds its window by the
# caption, takes a screenshot, closes it with Escape and checks the exit code and the log.
#   main_window.sh <vantrel> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

port=5
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools import identify

start_xvfb
# The simulated laser gives the program a serial line that opens.
start_simulator "$port"
# The program's folder holds the program, the libraries it loads, cfg.ini and the log.
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\n"
start_program
wait_for 60 find_window "$caption" || fail "no window captioned $caption"

# Once it has painted the first status report, take the screen.
wait_for 30 report_shown "$window" || fail "the window shows no status report"
import -window root "$work/shot.png" || fail "no screenshot"
[ -s "$work/shot.png" ] || fail "empty screenshot"
[ "$(identify -format %m "$work/shot.png")" = PNG ] || fail "the screenshot is no PNG"
if [ -n "${VANTREL_E2E_KEEP_SHOT:-}" ]; then
    cp "$work/shot.png" "$VANTREL_E2E_KEEP_SHOT"
fi

exited() { ! kill -0 "$program" 2>/dev/null; }
press_escape_until "$window" exited || fail "the program did not end on Escape"
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status"

log=$(find "$app/log" -name '*.txt' | head -n 1)
[ -n "$log" ] || fail "no log file"
first=$(head -n 1 "$log")
[[ "$first" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}:\ open$'\r'$ ]] ||
    fail "first log line: $(printf '%q' "$first")"
echo "OK: window found, screenshot taken, closed with Escape, exit code 0, log begins with open"
