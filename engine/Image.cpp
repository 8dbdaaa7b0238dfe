/*
 * Converts pictures between PNG or JPEG bytes, cairo surfaces and an in-memory array of straight
 * (not premultiplied) RGBA, four bytes per pixel with rows packed from the top. Loading first
 * reads only the size from the header, then decodes PNG through cairo and JPEG through libjpeg.
 * Saving goes the other way: encode builds the whole file in memory and saveToFile writes it.
 * Cairo's pixels are premultiplied, so initWithSurface and createSurface convert at that border.
 * libjpeg errors come back by longjmp, which is why its row buffer is a member and not a local.
 */
#include "engine/Image.h"

#include <cairo.h>
#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before the shift, since a plain unsigned char would become a signed int and
// shifting it by 24 could reach the sign bit. Bytes 00 00 01 2C give 256 + 44 = 300.
uint32_t readBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool isPng(const unsigned char* data, size_t length) {
    return length >= 8 && std::memcmp(data, kPngSignature, 8) == 0;
}

// FF D8 is the start-of-image marker, and the third FF begins the marker that must follow it.
bool isJpeg(const unsigned char* data, size_t length) {
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool sideOk(long side) { return side > 0 && side <= Image::kMaxSide; }

// libjpeg reports fatal errors through error_exit, which must not return: jump back instead.
struct JpegError {
    // Must stay the first member: jpegErrorExit casts libjpeg's pointer to this base back to the
    // whole struct.
    jpeg_error_mgr base;
    jmp_buf jump;
};

// The function that called setjmp must still be running when this jumps. No destructors run on the
// way, so no C++ object that owns memory may be created between the two points.
void jpegErrorExit(j_common_ptr info) {
    JpegError* err = reinterpret_cast<JpegError*>(info->err);
    longjmp(err->jump, 1);
}

// Replaces libjpeg's default, which prints its messages to stderr.
void jpegSilent(j_common_ptr) {}

struct PngReadStream {
    const unsigned char* data;
    size_t length;
    size_t offset;
};

// Gives all the bytes asked for or an error, never a part: with 100 bytes and the offset at 90, a
// request for 20 fails. The offset never passes the length, so the subtraction cannot wrap.
cairo_status_t pngRead(void* closure, unsigned char* out, unsigned int length) {
    auto* s = static_cast<PngReadStream*>(closure);
    if (s->length - s->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, s->data + s->offset, length);
    s->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t pngWrite(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Image* Image::create() { return createInstance<Image>(); }

// Looks at the header only, so a picture with an unacceptable size is refused before memory for
// its pixels is allocated. width and height are written only on success.
bool Image::readImageSize(const unsigned char* data, size_t length, int* width, int* height) {
    if (!data) return false;
    if (isPng(data, length)) {
        // The IHDR chunk comes first: length, "IHDR", width, height (big-endian).
        if (length < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        // Eight signature bytes, four of chunk length and four of chunk type put the width at
        // offset 16 and the height at 20, hence the minimum of 24 bytes.
        uint32_t w = readBigEndian32(data + 16), h = readBigEndian32(data + 20);
        if (!sideOk(long(w)) || !sideOk(long(h))) return false;
        *width = int(w);
        *height = int(h);
        return true;
    }
    if (isJpeg(data, length)) {
        jpeg_decompress_struct info;
        JpegError err;
        info.err = jpeg_std_error(&err.base);
        err.base.error_exit = jpegErrorExit;
        err.base.output_message = jpegSilent;
        // setjmp returns a second time, with 1, when libjpeg meets a fatal error in one of the
        // calls below.
        if (setjmp(err.jump)) {
            jpeg_destroy_decompress(&info);
            return false;
        }
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
        bool ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && sideOk(long(info.image_width)) &&
                  sideOk(long(info.image_height));
        if (ok) {
            *width = int(info.image_width);
            *height = int(info.image_height);
        }
        jpeg_destroy_decompress(&info);
        return ok;
    }
    return false;
}

bool Image::initWithImageFile(const std::string& filename) {
    std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(filename);
    if (data.empty()) return false;
    return initWithImageData(data.data(), data.size());
}

bool Image::initWithImageData(const unsigned char* data, size_t length) {
    int w = 0, h = 0;
    if (!readImageSize(data, length, &w, &h)) return false;
    // The size check accepts only the two known signatures, so whatever is not PNG here is JPEG.
    if (isPng(data, length)) return decodePng(data, length);
    return decodeJpeg(data, length);
}

bool Image::decodePng(const unsigned char* data, size_t length) {
    PngReadStream stream{data, length, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(pngRead, &stream);
    // On failure cairo returns an error surface, not null, so the status is what counts and the
    // surface is destroyed either way. initWithSurface copies the pixels, so nothing refers to it
    // afterwards.
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && initWithSurface(surface);
    cairo_surface_destroy(surface);
    return ok;
}

bool Image::decodeJpeg(const unsigned char* data, size_t length) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegErrorExit;
    err.base.output_message = jpegSilent;
    // Everything touched after setjmp lives in members or in info, so the jump back leaves no
    // half-built local behind.
    m_data.clear();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        m_data.clear();
        m_width = m_height = 0;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sideOk(long(info.image_width)) ||
        !sideOk(long(info.image_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Has to be set between reading the header and starting. libjpeg then converts greyscale and
    // YCbCr sources to three bytes per pixel.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    m_width = int(info.output_width);
    m_height = int(info.output_height);
    // Filling with 255 makes every pixel opaque in advance; the loop below writes only the
    // colours.
    m_data.assign(size_t(m_width) * m_height * 4, 255);
    std::vector<unsigned char>& rowBuffer = m_rowScratch;
    rowBuffer.assign(size_t(m_width) * 3, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rowBuffer.data();
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        int y = int(info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
        unsigned char* dst = m_data.data() + size_t(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            dst[x * 4 + 0] = rowBuffer[x * 3 + 0];
            dst[x * 4 + 1] = rowBuffer[x * 3 + 1];
            dst[x * 4 + 2] = rowBuffer[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    m_rowScratch.clear();
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, size_t length, int width, int height) {
    // The length must match exactly: a 2 by 2 picture needs 16 bytes. On refusal the current
    // picture stays as it was.
    if (!rgba || !sideOk(width) || !sideOk(height) || length != size_t(width) * height * 4) return false;
    m_width = width;
    m_height = height;
    m_data.assign(rgba, rgba + length);
    return true;
}

// Accepts the two image formats that hold a pixel in one 32-bit word. All checks come before the
// members change, so a refused surface leaves the picture alone.
bool Image::initWithSurface(cairo_surface_t* surface) {
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (!sideOk(w) || !sideOk(h)) return false;
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    m_width = w;
    m_height = h;
    m_data.assign(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        // Rows are found by the stride, which may be larger than four bytes times the width.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        unsigned char* dst = m_data.data() + size_t(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            // In RGB24 the top byte carries no meaning, so the pixel is taken as opaque.
            unsigned a = format == CAIRO_FORMAT_ARGB32 ? (p >> 24) & 0xFF : 255;
            unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 0 && a != 255) {  // undo the premultiplication
                // Adding a / 2 rounds to nearest: alpha 128 with a stored red of 64 gives (16320 +
                // 64) / 128 = 128. Alpha 0 is left out to avoid dividing by zero.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A colour stored larger than its alpha would pass 255: red 101 at alpha 100 gives
            // 258, which would wrap to 2 without the clamp.
            dst[x * 4 + 0] = static_cast<unsigned char>(r > 255 ? 255 : r);
            dst[x * 4 + 1] = static_cast<unsigned char>(g > 255 ? 255 : g);
            dst[x * 4 + 2] = static_cast<unsigned char>(b > 255 ? 255 : b);
            dst[x * 4 + 3] = static_cast<unsigned char>(a);
        }
    }
    return true;
}

// Red is in the highest byte, so opaque red is 0xFF0000FF. A point outside the picture gives 0,
// the same value as transparent black.
unsigned int Image::getPixelRGBA(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const unsigned char* p = m_data.data() + (size_t(y) * m_width + x) * 4;
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

void Image::flipVertically() {
    size_t rowBytes = size_t(m_width) * 4;
    // Swaps rows from both ends towards the middle. With height 5, rows 0 and 1 change places with
    // 4 and 3, and row 2 stays.
    for (int y = 0; y < m_height / 2; ++y) {
        unsigned char* a = m_data.data() + size_t(y) * rowBytes;
        unsigned char* b = m_data.data() + size_t(m_height - 1 - y) * rowBytes;
        std::swap_ranges(a, a + rowBytes, b);
    }
}

// Returns an ARGB32 surface that the caller must destroy, or null.
cairo_surface_t* Image::createSurfaceFromImageData(const unsigned char* data, size_t length) {
    int w = 0, h = 0;
    if (!readImageSize(data, length, &w, &h)) return nullptr;
    if (isPng(data, length)) {
        // Cairo's decoded pixels are premultiplied ARGB already; taking them back to straight
        // RGBA and premultiplying again gives every value back unchanged, so the picture is
        // skipped: two copies of the pixels less, and the memory freed at once.
        PngReadStream stream{data, length, 0};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(pngRead, &stream);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
            cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 &&
            sideOk(cairo_image_surface_get_width(surface)) && sideOk(cairo_image_surface_get_height(surface)))
            return surface;
        cairo_surface_destroy(surface);
    }
    // Reached by JPEG and by PNG that cairo did not decode to ARGB32; an opaque PNG usually
    // arrives as RGB24 and is converted here.
    Image image;  // not pooled: its pixels go when this returns
    return image.initWithImageData(data, length) ? image.createSurface() : nullptr;
}

cairo_surface_t* Image::createSurface() const {
    if (m_data.empty()) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* dst = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < m_height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * stride);
        const unsigned char* src = m_data.data() + size_t(y) * m_width * 4;
        for (int x = 0; x < m_width; ++x) {
            unsigned r = src[x * 4], g = src[x * 4 + 1], b = src[x * 4 + 2], a = src[x * 4 + 3];
            // Premultiplies with rounding: red 128 at alpha 128 gives (16384 + 127) / 255 = 64,
            // the value that initWithSurface turns back into 128.
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Tells cairo that the pixels were changed behind its back, so that it drops anything it has
    // cached for them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

Image::Format Image::formatForFileName(const std::string& filename) {
    std::string name = lower(filename);
    if (endsWith(name, ".png")) return Format::PNG;
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return Format::JPG;
    return Format::UNKNOWN;
}

// Whatever out held is discarded, and after a failure it may contain part of a file, so its
// content counts only when true is returned. isToRGB matters for PNG alone.
bool Image::encode(Format format, bool isToRGB, std::vector<unsigned char>* out) const {
    if (m_data.empty() || !out) return false;
    out->clear();
    if (format == Format::PNG) {
        cairo_surface_t* surface = createSurface();
        if (!surface) return false;
        cairo_surface_t* target = surface;
        if (isToRGB) {
            // An RGB24 surface makes cairo write a PNG without an alpha channel.
            target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height);
            cairo_t* cr = cairo_create(target);
            // The black ground goes down first, so that the second paint blends translucent pixels
            // into it.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_status_t status = cairo_surface_write_to_png_stream(target, pngWrite, out);
        // Without isToRGB both names refer to one surface, which must be destroyed only once.
        if (target != surface) cairo_surface_destroy(target);
        cairo_surface_destroy(surface);
        return status == CAIRO_STATUS_SUCCESS && !out->empty();
    }
    if (format == Format::JPG) {
        jpeg_compress_struct info;
        JpegError err;
        info.err = jpeg_std_error(&err.base);
        err.base.error_exit = jpegErrorExit;
        err.base.output_message = jpegSilent;
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        if (setjmp(err.jump)) {
            jpeg_destroy_compress(&info);
            free(buffer);
            return false;
        }
        jpeg_create_compress(&info);
        // libjpeg allocates the buffer and replaces it as the output grows; the final pointer and
        // size are set by jpeg_finish_compress, and freeing it is left to this method.
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = JDIMENSION(m_width);
        info.image_height = JDIMENSION(m_height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // The defaults depend on the input colour space, so that is set before; the quality comes
        // after, as the defaults would overwrite it.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        jpeg_start_compress(&info, TRUE);
        // The buffer belongs to the Image even in this const method, so one Image must not be
        // encoded by two threads at once.
        m_rowScratch.assign(size_t(m_width) * 3, 0);
        while (info.next_scanline < info.image_height) {
            const unsigned char* src = m_data.data() + size_t(info.next_scanline) * m_width * 4;
            for (int x = 0; x < m_width; ++x) {
                // JPEG has no alpha: composite over black, as the RGB PNG does.
                unsigned a = src[x * 4 + 3];
                for (int c = 0; c < 3; ++c) m_rowScratch[x * 3 + c] = static_cast<unsigned char>((src[x * 4 + c] * a + 127) / 255);
            }
            JSAMPROW row = m_rowScratch.data();
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        out->assign(buffer, buffer + size);
        free(buffer);
        m_rowScratch.clear();
        return !out->empty();
    }
    return false;
}

// The name alone picks the format, whatever its letter case: "Shot.JPG" is written as JPEG.
bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    Format format = formatForFileName(path);
    if (format == Format::UNKNOWN) {
        log("Image: cannot save \"%s\": the name must end in .png or .jpg", path.c_str());
        return false;
    }
    return saveToFile(path, format, isToRGB);
}

// Here the format is the caller's choice and the name is not examined. Encoding finishes before
// the file is touched, so a failure there writes nothing.
bool Image::saveToFile(const std::string& path, Format format, bool isToRGB) const {
    std::vector<unsigned char> bytes;
    if (!encode(format, isToRGB, &bytes)) {
        log("Image: cannot encode \"%s\"", path.c_str());
        return false;
    }
    if (!FileUtils::getInstance()->writeDataToFile(bytes, path)) {
        log("Image: cannot write \"%s\"", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
