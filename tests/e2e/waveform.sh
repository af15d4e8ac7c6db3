#!/usr/bin/env bash
# Runs the real program in a real X server and works the waveform settings as the operator
# does: opens them from the toolbar and checks the chart's axes and labels before any input,
# types a waveform and checks the drawn curve and the axes after Enter in screenshots,
# changes the light mode (stored at once), closes and reopens them, and checks cfg.ini and
# that the page shows the stored waveform again.
#   waveform.sh <vantrel or vantrel-classic> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

port=8
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools import convert

# Pixels of a template place in dialog units (1.5 x 1.625 pixels per unit).
px_x() { echo $((($1 * 3 + 1) / 2)); }
px_y() { echo $((($1 * 13 + 4) / 8)); }
# The waveform page lies at (2, 20) of the tab control at (7, 7); the chart's axes cross at
# (295, 495) of the page.
page_x=$(($(px_x 7) + 2))
page_y=$(($(px_y 7) + 20))
origin_x=$((page_x + 295))
origin_y=$((page_y + 495))

# The middle of a page control at (x, y) in dialog units, cx x cy in size.
control_middle() {
    echo "$((page_x + $(px_x "$1") + $(px_x "$3") / 2)) $((page_y + $(px_y "$2") + $(px_y "$4") / 2))"
}
time_edit() { control_middle 75 $((38 + 15 * ($1 - 1))) 40 14; }
power_edit() { control_middle 135 $((38 + 15 * ($1 - 1))) 40 14; }

click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# Replaces the text of the edit at (x, y) of the dialog.
type_into() {
    click_in "$dialog" "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 20 "$3"
}

shot() {
    import -window root "$work/$1.png" || fail "no screenshot"
    if [ -n "${VANTREL_E2E_KEEP_SHOT:-}" ]; then
        cp "$work/$1.png" "$VANTREL_E2E_KEEP_SHOT-$1.png"
    fi
}

# Takes the shot $1 until the check $2 holds for it, for up to 10 s, else fails with what the
# last shot lacks, after the words $3.
shoot_until() {
    wait_for 10 shot_passes "$1" "$2" || fail "$3: $("$2" "$1")"
}
shot_passes() { shot "$1" && "$2" "$1" >/dev/null; }

# The colour of a screen pixel as #RRGGBB.
colour_at() {
    convert "$work/$1.png" -crop "1x1+$2+$3" +repage -format '%[hex:p{0,0}]' info:- | cut -c1-6
}

# Whether the screenshot holds red within a pixel of a point of the chart (right and up from
# the origin).
red_on_chart() {
    local x=$((dialog_x + origin_x + $2 - 1)) y=$((dialog_y + origin_y - $3 - 1))
    convert "$work/$1.png" -crop "3x3+$x+$y" +repage -format %c histogram:info:- |
        grep -qi '#FF0000'
}

# Whether the screenshot holds red in a box of the chart: left and top from the origin (x to
# the right, y down, as the page draws), width and height.
red_in_box() {
    local x=$((dialog_x + origin_x + $2)) y=$((dialog_y + origin_y + $3))
    convert "$work/$1.png" -crop "$4x$5+$x+$y" +repage -format %c histogram:info:- |
        grep -qi '#FF0000'
}

# The black axes with their ticks, and the red labels where the page writes them: 100 to 0
# left of the power axis, 40 pixels apart, and one label under each tick of the time axis but
# the origin's. The labels -25 to -75 lie on the page below the dialog's client area.
axes_and_labels_shown() {
    local x y
    for x in 1 100 199; do
        [ "$(colour_at "$1" $((dialog_x + origin_x + x)) $((dialog_y + origin_y)))" = 000000 ] ||
            { echo "no time axis at $x"; return 1; }
    done
    for y in -140 -20 100; do
        [ "$(colour_at "$1" $((dialog_x + origin_x)) $((dialog_y + origin_y + y)))" = 000000 ] ||
            { echo "no power axis at $y"; return 1; }
    done
    for y in -160 -120 -80 -40 0; do
        red_in_box "$1" -20 $((y - 8)) 18 14 || { echo "no power label at $y"; return 1; }
    done
    for x in 40 80 120 160 200; do
        red_in_box "$1" $((x - 5)) 2 14 14 || { echo "no time label at $x"; return 1; }
    done
    ! red_in_box "$1" -5 2 10 14 || { echo "a time label at the origin"; return 1; }
}

# Points (0, 0), (2, 100), (8, 50), (10, 0) in place of the stored (0, 0), (1, 100), (9, 100),
# (10, 0): both have the longest time 10, so 13 pixels per ms.
both_curves_shown() {
    red_on_chart "$1" 65 120 || { echo "no typed curve"; return 1; }
    red_on_chart "$1" 65 160 || { echo "no stored curve under the typed one"; return 1; }
}
typed_curve_shown() {
    red_on_chart "$1" 13 80 || { echo "no curve from the origin to (2 ms, 100 %)"; return 1; }
    red_on_chart "$1" 65 120 || { echo "no curve from (2 ms, 100 %) to (8 ms, 50 %)"; return 1; }
    red_on_chart "$1" 117 40 || { echo "no curve from (8 ms, 50 %) to (10 ms, 0 %)"; return 1; }
    ! red_on_chart "$1" 65 160 || { echo "the stored curve was not cleared by Enter"; return 1; }
    [ "$(colour_at "$1" $((dialog_x + origin_x + 100)) $((dialog_y + origin_y)))" = 000000 ] ||
        { echo "no time axis"; return 1; }
}
# The stored curve alone, and the fields of continuous mode: the average power alone enabled.
stored_waveform_shown() {
    red_on_chart "$1" 65 160 || { echo "the stored curve is not shown"; return 1; }
    ! red_on_chart "$1" 65 120 || { echo "the typed curve is still shown"; return 1; }
    local peak_x peak_y avg_x avg_y peak average
    read -r peak_x peak_y <<<"$(control_middle 277 59 48 14)"
    read -r avg_x avg_y <<<"$(control_middle 277 89 48 14)"
    peak=$(colour_at "$1" $((dialog_x + peak_x + 20)) $((dialog_y + peak_y)))
    average=$(colour_at "$1" $((dialog_x + avg_x + 20)) $((dialog_y + avg_y)))
    if [ "$peak" = "$average" ] || [ "${average^^}" != FFFFFF ]; then
        echo "continuous mode should enable the average power alone (peak $peak, average $average)"
        return 1
    fi
}

open_settings() {
    click_in "$window" "$toolbar_x" "$toolbar_y"
    wait_for 30 find_dialog || fail "no window captioned 波形设置"
    read -r dialog_x dialog_y < <(xdotool getwindowgeometry "$dialog" |
        sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    wait_for 30 focused "$dialog" || fail "the settings did not take the keyboard"
}
find_dialog() {
    dialog=$(xdotool search --onlyvisible --name "波形设置" 2>/dev/null | head -n 1)
    [ -n "$dialog" ]
}
# The toolbar's second button, "波形参数", below vantrel-classic's menu bar too.
toolbar_x=130
toolbar_y=40
# vantrel-classic's laser sends the 11-byte report.
simulator_options=(-v)
if [ "$program_name" = vantrel-classic ]; then
    simulator_options+=(--short-status)
fi

start_xvfb
start_simulator "$port" "${simulator_options[@]}"
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\n[BOXING0]\r\nMC=1\r\n\
NUM=4\r\nTIME1=0\r\nGL1=0\r\nTIME2=1\r\nGL2=100\r\nTIME3=9\r\nGL3=100\r\nTIME4=10\r\nGL4=0\r\n\
MAXFZ=1000\r\nCURPL=10\r\n"
start_program
wait_for 60 find_window "$caption" || fail "no window captioned $caption"
open_settings

# Once the program has had the opening's messages, with no input, the controls' paints have
# drawn the axes again after the page's own paint erased them.
caught_up || fail "the program stopped polling"
shoot_until opened axes_and_labels_shown "the chart just opened"

# Tab in a point edit draws the new curve over the old one, Enter repaints the page with the
# new curve alone, and the next message for the page brings the axes back.
type_into $(time_edit 2) 2
type_into $(time_edit 3) 8
type_into $(power_edit 3) 50
click_in "$dialog" $(time_edit 4)
xdotool key Tab
caught_up || fail "the program stopped polling"
shoot_until tabbed both_curves_shown "after Tab"
xdotool key Return
caught_up || fail "the program stopped polling"
# Enter repainted the page, and its controls' paints, the next messages, drew the axes again.
shoot_until entered axes_and_labels_shown "after Enter"
xdotool mousemove --sync --window "$dialog" $((origin_x + 100)) $((origin_y - 200))
caught_up || fail "the program stopped polling"
shoot_until typed typed_curve_shown "the typed waveform"

# "连续" is the list's first item: the arrow of the light-mode list opens it, one up, Enter.
read -r mode_x mode_y <<<"$(control_middle 277 43 48 12)"
click_in "$dialog" $((mode_x + 20)) "$mode_y"
wait_for 10 popup_shown || fail "the light-mode list did not open"
xdotool key Up Return
stored_mode() { tr -d '\r' <"$app/cfg.ini" | sed -n '/^\[BOXING0\]/,/^\[/p' | grep -x "MC=$1"; }
wait_for 10 stored_mode 0 >/dev/null || fail "MC=0 was not stored at once"
grep -q '^TIME2=1' "$app/cfg.ini" || fail "the typed points were stored"

# Closed with Escape and opened again: the stored waveform with its new light mode.
xdotool key Escape
wait_for 10 bash -c "! xdotool search --onlyvisible --name 波形设置 >/dev/null" ||
    fail "the settings did not close"
open_settings
xdotool mousemove --sync --window "$dialog" $((origin_x + 100)) $((origin_y - 200))
caught_up || fail "the program stopped polling"
shoot_until reopened stored_waveform_shown "after reopening"
kill -0 "$program" 2>/dev/null || fail "the program ended"
echo "OK: curve drawn as typed, MC=0 stored at once, the stored waveform shown on reopening"
