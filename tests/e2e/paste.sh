#!/usr/bin/env bash
# Runs the real program in a real X server and pastes into the point edits of the waveform
# page as an operator does, with Ctrl+V from another program's clipboard: 100,000 letters into
# a time edit (the edit takes the first 32,767 and its filter removes them one per pass) and a
# text of three lines into a power edit (only its first line goes in); then downloads, which
# saves the waveform, and checks cfg.ini and that the program still runs.
#   paste.sh <vantrel> <laser-simulator>
# Exit code 77 (skipped) when the X tools are missing.
set -euo pipefail

port=9
# shellcheck source=XSession.sh
source "$(dirname "$0")/XSession.sh" "$@"
require_x_tools xclip

# Pixels of a template place in dialog units (1.5 x 1.625 pixels per unit); the waveform page
# lies at (2, 20) of the tab control at (7, 7).
du_x() { echo $(($1 * 3 / 2)); }
du_y() { echo $(($1 * 13 / 8)); }
page_x() { echo $(($(du_x 7) + 2 + $(du_x "$1"))); }
page_y() { echo $(($(du_y 7) + 20 + $(du_y "$1"))); }
# The middle of the time (x 75) or power (x 135) edit of a point, 40 x 14 units.
point_edit() { echo "$(page_x $(($1 + 20))) $(page_y $((38 + 15 * ($2 - 1) + 7)))"; }
download_x=$(page_x $((119 + 29)))
download_y=$(page_y $((264 + 14)))
# The toolbar's second button, "波形参数".
toolbar_x=120
toolbar_y=40

# Offers the file's text on the clipboard through an xclip that serves one request and ends.
# It returns once xclip owns the clipboard: it answers the question for its targets, which it
# does not count as a request. The owner before it must have ended.
offer_clipboard() {
    xclip -quiet -loops 1 -selection clipboard -i "$1" >/dev/null 2>&1 &
    clipboard_owner=$!
    pids+=("$clipboard_owner")
    wait_for 30 xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 ||
        fail "xclip did not take the clipboard"
}
# The program has read the text: its xclip served the one request and ended.
clipboard_taken() { ! kill -0 "$clipboard_owner" 2>/dev/null; }
wait_clipboard_taken() {
    wait_for 120 clipboard_taken || fail "the program did not read the clipboard ($1)"
}

# Replaces the whole text of the edit at (x, y) of the dialog with the clipboard's text.
paste_into() {
    local x=$1 y=$2 file=$3
    offer_clipboard "$file"
    xdotool mousemove --window "$dialog" "$x" "$y" click 1
    xdotool key ctrl+a ctrl+v
}

section() { tr -d '\r' <"$app/cfg.ini" | sed -n "/^\[$1\]/,/^\[/p"; }

start_xvfb
start_simulator "$port"
make_program_folder "[COMPORT]\r\nPort=$port\r\n[SYSTEM]\r\nMAIN=1\r\nNUM=100\r\n\
[BOXING0]\r\nMC=1\r\nTIME1=0\r\nGL1=0\r\nTIME2=1\r\nGL2=100\r\nTIME3=9\r\nGL3=100\r\n\
TIME4=10\r\nGL4=0\r\nMAXFZ=1000\r\nCURPL=10\r\nPJ=100\r\n"
start_program
wait_for 60 find_window "$caption" || fail "no window captioned $caption"
xdotool mousemove --window "$window" "$toolbar_x" "$toolbar_y" click 1
wait_for 30 find_window "波形设置" || fail "the toolbar opened no window captioned 波形设置"
dialog=$window
# The keys go to the window that has the keyboard.
wait_for 30 focused "$dialog" || fail "the settings did not take the keyboard"

{
    printf 2
    head -c 99999 /dev/zero | tr '\0' 'a'
} >"$work/letters.txt"
printf '50\r\n[BOXING3]\r\nMC=0' >"$work/lines.txt"
read -r time_x time_y <<<"$(point_edit 75 2)"
read -r power_x power_y <<<"$(point_edit 135 2)"
# The time edit's filter passes run at once, in the paste; the power paste and the download
# click queue behind them.
paste_into "$time_x" "$time_y" "$work/letters.txt"
wait_clipboard_taken "the time"
paste_into "$power_x" "$power_y" "$work/lines.txt"
xdotool mousemove --window "$dialog" "$download_x" "$download_y" click 1
wait_clipboard_taken "the power"
wait_for 120 bash -c "tr -d '\r' <'$app/cfg.ini' | grep -qx 'GL2=50'" ||
    fail "the download did not save GL2=50: $(section BOXING0 | tr '\n' ' ')"

kill -0 "$program" 2>/dev/null || fail "the program ended"
section BOXING0 | grep -qx "TIME2=2" ||
    fail "the pasted time was not corrected to 2: $(section BOXING0 | grep TIME2 | cut -c1-40)"
[ -z "$(section BOXING3)" ] || fail "the paste's further lines reached cfg.ini"
echo "OK: a pasted time of 100,000 characters corrected to its digit, a pasted power cut at its line break, saved"
