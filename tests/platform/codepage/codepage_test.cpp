/*
 * Checks the conversions between UTF-16 text and the ANSI code page, and between UTF-16 and UTF-8.
 * SetAnsiCodePage pins a code set for every thread until an empty name lifts the pin. With no pin,
 * the code set reads as UTF-8. The fixture lifts any pin after each test, so every test starts
 * unpinned. The tests fix how lost characters become '?' on the ANSI path and U+FFFD on the UTF-8
 * path, how surrogates and malformed bytes are counted, that WideThroughAnsi equals a conversion
 * there and back, and which bytes lead a double-byte character.
 */
#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

#include <thread>

using namespace melvanto;

class CodePage : public ::testing::Test {
protected:
    // Lifting the pin here keeps a code set chosen by one test out of the next, even when that
    // test stops early on a failed assertion.
    void TearDown() override { SetAnsiCodePage(""); }
};

// With no pin the ANSI code set is UTF-8, so Chinese, Hangul and an emoji pass both ways
// unchanged.
TEST_F(CodePage, CLocaleCountsAsUtf8) {
    EXPECT_EQ(AnsiCodeSet(), "UTF-8");
    EXPECT_EQ(WideToAnsi(u"歌曲 한국 😀"), "歌曲 한국 😀");
    EXPECT_EQ(AnsiToWide("歌曲 한국"), u"歌曲 한국");
}

TEST_F(CodePage, Gbk936KeepsChineseAndLosesWhatItCannotHold) {
    SetAnsiCodePage("GBK");
    EXPECT_EQ(AnsiCodeSet(), "GBK");
    // Under GBK a Chinese character the code page holds takes two bytes and the ASCII letter one,
    // and converting back restores the text.
    const std::string gbk = WideToAnsi(u"歌A");
    EXPECT_EQ(gbk, "\xB8\xE8"
                   "A");
    EXPECT_EQ(AnsiToWide(gbk), u"歌A");
    // Hangul and emoji have no place in code page 936; a surrogate pair is one character.
    EXPECT_EQ(WideToAnsi(u"한x😀y"), "?x?y");
    // Each Hangul syllable comes back as one '?' while the space survives, so five units in give
    // five units out.
    EXPECT_EQ(AnsiToWide(WideToAnsi(u"한국 노래")), u"?? ??");
}

TEST_F(CodePage, UnpairedSurrogateAndBadBytesBecomeReplacements) {
    // A lone high surrogate becomes a single '?', and a byte that starts no character on the way
    // in becomes one '?' as well.
    EXPECT_EQ(WideToAnsi(std::u16string(1, char16_t(0xD800)) + u"a"), "?a");
    EXPECT_EQ(AnsiToWide("a\xFF"
                         "b"),
              u"a?b");
    EXPECT_EQ(Utf8ToWide("\xE6\xAD\x8C"), u"歌");
    EXPECT_EQ(WideToUtf8(u"歌"), "\xE6\xAD\x8C");
}

// Each case gives bytes and the result AnsiToWide must give under the default UTF-8 code set. The
// loop derives the Utf8ToWide result from it, so both paths must reject exactly the same bytes. In
// the cut-short case, each two-byte prefix costs two replacements, one per byte. In the last case,
// one stray byte deep in a long text costs only one.
TEST_F(CodePage, Utf8ReplacesEachByteThatStartsNoWholeCharacter) {
    struct Case {
        std::string bytes;
        std::u16string ansi; // through the UTF-8 code page: "?" per lost byte
    } cases[] = {
        {"\xC2\x80\xDF\xBF", u"\u0080\u07FF"},
        {"\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBF", u"\u0800\uD7FF\uFFFF"},
        {"\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", u"😀\U0010FFFF"},
        {"\xEF\xBB\xBFx", u"\uFEFFx"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xC0\x80\xC1\xBF", u"????"},                // overlong
        {"\xE0\x80\x80\xF0\x8F\xBF\xBF", u"???????"}, // overlong
        {"\xED\xA0\x80\xED\xB0\x80", u"??????"},      // surrogates
        {"\xF4\x90\x80\x80\xF5\x80", u"??????"},      // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80\xFE", u"??????"},      // no such lead byte
        {"\xE4\xB8"
         "A\xE4\xB8\xE4\xB8\xAD",
         u"??A??中"},             // cut short
        {"\xF0\x9F\x98", u"???"}, // cut off at the end
        {std::string(40, 'a') + "\x80" + std::string(40, 'b') + "\xE6\xAD\x8C",
         std::u16string(40, u'a') + u"?" + std::u16string(40, u'b') + u"歌"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(AnsiToWide(c.bytes), c.ansi);
        // No case holds a real '?', so every '?' marks a rejected byte and becomes U+FFFD for the
        // lossless path.
        std::u16string lossless = c.ansi;
        for (char16_t& unit : lossless)
            if (unit == u'?') unit = u'\uFFFD';
        EXPECT_EQ(Utf8ToWide(c.bytes), lossless);
    }
}

TEST_F(CodePage, UnpairedSurrogatesBecomeOneReplacementEach) {
    const char16_t high = 0xD800, low = 0xDC00;
    // A low surrogate with no high before it and the high that follows it each count as one lost
    // unit.
    EXPECT_EQ(WideToAnsi(std::u16string{low, high}), "??");
    // In {high, high, low} the first high is lost and the last two form a pair, which the UTF-8
    // code set writes as four bytes.
    EXPECT_EQ(WideToAnsi(std::u16string{high, high, low}), "?\xF0\x90\x80\x80");
    EXPECT_EQ(WideToUtf8(std::u16string{u'x', high}), "x\xEF\xBF\xBD");
    // The noncharacters and the embedded NUL are written as ordinary sequences: 3 + 3 + 1 bytes,
    // so the expected string needs its length of 7 to keep the NUL.
    EXPECT_EQ(WideToUtf8(std::u16string{0xFFFE, 0xFFFF, 0}),
              std::string("\xEF\xBF\xBE\xEF\xBF\xBF\0", 7));
}

// Both code sets are tried on paired and lone surrogates, an embedded NUL and empty text.
TEST_F(CodePage, WideThroughAnsiIsTheRoundTripThroughTheCodePage) {
    const char16_t high = 0xD83D, low = 0xDE00;
    const std::u16string texts[] = {u"歌曲 한국 😀 plain",
                                    {u'a', high},
                                    {low, u'b', high, low, high},
                                    std::u16string(u"\0x", 2),
                                    u""};
    for (const char* codeset : {"UTF-8", "GBK"}) {
        SetAnsiCodePage(codeset);
        for (const std::u16string& text : texts) {
            SCOPED_TRACE(std::string(codeset) + " " + WideToUtf8(text));
            EXPECT_EQ(WideThroughAnsi(text), AnsiToWide(WideToAnsi(text)));
        }
    }
    SetAnsiCodePage("UTF-8");
    // The proper pair passes whole, while the trailing low half, left without a partner, becomes
    // '?'.
    EXPECT_EQ(WideThroughAnsi({u'a', high, low, low}), u"a😀?");
    // Long texts are looked at in blocks; a pair may stand across two of them.
    for (const size_t before : {30u, 31u, 32u, 63u}) {
        // The counts place the pair at several offsets, so whichever of them falls on a block
        // boundary, a split pair must still come through whole and a lone low half still becomes
        // one '?'.
        const std::u16string pairAcross = std::u16string(before, u'a') + u"😀" + u"b";
        EXPECT_EQ(WideThroughAnsi(pairAcross), pairAcross);
        EXPECT_EQ(WideThroughAnsi(std::u16string(before, u'a') + low),
                  std::u16string(before, u'a') + u"?");
    }
    SetAnsiCodePage("GBK");
    // The Chinese character survives, while the Hangul syllable and the emoji pair each become one
    // '?'.
    EXPECT_EQ(WideThroughAnsi(u"歌한😀"), u"歌??");
}

TEST_F(CodePage, APinHoldsOnEveryThreadUntilItIsLifted) {
    EXPECT_EQ(WideToAnsi(u"한"), "\xED\x95\x9C"); // the converters are made for UTF-8 here
    SetAnsiCodePage("GBK");
    EXPECT_EQ(WideToAnsi(u"歌한"), "\xB8\xE8?");
    std::string elsewhere;
    // The thread writes through the captured reference, and joining it before the check makes that
    // write visible here.
    std::thread([&elsewhere] { elsewhere = WideToAnsi(u"歌한"); }).join();
    EXPECT_EQ(elsewhere, "\xB8\xE8?");
    SetAnsiCodePage("");
    EXPECT_EQ(AnsiCodeSet(), "UTF-8");
    EXPECT_EQ(WideToAnsi(u"歌한"), "\xE6\xAD\x8C\xED\x95\x9C");
}

// For each code set all 256 byte values are checked against the closed range firstLead..lastLead,
// where a zero firstLead means no byte leads. Under GBK, for example, 0x80 and 0xFF answer false
// and 0x81 and 0xFE answer true.
TEST_F(CodePage, LeadBytesAreThoseThatStartADoubleByteCharacter) {
    struct Case {
        const char* codeset;
        unsigned firstLead; // the lead bytes are firstLead..lastLead; none when 0
        unsigned lastLead;
    } cases[] = {
        {"UTF-8", 0, 0},
        {"GBK", 0x81, 0xFE},  // code page 936
        {"ISO-8859-1", 0, 0}, // one byte a character
        {"BIG5", 0xA1, 0xF9}, // code page 950 without its user-defined rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeset);
        SetAnsiCodePage(c.codeset);
        // ASSERT ends this case at once if the name is not reported back as given, since every
        // byte check would then be meaningless.
        ASSERT_EQ(AnsiCodeSet(), c.codeset);
        for (unsigned byte = 0; byte <= 0xFF; ++byte) {
            SCOPED_TRACE(byte);
            EXPECT_EQ(IsAnsiLeadByte(static_cast<unsigned char>(byte)),
                      c.firstLead != 0 && byte >= c.firstLead && byte <= c.lastLead);
        }
    }
    // Another thread answers for the pin in force, and lifting it ends the lead bytes.
    SetAnsiCodePage("GBK");
    bool elsewhere = false;
    std::thread([&elsewhere] { elsewhere = IsAnsiLeadByte(0xB8); }).join();
    EXPECT_TRUE(elsewhere);
    SetAnsiCodePage("");
    EXPECT_FALSE(IsAnsiLeadByte(0xB8));
}

// Results here run to thousands of units, so the converters must enlarge their output rather than
// stop at a fixed size.
TEST_F(CodePage, LongAndUnconvertibleTextsGrowTheResultAsNeeded) {
    SetAnsiCodePage("GBK");
    // Each unit needs two bytes, and each "?" of a lost character takes room as well.
    const std::u16string chinese(5000, u'歌');
    std::string gbk;
    for (int i = 0; i < 5000; ++i)
        gbk += "\xB8\xE8";
    EXPECT_EQ(WideToAnsi(chinese), gbk);
    EXPECT_EQ(AnsiToWide(gbk), chinese);
    std::u16string lost;
    for (int i = 0; i < 3000; ++i)
        lost += u"😀";
    // 3000 emoji are 6000 UTF-16 units but yield only 3000 '?', one per pair.
    EXPECT_EQ(WideToAnsi(lost), std::string(3000, '?'));
    // 0xFF lies outside GBK's lead range 0x81..0xFE checked above, and each of the 3000 comes back
    // as its own '?'.
    EXPECT_EQ(AnsiToWide(std::string(3000, '\xFF')), std::u16string(3000, u'?'));
    SetAnsiCodePage("GB18030"); // four bytes for a character beyond two
    // GB18030 holds the emoji, so the round trip must restore all 3000 pairs.
    EXPECT_EQ(AnsiToWide(WideToAnsi(lost)), lost);
}
