/*
 * Enforces three limits on one transfer: a deadline fixed at construction, a least speed counted
 * in windows that start at StartReply, and a cap on reply bytes checked in CountReceived. A caller
 * bounds each read's wait with BoundWait, so that CheckTime runs no later than the deadline or the
 * end of the current speed window. CheckTime either throws ENetReadTimeout or, once a window has
 * closed with enough bytes, starts the next window from now.
 */
#include "net/tcp/transfer_watch.h"

#include "base/errors.h"

#include <algorithm>
#include <string>

namespace melvanto {

namespace {

using Milliseconds = std::chrono::milliseconds;

// "120 s", or "1.5 s" for a time that is no whole number of seconds.
std::string secondsText(int milliseconds) {
    // Seconds and milliseconds are split. For 1500 the text is "1", and the rest 500 becomes
    // "1500".substr(1), which is "500", trimmed to "5", giving "1.5 s".
    std::string text = std::to_string(milliseconds / 1000);
    if (const int rest = milliseconds % 1000; rest != 0) {
        // Adding 1000 keeps the leading zeros. A rest of 5 gives "1005", so the fraction is "005".
        std::string fraction = std::to_string(1000 + rest).substr(1);
        while (fraction.back() == '0')
            fraction.pop_back();
        text += "." + fraction;
    }
    return text + " s";
}

// Whole milliseconds from now until then, rounded up so that a wait that long has
// reached it; 0 once it has passed.
int millisecondsUntil(TNetTransferWatch::Clock::time_point then) {
    // Rounding up means a wait of this many milliseconds never wakes before `then`. For example,
    // 0.2 ms left counts as 1.
    const auto left = std::chrono::ceil<Milliseconds>(then - TNetTransferWatch::Clock::now());
    return static_cast<int>(std::max<Milliseconds::rep>(left.count(), 0));
}

} // namespace

// The deadline is set even when totalTimeMs is 0. Every use tests totalTimeMs > 0 first, so it is
// then ignored.
TNetTransferWatch::TNetTransferWatch(const TNetTransferLimits& limits)
    : m_limits(limits), m_deadline(Clock::now() + Milliseconds(limits.totalTimeMs)) {}

void TNetTransferWatch::StartReply() {
    // The speed window and the byte count both restart here, so bytes from an earlier reply do not
    // count toward this one.
    m_replyStarted = true;
    m_windowStart = Clock::now();
    m_windowMark = 0;
    m_received = 0;
}

int TNetTransferWatch::BoundWait(int waitMs) const {
    int wait = waitMs;
    if (m_limits.totalTimeMs > 0) wait = std::min(wait, millisecondsUntil(m_deadline));
    if (m_replyStarted && m_limits.lowSpeedBytes > 0)
        wait = std::min(wait,
                        millisecondsUntil(m_windowStart + Milliseconds(m_limits.lowSpeedTimeMs)));
    return wait;
}

void TNetTransferWatch::CheckTime() {
    const Clock::time_point now = Clock::now();
    if (m_limits.totalTimeMs > 0 && now >= m_deadline)
        throw ENetReadTimeout("Transfer timed out (over " + secondsText(m_limits.totalTimeMs) +
                              ").");
    if (!m_replyStarted || m_limits.lowSpeedBytes <= 0) return;
    // The current window is still open, so there is nothing to judge yet.
    if (now < m_windowStart + Milliseconds(m_limits.lowSpeedTimeMs)) return;
    // Only the bytes received since the window began count. With 1024 bytes in 30 s, 800 new bytes
    // fail the transfer.
    if (m_received - m_windowMark < m_limits.lowSpeedBytes)
        throw ENetReadTimeout("Transfer too slow (under " + std::to_string(m_limits.lowSpeedBytes) +
                              " bytes in " + secondsText(m_limits.lowSpeedTimeMs) + ").");
    // The next window starts now rather than at the old window's end.
    m_windowStart = now;
    m_windowMark = m_received;
}

void TNetTransferWatch::CountReceived(size_t bytes) {
    m_received += static_cast<int64_t>(bytes);
    // A reply of exactly maxBytes is allowed. The message shows whole MiB rounded down: 68157440
    // >> 20 is 65.
    if (m_limits.maxBytes > 0 && m_received > m_limits.maxBytes)
        throw ENetException("Reply too large (over " + std::to_string(m_limits.maxBytes >> 20) +
                            " MiB).");
}

} // namespace melvanto
