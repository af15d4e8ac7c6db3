/*
 * Buffers incoming bytes in m_pending and cuts complete frames off its front: push appends, then
 * keeps taking the length that frontFrameLength reports, which first drops leading bytes that
 * cannot begin a frame. Bytes of an unfinished frame stay pending for the next push.
 */
#include "tools/HostFrameAssembler.h"

std::vector<Frame> HostFrameAssembler::push(std::span<const std::uint8_t> bytes)
{
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    std::vector<Frame> frames;
    while (const std::size_t length = frontFrameLength())
    {
        frames.emplace_back(m_pending.begin(), m_pending.begin() + length);
        m_pending.erase(m_pending.begin(), m_pending.begin() + length);
    }
    return frames;
}

std::size_t HostFrameAssembler::frontFrameLength()
{
    while (!m_pending.empty())
    {
        // With one byte buffered, only the first header byte can be checked, so a matching byte
        // waits for more instead of being dropped.
        const bool headerFits = m_pending[0] == HOST_FRAME_HEADER[0] &&
                                (m_pending.size() < 2 || m_pending[1] == HOST_FRAME_HEADER[1]);
        if (headerFits && m_pending.size() <= FrameCodeByte)
        {
            return 0;
        }
        const std::size_t length = headerFits ? hostFrameLength(m_pending[FrameCodeByte]) : 0;
        if (length == 0)
        {
            m_pending.erase(m_pending.begin());
            continue;
        }
        return m_pending.size() >= length ? length : 0;
    }
    return 0;
}
