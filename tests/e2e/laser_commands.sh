#!/usr/bin/env bash
# Runs the real program against the real simulated laser in a real X server, clicks the power
# and main-shutter buttons as a person does, and checks the frames that the laser received and
# the log.
#   laser_commands.sh <vantrel> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

port=6
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools import

# A button's middle in client pixels, from its place and size in the template's dialog units
# (1.5 x 1.625 pixels per unit).
button_middle() {
    local x=$1 y=$2 cx=$3 cy=$4
    echo "$(((2 * x + cx) * 3 / 4)) $(((2 * y + cy) * 13 / 16))"
}
read -r power_x power_y <<<"$(button_middle 243 236 65 16)"
read -r shutter_x shutter_y <<<"$(button_middle 84 241 50 14)"

click_at() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# The simulator traces every frame it receives as "rx" and every reply as "tx".
record="$work/simulator.err"
heard() { grep -q "^rx $1\$" "$record"; }
replied() { grep -q "^tx $1" "$record"; }

start_xvfb
start_simulator "$port" -v
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\n"
start_program
wait_for 60 find_window "$caption" || fail "no window captioned $caption"

# The laser reports itself switched off, so once the first report shows the power button
# reads "打开" and its click switches the laser on.
wait_for 30 replied "F0 E1 09" || fail "no status report to the program's poll"
wait_for 30 report_shown "$window" || fail "the window shows no status report"
click_at "$power_x" "$power_y"
wait_for 30 heard "E1 F0 AA" || fail "the power click sent no E1 F0 AA"

# After the power command's 3-second wait, as a person clicks. That wait goes by the clock and
# nothing marks its end (reports that come during it set the same caption and turn the poll
# back on); a click that comes within it is dispatched by the wait, to the same frame and log
# line.
sleep 4
click_at "$shutter_x" "$shutter_y"
wait_for 30 heard "E1 F0 01 01 FE" || fail "the main-shutter click sent no E1 F0 01 01 FE"

log=$(find "$app/log" -name '*.txt' | head -n 1)
[ -n "$log" ] || fail "no log file"
texts=$(sed -e 's/^[0-9-]* [0-9:]*: //' -e 's/\r$//' "$log" | tr '\n' '|')
[ "$texts" = "open|打开激光器|开启主光闸|" ] || fail "log lines: $texts"
kill -0 "$program" 2>/dev/null || fail "the program ended"
echo "OK: power and main shutter clicked, E1 F0 AA and E1 F0 01 01 FE received, both logged"
