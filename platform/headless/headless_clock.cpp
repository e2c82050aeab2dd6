// The headless event loop: a virtual clock, timers, fd watches polled for real.
#include "platform/headless/headless_impl.h"

#include <poll.h>

#include <atomic>

namespace fw::headless {
namespace {
// Unique across backends, so a handle of an old backend never names a new timer.
std::atomic<uint64_t> nextTimerId{1};
}  // namespace

Headless::Headless() : impl_(std::make_unique<Impl>()) {}
Headless::~Headless() = default;

Backend::TimerId Headless::StartTimer(int64_t ms, bool repeat, std::function<void()> fn) {
    if (ms < 1) ms = 1;  // never a timer that is due again at once
    TimerId id = nextTimerId++;
    // due is an absolute virtual time in ms. order is a per-backend sequence number that breaks
    // ties, so timers due at the same moment fire in the order they were started.
    impl_->timers[id] = Impl::PendingTimer{impl_->now + ms, ms, repeat, impl_->nextOrder++, std::move(fn)};
    return id;
}

void Headless::StopTimer(TimerId id) { impl_->timers.erase(id); }

void Headless::Advance(int64_t ms) {
    // A negative ms counts as zero, so virtual time never goes backwards.
    int64_t target = impl_->now + (ms > 0 ? ms : 0);
    // Each pass fires the earliest timer due by target, ties broken by order, and sets now to its
    // due time. A timer that a handler starts fires in the same call if it falls due by target.
    // Example: at now 0 with a 10 ms repeating timer, Advance(25) fires it at 10 and at 20, then
    // leaves now at 25.
    while (!impl_->quitting) {
        auto next = impl_->timers.end();
        for (auto it = impl_->timers.begin(); it != impl_->timers.end(); ++it) {
            if (it->second.due > target) continue;
            if (next == impl_->timers.end() || it->second.due < next->second.due ||
                (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == impl_->timers.end()) break;
        impl_->now = next->second.due;
        auto fn = next->second.fn;  // the handler may stop or restart this timer
        // The entry is rescheduled or erased before fn runs, because fn may stop the timer and
        // erase the entry that next points at.
        if (next->second.repeat) next->second.due += next->second.period;
        else impl_->timers.erase(next);
        fn();
    }
    // After a quit the loop stops firing, but the clock still reaches target.
    if (impl_->now < target) impl_->now = target;
}

int64_t Headless::Elapsed() const { return impl_->now; }

void Headless::SetWallClock(std::chrono::system_clock::time_point t0) { impl_->wallZero = t0; }

std::chrono::system_clock::time_point Headless::Now() {
    return impl_->wallZero + std::chrono::milliseconds(impl_->now);
}

std::chrono::steady_clock::time_point Headless::MonotonicNow() {
    // Counted from the steady clock's epoch plus virtual ms, so SetWallClock never moves it.
    return std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(impl_->now);
}

Backend::WatchId Headless::WatchFd(int fd, FdInterest interest, std::function<void(bool, bool)> fn) {
    WatchId id = impl_->nextWatch++;
    impl_->watches[id] = Impl::Watch{fd, interest, std::move(fn)};
    return id;
}

void Headless::UnwatchFd(WatchId id) { impl_->watches.erase(id); }

bool Headless::RunUntil(const std::function<bool()>& pred, int64_t timeoutMs) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
    auto last = clock::now();
    while (!pred()) {
        auto now = clock::now();
        // At the deadline pred is checked one last time, so a condition that became true during
        // the last pass still counts.
        if (now >= deadline) return pred();
        // The poll set is rebuilt on every pass, because callbacks may add or remove watches.
        std::vector<pollfd> fds;
        std::vector<WatchId> ids;
        for (auto& [id, w] : impl_->watches) {
            short events = static_cast<short>((w.interest.read ? POLLIN : 0) | (w.interest.write ? POLLOUT : 0));
            fds.push_back(pollfd{w.fd, events, 0});
            ids.push_back(id);
        }
        int64_t wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        if (wait > 5) wait = 5;  // short waits, so that timers keep up with real time
        ::poll(fds.data(), fds.size(), static_cast<int>(wait));
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            auto it = impl_->watches.find(ids[i]);
            if (it == impl_->watches.end()) continue;  // an earlier callback removed it
            auto fn = it->second.fn;
            // A hang-up or error counts as readable, so the handler reads and sees the end of file
            // or the error.
            bool readable = fds[i].revents & (POLLIN | POLLHUP | POLLERR);
            bool writable = fds[i].revents & (POLLOUT | POLLERR);
            fn(readable, writable);
        }
        auto after = clock::now();
        Advance(std::chrono::duration_cast<std::chrono::milliseconds>(after - last).count());
        // The sub-millisecond remainder is carried forward. Example: 7.4 ms of real time advances
        // the clock 7 ms and sets last 0.4 ms before after, so that fraction counts on the next
        // pass.
        last = after - (after - last) % std::chrono::milliseconds(1);
    }
    return true;
}

void Headless::SetScript(std::function<void(Headless&)> script) { impl_->script = std::move(script); }
void Headless::SetModalScript(ModalScript script) { impl_->modalScript = std::move(script); }

void Headless::Run(std::function<void()> started) {
    impl_->running = true;
    impl_->quitting = false;
    if (started) started();
    // The script runs only if started did not already quit.
    if (!impl_->quitting && impl_->script) impl_->script(*this);
    impl_->running = false;
}

void Headless::Quit() { impl_->quitting = true; }

bool Headless::Quitting() const { return impl_->quitting; }

}  // namespace fw::headless
