#pragma once
// The highest heap use of this process while an object lives, above what it was at the
// start, counted at every allocation and release: this test binary puts its own malloc,
// realloc and free in front of the C library's (operator new and the streams' realloc
// both end there), or, in a sanitizer build, hooks into the sanitizer's allocator. A
// block held for a microsecond counts as much as one held for a minute.
//
// The peak is the process's: measure with one object at a time.

#include <cstddef>
#include <cstdint>

namespace melvanto::testing {

class HeapHighWater {
public:
    HeapHighWater();
    HeapHighWater(const HeapHighWater&) = delete;
    HeapHighWater& operator=(const HeapHighWater&) = delete;

    // The peak so far above the use at construction.
    std::size_t PeakGrowth() const;

private:
    std::int64_t m_start;
};

} // namespace melvanto::testing
