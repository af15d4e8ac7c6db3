#pragma once

#include "protocol/Protocol.h"
#include "tools/HostFrameAssembler.h"
#include "tools/PseudoTerminal.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// A laser controller on a pseudo-terminal. It answers CMD_QUERY_STATUS with RSP_STATUS built
// from its state, acknowledges every other command with RSP_ACK_69 and records each frame it
// receives with the time it arrived. Tests script it: the state in the reports, faults for a
// number of reports, garbage, late or split replies, silence and a pulled cable.
// Its state, scripting and record may be used from any thread; start, pullCable and the
// destructor belong to the thread that owns the laser.
class LaserSimulator
{
public:
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::milliseconds;

    struct ReceivedFrame
    {
        Frame bytes;
        Clock::time_point time;
    };

    // With a log stream, every frame received and every reply written is traced to it.
    explicit LaserSimulator(std::ostream* frameLog = nullptr);
    ~LaserSimulator();
    LaserSimulator(const LaserSimulator&) = delete;
    LaserSimulator& operator=(const LaserSimulator&) = delete;

    // Opens the line and starts answering; on failure error() tells why.
    bool start();
    const std::string& error() const { return m_error; }

    // The device the program opens, and the environment setting that maps COMn to it.
    const std::string& devicePath() const { return m_line.slavePath(); }
    std::string portSetting(int portNumber) const;

    // State bits besides the shutters: STS_LASER_ENABLE, STS_EMISSION, STS_COMM. The shutter
    // bits follow the last CMD_OUTPUT_STATE and are added to these.
    void setStateBits(std::uint8_t bits);
    // The whole system byte; CMD_LASER_ON and CMD_LASER_OFF change SYS_LASER_ON in it later.
    void setSystemBits(std::uint8_t bits);
    void setTemperature(std::uint8_t degrees);
    void setAlarmCode(std::uint8_t code);
    void setWeldCount(std::uint32_t count);
    void setWaveNumber(std::uint8_t number);
    // Short reports answer the status query with RSP_STATUS_SHORT (11 bytes, the older
    // controller of VantrelClassic) instead of RSP_STATUS.
    void setShortReports(bool shortReports);

    // The next `reports` status reports carry these system bits as well.
    void injectSystemBits(std::uint8_t bits, int reports);
    // The next `reports` status reports carry this alarm code instead of the set one.
    void injectAlarmCode(std::uint8_t code, int reports);

    // Each reply goes out this long after its command has arrived.
    void setReplyDelay(Milliseconds delay);
    // Each reply longer than firstPart goes out in two writes, the second after pause;
    // firstPart 0 sends replies whole again.
    void setReplySplit(std::size_t firstPart, Milliseconds pause);
    // A silent laser records what it receives and answers nothing.
    void setSilent(bool silent);
    // Writes bytes to the program at once, outside the frame rule.
    void sendRaw(const Frame& bytes);
    // Line noise: random bytes (the same for every run) at about the line's speed, 10 every
    // 10 ms from now on for `duration`, between the replies. Returns when the last piece is due.
    Clock::time_point sendNoise(Milliseconds duration);
    // Closes the line for good: the program sees a hang-up and I/O errors. The laser cannot
    // be started again.
    void pullCable();

    std::vector<ReceivedFrame> receivedFrames() const;
    std::size_t frameCount() const;
    // The first frame with this command byte from record index `from` on, waiting for it up
    // to timeout.
    std::optional<ReceivedFrame> waitForFrame(std::uint8_t command, Milliseconds timeout,
                                              std::size_t from = 0) const;
    // Whether at least `count` frames have been received within timeout.
    bool waitForFrameCount(std::size_t count, Milliseconds timeout) const;

private:
    struct Injection
    {
        std::uint8_t value;
        int reports;
    };

    void run();
    void wake();
    void readFromLine();
    void answer(const Frame& frame);
    void writeDueReplies();
    int pollTimeout() const;
    void scheduleReply(const Frame& reply);
    void trace(const char* direction, const Frame& bytes);
    void obey(const Frame& command);
    StatusReport nextReport();
    Frame statusReply();

    PseudoTerminal m_line;
    std::ostream* m_frameLog;
    std::string m_error;
    std::thread m_thread;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;

    // Touched by the line's thread alone.
    HostFrameAssembler m_assembler;
    bool m_writeBlocked = false;

    // Everything below is guarded by m_mutex.

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_frameArrived;
    bool m_stopping = false;
    std::vector<ReceivedFrame> m_record;
    std::multimap<Clock::time_point, Frame> m_outgoing;

    std::uint8_t m_outputState = 0;
    std::uint8_t m_stateBits = 0;
    std::uint8_t m_systemBits = SYS_INITIALISED;
    std::uint8_t m_temperature = 25;
    std::uint8_t m_alarmCode = 0;
    std::uint32_t m_weldCount = 0;
    std::uint8_t m_waveNumber = 0;
    bool m_shortReports = false;
    std::vector<Injection> m_systemInjections;
    Injection m_alarmInjection{0, 0};

    Milliseconds m_replyDelay{0};
    std::size_t m_splitAt = 0;
    Milliseconds m_splitPause{0};
    bool m_silent = false;
};
