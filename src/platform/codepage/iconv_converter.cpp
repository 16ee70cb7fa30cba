/*
 * Wraps one iconv descriptor. wholeOutputBytes probes whether a short byte sequence converts
 * completely, using step and a 16-byte buffer. The descriptor closes with the object.
 */
#include "platform/codepage/iconv_converter.h"

#include <cerrno>

namespace melvanto {

// iconv_open takes the target codeset first. A failed open yields (iconv_t)-1, which valid()
// tests.
IconvConverter::IconvConverter(const char* from, const char* to) : m_cd(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
    if (valid()) iconv_close(m_cd);
}

bool IconvConverter::step(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    // iconv takes a non-const input pointer but never writes through it.
    char* inPtr = const_cast<char*>(in);
    // iconv returns (size_t)-1 when it stops at an error.
    const bool whole = iconv(m_cd, &inPtr, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    in = inPtr;
    return whole;
}

std::optional<size_t> IconvConverter::wholeOutputBytes(std::string_view in) {
    char buffer[16];
    const char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // The shift state is reset so that an earlier probe cannot affect this one.
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    // Input left over means only part of the sequence was converted.
    if (!step(inPtr, inLeft, outPtr, outLeft) || inLeft != 0) return std::nullopt;
    return sizeof buffer - outLeft;
}

} // namespace melvanto
