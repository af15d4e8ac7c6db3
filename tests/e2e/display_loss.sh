#!/usr/bin/env bash
# Ends the X server under the running program, once with only the main window and once with
# the waveform settings open over it, and checks that the program ends with an exit status of
# its own: no signal, no core.
#   display_loss.sh <vantrel or vantrel-classic> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

port=9
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools
if [ "$program_name" = vantrel-classic ]; then
    caption="KorvexQCW激光器控制软件"
    # The toolbar's "波形参数" lies below the menu bar.
    toolbar_x=130
    toolbar_y=50
else
    toolbar_x=130
    toolbar_y=30
fi
settings="波形设置"

start_simulator "$port" -v
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\n"

open_settings() {
    for _ in $(seq 1 5); do
        xdotool mousemove --window "$main_window" "$toolbar_x" "$toolbar_y" click 1
        wait_for 5 find_window "$settings" && return 0
    done
    return 1
}

# Starts a server and the program, opens the settings when $1 is "settings", ends the server
# and checks how the program ended.
lose_display_under() {
    rm -f "$work/display"
    start_xvfb
    local server=${pids[-1]}
    start_program
    wait_for 60 find_window "$caption" || fail "no window captioned $caption"
    main_window=$window
    if [ "$1" = settings ]; then
        open_settings || fail "the toolbar opened no window captioned $settings"
    fi
    # Polling on, it runs its loop with the windows up.
    caught_up || fail "the program does not poll ($1)"
    kill -0 "$program" 2>/dev/null || fail "the program ended before the server did"
    kill "$server"
    local status=0
    wait_for 30 bash -c "! kill -0 $program 2>/dev/null" ||
        fail "the program ran on for 30 s without its display ($1)"
    wait "$program" || status=$?
    [ "$status" -lt 128 ] ||
        fail "with $1 open the program ended by signal $((status - 128)) when the display went"
    [ -z "$(find "$app" -maxdepth 1 -name 'core*')" ] || fail "a core file was left ($1)"
    grep -q "The X11 connection broke" "$work/vantrel.err" ||
        fail "the program did not say why it ended ($1)"
    echo "with $1 open: exit status $status"
}

lose_display_under "the main window"
lose_display_under settings
echo "OK: $program_name ended with an exit status of its own when its display went away"
