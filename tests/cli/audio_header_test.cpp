// What the first bytes of a song file are taken for, and the verdict beside a claim.

#include "cli/audio_bytes.h"
#include "cli/audio_header.h"
#include "cli/link_check.h"

#include <gtest/gtest.h>

#include <string>

using namespace melvanto;
using namespace melvanto::test;

namespace {

// At 48 kHz an MPEG-1 Layer III frame is 144 × bit rate / 48000 bytes: 144 × 128000 / 48000 = 384
// for index 9, and 144 × 320000 / 48000 = 960 for index 14.
const std::string kCbr128 = Mpeg1Frames(9, 384, 4);
const std::string kCbr320 = Mpeg1Frames(14, 960, 4);

} // namespace

TEST(AudioHeader, Mp3AfterAnId3Tag) {
    // The 10-byte tag head and 1000 tag bytes are skipped before the first frame. With no Xing
    // header, vbrTag stays empty.
    const AudioHeader header = IdentifyAudioHeader(Id3Tag(1000) + kCbr320);
    ASSERT_EQ(header.kind, AudioHeader::Kind::Mpeg) << header.reason;
    EXPECT_EQ(header.mpegVersion, "1");
    EXPECT_EQ(header.layer, 3);
    EXPECT_EQ(header.bitRateKbps, 320);
    EXPECT_EQ(header.sampleRate, 48000);
    EXPECT_EQ(header.channels, 2);
    EXPECT_EQ(header.vbrTag, "");
    EXPECT_EQ(DescribeAudioHeader(header), "MP3 (MPEG-1 Layer III) 320 kbit/s 48000 Hz");
}

// 1152 samples a frame at 48 kHz: 1000 frames are 24 s; 7,200,000 bytes in 24 s is 2400
// kbit/s... so 720,000 bytes make 240 kbit/s.
TEST(AudioHeader, XingGivesTheAverageInfoAndVbriAreNamed) {
    const AudioHeader xing =
        IdentifyAudioHeader(Mpeg1Frames(14, 960, 3, XingHeader("Xing", 1000, 720000)));
    EXPECT_EQ(xing.vbrTag, "Xing");
    EXPECT_EQ(xing.averageKbps, 240);
    EXPECT_EQ(DescribeAudioHeader(xing),
              "MP3 (MPEG-1 Layer III) 320 kbit/s 48000 Hz, Xing ~240 kbit/s average");

    // The Info tag is named, but averageKbps stays 0. Its counts here, 384000 bytes over 1000
    // frames (24 s), would give 128 kbit/s, the same as the frames' own rate.
    const AudioHeader info =
        IdentifyAudioHeader(Mpeg1Frames(9, 384, 3, XingHeader("Info", 1000, 384000)));
    EXPECT_EQ(info.vbrTag, "Info");
    EXPECT_EQ(info.averageKbps, 0);

    // VBRI: version, delay, quality (2 bytes each), then bytes and frames.
    const std::string vbri =
        std::string("VBRI\0\x01\0\0\0\x4b", 10) + BigEndian32(720000) + BigEndian32(1000);
    // VBRI stores bytes before frames, the reverse of Xing, yet the same counts give the same 240
    // kbit/s average.
    const AudioHeader fraunhofer = IdentifyAudioHeader(Mpeg1Frames(14, 960, 3, vbri));
    EXPECT_EQ(fraunhofer.vbrTag, "VBRI");
    EXPECT_EQ(fraunhofer.averageKbps, 240);

    // Counts from a made-up header give an absurd rate, held to the field's range.
    const AudioHeader absurd =
        IdentifyAudioHeader(Mpeg1Frames(14, 960, 3, XingHeader("Xing", 1, 0xFFFFFFFF)));
    // One frame at 1152 samples and 48 kHz lasts 0.024 s, so 0xFFFFFFFF bytes in one frame comes
    // to about 1.4 × 10^9 kbit/s. The result is held at 1,000,000 kbit/s, and it differs from a
    // claim of 320.
    EXPECT_EQ(absurd.averageKbps, 1000000);
    EXPECT_EQ(JudgeAudioHeader(absurd, u"mp3", u"320"), Verdict::Differs);
}

TEST(AudioHeader, FlacStreamInfo) {
    // The bytes after the STREAMINFO block play no part in the result.
    const AudioHeader header = IdentifyAudioHeader(FlacHead(96000, 2, 24) + std::string(100, 'x'));
    ASSERT_EQ(header.kind, AudioHeader::Kind::Flac) << header.reason;
    EXPECT_EQ(header.sampleRate, 96000);
    EXPECT_EQ(header.channels, 2);
    EXPECT_EQ(header.bitsPerSample, 24);
    // The description lists rate, then bit depth, then channels.
    EXPECT_EQ(DescribeAudioHeader(header), "FLAC 96000 Hz 24 bit 2 ch");
    // Some taggers put an ID3v2 tag before the marker.
    EXPECT_EQ(IdentifyAudioHeader(Id3Tag(50) + FlacHead(44100, 2, 16)).kind,
              AudioHeader::Kind::Flac);
}

// Every case must give Unknown, its own reason and an audioOffset of -1. The size byte 0x80 is
// refused because ID3v2 sizes use only seven bits per byte. The free-format frame has bit-rate
// index 0 (0x04 >> 4), so its length cannot be worked out.
TEST(AudioHeader, WhatCannotBeTakenForAudio) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"nothing", "", "no bytes"},
        {"a web page", "<html><body>404 Not Found</body></html>", "no audio header"},
        {"cut in the tag head", "ID3\x04\0", "cut off in the ID3v2 tag header"},
        {"a size byte with its top bit", std::string("ID3\x04\0\0\0\0\x80\0", 10),
         "ID3v2 tag with a bad size field"},
        {"only a tag", Id3Tag(20), "no bytes after the ID3v2 tag"},
        {"cut in the marker", "fLa", "cut off in the FLAC marker"},
        {"cut in STREAMINFO", FlacHead(44100, 2, 16).substr(0, 20),
         "cut off in the FLAC STREAMINFO block"},
        {"another block first", std::string("fLaC\x04\0\0\x10", 8) + std::string(40, '\0'),
         "FLAC without STREAMINFO first"},
        // A sync word among noise, whose next frame is not where its length says.
        {"a lone sync word", std::string(100, 'a') + "\xFF\xFB\x94\x44" + std::string(1000, 'a'),
         "no audio header"},
        {"a free-format frame", std::string("\xFF\xFB\x04\x44", 4) + std::string(500, '\0'),
         "no audio header"},
    };
    // In the lone-sync case, 0x94 means a 384-byte frame at 48 kHz, but the four bytes at that
    // distance are 'a's rather than another sync word, so the frame is not taken.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AudioHeader header = IdentifyAudioHeader(c.bytes);
        EXPECT_EQ(header.kind, AudioHeader::Kind::Unknown);
        EXPECT_EQ(header.reason, c.reason);
        EXPECT_EQ(header.audioOffset, -1);
    }
}

// A tag that goes past the piece read says where the audio starts, for one more request.
TEST(AudioHeader, TagLargerThanThePiece) {
    const std::string file = Id3Tag(100000) + kCbr128;
    // Only 65536 bytes are given, but the tag runs to byte 100010 (10-byte head plus 100000). The
    // kind is Unknown, yet audioOffset says where to read next, and reading from there finds the
    // 128 kbit/s frames.
    const AudioHeader header = IdentifyAudioHeader(std::string_view(file).substr(0, 65536));
    EXPECT_EQ(header.kind, AudioHeader::Kind::Unknown);
    EXPECT_EQ(header.audioOffset, 100010);
    EXPECT_EQ(IdentifyAudioHeader(std::string_view(file).substr(100010)).bitRateKbps, 128);
}

// The first frame may end past the piece: taken when it starts the audio.
TEST(AudioHeader, FirstFrameCutByThePieceEnd) {
    // These 100 bytes hold only part of the 960-byte first frame, and a frame at offset 0 is
    // accepted without a following frame to confirm it.
    const AudioHeader header = IdentifyAudioHeader(kCbr320.substr(0, 100));
    EXPECT_EQ(header.kind, AudioHeader::Kind::Mpeg);
    EXPECT_EQ(header.bitRateKbps, 320);
}

// Matches means format and rate agree with the claim. FLAC matches a claimed rate of 1000. The
// Xing average of 240 matches a claim of 256 but differs from 320. The verdict is Unknown when
// there is no average, when the claimed rate is not a number, when the format is unknown, or when
// the bytes are not audio.
TEST(AudioHeader, VerdictBesideTheClaim) {
    const AudioHeader cbr128 = IdentifyAudioHeader(kCbr128);
    const AudioHeader cbr320 = IdentifyAudioHeader(kCbr320);
    const AudioHeader flac = IdentifyAudioHeader(FlacHead(44100, 2, 16));
    const AudioHeader vbr240 =
        IdentifyAudioHeader(Mpeg1Frames(14, 960, 3, XingHeader("Xing", 1000, 720000)));
    // A Xing flags word of 0 says no frame or byte counts follow, so no average can be computed.
    const AudioHeader vbrNoCounts =
        IdentifyAudioHeader(Mpeg1Frames(14, 960, 3, "Xing" + BigEndian32(0)));
    const AudioHeader html = IdentifyAudioHeader("<html></html>");
    struct Case {
        // Each case holds a reference to a header declared above, and those headers outlive the
        // loop.
        const AudioHeader& found;
        const char16_t* format;
        const char16_t* rate;
        Verdict verdict;
    } cases[] = {
        {cbr320, u"mp3", u"320", Verdict::Matches},
        {cbr128, u"mp3", u"128", Verdict::Matches},
        {cbr128, u"mp3", u"320", Verdict::Differs},
        {cbr128, u"flac", u"1000", Verdict::Differs},
        {flac, u"flac", u"1000", Verdict::Matches},
        {flac, u"mp3", u"320", Verdict::Differs},
        {vbr240, u"mp3", u"256", Verdict::Matches},
        {vbr240, u"mp3", u"320", Verdict::Differs},
        {vbrNoCounts, u"mp3", u"320", Verdict::Unknown},
        {cbr320, u"mp3", u"abc", Verdict::Unknown},
        {cbr320, u"aac", u"320", Verdict::Unknown},
        {html, u"mp3", u"320", Verdict::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DescribeAudioHeader(c.found));
        EXPECT_EQ(JudgeAudioHeader(c.found, c.format, c.rate), c.verdict);
    }
}
