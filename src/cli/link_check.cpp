#include "cli/link_check.h"

#include "base/errors.h"
#include "base/str_to_int.h"
#include "platform/codepage/codepage.h"

#include <algorithm>
#include <cstring>

namespace melvanto {

namespace {

// Raised by the sink when the piece is full: FetchToStream then closes the connection,
// with the rest of a body that ignored the range still in it.
class EPieceFull : public Exception {
public:
    EPieceFull() : Exception("The piece read is full.") {}
};

// Keeps the first `limit` bytes of the body and stops the transfer at any byte beyond.
// The connection grows a stream ahead of the data it brings, so size and position are
// kept as any stream keeps them; only the bytes written are given back.
class TPieceSink final : public TStream {
public:
    explicit TPieceSink(size_t limit) : m_limit(limit) {}

    int64_t Size() const override { return m_size; }
    void SetSize(int64_t size) override {
        m_size = size;
        m_position = std::min(m_position, size);
        m_written = std::min<size_t>(m_written, static_cast<size_t>(size));
    }
    int64_t Position() const override { return m_position; }
    void SetPosition(int64_t position) override { m_position = std::min(position, m_size); }
    void Write(const void* data, size_t count) override {
        const size_t at = static_cast<size_t>(m_position);
        const size_t kept = at < m_limit ? std::min(count, m_limit - at) : 0;
        if (m_bytes.size() < at + kept) m_bytes.resize(at + kept);
        std::memcpy(m_bytes.data() + at, data, kept);
        m_written = std::max(m_written, at + kept);
        m_position += static_cast<int64_t>(kept);
        m_size = std::max(m_size, m_position);
        if (kept < count) throw EPieceFull();
    }
    size_t Read(void*, size_t) override { return 0; }

    std::string_view Bytes() const { return std::string_view(m_bytes).substr(0, m_written); }

private:
    size_t m_limit;
    std::string m_bytes;
    size_t m_written = 0;
    int64_t m_size = 0;
    int64_t m_position = 0;
};

// The piece of the file from `first` on, and whether the server sent just that range.
std::string fetchPiece(TNetHTTP& http, const std::string& url, int64_t first, bool& ranged) {
    http.Request().SetRange("bytes=" + std::to_string(first) + "-" +
                            std::to_string(first + kCheckBytes - 1));
    TPieceSink piece(static_cast<size_t>(kCheckBytes));
    try {
        http.FetchToStream(url, piece);
    } catch (const EPieceFull&) {
        // The server sent more than was asked: the piece holds all that is needed.
    }
    http.Request().SetRange("");
    ranged = http.ResponseCode() == 206;
    return std::string(piece.Bytes());
}

} // namespace

std::u16string_view VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Matches:
        return u"matches";
    case Verdict::Differs:
        return u"differs";
    case Verdict::Unknown:
        break;
    }
    return u"unknown";
}

Verdict JudgeAudioHeader(const AudioHeader& header, std::u16string_view claimedFormat,
                         std::u16string_view claimedRate) {
    if (header.kind == AudioHeader::Kind::Unknown) return Verdict::Unknown;
    if (claimedFormat == u"flac")
        return header.kind == AudioHeader::Kind::Flac ? Verdict::Matches : Verdict::Differs;
    if (claimedFormat != u"mp3") return Verdict::Unknown;
    if (header.kind != AudioHeader::Kind::Mpeg || header.layer != 3) return Verdict::Differs;
    const std::optional<int32_t> rate = TryStrToInt(WideToAnsi(claimedRate));
    if (!rate || *rate <= 0) return Verdict::Unknown;
    if (header.vbrTag == "Xing" || header.vbrTag == "VBRI") {
        if (header.averageKbps == 0) return Verdict::Unknown;
        const int64_t off = int64_t{header.averageKbps} - *rate;
        return std::abs(off) * 10 <= *rate ? Verdict::Matches : Verdict::Differs;
    }
    return header.bitRateKbps == *rate ? Verdict::Matches : Verdict::Differs;
}

LinkCheck CheckSongLink(TNetHTTP& http, const std::string& songLink,
                        std::u16string_view claimedFormat, std::u16string_view claimedRate) {
    bool ranged = false;
    LinkCheck check;
    check.found = IdentifyAudioHeader(fetchPiece(http, songLink, 0, ranged));
    if (check.found.audioOffset > 0 && ranged) {
        check.found =
            IdentifyAudioHeader(fetchPiece(http, songLink, check.found.audioOffset, ranged));
        if (!ranged) {
            check.found = AudioHeader();
            check.found.reason = "the server sent no range after the ID3v2 tag";
        }
    }
    check.verdict = JudgeAudioHeader(check.found, claimedFormat, claimedRate);
    return check;
}

} // namespace melvanto
