/*
 * Keeps the one application object reachable through a function-local static pointer, which the
 * constructor sets and the destructor clears. Each owned window is stored in a vector, and a
 * callback that empties the caller's pointer to it is stored in a map keyed by that pointer's
 * address.
 */
#include "app/application.h"

#include "app/constant.h"
#include "app/messages.h"
#include "platform/gui/application.h"
#include "platform/gui/dispatch.h"

#include <stdexcept>

namespace melvanto {

namespace {

Application*& current() {
    static Application* application = nullptr;
    return application;
}

} // namespace

Application::Application() : m_title(kApplicationTitle) {
    // A second construction throws before it changes the title or the handler, so the first object
    // stays registered.
    if (current()) throw std::logic_error("a second application object");
    gui::SetApplicationTitle(m_title);
    gui::SetFailureHandler(ReportFailure);
    current() = this;
}

Application::~Application() {
    // References are emptied before any window is destroyed, so no pointer names a window while it
    // is torn down.
    for (auto& [reference, forget] : m_references)
        forget();
    // pop_back destroys the newest window first.
    while (!m_windows.empty())
        m_windows.pop_back();
    for (std::string* shared : {&CurrentSongId, &CurrentBillType, &CurrentRate, &CurrentType})
        shared->clear();
    gui::SetFailureHandler({});
    current() = nullptr;
}

Application& Application::Current() {
    if (!current()) throw std::logic_error("no application object");
    return *current();
}

void Application::own(std::unique_ptr<gui::Window> window, const void* reference,
                      std::function<void()> forget) {
    // The reserve comes first so that push_back below cannot reallocate and throw after the
    // callback is already in the map.
    m_windows.reserve(m_windows.size() + 1);
    m_references.emplace(reference, std::move(forget));
    m_windows.push_back(std::move(window));
}

int Application::Run() {
    // Only windows that report themselves as main are shown here.
    for (const auto& window : m_windows)
        if (window->IsMainWindow()) window->Show();
    return gui::RunMessageLoop();
}

} // namespace melvanto
