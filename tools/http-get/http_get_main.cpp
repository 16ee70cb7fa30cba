// http-get URL [URL...]: FetchToStream of each URL in turn on one TNetHTTP, so a kept
// connection and the cookies of earlier replies carry over to later URLs. Each body goes
// to stdout in turn; each failure's class name and message go to stderr as
// "Class: message", and the next URL is fetched all the same. Exit code 1 when any URL
// failed, 2 on usage errors.

#include "base/errors.h"
#include "base/memory_stream.h"
#include "net/http/http_client.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// The unqualified name of the failure's class, e.g. "ENetHTTPProtocolException".
std::string className(const std::exception& failure) {
    const char* mangled = typeid(failure).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const size_t scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

bool writeBody(const melvanto::TMemoryStream& body) {
    const size_t size = static_cast<size_t>(body.Size());
    return (size == 0 || std::fwrite(body.Data(), 1, size, stdout) == size) &&
           std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: http-get URL [URL...]\n");
        return 2;
    }
    melvanto::TNetHTTP http;
    bool anyFailed = false;
    for (int i = 1; i < argc; ++i) {
        melvanto::TMemoryStream body;
        try {
            http.FetchToStream(argv[i], body);
        } catch (const melvanto::Exception& failure) {
            std::fprintf(stderr, "%s: %s\n", className(failure).c_str(), failure.Message().c_str());
            std::fflush(stderr);
            anyFailed = true;
            continue;
        }
        if (!writeBody(body)) {
            std::fprintf(stderr, "http-get: cannot write the body to stdout\n");
            return 1;
        }
    }
    return anyFailed ? 1 : 0;
}
