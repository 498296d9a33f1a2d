#include "Platform/Process/oPlatformCrash.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const int s_aiCrashSignals[oPlatformCrashSignalCount] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

struct oSCrashHandlerState
{
    oFnPlatformCrashReporter m_pfnReporter = nullptr;
    struct sigaction m_aPrevious[oPlatformCrashSignalCount];
    bool m_bInstalled = false;
};
oSCrashHandlerState s_oCrashHandlerState;
// The system thread id of the thread writing the report; 0 while none is.
std::atomic<pid_t> s_iCrashReportingThread{0};
// How long a thread that faults while another writes the report waits for
// that report to end the process.
constexpr int s_iCrashWaitForReportMs = 120 * 1000;

// The main thread's alternate stack: static, so it exists before any fault.
alignas(16) char s_acCrashStack[256 * 1024];

// Ends the process with the system call itself: the C library's exit paths
// may be intercepted (a leak checker run at _exit changes the status).
[[noreturn]] void CrashExitNow(int a_iCode)
{
    for (;;)
        ::syscall(SYS_exit_group, a_iCode);
}

void CrashRestoreDefaultAndRaise(int a_iSignal)
{
    struct sigaction oDefault;
    std::memset(&oDefault, 0, sizeof(oDefault));
    oDefault.sa_handler = SIG_DFL;
    sigemptyset(&oDefault.sa_mask);
    ::sigaction(a_iSignal, &oDefault, nullptr);
    sigset_t oSet;
    sigemptyset(&oSet);
    sigaddset(&oSet, a_iSignal);
    ::pthread_sigmask(SIG_UNBLOCK, &oSet, nullptr);
    ::raise(a_iSignal);
}

void CrashSignalHandler(int a_iSignal, siginfo_t* a_pInfo, void* a_pContext)
{
    const oFnPlatformCrashReporter pfnReporter = s_oCrashHandlerState.m_pfnReporter;
    if (!pfnReporter)
        CrashExitNow(128 + a_iSignal);
    const pid_t iThread = pid_t(::syscall(SYS_gettid));
    pid_t iReporting = 0;
    if (s_iCrashReportingThread.compare_exchange_strong(iReporting, iThread))
    {
        oSPlatformCrash oCrash;
        oCrash.m_iSignal = a_iSignal;
        oCrash.m_iSignalCode = a_pInfo ? a_pInfo->si_code : 0;
        oCrash.m_pAddress = a_pInfo ? a_pInfo->si_addr : nullptr;
        oCrash.m_iThread = iThread;
        oCrash.m_pContext = a_pContext;
        pfnReporter(oCrash);
    }
    else if (iReporting != iThread)
    {
        // Another thread is writing the report: the process ends when that
        // thread is done, so this one waits rather than ending it half way.
        for (int iWaited = 0; iWaited < s_iCrashWaitForReportMs; iWaited += 50)
        {
            const timespec oStep{0, 50 * 1000000};
            ::nanosleep(&oStep, nullptr);
        }
    }
    // The report is written (or this thread faulted inside it): the
    // system's own handling ends the process.
    CrashRestoreDefaultAndRaise(a_iSignal);
    // A signal that the default action does not end (none of ours) or one
    // raised again while blocked: end here.
    CrashExitNow(128 + a_iSignal);
}
} // namespace

const int* oPlatformCrashSignals()
{
    return s_aiCrashSignals;
}

namespace
{
// A thread's own alternate signal stack: mapped on install; when the thread
// ends, the stack it replaced is put back and the mapping released (unless
// something else replaced it since, which then owns the switch).
struct oSCrashThreadStack
{
    static constexpr size_t s_uSize = 128 * 1024;
    void* m_pStack = nullptr;
    stack_t m_oPrevious{};
    ~oSCrashThreadStack()
    {
        if (!m_pStack)
            return;
        stack_t oCurrent;
        std::memset(&oCurrent, 0, sizeof(oCurrent));
        ::sigaltstack(nullptr, &oCurrent);
        if (oCurrent.ss_sp != m_pStack)
            return;
        if (m_oPrevious.ss_sp == nullptr || (m_oPrevious.ss_flags & SS_DISABLE) != 0)
        {
            std::memset(&m_oPrevious, 0, sizeof(m_oPrevious));
            m_oPrevious.ss_flags = SS_DISABLE;
        }
        ::sigaltstack(&m_oPrevious, nullptr);
        ::munmap(m_pStack, s_uSize);
    }
};
} // namespace

void oPlatformInstallCrashStack()
{
    static thread_local oSCrashThreadStack s_oThreadStack;
    if (s_oThreadStack.m_pStack)
        return;
    stack_t oCurrent;
    std::memset(&oCurrent, 0, sizeof(oCurrent));
    ::sigaltstack(nullptr, &oCurrent);
    // A large enough stack of the thread's own (a sanitizer's, say) stays.
    if ((oCurrent.ss_flags & SS_DISABLE) == 0 && oCurrent.ss_sp != nullptr &&
        oCurrent.ss_size >= oSCrashThreadStack::s_uSize)
        return;
    void* pStack = ::mmap(nullptr, oSCrashThreadStack::s_uSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                          -1, 0);
    if (pStack == MAP_FAILED)
        return;
    stack_t oStack;
    std::memset(&oStack, 0, sizeof(oStack));
    oStack.ss_sp = pStack;
    oStack.ss_size = oSCrashThreadStack::s_uSize;
    if (::sigaltstack(&oStack, nullptr) != 0)
    {
        ::munmap(pStack, oSCrashThreadStack::s_uSize);
        return;
    }
    s_oThreadStack.m_pStack = pStack;
    s_oThreadStack.m_oPrevious = oCurrent;
}

void oPlatformInstallCrashHandler(oFnPlatformCrashReporter a_pfnReporter)
{
    // Load the backtrace machinery now: its first use allocates.
    void* apFrames[4];
    ::backtrace(apFrames, 4);

    stack_t oStack;
    std::memset(&oStack, 0, sizeof(oStack));
    oStack.ss_sp = s_acCrashStack;
    oStack.ss_size = sizeof(s_acCrashStack);
    ::sigaltstack(&oStack, nullptr);

    s_oCrashHandlerState.m_pfnReporter = a_pfnReporter;
    struct sigaction oAction;
    std::memset(&oAction, 0, sizeof(oAction));
    oAction.sa_sigaction = &CrashSignalHandler;
    oAction.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&oAction.sa_mask);
    for (int i = 0; i < oPlatformCrashSignalCount; ++i)
    {
        struct sigaction oPrevious;
        ::sigaction(s_aiCrashSignals[i], &oAction, &oPrevious);
        if (!s_oCrashHandlerState.m_bInstalled)
            s_oCrashHandlerState.m_aPrevious[i] = oPrevious;
    }
    s_oCrashHandlerState.m_bInstalled = true;
    s_iCrashReportingThread.store(0);
}

void oPlatformRemoveCrashHandler()
{
    if (!s_oCrashHandlerState.m_bInstalled)
        return;
    for (int i = 0; i < oPlatformCrashSignalCount; ++i)
        ::sigaction(s_aiCrashSignals[i], &s_oCrashHandlerState.m_aPrevious[i], nullptr);
    s_oCrashHandlerState.m_bInstalled = false;
    s_oCrashHandlerState.m_pfnReporter = nullptr;
}

bool oPlatformIsCrashHandlerInstalled()
{
    return s_oCrashHandlerState.m_bInstalled;
}

// --- Safe services -------------------------------------------------------------

bool oSPlatformSafeText::Append(const char* a_pText)
{
    if (!m_pBuffer || m_uCapacity == 0)
        return false;
    bool bComplete = true;
    for (const char* p = a_pText ? a_pText : ""; *p; ++p)
    {
        if (m_uLength + 1 >= m_uCapacity)
        {
            bComplete = false;
            break;
        }
        m_pBuffer[m_uLength++] = *p;
    }
    m_pBuffer[m_uLength] = 0;
    return bComplete;
}

bool oSPlatformSafeText::AppendUnsigned(uint64_t a_u64Value, uint32_t a_uMinDigits)
{
    char acDigits[24];
    uint32_t uCount = 0;
    do
    {
        acDigits[uCount++] = char('0' + a_u64Value % 10);
        a_u64Value /= 10;
    } while (a_u64Value && uCount < 20);
    while (uCount < a_uMinDigits && uCount < 20)
        acDigits[uCount++] = '0';
    char acText[24];
    for (uint32_t i = 0; i < uCount; ++i)
        acText[i] = acDigits[uCount - 1 - i];
    acText[uCount] = 0;
    return Append(acText);
}

bool oSPlatformSafeText::AppendHex(uint64_t a_u64Value, uint32_t a_uDigits)
{
    char acText[17];
    if (a_uDigits > 16)
        a_uDigits = 16;
    for (uint32_t i = 0; i < a_uDigits; ++i)
        acText[i] = "0123456789ABCDEF"[(a_u64Value >> (4 * (a_uDigits - 1 - i))) & 0xF];
    acText[a_uDigits] = 0;
    return Append(acText);
}

bool oPlatformSafeWrite(int a_iFd, const char* a_pText, size_t a_uLength)
{
    while (a_uLength > 0)
    {
        const ssize_t iWritten = ::write(a_iFd, a_pText, a_uLength);
        if (iWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        a_pText += iWritten;
        a_uLength -= size_t(iWritten);
    }
    return true;
}

bool oPlatformSafeWriteText(int a_iFd, const char* a_pText)
{
    return oPlatformSafeWrite(a_iFd, a_pText, a_pText ? std::strlen(a_pText) : 0);
}

bool oPlatformSafeCopyFile(const char* a_pFrom, const char* a_pTo)
{
    static char s_acCopyBuffer[64 * 1024];
    const int iFrom = ::open(a_pFrom, O_RDONLY | O_CLOEXEC);
    if (iFrom < 0)
        return false;
    const int iTo = ::open(a_pTo, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (iTo < 0)
    {
        ::close(iFrom);
        return false;
    }
    bool bOk = true;
    for (;;)
    {
        const ssize_t iRead = ::read(iFrom, s_acCopyBuffer, sizeof(s_acCopyBuffer));
        if (iRead == 0)
            break;
        if (iRead < 0)
        {
            if (errno == EINTR)
                continue;
            bOk = false;
            break;
        }
        if (!oPlatformSafeWrite(iTo, s_acCopyBuffer, size_t(iRead)))
        {
            bOk = false;
            break;
        }
    }
    ::close(iFrom);
    ::close(iTo);
    return bOk;
}

namespace
{
// One record of getdents64 (the system's layout; the C library does not
// declare it, and readdir may allocate).
struct oSCrashDirEntry
{
    uint64_t m_u64Inode;
    int64_t m_i64Offset;
    unsigned short m_uRecordLength;
    unsigned char m_uType;
    char m_acName[1];
};

// Calls a_rfnVisit(name, type) for every entry of the open folder but "."
// and ".."; false when the folder could not be read to its end.
template<class tFn>
bool CrashForEachEntry(int a_iFolder, tFn&& a_rfnVisit)
{
    alignas(8) char acRecords[4096];
    for (;;)
    {
        const long iRead = ::syscall(SYS_getdents64, a_iFolder, acRecords, sizeof(acRecords));
        if (iRead == 0)
            return true;
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead < 0)
            return false;
        for (long iAt = 0; iAt < iRead;)
        {
            const oSCrashDirEntry* pEntry = reinterpret_cast<const oSCrashDirEntry*>(acRecords + iAt);
            if (pEntry->m_uRecordLength == 0)
                return false;
            iAt += pEntry->m_uRecordLength;
            const char* pName = pEntry->m_acName;
            if (std::strcmp(pName, ".") != 0 && std::strcmp(pName, "..") != 0)
                a_rfnVisit(pName, pEntry->m_uType);
        }
    }
}

// Whether the entry a_pName of a_iFolder is a folder itself (a link to one
// is not).
bool CrashIsFolderEntry(int a_iFolder, const char* a_pName, unsigned char a_uType)
{
    if (a_uType != DT_UNKNOWN)
        return a_uType == DT_DIR;
    struct stat oStat;
    return ::fstatat(a_iFolder, a_pName, &oStat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(oStat.st_mode);
}

constexpr char s_acCrashFolderPrefix[] = "Minidump-";
constexpr size_t s_uCrashStampLength = 22; // YYYY-MM-DD_HHh-MMm-SSs

// The date stamp at the end of a crash folder's name; null when the name is
// not one of a crash folder.
const char* CrashFolderStamp(const char* a_pName)
{
    const size_t uPrefix = sizeof(s_acCrashFolderPrefix) - 1;
    const size_t uLength = std::strlen(a_pName);
    if (uLength < uPrefix + s_uCrashStampLength || std::strncmp(a_pName, s_acCrashFolderPrefix, uPrefix) != 0)
        return nullptr;
    const char* pStamp = a_pName + uLength - s_uCrashStampLength;
    const char acPattern[] = "dddd-dd-dd_ddh-ddm-dds";
    for (size_t i = 0; i < s_uCrashStampLength; ++i)
    {
        const bool bMatch = acPattern[i] == 'd' ? (pStamp[i] >= '0' && pStamp[i] <= '9') : pStamp[i] == acPattern[i];
        if (!bMatch)
            return nullptr;
    }
    return pStamp;
}

// Removes the folder a_pName of a_iRoot with the entries in it (files, and
// empty folders); false when the folder stays.
bool CrashRemoveFolder(int a_iRoot, const char* a_pName)
{
    const int iFolder = ::openat(a_iRoot, a_pName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (iFolder < 0)
        return false;
    // Unlinking while reading may hide entries from the pass: read again
    // until a pass removes nothing (bounded, should an entry refuse to go).
    for (int iPass = 0; iPass < 8; ++iPass)
    {
        uint32_t uRemoved = 0;
        CrashForEachEntry(iFolder, [&](const char* a_pEntry, unsigned char a_uType) {
            const int iFlags = CrashIsFolderEntry(iFolder, a_pEntry, a_uType) ? AT_REMOVEDIR : 0;
            if (::unlinkat(iFolder, a_pEntry, iFlags) == 0)
                ++uRemoved;
        });
        if (uRemoved == 0)
            break;
        ::lseek(iFolder, 0, SEEK_SET);
    }
    ::close(iFolder);
    return ::unlinkat(a_iRoot, a_pName, AT_REMOVEDIR) == 0;
}
} // namespace

uint32_t oPlatformSafePruneCrashFolders(const char* a_pRoot, uint32_t a_uKeep)
{
    if (!a_pRoot || !a_pRoot[0])
        return 0;
    uint32_t uRemoved = 0;
    // A folder that cannot be removed stays, and counts among the kept; the
    // next pass takes the oldest after it. The floor is a name on the stack,
    // not a list: the folders older than it were removed or refused already.
    char acFloor[256] = {};
    const char* pFloorStamp = nullptr;
    // The crash folders ordered by stamp, then name.
    const auto Order = [](const char* a_pName, const char* a_pStamp, const char* a_pOther, const char* a_pOtherStamp) {
        const int iOrder = std::memcmp(a_pStamp, a_pOtherStamp, s_uCrashStampLength);
        return iOrder != 0 ? iOrder : std::strcmp(a_pName, a_pOther);
    };
    // One removal per pass over the root; the bound only guards against a
    // root that keeps growing meanwhile.
    for (uint32_t uPass = 0; uPass < 4096; ++uPass)
    {
        const int iRoot = ::open(a_pRoot, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (iRoot < 0)
            break;
        char acOldest[256] = {};
        const char* pOldestStamp = nullptr;
        uint32_t uCount = 0;
        const bool bRead = CrashForEachEntry(iRoot, [&](const char* a_pName, unsigned char a_uType) {
            const char* pStamp = CrashFolderStamp(a_pName);
            if (!pStamp || std::strlen(a_pName) >= sizeof(acOldest) || !CrashIsFolderEntry(iRoot, a_pName, a_uType))
                return;
            ++uCount;
            if (pFloorStamp && Order(a_pName, pStamp, acFloor, pFloorStamp) <= 0)
                return;
            if (!pOldestStamp || Order(a_pName, pStamp, acOldest, pOldestStamp) < 0)
            {
                std::strcpy(acOldest, a_pName);
                pOldestStamp = acOldest + std::strlen(acOldest) - s_uCrashStampLength;
            }
        });
        if (!bRead || uCount <= a_uKeep || !pOldestStamp)
        {
            ::close(iRoot);
            break;
        }
        if (CrashRemoveFolder(iRoot, acOldest))
            ++uRemoved;
        else
        {
            std::strcpy(acFloor, acOldest);
            pFloorStamp = acFloor + std::strlen(acFloor) - s_uCrashStampLength;
        }
        ::close(iRoot);
    }
    return uRemoved;
}

bool oPlatformSafeLinkBuildCopy(const char* a_pExecutable, const char* a_pRoot, const char* a_pName,
                                const char* a_pTo)
{
    static char s_acCopy[4096 + 512];
    static char s_acTemporary[4096 + 512];
    struct stat oStat;
    if (!a_pExecutable || !a_pRoot || !a_pName || !a_pName[0] || !a_pTo || ::stat(a_pExecutable, &oStat) != 0)
        return false;

    // The build: what a new link or a rewrite of the executable changes.
    uint64_t u64Key = 14695981039346656037ull;
    for (const uint64_t u64Part : {uint64_t(oStat.st_size), uint64_t(oStat.st_mtim.tv_sec),
                                   uint64_t(oStat.st_mtim.tv_nsec), uint64_t(oStat.st_ino), uint64_t(oStat.st_dev)})
        for (int iByte = 0; iByte < 8; ++iByte)
            u64Key = (u64Key ^ ((u64Part >> (8 * iByte)) & 0xFF)) * 1099511628211ull;
    oSPlatformSafeText oCopy{s_acCopy, sizeof(s_acCopy)};
    const bool bWhole = oCopy.Append(a_pRoot) && oCopy.Append(a_pName) && oCopy.Append(".build-") &&
                        oCopy.AppendHex(u64Key, 16);
    if (!bWhole)
        return false;
    if (!oPlatformSafePathExists(s_acCopy))
    {
        oSPlatformSafeText oTemporary{s_acTemporary, sizeof(s_acTemporary)};
        if (!oTemporary.Append(s_acCopy) || !oTemporary.Append(".tmp"))
            return false;
        if (!oPlatformSafeCopyFile(a_pExecutable, s_acTemporary) || ::rename(s_acTemporary, s_acCopy) != 0)
        {
            ::unlink(s_acTemporary);
            return false;
        }
        // One build copy per executable name: the older builds' go.
        const int iRoot = ::open(a_pRoot, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (iRoot >= 0)
        {
            const char* pCopyName = s_acCopy + std::strlen(a_pRoot);
            const size_t uStem = std::strlen(a_pName) + 7; // name + ".build-"
            CrashForEachEntry(iRoot, [&](const char* a_pEntry, unsigned char a_uType) {
                const size_t uLength = std::strlen(a_pEntry);
                const bool bCopy = (uLength == uStem + 16 || uLength == uStem + 20) &&
                                   std::strncmp(a_pEntry, pCopyName, uStem) == 0 &&
                                   std::strcmp(a_pEntry, pCopyName) != 0;
                if (bCopy && !CrashIsFolderEntry(iRoot, a_pEntry, a_uType))
                    ::unlinkat(iRoot, a_pEntry, 0);
            });
            ::close(iRoot);
        }
    }
    // Two crashes in one second share a folder: the second replaces.
    ::unlink(a_pTo);
    return ::link(s_acCopy, a_pTo) == 0 || ::symlink(s_acCopy, a_pTo) == 0;
}

bool oPlatformSafePathExists(const char* a_pPath)
{
    struct stat oStat;
    return a_pPath && a_pPath[0] && ::stat(a_pPath, &oStat) == 0;
}

bool oPlatformSafeIsWritableFolder(const char* a_pPath)
{
    struct stat oStat;
    return a_pPath && a_pPath[0] && ::stat(a_pPath, &oStat) == 0 && S_ISDIR(oStat.st_mode) &&
           ::access(a_pPath, W_OK) == 0;
}

oSPlatformSafeDate oPlatformSafeDateOf(int64_t a_i64Seconds)
{
    // Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
    int64_t i64Days = a_i64Seconds / 86400;
    int64_t i64Rest = a_i64Seconds % 86400;
    if (i64Rest < 0)
    {
        i64Rest += 86400;
        --i64Days;
    }
    const int64_t z = i64Days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    oSPlatformSafeDate oDate;
    oDate.m_iYear = int32_t(yoe + era * 400 + (m <= 2 ? 1 : 0));
    oDate.m_iMonth = int32_t(m);
    oDate.m_iDay = int32_t(d);
    oDate.m_iHour = int32_t(i64Rest / 3600);
    oDate.m_iMinute = int32_t(i64Rest / 60 % 60);
    oDate.m_iSecond = int32_t(i64Rest % 60);
    return oDate;
}

int64_t oPlatformSafeNowSeconds()
{
    timespec oNow{};
    ::clock_gettime(CLOCK_REALTIME, &oNow);
    return int64_t(oNow.tv_sec);
}

int64_t oPlatformLocalOffsetSeconds()
{
    const time_t iNow = ::time(nullptr);
    std::tm oLocal{};
    ::localtime_r(&iNow, &oLocal);
    return int64_t(oLocal.tm_gmtoff);
}

void oPlatformSafeWriteBacktrace(int a_iFd)
{
    void* apFrames[64];
    const int iCount = ::backtrace(apFrames, 64);
    ::backtrace_symbols_fd(apFrames, iCount, a_iFd);
}

bool oPlatformSafeRunForked(void (*a_pfnChild)(void*), void* a_pArgument, int a_iTimeoutMs)
{
    // The raw system call: no fork handlers run (they may take locks the
    // crashed thread holds).
    const pid_t iChild = pid_t(::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0));
    if (iChild < 0)
        return false;
    if (iChild == 0)
    {
        a_pfnChild(a_pArgument);
        CrashExitNow(0);
    }
    int iStatus = 0;
    for (int iWaited = 0;; iWaited += 10)
    {
        const pid_t iDone = ::waitpid(iChild, &iStatus, WNOHANG);
        if (iDone == iChild)
            return WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0;
        if (iDone < 0 && errno != EINTR)
            return false;
        if (iWaited >= a_iTimeoutMs)
        {
            ::kill(iChild, SIGKILL);
            ::waitpid(iChild, &iStatus, 0);
            return false;
        }
        const timespec oStep{0, 10 * 1000000};
        ::nanosleep(&oStep, nullptr);
    }
}
