// Writing a picture as a PNG file (the PNG writer does the work): a new file
// that replaces no picture of another moment.
#include "platform/core/png_file.h"
#include "platform/core/runtime_state.h"
#include "platform/framework.h"

#include <chrono>
#include <memory>
#include <new>
#include <optional>

namespace fw {

namespace {

// The picture this process wrote last (the runtime's state). The names tell seconds apart, so the
// one file a picture may replace is this one, under its name, from a
// capture less than two seconds earlier: the held chord's repeats within a
// second. The time between the two is measured on the monotonic clock, and
// the wall clock must have moved as much: one stepped back in between (NTP,
// the user) shows the same second again for a later moment. The same name
// at another moment (the hour repeated when summer time ends, a clock set
// back) or a file of anyone else gets a name of its own beside it.
constexpr auto kSameSecondSpan = std::chrono::seconds(2);
// How far the two clocks may disagree without a step between them: the two
// readings of a moment are taken one after the other.
constexpr auto kClocksAgree = std::chrono::milliseconds(10);

bool IsRepeatOfLastWrite(const std::string& path, const struct stat& existing, const Picture& picture) {
    const auto& lastWrite = detail::State().lastPictureWrite;
    if (!lastWrite || lastWrite->file.path != path || !lastWrite->file.Is(existing)) return false;
    const auto since = picture.TakenAtMonotonic() - lastWrite->takenAtMonotonic;
    if (since < std::chrono::steady_clock::duration::zero() || since >= kSameSecondSpan) return false;
    const auto wallSince = picture.TakenAt() - lastWrite->takenAt;
    const auto disagreement = wallSince > since ? wallSince - since : since - wallSince;
    return disagreement <= kClocksAgree;
}

}  // namespace

bool FolderItem::SaveAsPNG(const std::shared_ptr<Picture>& pic, float /*gamma*/) const {
    CheckMainThread();
    const Picture& picture = *NotNil(pic);
    const PixelImage& image = picture.Image();
    // A symbolic link under the name goes and the picture takes its place:
    // what the link led to is never written.
    auto mayReplace = [&](const std::string& path, const struct stat& existing) {
        return S_ISLNK(existing.st_mode) || IsRepeatOfLastWrite(path, existing, picture);
    };
    // The encoder is kept from one picture to the next (its threads and
    // buffers); low memory is a failed save like any other.
    auto& encoder = detail::State().pngEncoder;
    try {
        if (!encoder) encoder = std::make_unique<png::Encoder>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The picture's own 0xRRGGBB pixels must fill it exactly.
    const bool whole = image.direct.data || (image.width > 0 && image.height > 0 &&
                                             image.pixels.size() == static_cast<size_t>(image.width) * image.height);
    const PixelRows rows = image.direct.data ? image.direct : PixelRows::OfHostRgb(image.pixels.data(), image.width);
    auto placed =
        whole ? png::WriteNewFileFromRows(path_, image.width, image.height, rows, mayReplace, *encoder) : std::nullopt;
    if (!placed) {
        // What the encoder keeps goes with a failed write: when memory ran
        // short, the message that follows needs it.
        encoder.reset();
        return false;
    }
    detail::State().lastPictureWrite =
        detail::RuntimeState::LastPictureWrite{std::move(*placed), picture.TakenAt(), picture.TakenAtMonotonic()};
    return true;
}

}  // namespace fw
