/*
 * Writes a minidump of the calling process from a forked child. The parent maps one work block,
 * puts the descriptor, fault and limits in it and runs the child under a timeout. The child reads
 * the mappings first, then attaches to the threads and captures registers, then writes the
 * streams, and finally detaches. The stream writer depends on that order, because it finds stacks,
 * modules and memory ranges by looking up the captured registers in the mapping table. Streams are
 * placed at a running file offset, and the header goes in last. On processors other than x86-64
 * the entry point just returns false.
 */
#include "Platform/Process/oPlatformMinidump.h"

#include "Platform/Process/oPlatformCrash.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__x86_64__)

namespace
{
// Everything the writer child holds lives in one mapping made by the system
// call: the child is a copy of a process that crashed, whose allocator's
// locks may be held by a thread that no longer runs in the copy.
constexpr uint32_t s_uMaxThreads = 512;
// Mappings past this count are dropped, so their modules and memory do not appear in the dump.
constexpr uint32_t s_uMaxMappings = 16384;
// Room for the text of the maps file, with one byte of it kept for the terminating zero.
constexpr uint32_t s_uMapsBytes = 4u << 20;
// Largest piece moved by one read and write, and also the bound for a converted module name.
constexpr uint32_t s_uCopyBytes = 256u << 10;
constexpr uint32_t s_uPathBytes = 512;

// One thread's captured state. These objects live in raw mapped memory, so the initialisers below
// do not run there: DumpStopThreads sets the first three fields and DumpWrite the stack range.
struct oSDumpThread
{
    pid_t m_iId = 0;
    // Decides whether registers may be asked for through ptrace and whether the thread must be
    // detached at the end.
    bool m_bAttached = false;
    // Stays all zero when no registers could be read. The stack pointer then reads as 0, which
    // DumpWrite takes as "no stack".
    uint8_t m_au8Context[oMinidumpFormat::ContextSize];
    uint64_t m_u64StackStart = 0;
    uint64_t m_u64StackSize = 0;
};

// One parsed line of the maps file. It holds no copy of the path, only a position in m_acMaps, so
// that text must stay unchanged while the table is in use.
struct oSDumpMapping
{
    // The range is half open: the end is the first address after the mapping.
    uint64_t m_u64Start, m_u64End, m_u64Offset;
    bool m_bRead, m_bWrite;
    uint32_t m_uPath; // offset of the path in the maps text (0: none)
    uint32_t m_uPathLength;
};

// The whole state of one dump, several megabytes, which is why it is mapped rather than put on a
// signal handler's stack. The parent sets the descriptor, fault and limits; the child fills in the
// rest in its own private copy.
struct oSDumpWork
{
    int m_iFd;
    // Set in the child, to its parent's id.
    pid_t m_iProcess;
    oSPlatformMinidumpFault m_oFault;
    oSPlatformMinidumpLimits m_oLimits;
    uint32_t m_uThreads;
    oSDumpThread m_aThreads[s_uMaxThreads];
    uint32_t m_uMappings;
    oSDumpMapping m_aMappings[s_uMaxMappings];
    char m_acMaps[s_uMapsBytes];
    // Shared scratch space for memory chunks and module names. Each use writes it out to the file
    // before the next one fills it.
    uint8_t m_au8Copy[s_uCopyBytes];
    char m_acPath[s_uPathBytes];
};

// Stores a value at a byte offset of a record. The explicit type argument fixes the width written,
// and memcpy avoids any alignment demand. Nothing checks the offset against the record's size, so
// the caller must.
template <class T> void DumpPut(uint8_t* a_pTo, uint32_t a_uAt, T a_Value)
{
    std::memcpy(a_pTo + a_uAt, &a_Value, sizeof(T));
}

// Positioned writes let the callers fill in a list's slots after the data they refer to, without
// moving the descriptor's file position.
bool DumpWriteAt(int a_iFd, const void* a_pData, uint64_t a_u64Size, uint64_t a_u64At)
{
    const auto* p = static_cast<const uint8_t*>(a_pData);
    while (a_u64Size > 0)
    {
        const ssize_t i = ::pwrite(a_iFd, p, a_u64Size, off_t(a_u64At));
        if (i < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, since retrying without progress could loop forever.
        if (i <= 0)
            return false;
        p += i;
        a_u64At += uint64_t(i);
        a_u64Size -= uint64_t(i);
    }
    return true;
}

// Copies the process's memory [a_u64From, + a_u64Size) into the file at
// a_u64At; what cannot be read is written as zeros.
bool DumpCopyMemory(oSDumpWork& a_rWork, uint64_t a_u64From, uint64_t a_u64Size, uint64_t a_u64At)
{
    while (a_u64Size > 0)
    {
        // For a size of 600 KiB the chunks are 256, 256 and 88 KiB. A size of 0 writes nothing and
        // succeeds, which threads without a stack rely on.
        const uint64_t u64Chunk = a_u64Size < s_uCopyBytes ? a_u64Size : s_uCopyBytes;
        iovec oLocal{a_rWork.m_au8Copy, size_t(u64Chunk)};
        iovec oRemote{reinterpret_cast<void*>(a_u64From), size_t(u64Chunk)};
        const ssize_t iRead = ::process_vm_readv(a_rWork.m_iProcess, &oLocal, 1, &oRemote, 1, 0);
        const uint64_t u64Read = iRead > 0 ? uint64_t(iRead) : 0;
        // A failed read counts as 0 bytes. Zero filling also removes what the previous chunk left
        // in the buffer.
        if (u64Read < u64Chunk)
            std::memset(a_rWork.m_au8Copy + u64Read, 0, size_t(u64Chunk - u64Read));
        if (!DumpWriteAt(a_rWork.m_iFd, a_rWork.m_au8Copy, u64Chunk, a_u64At))
            return false;
        // Advances by the whole chunk even after a short read, so file positions keep matching
        // addresses. Only a failed write ends the copy early.
        a_u64From += u64Chunk;
        a_u64At += u64Chunk;
        a_u64Size -= u64Chunk;
    }
    return true;
}

// Reads lowercase hex digits and leaves the pointer on the first other character: "7f3a-" gives
// 0x7f3a with the pointer at '-'. With no digit the result is 0 and the pointer does not move, so
// callers check the separator themselves.
uint64_t DumpHex(const char*& a_rp)
{
    uint64_t u = 0;
    for (;; ++a_rp)
    {
        const char c = *a_rp;
        if (c >= '0' && c <= '9')
            u = u * 16 + uint64_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            u = u * 16 + uint64_t(c - 'a' + 10);
        else
            return u;
    }
}

// The process's mappings from its maps file: "start-end perms offset dev
// inode path". A line that does not read so is left out.
void DumpReadMappings(oSDumpWork& a_rWork)
{
    // Set before the open, so that a failure leaves an empty table. The dump is then still
    // written, but without stacks, modules or memory ranges.
    a_rWork.m_uMappings = 0;
    char acName[64];
    oSPlatformSafeText oName{acName, sizeof(acName)};
    oName.Append("/proc/");
    oName.AppendUnsigned(uint64_t(a_rWork.m_iProcess));
    oName.Append("/maps");
    const int iMaps = ::open(acName, O_RDONLY | O_CLOEXEC);
    if (iMaps < 0)
        return;
    uint32_t uLength = 0;
    // Reads until end of file, because one read of a /proc file may return only part of it. The
    // condition keeps a byte free for the zero that strchr and the loop below need.
    while (uLength + 1 < s_uMapsBytes)
    {
        const ssize_t i = ::read(iMaps, a_rWork.m_acMaps + uLength, s_uMapsBytes - 1 - uLength);
        if (i < 0 && errno == EINTR)
            continue;
        if (i <= 0)
            break;
        uLength += uint32_t(i);
    }
    ::close(iMaps);
    a_rWork.m_acMaps[uLength] = 0;
    const char* p = a_rWork.m_acMaps;
    while (*p && a_rWork.m_uMappings < s_uMaxMappings)
    {
        const char* pLineEnd = std::strchr(p, '\n');
        if (!pLineEnd)
            break; // a cut last line
        oSDumpMapping& r = a_rWork.m_aMappings[a_rWork.m_uMappings];
        r.m_u64Start = DumpHex(p);
        // The separator is checked and stepped over in one go. On a mismatch the table slot is
        // simply reused by the next line, since the count has not been raised yet.
        if (*p++ != '-')
        {
            p = pLineEnd + 1;
            continue;
        }
        r.m_u64End = DumpHex(p);
        // At least five characters must remain for the four permission letters and the space after
        // them, which are skipped as a block below. Empty and reversed ranges are refused here, so
        // later size subtractions cannot wrap.
        if (*p++ != ' ' || pLineEnd - p < 5 || r.m_u64End <= r.m_u64Start)
        {
            p = pLineEnd + 1;
            continue;
        }
        r.m_bRead = p[0] == 'r';
        r.m_bWrite = p[1] == 'w';
        p += 5;
        r.m_u64Offset = DumpHex(p);
        // Device and inode, then the path (when there is one).
        for (int iField = 0; iField < 2 && p < pLineEnd; ++iField)
        {
            while (p < pLineEnd && *p == ' ')
                ++p;
            while (p < pLineEnd && *p != ' ')
                ++p;
        }
        while (p < pLineEnd && *p == ' ')
            ++p;
        // The path runs to the end of the line, so one containing spaces stays whole. 0 can stand
        // for "none" because the text at position 0 is always the first line's address.
        r.m_uPath = p < pLineEnd ? uint32_t(p - a_rWork.m_acMaps) : 0;
        r.m_uPathLength = p < pLineEnd ? uint32_t(pLineEnd - p) : 0;
        ++a_rWork.m_uMappings;
        p = pLineEnd + 1;
    }
}

// Compares lengths first, since the path in the text ends at a newline and not at a zero.
bool DumpPathIs(const oSDumpWork& a_rWork, const oSDumpMapping& a_rMapping, const char* a_pName)
{
    const size_t u = std::strlen(a_pName);
    return a_rMapping.m_uPathLength == u && std::memcmp(a_rWork.m_acMaps + a_rMapping.m_uPath, a_pName, u) == 0;
}

// Two mappings without a path compare as equal, so callers must start from one that has a path.
bool DumpSamePath(const oSDumpWork& a_rWork, const oSDumpMapping& a_rA, const oSDumpMapping& a_rB)
{
    return a_rA.m_uPathLength == a_rB.m_uPathLength &&
           std::memcmp(a_rWork.m_acMaps + a_rA.m_uPath, a_rWork.m_acMaps + a_rB.m_uPath, a_rA.m_uPathLength) == 0;
}

// A linear search; null when the address lies in no known mapping, as with a corrupt stack
// pointer.
const oSDumpMapping* DumpMappingAt(const oSDumpWork& a_rWork, uint64_t a_u64Address)
{
    for (uint32_t i = 0; i < a_rWork.m_uMappings; ++i)
        if (a_u64Address >= a_rWork.m_aMappings[i].m_u64Start && a_u64Address < a_rWork.m_aMappings[i].m_u64End)
            return &a_rWork.m_aMappings[i];
    return nullptr;
}

// Mappings the dump's memory takes: readable, not the kernel's own, within
// the mapping limit.
bool DumpTakesMemory(const oSDumpWork& a_rWork, const oSDumpMapping& a_rMapping)
{
    // A mapping exactly as large as the limit is still taken.
    if (!a_rMapping.m_bRead || a_rMapping.m_u64End - a_rMapping.m_u64Start > a_rWork.m_oLimits.m_u64MappingMemory)
        return false;
    // These are recognised by the bracketed names the kernel prints in place of a path.
    return !DumpPathIs(a_rWork, a_rMapping, "[vvar]") && !DumpPathIs(a_rWork, a_rMapping, "[vsyscall]") &&
           !DumpPathIs(a_rWork, a_rMapping, "[vvar_vclock]");
}

// The AMD64 CONTEXT record of the registers.
void DumpContext(uint8_t* a_pTo, const user_regs_struct& a_rRegs, const void* a_pFxSave)
{
    std::memset(a_pTo, 0, oMinidumpFormat::ContextSize);
    DumpPut<uint32_t>(a_pTo, 48, 0x10000Fu); // AMD64: control, integer, segments, floating point
    DumpPut<uint16_t>(a_pTo, 56, uint16_t(a_rRegs.cs));
    DumpPut<uint16_t>(a_pTo, 58, uint16_t(a_rRegs.ds));
    DumpPut<uint16_t>(a_pTo, 60, uint16_t(a_rRegs.es));
    DumpPut<uint16_t>(a_pTo, 62, uint16_t(a_rRegs.fs));
    DumpPut<uint16_t>(a_pTo, 64, uint16_t(a_rRegs.gs));
    DumpPut<uint16_t>(a_pTo, 66, uint16_t(a_rRegs.ss));
    DumpPut<uint32_t>(a_pTo, 68, uint32_t(a_rRegs.eflags));
    // The order is that of the record, not of user_regs_struct. The stack pointer is at index 4,
    // so it lands at 120 + 8 * 4 = 152, which is ContextRspOffset; reordering this list would
    // break the stack lookup.
    const unsigned long long aGprs[] = {a_rRegs.rax, a_rRegs.rcx, a_rRegs.rdx, a_rRegs.rbx, a_rRegs.rsp, a_rRegs.rbp,
                                        a_rRegs.rsi, a_rRegs.rdi, a_rRegs.r8,  a_rRegs.r9,  a_rRegs.r10, a_rRegs.r11,
                                        a_rRegs.r12, a_rRegs.r13, a_rRegs.r14, a_rRegs.r15};
    for (uint32_t i = 0; i < 16; ++i)
        DumpPut<uint64_t>(a_pTo, 120 + 8 * i, uint64_t(aGprs[i]));
    DumpPut<uint64_t>(a_pTo, oMinidumpFormat::ContextRipOffset, uint64_t(a_rRegs.rip));
    if (a_pFxSave)
    {
        // The 512 bytes are an FXSAVE image, the layout of both the signal frame's and ptrace's
        // floating-point state. MXCSR is at byte 24 of it, and the record wants a second copy near
        // its start.
        std::memcpy(a_pTo + 256, a_pFxSave, 512);
        uint32_t uMxCsr = 0;
        std::memcpy(&uMxCsr, static_cast<const uint8_t*>(a_pFxSave) + 24, 4);
        DumpPut<uint32_t>(a_pTo, 52, uMxCsr);
    }
}

// Converts the signal's register array to the ptrace layout so that DumpContext can serve both.
// The pointers in it stay valid in the child, whose address space is a copy of the crashed
// process's.
void DumpContextOfSignal(uint8_t* a_pTo, const ucontext_t& a_rContext)
{
    const greg_t* g = a_rContext.uc_mcontext.gregs;
    user_regs_struct oRegs;
    // ds, es and ss are not filled in below, so they come out as zero.
    std::memset(&oRegs, 0, sizeof(oRegs));
    oRegs.rax = uint64_t(g[REG_RAX]);
    oRegs.rcx = uint64_t(g[REG_RCX]);
    oRegs.rdx = uint64_t(g[REG_RDX]);
    oRegs.rbx = uint64_t(g[REG_RBX]);
    oRegs.rsp = uint64_t(g[REG_RSP]);
    oRegs.rbp = uint64_t(g[REG_RBP]);
    oRegs.rsi = uint64_t(g[REG_RSI]);
    oRegs.rdi = uint64_t(g[REG_RDI]);
    oRegs.r8 = uint64_t(g[REG_R8]);
    oRegs.r9 = uint64_t(g[REG_R9]);
    oRegs.r10 = uint64_t(g[REG_R10]);
    oRegs.r11 = uint64_t(g[REG_R11]);
    oRegs.r12 = uint64_t(g[REG_R12]);
    oRegs.r13 = uint64_t(g[REG_R13]);
    oRegs.r14 = uint64_t(g[REG_R14]);
    oRegs.r15 = uint64_t(g[REG_R15]);
    oRegs.rip = uint64_t(g[REG_RIP]);
    oRegs.eflags = uint64_t(g[REG_EFL]);
    // CSGSFS: cs in bits 0-15, gs 16-31, fs 32-47.
    const uint64_t u64Segments = uint64_t(g[REG_CSGSFS]);
    oRegs.cs = u64Segments & 0xFFFF;
    oRegs.gs = (u64Segments >> 16) & 0xFFFF;
    oRegs.fs = (u64Segments >> 32) & 0xFFFF;
    DumpContext(a_pTo, oRegs, a_rContext.uc_mcontext.fpregs);
}

// Stops each thread of the process and reads its registers; the faulting
// thread's come from its signal context when there is one.
void DumpStopThreads(oSDumpWork& a_rWork)
{
    // Reset first, so that a failed open gives an empty thread list rather than a failed dump.
    a_rWork.m_uThreads = 0;
    char acName[64];
    oSPlatformSafeText oName{acName, sizeof(acName)};
    oName.Append("/proc/");
    oName.AppendUnsigned(uint64_t(a_rWork.m_iProcess));
    oName.Append("/task");
    const int iTasks = ::open(acName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iTasks < 0)
        return;
    alignas(8) char acEntries[8192];
    for (;;)
    {
        // The raw system call fills a buffer on the stack, whereas opendir would allocate. 0 means
        // the end of the directory and a negative result an error; both end the listing.
        const long iBytes = ::syscall(SYS_getdents64, iTasks, acEntries, sizeof(acEntries));
        if (iBytes <= 0)
            break;
        for (long iAt = 0; iAt < iBytes;)
        {
            uint16_t uRecord = 0;
            // In a directory record the length is a 16-bit value at byte 16 and the name starts at
            // byte 19, after the type byte.
            std::memcpy(&uRecord, acEntries + iAt + 16, sizeof(uRecord));
            const char* pName = acEntries + iAt + 19;
            // Moved on before the checks below, so that a skipped entry cannot repeat forever.
            iAt += uRecord;
            // The digit test drops "." and "..". Threads beyond the table's size are neither
            // stopped nor listed.
            if (pName[0] < '0' || pName[0] > '9' || a_rWork.m_uThreads >= s_uMaxThreads)
                continue;
            pid_t iId = 0;
            for (const char* p = pName; *p >= '0' && *p <= '9'; ++p)
                iId = iId * 10 + pid_t(*p - '0');
            oSDumpThread& r = a_rWork.m_aThreads[a_rWork.m_uThreads++];
            r.m_iId = iId;
            r.m_bAttached = false;
            std::memset(r.m_au8Context, 0, sizeof(r.m_au8Context));
            // With a signal context at hand ptrace's registers are not used: they would show the
            // thread waiting inside the handler, not where it faulted.
            const bool bFaulting = iId == a_rWork.m_oFault.m_iThread && a_rWork.m_oFault.m_pContext;
            if (::ptrace(PTRACE_ATTACH, iId, nullptr, nullptr) == 0)
            {
                int iStatus = 0;
                // Attaching only requests the stop, and registers can be read only once it has
                // happened. __WALL is needed because threads made by clone are otherwise not
                // waited for.
                while (::waitpid(iId, &iStatus, __WALL) < 0 && errno == EINTR)
                {
                }
                r.m_bAttached = true;
            }
            // Does not depend on the attach, so the faulting thread keeps its registers even if
            // tracing is refused.
            if (bFaulting)
                DumpContextOfSignal(r.m_au8Context, *static_cast<const ucontext_t*>(a_rWork.m_oFault.m_pContext));
            else if (r.m_bAttached)
            {
                user_regs_struct oRegs;
                user_fpregs_struct oFloat;
                std::memset(&oRegs, 0, sizeof(oRegs));
                // Missing floating-point state costs only that part of the record; the general
                // registers are still stored.
                const bool bFloat = ::ptrace(PTRACE_GETFPREGS, iId, nullptr, &oFloat) == 0;
                if (::ptrace(PTRACE_GETREGS, iId, nullptr, &oRegs) == 0)
                    DumpContext(r.m_au8Context, oRegs, bFloat ? &oFloat : nullptr);
            }
        }
    }
    ::close(iTasks);
}

// Runs after a failed write as well, so that the traced threads continue either way.
void DumpResumeThreads(oSDumpWork& a_rWork)
{
    for (uint32_t i = 0; i < a_rWork.m_uThreads; ++i)
        if (a_rWork.m_aThreads[i].m_bAttached)
            ::ptrace(PTRACE_DETACH, a_rWork.m_aThreads[i].m_iId, nullptr, nullptr);
}

// Reads one 64-bit register back out of a finished context record, by its byte offset.
uint64_t DumpContextValue(const oSDumpThread& a_rThread, uint32_t a_uOffset)
{
    uint64_t u = 0;
    std::memcpy(&u, a_rThread.m_au8Context + a_uOffset, sizeof(u));
    return u;
}

// UTF-8 to UTF-16, as the format's strings are: into a_pTo, at most
// a_uCapacity units; answers the units written. A broken sequence gives
// U+FFFD.
uint32_t DumpUtf16(const char* a_pText, uint32_t a_uLength, uint16_t* a_pTo, uint32_t a_uCapacity)
{
    uint32_t uOut = 0;
    // Two units must be free before each character, because it may need a surrogate pair. The text
    // is cut between characters, never inside a pair.
    for (uint32_t i = 0; i < a_uLength && uOut + 2 <= a_uCapacity;)
    {
        const auto c = uint8_t(a_pText[i]);
        // A byte that can start no sequence keeps this value and uses up one byte.
        uint32_t uCode = 0xFFFD, uMore = 0;
        if (c < 0x80)
            uCode = c;
        else if ((c & 0xE0) == 0xC0)
            uCode = c & 0x1F, uMore = 1;
        else if ((c & 0xF0) == 0xE0)
            uCode = c & 0x0F, uMore = 2;
        else if ((c & 0xF8) == 0xF0)
            uCode = c & 0x07, uMore = 3;
        ++i;
        for (uint32_t k = 0; k < uMore; ++k, ++i)
        {
            // The offending byte is not consumed and is decoded next as a start of its own: C3 41
            // gives U+FFFD and then 'A'.
            if (i >= a_uLength || (uint8_t(a_pText[i]) & 0xC0) != 0x80)
            {
                uCode = 0xFFFD;
                break;
            }
            uCode = (uCode << 6) | (uint8_t(a_pText[i]) & 0x3F);
        }
        if (uCode > 0x10FFFF || (uCode >= 0xD800 && uCode <= 0xDFFF))
            uCode = 0xFFFD;
        if (uCode >= 0x10000)
        {
            // U+1F600 leaves 0xF600 here; its upper bits 0x3D give 0xD83D and its lower ten bits
            // 0x200 give 0xDE00.
            uCode -= 0x10000;
            a_pTo[uOut++] = uint16_t(0xD800 + (uCode >> 10));
            a_pTo[uOut++] = uint16_t(0xDC00 + (uCode & 0x3FF));
        }
        else
            a_pTo[uOut++] = uint16_t(uCode);
    }
    return uOut;
}

// Lays the streams out one after another and writes them; the memory list's
// ranges come last.
bool DumpWrite(oSDumpWork& a_rWork)
{
    using namespace oMinidumpFormat;
    const int iFd = a_rWork.m_iFd;
    constexpr uint32_t uStreams = 5;
    // Space for the header and directory: 32 + 5 * 12 = 92 bytes, rounded up to 96, where the
    // first stream starts.
    uint64_t u64At = 32 + uStreams * 12;
    u64At = (u64At + 7) & ~7ull;
    struct oSStream
    {
        // Directory positions have 32 bits. The bulk memory therefore follows everything else, as
        // only its list carries a 64-bit file position.
        uint32_t m_uType, m_uSize, m_uRva;
    } aStreams[uStreams];

    // System information.
    uint8_t au8System[56];
    std::memset(au8System, 0, sizeof(au8System));
    DumpPut<uint16_t>(au8System, 0, ArchitectureAmd64);
    {
        cpu_set_t oCpus;
        // The raw call returns how many bytes of the mask it filled, and only those are counted.
        // On an error the loop does not run and the count stays 0.
        const long iBytes = ::syscall(SYS_sched_getaffinity, 0, sizeof(oCpus), &oCpus);
        uint32_t uCount = 0;
        for (long i = 0; i < iBytes; ++i)
            uCount += uint32_t(__builtin_popcount(reinterpret_cast<const uint8_t*>(&oCpus)[i]));
        au8System[6] = uint8_t(uCount > 255 ? 255 : uCount);
    }
    utsname oName;
    if (::uname(&oName) == 0)
    {
        const char* p = oName.release;
        uint32_t auVersion[3] = {0, 0, 0};
        // A release of "6.8.0-45-generic" gives 6, 8 and 0. Parsing stays put at any other
        // character, so "5.10-rc1" gives 5, 10 and 0.
        for (uint32_t& rPart : auVersion)
        {
            while (*p >= '0' && *p <= '9')
                rPart = rPart * 10 + uint32_t(*p++ - '0');
            if (*p == '.')
                ++p;
        }
        DumpPut<uint32_t>(au8System, 8, auVersion[0]);
        DumpPut<uint32_t>(au8System, 12, auVersion[1]);
        DumpPut<uint32_t>(au8System, 16, auVersion[2]);
    }
    DumpPut<uint32_t>(au8System, 20, PlatformLinux);
    // The service-pack text readers look for: an empty string after the record.
    DumpPut<uint32_t>(au8System, 24, uint32_t(u64At + sizeof(au8System)));
    aStreams[0] = {SystemInfoStream, sizeof(au8System), uint32_t(u64At)};
    const uint8_t au8NoText[8] = {};
    if (!DumpWriteAt(iFd, au8System, sizeof(au8System), u64At) ||
        !DumpWriteAt(iFd, au8NoText, sizeof(au8NoText), u64At + sizeof(au8System)))
        return false;
    u64At += sizeof(au8System) + sizeof(au8NoText);

    // Threads: the list, then each thread's context and stack.
    const uint32_t uThreads = a_rWork.m_uThreads;
    const uint64_t u64ListAt = u64At;
    // A 32-bit count followed by 48-byte records: 3 threads take 4 + 3 * 48 = 148 bytes. The slots
    // are reserved now and filled in below, once each thread's context and stack have a position.
    aStreams[1] = {ThreadListStream, 4 + uThreads * ThreadSize, uint32_t(u64ListAt)};
    u64At += 4 + uint64_t(uThreads) * ThreadSize;
    u64At = (u64At + 15) & ~15ull;
    if (!DumpWriteAt(iFd, &uThreads, 4, u64ListAt))
        return false;
    // 0 stands for "not found", since position 0 belongs to the header.
    uint64_t u64FaultContext = 0;
    for (uint32_t i = 0; i < uThreads; ++i)
    {
        oSDumpThread& r = a_rWork.m_aThreads[i];
        const uint64_t u64Context = u64At;
        if (!DumpWriteAt(iFd, r.m_au8Context, ContextSize, u64Context))
            return false;
        u64At += ContextSize;
        if (r.m_iId == a_rWork.m_oFault.m_iThread)
            u64FaultContext = u64Context;
        // The stack: from the red zone below the stack pointer to the end of
        // its mapping.
        const uint64_t u64Rsp = DumpContextValue(r, ContextRspOffset);
        r.m_u64StackStart = r.m_u64StackSize = 0;
        if (const oSDumpMapping* pStack = u64Rsp ? DumpMappingAt(a_rWork, u64Rsp) : nullptr)
        {
            // When the 128 bytes would reach below the mapping they are cut: with a mapping from
            // 0x70001000 and a stack pointer of 0x70001040 the copy starts at 0x70001000.
            const uint64_t u64Start = u64Rsp - 128 >= pStack->m_u64Start ? u64Rsp - 128 : pStack->m_u64Start;
            uint64_t u64Size = pStack->m_u64End - u64Start;
            // Cutting the size keeps the end nearest the stack pointer, the innermost frames, and
            // drops the oldest callers.
            if (u64Size > oSPlatformMinidumpLimits::StackLimit)
                u64Size = oSPlatformMinidumpLimits::StackLimit;
            r.m_u64StackStart = u64Start;
            r.m_u64StackSize = u64Size;
        }
        const uint64_t u64Stack = u64At;
        if (!DumpCopyMemory(a_rWork, r.m_u64StackStart, r.m_u64StackSize, u64Stack))
            return false;
        u64At += r.m_u64StackSize;
        u64At = (u64At + 15) & ~15ull;
        uint8_t au8Thread[ThreadSize];
        std::memset(au8Thread, 0, sizeof(au8Thread));
        DumpPut<uint32_t>(au8Thread, 0, uint32_t(r.m_iId));
        DumpPut<uint64_t>(au8Thread, 24, r.m_u64StackStart);
        DumpPut<uint32_t>(au8Thread, 32, uint32_t(r.m_u64StackSize));
        DumpPut<uint32_t>(au8Thread, 36, uint32_t(u64Stack));
        DumpPut<uint32_t>(au8Thread, 40, ContextSize);
        DumpPut<uint32_t>(au8Thread, 44, uint32_t(u64Context));
        if (!DumpWriteAt(iFd, au8Thread, ThreadSize, u64ListAt + 4 + uint64_t(i) * ThreadSize))
            return false;
    }

    // The exception.
    {
        uint8_t au8Exception[168];
        std::memset(au8Exception, 0, sizeof(au8Exception));
        const oSPlatformMinidumpFault& rFault = a_rWork.m_oFault;
        // Readers of Linux dumps take the code for the signal and the flags
        // for its si_code; the report's code is the one parameter.
        DumpPut<uint32_t>(au8Exception, 0, uint32_t(rFault.m_iThread));
        DumpPut<uint32_t>(au8Exception, 8, uint32_t(rFault.m_iSignal));
        DumpPut<uint32_t>(au8Exception, 12, uint32_t(rFault.m_iSignalCode));
        DumpPut<uint64_t>(au8Exception, 24, uint64_t(reinterpret_cast<uintptr_t>(rFault.m_pAddress)));
        DumpPut<uint32_t>(au8Exception, 32, 1);
        DumpPut<uint64_t>(au8Exception, 40, uint64_t(rFault.m_uCode));
        // Size and position are both zero when the faulting thread is not in the list.
        DumpPut<uint32_t>(au8Exception, 160, u64FaultContext ? ContextSize : 0);
        DumpPut<uint32_t>(au8Exception, 164, uint32_t(u64FaultContext));
        aStreams[2] = {ExceptionStream, sizeof(au8Exception), uint32_t(u64At)};
        if (!DumpWriteAt(iFd, au8Exception, sizeof(au8Exception), u64At))
            return false;
        u64At += sizeof(au8Exception);
    }

    // Modules: each file mapped from its offset 0, over all its mappings
    // that follow.
    {
        uint32_t uModules = 0;
        // Counted beforehand because the names are placed after the whole list. The test must
        // match the one in the writing loop below, or records and reserved slots would disagree.
        for (uint32_t i = 0; i < a_rWork.m_uMappings; ++i)
        {
            const oSDumpMapping& r = a_rWork.m_aMappings[i];
            if (r.m_u64Offset == 0 && r.m_uPathLength > 0 && a_rWork.m_acMaps[r.m_uPath] == '/')
                ++uModules;
        }
        const uint64_t u64ModulesAt = u64At;
        aStreams[3] = {ModuleListStream, 4 + uModules * ModuleSize, uint32_t(u64ModulesAt)};
        if (!DumpWriteAt(iFd, &uModules, 4, u64ModulesAt))
            return false;
        u64At += 4 + uint64_t(uModules) * ModuleSize;
        u64At = (u64At + 3) & ~3ull;
        uint32_t uModule = 0;
        for (uint32_t i = 0; i < a_rWork.m_uMappings; ++i)
        {
            const oSDumpMapping& r = a_rWork.m_aMappings[i];
            if (r.m_u64Offset != 0 || r.m_uPathLength == 0 || a_rWork.m_acMaps[r.m_uPath] != '/')
                continue;
            uint64_t u64End = r.m_u64End;
            // With mappings 0x1000-0x2000 at offset 0 and 0x2000-0x5000 at offset 0x1000 of one
            // file, the module ends at 0x5000. Mappings of other files in between are passed over,
            // not taken as the end.
            for (uint32_t k = i + 1; k < a_rWork.m_uMappings; ++k)
            {
                const oSDumpMapping& rNext = a_rWork.m_aMappings[k];
                if (rNext.m_u64Offset == 0 && DumpSamePath(a_rWork, rNext, r))
                    break; // the same file mapped again
                if (DumpSamePath(a_rWork, rNext, r))
                    u64End = rNext.m_u64End;
            }
            auto* pName = reinterpret_cast<uint16_t*>(a_rWork.m_au8Copy + 4);
            // The format's string is a byte length, the units and a zero unit not counted in the
            // length. The capacity leaves room for the length field and that final zero.
            const uint32_t uUnits =
                DumpUtf16(a_rWork.m_acMaps + r.m_uPath, r.m_uPathLength, pName, (s_uCopyBytes - 8) / 2 - 1);
            const uint32_t uBytes = uUnits * 2;
            std::memcpy(a_rWork.m_au8Copy, &uBytes, 4);
            pName[uUnits] = 0;
            const uint64_t u64NameAt = u64At;
            if (!DumpWriteAt(iFd, a_rWork.m_au8Copy, 4 + uBytes + 2, u64NameAt))
                return false;
            u64At += 4 + uBytes + 2;
            u64At = (u64At + 3) & ~3ull;
            uint8_t au8Module[ModuleSize];
            std::memset(au8Module, 0, sizeof(au8Module));
            DumpPut<uint64_t>(au8Module, 0, r.m_u64Start);
            const uint64_t u64Size = u64End - r.m_u64Start;
            DumpPut<uint32_t>(au8Module, 8, uint32_t(u64Size > 0xFFFFFFFFull ? 0xFFFFFFFFull : u64Size));
            DumpPut<uint32_t>(au8Module, 20, uint32_t(u64NameAt));
            if (!DumpWriteAt(iFd, au8Module, ModuleSize, u64ModulesAt + 4 + uint64_t(uModule) * ModuleSize))
                return false;
            ++uModule;
        }
    }

    // Memory, last: the threads' stacks first, then the other writable
    // mappings, then the rest, while the total stays within its limit.
    const auto Pass = [&](const oSDumpMapping& a_rMapping) {
        for (uint32_t i = 0; i < uThreads; ++i)
        {
            const uint64_t u64Rsp = DumpContextValue(a_rWork.m_aThreads[i], ContextRspOffset);
            if (u64Rsp >= a_rMapping.m_u64Start && u64Rsp < a_rMapping.m_u64End)
                return 0;
        }
        return a_rMapping.m_bWrite ? 1 : 2;
    };
    {
        uint64_t u64Count = 0, u64Total = 0;
        // This first round only counts, as the data's position depends on the list's length. Three
        // ranges need 16 + 3 * 16 = 64 bytes of list before the aligned data.
        for (int iPass = 0; iPass < 3; ++iPass)
            for (uint32_t i = 0; i < a_rWork.m_uMappings; ++i)
            {
                const oSDumpMapping& r = a_rWork.m_aMappings[i];
                if (Pass(r) != iPass || !DumpTakesMemory(a_rWork, r))
                    continue;
                const uint64_t u64Size = r.m_u64End - r.m_u64Start;
                // A mapping that does not fit is skipped, and a smaller one later may still be
                // taken: at 3 GiB of a 4 GiB limit, 1.5 GiB is passed over but 0.5 GiB fits.
                if (u64Total + u64Size > a_rWork.m_oLimits.m_u64TotalMemory)
                    continue;
                u64Total += u64Size;
                ++u64Count;
            }
        const uint64_t u64ListAt = u64At;
        const uint64_t u64ListSize = 16 + u64Count * 16;
        aStreams[4] = {Memory64ListStream, uint32_t(u64ListSize), uint32_t(u64ListAt)};
        uint64_t u64DataAt = (u64ListAt + u64ListSize + 15) & ~15ull;
        const uint64_t au64Head[2] = {u64Count, u64DataAt};
        if (!DumpWriteAt(iFd, au64Head, sizeof(au64Head), u64ListAt))
            return false;
        uint64_t u64Entry = 0;
        u64Total = 0;
        // Must choose exactly the mappings counted above, in the same order, so any change to the
        // selection belongs in both loops.
        for (int iPass = 0; iPass < 3; ++iPass)
            for (uint32_t i = 0; i < a_rWork.m_uMappings && u64Entry < u64Count; ++i)
            {
                const oSDumpMapping& r = a_rWork.m_aMappings[i];
                if (Pass(r) != iPass || !DumpTakesMemory(a_rWork, r))
                    continue;
                const uint64_t u64Size = r.m_u64End - r.m_u64Start;
                if (u64Total + u64Size > a_rWork.m_oLimits.m_u64TotalMemory)
                    continue;
                u64Total += u64Size;
                const uint64_t au64Range[2] = {r.m_u64Start, u64Size};
                if (!DumpWriteAt(iFd, au64Range, sizeof(au64Range), u64ListAt + 16 + u64Entry * 16) ||
                    !DumpCopyMemory(a_rWork, r.m_u64Start, u64Size, u64DataAt))
                    return false;
                // No padding between ranges: the list stores only one start position, and readers
                // find each range by adding up the sizes before it.
                u64DataAt += u64Size;
                ++u64Entry;
            }
    }

    // The header and the directory, once every stream stands.
    uint8_t au8Head[32 + uStreams * 12];
    std::memset(au8Head, 0, sizeof(au8Head));
    DumpPut<uint32_t>(au8Head, 0, Signature);
    DumpPut<uint32_t>(au8Head, 4, Version);
    DumpPut<uint32_t>(au8Head, 8, uStreams);
    DumpPut<uint32_t>(au8Head, 12, 32);
    DumpPut<uint32_t>(au8Head, 20, uint32_t(::time(nullptr)));
    DumpPut<uint64_t>(au8Head, 24, 2); // full memory
    for (uint32_t i = 0; i < uStreams; ++i)
    {
        DumpPut<uint32_t>(au8Head, 32 + i * 12, aStreams[i].m_uType);
        DumpPut<uint32_t>(au8Head, 36 + i * 12, aStreams[i].m_uSize);
        DumpPut<uint32_t>(au8Head, 40 + i * 12, aStreams[i].m_uRva);
    }
    return DumpWriteAt(iFd, au8Head, sizeof(au8Head), 0);
}

void DumpInChild(void* a_pWork)
{
    auto& rWork = *static_cast<oSDumpWork*>(a_pWork);
    // The process to dump is the direct parent, so this holds only while the child is forked by
    // that process itself.
    rWork.m_iProcess = ::getppid();
    DumpReadMappings(rWork);
    DumpStopThreads(rWork);
    const bool bWritten = DumpWrite(rWork);
    DumpResumeThreads(rWork);
    // The work block is private to each process, so failure is reported through the exit status.
    // The direct system call leaves without running exit handlers inherited from the crashed
    // process.
    if (!bWritten)
        ::syscall(SYS_exit_group, 1);
}
} // namespace

bool oPlatformWriteMinidump(int a_iFd, const oSPlatformMinidumpFault& a_rFault, const oSPlatformMinidumpLimits& a_rLimits,
                            int a_iTimeoutMs)
{
    if (a_iFd < 0)
        return false;
    // The anonymous pages arrive zeroed and take up memory only when touched, so the large tables
    // cost little for a small process.
    void* pWork = ::mmap(nullptr, sizeof(oSDumpWork), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pWork == MAP_FAILED)
        return false;
    auto* pDump = static_cast<oSDumpWork*>(pWork);
    pDump->m_iFd = a_iFd;
    pDump->m_oFault = a_rFault;
    // Resolved before the fork, as the same call in the child would give the child's own id.
    if (pDump->m_oFault.m_iThread == 0)
        pDump->m_oFault.m_iThread = pid_t(::syscall(SYS_gettid));
    pDump->m_oLimits = a_rLimits;
    // The child stops this process's threads with ptrace: allowed for the
    // time of the dump where the system restricts tracing to ancestors.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    // Blocks until the child ends or its time is up; only then may the tracing permission be
    // withdrawn and the block unmapped.
    const bool bWritten = oPlatformSafeRunForked(&DumpInChild, pDump, a_iTimeoutMs);
    ::prctl(PR_SET_PTRACER, 0, 0, 0, 0);
    ::munmap(pWork, sizeof(oSDumpWork));
    return bWritten;
}

#else

// Keeps callers building unchanged on other processors; they handle the same answer as for a dump
// that failed.
bool oPlatformWriteMinidump(int, const oSPlatformMinidumpFault&, const oSPlatformMinidumpLimits&, int)
{
    return false;
}

#endif
