#pragma once

#include <cstdint>

// Collects a child process that nobody waits for, so it does not stay a
// zombie: a detached thread, started by oStartThread (so it gets the thread
// start routine, the crash handler's signal stack included), waits for the
// child to end and then ends itself. a_iProcessId must be a child of this
// process that no one else waits for. False when the thread could not be
// started; the child is then left uncollected.
bool oStartChildReaper(int32_t a_iProcessId);
