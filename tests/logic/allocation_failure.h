// Allocations of this thread that fail on demand (the program's operator new
// is replaced in the logic tests), so that a test can walk an operation
// through each allocation it makes and see every road out of a failure.
#pragma once

namespace quorrel::test {

// The next `count` allocations of this thread succeed and the one after
// throws std::bad_alloc; a negative count: none fails.
void FailAllocationAfter(long count);
// Whether the armed failure came; disarms.
bool TakeAllocationFailure();

}  // namespace quorrel::test
