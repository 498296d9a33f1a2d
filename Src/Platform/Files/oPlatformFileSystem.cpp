/*
 * Implements file and folder operations on POSIX calls: status, copy, move, replace, delete,
 * search, path resolution and the standard folders. Most entry points pass their path through
 * Native, which turns null into an empty string that they then refuse, and work on the native path
 * from there. Folder copies recurse through CopyTree, which hands regular files to the same
 * CopyNative that single copies use. Replacing a file also syncs its folder, and a shared atomic
 * counter records those syncs.
 */
#include "Platform/Files/oPlatformFileSystem.h"

#include "Platform/Files/oPlatformPath.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Native(const char* a_pPath)
{
    return a_pPath ? oPlatformNativePath(a_pPath) : std::string();
}

bool CopyData(int a_iFrom, int a_iTo)
{
    char aBuffer[65536];
    for (;;)
    {
        ssize_t iRead = ::read(a_iFrom, aBuffer, sizeof aBuffer);
        if (iRead < 0 && errno == EINTR)
            continue;
        if (iRead < 0)
            return false;
        if (iRead == 0)
            return true;
        // write may take less than it was given, so the rest is offered again. A result of 0
        // counts as failure, or the loop could spin without progress.
        for (ssize_t iDone = 0; iDone < iRead;)
        {
            ssize_t iWritten = ::write(a_iTo, aBuffer + iDone, size_t(iRead - iDone));
            if (iWritten < 0 && errno == EINTR)
                continue;
            if (iWritten <= 0)
                return false;
            iDone += iWritten;
        }
    }
}

// Copies the data, permission bits and access and modification times of a regular file. Symbolic
// links are followed at the source, so the file behind the link is copied.
bool CopyNative(const std::string& a_sFrom, const std::string& a_sTo, bool a_bOverwrite)
{
    struct stat oFrom;
    if (::stat(a_sFrom.c_str(), &oFrom) != 0 || !S_ISREG(oFrom.st_mode))
        return false;
    struct stat oTo;
    if (::stat(a_sTo.c_str(), &oTo) == 0)
    {
        // The owner's write bit is tested by hand, since a privileged process could open a
        // read-only target all the same.
        if (!a_bOverwrite || S_ISDIR(oTo.st_mode) || !(oTo.st_mode & S_IWUSR))
            return false;
        if (oTo.st_dev == oFrom.st_dev && oTo.st_ino == oFrom.st_ino)
            return false; // copying a file onto itself would empty it
    }
    int iFrom = ::open(a_sFrom.c_str(), O_RDONLY | O_CLOEXEC);
    if (iFrom < 0)
        return false;
    // Without overwrite, O_EXCL makes the open fail if the target appeared after the stat above.
    int iTo = ::open(a_sTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (a_bOverwrite ? 0 : O_EXCL),
                     oFrom.st_mode & 0777);
    if (iTo < 0)
    {
        ::close(iFrom);
        return false;
    }
    bool bOk = CopyData(iFrom, iTo);
    // The times come last because writing the data would set the modification time anew.
    timespec aTimes[2] = {oFrom.st_atim, oFrom.st_mtim};
    // The mode given to open is cut by the umask and ignored for an existing file, so it is set
    // again: a source of 0666 under umask 022 would otherwise arrive as 0644. Putting "&& bOk"
    // last lets each step run even after an earlier one failed.
    bOk = ::fchmod(iTo, oFrom.st_mode & 0777) == 0 && bOk;
    bOk = ::futimens(iTo, aTimes) == 0 && bOk;
    // close can report a write error that was delayed until now, so its result counts too.
    bOk = ::close(iTo) == 0 && bOk;
    ::close(iFrom);
    return bOk;
}

// Copies one folder level and calls itself for subfolders. The top folder may be reached through a
// link, as stat follows it; entries below are examined with lstat, so links there are copied as
// links. Sockets, pipes and devices go to CopyNative, which refuses them, and the whole copy then
// fails.
bool CopyTree(const std::string& a_sFrom, const std::string& a_sTo, int a_iDepth)
{
    // Deeper trees than this are not copied: a folder cycle made with bind
    // mounts must not recurse without end.
    if (a_iDepth > 256)
        return false;
    struct stat oSt;
    if (::stat(a_sFrom.c_str(), &oSt) != 0 || !S_ISDIR(oSt.st_mode))
        return false;
    // A target folder that already exists is merged into: files of the same name are overwritten
    // and others stay.
    if (::mkdir(a_sTo.c_str(), oSt.st_mode & 0777) != 0 && errno != EEXIST)
        return false;
    DIR* pDir = ::opendir(a_sFrom.c_str());
    if (!pDir)
        return false;
    bool bOk = true;
    while (dirent* pEntry = ::readdir(pDir))
    {
        std::string sName = pEntry->d_name;
        if (sName == "." || sName == "..")
            continue;
        std::string sFrom = a_sFrom + "/" + sName, sTo = a_sTo + "/" + sName;
        struct stat oEntry;
        if (::lstat(sFrom.c_str(), &oEntry) != 0)
            bOk = false;
        else if (S_ISLNK(oEntry.st_mode))
        {
            char aTarget[PATH_MAX];
            // readlink adds no terminator, so the length it returns marks the end. The target text
            // is copied as it is, and a relative link stays relative.
            ssize_t iLength = ::readlink(sFrom.c_str(), aTarget, sizeof aTarget - 1);
            ::unlink(sTo.c_str());
            // The length is tested first, because -1 turned into a size would break the string's
            // construction. symlink does not replace an existing name, hence the unlink before it.
            bOk = iLength >= 0 && ::symlink(std::string(aTarget, size_t(iLength)).c_str(), sTo.c_str()) == 0 && bOk;
        }
        else if (S_ISDIR(oEntry.st_mode))
            bOk = CopyTree(sFrom, sTo, a_iDepth + 1) && bOk;
        else
            bOk = CopyNative(sFrom, sTo, true) && bOk;
        // The first failure ends the walk; what was copied before it stays in place.
        if (!bOk)
            break;
    }
    ::closedir(pDir);
    return bOk;
}

// A path of "/" alone is kept, so trimming never turns the root into an empty path.
std::string TrimTrailingSlashes(std::string a_s)
{
    while (a_s.size() > 1 && a_s.back() == '/')
        a_s.pop_back();
    return a_s;
}
} // namespace

std::string oPlatformToEnginePath(std::string a_sNative)
{
    for (char& c : a_sNative)
        if (c == '/')
            c = '\\';
    return a_sNative;
}

// Gives the absolute path with links and dot components resolved. The whole path must exist; on
// failure a_sOut is left as it was.
bool oPlatformResolvePath(const std::string& a_sPath, std::string& a_sOut)
{
    const std::string sNative = Native(a_sPath.c_str());
    char* pResolved = ::realpath(sNative.c_str(), nullptr);
    if (!pResolved)
        return false;
    a_sOut = pResolved;
    // realpath allocates its result with malloc when given no buffer, so it is released with free.
    std::free(pResolved);
    return true;
}

// Resolves the longest part of the path that exists and appends the missing rest as text. If only
// /data exists, "/data/a/b" moves "/b" and then "/a" into the tail, resolves "/data" and gives
// "/data/a/b". On failure a_sOut is unchanged.
bool oPlatformResolveMissingPath(const std::string& a_sPath, std::string& a_sOut)
{
    std::string sHead = Native(a_sPath.c_str());
    if (sHead.empty())
        return false;
    std::string sTail;
    // Each step removes one component, so the walk ends.
    for (;;)
    {
        if (char* pResolved = ::realpath(sHead.c_str(), nullptr))
        {
            a_sOut = pResolved;
            std::free(pResolved);
            if (!sTail.empty())
            {
                // The root resolves to "/", and its slash is dropped so that the tail "/a" gives
                // "/a" and not "//a".
                if (a_sOut.back() == '/')
                    a_sOut.pop_back();
                a_sOut += sTail;
            }
            return true;
        }
        // Missing is the one failure to walk past: a component that exists
        // and cannot be resolved would be followed by an open all the same.
        struct stat oSt;
        // errno must be tested before lstat, which may overwrite it. When lstat finds the name
        // although realpath reports it missing, it is a link whose target is missing, and that is
        // refused.
        if (errno != ENOENT || ::lstat(sHead.c_str(), &oSt) == 0)
            return false;
        while (sHead.size() > 1 && sHead.back() == '/')
            sHead.pop_back();
        const std::size_t uSlash = sHead.rfind('/');
        const std::string sName = uSlash == std::string::npos ? sHead : sHead.substr(uSlash + 1);
        // A "." or ".." below a missing folder cannot be carried over as plain text, so the path
        // is refused. An empty name means the walk has reached the root.
        if (sName.empty() || sName == "." || sName == "..")
            return false;
        sTail = "/" + sName + sTail;
        // The parent of "x" is ".", of "/x" is "/", and of "/a/x" is "/a".
        sHead = uSlash == std::string::npos ? std::string(".") : uSlash == 0 ? std::string("/") : sHead.substr(0, uSlash);
    }
}

namespace
{
void FillStatus(const struct stat& oSt, oSPlatformFileStatus& a_oOut)
{
    a_oOut.m_bFolder = S_ISDIR(oSt.st_mode);
    // Null for folders and regular files. Otherwise it points to a string literal, which needs no
    // freeing; block and character devices share one text.
    a_oOut.m_pSpecial = S_ISDIR(oSt.st_mode) || S_ISREG(oSt.st_mode) ? nullptr
                        : S_ISFIFO(oSt.st_mode)                     ? "a named pipe"
                        : S_ISSOCK(oSt.st_mode)                     ? "a socket"
                                                                    : "a device";
    // Looks at the owner's write bit only, not at whether this process could write the file.
    a_oOut.m_bReadOnly = !(oSt.st_mode & S_IWUSR);
    a_oOut.m_iSize = oSt.st_size;
    a_oOut.m_iModified = oSt.st_mtim.tv_sec;
    a_oOut.m_iChanged = oSt.st_ctim.tv_sec;
    a_oOut.m_iModifiedNs = int32_t(oSt.st_mtim.tv_nsec);
    a_oOut.m_iChangedNs = int32_t(oSt.st_ctim.tv_nsec);
}
} // namespace

// Asks about the open file itself, so a later rename or replacement of its name does not change
// which file is described. A stream without a descriptor, such as a text stream made with
// fopencookie, gives false.
bool oPlatformGetStreamStatus(FILE* a_pFile, oSPlatformFileStatus& a_oOut)
{
    struct stat oSt;
    const int iFd = a_pFile != nullptr ? ::fileno(a_pFile) : -1;
    if (iFd < 0 || ::fstat(iFd, &oSt) != 0)
        return false;
    FillStatus(oSt, a_oOut);
    return true;
}

bool oPlatformGetStatus(const char* a_pPath, oSPlatformFileStatus& a_oOut)
{
    if (!a_pPath)
        return false;
    // A path whose case is right is looked up once; the case is resolved
    // (oPlatformNativePath, a walk of its own) only for one that is not
    // found as written. Both give the same entry when the path as written
    // names one.
    std::string sPath = oPlatformSlashedPath(a_pPath);
    struct stat oSt;
    if (sPath.empty())
        return false;
    if (::stat(sPath.c_str(), &oSt) != 0)
    {
        sPath = Native(a_pPath);
        if (sPath.empty() || ::stat(sPath.c_str(), &oSt) != 0)
            return false;
    }
    FillStatus(oSt, a_oOut);
    return true;
}

bool oPlatformSetModifiedTime(const char* a_pPath, int64_t a_iSeconds)
{
    std::string sPath = Native(a_pPath);
    timespec aTimes[2];
    aTimes[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; only the modification time is set, to a whole
    // second.
    aTimes[0].tv_nsec = UTIME_OMIT;
    aTimes[1].tv_sec = time_t(a_iSeconds);
    aTimes[1].tv_nsec = 0;
    return !sPath.empty() && ::utimensat(AT_FDCWD, sPath.c_str(), aTimes, 0) == 0;
}

bool oPlatformSetReadOnly(const char* a_pPath, bool a_bReadOnly)
{
    std::string sPath = Native(a_pPath);
    struct stat oSt;
    if (sPath.empty() || ::stat(sPath.c_str(), &oSt) != 0)
        return false;
    mode_t uMode = oSt.st_mode & 07777;
    // Read-only clears write permission for everyone, while writable gives it back to the owner
    // alone: 0664 becomes 0444 and then 0644.
    uMode = a_bReadOnly ? (uMode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (uMode | S_IWUSR);
    return ::chmod(sPath.c_str(), uMode) == 0;
}

bool oPlatformCopyFile(const char* a_pFrom, const char* a_pTo, bool a_bOverwrite)
{
    std::string sFrom = Native(a_pFrom), sTo = Native(a_pTo);
    return !sFrom.empty() && !sTo.empty() && CopyNative(sFrom, sTo, a_bOverwrite);
}

bool oPlatformCopyFolder(const char* a_pFrom, const char* a_pTo)
{
    std::string sFrom = TrimTrailingSlashes(Native(a_pFrom)), sTo = TrimTrailingSlashes(Native(a_pTo));
    if (sFrom.empty() || sTo.empty())
        return false;
    // Copying a folder into itself would never end.
    if (sTo.compare(0, sFrom.size(), sFrom) == 0 && (sTo.size() == sFrom.size() || sTo[sFrom.size()] == '/'))
        return false;
    return CopyTree(sFrom, sTo, 0);
}

// Also moves folders. It is a plain rename, so a move to another file system fails and is not
// turned into a copy.
bool oPlatformMoveFile(const char* a_pFrom, const char* a_pTo)
{
    std::string sFrom = TrimTrailingSlashes(Native(a_pFrom)), sTo = TrimTrailingSlashes(Native(a_pTo));
    struct stat oSt;
    // rename would replace an existing file silently, so a taken name is refused first. lstat also
    // notices a link whose target is missing.
    if (sFrom.empty() || sTo.empty() || ::lstat(sTo.c_str(), &oSt) == 0)
        return false;
    return ::rename(sFrom.c_str(), sTo.c_str()) == 0;
}

namespace
{
// Counts successful folder syncs in the whole process. Relaxed order is enough, as no other data
// is published through it.
std::atomic<uint64_t> g_uFolderSyncs{0};

bool SyncNativeFolder(const std::string& a_sFolder)
{
    // An empty name stands for the current folder, which is what a bare file name gives in
    // oPlatformReplaceFile.
    const int iFd = ::open(a_sFolder.empty() ? "." : a_sFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (iFd < 0)
        return false;
    int iResult = ::fsync(iFd);
    // Some file systems cannot sync a folder: nothing more can be done there.
    const bool bOk = iResult == 0 || errno == EINVAL || errno == EROFS;
    ::close(iFd);
    if (bOk)
        g_uFolderSyncs.fetch_add(1, std::memory_order_relaxed);
    return bOk;
}
} // namespace

// Puts a_pFrom in the place of a_pTo in one step, so others see either the old file or the new
// one. Only the folder is synced here; the file's bytes must be put on the disk beforehand, for
// instance with oPlatformFlushToDisk. False can also mean that the rename took place and the
// folder sync failed.
bool oPlatformReplaceFile(const char* a_pFrom, const char* a_pTo)
{
    std::string sFrom = Native(a_pFrom), sTo = Native(a_pTo);
    if (sFrom.empty() || sTo.empty() || ::rename(sFrom.c_str(), sTo.c_str()) != 0)
        return false;
    // The new name lives in the folder: until the folder is on the disk, a
    // power loss can bring the old file back, or leave none.
    const size_t uSlash = sTo.find_last_of('/');
    return SyncNativeFolder(uSlash == std::string::npos ? std::string() : uSlash == 0 ? std::string("/") : sTo.substr(0, uSlash));
}

bool oPlatformSyncFolder(const char* a_pPath)
{
    const std::string sPath = Native(a_pPath);
    return !sPath.empty() && SyncNativeFolder(sPath);
}

uint64_t oPlatformFolderSyncCount()
{
    return g_uFolderSyncs.load(std::memory_order_relaxed);
}

bool oPlatformDeleteFile(const char* a_pPath)
{
    std::string sPath = Native(a_pPath);
    struct stat oSt;
    // lstat looks at the link itself, so deleting a link leaves its target alone. Folders are left
    // to oPlatformRemoveFolder.
    if (sPath.empty() || ::lstat(sPath.c_str(), &oSt) != 0 || S_ISDIR(oSt.st_mode))
        return false;
    // unlink asks for write permission on the folder, not on the file, so a read-only file would
    // be deleted without this test.
    if (S_ISREG(oSt.st_mode) && !(oSt.st_mode & S_IWUSR))
        return false;
    return ::unlink(sPath.c_str()) == 0;
}

// Creates the last component only: the parent must exist, and a name already taken gives false.
bool oPlatformCreateFolder(const char* a_pPath)
{
    std::string sPath = TrimTrailingSlashes(Native(a_pPath));
    return !sPath.empty() && ::mkdir(sPath.c_str(), 0777) == 0;
}

bool oPlatformRemoveFolder(const char* a_pPath)
{
    // A trailing slash would make lstat follow a link to the folder, so it is trimmed first.
    std::string sPath = TrimTrailingSlashes(Native(a_pPath));
    struct stat oSt;
    // rmdir on a link to a folder fails by itself; lstat makes it explicit.
    if (sPath.empty() || ::lstat(sPath.c_str(), &oSt) != 0 || !S_ISDIR(oSt.st_mode))
        return false;
    // rmdir removes only an empty folder; nothing is deleted recursively.
    return ::rmdir(sPath.c_str()) == 0;
}

// Appends the matches to a_vOut without clearing it, in the order the system lists them, which is
// not sorted. A folder that opens but holds no match still gives true.
bool oPlatformFindEntries(const char* a_pSearch, std::vector<oSPlatformDirEntry>& a_vOut)
{
    if (!a_pSearch)
        return false;
    std::string sSearch = a_pSearch;
    size_t uSlash = sSearch.find_last_of("\\/");
    // The separator stays with the folder, so "\x" searches the root and not an empty path.
    // "maps\*.txt" splits into "maps\" and "*.txt"; a bare "*.txt" searches the current folder.
    std::string sFolder = uSlash == std::string::npos ? std::string(".") : sSearch.substr(0, uSlash + 1);
    std::string sPattern = uSlash == std::string::npos ? sSearch : sSearch.substr(uSlash + 1);
    std::string sNative = Native(sFolder.c_str());
    DIR* pDir = ::opendir(sNative.c_str());
    if (!pDir)
        return false;
    if (!sNative.empty() && sNative.back() != '/')
        sNative += '/';
    while (dirent* pEntry = ::readdir(pDir))
    {
        if (!oPlatformMatchWildcard(sPattern, pEntry->d_name))
            continue;
        oSPlatformDirEntry oEntry;
        oEntry.m_sName = pEntry->d_name;
        if (pEntry->d_type == DT_DIR)
            oEntry.m_bFolder = true;
        else if (pEntry->d_type == DT_UNKNOWN)
        {
            struct stat oSt;
            oEntry.m_bFolder = ::lstat((sNative + pEntry->d_name).c_str(), &oSt) == 0 && S_ISDIR(oSt.st_mode);
        }
        a_vOut.push_back(std::move(oEntry));
    }
    ::closedir(pDir);
    return true;
}

// Only names the folder, without creating it or checking that it exists. The result has
// backslashes and, unlike the executable's folder, no separator is added at its end.
bool oPlatformGetAppDataFolder(std::string& a_sOut)
{
    const char* pXdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored and HOME is used instead.
    if (pXdg && pXdg[0] == '/')
    {
        a_sOut = oPlatformToEnginePath(TrimTrailingSlashes(pXdg));
        return true;
    }
    const char* pHome = std::getenv("HOME");
    if (!pHome || !pHome[0])
        return false;
    a_sOut = oPlatformToEnginePath(TrimTrailingSlashes(pHome) + "/.local/share");
    return true;
}

bool oPlatformGetExecutableFolder(std::string& a_sOut)
{
    char aPath[PATH_MAX];
    // The link leads to the running program's file, whatever the current folder or the command
    // line.
    ssize_t iLength = ::readlink("/proc/self/exe", aPath, sizeof aPath - 1);
    if (iLength <= 0)
        return false;
    std::string sPath(aPath, size_t(iLength));
    size_t uSlash = sPath.rfind('/');
    if (uSlash == std::string::npos)
        return false;
    // The last separator is kept, so a file name can be appended directly: "/opt/app/run" gives
    // "\opt\app\".
    a_sOut = oPlatformToEnginePath(sPath.substr(0, uSlash + 1));
    return true;
}
