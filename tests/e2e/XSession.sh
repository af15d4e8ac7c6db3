# shellcheck shell=bash
# Helpers for the tests that run the real program in a real X server; sourced, not run.
# Sourced with the test's arguments <program> <laser-simulator>, the program being either
# edition. Sourcing makes the test's
# scratch folder `work`; at the test's exit, cleanup ends what the helpers started and removes
# the folder.

vantrel=$1
simulator=$2
program_name=$(basename "$vantrel")
# The main window's caption.
caption="QCW激光器控制软件"

# Exits with 77 (skipped) when an X tool is missing.
require_x_tools() {
    local tool
    for tool in Xvfb xdotool "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

pids=()
# Ends what the helpers started and still runs: a process of this shell's. The id of one that
# has ended may since belong to any other process.
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        if [ "$(ps -o ppid= -p "$pid" 2>/dev/null | tr -d ' ')" = "$$" ]; then
            kill "$pid" 2>/dev/null || true
        fi
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
work=$(mktemp -d "${TMPDIR:-/tmp}/vantrel-e2e-XXXXXX")
trap cleanup EXIT

fail() {
    local file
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
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.out" 2>"$work/xvfb.err" &
    pids+=($!)
    wait_for 30 test -s "$work/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n 1 "$work/display")"
    unset QT_QPA_PLATFORM
}

# The simulated laser on COM$1, with its further arguments; exports the setting it prints.
start_simulator() {
    local port=$1
    shift
    "$simulator" --port "$port" "$@" >"$work/simulator.out" 2>"$work/simulator.err" &
    pids+=($!)
    wait_for 30 grep -q "^SERLINK_COM$port=" "$work/simulator.out" ||
        fail "the simulator did not start"
    export "$(grep -m 1 "^SERLINK_COM$port=" "$work/simulator.out")"
}

# The program's folder $work/app: the program, the libraries it loads and cfg.ini ($1).
make_program_folder() {
    app="$work/app"
    mkdir "$app"
    cp "$vantrel" "$app/"
    cp "$(dirname "$vantrel")"/*.so "$app/"
    printf '%b' "$1" >"$app/cfg.ini"
}

# Starts the program in its folder, through the command given as arguments if any (a limit);
# `program` is its pid.
start_program() {
    (cd "$app" && exec "$@" env LC_ALL=C.UTF-8 "./$program_name") >"$work/vantrel.out" \
        2>"$work/vantrel.err" &
    program=$!
    pids+=("$program")
}

# Sets `window` to the visible window with the caption $1.
find_window() {
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# Whether the window $1 has the keyboard: a dialog takes it only once it is mapped.
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Whether a pop-up of the program shows, a menu or a list's drop-down: a window that no window
# manager manages, and no tooltip.
popup_shown() {
    local candidate
    for candidate in $(xdotool search --onlyvisible --class "$program_name" 2>/dev/null); do
        if xwininfo -id "$candidate" | grep -q 'Override Redirect State: yes' &&
            ! xprop -id "$candidate" _NET_WM_WINDOW_TYPE | grep -q TOOLTIP; then
            return 0
        fi
    done
    return 1
}

# The number of colours in a part of the window $1 as the screen shows it: x, y, width and
# height in pixels.
colours_in() { import -window "$1" -crop "$4x$5+$2+$3" -format %k info: 2>/dev/null; }

# Whether Vantrel's main window $1 shows a status report: its weld count, blank until the
# first report, at (267, 203) and 50 x 8 dialog units, is the last readout that a report sets.
report_shown() {
    local colours
    colours=$(colours_in "$1" 400 329 75 13) && [ "$colours" -gt 1 ]
}

# The status polls that the simulated laser has heard (it traces them with -v).
polls_heard() { grep -c '^rx E1 F0 78$' "$work/simulator.err" || true; }
polls_reach() { [ "$(polls_heard)" -ge "$1" ]; }

# Whether the laser heard a poll after the frame $1 of a download: the download stops the poll
# and turns it back on as it ends, after its save and its last caption.
polled_after() {
    sed -n 's/^rx //p' "$work/simulator.err" |
        awk -v frame="$1" 'sent && $0 == "E1 F0 78" { polled = 1 } $0 == frame { sent = 1 }
            END { exit !polled }'
}

# Waits until the laser has heard two more polls than now. The program polls from its UI
# thread's timer, so by then it has handled the input and paints that were queued for it
# before; two, as the poll already on the line may be traced after now.
caught_up() {
    local target=$(($(polls_heard) + 2))
    wait_for 60 polls_reach "$target"
}

# Presses Escape in the window $1, tried again should a key come before the focus, until the
# command (the further arguments) succeeds; ten tries.
press_escape_until() {
    local target=$1
    shift
    for _ in $(seq 1 10); do
        xdotool windowfocus --sync "$target" 2>/dev/null || true
        xdotool key Escape
        wait_for 3 "$@" && return 0
    done
    return 1
}
