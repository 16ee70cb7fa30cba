#include "support/send_count.h"

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/types.h>

namespace {

thread_local uint64_t t_sendCalls = 0;

using SendFunction = ssize_t (*)(int, const void*, size_t, int);

SendFunction realSend() {
    static const SendFunction function = reinterpret_cast<SendFunction>(dlsym(RTLD_NEXT, "send"));
    return function;
}

} // namespace

// Defined in the test program, so that every call of the process resolves here first; the
// call then goes on to the C library's send (or the next one that stands before it, such
// as a sanitizer's).
extern "C" ssize_t send(int fd, const void* data, size_t size, int flags) {
    ++t_sendCalls;
    return realSend()(fd, data, size, flags);
}

namespace melvanto::test {

uint64_t SendCallsOnThisThread() {
    return t_sendCalls;
}

} // namespace melvanto::test
