/*
 * Provides in-memory serial ports for tests. A FakeSerialPort registers a State under its name; at
 * the registry's first use openFakeSerialPort is installed through
 * setSerialDeviceOpenerForTesting, and it gives a FakeSerialDevice over that same State. The test
 * feeds in input, errors and failures and reads back what the device was asked to do, and both
 * sides meet under the State's mutex. At most one device per name is open at a time, and a device
 * keeps its State alive after its port is destroyed.
 */
#include "platform/testing/FakeSerialPort.h"

#include "platform/serial/SerialDevice.h"
#include "platform/system/Signal.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace platform
{

struct FakeSerialPort::State
{
    mutable std::mutex mutex;
    std::deque<std::uint8_t> input;
    // Line error flags gathered by reportErrors and handed out, then cleared, by the next
    // clearError.
    std::uint32_t pendingErrors = 0;
    // A vanished device: reads, writes and clearError fail, and the port counts as ready.
    bool gone = false;
    bool failReads = false;
    bool refuseSettings = false;
    bool failMask = false;
    bool countsErrors = true;
    // True while a FakeSerialDevice exists for the port; a second open in the meantime gets no
    // device.
    bool open = false;
    std::string written;
    DCB settings;
    COMMTIMEOUTS timeouts;
    std::uint32_t eventMask = 0;
    bool dtr = false;
    std::vector<std::uint32_t> purges;
    // The byte count of each successful read, zero included.
    std::vector<std::uint32_t> readCounts;
    std::size_t queries = 0;
    // Set while input is queued or the device has gone, as poll(2) finds a terminal ready.
    Signal ready;

    // After every change of the input or of gone, with the mutex held.
    void updateReadiness()
    {
        // A read that leaves bytes queued keeps it set; only an emptied queue with the device
        // present clears it.
        if (!input.empty() || gone)
            ready.set();
        else
            ready.reset();
    }
};

namespace
{

using State = FakeSerialPort::State;

class FakeSerialDevice : public SerialDevice
{
public:
    explicit FakeSerialDevice(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    ~FakeSerialDevice() override
    {
        std::lock_guard lock(m_state->mutex);
        // Lets the next open of this name succeed and makes isOpen report false.
        m_state->open = false;
    }

    bool purge(std::uint32_t flags) override
    {
        std::lock_guard lock(m_state->mutex);
        m_state->purges.push_back(flags);
        // Only PURGE_RXCLEAR drops queued input; other flags are just recorded.
        if ((flags & PURGE_RXCLEAR) != 0)
            m_state->input.clear();
        m_state->updateReadiness();
        return true;
    }

    bool setEventMask(std::uint32_t events) override
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->failMask)
            return false;
        m_state->eventMask = events;
        return true;
    }

    void setTimeouts(const COMMTIMEOUTS& timeouts) override
    {
        std::lock_guard lock(m_state->mutex);
        m_state->timeouts = timeouts;
    }

    void getState(DCB& settings) override
    {
        std::lock_guard lock(m_state->mutex);
        settings = m_state->settings;
    }

    bool setState(const DCB& settings) override
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->refuseSettings)
            return false;
        m_state->settings = settings;
        return true;
    }

    void setDtr() override
    {
        std::lock_guard lock(m_state->mutex);
        m_state->dtr = true;
    }

    bool clearError(std::uint32_t& errors, COMSTAT& status) override
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->queries;
        // The status is zeroed first, so a gone device reports an empty queue along with CE_IOE.
        status = {};
        if (m_state->gone)
        {
            errors = CE_IOE;
            return false;
        }
        // Each error is reported once, since reading it clears it; errors reported between two
        // queries gather in the bits.
        errors = std::exchange(m_state->pendingErrors, 0);
        status.cbInQue = static_cast<std::uint32_t>(m_state->input.size());
        return true;
    }

    bool countsLineErrors() override
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->countsErrors;
    }

    bool read(void* buffer, std::uint32_t length, std::uint32_t& count) override
    {
        std::lock_guard lock(m_state->mutex);
        count = 0;
        if (m_state->gone || m_state->failReads)
            return false;
        std::deque<std::uint8_t>& input = m_state->input;
        // Never blocks: with 3 bytes queued a read of 8 returns 3, and with none it returns true
        // with a count of 0.
        count = static_cast<std::uint32_t>(std::min<std::size_t>(length, input.size()));
        std::copy_n(input.begin(), count, static_cast<std::uint8_t*>(buffer));
        input.erase(input.begin(), input.begin() + count);
        m_state->updateReadiness();
        m_state->readCounts.push_back(count);
        return true;
    }

    bool write(const void* buffer, std::uint32_t length, std::uint32_t& count) override
    {
        std::lock_guard lock(m_state->mutex);
        count = 0;
        if (m_state->gone)
            return false;
        // Every write succeeds in full unless the device is gone, and the bytes gather for
        // written().
        m_state->written.append(static_cast<const char*>(buffer), length);
        count = length;
        return true;
    }

    int readinessDescriptor() override { return m_state->ready.descriptor(); }

private:
    std::shared_ptr<State> m_state;
};

struct FakePorts
{
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<State>> ports;
};

std::optional<SerialDevice*> openFakeSerialPort(const std::string& name);

// The registry of fakes, which answers the serial layer's opens from its first use on.
FakePorts& fakePorts()
{
    // The opener is installed inside the one-time initialisation, so making the first
    // FakeSerialPort is enough to install it; the registry is never destroyed.
    static FakePorts* const ports = []
    {
        setSerialDeviceOpenerForTesting(openFakeSerialPort);
        return new FakePorts;
    }();
    return *ports;
}

std::optional<SerialDevice*> openFakeSerialPort(const std::string& name)
{
    FakePorts& fakes = fakePorts();
    std::lock_guard lock(fakes.mutex);
    const auto found = fakes.ports.find(name);
    // nullopt when no fake carries this name.
    if (found == fakes.ports.end())
        return std::nullopt;
    const std::shared_ptr<State>& state = found->second;
    // The State's lock is taken inside the registry's; no other code here takes them in the
    // opposite order.
    std::lock_guard stateLock(state->mutex);
    if (state->open)
        return std::optional<SerialDevice*>(std::in_place, nullptr);
    state->open = true;
    // The device shares the State, so it keeps working after the FakeSerialPort is gone and its
    // name has left the registry.
    return new FakeSerialDevice(state);
}

} // namespace

FakeSerialPort::FakeSerialPort(std::string name)
    : m_name(std::move(name)), m_state(std::make_shared<State>())
{
    FakePorts& fakes = fakePorts();
    std::lock_guard lock(fakes.mutex);
    // A second fake with the same name replaces the first in the registry; a device already open
    // on the first keeps the first's State.
    fakes.ports[m_name] = m_state;
}

FakeSerialPort::~FakeSerialPort()
{
    FakePorts& fakes = fakePorts();
    std::lock_guard lock(fakes.mutex);
    fakes.ports.erase(m_name);
}

void FakeSerialPort::receive(std::string_view bytes)
{
    std::lock_guard lock(m_state->mutex);
    m_state->input.insert(m_state->input.end(), bytes.begin(), bytes.end());
    m_state->updateReadiness();
}

void FakeSerialPort::reportErrors(std::uint32_t flags)
{
    std::lock_guard lock(m_state->mutex);
    // ORed in, so several reports made before a query reach it together.
    m_state->pendingErrors |= flags;
}

void FakeSerialPort::keepNoErrorCounts()
{
    std::lock_guard lock(m_state->mutex);
    m_state->countsErrors = false;
}

void FakeSerialPort::setGone(bool gone)
{
    std::lock_guard lock(m_state->mutex);
    m_state->gone = gone;
    // A gone device counts as ready even with an empty queue, so a waiting reader wakes and finds
    // that its reads fail.
    m_state->updateReadiness();
}

void FakeSerialPort::failReads(bool fail)
{
    std::lock_guard lock(m_state->mutex);
    m_state->failReads = fail;
}

void FakeSerialPort::refuseLineSettings(bool refuse)
{
    std::lock_guard lock(m_state->mutex);
    m_state->refuseSettings = refuse;
}

void FakeSerialPort::failEventMask(bool fail)
{
    std::lock_guard lock(m_state->mutex);
    m_state->failMask = fail;
}

void FakeSerialPort::setLineSettings(const DCB& settings)
{
    std::lock_guard lock(m_state->mutex);
    // Sets what getState returns directly, past refuseSettings, which governs only setState.
    m_state->settings = settings;
}

bool FakeSerialPort::isOpen() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->open;
}

std::size_t FakeSerialPort::queued() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->input.size();
}

std::string FakeSerialPort::written() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->written;
}

DCB FakeSerialPort::lineSettings() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->settings;
}

COMMTIMEOUTS FakeSerialPort::timeouts() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->timeouts;
}

std::uint32_t FakeSerialPort::eventMask() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->eventMask;
}

bool FakeSerialPort::dtr() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->dtr;
}

std::vector<std::uint32_t> FakeSerialPort::purges() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->purges;
}

std::vector<std::uint32_t> FakeSerialPort::readCounts() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->readCounts;
}

std::size_t FakeSerialPort::queries() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->queries;
}

} // namespace platform
