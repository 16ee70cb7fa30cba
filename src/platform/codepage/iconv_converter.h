#pragma once
// One iconv descriptor between two codesets, converting whole texts straight into the
// result with a replacement for what the target cannot hold. One thread at a time.

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <string_view>

namespace melvanto {

class IconvConverter {
public:
    IconvConverter(const char* from, const char* to);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts `in` (whole units of `inUnit` bytes) into a string of Out's units. An input
    // sequence the target cannot hold, or an invalid one, becomes one '?' and is stepped
    // over by one unit; a UTF-16 surrogate pair (inUnit 2) counts as one.
    template <class Out> Out convert(const void* in, size_t inBytes, size_t inUnit);

    // The number of output bytes when `in` converts whole and without error into at most
    // 16 bytes; nothing otherwise (an incomplete or invalid sequence).
    std::optional<size_t> wholeOutputBytes(std::string_view in);

private:
    // Converts as much as the output takes; false when iconv stopped at an error, which
    // errno tells.
    bool step(const char*& in, size_t& inLeft, char*& out, size_t& outLeft);

    iconv_t m_cd;
};

template <class Out> Out IconvConverter::convert(const void* in, size_t inBytes, size_t inUnit) {
    using Unit = typename Out::value_type;
    // Room for one output unit per input byte, grown when a text needs more.
    Out out(inBytes + 16, Unit{});
    size_t used = 0; // output units written
    const char* inPtr = static_cast<const char*>(in);
    size_t inLeft = inBytes;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    while (true) {
        char* outPtr = reinterpret_cast<char*>(out.data() + used);
        size_t outLeft = (out.size() - used) * sizeof(Unit);
        const bool done = step(inPtr, inLeft, outPtr, outLeft) || inLeft == 0;
        const int error = errno;
        used = out.size() - outLeft / sizeof(Unit);
        if (done) break;
        if (error == E2BIG || used == out.size()) {
            out.resize(out.size() * 2 + 16);
            if (error == E2BIG) continue;
        }
        // EILSEQ or EINVAL: one replacement for one unit (or one surrogate pair).
        out[used++] = Unit{'?'};
        size_t skip = inUnit;
        if (inUnit == sizeof(char16_t) && inLeft >= 2 * sizeof(char16_t)) {
            char16_t pair[2];
            std::memcpy(pair, inPtr, sizeof pair);
            if (pair[0] >= 0xD800 && pair[0] < 0xDC00 && pair[1] >= 0xDC00 && pair[1] < 0xE000)
                skip = sizeof pair;
        }
        skip = skip < inLeft ? skip : inLeft;
        inPtr += skip;
        inLeft -= skip;
    }
    out.resize(used);
    return out;
}

} // namespace melvanto
