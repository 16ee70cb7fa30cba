// TJPEGImage on any bytes: LoadFromStream, then the decoding of the first drawing.
// Besides not crashing, leaking or hanging, each step must succeed or fail with EJPEG,
// and a decoded bitmap must have the size the header gave.
#include "base/errors.h"
#include "base/memory_stream.h"
#include "platform/jpeg/jpeg_image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    melvanto::TMemoryStream stream;
    if (size > 0) stream.Write(data, size);
    stream.SetPosition(0);
    melvanto::TJPEGImage picture;
    try {
        picture.LoadFromStream(stream);
    } catch (const melvanto::EJPEG&) {
        return 0;
    }
    check(picture.Width() >= 0 && picture.Height() >= 0);
    try {
        picture.Decode();
    } catch (const melvanto::EJPEG&) {
        // Rows decoded before the failure stay; the bitmap keeps its size.
    }
    const auto& pixels = picture.Pixels();
    check(pixels.Empty() ||
          (pixels.Width() == picture.Width() && pixels.Height() == picture.Height()));
    return 0;
}
