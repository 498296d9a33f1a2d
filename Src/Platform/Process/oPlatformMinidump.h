#pragma once

#include <cstdint>

#include <sys/types.h>

// A full-memory minidump of the calling process, in the public minidump
// format that debuggers read (x86-64 only; elsewhere nothing is written and
// the answer is false). The file holds, after its header and stream
// directory:
//   - system information (processor architecture AMD64, processor count,
//     platform 0x8201 "Linux", the kernel's release numbers);
//   - the thread list: every thread of the process with its registers
//     (a CONTEXT record of 1232 bytes, integer, control, segment and
//     floating-point parts) and a copy of its stack from 128 bytes below its
//     stack pointer to the end of the mapping that holds it, at most
//     StackLimit bytes;
//   - the exception: the faulting thread with its context, as Linux dumps
//     give it (the signal as the code, its si_code as the flags, the address
//     it names), and the exception code the caller gives as its one
//     parameter;
//   - the module list: each file mapped from its offset 0 (base, size over
//     all its mappings, UTF-16 path);
//   - the memory (a 64-bit memory list, last in the file): every readable
//     mapping, those holding a thread's stack first, then the other
//     writable ones, then the rest, within the limits below. Mappings
//     the kernel keeps for itself ([vvar], [vsyscall]) and any larger than
//     the mapping limit are left out (the sanitizers' shadow reserves
//     terabytes that are nothing but zeros); once the total limit would be
//     passed no further mapping is taken. A page that cannot be read is
//     written as zeros.
//
// Safe in a signal handler: the dump is written by a child process forked
// at once (oPlatformSafeRunForked), which stops each thread of the process
// with ptrace while it reads it, allocates nothing (its buffers are mapped
// by the system call), and is given a_iTimeoutMs. The faulting thread waits
// in the handler meanwhile; its registers come from the signal's context
// when one is given (a_rFault.m_pContext), else from ptrace like the
// others'. The process allows the child to trace it (PR_SET_PTRACER) for
// the time of the dump.
struct oSPlatformMinidumpFault
{
    pid_t m_iThread = 0;               // the faulting thread's system id (0: the calling thread)
    const void* m_pContext = nullptr;  // its ucontext_t from the signal handler, or null
    uint32_t m_uCode = 0;              // the exception code of the report
    int32_t m_iSignal = 0;
    int32_t m_iSignalCode = 0;
    const void* m_pAddress = nullptr;  // si_addr
};

struct oSPlatformMinidumpLimits
{
    static constexpr uint64_t StackLimit = 1024 * 1024;
    uint64_t m_u64TotalMemory = 4ull << 30;  // all memory ranges together
    uint64_t m_u64MappingMemory = 1ull << 30; // one mapping
};

// Writes the dump to a_iFd (from its start; the file is not truncated).
// True when the child wrote every stream (a dump whose memory was cut by the
// limits counts as written).
bool oPlatformWriteMinidump(int a_iFd, const oSPlatformMinidumpFault& a_rFault, const oSPlatformMinidumpLimits& a_rLimits,
                            int a_iTimeoutMs);

// The format's fixed values, for readers.
namespace oMinidumpFormat
{
constexpr uint32_t Signature = 0x504D444D; // "MDMP"
constexpr uint32_t Version = 0xA793;
constexpr uint32_t ThreadListStream = 3;
constexpr uint32_t ModuleListStream = 4;
constexpr uint32_t ExceptionStream = 6;
constexpr uint32_t SystemInfoStream = 7;
constexpr uint32_t Memory64ListStream = 9;
constexpr uint32_t ContextSize = 1232;     // the AMD64 CONTEXT record
constexpr uint32_t ContextRipOffset = 248; // its instruction pointer
constexpr uint32_t ContextRspOffset = 152; // its stack pointer
constexpr uint32_t ThreadSize = 48;
constexpr uint32_t ModuleSize = 108;
constexpr uint16_t ArchitectureAmd64 = 9;
constexpr uint32_t PlatformLinux = 0x8201;
} // namespace oMinidumpFormat
