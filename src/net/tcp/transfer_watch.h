#pragma once
// The bounds on one transfer (a request and its reply) beyond the wait of a single read:
// a deadline for the whole of it, a least speed, and the most bytes it may receive. So a
// peer that sends a byte just before each read would time out, or sends framing without
// end, cannot hold the caller for longer than the deadline nor fill its memory.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace melvanto {

struct TNetTransferLimits {
    // The whole transfer, connecting included; 0: no deadline.
    int totalTimeMs = 0;
    // Fewer than lowSpeedBytes received in any lowSpeedTimeMs of the reply fail it; 0
    // bytes: no such rule.
    int64_t lowSpeedBytes = 0;
    int lowSpeedTimeMs = 0;
    // The most bytes one reply may take on the wire; 0: no limit.
    int64_t maxBytes = 0;
};

class TNetTransferWatch {
public:
    using Clock = std::chrono::steady_clock;

    // The deadline runs from here.
    explicit TNetTransferWatch(const TNetTransferLimits& limits);

    // A request has gone out: its reply's bytes are counted, and its speed measured, from
    // zero.
    void StartReply();
    // Bytes received since StartReply.
    int64_t Received() const { return m_received; }

    // The part of a wait of waitMs that may pass before CheckTime must look again.
    int BoundWait(int waitMs) const;
    // Fails with ENetReadTimeout once the deadline has passed, "Transfer timed out (over
    // 120 s).", or when a speed window closed with too few bytes, "Transfer too slow (under
    // 1024 bytes in 30 s).".
    void CheckTime();
    // Counts received bytes; fails with "Reply too large (over 65 MiB)." beyond the limit.
    void CountReceived(size_t bytes);

private:
    TNetTransferLimits m_limits;
    Clock::time_point m_deadline;
    bool m_replyStarted = false;
    Clock::time_point m_windowStart;
    int64_t m_windowMark = 0;
    int64_t m_received = 0;
};

} // namespace melvanto
