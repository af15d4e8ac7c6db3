/*
 * Maps the platform's serial-port functions onto SerialDevice objects. A handle is a KernelObject
 * pointer that deviceOf casts down, and each operation other than OpenCommPort returns false when
 * the handle is no SerialDevice. OpenCommPort first asks an opener set through
 * setSerialDeviceOpenerForTesting. When there is none, or it does not answer, OpenCommPort turns
 * the COM name into a device path and opens a TtySerialDevice there. ClearCommError, ReadFile and
 * WriteFile fill their out-parameters even when they fail.
 */
#include "platform/serial/Comm.h"

#include "platform/serial/PortName.h"
#include "platform/serial/SerialDevice.h"
#include "platform/serial/TtySerialDevice.h"

namespace platform
{

namespace
{

SerialDevice* deviceOf(HANDLE port)
{
    // dynamic_cast gives null for a null handle and for a handle of any other kind, so every
    // operation fails on those.
    return dynamic_cast<SerialDevice*>(static_cast<KernelObject*>(port));
}

SerialDeviceOpener& testOpener()
{
    // A function-local static; it stays empty until setSerialDeviceOpenerForTesting sets it.
    static SerialDeviceOpener opener;
    return opener;
}

} // namespace

void setSerialDeviceOpenerForTesting(SerialDeviceOpener opener)
{
    testOpener() = std::move(opener);
}

HANDLE OpenCommPort(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // An opener that answers nullopt leaves the name to the device path. An answer of a null
    // device makes the open fail, and any other device gives its own handle.
    if (const SerialDeviceOpener& opener = testOpener())
        if (const std::optional<SerialDevice*> stand_in = opener(name))
            return *stand_in == nullptr ? nullptr : (*stand_in)->handle();
    const std::optional<std::string> path = serialDevicePath(name);
    if (!path)
        return nullptr;
    TtySerialDevice* device = TtySerialDevice::open(*path);
    return device == nullptr ? nullptr : device->handle();
}

bool SetupComm(HANDLE port, std::uint32_t, std::uint32_t)
{
    // The queue sizes are ignored; only the handle is checked.
    return deviceOf(port) != nullptr;
}

bool PurgeComm(HANDLE port, std::uint32_t flags)
{
    SerialDevice* device = deviceOf(port);
    return device != nullptr && device->purge(flags);
}

bool SetCommMask(HANDLE port, std::uint32_t events)
{
    SerialDevice* device = deviceOf(port);
    return device != nullptr && device->setEventMask(events);
}

bool SetCommTimeouts(HANDLE port, const COMMTIMEOUTS* timeouts)
{
    SerialDevice* device = deviceOf(port);
    if (device == nullptr || timeouts == nullptr)
        return false;
    device->setTimeouts(*timeouts);
    return true;
}

bool GetCommState(HANDLE port, DCB* settings)
{
    SerialDevice* device = deviceOf(port);
    if (device == nullptr || settings == nullptr)
        return false;
    device->getState(*settings);
    return true;
}

bool SetCommState(HANDLE port, const DCB* settings)
{
    SerialDevice* device = deviceOf(port);
    return device != nullptr && settings != nullptr && device->setState(*settings);
}

bool EscapeCommFunction(HANDLE port, std::uint32_t function)
{
    SerialDevice* device = deviceOf(port);
    // SETDTR is the only function this handles; any other code gives false.
    if (device == nullptr || function != SETDTR)
        return false;
    device->setDtr();
    return true;
}

bool ClearCommError(HANDLE port, std::uint32_t* errors, COMSTAT* status)
{
    // It starts as CE_IOE and the counts start at zero, so a bad handle reports these, as the
    // header says; a device's clearError gets them to fill.
    std::uint32_t flags = CE_IOE;
    COMSTAT counts;
    SerialDevice* device = deviceOf(port);
    const bool ok = device != nullptr && device->clearError(flags, counts);
    if (errors != nullptr)
        *errors = flags;
    if (status != nullptr)
        *status = counts;
    return ok;
}

bool countsLineErrors(HANDLE port)
{
    SerialDevice* device = deviceOf(port);
    return device != nullptr && device->countsLineErrors();
}

bool ReadFile(HANDLE port, void* buffer, std::uint32_t length, std::uint32_t* read)
{
    // It starts at 0, so *read reports nothing read when the handle or the buffer is bad.
    std::uint32_t count = 0;
    SerialDevice* device = deviceOf(port);
    const bool ok = device != nullptr && buffer != nullptr && device->read(buffer, length, count);
    if (read != nullptr)
        *read = count;
    return ok;
}

bool WriteFile(HANDLE port, const void* buffer, std::uint32_t length, std::uint32_t* written)
{
    std::uint32_t count = 0;
    SerialDevice* device = deviceOf(port);
    const bool ok = device != nullptr && buffer != nullptr && device->write(buffer, length, count);
    if (written != nullptr)
        *written = count;
    return ok;
}

bool GetCommConfig(HANDLE port, COMMCONFIG* config, std::uint32_t* size)
{
    SerialDevice* device = deviceOf(port);
    if (device == nullptr || config == nullptr || size == nullptr)
        return false;
    // For *size 4, fits is false; *size then becomes sizeof(COMMCONFIG) and false is returned, so
    // the caller can retry with a record of that size.
    const bool fits = *size >= sizeof(COMMCONFIG);
    *size = sizeof(COMMCONFIG);
    if (!fits)
        return false;
    config->dwSize = sizeof(COMMCONFIG);
    device->getState(config->dcb);
    return true;
}

} // namespace platform
