/*
 * Writes a download's bytes straight to a file descriptor with positioned writes and keeps three
 * counters: the position the connection writes at, the size it has announced, and the bytes really
 * in the file. SetSize and SetPosition only move the counters, and Write is the one step that
 * changes the file. Finish ends the run by syncing and closing.
 */
#include "cli/file_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace melvanto {

TFileSink::TFileSink(const std::string& path, bool append) : m_path(path) {
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? 0 : O_TRUNC), 0644);
    if (m_fd < 0) fail("open");
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) fail("read");
    // In append mode all three counters start at the file's length, so a resumed download writes
    // after what a broken run left; a 300000-byte file gives Written() 300000.
    m_written = m_size = m_position = append ? static_cast<int64_t>(status.st_size) : 0;
}

TFileSink::~TFileSink() {
    if (m_fd >= 0) ::close(m_fd);
}

void TFileSink::fail(const char* doing) const {
    throw EDownloadFailed("Cannot " + std::string(doing) + " " + m_path + ": " +
                          std::strerror(errno) + ".");
}

void TFileSink::SetSize(int64_t size) {
    m_size = std::max(size, m_written);
    m_position = std::min(m_position, m_size);
}

void TFileSink::SetPosition(int64_t position) {
    m_position = std::min(position, m_size);
}

void TFileSink::StartOver() {
    if (::ftruncate(m_fd, 0) != 0) fail("write");
    m_written = m_size = m_position = 0;
}

void TFileSink::Write(const void* data, size_t count) {
    // std::exchange empties the callback before calling it, so it runs at most once, even if it
    // throws.
    if (m_onFirstWrite) std::exchange(m_onFirstWrite, nullptr)();
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < count) {
        const ssize_t wrote = ::pwrite(m_fd, bytes + done, count - done, m_position);
        // An interrupted call retries the same bytes; a write of zero bytes would loop forever, so
        // it is reported as a full disk.
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = ENOSPC;
            fail("write");
        }
        done += static_cast<size_t>(wrote);
        m_position += wrote;
    }
    m_written = std::max(m_written, m_position);
    m_size = std::max(m_size, m_position);
    if (m_onWrite) m_onWrite(m_written);
}

void TFileSink::Finish() {
    // EINVAL means the descriptor does not support syncing, which is not a write failure.
    if (::fsync(m_fd) != 0 && errno != EINVAL) fail("write");
    const int fd = m_fd;
    // The descriptor is cleared before close, so the destructor never closes it again, even when
    // close fails and throws.
    m_fd = -1;
    if (::close(fd) != 0) fail("write");
}

} // namespace melvanto
