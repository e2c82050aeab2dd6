/*
 * Holds a regular file's new content in memory, then on Commit writes it over the old from offset
 * zero through one read-write descriptor. Commit reserves room where the filesystem can, saves the
 * old bytes the new content will cover, and writes. A failed write puts those bytes and the old
 * length back, while a shorter content truncates the file and all of it is synced. Commit takes
 * the descriptor out of the object, so it does its work only once.
 */
#include "platform/core/in_place_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fw::files {

namespace {
// Loops until every byte is written, retrying on EINTR; a zero-length or failed write returns
// false with part of the data already written.
bool WriteAllAt(int fd, const char* data, size_t size, off_t at) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

// Reads from offset zero; reaching end of file before `size` bytes counts as failure.
bool ReadAllAt(int fd, std::string& into, size_t size) {
    into.resize(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into.data() + done, size - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

// The file type is checked by name and again on the opened descriptor, so a name swapped for a
// non-regular file in between is refused.
std::unique_ptr<InPlaceFile> InPlaceFile::Open(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    // Read too: the old bytes are put back when the write fails.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return std::unique_ptr<InPlaceFile>(new InPlaceFile(std::move(fd)));
}

InPlaceFile::~InPlaceFile() = default;

void InPlaceFile::Write(const void* data, size_t size) { content_.append(static_cast<const char*>(data), size); }

bool InPlaceFile::Commit() {
    if (!fd_) return false;
    const UniqueFd owned = std::move(fd_);
    const int fd = owned.Get();
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    const size_t oldSize = ok ? static_cast<size_t>(st.st_size) : 0;
    const off_t newSize = static_cast<off_t>(content_.size());
    // Where the filesystem can reserve blocks, no room means no change.
    if (ok && content_.size() > oldSize && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, newSize) != 0)
        ok = errno == EOPNOTSUPP || errno == ENOSYS;
    std::string old;
    // Only the covered bytes are saved: new content of 10 bytes over an old 25 saves 10, and the
    // other 15 are cut by the truncation at the end.
    ok = ok && ReadAllAt(fd, old, content_.size() < oldSize ? content_.size() : oldSize);
    if (ok && !WriteAllAt(fd, content_.data(), content_.size(), 0)) {
        // Put back what was covered, and the old length.
        static_cast<void>(WriteAllAt(fd, old.data(), old.size(), 0) &&
                          ::ftruncate(fd, static_cast<off_t>(oldSize)) == 0);
        ok = false;
    }
    ok = ok && (content_.size() >= oldSize || ::ftruncate(fd, newSize) == 0);
    ok = ok && ::fsync(fd) == 0;
    return ok;
}

}  // namespace fw::files
