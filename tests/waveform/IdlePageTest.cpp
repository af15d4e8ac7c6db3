/*
 * Runs the idle waveform page test over the laser-line window fixture.
 */
#include "tests/waveform/IdlePageTest.h"

namespace waveform_testing
{

INSTANTIATE_TYPED_TEST_SUITE_P(Vantrel, IdleWaveformPage, laser_testing::LaserLineTest);

} // namespace waveform_testing
