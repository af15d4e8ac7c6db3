#!/usr/bin/env bash
# Runs the real vantrel-classic from a folder of its own in a real X server against the
# simulated laser's 11-byte report: opens the menu "设置" and its item "报警信号" with the
# mouse and keys, sees the laser-status dialog, closes it, checks the frames on the line, the
# temperature gauge in a screenshot, and that no log was made.
#   classic.sh <vantrel-classic> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

port=6
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools import convert
caption="KorvexQCW激光器控制软件"

start_xvfb
# 25 degrees: a green bar a quarter of the gauge high.
start_simulator "$port" --short-status --temperature 25 -v
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\n"
start_program
wait_for 60 find_window "$caption" || fail "no window captioned $caption"
main_window=$window

# Reports answer the polls: the gauge shows the temperature.
replies() { grep -c '^tx F0 E1 07 ' "$work/simulator.err" || true; }
more_replies_than() { [ "$(replies)" -gt "$1" ]; }
wait_for 30 more_replies_than 2 || fail "no 11-byte reports went out"
grep -q '^rx E1 F0 78$' "$work/simulator.err" || fail "no status query arrived"
if grep '^rx ' "$work/simulator.err" | grep -qv '^rx E1 F0 78$'; then
    fail "frames other than the status query: $(grep '^rx ' "$work/simulator.err" | sort -u)"
fi
# The gauge's bar is pure green (0, 255, 0); the anti-aliased light-mode text has few such
# pixels.
green_pixels() {
    convert "$work/shot.png" -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' \
        -colorspace Gray -format '%[fx:round(mean*w*h)]' info:
}
gauge_shown() {
    import -window root "$work/shot.png" || fail "no screenshot"
    [ "$(identify -format %m "$work/shot.png")" = PNG ] || fail "the screenshot is no PNG"
    [ "$(green_pixels)" -gt 2000 ]
}
wait_for 30 gauge_shown || fail "the gauge's green bar is missing ($(green_pixels) green pixels)"
if [ -n "${VANTREL_E2E_KEEP_SHOT:-}" ]; then
    cp "$work/shot.png" "$VANTREL_E2E_KEEP_SHOT"
fi

# The menu bar lies above the client area; "设置" is its second menu. Its last item is
# "报警信号", which opens the laser-status dialog modally.
status_window=""
status_open() {
    status_window=$(xdotool search --onlyvisible --name '^激光器状态$' 2>/dev/null | head -n 1)
    [ -n "$status_window" ]
}
for _ in $(seq 1 5); do
    xdotool windowactivate --sync "$main_window" 2>/dev/null || true
    xdotool mousemove --window "$main_window" 60 10 click 1
    wait_for 5 popup_shown || continue
    xdotool key Up Return
    wait_for 5 status_open && break
done
status_open || fail "the menu did not open the laser-status dialog"
kill -0 "$program" 2>/dev/null || fail "the program ended instead"
import -window root "$work/status.png" || fail "no screenshot of the dialog"

# The polls go on while the dialog is open.
before=$(replies)
wait_for 10 more_replies_than "$before" || fail "polling stopped under the dialog"

closed() { ! status_open; }
press_escape_until "$status_window" closed || fail "the laser-status dialog did not close on Escape"
kill -0 "$program" 2>/dev/null || fail "the program ended with the dialog"

[ ! -e "$app/log" ] || fail "a log folder was made"
echo "OK: window, menu, laser-status dialog opened and closed, 11-byte reports, green gauge," \
    "no log"
