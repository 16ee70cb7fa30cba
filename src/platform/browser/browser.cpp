/*
 * Checks that a text is a web address and then hands it to a launcher. LaunchBrowser starts
 * xdg-open through SpawnDetached and turns a spawn errno into EBrowserNotStarted.
 */
#include "platform/browser/browser.h"

#include "platform/browser/spawn_detached.h"
#include "platform/browser/web_address.h"

#include <cerrno>
#include <system_error>

namespace melvanto {

namespace {

constexpr char kOpener[] = "xdg-open";

std::string notStartedReason(int error) {
    // ENOENT from the spawn means xdg-open is not in PATH.
    if (error == ENOENT) return std::string(kOpener) + " was not found";
    return std::string(kOpener) + ": " + std::generic_category().message(error);
}

} // namespace

void LaunchBrowser(const std::string& address) {
    const SpawnResult spawned = SpawnDetached(kOpener, address);
    if (spawned.error != 0)
        throw EBrowserNotStarted("No web browser could be started: " +
                                 notStartedReason(spawned.error));
}

void OpenInBrowser(const std::string& text, const BrowserLauncher& launch) {
    // The check runs before `launch`, so a refused text starts no process.
    if (!IsWebAddress(text)) throw ENotWebAddress("Not a web address: \"" + text + "\"");
    launch(text);
}

} // namespace melvanto
