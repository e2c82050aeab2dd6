// A file descriptor that closes itself on every road out of its owner's
// scope, an exception from an allocation made after the open included.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace fw {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    ~UniqueFd() { Reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const noexcept { return fd_; }
    explicit operator bool() const noexcept { return fd_ >= 0; }
    // The descriptor is the caller's from now on.
    int Release() noexcept { return std::exchange(fd_, -1); }
    // Closes what is held and holds `fd`. What the close says is not asked
    // for (a write's caller checks with fsync first), and errno stays as the
    // failure before it left it.
    void Reset(int fd = -1) noexcept {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

}  // namespace fw
