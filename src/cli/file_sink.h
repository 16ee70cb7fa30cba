#pragma once
// A stream onto a file being downloaded: bytes go straight to the file, so memory stays
// flat whatever its size. A write the system refuses (a full disk, say) fails with
// EDownloadFailed naming the file and the system's reason.

#include "base/errors.h"
#include "base/memory_stream.h"

#include <cstdint>
#include <functional>
#include <string>

namespace melvanto {

// A download that cannot go on: a file that cannot be written, or a body that came short.
class EDownloadFailed : public Exception {
public:
    using Exception::Exception;
};

class TFileSink final : public TStream {
public:
    // append: keep what the file holds and write after it; else start it empty.
    TFileSink(const std::string& path, bool append);
    ~TFileSink() override;
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;

    // Called once before the first byte is written: the reply's head has come by then.
    void OnFirstWrite(std::function<void()> callback) { m_onFirstWrite = std::move(callback); }
    // Called after each write with the bytes the file holds.
    void OnWrite(std::function<void(int64_t)> callback) { m_onWrite = std::move(callback); }
    // Empties the file and writes it from its start.
    void StartOver();

    // Writes everything down to the disk; fails as a write does.
    void Finish();

    int64_t Size() const override { return m_size; }
    // The connection grows a stream ahead of its data: only the written bytes are real,
    // so a larger size is noted, never written.
    void SetSize(int64_t size) override;
    int64_t Position() const override { return m_position; }
    void SetPosition(int64_t position) override;
    void Write(const void* data, size_t count) override;
    size_t Read(void*, size_t) override { return 0; }

    // Bytes the file holds.
    int64_t Written() const { return m_written; }

private:
    [[noreturn]] void fail(const char* doing) const;

    std::string m_path;
    int m_fd = -1;
    int64_t m_size = 0;
    int64_t m_position = 0;
    int64_t m_written = 0;
    std::function<void()> m_onFirstWrite;
    std::function<void(int64_t)> m_onWrite;
};

} // namespace melvanto
