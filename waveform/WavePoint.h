#pragma once

#include "config/WaveformTerms.h"

// One inflection point of a waveform.
struct WavePoint
{
    double time_ms;   // time in milliseconds
    double power_pct; // power in percent of the peak power
};

// The points as the waveform page last read them from its edits; point k is element k - 1.
// The page's ReadPoints is the only writer; the download reads it.
extern WavePoint g_WavePoints[WavePointCount];
