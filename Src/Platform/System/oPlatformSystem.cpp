#include "Platform/System/oPlatformSystem.h"

#include "Kernel/Threads/oChildReaper.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// The niceness asked for by the priority hint: raised, but not enough to
// starve the rest of the machine.
constexpr int s_iPlatformRaisedNice = -5;

std::mutex s_oPlatformLockMutex;
std::set<std::string>& PlatformHeldLocks()
{
    static std::set<std::string> s_oHeld;
    return s_oHeld;
}
} // namespace

bool oPlatformRaiseProcessPriority()
{
    errno = 0;
    const int iCurrent = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && iCurrent <= s_iPlatformRaisedNice)
        return true;
    return ::setpriority(PRIO_PROCESS, 0, s_iPlatformRaisedNice) == 0;
}

void oPlatformExitProcess(int a_iCode)
{
    std::fflush(nullptr);
    ::_exit(a_iCode);
}

bool oPlatformGetExecutablePath(std::string& a_sOut)
{
    char aPath[PATH_MAX];
    const ssize_t iLength = ::readlink("/proc/self/exe", aPath, sizeof aPath - 1);
    if (iLength <= 0)
        return false;
    a_sOut.assign(aPath, size_t(iLength));
    return true;
}

bool oPlatformGetCurrentFolder(std::string& a_sOut)
{
    char aPath[PATH_MAX];
    if (!::getcwd(aPath, sizeof aPath))
        return false;
    a_sOut = aPath;
    return true;
}

bool oPlatformGetEnvironmentVariable(const char* a_pName, std::string& a_sOut)
{
    const char* pValue = a_pName ? std::getenv(a_pName) : nullptr;
    if (!pValue)
        return false;
    a_sOut = pValue;
    return true;
}

bool oPlatformSetEnvironmentVariable(const char* a_pName, const char* a_pValue)
{
    if (!a_pName || !*a_pName || std::strchr(a_pName, '='))
        return false;
    if (!a_pValue)
        return ::unsetenv(a_pName) == 0;
    return ::setenv(a_pName, a_pValue, 1) == 0;
}

bool oPlatformGetComputerName(std::string& a_sOut)
{
    char aName[256] = {};
    if (::gethostname(aName, sizeof aName - 1) != 0)
        return false;
    a_sOut = aName;
    return true;
}

bool oPlatformGetUserName(std::string& a_sOut)
{
    struct passwd oEntry;
    struct passwd* pFound = nullptr;
    char aBuffer[4096];
    if (::getpwuid_r(::geteuid(), &oEntry, aBuffer, sizeof aBuffer, &pFound) == 0 && pFound && pFound->pw_name)
    {
        a_sOut = pFound->pw_name;
        return true;
    }
    const char* pUser = std::getenv("USER");
    if (!pUser)
        return false;
    a_sOut = pUser;
    return true;
}

bool oPlatformGetSystemDescription(std::string& a_sOut)
{
    struct utsname oName;
    if (::uname(&oName) != 0)
        return false;
    a_sOut = oName.sysname;
    a_sOut += ' ';
    a_sOut += oName.release;
    if (FILE* pFile = std::fopen("/etc/os-release", "r"))
    {
        char aLine[512];
        while (std::fgets(aLine, sizeof aLine, pFile))
        {
            if (std::strncmp(aLine, "PRETTY_NAME=", 12) != 0)
                continue;
            std::string sValue = aLine + 12;
            while (!sValue.empty() && (sValue.back() == '\n' || sValue.back() == '\r'))
                sValue.pop_back();
            if (sValue.size() >= 2 && sValue.front() == '"' && sValue.back() == '"')
                sValue = sValue.substr(1, sValue.size() - 2);
            if (!sValue.empty())
                a_sOut += " (" + sValue + ")";
            break;
        }
        std::fclose(pFile);
    }
    a_sOut += sizeof(void*) == 8 ? ", 64-bit" : ", 32-bit";
    return true;
}

bool oPlatformSpawnDetached(const std::vector<std::string>& a_vArgs, const char* a_pWorkingFolder)
{
    if (a_vArgs.empty() || a_vArgs[0].empty())
        return false;
    std::vector<char*> vArgv;
    for (const std::string& rArg : a_vArgs)
        vArgv.push_back(const_cast<char*>(rArg.c_str()));
    vArgv.push_back(nullptr);

    posix_spawn_file_actions_t oActions;
    if (::posix_spawn_file_actions_init(&oActions) != 0)
        return false;
    for (int iStream = 0; iStream < 3; ++iStream)
        ::posix_spawn_file_actions_addopen(&oActions, iStream, "/dev/null", iStream == 0 ? O_RDONLY : O_WRONLY, 0);
    if (a_pWorkingFolder && *a_pWorkingFolder)
        ::posix_spawn_file_actions_addchdir_np(&oActions, a_pWorkingFolder);
    pid_t iChild = 0;
    const int iResult = ::posix_spawnp(&iChild, vArgv[0], &oActions, nullptr, vArgv.data(), environ);
    ::posix_spawn_file_actions_destroy(&oActions);
    if (iResult != 0)
        return false;
    oStartChildReaper(iChild);
    return true;
}

void* oPlatformLoadLibrary(const char* a_pName)
{
    return (a_pName && *a_pName) ? ::dlopen(a_pName, RTLD_NOW | RTLD_LOCAL) : nullptr;
}

void oPlatformFreeLibrary(void* a_pHandle)
{
    if (a_pHandle)
        ::dlclose(a_pHandle);
}

int oPlatformCreateNamedLock(const char* a_pName)
{
    std::string sSafe;
    for (const char* p = a_pName ? a_pName : ""; *p; ++p)
    {
        const char c = *p;
        const bool bKeep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        sSafe.push_back(bKeep ? c : '_');
    }
    if (sSafe.empty() || sSafe == "." || sSafe == "..")
        sSafe = "_" + sSafe;
    if (sSafe.size() > 200)
        sSafe.resize(200);

    std::lock_guard<std::mutex> oGuard(s_oPlatformLockMutex);
    if (PlatformHeldLocks().count(sSafe))
        return 0;
    const char* pTemp = std::getenv("TMPDIR");
    std::string sPath = (pTemp && *pTemp) ? pTemp : "/tmp";
    sPath += "/korvel-lock-" + std::to_string(::geteuid()) + "-" + sSafe;
    const int iFile = ::open(sPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (iFile < 0)
        return -1;
    if (::flock(iFile, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(iFile);
        return 0;
    }
    // The descriptor stays open for the rest of the process: the lock is held
    // as long as the process lives, as a named mutex handle would be.
    PlatformHeldLocks().insert(sSafe);
    return 1;
}

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

bool oPlatformHasCpuid()
{
#if defined(__x86_64__) || defined(__i386__)
    return true;
#else
    return false;
#endif
}

bool oPlatformCpuid(std::uint32_t a_uLeaf, std::uint32_t a_auRegs[4])
{
    a_auRegs[0] = a_auRegs[1] = a_auRegs[2] = a_auRegs[3] = 0;
#if defined(__x86_64__) || defined(__i386__)
    unsigned int uA = 0, uB = 0, uC = 0, uD = 0;
    __cpuid_count(a_uLeaf, 0, uA, uB, uC, uD);
    a_auRegs[0] = uA;
    a_auRegs[1] = uB;
    a_auRegs[2] = uC;
    a_auRegs[3] = uD;
    return true;
#else
    (void)a_uLeaf;
    return false;
#endif
}
