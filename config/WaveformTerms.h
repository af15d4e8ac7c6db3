#pragma once

// The terms of the waveform store, for every unit that reads or shows a waveform: the pages,
// the download and the status receivers.

#include "platform/system/CString.h"

// The store holds the waveforms 0 to HighestWaveform, each in its own cfg.ini section; the
// laser may report a higher number, which names no section.
inline constexpr int WaveformCount = 32;
inline constexpr int HighestWaveform = WaveformCount - 1;

// The cfg.ini section of waveform `number`: BOXING0 to BOXING31.
inline CString waveformSection(int number)
{
    CString section;
    section.Format(L"BOXING%d", number);
    return section;
}

// The inflection points of a waveform, point 1 first.
inline constexpr int WavePointCount = 15;

// The light modes as the program shows them, and their fixed places in the page's list.
inline constexpr const wchar_t* LightModePulseText = L"脉冲";
inline constexpr const wchar_t* LightModeContinuousText = L"连续";
inline constexpr int LightModeContinuousIndex = 0;
inline constexpr int LightModePulseIndex = 1;
