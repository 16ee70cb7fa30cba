#include "platform/codepage/codepage.h"

#include "platform/codepage/iconv_converter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <clocale>
#include <langinfo.h>
#include <memory>
#include <mutex>
#include <optional>

namespace melvanto {

namespace {

// Strict UTF-8 to UTF-16: a byte that does not start a whole, shortest, in-range sequence
// (no surrogates) becomes `replacement` and is stepped over alone, as IconvConverter::convert does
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
        // The ASCII of a block that holds other bytes goes one by one up to the first of
        // them, without looking at the whole block again for each character.
        const unsigned char* const blockEnd = p + std::min(kBlock, static_cast<size_t>(end - p));
        while (p < blockEnd && *p < 0x80)
            *o++ = *p++;
        if (p == blockEnd) continue;
        const unsigned char b = *p;
        if (b >= 0xC2 && b < 0xE0 && follows(1)) {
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

// The host's own UTF-16, so that iconv reads and writes char16_t strings directly.
constexpr const char* kWideCodeSet =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// The codeset of the user's locale, the one the program runs in: read once, since the
// locale is fixed for the run, and read without setting the process's locale, so that it
// does not matter whether a conversion comes before or after the program sets it.
const std::string& localeCodeSet() {
    static const std::string codeset = [] {
        std::string name;
        if (locale_t user = newlocale(LC_CTYPE_MASK, "", locale_t{})) {
            name = nl_langinfo_l(CODESET, user);
            freelocale(user);
        }
        if (name.empty() || name == "ANSI_X3.4-1968" || name == "ASCII" || name == "US-ASCII")
            return std::string("UTF-8");
        return name;
    }();
    return codeset;
}

// The code page every thread converts with until the next pin.
struct CodePage {
    std::string codeset; // "UTF-8" also when iconv knows the codeset named in neither way
    std::array<bool, 256> leadBytes{};
};

// A byte leads a double-byte character when, followed by some second byte, the code page
// reads the pair as one character (one UTF-16 unit). A byte that is a character alone
// leads nothing, which settles most bytes of most code pages with one conversion.
std::array<bool, 256> learnLeadBytes(IconvConverter& toWide) {
    std::array<bool, 256> lead{};
    for (unsigned first = 0x80; first <= 0xFF; ++first) {
        const char alone = static_cast<char>(first);
        if (toWide.wholeOutputBytes(std::string_view(&alone, 1))) continue;
        for (unsigned second = 0x40; second <= 0xFE && !lead[first]; ++second) {
            const char pair[2] = {alone, static_cast<char>(second)};
            lead[first] = toWide.wholeOutputBytes(std::string_view(pair, 2)) == sizeof(char16_t);
        }
    }
    return lead;
}

std::shared_ptr<const CodePage> settleCodePage(const std::string& codeset) {
    auto page = std::make_shared<CodePage>();
    page->codeset = "UTF-8";
    if (codeset == "UTF-8") return page;
    IconvConverter toWide(codeset.c_str(), kWideCodeSet);
    IconvConverter fromWide(kWideCodeSet, codeset.c_str());
    if (!toWide.valid() || !fromWide.valid()) return page;
    page->codeset = codeset;
    page->leadBytes = learnLeadBytes(toWide);
    return page;
}

std::mutex g_settleMutex; // taken only when a thread meets a new pin
std::string g_pinnedCodeSet;
std::shared_ptr<const CodePage> g_codePage;
unsigned g_codePageGeneration = 0;
// Counts the pins, so that a thread sees a new one without taking the lock.
std::atomic<unsigned> g_pinGeneration{1};

// This thread's view of the code page, with its own iconv descriptors (they keep state
// within a conversion, so threads do not share them); UTF-8 needs none.
struct ThreadConverters {
    unsigned generation = 0;
    std::shared_ptr<const CodePage> page;
    bool utf8 = true;
    std::optional<IconvConverter> toWide;
    std::optional<IconvConverter> fromWide;
};

ThreadConverters& converters() {
    thread_local ThreadConverters tc;
    if (tc.generation == g_pinGeneration.load(std::memory_order_acquire)) return tc;
    {
        std::lock_guard lock(g_settleMutex);
        const unsigned generation = g_pinGeneration.load(std::memory_order_relaxed);
        if (g_codePageGeneration != generation) {
            g_codePage =
                settleCodePage(g_pinnedCodeSet.empty() ? localeCodeSet() : g_pinnedCodeSet);
            g_codePageGeneration = generation;
        }
        tc.generation = generation;
        tc.page = g_codePage;
    }
    tc.toWide.reset();
    tc.fromWide.reset();
    tc.utf8 = tc.page->codeset == "UTF-8";
    if (!tc.utf8) {
        tc.toWide.emplace(tc.page->codeset.c_str(), kWideCodeSet);
        tc.fromWide.emplace(kWideCodeSet, tc.page->codeset.c_str());
    }
    return tc;
}

} // namespace

std::u16string AnsiToWide(std::string_view ansi) {
    if (ansi.empty()) return {};
    ThreadConverters& tc = converters();
    if (tc.utf8) return decodeUtf8(ansi, u'?');
    return tc.toWide->convert<std::u16string>(ansi.data(), ansi.size(), 1);
}

std::string WideToAnsi(std::u16string_view wide) {
    if (wide.empty()) return {};
    ThreadConverters& tc = converters();
    if (tc.utf8) return encodeUtf8(wide, "?");
    return tc.fromWide->convert<std::string>(wide.data(), wide.size() * sizeof(char16_t),
                                             sizeof(char16_t));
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
    return converters().page->codeset;
}

bool IsAnsiLeadByte(unsigned char byte) {
    return converters().page->leadBytes[byte];
}

void SetAnsiCodePage(const std::string& codeset) {
    std::lock_guard lock(g_settleMutex);
    g_pinnedCodeSet = codeset;
    g_pinGeneration.fetch_add(1, std::memory_order_release);
}

} // namespace melvanto
