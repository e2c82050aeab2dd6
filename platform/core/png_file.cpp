// The PNG writer: the encoder (png_encoder.h) makes the compressed stream,
// libpng frames the file: signature, IHDR and the IDAT and IEND chunks.
#include "platform/core/png_file.h"

#include "platform/core/atomic_file.h"
#include "platform/core/png_encoder.h"

#include <png.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <memory>
#include <new>

namespace fw::png {

namespace {

void WriteAll(png_structp png, png_bytep data, png_size_t length) {
    static_cast<files::AtomicFile*>(png_get_io_ptr(png))->Write(data, length);
}

void NoFlush(png_structp) {}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void OnPngWarning(png_structp, png_const_charp) {}

void WriteIdat(png_structp png, const uint8_t* data, size_t length) {
    // Chunks well under the format's 2 GiB limit.
    constexpr size_t kMaxChunk = size_t{1} << 30;
    while (length > 0) {
        const size_t n = std::min(length, kMaxChunk);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data, n);
        data += n;
        length -= n;
    }
}

// Only plain data lives between setjmp and a longjmp out of libpng.
bool WritePngStream(files::AtomicFile& out, int32_t width, int32_t height, const std::vector<Encoder::Piece>& stream) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteAll, NoFlush);
    png_set_IHDR(png,
                 info,
                 static_cast<png_uint_32>(width),
                 static_cast<png_uint_32>(height),
                 8,
                 PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Each piece of the zlib stream in IDAT chunks of its own: the chunk
    // boundaries mean nothing to a reader.
    for (const Encoder::Piece& piece : stream) WriteIdat(png, piece.data, piece.size);
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;  // the commit tells whether every write landed
}

bool ValidPixels(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
}

bool ValidRows(int32_t width, int32_t height, const PixelRows& rows) {
    const size_t bpp = rows.bytesPerPixel;
    return width > 0 && height > 0 && rows.data && (bpp == 3 || bpp == 4) && rows.red < bpp && rows.green < bpp &&
           rows.blue < bpp && rows.stride / bpp >= static_cast<size_t>(width);
}

// The picture encoded into a new file in the folder of `path`, not yet
// under any name; nothing on failure.
std::unique_ptr<files::AtomicFile> Encoded(const std::string& path, int32_t width, int32_t height,
                                           const PixelRows& rows, Encoder& encoder) {
    if (!ValidRows(width, height, rows) || !encoder.Encode(width, height, rows)) return nullptr;
    auto file = files::AtomicFile::Create(path, files::Links::Replace);
    if (!file || !WritePngStream(*file, width, height, encoder.Stream())) return nullptr;
    return file;
}

// "shot.png" and 2 give "shot (2).png"; a name without an extension gets
// the number at its end.
std::string NumberedPath(const std::string& path, int number) {
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) dot = path.size();
    return path.substr(0, dot) + " (" + std::to_string(number) + ")" + path.substr(dot);
}

constexpr int kMaxNumber = 9999;

}  // namespace

bool WriteFile(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    return ValidPixels(width, height, pixels) &&
           WriteFileFromRows(path, width, height, PixelRows::OfHostRgb(pixels.data(), width));
}

bool WriteFileFromRows(const std::string& path, int32_t width, int32_t height, const PixelRows& rows) {
    // Low memory is a failed write like any other: false, nothing thrown.
    try {
        Encoder encoder;
        auto file = Encoded(path, width, height, rows, encoder);
        return file && file->Commit();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::optional<PlacedFile> WriteNewFile(const std::string& path, int32_t width, int32_t height,
                                       const std::vector<uint32_t>& pixels, const ReplacePolicy& mayReplace) {
    if (!ValidPixels(width, height, pixels)) return std::nullopt;
    return WriteNewFileFromRows(path, width, height, PixelRows::OfHostRgb(pixels.data(), width), mayReplace);
}

std::optional<PlacedFile> WriteNewFileFromRows(const std::string& path, int32_t width, int32_t height,
                                               const PixelRows& rows, const ReplacePolicy& mayReplace) {
    try {
        Encoder encoder;
        return WriteNewFileFromRows(path, width, height, rows, mayReplace, encoder);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<PlacedFile> WriteNewFileFromRows(const std::string& path, int32_t width, int32_t height,
                                               const PixelRows& rows, const ReplacePolicy& mayReplace,
                                               Encoder& encoder) {
    try {
        auto file = Encoded(path, width, height, rows, encoder);
        PlacedFile placed;
        if (!file || !file->Identity(placed.device, placed.inode)) return std::nullopt;
        // The change time once in place; where it cannot be had the file
        // matches nothing later, so that nothing is ever replaced on a guess.
        auto inPlace = [&]() -> std::optional<PlacedFile> {
            struct stat st {};
            if (::lstat(placed.path.c_str(), &st) == 0 && st.st_dev == placed.device && st.st_ino == placed.inode)
                placed.changed = st.st_ctim;
            return placed;
        };
        // A name that empties between the attempt and the look is tried
        // again, a bounded number of times.
        for (int number = 1, attempts = 0; number <= kMaxNumber && attempts < 2 * kMaxNumber; ++attempts) {
            placed.path = number == 1 ? path : NumberedPath(path, number);
            const files::Placement placement = file->CommitNew(placed.path);
            if (placement == files::Placement::Placed) return inPlace();
            if (placement == files::Placement::Failed) return std::nullopt;
            struct stat existing {};
            if (::lstat(placed.path.c_str(), &existing) != 0) {
                if (errno == ENOENT) continue;
                return std::nullopt;
            }
            if (mayReplace(placed.path, existing)) return file->CommitOver(placed.path) ? inPlace() : std::nullopt;
            ++number;
        }
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

}  // namespace fw::png
