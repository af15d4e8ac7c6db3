#!/usr/bin/env bash
# Runs the real program with a file-size limit below the size of its cfg.ini and of its log of
# the day, downloads a waveform and chooses a light mode, both of which save: the frames go out,
# the saves fail and each is told in a box of its own, the log lines fail silently, cfg.ini and
# the log stay as they were, no temporary file is left, and the program runs on.
#   file_size_limit.sh <vantrel> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

port=10
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools prlimit import
settings="波形设置"
limit=65536

# Places on the waveform page, in dialog units (1.5 x 1.625 pixels per unit); the page lies in
# the tab control (7, 7) of the settings, 2 and 20 pixels in.
page_x() { echo $((7 * 3 / 2 + 2 + $1 * 3 / 2)); }
page_y() { echo $((7 * 13 / 8 + 20 + $1 * 13 / 8)); }
toolbar_x=120
toolbar_y=40

record="$work/simulator.err"
heard() { sed -n 's/^rx //p' "$record" | grep -qx "$1"; }
alive() { kill -0 "$program" 2>/dev/null || fail "the program ended: $1"; }
# The program's message boxes carry its name as their caption.
box_open() { find_window "^$program_name\$"; }
# Waits for the box that tells a failed save ($1: which) and closes it with Enter.
close_failure_box() {
    wait_for 30 box_open || fail "no box told that $1 was not saved"
    xdotool windowfocus --sync "$window" key Return
    wait_for 10 eval '! box_open' || fail "the box of $1 did not close"
}

start_xvfb
start_simulator "$port" --wave 5 -v
# A comment section makes the file longer than the limit, so that no save of it fits.
filler=$(head -c $((limit + 4096)) /dev/zero | tr '\0' 'x')
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\nNUM=100\r\n\
[BOXING5]\r\nMC=0\r\nTIME1=0\r\nGL1=0\r\nTIME2=1\r\nGL2=100\r\nTIME3=9\r\nGL3=100\r\n\
TIME4=10\r\nGL4=0\r\nMAXFZ=1000\r\nCURPL=10\r\nPJ=100\r\n[NOTES]\r\nfiller=$filler\r\n"
cp "$app/cfg.ini" "$work/cfg.before"
# The day's log, already beyond the limit.
day_log="$app/log/$(date +%Y/%-m/%y-%m-%d).txt"
mkdir -p "$(dirname "$day_log")"
head -c $((limit + 100)) /dev/zero | tr '\0' '.' >"$day_log"
cp "$day_log" "$work/log.before"

start_program prlimit --fsize="$limit"
wait_for 60 find_window "$caption" || fail "no window captioned $caption"
main=$window
wait_for 30 grep -q "^tx F0 E1 09" "$record" || fail "no status report to the program's poll"

xdotool mousemove --window "$main" "$toolbar_x" "$toolbar_y" click 1
wait_for 30 find_window "$settings" || fail "the toolbar opened no window captioned $settings"
dialog=$window
wait_for 30 focused "$dialog" || fail "the settings did not take the keyboard"

# The download of waveform 5 in continuous mode sends its frames and then saves.
xdotool mousemove --window "$dialog" "$(page_x 148)" "$(page_y 278)" click 1
wait_for 30 heard "E1 F0 04 05 00 55 AA FB" || fail "the download sent no end of the waveform"
close_failure_box "the downloaded waveform"
wait_for 30 polled_after "E1 F0 04 05 00 55 AA FB" || fail "the download did not end"
alive "after the download's save"

# Choosing pulse in the light-mode list enables the peak power, at (277, 59) and 48 x 14 dialog
# units, and stores the light mode at once.
peak_power_enabled() {
    [ "$(import -window "$dialog" -crop "1x1+$(page_x 297)+$(page_y 66)" \
        -format '%[hex:p{0,0}]' info: 2>/dev/null | cut -c1-6)" = FFFFFF ]
}
! peak_power_enabled || fail "the peak power is enabled in continuous mode"
xdotool mousemove --window "$dialog" "$(page_x 297)" "$(page_y 48)" click 1
xdotool key Down
close_failure_box "the light mode"
wait_for 30 peak_power_enabled || fail "choosing pulse did not enable the peak power"
caught_up || fail "the program stopped polling"
alive "after the light mode's save"

cmp -s "$work/cfg.before" "$app/cfg.ini" || fail "cfg.ini changed"
cmp -s "$work/log.before" "$day_log" || fail "the day's log changed"
leftovers=$(find "$app" -name '*.tmp')
[ -z "$leftovers" ] || fail "temporary files were left: $leftovers"

# The program still works: it polls on.
polls() { grep -c '^rx E1 F0 78$' "$record" || true; }
before=$(polls)
more_polls() { [ "$(polls)" -gt "$before" ]; }
wait_for 10 more_polls || fail "the program stopped polling"
echo "OK: under a file-size limit the download's frames went out, each failed save was told," \
    "cfg.ini and the log stayed as they were and the program ran on"
