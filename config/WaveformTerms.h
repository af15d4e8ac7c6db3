#pragma once

// The terms of the waveform store, for every unit that reads or shows a waveform: the pages,
// the download and the status receivers.

#include "platform/system/CString.h"

// The store holds the waveforms 0 to HIGHEST_WAVEFORM, each in its own cfg.ini section; the
// laser may report a higher number, which names no section.
inline constexpr int WAVEFORM_COUNT = 32;
inline constexpr int HIGHEST_WAVEFORM = WAVEFORM_COUNT - 1;

// The cfg.ini section of waveform `number`: BOXING0 to BOXING31.
inline CString waveformSection(int number)
{
    CString section;
    section.Format(L"BOXING%d", number);
    return section;
}

// The inflection points of a waveform, point 1 first.
inline constexpr int WAVE_POINT_COUNT = 15;

// The light modes as the program shows them, and their fixed places in the page's list.
inline constexpr const wchar_t* LIGHT_MODE_PULSE_TEXT = L"脉冲";
inline constexpr const wchar_t* LIGHT_MODE_CONTINUOUS_TEXT = L"连续";
inline constexpr int LIGHT_MODE_CONTINUOUS_INDEX = 0;
inline constexpr int LIGHT_MODE_PULSE_INDEX = 1;
