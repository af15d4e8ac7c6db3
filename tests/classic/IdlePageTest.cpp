/*
 * Runs the shared idle waveform page tests against the classic window fixture.
 */
#include "tests/waveform/IdlePageTest.h"
#include "tests/classic/ClassicWindowFixture.h"

namespace waveform_testing
{

INSTANTIATE_TYPED_TEST_SUITE_P(Classic, IdleWaveformPage, classic_testing::ClassicWindowTest);

} // namespace waveform_testing
