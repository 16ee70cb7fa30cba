#pragma once
// How many send() calls the calling thread has made, so that a test can tell how the bytes
// left, e.g. that a batch went out in one call. The count comes from a send() of the test
// program's own that stands before the C library's (send_count.cpp); the program itself
// counts nothing. Per thread, so that servers running in the same test process do not
// disturb it.

#include <cstdint>

namespace melvanto::test {

uint64_t SendCallsOnThisThread();

} // namespace melvanto::test
