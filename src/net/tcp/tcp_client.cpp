/*
 * Opens a client link in a fixed order: ready the socket handler, open and bind the socket,
 * resolve the host, check the port, then connect within a time limit. The socket is closed again
 * on any failure.
 */
#include "net/tcp/tcp_client.h"

#include "base/errors.h"
#include "net/tcp/host_address.h"
#include "net/tcp/socket_failure.h"
#include "platform/socket/socket_errors.h"

#include <algorithm>

namespace melvanto {

void TNetTCPClient::OpenLink(const std::string& host, int port, int timeoutMs) {
    // This fails with "Already connected." before Host and Port change; past it they change even
    // when the opening fails.
    TNetIOHandlerSocket& handler = prepareNewLink();
    m_host = host;
    m_port = port;
    try {
        Ipv4Socket& socket = handler.Socket();
        if (socket.Open() != 0) throw ENetInvalidSocket("Cannot allocate socket.");
        if (int error = socket.BindAny(); error != 0) {
            if (error == kSocketErrorAddressInUse)
                throw ENetCouldNotBindSocket(
                    "Could not bind socket. Address and port are already in use.");
            RaiseSocketError(error);
        }
        Ipv4Address peer = ResolveHostAddress(host);
        // A port outside the 16-bit range would wrap round to another port.
        if (port < 0 || port > 65535) RaiseSocketError(kSocketErrorAddressNotAvailable);
        handler.SetPeer(peer.ToString(), port);

        const int limit = timeoutMs > 0 ? timeoutMs : m_connectTimeoutMs;
        SocketResult connected =
            socket.Connect(peer, static_cast<uint16_t>(port), std::max(boundByTransfer(limit), 1));
        if (connected.timedOut) {
            // A spent transfer deadline fails with its own error before the generic time-out is
            // raised.
            checkTransferTime();
            throw ENetConnectTimeout("Connect timed out.");
        }
        if (connected.error != 0) {
            if (timeoutMs > 0) throw ENetConnectException(SocketErrorMessage(connected.error));
            RaiseSocketError(connected.error);
        }
    } catch (...) {
        CloseSocketOnly();
        throw;
    }
}

} // namespace melvanto
