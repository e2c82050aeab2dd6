#include "platform/core/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

#include <pthread.h>

namespace fw::png {

namespace {

// Chosen by measurement on desktop-like screens (see bench/README.md): the
// Up filter with a fast deflate level keeps files small at a fraction of the
// time of adaptive filtering at the default level.
constexpr int kDeflateLevel = 2;
constexpr int kDeflateStrategy = Z_DEFAULT_STRATEGY;
// Small enough to balance the workers, large enough that restarting the
// compressor's dictionary at each stripe costs little in file size.
constexpr int32_t kRowsPerStripe = 64;
constexpr size_t kBytesPerPixel = 3;

// A stripe's rows and its deflated output; the buffer is kept for the
// stripe in the same place of the next picture.
struct Stripe {
    int32_t firstRow = 0, rowCount = 0;
    bool last = false;
    std::unique_ptr<uint8_t[]> deflated;
    size_t capacity = 0, size = 0;
    uLong adler = 1;
    size_t filteredBytes = 0;
    bool ok = false;
};

// Grows a kept buffer to at least `bytes` (its contents do not matter);
// false without the memory.
bool Fit(std::unique_ptr<uint8_t[]>& buffer, size_t& capacity, size_t bytes) {
    if (capacity >= bytes) return true;
    buffer.reset();
    capacity = 0;
    buffer.reset(new (std::nothrow) uint8_t[bytes]);
    if (!buffer) return false;
    capacity = bytes;
    return true;
}

// One filtered row straight from the pixels: the filter-type byte (Up),
// then each RGB byte minus the byte above it (none above the first row);
// padding bytes are skipped. The channels' places are template arguments for
// the usual layout, so that the loop knows them.
template <size_t Bpp, size_t R, size_t G, size_t B>
void FilterUpFixed(const uint8_t* row, const uint8_t* above, int32_t width, uint8_t* out) {
    *out++ = 2;
    if (!above) {
        for (int32_t x = 0; x < width; ++x, row += Bpp, out += kBytesPerPixel) {
            out[0] = row[R];
            out[1] = row[G];
            out[2] = row[B];
        }
        return;
    }
    for (int32_t x = 0; x < width; ++x, row += Bpp, above += Bpp, out += kBytesPerPixel) {
        out[0] = static_cast<uint8_t>(row[R] - above[R]);
        out[1] = static_cast<uint8_t>(row[G] - above[G]);
        out[2] = static_cast<uint8_t>(row[B] - above[B]);
    }
}

void FilterUpAny(const PixelRows& rows, const uint8_t* row, const uint8_t* above, int32_t width, uint8_t* out) {
    *out++ = 2;
    const size_t step = rows.bytesPerPixel;
    for (int32_t x = 0; x < width; ++x, row += step, out += kBytesPerPixel) {
        out[0] = static_cast<uint8_t>(row[rows.red] - (above ? above[rows.red] : 0));
        out[1] = static_cast<uint8_t>(row[rows.green] - (above ? above[rows.green] : 0));
        out[2] = static_cast<uint8_t>(row[rows.blue] - (above ? above[rows.blue] : 0));
        if (above) above += step;
    }
}

using RowFilter = void (*)(const PixelRows&, const uint8_t*, const uint8_t*, int32_t, uint8_t*);

template <size_t Bpp, size_t R, size_t G, size_t B>
void FilterUpAs(const PixelRows&, const uint8_t* row, const uint8_t* above, int32_t width, uint8_t* out) {
    FilterUpFixed<Bpp, R, G, B>(row, above, width, out);
}

RowFilter FilterFor(const PixelRows& rows) {
    const auto is = [&](int bpp, int r, int g, int b) {
        return rows.bytesPerPixel == bpp && rows.red == r && rows.green == g && rows.blue == b;
    };
    // 0x??RRGGBB in either byte order, and packed 24-bit BGR.
    if (is(4, 2, 1, 0)) return FilterUpAs<4, 2, 1, 0>;
    if (is(4, 1, 2, 3)) return FilterUpAs<4, 1, 2, 3>;
    if (is(3, 2, 1, 0)) return FilterUpAs<3, 2, 1, 0>;
    return FilterUpAny;
}

// One worker's compressor and row buffer, kept from stripe to stripe and
// from picture to picture: setting deflate up anew for each stripe cost more
// than a tenth of the encoding in fresh pages. Allocates without throwing: a
// worker thread must not end the process when memory runs out; its stripes
// then fail.
class StripeEncoder {
public:
    StripeEncoder() { ready_ = deflateInit2(&z_, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, kDeflateStrategy) == Z_OK; }
    ~StripeEncoder() {
        if (ready_) deflateEnd(&z_);
    }
    StripeEncoder(const StripeEncoder&) = delete;
    StripeEncoder& operator=(const StripeEncoder&) = delete;

    void Encode(const PixelRows& rows, RowFilter filter, int32_t width, Stripe& stripe) {
        stripe.ok = false;
        const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel + 1;
        if (!ready_ || deflateReset(&z_) != Z_OK || !Fit(filtered_, filteredCapacity_, rowBytes)) return;
        stripe.filteredBytes = rowBytes * static_cast<size_t>(stripe.rowCount);
        // Room for the worst case plus the flush marker, so deflate never
        // runs out of output space; left uninitialised, deflate writes it.
        if (!Fit(stripe.deflated, stripe.capacity, deflateBound(&z_, stripe.filteredBytes) + 16)) return;
        z_.next_out = stripe.deflated.get();
        z_.avail_out = static_cast<uInt>(stripe.capacity);

        uLong adler = adler32(0, nullptr, 0);
        bool ok = true;
        for (int32_t r = 0; r < stripe.rowCount && ok; ++r) {
            const size_t y = static_cast<size_t>(stripe.firstRow + r);
            const uint8_t* row = rows.data + y * rows.stride;
            filter(rows, row, y > 0 ? row - rows.stride : nullptr, width, filtered_.get());
            adler = adler32(adler, filtered_.get(), static_cast<uInt>(rowBytes));
            z_.next_in = filtered_.get();
            z_.avail_in = static_cast<uInt>(rowBytes);
            const bool lastRow = r + 1 == stripe.rowCount;
            const int flush = !lastRow ? Z_NO_FLUSH : (stripe.last ? Z_FINISH : Z_FULL_FLUSH);
            const int rc = deflate(&z_, flush);
            ok = z_.avail_in == 0 && (rc == Z_OK || rc == Z_STREAM_END) && (flush != Z_FINISH || rc == Z_STREAM_END);
        }
        stripe.size = static_cast<size_t>(z_.next_out - stripe.deflated.get());
        stripe.adler = adler;
        stripe.ok = ok;
    }

private:
    std::unique_ptr<uint8_t[]> filtered_;
    size_t filteredCapacity_ = 0;
    z_stream z_{};
    bool ready_ = false;
};

// Worker threads that wait between pictures. Each job is run by every
// worker and by the caller at once, each with its own index; Run returns
// when all of them are done.
class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (pthread_t t : threads_) pthread_join(t, nullptr);
    }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts workers up to `count`; fewer when no more threads can be had:
    // those there are do all the work. Their stacks are small, as deflate
    // needs little: kept for the whole run, the default 8 MiB each would hold
    // address space that a process under a limit needs for other things.
    void Grow(size_t count) {
        if (threads_.capacity() < count) {
            try {
                threads_.reserve(count);
            } catch (const std::bad_alloc&) {
                return;
            }
        }
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0) return;
        pthread_attr_setstacksize(&attributes, kWorkerStack);
        while (threads_.size() < count) {
            try {
                starts_.push_back(Start{this, threads_.size() + 1});  // the caller is 0
            } catch (const std::bad_alloc&) {
                break;
            }
            pthread_t thread;
            if (pthread_create(&thread, &attributes, &WorkerPool::Enter, &starts_.back()) != 0) {
                starts_.pop_back();
                break;
            }
            threads_.push_back(thread);
        }
        pthread_attr_destroy(&attributes);
    }
    size_t Participants() const { return threads_.size() + 1; }

    void Run(const std::function<void(size_t)>& job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            busy_ = threads_.size();
            ++generation_;
        }
        wake_.notify_all();
        job(0);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    static constexpr size_t kWorkerStack = 256 * 1024;
    struct Start {
        WorkerPool* pool;
        size_t index;
    };
    static void* Enter(void* start) {
        const auto* s = static_cast<const Start*>(start);
        s->pool->Serve(s->index);
        return nullptr;
    }

    void Serve(size_t index) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            const std::function<void(size_t)>* job = job_;
            lock.unlock();
            (*job)(index);
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<pthread_t> threads_;
    std::deque<Start> starts_;  // each worker's stays where it is as more are added
    const std::function<void(size_t)>* job_ = nullptr;
    uint64_t generation_ = 0;
    size_t busy_ = 0;
    bool stopping_ = false;
};

}  // namespace

struct Encoder::Impl {
    WorkerPool pool;
    std::vector<std::unique_ptr<StripeEncoder>> encoders;  // one a participant, made on its first job
    std::vector<Stripe> stripes;                           // kept beyond `count` for a larger picture
    size_t count = 0;
    uint8_t header[2] = {0x78, 0x5E};  // 32 K window, deflate, "fast" level; a multiple of 31
    uint8_t trailer[4] = {};
};

Encoder::Encoder() : impl_(std::make_unique<Impl>()) {}
Encoder::~Encoder() = default;

bool Encoder::Encode(int32_t width, int32_t height, const PixelRows& rows) {
    Impl& m = *impl_;
    m.count = static_cast<size_t>(std::max<int32_t>(1, (height + kRowsPerStripe - 1) / kRowsPerStripe));
    if (m.stripes.size() < m.count) m.stripes.resize(m.count);
    for (size_t i = 0; i < m.count; ++i) {
        Stripe& s = m.stripes[i];
        s.firstRow = static_cast<int32_t>(i) * kRowsPerStripe;
        s.rowCount = std::min(kRowsPerStripe, height - s.firstRow);
        s.last = i + 1 == m.count;
        s.ok = false;
    }
    m.pool.Grow(std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), m.count) - 1);
    if (m.encoders.size() < m.pool.Participants()) m.encoders.resize(m.pool.Participants());
    // Every participant's compressor at once, whether or not it gets a
    // stripe this time: the memory held stays the same from the first
    // picture on.
    for (auto& encoder : m.encoders)
        if (!encoder) encoder.reset(new (std::nothrow) StripeEncoder);

    // More stripes than workers: on a busy machine the workers that get a
    // core take the stripes of those that wait. A stripe that fails stops
    // the rest.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const RowFilter filter = FilterFor(rows);
    const std::function<void(size_t)> job = [&](size_t participant) {
        std::unique_ptr<StripeEncoder>& encoder = m.encoders[participant];
        for (size_t i = next++; i < m.count && !failed; i = next++) {
            if (!encoder) encoder.reset(new (std::nothrow) StripeEncoder);
            if (encoder) encoder->Encode(rows, filter, width, m.stripes[i]);
            if (!m.stripes[i].ok) failed = true;
        }
    };
    if (m.count == 1) job(0);
    else m.pool.Run(job);
    if (failed) return false;

    uLong adler = m.stripes[0].adler;
    for (size_t i = 1; i < m.count; ++i)
        adler = adler32_combine(adler, m.stripes[i].adler, static_cast<z_off_t>(m.stripes[i].filteredBytes));
    for (int i = 0; i < 4; ++i) m.trailer[i] = static_cast<uint8_t>(adler >> (24 - 8 * i));
    return true;
}

std::vector<Encoder::Piece> Encoder::Stream() const {
    const Impl& m = *impl_;
    std::vector<Piece> pieces;
    pieces.reserve(m.count + 2);
    pieces.push_back({m.header, sizeof m.header});
    for (size_t i = 0; i < m.count; ++i) pieces.push_back({m.stripes[i].deflated.get(), m.stripes[i].size});
    pieces.push_back({m.trailer, sizeof m.trailer});
    return pieces;
}

}  // namespace fw::png
