#!/usr/bin/env bash
# Runs the real program against the real simulated laser in a real X server, opens the waveform
# settings from the toolbar, downloads waveform 5 first in continuous and then in pulse mode as
# a person does, and checks the frames that the laser received, cfg.ini, the main window's
# light-mode text and the button's captions on the screen during the download's pauses.
#   download.sh <vantrel> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

vantrel=$1
simulator=$2
caption="QCW激光器控制软件"
settings="波形设置"
port=7
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh"
require_x_tools import convert

# Client pixels from dialog units (1.5 x 1.625 pixels per unit).
du_x() { echo $(($1 * 3 / 2)); }
du_y() { echo $(($1 * 13 / 8)); }
# The waveform page lies in the tab control (7, 7) of the settings, 2 and 20 pixels in.
page_x() { echo $(($(du_x 7) + 2 + $(du_x "$1"))); }
page_y() { echo $(($(du_y 7) + 20 + $(du_y "$1"))); }
download_x=$(page_x $((119 + 29)))
download_y=$(page_y $((264 + 14)))
light_mode_x=$(page_x $((277 + 20)))
light_mode_y=$(page_y $((43 + 5)))
# The second toolbar button, "波形参数", behind the first (80 pixels) and a separator.
toolbar_x=120
toolbar_y=40

record="$work/simulator.err"
# The frames received, one a line, without the status requests before or after the download.
received() { sed -n 's/^rx //p' "$record"; }
heard() { received | grep -qx "$1"; }

# The main window's light-mode text as the screen shows it.
light_mode_shot() {
    import -window "$main" "$work/main.png" &&
        convert "$work/main.png" -crop "$(du_x 29)x$(du_y 8)+$(du_x 180)+$(du_y 203)" +repage \
            "$1"
}
same_picture() { cmp -s <(convert "$1" rgb:-) <(convert "$2" rgb:-); }

# The download button as the screen shows it, a few pixels in from its frame, so that only
# its face and caption remain.
button_w=$(($(du_x 58) - 12))
button_h=$(($(du_y 29) - 12))
button_shot() {
    import -window "$dialog" -crop "${button_w}x${button_h}+$(($(page_x 119) + 6))+$(($(page_y 264) + 6))" \
        +repage "$1"
}
# The width of the caption's letters in a shot of the button.
caption_width() { convert "$1" -colorspace Gray -threshold 50% -negate -trim -format %w info:; }
same_caption() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" -lt 20 ]; }

# Shots of the button from the click until the caption is "下发波形" again: during the
# download's pauses, which dispatch nothing, it shows "等待中" and then "下发完成".
shots_during_download() {
    local n=0 deadline=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$deadline" ]; do
        n=$((n + 1))
        button_shot "$work/during-$n.png" || fail "no screenshot of the button"
        if [ "$n" -gt 3 ] && same_caption "$work/during-$n.png" "$work/idle.png" &&
            heard "E1 F0 04 05 04 55 AA F7"; then
            break
        fi
    done
    shots=$n
}

# "等待中", narrower than the four letters of "下发波形", comes first; then "下发完成", as wide
# but another caption; "下发波形" does not show between them. Before "等待中" the button may
# still show the click.
captions_shown_in_order() {
    local i shot idle_width width seen=none
    idle_width=$(caption_width "$work/idle.png")
    for i in $(seq 1 "$shots"); do
        shot="$work/during-$i.png"
        width=$(caption_width "$shot")
        if [ "$width" -lt $((idle_width - 6)) ]; then
            [ "$seen" != done ] || { echo "等待中 after 下发完成 (shot $i)"; return 1; }
            seen=waiting
        elif same_caption "$shot" "$work/idle.png"; then
            [ "$seen" != waiting ] || { echo "下发波形 between 等待中 and 下发完成 (shot $i)"; return 1; }
        elif [ "$seen" != none ]; then
            seen=done
        fi
    done
    [ "$seen" = done ] || { echo "the last caption seen: $seen"; return 1; }
}

start_xvfb
start_simulator "$port" --wave 5 -v
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\nNUM=100\r\n\
[BOXING5]\r\nMC=0\r\nTIME1=0\r\nGL1=0\r\nTIME2=1\r\nGL2=100\r\nTIME3=9\r\nGL3=100\r\n\
TIME4=10\r\nGL4=0\r\nMAXFZ=1000\r\nCURPL=10\r\nPJ=100\r\n"
start_program
wait_for 60 find_window "$caption" || fail "no window captioned $caption"
main=$window
# The first status report shows waveform 5 and its light mode, continuous.
wait_for 30 grep -q "^tx F0 E1 09" "$record" || fail "no status report to the program's poll"
wait_for 30 report_shown "$main" || fail "the window shows no status report"
light_mode_shot "$work/continuous-before.png" || fail "no screenshot"

xdotool mousemove --window "$main" "$toolbar_x" "$toolbar_y" click 1
wait_for 30 find_window "$settings" || fail "the toolbar opened no window captioned $settings"
dialog=$window
# Beside the main window, so that its light-mode text stays in sight.
xdotool windowmove "$dialog" 700 0
moved() { xdotool getwindowgeometry "$dialog" | grep -q 'Position: 700,0 '; }
wait_for 10 moved || fail "the settings did not move beside the main window"
wait_for 30 focused "$dialog" || fail "the settings did not take the keyboard"

# Continuous: the light mode, the average power and the end of the waveform.
xdotool mousemove --window "$dialog" "$download_x" "$download_y" click 1
wait_for 30 polled_after "E1 F0 04 05 00 55 AA FB" || fail "the continuous download did not end"
light_mode_shot "$work/continuous.png" || fail "no screenshot"
# "下发波形" under the mouse, as the button reads after a download.
button_shot "$work/idle.png" || fail "no screenshot of the button"

# Pulse chosen in the light-mode list, then downloaded.
xdotool mousemove --window "$dialog" "$light_mode_x" "$light_mode_y" click 1
xdotool key Down
wait_for 10 grep -q "^MC=1" "$app/cfg.ini" || fail "choosing pulse did not store MC=1"
# The program has handled the choice and repainted the page.
caught_up || fail "the program stopped polling"
xdotool mousemove --window "$dialog" "$download_x" "$download_y" click 1
shots_during_download
wait_for 30 polled_after "E1 F0 04 05 04 55 AA F7" || fail "the pulse download did not end"
light_mode_shot "$work/pulse.png" || fail "no screenshot"
captions_shown_in_order || fail "the button's captions during the download: $(captions_shown_in_order)"

# Each download's frames follow one another with no status request between them, and the
# laser heard nothing else but status requests.
continuous="E1 F0 01 20 DF|E1 F0 03 64 00 00 9B|E1 F0 04 05 00 55 AA FB|"
pulse="E1 F0 01 00 FF|E1 F0 05 00 0A 03 E8 00 0A|E1 F0 04 05 00 00 00 FA|\
E1 F0 04 05 01 0A 64 8B|E1 F0 04 05 02 5A 64 3A|E1 F0 04 05 03 64 00 93|E1 F0 04 05 04 55 AA F7|"
all=$(received | tr '\n' '|')
[[ "$all" == *"$continuous"* ]] || fail "continuous frames: $all"
[[ "$all" == *"$pulse"* ]] || fail "pulse frames: $all"
others=$(received | grep -v "^E1 F0 78$" | tr '\n' '|')
[ "$others" = "$continuous$pulse" ] || fail "frames besides the status requests: $others"

# The save rewrote all of the section's keys, the pulse light mode last.
grep -q "^MC=1" "$app/cfg.ini" || fail "cfg.ini: no MC=1 after the pulse download"
grep -q "^TIME15=" "$app/cfg.ini" || fail "cfg.ini: the section was not saved whole"
grep -q "^MAXFZ=1000" "$app/cfg.ini" || fail "cfg.ini: no MAXFZ=1000"

# "连续" after the continuous download, "脉冲" after the pulse one.
same_picture "$work/continuous-before.png" "$work/continuous.png" ||
    fail "the light-mode text changed with the continuous download"
! same_picture "$work/continuous.png" "$work/pulse.png" ||
    fail "the light-mode text did not change with the pulse download"
if [ -n "${VANTREL_E2E_KEEP_SHOT:-}" ]; then
    cp "$work/main.png" "$VANTREL_E2E_KEEP_SHOT"
fi
kill -0 "$program" 2>/dev/null || fail "the program ended"
echo "OK: continuous and pulse downloads sent their frames, saved waveform 5, showed the mode"
