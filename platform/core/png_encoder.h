// The compressed picture data of a PNG file (its IDAT stream), made in
// parallel: the rows are filtered straight from where they lie and deflated
// in stripes, each an independent raw deflate stream ended by a full flush,
// so that the stripes join into one valid zlib stream (one header, the last
// stripe finishes it, the checksums combined).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/pixel_image.h"

namespace fw::png {

// Keeps what encoding needs (worker threads, their compressors, the stripes'
// output) from one picture to the next, grown for a larger one: a capture
// then allocates and frees nothing large. One picture at a time.
class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // False when memory ran out on the way (nothing thrown: the workers
    // must not end the process).
    bool Encode(int32_t width, int32_t height, const PixelRows& rows);

    // After a successful Encode: the zlib stream, piece by piece, valid
    // until the next Encode.
    struct Piece {
        const uint8_t* data;
        size_t size;
    };
    std::vector<Piece> Stream() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fw::png
