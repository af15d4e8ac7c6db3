#!/usr/bin/env bash
# Holds every #include of the sources to the direction of the layers:
#   platform <- res; platform/system, platform/serial, two headers of platform/ui <- serial;
#   platform/system, platform/profile <- config; protocol <- tools;
#   platform, protocol, serial, res, config <- waveform <- controller <- vantrel, classic
# Every target exports the project's root as its include path, so the compiler accepts an
# include against that direction; this script is the guard. It prints each offending include
# as file:line with the rule it breaks and fails when there is one.
#
# Usage: include_layers.sh <source root>
set -uo pipefail
# The allowed folders are word-split lists; "*" among them is no file name.
set -f

root=${1:?usage: include_layers.sh <source root>}
cd "$root" || exit 2

# What each folder may include of ours, into $allowed: folders and single headers.
# platform/testing, which tests alone use, is held apart below. Serlink takes of platform/ui
# only the port's settings dialog and the messages that it sends its window. config/ (cfg.ini
# and the store's terms) lies below the waveform settings, which reach the main window only as
# a window and so include nothing of controller/.
below_waveform="platform/ protocol/ serial/ res/ config/"
shared="$below_waveform waveform/ controller/"
serial_ui="platform/ui/CommConfigDialog.h platform/ui/Message.h"
allowed_folders() {
    case $1 in
    platform/*) allowed="platform/" ;;
    protocol/*) allowed="protocol/" ;;
    serial/*) allowed="serial/ platform/system/ platform/serial/ $serial_ui" ;;
    res/*) allowed="res/ platform/" ;;
    config/*) allowed="config/ platform/system/ platform/profile/" ;;
    waveform/*) allowed="$below_waveform waveform/" ;;
    controller/*) allowed=$shared ;;
    vantrel/*) allowed="vantrel/ $shared" ;;
    classic/*) allowed="classic/ $shared" ;;
    tools/*) allowed="tools/ protocol/" ;;
    tests/* | bench/*) allowed="*" ;;
    *) allowed="" ;;
    esac
}

failures=0
fail() {
    echo "$1: #include $2: $3"
    failures=$((failures + 1))
}

is_under() {
    local path=$1 folder
    shift
    for folder in "$@"; do
        [[ $folder == "*" || $path == "$folder"* ]] && return 0
    done
    return 1
}

is_qt_header() {
    [[ $1 =~ ^(Q[A-Za-z0-9_]*|Qt[A-Za-z]*/.*|q[a-z0-9_]*\.h)$ ]]
}

check_ours() {
    local file=$1 where=$2 target=$3 text=$4
    allowed_folders "$file"
    # shellcheck disable=SC2086
    if ! is_under "$target" $allowed; then
        fail "$where" "$text" "${file%%/*}/ may include only ${allowed// /, }"
        return
    fi
    if [[ $target == platform/testing/* ]] && ! is_under "$file" platform/testing/ tests/ bench/; then
        fail "$where" "$text" "platform/testing is for tests and benchmarks alone"
        return
    fi
    if [[ $target == platform/ui/detail/* ]] && ! is_under "$file" platform/ui/ platform/testing/; then
        fail "$where" "$text" "platform/ui/detail is private to platform/ui and platform/testing"
    fi
}

# poll_bench's floor is a plain Qt program, of none of the layers.
check_system() {
    local file=$1 where=$2 header=$3 text=$4
    if is_qt_header "$header" &&
        ! is_under "$file" platform/ui/ platform/testing/ tests/platform/ui/ tests/platform/testing/ \
            bench/poll_floor.cpp; then
        fail "$where" "$text" "Qt headers belong in platform/ui and platform/testing alone"
    fi
}

folders=(platform protocol serial config controller waveform vantrel classic res tools tests bench)
existing=()
for folder in "${folders[@]}"; do
    [[ -d $folder ]] && existing+=("$folder")
done

count=0
while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    number=${rest%%:*}
    text=${rest#*:}
    text=${text#"${text%%[![:space:]]*}"}
    count=$((count + 1))
    if [[ $text =~ ^#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        target=${BASH_REMATCH[1]}
        # A name without a folder of ours is the including file's neighbour.
        is_under "$target" "${folders[@]/%//}" || target=${file%/*}/$target
        check_ours "$file" "$file:$number" "$target" "\"${BASH_REMATCH[1]}\""
    elif [[ $text =~ ^#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        check_system "$file" "$file:$number" "${BASH_REMATCH[1]}" "<${BASH_REMATCH[1]}>"
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' "${existing[@]}")

if ((count == 0)); then
    echo "no #include found under $root: wrong source root?"
    exit 1
fi
if ((failures > 0)); then
    echo "$failures include(s) against the layers' direction (of $count read)"
    exit 1
fi
echo "$count includes follow the layers' direction"
