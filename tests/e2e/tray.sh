#!/usr/bin/env bash
# The window is never lost to the notification area: the real program, started under a window
# manager without a notification area, stays reachable when minimised; once a notification
# area appears (the window manager is replaced by one with a tray), the program's icon shows
# there, minimising hides the window, and a click on the icon brings it back.
#   tray.sh <vantrel> <laser-simulator>
# Exit code 77 (skipped) when the X tools or icewm are missing.
set -euo pipefail

port=6
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools icewm xwininfo xprop

# $1: whether the window manager shows a notification area (1) or not (0).
start_icewm() {
    printf 'TaskBarEnableSystemTray=%s\n' "$1" >"$work/icewm-$1.prefs"
    icewm --replace -c "$work/icewm-$1.prefs" >"$work/icewm-$1.out" 2>"$work/icewm-$1.err" &
    pids+=($!)
}

map_state() { xwininfo -id "$1" | sed -n 's/^ *Map State: //p'; }
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/^.*window state: //p'; }
iconic() { [ "$(wm_state "$window")" = Iconic ]; }
# Hidden by the program: unmapped and no longer managed as a minimised window.
hidden() { [ "$(map_state "$window")" = IsUnMapped ] && [ "$(wm_state "$window")" != Iconic ]; }
normal() { [ "$(map_state "$window")" = IsViewable ]; }

# Sets `icon` to the program's small window embedded in the notification area.
find_icon() {
    local candidate
    icon=
    for candidate in $(xdotool search --onlyvisible --class vantrel 2>/dev/null); do
        [ "$candidate" = "$window" ] && continue
        if [ "$(xwininfo -id "$candidate" | sed -n 's/^ *Width: //p')" -le 64 ]; then
            icon=$candidate
            return 0
        fi
    done
    return 1
}

start_xvfb
start_icewm 0
start_simulator "$port" -v
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\n"
start_program
wait_for 60 find_window "$caption" || fail "no window captioned $caption"

xdotool windowminimize "$window"
wait_for 10 iconic || fail "the window did not minimise"
# The program has had the minimise and stays in the task bar.
caught_up || fail "the program stopped polling"
iconic || fail "minimised without a notification area, the window left the task bar"
xdotool windowactivate "$window" 2>/dev/null || xdotool windowmap "$window"
wait_for 10 normal || fail "the minimised window did not come back"

start_icewm 1
wait_for 30 find_icon || fail "no icon in the notification area that appeared after start-up"

xdotool windowminimize "$window"
wait_for 10 hidden || fail "with its icon shown, minimising did not hide the window"

xdotool mousemove --window "$icon" 8 8 click 1
wait_for 10 normal || fail "a click on the icon did not bring the window back"
echo "OK: reachable without a tray; icon added when the tray appeared; hidden and restored"
