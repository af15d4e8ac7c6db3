#!/usr/bin/env bash
# Builds Vantrel and starts one edition against the simulated laser, with a cfg.ini beside
# the program if there is none yet:
#   scripts/run.sh           vantrel
#   scripts/run.sh classic   vantrel-classic, with the simulator's 11-byte status report
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"") program=vantrel simulator_options=() ;;
classic) program=vantrel-classic simulator_options=(--short-status) ;;
*)
    echo "usage: scripts/run.sh [classic]" >&2
    exit 2
    ;;
esac

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j "$(nproc)"

bin=build/release/bin
# cfg.ini and the log are in the locale's character set; without a locale Chinese texts would
# be written as '?'.
export LANG="${LANG:-C.UTF-8}"

# The simulated laser on the program's COM port: COM1, the main shutter allowed, unless a
# cfg.ini is there already; an existing cfg.ini is the user's and stays, and the simulator
# takes the port it names.
port=1
if [ -e "$bin/cfg.ini" ]; then
    configured=$(tr -d '\r' <"$bin/cfg.ini" |
        sed -n 's/^[[:space:]]*[Pp][Oo][Rr][Tt][[:space:]]*=[[:space:]]*\([0-9][0-9]*\).*/\1/p' |
        head -n 1)
    if [ "${configured:-0}" -ge 1 ]; then
        port=$configured
    fi
else
    printf '[COMPORT]\r\nPort=%d\r\n[SYSTEM]\r\nMAIN=1\r\n' "$port" >"$bin/cfg.ini"
fi

# The simulator prints the setting that maps COMn onto its pseudo-terminal, and ends with
# the program.
simulator_out=$(mktemp)
"$bin/laser-simulator" --port "$port" "${simulator_options[@]}" >"$simulator_out" &
simulator=$!
trap 'kill "$simulator" 2>/dev/null || true; wait "$simulator" 2>/dev/null || true; rm -f "$simulator_out"' EXIT
for _ in $(seq 1 100); do
    grep -q "^SERLINK_COM$port=" "$simulator_out" && break
    kill -0 "$simulator" 2>/dev/null || break
    sleep 0.1
done
if ! setting=$(grep -m 1 "^SERLINK_COM$port=" "$simulator_out"); then
    echo "laser-simulator did not start" >&2
    exit 1
fi
export "${setting?}"
"$bin/$program"
