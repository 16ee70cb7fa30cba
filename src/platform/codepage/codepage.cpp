#include "platform/codepage/codepage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <memory>
#include <mutex>

namespace melvanto {

namespace {

std::mutex g_pinMutex;
std::string g_pinnedCodeSet;

std::string localeCodeSet() {
    std::string codeset = nl_langinfo(CODESET);
    if (codeset.empty() || codeset == "ANSI_X3.4-1968" || codeset == "ASCII" ||
        codeset == "US-ASCII")
        return "UTF-8";
    return codeset;
}

// One iconv descriptor pair per codeset, reused by the thread that opened it.
class Converter {
public:
    Converter(const std::string& from, const std::string& to)
        : m_cd(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (valid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the bytes; an input sequence the target cannot hold, or an invalid one,
    // is replaced by `replacement` and skipped by `skipUnit` bytes.
    std::string run(const char* in, size_t inLeft, const std::string& replacement,
                    size_t skipUnit) {
        std::string out;
        out.resize(inLeft * 2 + 16);
        char* outPtr = out.data();
        size_t outLeft = out.size();
        char* inPtr = const_cast<char*>(in);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            size_t r = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                size_t used = static_cast<size_t>(outPtr - out.data());
                out.resize(out.size() * 2 + 16);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            // EILSEQ or EINVAL: emit the replacement and step over one unit.
            size_t used = static_cast<size_t>(outPtr - out.data());
            if (outLeft < replacement.size()) {
                out.resize(out.size() * 2 + 16);
                outPtr = out.data() + used;
                outLeft = out.size() - used;
            }
            for (char c : replacement) {
                *outPtr++ = c;
                --outLeft;
            }
            size_t skip = skipUnit;
            if (skipUnit == 2 && inLeft >= 4) {
                // A surrogate pair is one character: replace it once.
                auto unit = [&](size_t k) {
                    return static_cast<unsigned char>(inPtr[k]) |
                           (static_cast<unsigned char>(inPtr[k + 1]) << 8);
                };
                if (unit(0) >= 0xD800 && unit(0) < 0xDC00 && unit(2) >= 0xDC00 && unit(2) < 0xE000)
                    skip = 4;
            }
            skip = skip < inLeft ? skip : inLeft;
            inPtr += skip;
            inLeft -= skip;
        }
        out.resize(static_cast<size_t>(outPtr - out.data()));
        return out;
    }

private:
    iconv_t m_cd;
};

std::u16string bytesToWide(const std::string& bytes) {
    std::u16string wide(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return wide;
}

std::string wideToBytes(std::u16string_view wide) {
    std::string bytes(wide.size() * 2, '\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        bytes[2 * i] = static_cast<char>(wide[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(wide[i] >> 8);
    }
    return bytes;
}

const std::string kWideQuestion("?\0", 2);

// Strict UTF-8 to UTF-16: a byte that does not start a whole, shortest, in-range sequence
// (no surrogates) becomes `replacement` and is stepped over alone, as Converter::run does
// with each unit iconv rejects.
constexpr size_t kBlock = 32;

std::u16string decodeUtf8(std::string_view in, char16_t replacement) {
    std::u16string out(in.size(), u'\0');
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const unsigned char* const end = p + in.size();
    const auto follows = [&](size_t k) { return p + k < end && (p[k] & 0xC0) == 0x80; };
    while (p < end) {
        // Runs of ASCII, the bulk of a reply, a block at a time (a loop the compiler
        // vectorises).
        while (static_cast<size_t>(end - p) >= kBlock) {
            unsigned char high = 0;
            for (size_t k = 0; k < kBlock; ++k)
                high |= p[k];
            if (high & 0x80) break;
            for (size_t k = 0; k < kBlock; ++k)
                o[k] = p[k];
            o += kBlock;
            p += kBlock;
        }
        if (p == end) break;
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
        } else if (b >= 0xC2 && b < 0xE0 && follows(1)) {
            *o++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else if (b >= 0xE0 && b < 0xF0 && follows(1) && follows(2) &&
                   (b != 0xE0 || p[1] >= 0xA0) && (b != 0xED || p[1] < 0xA0)) {
            *o++ = static_cast<char16_t>(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            p += 3;
        } else if (b >= 0xF0 && b < 0xF5 && follows(1) && follows(2) && follows(3) &&
                   (b != 0xF0 || p[1] >= 0x90) && (b != 0xF4 || p[1] < 0x90)) {
            const char32_t c = ((b & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) |
                               ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            *o++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            p += 4;
        } else {
            *o++ = replacement;
            ++p;
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
}

// UTF-16 to UTF-8: an unpaired surrogate becomes `replacement`.
std::string encodeUtf8(std::u16string_view in, std::string_view replacement) {
    std::string out(in.size() * 3, '\0');
    char* o = out.data();
    const auto put = [&o](unsigned c) { *o++ = static_cast<char>(c); };
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            put(c);
        } else if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
        } else if (isHighSurrogate(c) && i + 1 < in.size() && isLowSurrogate(in[i + 1])) {
            const char32_t full = 0x10000 + ((c - 0xD800u) << 10) + (in[++i] - 0xDC00u);
            put(0xF0 | (full >> 18));
            put(0x80 | ((full >> 12) & 0x3F));
            put(0x80 | ((full >> 6) & 0x3F));
            put(0x80 | (full & 0x3F));
        } else if (isHighSurrogate(c) || isLowSurrogate(c)) {
            o = std::copy(replacement.begin(), replacement.end(), o);
        } else {
            put(0xE0 | (c >> 12));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

// The code page of this thread's conversions: UTF-8 is converted here directly, any
// other codeset through a pair of iconv descriptors.
struct ThreadConverters {
    std::string codeset;
    std::string localeName; // the locale's own codeset name when they were made
    unsigned pinGeneration = 0;
    bool pinned = false;
    bool utf8 = false;
    std::unique_ptr<Converter> toWide;
    std::unique_ptr<Converter> fromWide;
};

// Counts the pins, so that a thread sees a new one without taking the lock.
std::atomic<unsigned> g_pinGeneration{1};

// The platform sets the locale once at start-up, possibly after a first conversion, so
// its codeset name is compared on each call; that takes no lock and makes no copy.
bool settled(const ThreadConverters& tc, unsigned generation) {
    return tc.pinGeneration == generation &&
           (tc.pinned || std::strcmp(nl_langinfo(CODESET), tc.localeName.c_str()) == 0);
}

ThreadConverters& converters() {
    thread_local ThreadConverters tc;
    const unsigned generation = g_pinGeneration.load(std::memory_order_acquire);
    if (settled(tc, generation)) return tc;
    {
        std::lock_guard lock(g_pinMutex);
        tc.pinGeneration = generation;
        tc.pinned = !g_pinnedCodeSet.empty();
        tc.localeName = nl_langinfo(CODESET);
        tc.codeset = tc.pinned ? g_pinnedCodeSet : localeCodeSet();
    }
    tc.toWide.reset();
    tc.fromWide.reset();
    tc.utf8 = tc.codeset == "UTF-8";
    if (tc.utf8) return tc;
    tc.toWide = std::make_unique<Converter>(tc.codeset, "UTF-16LE");
    tc.fromWide = std::make_unique<Converter>("UTF-16LE", tc.codeset);
    if (!tc.toWide->valid() || !tc.fromWide->valid()) {
        tc.codeset = "UTF-8";
        tc.utf8 = true;
        tc.toWide.reset();
        tc.fromWide.reset();
    }
    return tc;
}

} // namespace

std::u16string AnsiToWide(std::string_view ansi) {
    if (ansi.empty()) return {};
    ThreadConverters& tc = converters();
    if (tc.utf8) return decodeUtf8(ansi, u'?');
    return bytesToWide(tc.toWide->run(ansi.data(), ansi.size(), kWideQuestion, 1));
}

std::string WideToAnsi(std::u16string_view wide) {
    if (wide.empty()) return {};
    ThreadConverters& tc = converters();
    if (tc.utf8) return encodeUtf8(wide, "?");
    std::string bytes = wideToBytes(wide);
    return tc.fromWide->run(bytes.data(), bytes.size(), "?", 2);
}

std::u16string WideThroughAnsi(std::u16string wide) {
    if (!converters().utf8) return AnsiToWide(WideToAnsi(wide));
    // UTF-8 holds every character: only an unpaired surrogate is lost. Blocks without a
    // surrogate, nearly all, are only looked at.
    size_t next = 0; // past the low half of a pair that ends the block before
    for (size_t block = 0; block < wide.size(); block += kBlock) {
        const size_t blockEnd = std::min(wide.size(), block + kBlock);
        unsigned surrogate = 0;
        if (blockEnd - block == kBlock) {
            // A fixed count, so that the compiler vectorises it.
            const char16_t* units = wide.data() + block;
            for (size_t k = 0; k < kBlock; ++k)
                surrogate |= static_cast<unsigned>((units[k] & 0xF800) == 0xD800);
        } else {
            for (size_t i = block; i < blockEnd; ++i)
                surrogate |= static_cast<unsigned>((wide[i] & 0xF800) == 0xD800);
        }
        if (!surrogate) continue;
        for (size_t i = std::max(block, next); i < blockEnd; ++i) {
            if ((wide[i] & 0xF800) != 0xD800) continue;
            if (isHighSurrogate(wide[i]) && i + 1 < wide.size() && isLowSurrogate(wide[i + 1]))
                next = ++i + 1;
            else
                wide[i] = u'?';
        }
    }
    return wide;
}

std::u16string Utf8ToWide(std::string_view utf8) {
    return decodeUtf8(utf8, u'\xFFFD');
}

std::string WideToUtf8(std::u16string_view wide) {
    return encodeUtf8(wide, "\xEF\xBF\xBD");
}

std::string AnsiCodeSet() {
    return converters().codeset;
}

void SetAnsiCodePage(const std::string& codeset) {
    std::lock_guard lock(g_pinMutex);
    g_pinnedCodeSet = codeset;
    g_pinGeneration.fetch_add(1, std::memory_order_release);
}

} // namespace melvanto
