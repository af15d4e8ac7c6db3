#pragma once

#include "protocol/Protocol.h"

#include <cstdint>
#include <span>
#include <vector>

// Cuts the bytes that arrive from the controller into host frames by the frame rule: a frame
// starts with HOST_FRAME_HEADER and its length follows from its command byte. A byte that
// cannot start a frame (no header, or an unknown command after it) is skipped alone, so that
// the next header is found even inside garbage. Check bytes are not examined here.
class HostFrameAssembler
{
public:
    // Adds bytes as they came off the line; returns the frames that they complete, in order.
    std::vector<Frame> push(std::span<const std::uint8_t> bytes);

private:
    // 0 while more bytes are needed, else the length of the frame at the front, after
    // skipping what cannot start one.
    std::size_t frontFrameLength();

    Frame m_pending;
};
