// A picture's pixels: 0xRRGGBB values of its own, or rows left where the
// capture put them, read in place by the PNG writer.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

// Rows `stride` bytes apart, each pixel `bytesPerPixel` bytes (3 or 4) with
// its 8-bit red, green and blue at these byte offsets; any other byte is
// padding. `owner` keeps the memory for as long as the rows are held.
struct PixelRows {
    const uint8_t* data = nullptr;
    size_t stride = 0;
    uint8_t bytesPerPixel = 4, red = 2, green = 1, blue = 0;
    std::shared_ptr<const void> owner;

    // Where the channels of a 0xRRGGBB value in a host-order uint32_t lie.
    static PixelRows OfHostRgb(const uint32_t* pixels, int32_t width) {
        const bool little = std::endian::native == std::endian::little;
        PixelRows rows;
        rows.data = reinterpret_cast<const uint8_t*>(pixels);
        rows.stride = static_cast<size_t>(width) * 4;
        rows.red = little ? 2 : 1;
        rows.green = little ? 1 : 2;
        rows.blue = little ? 0 : 3;
        return rows;
    }
};

struct PixelImage {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB row by row, unless `direct` holds the rows
    PixelRows direct{};

    // 0xRRGGBB row by row, whichever way the picture holds them.
    std::vector<uint32_t> Rgb() const {
        if (!direct.data) return pixels;
        std::vector<uint32_t> out;
        out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* row = direct.data + static_cast<size_t>(y) * direct.stride;
            for (int32_t x = 0; x < width; ++x, row += direct.bytesPerPixel)
                out.push_back(uint32_t{row[direct.red]} << 16 | uint32_t{row[direct.green]} << 8 | row[direct.blue]);
        }
        return out;
    }
};

}  // namespace fw
