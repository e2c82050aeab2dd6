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

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
