#!/usr/bin/env bash
# The include guard (include_layers.sh) run over a small tree of its own: each row puts one
# include into one file and says whether the guard must name it, and by which rule.
set -uo pipefail

guard=${1:?usage: include_layers_test.sh <include_layers.sh>}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# file | include line | the rule's words when the include is refused, "-" when it is allowed
cases='
protocol/Frames.cpp|#include "platform/system/CString.h"|protocol/ may include only protocol/
protocol/Frames.h|#include "protocol/Other.h"|-
serial/Port.cpp|#include "controller/CLog.h"|serial/ may include only serial/, platform/system/
serial/Port.h|#include "platform/ui/Afx.h"|serial/ may include only
serial/Box.cpp|#include "platform/ui/MessageBox.h"|serial/ may include only
serial/Ini.cpp|#include "platform/profile/PrivateProfile.h"|serial/ may include only
serial/Frames.cpp|#include "protocol/Protocol.h"|serial/ may include only
serial/Dialog.cpp|#include "platform/ui/CommConfigDialog.h"|-
serial/Notify.h|#include "platform/ui/Message.h"|-
serial/Device.cpp|#include "platform/serial/Comm.h"|-
serial/Trace.cpp|#include "platform/system/Debug.h"|-
tools/Laser.cpp|#include "serial/CComPort.h"|tools/ may include only tools/, protocol/
tools/Laser.h|#include "platform/system/CString.h"|tools/ may include only
tools/Frames.h|#include "protocol/Protocol.h"|-
tools/Pty.cpp|#include "platform/ui/Afx.h"|tools/ may include only
platform/system/Clock.cpp|#include "controller/CLog.h"|platform/ may include only platform/
platform/ui/Window.cpp|#include "protocol/Protocol.h"|platform/ may include only platform/
res/Page.cpp|#include "config/WaveformTerms.h"|res/ may include only res/, platform/
controller/Dlg.cpp|#include "vantrel/VantrelEdition.h"|controller/ may include only
waveform/Page.cpp|#include "classic/CDlgZT.h"|waveform/ may include only
waveform/Store.cpp|#include "controller/CVantrelDlg.h"|waveform/ may include only
waveform/Page.h|#include "config/CReadWriteOperate.h"|-
waveform/Link.h|#include "controller/CReadWriteOperate.h"|waveform/ may include only
waveform/Terms.cpp|#include "config/WaveformTerms.h"|-
waveform/Port.cpp|#include "serial/CComPort.h"|-
config/Page.cpp|#include "waveform/CDlgBOXING2.h"|config/ may include only config/, platform/system/
config/Ini.cpp|#include "platform/profile/PrivateProfile.h"|-
config/Log.cpp|#include "controller/CLog.h"|config/ may include only
config/Save.cpp|#include "platform/system/LastError.h"|-
config/Box.cpp|#include "platform/ui/Afx.h"|config/ may include only
config/Frames.cpp|#include "protocol/Protocol.h"|config/ may include only
controller/Settings.cpp|#include "waveform/CDlgBoxing.h"|-
controller/Ini.cpp|#include "config/CfgSave.h"|-
vantrel/Main.cpp|#include "controller/CVantrelDlg.h"|-
controller/Tray.cpp|#include "tools/LaserSimulator.h"|controller/ may include only
controller/Boxing.cpp|  #  include "vantrel/WaveformChecks.h"|controller/ may include only
vantrel/Edition.cpp|#include "classic/ClassicEdition.h"|vantrel/ may include only
vantrel/Download.cpp|#include "config/WaveformTerms.h"|-
classic/Edition.cpp|#include "vantrel/WaveformChecks.h"|classic/ may include only
classic/Gauge.cpp|#include "controller/CVantrelDlg.h"|-
controller/Qt.cpp|#include <QWidget>|Qt headers belong in
vantrel/Qt.cpp|#include <QtWidgets/QLabel>|Qt headers belong in
tests/controller/Qt.cpp|#include <QString>|Qt headers belong in
bench/Qt.cpp|#include <qglobal.h>|Qt headers belong in
platform/ui/Qt.cpp|#include <QWidget>|-
platform/testing/Qt.cpp|#include <QApplication>|-
tests/platform/ui/Qt.cpp|#include <QWidget>|-
controller/Queue.cpp|#include <queue>|-
controller/Detail.cpp|#include "platform/ui/detail/Widgets.h"|platform/ui/detail is private
tests/controller/Detail.cpp|#include "platform/ui/detail/Widgets.h"|platform/ui/detail is private
platform/serial/Detail.cpp|#include "platform/ui/detail/Widgets.h"|platform/ui/detail is private
platform/ui/Detail.cpp|#include "platform/ui/detail/Widgets.h"|-
platform/testing/Detail.cpp|#include "platform/ui/detail/Widgets.h"|-
controller/Seam.cpp|#include "platform/testing/UiTesting.h"|platform/testing is for tests
platform/ui/Seam.cpp|#include "platform/testing/UiTesting.h"|platform/testing is for tests
tests/controller/Seam.cpp|#include "platform/testing/UiTesting.h"|-
bench/Seam.cpp|#include "platform/testing/UiTesting.h"|-
tests/support/Any.h|#include "classic/CDlgZT.h"|-
'

while IFS='|' read -r file line _; do
    [[ -z $file ]] && continue
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$line" >>"$tree/$file"
done <<<"$cases"

output=$(bash "$guard" "$tree")
status=$?
failures=0
while IFS='|' read -r file line rule; do
    [[ -z $file ]] && continue
    found=$(grep -F "$file:1: " <<<"$output")
    if [[ $rule == - && -n $found ]]; then
        echo "FAIL: $file: $line is allowed, but the guard said: $found"
        failures=$((failures + 1))
    elif [[ $rule != - && $found != *"$rule"* ]]; then
        echo "FAIL: $file: $line must be refused with \"$rule\"; the guard said: ${found:-nothing}"
        failures=$((failures + 1))
    fi
done <<<"$cases"

if ((status == 0)); then
    echo "FAIL: the guard passed a tree with refused includes"
    failures=$((failures + 1))
fi
((failures == 0)) || {
    echo "$output"
    exit 1
}
echo "the guard refuses and allows as it should"
