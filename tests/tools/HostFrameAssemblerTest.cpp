/*
 * Checks how HostFrameAssembler cuts bytes that come off the line in arbitrary chunks into frames.
 * Each case feeds its chunks to one assembler in order, collects every frame that push returns,
 * and compares the whole list with what is expected. The cases cover several frames in one read, a
 * frame split across reads, leading garbage, an unknown command, a repeated header, header bytes
 * inside a payload, a wrong check byte and an unfinished tail.
 */
#include "tools/HostFrameAssembler.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct AssemblyCase
{
    const char* what;
    std::vector<Frame> chunks; // as they come off the line
    std::vector<Frame> frames; // what the assembler must cut out of them
};

// Lets the test output name a failing case by its description instead of printing its byte
// vectors.
void PrintTo(const AssemblyCase& c, std::ostream* os)
{
    *os << c.what;
}

class HostFrameAssembly : public testing::TestWithParam<AssemblyCase>
{
};

TEST_P(HostFrameAssembly, CutsFramesByTheLengthOfTheirCommand)
{
    HostFrameAssembler assembler;
    std::vector<Frame> frames;
    for (const Frame& chunk : GetParam().chunks)
    {
        // One chunk can yield no frame, one or several, so each frame is moved out of push's
        // result as it comes.
        for (Frame& frame : assembler.push(chunk))
        {
            frames.push_back(std::move(frame));
        }
    }
    EXPECT_EQ(frames, GetParam().frames);
}

const Frame QUERY{0xE1, 0xF0, 0x78};
const Frame SHUTTER{0xE1, 0xF0, 0x01, 0x01, 0xFE};
// A ramp whose payload holds the bytes of a status query.
const Frame RAMP_WITH_HEADER_INSIDE{0xE1, 0xF0, 0x09, 0x00, 0xE1, 0xF0, 0x78,
                                    0x00, 0x00, 0x00, 0x00, 0xB6, 0x02};

// In the last case no frame is expected, since the chunk ends before the frame its header starts
// is complete.
const AssemblyCase AssemblyCases[] = {
    {"frames back to back in one read",
     {{0xE1, 0xF0, 0x78, 0xE1, 0xF0, 0x01, 0x01, 0xFE, 0xE1, 0xF0, 0xAA}},
     {QUERY, SHUTTER, {0xE1, 0xF0, 0xAA}}},
    {"a frame arriving byte by byte", {{0xE1}, {0xF0}, {0x01}, {0x01}, {0xFE}}, {SHUTTER}},
    {"a frame split after its header",
     {{0xE1, 0xF0}, {0x01, 0x01, 0xFE, 0xE1}, {0xF0, 0x78}},
     {SHUTTER, QUERY}},
    {"garbage before the header", {{0x00, 0x13, 0xF0, 0xE1, 0xE1, 0xF0, 0x78}}, {QUERY}},
    {"an unknown command is skipped a byte at a time",
     {{0xE1, 0xF0, 0x33, 0xE1, 0xF0, 0x78}},
     {QUERY}},
    {"a header right after a header", {{0xE1, 0xF0, 0xE1, 0xF0, 0x78}}, {QUERY}},
    {"a header inside a frame is payload", {RAMP_WITH_HEADER_INSIDE}, {RAMP_WITH_HEADER_INSIDE}},
    {"a wrong check byte is still a frame",
     {{0xE1, 0xF0, 0x01, 0x01, 0x00}},
     {{0xE1, 0xF0, 0x01, 0x01, 0x00}}},
    {"an unfinished frame waits for its rest", {{0x00, 0xE1, 0xF0, 0x05, 0x00, 0x0A}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Simulator, HostFrameAssembly, testing::ValuesIn(AssemblyCases));

} // namespace
