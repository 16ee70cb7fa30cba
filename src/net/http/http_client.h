#pragma once
// TNetHTTP: the HTTP component a song detail window owns to fetch its cover pictures.
//
//     TNetHTTP http1;
//     TMemoryStream picture;
//     http1.FetchToStream("http://host/dir/pic.jpg", picture);
//
// Waits are bounded: connecting fails after 15 s with "Connect timed out.", a read that
// sees no data for 30 s with "Read Timeout", a whole call after 120 s with "Transfer
// timed out (over 120 s).", and a reply that brings fewer than 1024 bytes in 30 s with
// "Transfer too slow (under 1024 bytes in 30 s)." (SetConnectTimeout, SetReadTimeout,
// SetTransferTimeout and SetLowSpeedLimit change them). A reply body may take 64 MiB
// (SetMaxBodySize), the whole reply on the wire 1 MiB more.

#include "net/http/custom_http.h"

namespace melvanto {

class TNetHTTP : public TNetCustomHTTP {};

} // namespace melvanto
