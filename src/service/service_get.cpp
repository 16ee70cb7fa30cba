/*
 * Sends one GET through a new request kept in the caller's slot, and returns the reply body after
 * one pass through the ANSI code page.
 */
#include "service/service_get.h"

#include "platform/codepage/codepage.h"

namespace melvanto {

std::u16string ServiceGet(TRequestSlot& slot, std::string_view url, const RequestLimits& limits) {
    THttpRequest& request = slot.Store(std::make_unique<THttpRequest>(limits));
    request.open(AnsiToWide(url));
    request.send();
    return WideThroughAnsi(request.responseText());
}

} // namespace melvanto
