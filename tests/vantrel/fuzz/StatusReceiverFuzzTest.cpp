// Random reads for the status receiver's recognition and evaluation: mutated, truncated and
// oversized replies. Only a well-formed 13-byte report may change a lamp or a text; an
// acknowledgement may only enable polling. Bounded by time and by an iteration budget; the
// seed is fixed so that every run reads the same bytes, is printed, and VANTREL_FUZZ_SEED
// picks another.

#include "tests/support/LaserLineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace laser_testing;

namespace
{

using SteadyClock = std::chrono::steady_clock;

// The loop ends at whichever comes first, three seconds or 200000 reads, so a slow machine reads
// fewer but stays within time.
constexpr auto TimeBudget = std::chrono::seconds(3);
constexpr unsigned DefaultSeed = 20261216;
constexpr int IterationBudget = 200000;

unsigned seedOfThisRun()
{
    // strtoul in base 10; text holding no number yields 0, which is then used as the seed.
    if (const char* replay = std::getenv("VANTREL_FUZZ_SEED"))
        return static_cast<unsigned>(std::strtoul(replay, nullptr, 10));
    return DefaultSeed;
}

std::string hex(const Frame& bytes)
{
    std::string text;
    // Two hex digits, a space and the terminator fill the four chars exactly.
    char group[4];
    for (const std::uint8_t byte : bytes)
    {
        std::snprintf(group, sizeof group, "%02X ", byte);
        text += group;
    }
    return text;
}

class Mutator
{
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    // A seed frame followed by 0 to 3 mutations, so about a quarter of reads arrive unchanged.
    Frame next()
    {
        Frame bytes = seed();
        const int mutations = below(4);
        for (int i = 0; i < mutations; ++i)
            mutate(bytes);
        return bytes;
    }

    // Picks OK or Cancel with equal odds for each message box the window raises.
    int answer() { return below(2) == 0 ? IDOK : IDCANCEL; }

private:
    Frame seed()
    {
        // Cases 2 and 3 both fall to default, so half the seeds are status reports with random
        // fields, a quarter acknowledgements and a quarter random bytes up to MaxReadLength long.
        switch (below(4))
        {
        case 0:
            return {0xF0, 0xE1, below(2) == 0 ? RSP_ACK_69 : RSP_ACK_5A};
        case 1:
            return randomBytes(below(static_cast<int>(MaxReadLength) + 1));
        default:
            return statusReportFrame(
                {byte(), byte(), byte(), byte(), static_cast<std::uint32_t>(m_random()), byte()});
        }
    }

    void mutate(Frame& bytes)
    {
        switch (below(5))
        {
        // Overwrites one byte; an empty frame is skipped because below(0) would take a remainder
        // by zero.
        case 0:
            if (!bytes.empty())
                bytes[static_cast<std::size_t>(below(static_cast<int>(bytes.size())))] = byte();
            break;
        case 1:
            // Truncates to 0 to size bytes; size + 1 keeps the bound positive for an empty frame.
            bytes.resize(static_cast<std::size_t>(below(static_cast<int>(bytes.size()) + 1)));
            break;
        case 2:
            for (int extra = below(8); extra > 0; --extra)
                bytes.push_back(byte());
            break;
        case 3:
        {
            // Another reply behind it, as a read that caught more than one.
            const Frame tail = statusReportFrame({});
            // below(14) takes 0 to 13 bytes, at most the whole 13-byte report.
            bytes.insert(bytes.end(), tail.begin(), tail.begin() + below(14));
            break;
        }
        default:
            // Beyond what one notification reads, up to the whole buffer.
            bytes.resize(static_cast<std::size_t>(below(RecvBufferSize + 1)), byte());
            break;
        }
        // Every mutation ends within the receive buffer, as one read would.
        if (bytes.size() > static_cast<std::size_t>(RecvBufferSize))
            bytes.resize(RecvBufferSize);
    }

    Frame randomBytes(int count)
    {
        Frame bytes;
        for (int i = 0; i < count; ++i)
            bytes.push_back(byte());
        return bytes;
    }

    std::uint8_t byte() { return static_cast<std::uint8_t>(m_random()); }
    // Remainder of the generator's output; `bound` must be positive.
    int below(int bound) { return static_cast<int>(m_random() % static_cast<unsigned>(bound)); }

    std::mt19937 m_random;
};

// Only length and the three header bytes are checked, so a report with mutated payload still
// counts and must still update the texts.
bool isWellFormedReport(const Frame& bytes)
{
    return bytes.size() == StatusReportLength && bytes[0] == 0xF0 && bytes[1] == 0xE1 &&
           bytes[2] == RSP_STATUS;
}

bool isAcknowledgement(const Frame& bytes)
{
    return bytes.size() == 3 && bytes[0] == 0xF0 && bytes[1] == 0xE1 &&
           (bytes[2] == RSP_ACK_69 || bytes[2] == RSP_ACK_5A);
}

class StatusReceiverFuzz : public LaserLineTest
{
};

TEST_F(StatusReceiverFuzz, RandomReadsChangeTheWindowOnlyThroughWellFormedReports)
{
    const unsigned seed = seedOfThisRun();
    std::printf("status receiver fuzz seed %u (VANTREL_FUZZ_SEED=%u replays it)\n", seed, seed);
    std::fflush(stdout);
    // Also stores the seed among the test's reported properties.
    RecordProperty("seed", std::to_string(seed));
    Mutator mutator(seed);
    platform::setMessageBoxResponderForTesting([&](const platform::MessageBoxRecord&)
                                               { return std::optional<int>(mutator.answer()); });
    m_laser.setSilent(true);
    CVantrelDlg& dlg = openWindow("[BOXING3]\r\nMC=1\r\n");
    // Kills the poll timer so that only the fed reads reach the receiver.
    dlg.KillTimer(POLL_TIMER_ID);

    const auto deadline = SteadyClock::now() + TimeBudget;
    int iterations = 0;
    int reports = 0;
    for (; iterations < IterationBudget && SteadyClock::now() < deadline; ++iterations)
    {
        const Frame bytes = mutator.next();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", read " + std::to_string(iterations) +
                     ": " + hex(bytes));
        const ShownState before = shownState(dlg);
        // Cleared before each read so that an acknowledgement, which sets it to 1, shows in
        // `after`.
        dlg.m_bPollEnabled = 0;

        feedRead(dlg, bytes);

        const ShownState after = shownState(dlg);
        if (isWellFormedReport(bytes))
        {
            ++reports;
            CString temperature;
            // Byte 5 is shown with one decimal in the fourth text, byte 11 as a whole number in
            // the first.
            temperature.Format(L"激光器温度：%.1f℃", static_cast<double>(bytes[5]));
            ASSERT_EQ(after.texts[3], temperature);
            ASSERT_EQ(after.texts[0], std::to_wstring(bytes[11]));
            continue;
        }
        // Anything else must leave the window as it was, except the poll flag, which only an
        // acknowledgement sets.
        ShownState expected = before;
        expected.pollEnabled = isAcknowledgement(bytes) ? 1 : 0;
        ASSERT_EQ(after, expected);
        ASSERT_GE(g_recvLength, 0);
    }
    // Removes the responder, which captures the local `mutator` by reference and would otherwise
    // outlive it.
    platform::setMessageBoxResponderForTesting({});
    std::printf("%d reads, %d of them well-formed reports\n", iterations, reports);
    // Both bounds show the mix fed reports and non-reports alike.
    EXPECT_GT(reports, 0);
    EXPECT_LT(reports, iterations);
}

} // namespace
