#include "allocation_failure.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace {
thread_local long allocationsLeft = -1;
thread_local bool failed = false;
}  // namespace

namespace quorrel::test {

void FailAllocationAfter(long count) {
    allocationsLeft = count;
    failed = false;
}

bool TakeAllocationFailure() {
    allocationsLeft = -1;
    return std::exchange(failed, false);
}

}  // namespace quorrel::test

void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        failed = true;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Every other plain form goes through the one above, so that whatever the
// code under test allocates is counted, and is freed as it was allocated
// (a sanitizer's own nothrow form beside this delete would not match).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
