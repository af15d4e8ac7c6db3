/*
 * Checks the port's send and read paths on a pseudo-terminal line and on a fake port. The tests
 * cover what SendData writes, returns and traces, how ReadData fills and zeroes the caller's
 * buffer, and how ClearComPort empties the input queue. A subclass exposes the receive buffer so
 * its size limit can be tested. Pseudo-terminal tests play the far end with line.send and
 * line.receive. Fake-port tests look at the fake's purges, writes and read sizes directly.
 */
#include "ComPortFixture.h"

#include <array>
#include <cstring>
#include <thread>

namespace
{

using namespace serlink_test;
using namespace std::chrono_literals;

TEST_F(ComPortOnPty, SendDataWritesTheFrameAndReportsOneNotItsLength)
{
    ASSERT_EQ(open(), 1);
    BYTE frame[] = {0xE1, 0xF0, 0x01, 0x00, 0xFF};
    // SendData returns 1 for success, not the five bytes written.
    EXPECT_EQ(port.SendData(frame, sizeof(frame)), 1);
    // The explicit length keeps the 0x00 byte in the expected string, and the far end gets every
    // byte unchanged.
    EXPECT_EQ(line.receive(5), std::string("\xE1\xF0\x01\x00\xFF", 5));
}

TEST_F(ComPortOnPty, FramesSentBackToBackAllReachTheFarEnd)
{
    // The laser reads late: the first frame has left but is still unread when the second goes.
    ASSERT_EQ(open(), 1);
    BYTE first[] = {0xE1, 0xF0, 0x01, 0x01, 0xFE};
    BYTE second[] = {0xE1, 0xF0, 0x78};
    EXPECT_EQ(port.SendData(first, sizeof(first)), 1);
    EXPECT_EQ(port.SendData(second, sizeof(second)), 1);
    // Eight bytes in order: the purge before the second write does not lose the first frame, which
    // has already left the port.
    EXPECT_EQ(line.receive(8), std::string("\xE1\xF0\x01\x01\xFE\xE1\xF0\x78", 8));
}

TEST_F(ComPortOnPty, SendDataWithNothingToSendWritesNothing)
{
    ASSERT_EQ(open(), 1);
    BYTE frame[] = {0x41, 0x42, 0x43};
    // A null frame, a zero length and a closed port each give 0 without writing, and none of them
    // counts as a send error.
    EXPECT_EQ(port.SendData(nullptr, 3), 0);
    EXPECT_EQ(port.SendData(frame, 0), 0);
    port.CloseComPort();
    EXPECT_EQ(port.SendData(frame, 3), 0);
    EXPECT_FALSE(traces.contains("Error:SendData()!"));
}

TEST_F(ComPortOnPty, WriteCutShortByItsTimeOutStillReportsOne)
{
    ASSERT_EQ(open(), 1);
    // Nobody reads the far end: the line's buffers fill and the write times out.
    std::vector<BYTE> frame(4 << 20, 0x55);
    int result = -1;
    const auto took = timeOf([&] { result = port.SendData(frame.data(), frame.size()); });
    EXPECT_EQ(result, 1);
    // At least 1.9 s shows the write ran to its time-out, yet SendData still returned 1.
    EXPECT_GE(took, 1900ms);
    EXPECT_LT(took, 20s);
}

// One case: the bytes, the len passed to SendData, and the trace lines expected.
struct FrameTraceCase
{
    std::string bytes;
    unsigned long len;
    std::vector<std::string> traced;
};

class ComPortFrameTrace : public ComPortOnFake, public testing::WithParamInterface<FrameTraceCase>
{
};

TEST_P(ComPortFrameTrace, SendTracesTheFrameUpToItsFirstZeroByteAndAtMostLen)
{
    ASSERT_TRUE(openWithReaderRunning());
    traces.clear();
    std::string bytes = GetParam().bytes;
    // The trace stops at whichever comes first, len or the first zero byte.
    port.SendData(bytes.data(), GetParam().len);
    EXPECT_EQ(traces.texts(), GetParam().traced);
}

// The full frame is traced whole, len 3 cuts it to "ABC", the zero byte cuts to "AB" despite len
// 5, and bytes above 0x7F are traced as they are.
INSTANTIATE_TEST_SUITE_P(Frames, ComPortFrameTrace,
                         testing::Values(FrameTraceCase{"ABCDE", 5, {"ABCDE"}},
                                         FrameTraceCase{"ABCDE", 3, {"ABC"}},
                                         FrameTraceCase{std::string("AB\0CD", 5), 5, {"AB"}},
                                         FrameTraceCase{"\xE1\xF0\x05", 3, {"\xE1\xF0\x05"}}));

TEST_F(ComPortOnFake, SendTracesNothingForANullFrame)
{
    ASSERT_TRUE(openWithReaderRunning());
    traces.clear();
    EXPECT_EQ(port.SendData(nullptr, 4), 0);
    EXPECT_TRUE(traces.texts().empty());
}

TEST_F(ComPortOnFake, SendDiscardsUnsentOutputBeforeWriting)
{
    ASSERT_EQ(open(), 1);
    char frame[] = "abc";
    ASSERT_EQ(port.SendData(frame, 3), 1);
    // The last purge is checked by its flag value, and the fake then holds exactly the three
    // bytes.
    EXPECT_EQ(fake.purges().back(), 0x04u);
    EXPECT_EQ(fake.written(), "abc");
}

TEST_F(ComPortOnPty, ReadWithNothingQueuedZeroesTheBufferAndReturnsAtOnce)
{
    ASSERT_EQ(open(), 1);
    std::array<BYTE, 24> buffer;
    // 0xAA marks untouched bytes: the first 20 must come back zeroed though nothing was read, and
    // those past len must keep their fill.
    buffer.fill(0xAA);
    unsigned long got = 99;
    EXPECT_LT(timeOf([&] { got = port.ReadData(buffer.data(), 20); }), 500ms);
    EXPECT_EQ(got, 0u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    EXPECT_EQ(buffer[20], 0xAA) << "beyond len is not touched";
}

TEST_F(ComPortOnPty, ReadReturnsTheQueuedBytesAtOnce)
{
    ASSERT_EQ(open(), 1);
    const std::string reply("\xF0\xE1\x09\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 13);
    line.send(reply);
    // Waiting for the notification makes sure the reply is queued before the read.
    ASSERT_TRUE(runUntil([&] { return notifications(COMPORT_NOTIFY_DATA) > 0; }));
    std::array<BYTE, 20> buffer;
    buffer.fill(0xAA);
    unsigned long got = 0;
    EXPECT_LT(timeOf([&] { got = port.ReadData(buffer.data(), 20); }), 500ms);
    ASSERT_EQ(got, 13u);
    EXPECT_EQ(std::memcmp(buffer.data(), reply.data(), 13), 0);
    // Past the 13 bytes read, the rest up to len is zeroed.
    for (int i = 13; i < 20; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
}

TEST(ComPortClosed, ReadLeavesTheBufferUntouched)
{
    CComPort port;
    std::array<BYTE, 8> buffer;
    buffer.fill(0xAA);
    // A port never opened reads 0 and leaves the buffer alone, even for a null buffer.
    EXPECT_EQ(port.ReadData(buffer.data(), 8), 0u);
    EXPECT_EQ(port.ReadData(nullptr, 8), 0u);
    for (BYTE b : buffer)
        EXPECT_EQ(b, 0xAA);
    // ClearComPort on the unopened port returns normally.
    port.ClearComPort();
}

TEST_F(ComPortOnFake, FailedReadZeroesTheBufferAndTraces)
{
    ASSERT_EQ(open(), 1);
    fake.receive("12345");
    // Bytes are queued, but the read itself fails.
    fake.failReads(true);
    std::array<BYTE, 8> buffer;
    buffer.fill(0xAA);
    EXPECT_EQ(port.ReadData(buffer.data(), 8), 0u);
    EXPECT_TRUE(traces.contains("\n\rError:ReadData()!"));
    for (BYTE b : buffer)
        EXPECT_EQ(b, 0);
    // A failed read does not close the port.
    EXPECT_EQ(port.ComPortIsOpen(), 1);
}

TEST_F(ComPortOnFake, ClearComPortDrainsInPiecesOf1024)
{
    ComPortDCB record = recordFor(0, portNumber);
    ASSERT_EQ(port.OpenComPort(record), 1);
    fake.receive(std::string(3000, 'q'));
    port.ClearComPort();
    // 3000 queued bytes drain as 1024 + 1024 + 952, at most 1024 per read, until the queue is
    // empty.
    EXPECT_EQ(fake.readCounts(), (std::vector<std::uint32_t>{1024, 1024, 952}));
    EXPECT_EQ(fake.queued(), 0u);
}

TEST_F(ComPortOnPty, ClearComPortLeavesNothingQueued)
{
    ASSERT_EQ(port.OpenComPort(recordFor(0, portNumber)), 1);
    line.send(std::string(3000, 'q'));
    // Wait until the far end's bytes are all in the port's queue.
    for (int i = 0; i < 2000; ++i)
    {
        std::uint32_t errors = 0;
        platform::COMSTAT status;
        platform::ClearCommError(port.GetComHandle(), &errors, &status);
        if (status.cbInQue == 3000)
            break;
        std::this_thread::sleep_for(1ms);
    }
    port.ClearComPort();
    BYTE byte = 0;
    // A one-byte read then finds nothing.
    EXPECT_EQ(port.ReadData(&byte, 1), 0u);
}

// Exposes the receive buffer, which only subclasses reach.
class BufferedComPort : public CComPort
{
public:
    using CComPort::AddDataToBuffer;
    DWORD fillCount() const { return m_dwRecvLen; }
    const BYTE* buffer() const { return m_RecvBuf; }
};

TEST(ComPortReceiveBuffer, HoldsAtMost5119BytesUntilCleared)
{
    BufferedComPort port;
    std::vector<BYTE> first(5000, 0x11);
    std::vector<BYTE> second(119, 0x22);
    BYTE one = 0x33;
    EXPECT_EQ(port.AddDataToBuffer(first.data(), first.size()), 1);
    // 5000 + 119 = 5119 bytes fill the buffer, the second block starting right at index 5000.
    EXPECT_EQ(port.AddDataToBuffer(second.data(), second.size()), 1);
    EXPECT_EQ(port.fillCount(), 5119u);
    EXPECT_EQ(port.buffer()[4999], 0x11);
    EXPECT_EQ(port.buffer()[5000], 0x22);
    // One more byte is refused with 0, and the count stays at 5119.
    EXPECT_EQ(port.AddDataToBuffer(&one, 1), 0);
    EXPECT_EQ(port.fillCount(), 5119u);

    // Clearing resets the count and zeroes the bytes, so the next 5000 bytes fit again.
    port.ClearRecvBuffer();
    EXPECT_EQ(port.fillCount(), 0u);
    EXPECT_EQ(port.buffer()[0], 0);
    EXPECT_EQ(port.buffer()[5118], 0);
    EXPECT_EQ(port.AddDataToBuffer(first.data(), first.size()), 1);
}

} // namespace
