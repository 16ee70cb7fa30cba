#include "platform/browser/browser.h"

#include "platform/browser/spawn_detached.h"
#include "platform/browser/web_address.h"

#include <cerrno>
#include <system_error>

namespace melvanto {

namespace {

constexpr char kOpener[] = "xdg-open";

std::function<void(const std::string&)>& substitute() {
    static std::function<void(const std::string&)> function;
    return function;
}

std::string notStartedReason(int error) {
    if (error == ENOENT) return std::string(kOpener) + " was not found";
    return std::string(kOpener) + ": " + std::generic_category().message(error);
}

} // namespace

void OpenInBrowser(const std::string& text) {
    if (!IsWebAddress(text)) throw ENotWebAddress("Not a web address: \"" + text + "\"");
    if (substitute()) {
        substitute()(text);
        return;
    }
    const SpawnResult spawned = SpawnDetached(kOpener, text);
    if (spawned.error != 0)
        throw EBrowserNotStarted("No web browser could be started: " +
                                 notStartedReason(spawned.error));
}

void SubstituteBrowserForTesting(std::function<void(const std::string& text)> function) {
    substitute() = std::move(function);
}

} // namespace melvanto
