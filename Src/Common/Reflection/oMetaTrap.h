#pragma once

// Traps for operations that a type does not support (the engine's
// not-implemented trap) and for operations that must never run (the
// construct or copy of classes that cannot be built empty or copied).
// Reaching either is a programming error: the process writes what was
// reached to the standard error stream and aborts.

[[noreturn]] void oMetaNotImplemented(const char* a_szWhat);
[[noreturn]] void oMetaNeverRun(const char* a_szWhat);
