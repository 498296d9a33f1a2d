/*
 * Turns a fatal signal into a crash folder holding a report, the executable and a memory dump. The
 * work is split in two: CrashPrepare gathers paths, names and the report text in normal context,
 * and oCrashExceptionFilter later builds its paths and texts from that static data inside the
 * signal handler. Whatever changes the dump root or the report text must therefore run
 * CrashPrepare again. The start-up hook prepares first and installs the signal handler after; an
 * accepted assertion dump enters the same path by raising SIGTRAP. Caught platform faults take a
 * separate route through an installable writer.
 */
#include "Engine/Application/oCrashHandler.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Diagnostics/oIInfoFeed.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Kernel/Time/oSDateTime.h"
#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Application/oXMessageBox.h"
#include "Platform/Files/oPlatformPath.h"
#include "Platform/Process/oPlatformCrash.h"
#include "Platform/Process/oPlatformMinidump.h"
#include "Platform/System/oPlatformSystem.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct oSExceptionText
{
    uint32_t m_uCode;
    const char* m_pName;
    const char* m_pDescription;
};

// Searched from the front by CrashFindException, so codes must stay unique; a new row needs no
// other change. The entries are string literals, which the signal handler can read without
// allocating.
const oSExceptionText s_aCrashExceptionTexts[] = {
    {0, "No exception", "No exception"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT",
     "The thread tried to read or write data that is misaligned on hardware that does not provide alignment. For "
     "example, 16-bit values must be aligned on 2-byte boundaries; 32-bit values on 4-byte boundaries, and so on"},
    {0x80000003, "EXCEPTION_BREAKPOINT", "A breakpoint was encountered"},
    {0x80000004, "EXCEPTION_SINGLE_STEP",
     "A trace trap or other single-instruction mechanism signaled that one instruction has been executed"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION",
     "The thread tried to read from or write to a virtual address for which it does not have the appropriate access"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR",
     "The thread tried to access a page that was not present, and the system was unable to load the page"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION", "The thread tried to execute an invalid instruction"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION",
     "The thread tried to continue execution after a noncontinuable exception occurred"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION",
     "An exception handler returned an invalid disposition to the exception dispatcher"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED",
     "The thread tried to access an array element that is out of bounds and the underlying hardware supports bounds "
     "checking"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND",
     "One of the operands in a floating-point operation is denormal. A denormal value is one that is too small to "
     "represent as a standard floating-point value"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO",
     "The thread tried to divide a floating-point value by a floating-point divisor of zero"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT",
     "The result of a floating-point operation cannot be represented exactly as a decimal fraction"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION", "Miscellaneous floating-point exception"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW",
     "The exponent of a floating-point operation is greater than the magnitude allowed by the corresponding type"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK",
     "The stack overflowed or underflowed as the result of a floating-point operation"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW",
     "The exponent of a floating-point operation is less than the magnitude allowed by the corresponding type"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO",
     "The thread tried to divide an integer value by an integer divisor of zero"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW",
     "The result of an integer operation caused a carry out of the most significant bit of the result"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION",
     "The thread tried to execute an instruction whose operation is not allowed in the current machine mode"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW", "The thread used up its stack"},
};

// Returns null for a code without a row, such as the 0x40000015 given to SIGABRT; the two public
// lookups turn that into "Unknown exception".
const oSExceptionText* CrashFindException(uint32_t a_uCode)
{
    for (const oSExceptionText& rText : s_aCrashExceptionTexts)
        if (rText.m_uCode == a_uCode)
            return &rText;
    return nullptr;
}

// Everything the signal handler writes, prepared in normal context. Paths
// are system paths; folders end with '/'.
constexpr size_t s_uCrashPathMax = 4096;
// Crash folders kept under the root; older ones are removed at the next crash.
constexpr uint32_t s_uCrashFoldersKept = 20;
// Fixed arrays rather than strings, so that the handler can read them without touching the heap.
// The odd sizes leave room for the final zero: 128 characters of computer name and 257 of user
// name, the same limits oAppendCrashFolderName and oAppendUserName cut to.
struct oSCrashPrepared
{
    char m_acRoot[s_uCrashPathMax];
    char m_acExecutableFolder[s_uCrashPathMax];
    char m_acUserFolder[s_uCrashPathMax];
    char m_acExecutablePath[s_uCrashPathMax];
    char m_acExecutableName[256];
    char m_acBaseName[256]; // the file name without a final ".exe"
    char m_acComputer[129];
    char m_acUser[258];
    // Seconds to add to the system time to get local time. It is sampled in CrashPrepare, so a
    // change of the offset after that does not show in the folder name.
    int64_t m_i64LocalOffset;
    const char* m_pReportText; // the report text's characters (stable until it is set again)
};
// Static storage starts zeroed, so before the first CrashPrepare each text is empty and the report
// pointer is null.
oSCrashPrepared s_oCrashPrepared;

// Copies what fits and always ends the text with a zero: 300 characters into a 256-byte array keep
// the first 255. The capacity must be at least 1, as it is reduced by one without a check.
void CrashCopyInto(char* a_pOut, size_t a_uCapacity, const std::string& a_sText)
{
    const size_t uLength = a_sText.size() < a_uCapacity - 1 ? a_sText.size() : a_uCapacity - 1;
    std::memcpy(a_pOut, a_sText.data(), uLength);
    a_pOut[uLength] = 0;
}

// A name that becomes part of the folder name: no separator in it.
std::string CrashNamePart(std::string a_sName)
{
    // Both separators are replaced, since the folder name is also built in the engine's backslash
    // form: "LAB\guest" becomes "LAB_guest".
    for (char& c : a_sName)
        if (c == '/' || c == '\\')
            c = '_';
    return a_sName;
}

// Gives the system form of an engine folder, ending with '/', so that names can be appended
// directly. An empty result means there is no usable folder.
std::string CrashSystemFolder(const oCString& a_rsEngineFolder)
{
    if (a_rsEngineFolder.Length() == 0)
        return std::string();
    // A drive prefix names nothing on this system.
    const char* pText = a_rsEngineFolder.GetText();
    // A root such as "Z:\Dumps\" is recognised by its second character and gives an empty text, so
    // the handler's choice of folder moves on to its other candidates.
    if (a_rsEngineFolder.Length() >= 2 && pText[1] == ':')
        return std::string();
    std::string sFolder = oPlatformNativePath(std::string_view(pText, a_rsEngineFolder.Length()));
    if (!sFolder.empty() && sFolder.back() != '/')
        sFolder += '/';
    return sFolder;
}

// Refreshes the whole prepared set from the current report settings and the platform. It
// allocates, so it belongs in normal context only, and it must follow each change to the dump root
// or report text, or the handler keeps using the old values.
void CrashPrepare()
{
    oSCrashPrepared& rPrepared = s_oCrashPrepared;
    CrashCopyInto(rPrepared.m_acRoot, s_uCrashPathMax, CrashSystemFolder(oGetCrashReport().m_sDumpRoot));
    std::string sExecutable;
    oPlatformGetExecutablePath(sExecutable);
    CrashCopyInto(rPrepared.m_acExecutablePath, s_uCrashPathMax, sExecutable);
    // "/opt/game/run.exe" splits into the folder "/opt/game/", slash included, and the name
    // "run.exe", whose base name is "run". Without a slash the whole text is the name and the
    // folder stays empty.
    const size_t uSlash = sExecutable.rfind('/');
    const std::string sName = uSlash == std::string::npos ? sExecutable : sExecutable.substr(uSlash + 1);
    CrashCopyInto(rPrepared.m_acExecutableFolder, s_uCrashPathMax,
                  uSlash == std::string::npos ? std::string() : sExecutable.substr(0, uSlash + 1));
    CrashCopyInto(rPrepared.m_acExecutableName, sizeof(rPrepared.m_acExecutableName), sName);
    oCString sBase;
    oAppendCrashReportBaseName(sBase, sName.c_str());
    CrashCopyInto(rPrepared.m_acBaseName, sizeof(rPrepared.m_acBaseName), std::string(sBase.GetText(), sBase.Length()));
    oCString sUserFolder;
    oGetUserFolder(sUserFolder);
    CrashCopyInto(rPrepared.m_acUserFolder, s_uCrashPathMax, CrashSystemFolder(sUserFolder));
    std::string sComputer;
    oPlatformGetComputerName(sComputer);
    CrashCopyInto(rPrepared.m_acComputer, 129, CrashNamePart(sComputer));
    std::string sUser;
    oPlatformGetUserName(sUser);
    CrashCopyInto(rPrepared.m_acUser, 258, CrashNamePart(sUser));
    rPrepared.m_i64LocalOffset = oPlatformLocalOffsetSeconds();
    const oCString& rsReport = oGetCrashReport().m_sReportText;
    // The characters are not copied: the pointer refers into the report's own string, so that
    // string may only be changed through oSetCrashReportText. An empty text gives null, which
    // makes the handler write the information feeds instead.
    rPrepared.m_pReportText = rsReport.Length() ? rsReport.GetText() : nullptr;
}

// --- In the signal handler: no allocation, no lock ---------------------------------

void CrashAppendPath(oSPlatformSafeText& a_rText, const char* a_pFolder, const char* a_pName, const char* a_pSuffix)
{
    // Setting the length to zero lets one buffer serve for each file path in turn; the previous
    // path is lost, so a file must be opened or copied before the next call.
    a_rText.m_uLength = 0;
    a_rText.Append(a_pFolder);
    a_rText.Append(a_pName);
    a_rText.Append(a_pSuffix);
}

// Runs in the forked child, where building a string is acceptable because the crashed process is
// not touched. A lock another thread held at the fork stays locked in the child, so this may hang;
// the caller's time limit bounds that. The descriptor shares its file position with the parent, so
// the text lands after the heading already written.
void CrashWriteFeedsInChild(void* a_pFd)
{
    oCString sReport;
    oWriteInfoFeedReport(sReport);
    oPlatformSafeWrite(*static_cast<int*>(a_pFd), sReport.GetText(), sReport.Length());
}

// The dump, written by a child process that reads this one (it is given a
// minute: a full-memory dump of a large process takes a while).
bool CrashWriteDump(int a_iFd, const oSCrashException* a_pException, uint64_t a_u64MemoryLimit)
{
    oSPlatformMinidumpFault oFault;
    // Without an exception the fault keeps its default values, and the dump is written all the
    // same.
    if (a_pException)
    {
        oFault.m_iThread = a_pException->m_iThread;
        oFault.m_pContext = a_pException->m_pContext;
        oFault.m_uCode = a_pException->m_uCode;
        oFault.m_iSignal = a_pException->m_iSignal;
        oFault.m_iSignalCode = a_pException->m_iSignalCode;
        oFault.m_pAddress = a_pException->m_pAddress;
    }
    oSPlatformMinidumpLimits oLimits;
    oLimits.m_u64TotalMemory = a_u64MemoryLimit;
    // The limit is in milliseconds: 60 * 1000 is the one minute.
    return oPlatformWriteMinidump(a_iFd, oFault, oLimits, 60 * 1000);
}

// The routine installed for fatal signals. It adds the table code to the raw signal data and hands
// both on; the exception lives on the signal stack, which is enough because the filter finishes
// before this returns.
void CrashReporter(const oSPlatformCrash& a_rCrash)
{
    oSCrashException oException;
    oException.m_uCode = oGetSignalExceptionCode(a_rCrash.m_iSignal, a_rCrash.m_iSignalCode);
    oException.m_iSignal = a_rCrash.m_iSignal;
    oException.m_iSignalCode = a_rCrash.m_iSignalCode;
    oException.m_pAddress = a_rCrash.m_pAddress;
    oException.m_iThread = a_rCrash.m_iThread;
    oException.m_pContext = a_rCrash.m_pContext;
    oCrashExceptionFilter(&oException);
}

// Returns literals, so it can be called in the signal handler. Other signals get the plain word
// "signal", and the number the report writes after it still tells them apart.
const char* CrashSignalName(int a_iSignal)
{
    switch (a_iSignal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    case SIGTRAP:
        return "SIGTRAP";
    default:
        return "signal";
    }
}
} // namespace

// The signal's own code matters only for SIGBUS, SIGFPE and SIGILL; the others map by signal
// alone. It is called in the signal handler and touches no shared state.
uint32_t oGetSignalExceptionCode(int a_iSignal, int a_iSignalCode)
{
    switch (a_iSignal)
    {
    case SIGSEGV:
        return 0xC0000005;
    case SIGBUS:
        // Only a misaligned address gets the alignment code; any other bus error is reported as a
        // page that could not be loaded.
        return a_iSignalCode == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGFPE:
        switch (a_iSignalCode)
        {
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTINV:
            return 0xC0000090;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            // Integer division by zero (FPE_INTDIV) ends up here, together with any code not
            // listed above.
            return 0xC0000094;
        }
    case SIGILL:
        return (a_iSignalCode == ILL_PRVOPC || a_iSignalCode == ILL_PRVREG) ? 0xC0000096 : 0xC000001D;
    case SIGTRAP:
        return 0x80000003;
    default:
        return 0x40000015;
    }
}

// The result is a literal in either case, never null, so callers can append it unchecked and need
// not free it.
const char* oGetExceptionName(uint32_t a_uCode)
{
    const oSExceptionText* pText = CrashFindException(a_uCode);
    return pText ? pText->m_pName : "Unknown exception";
}

const char* oGetExceptionDescription(uint32_t a_uCode)
{
    const oSExceptionText* pText = CrashFindException(a_uCode);
    return pText ? pText->m_pDescription : "Unknown exception";
}

oSCrashReport& oGetCrashReport()
{
    // Built on first use. The start hook reaches this through CrashPrepare before the signal
    // handler is installed, so the handler's own call finds the object ready and constructs
    // nothing.
    static oSCrashReport s_oReport;
    return s_oReport;
}

void oSetCrashDumpRoot(const char* a_pRoot)
{
    // A null root is stored as an empty text. The handler sees the new root only after the
    // CrashPrepare below.
    oGetCrashReport().m_sDumpRoot = a_pRoot ? a_pRoot : "";
    CrashPrepare();
}

const oCString& oGetCrashDumpRoot()
{
    return oGetCrashReport().m_sDumpRoot;
}

void oSetCrashReportText(const char* a_pText)
{
    // The handler stops reading the old text before it is freed.
    s_oCrashPrepared.m_pReportText = nullptr;
    // Assigning may free the old characters, hence the cleared pointer above. CrashPrepare sets it
    // again; a crash in between writes the information feeds instead.
    oGetCrashReport().m_sReportText = a_pText ? a_pText : "";
    CrashPrepare();
}

// Writes the crash folder step by step, each step independent of the last: a file that cannot be
// opened is skipped and the next is still tried. In a signal handler it must stay free of
// allocation and locks, so new texts belong in CrashPrepare.
int oCrashExceptionFilter(const oSCrashException* a_pException)
{
    const oSCrashPrepared& rPrepared = s_oCrashPrepared;
    // Static because path buffers of this size would strain a signal stack; the price is that two
    // calls must not overlap. The sizes fit the longest input: the folder name adds at most 9 +
    // 128 + 1 + 257 + 1 + 23 = 419 characters to the root, within the extra 1024, and a
    // 255-character file name with its suffix fits the further 512.
    static char s_acRoot[s_uCrashPathMax + 1024];
    static char s_acFolder[s_uCrashPathMax + 1024];
    static char s_acPath[s_uCrashPathMax + 1024 + 512];
    static char s_acLine[1024];
    oSPlatformSafeText oFolder{s_acFolder, sizeof(s_acFolder)};
    oSPlatformSafeText oPath{s_acPath, sizeof(s_acPath)};

    // 1-2. The root, then the folder name.
    if (oPlatformSafePathExists(rPrepared.m_acRoot))
        oFolder.Append(rPrepared.m_acRoot);
    else if (oPlatformSafeIsWritableFolder(rPrepared.m_acExecutableFolder))
        oFolder.Append(rPrepared.m_acExecutableFolder);
    else
        oFolder.Append(rPrepared.m_acUserFolder);
    // The root is saved before the folder name is appended to the same buffer; pruning and the
    // shared executable copy below need it alone. The extra byte is the final zero.
    std::memcpy(s_acRoot, s_acFolder, oFolder.m_uLength + 1);
    // Adding the prepared offset before splitting the seconds gives local date fields without a
    // time-zone lookup in the handler.
    const oSPlatformSafeDate oDate = oPlatformSafeDateOf(oPlatformSafeNowSeconds() + rPrepared.m_i64LocalOffset);
    oFolder.Append("Minidump-");
    oFolder.Append(rPrepared.m_acComputer);
    oFolder.Append("-");
    oFolder.Append(rPrepared.m_acUser);
    oFolder.Append("-");
    // YYYY-MM-DD_HHh-MMm-SSs, the date stamp's file-name form.
    const struct
    {
        int32_t m_iValue;
        uint32_t m_uDigits;
        const char* m_pAfter;
    } aFields[] = {{oDate.m_iYear, 4, "-"},   {oDate.m_iMonth, 2, "-"},   {oDate.m_iDay, 2, "_"},
                   {oDate.m_iHour, 2, "h-"}, {oDate.m_iMinute, 2, "m-"}, {oDate.m_iSecond, 2, "s/"}};
    for (const auto& rField : aFields)
    {
        // The digit count keeps the fields at a fixed width: month 3 with two digits gives "03-".
        // The last field's text ends in '/', so file names can follow directly.
        oFolder.AppendUnsigned(uint64_t(rField.m_iValue), rField.m_uDigits);
        oFolder.Append(rField.m_pAfter);
    }

    // 3. The banner (no console lock: the crashed thread may hold it).
    oPlatformSafeWriteText(1, "\n***********************\n** GENERATING MINIDUMP TO ");
    oPlatformSafeWriteText(1, s_acFolder);
    oPlatformSafeWriteText(1, "\n***********************\n\n");

    // 4. The folder (one level).
    ::mkdir(s_acFolder, 0755);

    // 7. The report, first of the files.
    CrashAppendPath(oPath, s_acFolder, rPrepared.m_acBaseName, "_info.txt");
    int iReport = ::open(s_acPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (iReport >= 0)
    {
        // A stored text, such as an assertion's details, replaces the feeds and saves the fork.
        if (rPrepared.m_pReportText)
            oPlatformSafeWriteText(iReport, rPrepared.m_pReportText);
        else
        {
            // The parent writes the heading itself, so it is in the file even when the child fails
            // or runs out of time.
            oPlatformSafeWriteText(iReport, "Info feeds:\n\n");
            if (!oPlatformSafeRunForked(&CrashWriteFeedsInChild, &iReport, 10000))
                oPlatformSafeWriteText(iReport, "\n(the information feeds could not be written)\n");
            ::lseek(iReport, 0, SEEK_END);
        }
        // A direct call without an exception leaves out this part but still gets the backtrace.
        if (a_pException)
        {
            oSPlatformSafeText oLine{s_acLine, sizeof(s_acLine)};
            oLine.Append("\n\nException: ");
            oLine.Append(oGetExceptionName(a_pException->m_uCode));
            oLine.Append(" (0x");
            oLine.AppendHex(a_pException->m_uCode, 8);
            oLine.Append(")\n");
            oPlatformSafeWriteText(iReport, s_acLine);
            // Written straight from the table, so its length does not count against the line
            // buffer.
            oPlatformSafeWriteText(iReport, oGetExceptionDescription(a_pException->m_uCode));
            // The line was already written out, so its buffer starts again from the front for the
            // signal's part.
            oLine.m_uLength = 0;
            oLine.Append("\nSignal: ");
            oLine.Append(CrashSignalName(a_pException->m_iSignal));
            oLine.Append(" (");
            oLine.AppendUnsigned(uint64_t(a_pException->m_iSignal));
            oLine.Append("), address 0x");
            oLine.AppendHex(uint64_t(reinterpret_cast<uintptr_t>(a_pException->m_pAddress)), 16);
            oLine.Append("\n");
            oPlatformSafeWriteText(iReport, s_acLine);
        }
        oPlatformSafeWriteText(iReport, "\nBacktrace:\n");
        oPlatformSafeWriteBacktrace(iReport);
        ::close(iReport);
    }

    // 5-6. The executable and the debug database, after the report: a
    // copy of a large executable takes long, and a process killed while it
    // runs still leaves the report. A program crashing in a loop cannot
    // fill the disk: the older crash folders go first (the newest stay), and
    // the executable is a link to one copy per build.
    oPlatformSafePruneCrashFolders(s_acRoot, s_uCrashFoldersKept);
    CrashAppendPath(oPath, s_acFolder, rPrepared.m_acExecutableName, "");
    oPlatformSafeLinkBuildCopy(rPrepared.m_acExecutablePath, s_acRoot, rPrepared.m_acExecutableName, s_acPath);
    {
        // The line buffer is free again once the report is closed, and now holds the source path
        // while the path buffer holds the target.
        oSPlatformSafeText oDebug{s_acLine, sizeof(s_acLine)};
        oDebug.Append(rPrepared.m_acExecutableFolder);
        oDebug.Append(rPrepared.m_acBaseName);
        oDebug.Append(".pdb");
        if (oPlatformSafePathExists(s_acLine))
        {
            CrashAppendPath(oPath, s_acFolder, rPrepared.m_acBaseName, ".pdb");
            oPlatformSafeCopyFile(s_acLine, s_acPath);
        }
    }

    // 8. The dump.
    CrashAppendPath(oPath, s_acFolder, rPrepared.m_acBaseName, ".dmp");
    const int iDump = ::open(s_acPath, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (iDump >= 0)
    {
        // A plain number: read in the handler as it stands.
        CrashWriteDump(iDump, a_pException, oGetCrashReport().m_u64DumpMemoryLimit);
        ::close(iDump);
    }
    // The result is constant and does not tell whether any file was written.
    return 0;
}

// Unlike the filter, this converts the path with a std::string and so may allocate. An existing
// file at the path is emptied first, and a dump that fails midway leaves its file behind.
bool oWriteMiniDump(const oSCrashException* a_pException, const char* a_pPath)
{
    if (!a_pPath || !a_pPath[0])
        return false;
    const std::string sPath = oPlatformNativePath(a_pPath);
    const int iDump = ::open(sPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (iDump < 0)
        return false;
    const bool bWritten = CrashWriteDump(iDump, a_pException, oGetCrashReport().m_u64DumpMemoryLimit);
    ::close(iDump);
    return bWritten;
}

bool oAppendUserName(oCString& a_rsOut)
{
    std::string sUser;
    if (!oPlatformGetUserName(sUser))
        return false;
    // Cut to 257 characters and cleaned of separators like the prepared user name, so both ways of
    // building the folder name agree. On failure nothing is appended.
    a_rsOut.Append(oSStringRef(CrashNamePart(sUser.substr(0, 257))));
    return true;
}

void oAppendCrashReportBaseName(oCString& a_rsOut, const char* a_pExecutableName)
{
    std::string_view sName(a_pExecutableName ? a_pExecutableName : "");
    // The length must exceed four, so a file named just ".exe" keeps its name instead of becoming
    // empty.
    if (sName.size() > 4 && sName.substr(sName.size() - 4) == ".exe")
        sName.remove_suffix(4);
    a_rsOut.Append(oSStringRef(sName));
}

// The normal-context counterpart of the name built in oCrashExceptionFilter; a change to one
// format needs the same change in the other. This one ends in the engine's backslash, that one in
// '/'.
void oAppendCrashFolderName(oCString& a_rsOut)
{
    a_rsOut.Append("Minidump-");
    std::string sComputer;
    // A name that cannot be read is left out while the dashes stay, so with both missing the text
    // starts "Minidump---" before the date.
    if (oPlatformGetComputerName(sComputer))
        a_rsOut.Append(oSStringRef(CrashNamePart(sComputer.substr(0, 128))));
    a_rsOut.AppendChar('-');
    oAppendUserName(a_rsOut);
    a_rsOut.AppendChar('-');
    oSDateTime oNow;
    oNow.SetLocalNow();
    oFormatDateStamp(oNow, a_rsOut, oGetDateStampFormat("f"));
    a_rsOut.AppendChar('\\');
}

void oAppendSystemErrorText(oCString& a_rsOut, int32_t a_iCode)
{
    a_rsOut.AppendFormat("%d", a_iCode);
    // This GNU extension returns null for an unknown number. Code 2 gives "2 No such file or
    // directory", while an unknown one gets the fallback, which brings its own leading space.
    const char* pText = ::strerrordesc_np(a_iCode);
    if (pText)
    {
        a_rsOut.AppendChar(' ');
        a_rsOut.Append(pText);
    }
    else
        a_rsOut.Append(" Could not retrieve error text");
}

void oGetLastErrorText(oCString& a_rsOut)
{
    // Saved before anything else, because the string work below may itself change errno.
    const int iCode = errno;
    a_rsOut = "";
    oAppendSystemErrorText(a_rsOut, iCode);
}

const char* oGetLastErrorCode()
{
    return oGetLastErrorText();
}

void oSilenceCrashes()
{
    oPlatformInstallCrashHandler(nullptr);
}

namespace
{
// Constant-initialised, so a writer set by another file's static constructor is not overwritten
// later in start-up.
constinit oFnPlatformCrashReport s_pfnPlatformCrashReport = nullptr;
} // namespace

void oSetPlatformCrashReportWriter(oFnPlatformCrashReport a_pfnWriter)
{
    s_pfnPlatformCrashReport = a_pfnWriter;
}

// Meant for normal context, after the fault was caught: it allocates and walks the information
// feeds in this process. The exception argument is ignored.
void oSteamCrashTranslator(uint32_t a_uCode, const oSCrashException*)
{
    oCString sComment;
    oWriteInfoFeedReport(sComment);
    // The comment belongs to a local string, so a writer that needs it after returning must copy
    // it.
    if (s_pfnPlatformCrashReport)
        s_pfnPlatformCrashReport(sComment.GetText(), a_uCode, oGetBuildCodeVersion());
}

_oCWinMiniDumpAssertionHandler& _oCWinMiniDumpAssertionHandler::GetInstance()
{
    static _oCWinMiniDumpAssertionHandler s_oHandler;
    return s_oHandler;
}

bool _oCWinMiniDumpAssertionHandler::OnAssertion(const oSAssertionFailure& a_rFailure, const char* a_pcTitle,
                                                 const char* a_pcMessage, const char* a_pcDetails)
{
    // Other kinds continue and do not use up the single offer.
    if (a_rFailure.m_uKind != oEAssertionKind_Assertion)
        return true;
    oSCrashReport& rReport = oGetCrashReport();
    if (rReport.m_bDumpOffered)
        return false;
    // Set before the question is shown, so an assertion that fails while it is open is refused
    // instead of asking again. Stopping the hook does not reset it.
    rReport.m_bDumpOffered = true;
    // Must come before the raise, so that the prepared data already points at this text when the
    // signal arrives. It is kept after "Skip dump" too, so a later crash report carries these
    // details in place of the feeds.
    oSetCrashReportText(a_pcDetails);
    if (oAskYesNo(a_pcMessage, a_pcTitle, "Generate dump", "Skip dump", 2))
        ::raise(SIGTRAP);
    return false;
}

void oCrashHandlerHook(bool a_bStart)
{
    _oCWinMiniDumpAssertionHandler& rHandler = _oCWinMiniDumpAssertionHandler::GetInstance();
    if (a_bStart)
    {
        // The check lets a repeated start pass without linking the handler twice.
        if (!rHandler.IsLinked())
            rHandler.Link();
        oGetCrashReport().m_sDumpRoot = oDefaultCrashDumpRoot;
        // Comes before the handler is installed, so a signal arriving right after that finds the
        // paths and names filled in.
        CrashPrepare();
        oPlatformInstallCrashHandler(&CrashReporter);
        // Every engine thread gets a signal stack: a worker that overflows
        // its own stack still writes the report.
        oSetThreadStartRoutine(&oPlatformInstallCrashStack);
        return;
    }
    if (rHandler.IsLinked())
        rHandler.Unlink();
    // Only this file's own routine is taken out; one that was set in its place since the start is
    // kept.
    if (oGetThreadStartRoutine() == &oPlatformInstallCrashStack)
        oSetThreadStartRoutine(nullptr);
    // Removed before the texts are cleared, so CrashReporter cannot run on half-cleared data.
    oPlatformRemoveCrashHandler();
    oSetCrashReportText(nullptr);
    oGetCrashReport().m_sDumpRoot = "";
    // Needed again because the root was cleared directly, after oSetCrashReportText had already
    // prepared the old one.
    CrashPrepare();
}

namespace
{
// Constructing this static object passes the hook and its priority to the start-up system; nothing
// here calls the hook directly.
oSInitHook s_oCrashHandlerHook(&oCrashHandlerHook, oCrashHandlerHookPriority);
} // namespace
