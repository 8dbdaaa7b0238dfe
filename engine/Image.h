#pragma once
// A decoded picture: RGBA, 8 bits a channel, not premultiplied, top row first. Reads and writes
// PNG and JPEG; also reads a picture's size from its file header without decoding it.
#include <string>
#include <vector>

#include "engine/Ref.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Image : public Ref {
public:
    enum class Format { PNG, JPG, UNKNOWN };

    static Image* create();  // empty
    bool init() { return true; }

    // Through the search paths; false (and the image stays empty) when missing or unreadable.
    bool initWithImageFile(const std::string& filename);
    bool initWithImageData(const unsigned char* data, size_t length);
    // `length` must be width * height * 4.
    bool initWithRawData(const unsigned char* rgba, size_t length, int width, int height);
    // Copies an ARGB32 / RGB24 cairo image surface.
    bool initWithSurface(cairo_surface_t* surface);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const unsigned char* getData() const { return m_data.data(); }
    size_t getDataLen() const { return m_data.size(); }
    bool isEmpty() const { return m_data.empty(); }
    // The pixel at (x, y), y from the top; 0 outside.
    unsigned int getPixelRGBA(int x, int y) const;
    void flipVertically();

    // The format by the name's extension (.png; .jpg / .jpeg), any case.
    static Format formatForFileName(const std::string& filename);
    // PNG or JPEG by the name's extension. JPEG has no alpha, so it is always written as RGB;
    // a PNG keeps its alpha unless isToRGB. A relative path is taken below the writable folder.
    bool saveToFile(const std::string& path, bool isToRGB = true) const;
    bool saveToFile(const std::string& path, Format format, bool isToRGB) const;
    // Encodes without writing; false for an empty image.
    bool encode(Format format, bool isToRGB, std::vector<unsigned char>* out) const;

    // A new ARGB32 surface with the pixels (premultiplied, as cairo keeps them); the caller
    // destroys it. Null for an empty image.
    cairo_surface_t* createSurface() const;
    // What initWithImageData and then createSurface give, without the picture in between (a PNG's
    // decoded surface is taken as it stands); null when the data does not decode.
    static cairo_surface_t* createSurfaceFromImageData(const unsigned char* data, size_t length);

    // Width and height from a PNG or JPEG header; false when the data is neither or is cut short.
    static bool readImageSize(const unsigned char* data, size_t length, int* width, int* height);
    // The largest side accepted from a file (a damaged header must not make us allocate wildly).
    static const int kMaxSide = 16384;

    Image() = default;

private:
    bool decodePng(const unsigned char* data, size_t length);
    bool decodeJpeg(const unsigned char* data, size_t length);

    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_data;
    // A row buffer kept outside the locals of the functions that use setjmp.
    mutable std::vector<unsigned char> m_rowScratch;
};

}  // namespace engine
