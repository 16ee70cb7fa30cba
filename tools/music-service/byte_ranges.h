#pragma once
// The Range line of a file request ("bytes=FIRST-LAST", "bytes=FIRST-", "bytes=-COUNT").
// One range is served as asked; a list of ranges, another unit or a line that does not
// read is let pass and the whole file served, as a server without multipart replies may.

#include <cstdint>
#include <string_view>

namespace melvanto::music_service {

struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    uint64_t first = 0; // with Part: the bytes [first, end)
    uint64_t end = 0;
};

ByteRange ReadByteRange(std::string_view line, uint64_t size);

} // namespace melvanto::music_service
