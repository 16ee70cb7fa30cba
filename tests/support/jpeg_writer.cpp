/*
 * Encodes test images into in-memory JPEG bytes with libjpeg, one scanline at a time, taking each
 * pixel from the spec's pixel function. Quadrants makes such a function for a four-colour image.
 */
#include "support/jpeg_writer.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace melvanto::test {

std::string WriteJpeg(const JpegSpec& spec) {
    // A valid spec never meets a libjpeg error; the default handler ends the test program.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer and sets size when compression finishes; the buffer is
    // freed with free once the bytes are copied out.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(spec.width);
    cinfo.image_height = static_cast<JDIMENSION>(spec.height);
    cinfo.input_components = spec.grey ? 1 : 3;
    cinfo.in_color_space = spec.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so it must be set before this call.
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation tables within baseline limits.
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    if (spec.progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(spec.width) * (spec.grey ? 1 : 3));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < spec.width; ++x) {
            const Rgb colour = spec.pixel(x, y);
            const size_t at = static_cast<size_t>(x) * (spec.grey ? 1 : 3);
            if (spec.grey) {
                // A grey image takes only the red value of each pixel.
                row[at] = colour.red;
            } else {
                row[at] = colour.red;
                row[at + 1] = colour.green;
                row[at + 2] = colour.blue;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::function<Rgb(int, int)> Quadrants(int width, int height, Rgb topLeft, Rgb topRight,
                                       Rgb bottomLeft, Rgb bottomRight) {
    return [=](int x, int y) {
        // Halves round down: with width 5 the right half is x 2 to 4, so an odd size gives the
        // extra column or row to the right or bottom.
        const bool right = x >= width / 2;
        if (y < height / 2) return right ? topRight : topLeft;
        return right ? bottomRight : bottomLeft;
    };
}

} // namespace melvanto::test
