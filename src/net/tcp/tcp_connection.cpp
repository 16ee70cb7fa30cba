/*
 * Runs a blocking TCP link. FillInputBuffer receives once into a fixed buffer and appends to the
 * input buffer, from which ReceiveLine, TakeBytes and the stream readers take, filling again as
 * needed. A close, seen through a zero-byte receive or send or made by CloseSocketOnly, sets
 * m_peerClosed; CheckPeerClose then closes the socket, runs OnDisconnect and fails where asked.
 * SendBytes either collects into an open write batch or sends at once, and an active transfer
 * watch bounds every wait.
 */
#include "net/tcp/tcp_connection.h"

#include "base/errors.h"
#include "net/tcp/socket_failure.h"
#include "platform/socket/socket_errors.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace melvanto {

namespace {

const char kClosedGracefully[] = "Connection Closed Gracefully.";

} // namespace

TNetTCPConnection::TNetTCPConnection() : m_receiveBuffer(RecvBufferSize) {}

// No OnDisconnect here: a derived class's hook is gone by the time this runs.
TNetTCPConnection::~TNetTCPConnection() {
    TNetTCPConnection::CloseSocketOnly();
}

void TNetTCPConnection::CheckPeerClose(IfClosed ifClosed, BufferedBytes buffered) {
    bool closed = false;
    if (m_ioHandler) {
        // The socket is closed and OnDisconnect runs only while the socket is still open, so a
        // close that is seen again runs it no second time.
        if (m_peerClosed) {
            if (m_ioHandler->Socket().IsOpen()) {
                CloseSocketOnly();
                OnDisconnect();
            }
            closed = true;
        } else {
            closed = !m_ioHandler->Socket().IsOpen();
        }
    }
    // Buffered bytes hold the failure off only when they count: ReceiveLine and waitForBytes pass
    // Ignore, because what is buffered then cannot satisfy them.
    if (closed && ifClosed == IfClosed::Fail &&
        (m_input.Empty() || buffered == BufferedBytes::Ignore))
        throw ENetConnClosedGracefully(kClosedGracefully);
}

void TNetTCPConnection::PollPeerClose() {
    FillInputBuffer(IfClosed::Ignore, 1, IfTimedOut::Ignore);
}

bool TNetTCPConnection::LinkIsOpen() {
    // A close seen earlier closes the socket here first, so the answer reflects it.
    CheckPeerClose(IfClosed::Ignore, BufferedBytes::Count);
    return socketIsOpen();
}

void TNetTCPConnection::CloseLink() {
    // The handler goes once the socket is closed, so IOHandler is null from here on; OnDisconnect
    // runs last.
    CloseSocketOnly();
    m_ioHandler.reset();
    OnDisconnect();
}

TNetIOHandlerSocket& TNetTCPConnection::prepareNewLink() {
    if (!m_ioHandler)
        m_ioHandler = std::make_unique<TNetIOHandlerSocket>();
    else if (m_ioHandler->Socket().IsOpen())
        throw ENetAlreadyConnected("Already connected.");
    m_ioHandler->Socket().Close();
    m_ioHandler->SetPeer({}, 0);
    m_input.Clear();
    m_peerClosed = false;
    return *m_ioHandler;
}

void TNetTCPConnection::CloseSocketOnly() {
    if (!m_ioHandler) return;
    m_peerClosed = true;
    Ipv4Socket& socket = m_ioHandler->Socket();
    if (socket.IsOpen()) {
        socket.ShutdownSend();
        socket.Close();
    }
}

int TNetTCPConnection::FillInputBuffer(IfClosed ifClosed, int timeoutMs, IfTimedOut ifTimedOut) {
    // -1 takes ReadTimeout, and any wait of 0 or less becomes the 30 s default: a ReadTimeout of 0
    // waits 30000 ms, while PollPeerClose's 1 waits 1 ms.
    int wait = timeoutMs == -1 ? m_readTimeout : timeoutMs;
    if (wait <= 0) wait = DefaultReadWaitMs;

    CheckPeerClose(ifClosed, BufferedBytes::Count);
    if (!socketIsOpen()) {
        if (ifClosed == IfClosed::Fail) throw ENetNotConnected("Not Connected");
        return 0;
    }
    int received = 0;
    do {
        Ipv4Socket& socket = m_ioHandler->Socket();
        SocketResult ready = waitReadable(wait);
        if (ready.error != 0) RaiseSocketError(ready.error);
        if (ready.timedOut) {
            if (ifTimedOut == IfTimedOut::Fail) throw ENetReadTimeout("Read Timeout");
            return -1;
        }
        SocketResult got = socket.Receive(m_receiveBuffer.data(), m_receiveBuffer.size());
        // A shutdown or aborted connection closes the socket but fails only when nothing is
        // buffered, so bytes that came earlier are still delivered and the call returns 0, as for
        // a close.
        if (got.error == kSocketErrorShutdown || got.error == kSocketErrorConnectionAborted) {
            CloseSocketOnly();
            if (m_input.Empty()) RaiseSocketError(got.error);
        } else if (got.error != 0) {
            RaiseSocketError(got.error);
        } else if (got.bytes == 0) {
            // Zero bytes is the peer's orderly close; the CheckPeerClose below closes the socket
            // and fails when nothing is buffered and ifClosed is Fail.
            m_peerClosed = true;
        } else {
            m_input.Append(m_receiveBuffer.data(), got.bytes);
            received = static_cast<int>(got.bytes);
            if (m_transfer) m_transfer->CountReceived(got.bytes);
            // The transfer's time is checked after every receive, so a transfer keeps its deadline
            // even while data keeps coming.
            checkTransferTime();
        }
        CheckPeerClose(ifClosed, BufferedBytes::Count);
    } while (received == 0 && socketIsOpen());
    return received;
}

SocketResult TNetTCPConnection::waitReadable(int waitMs) {
    Ipv4Socket& socket = m_ioHandler->Socket();
    if (!m_transfer) return socket.WaitReadable(waitMs);
    // The wait goes in pieces that end where the transfer's limits must be looked at.
    const auto end = TNetTransferWatch::Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // The remaining time is rounded up, so a fraction of a millisecond waits 1 ms rather than
        // 0, and it is held at 0 once the end has passed.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - TNetTransferWatch::Clock::now());
        const int piece =
            m_transfer->BoundWait(static_cast<int>(std::max<int64_t>(left.count(), 0)));
        SocketResult ready = socket.WaitReadable(piece);
        if (!ready.timedOut) return ready;
        // Each timed-out piece lets the transfer fail on its limits; the caller sees a time-out
        // only once the whole waitMs has passed.
        m_transfer->CheckTime();
        if (TNetTransferWatch::Clock::now() >= end) return ready;
    }
}

int TNetTCPConnection::boundByTransfer(int waitMs) const {
    return m_transfer ? m_transfer->BoundWait(waitMs) : waitMs;
}

void TNetTCPConnection::checkTransferTime() {
    if (m_transfer) m_transfer->CheckTime();
}

std::string TNetTCPConnection::ReceiveLine() {
    const size_t limit = m_maxLineLength > 0 ? static_cast<size_t>(m_maxLineLength) : 0;
    size_t searchFrom = 0;
    for (;;) {
        size_t lf = m_input.Find('\n', searchFrom);
        if (lf != std::string_view::npos) {
            // lf is the line's length counting any CR: with the default 16384, a line of 16384
            // bytes before a lone LF passes, while 16384 bytes followed by CR LF fail.
            if (limit != 0 && lf > limit)
                throw ENetReadLnMaxLineLengthExceeded("Max line length exceeded.");
            std::string line = m_input.Take(lf + 1);
            line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        // With no line end in sight, more than limit buffered bytes fail at once instead of
        // waiting for the rest.
        if (limit != 0 && m_input.Size() > limit)
            throw ENetReadLnMaxLineLengthExceeded("Max line length exceeded.");
        searchFrom = m_input.Size();
        CheckPeerClose(IfClosed::Fail, BufferedBytes::Ignore);
        // The peer closed during this wait with part of a line buffered: an empty line now,
        // the failure on the next call.
        if (FillInputBuffer(IfClosed::Fail, -1, IfTimedOut::Fail) == 0) return {};
    }
}

void TNetTCPConnection::SendLine(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text);
    line.append("\r\n");
    SendBytes(line, false);
}

void TNetTCPConnection::waitForBytes(size_t count) {
    while (m_input.Size() < count) {
        FillInputBuffer(IfClosed::Fail, -1, IfTimedOut::Fail);
        // A close with fewer than count bytes buffered fails here, even though FillInputBuffer let
        // the buffered bytes hold it off.
        CheckPeerClose(IfClosed::Fail, BufferedBytes::Ignore);
    }
}

std::string TNetTCPConnection::TakeBytes(size_t count) {
    waitForBytes(count);
    return m_input.Take(count);
}

void TNetTCPConnection::writeBuffered(TStream& stream, size_t count) {
    if (count == 0) return;
    try {
        // The bytes are written straight from the buffer's view and dropped after a refusal too,
        // so they are never taken again as later data.
        stream.Write(m_input.View().data(), count);
    } catch (...) {
        m_input.Drop(count);
        throw;
    }
    m_input.Drop(count);
}

void TNetTCPConnection::ReceiveIntoStream(TStream& stream, int64_t count) {
    receiveIntoStream(stream, count < 0 ? 0 : count, false);
}

void TNetTCPConnection::ReceiveIntoStream(TStream& stream, UntilPeerCloseTag) {
    receiveIntoStream(stream, std::numeric_limits<int32_t>::max(), true);
}

void TNetTCPConnection::receiveIntoStream(TStream& stream, int64_t count, bool untilClose) {
    // Grows the stream ahead of the data, never by more than one step, so a declared
    // count near 2^31 costs no memory before the bytes come.
    auto growAhead = [&](int64_t remaining) {
        if (untilClose) return;
        // With position 0 and 100 MiB to come, the stream is first sized to 16 MiB, then grows by
        // one more step whenever a piece would pass its size.
        int64_t wanted = stream.Position() + std::min(remaining, StreamGrowthStep);
        if (stream.Size() < wanted) stream.SetSize(wanted);
    };
    auto cutAtPosition = [&] {
        if (stream.Size() > stream.Position()) stream.SetSize(stream.Position());
    };

    try {
        int64_t remaining = count;
        growAhead(remaining);
        // remaining is never negative: a negative count receives nothing.
        const size_t fromBuffer = std::min(static_cast<size_t>(remaining), m_input.Size());
        writeBuffered(stream, fromBuffer);
        remaining -= static_cast<int64_t>(fromBuffer);

        // Pieces are at most RecvBufferSize: 100000 bytes left go as three pieces of 32768 and one
        // of 1696.
        const int64_t pieceSize = std::min<int64_t>(remaining, RecvBufferSize);
        while (remaining > 0 && LinkIsOpen()) {
            size_t piece = static_cast<size_t>(std::min(remaining, pieceSize));
            try {
                waitForBytes(piece);
            } catch (const ENetConnClosedGracefully&) {
                // A counted read fails on the close, and the short piece stays buffered.
                if (!untilClose) throw;
                // Until close, the close is the end: what came before it is the last piece.
                writeBuffered(stream, m_input.Size());
                break;
            }
            // The piece leaves the buffer whatever the stream does with it.
            try {
                if (stream.Size() < stream.Position() + static_cast<int64_t>(piece))
                    growAhead(remaining);
            } catch (...) {
                m_input.Drop(piece);
                throw;
            }
            writeBuffered(stream, piece);
            remaining -= static_cast<int64_t>(piece);
        }
    } catch (...) {
        cutAtPosition();
        throw;
    }
    cutAtPosition();
}

void TNetTCPConnection::StartWriteBatch() {
    // A batch already open keeps what it holds.
    if (!m_writeBatch) m_writeBatch.emplace();
}

void TNetTCPConnection::FlushWriteBatch() {
    if (!m_writeBatch) return;
    std::string bytes = std::move(*m_writeBatch);
    // The batch is closed before sending, so a failed send leaves no batch open and its bytes are
    // gone.
    m_writeBatch.reset();
    if (!bytes.empty()) SendBytes(bytes, true);
}

void TNetTCPConnection::SendBytes(std::string_view bytes, bool sendNow) {
    if (m_writeBatch && !sendNow) {
        m_writeBatch->append(bytes);
        return;
    }
    CheckPeerClose(IfClosed::Fail, BufferedBytes::Ignore);
    if (!socketIsOpen()) throw ENetNotConnected("Not Connected");
    while (!bytes.empty()) {
        SocketResult sent = m_ioHandler->Socket().Send(bytes.data(), bytes.size());
        // These errors close the socket before failing, so later calls find the link closed.
        if (sent.error == kSocketErrorShutdown || sent.error == kSocketErrorConnectionAborted ||
            sent.error == kSocketErrorConnectionReset) {
            CloseSocketOnly();
            RaiseSocketError(sent.error);
        }
        if (sent.error != 0) RaiseSocketError(sent.error);
        // Zero bytes sent counts as the peer's close and fails at once with "Connection Closed
        // Gracefully.".
        if (sent.bytes == 0) {
            m_peerClosed = true;
            CheckPeerClose(IfClosed::Fail, BufferedBytes::Ignore);
        }
        bytes.remove_prefix(sent.bytes);
    }
}

} // namespace melvanto
