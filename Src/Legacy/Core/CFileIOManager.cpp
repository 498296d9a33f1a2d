/*
 * Resolves paths against a root, creates the file object a storage kind asks for, and lets the
 * graphics library's streams use that same object. A direct open goes from BuildPath to
 * OpenDirect. A streamed open leaves its request in a thread-local record and opens a GfxStream;
 * DeviceOpen takes the request to OpenDirect and stores the file in the device's slot, where
 * OpenThroughStream picks it up. The stream then owns the file: CloseFile closes the stream and
 * DeviceClose destroys the file. The stdio-like calls at the end forward to the core's manager or
 * to the file itself.
 */
#include "Legacy/Core/CFileIOManager.h"

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFile.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CMCManager.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace
{
// The request of an open through the stream layer, read by the device's
// open handler on the same thread. Kind 4 and mode 8 are no request's.
struct SFileIOPending
{
    // OpenDirect refuses mode 8, so a record left at its defaults can open nothing even if it were
    // taken up.
    int m_iKind = 4;
    int m_iMode = 8;
    CFileInMem* m_pBuffer = nullptr;
    bool m_bPending = false;
};
thread_local SFileIOPending s_oFileIOPending;

// Gives 1 for reading, 2 for writing and 3 for both; a text mode gives the same access as its
// binary twin (5 as 1). The append modes 3 and 7 fall to 0, which OpenDirect takes as a refusal.
int FileIOAccessOfMode(int a_iMode)
{
    switch (a_iMode)
    {
    case 0:
    case 4: return 1;
    case 1:
    case 5: return 2;
    case 2:
    case 6: return 3;
    default: return 0;
    }
}

// The prefix only routes a name to this device; the file classes are given the path without it.
// Null comes back as null.
const char* FileIOWithoutPrefix(const char* a_pPath)
{
    if (a_pPath && std::strncmp(a_pPath, KFileSystemPrefix, KFileSystemPrefixLength) == 0)
        return a_pPath + KFileSystemPrefixLength;
    return a_pPath;
}

bool FileIOIsSeparator(char a_c)
{
    return a_c == '\\' || a_c == '/';
}

// True when the relative path's ".." steps never climb above its start.
bool FileIOStaysUnder(std::string_view a_sPath)
{
    int iDepth = 0;
    std::size_t uStart = 0;
    // The bound includes the size itself, so an empty last segment is visited once and changes
    // nothing; uStart then passes the size and the loop ends.
    while (uStart <= a_sPath.size())
    {
        std::size_t uEnd = uStart;
        while (uEnd < a_sPath.size() && !FileIOIsSeparator(a_sPath[uEnd]))
            ++uEnd;
        const std::string_view sSegment = a_sPath.substr(uStart, uEnd - uStart);
        if (sSegment == "..")
        {
            // Tested at each step, not just at the end: "a/../../b" goes 1, 0, -1 and is refused,
            // although its last segment would bring the depth back to 0. "a/../b" goes 1, 0, 1 and
            // passes.
            if (--iDepth < 0)
                return false;
        }
        else if (!sSegment.empty() && sSegment != ".")
            ++iDepth;
        uStart = uEnd + 1;
    }
    return true;
}
} // namespace

namespace
{
GfxFileSystem s_oFileIOStreamDevice{};
// The two file slots of the legacy file system.
GfxFsFile s_aFileIOStreamSlots[2] = {};
// Lends the library the storage of its open files. The range must match the slot count given to
// GfxFsSetup; an index outside it gives null.
GfxFsFile* FileIODeviceSlot(GfxFileSystem*, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < 2 ? &s_aFileIOStreamSlots[a_iIndex] : nullptr;
}
// The manager whose device the graphics library holds: the first one made.
CFileIOManager* s_pFileIODeviceOwner = nullptr;
} // namespace

CFileIOManager::CFileIOManager()
{
    m_pCardManager = new CMCManager();
    std::string sFolder;
    // When the platform gives no folder, m_sExeFolder stays empty and BuildPath then accepts only
    // relative paths for root 0.
    if (oPlatformGetExecutableFolder(sFolder))
        m_sExeFolder = sFolder;
    m_pProbe = new CKFile();
    // A later manager is complete at this point and can open files directly; its streamed opens
    // are served by the owner's handlers.
    if (s_pFileIODeviceOwner)
        return;
    // Set before the device is registered, because the open and exists handlers answer 0 while
    // there is no owner.
    s_pFileIODeviceOwner = this;
    s_oFileIOStreamDevice = GfxFileSystem{};
    s_oFileIOStreamDevice.m_uCallerRecord = 1;
    s_oFileIOStreamDevice.m_pfnGetSlot = &FileIODeviceSlot;
    s_oFileIOStreamDevice.m_pfnOpen = &CFileIOManager::DeviceOpen;
    s_oFileIOStreamDevice.m_pfnClose = &CFileIOManager::DeviceClose;
    s_oFileIOStreamDevice.m_pfnRead = &CFileIOManager::DeviceRead;
    s_oFileIOStreamDevice.m_pfnWrite = &CFileIOManager::DeviceWrite;
    s_oFileIOStreamDevice.m_pfnSeek = &CFileIOManager::DeviceSeek;
    s_oFileIOStreamDevice.m_pfnExists = &CFileIOManager::DeviceExists;
    // The device is registered only when the setup succeeds; otherwise the manager still works for
    // direct opens.
    if (GfxFsSetup(&s_oFileIOStreamDevice, 2, "QZV", KFileSystemPrefix) == 1)
        GfxFsRegister(&s_oFileIOStreamDevice);
}

CFileIOManager::~CFileIOManager()
{
    // The device goes first, while the members its handlers reach through the owner still exist.
    // With the owner null again, the next manager made installs the device anew.
    if (s_pFileIODeviceOwner == this)
    {
        GfxFsUnregister(&s_oFileIOStreamDevice);
        s_pFileIODeviceOwner = nullptr;
    }
    if (m_pCardManager)
        m_pCardManager->Release();
    delete m_pCardManager;
    delete m_pProbe;
}

void CFileIOManager::SetDataFolder(const char* a_pPath)
{
    m_sDataFolder = a_pPath ? a_pPath : "";
    // BuildPath joins root and path with nothing between them, so the separator must be part of
    // the root.
    if (!m_sDataFolder.empty() && !FileIOIsSeparator(m_sDataFolder.back()))
        m_sDataFolder += '\\';
}

void CFileIOManager::SetThirdFolder(const char* a_pPath)
{
    m_sThirdFolder = a_pPath ? a_pPath : "";
    // Unlike the data folder, an empty path here becomes a single backslash. The empty test also
    // has to come first, since back() needs at least one character.
    if (m_sThirdFolder.empty() || !FileIOIsSeparator(m_sThirdFolder.back()))
        m_sThirdFolder += '\\';
}

bool CFileIOManager::BuildPath(std::string& a_rOut, const char* a_pPath, int a_iRoot) const
{
    a_rOut.clear();
    if (!a_pPath)
        return false;
    std::string_view sPath(a_pPath);
    // A path without a root gets only the prefix: the checks for colons and ".." further down do
    // not apply to it.
    if (a_iRoot != 0 && a_iRoot != 1)
    {
        a_rOut.append(KFileSystemPrefix).append(sPath);
        return true;
    }
    const std::string& rRoot = a_iRoot == 0 ? m_sExeFolder : m_sDataFolder;
    std::string_view sRest = sPath;
    // A path that already starts with the root is cut to its relative part, so the root's own
    // drive colon does not fail the check and the root is not added twice. With root "C:\Game\",
    // both "C:\Game\a.bin" and "a.bin" give "QZV:C:\Game\a.bin".
    if (!rRoot.empty() && sPath.substr(0, rRoot.size()) == rRoot)
        sRest.remove_prefix(rRoot.size());
    // With an empty root, a leading separator would make the path absolute, so it is refused as
    // well.
    if (sRest.find(':') != std::string_view::npos || !FileIOStaysUnder(sRest)
        || (rRoot.empty() && !sRest.empty() && FileIOIsSeparator(sRest.front())))
        return false;
    a_rOut.append(KFileSystemPrefix).append(rRoot).append(sRest);
    return true;
}

IKFile* CFileIOManager::Open(const char* a_pPath, int a_iMode, int a_iKind, int a_iRoot, bool a_bThroughStream,
                             int a_iSize)
{
    // A memory file needs a record, which this call has no parameter for.
    if (a_iKind == KindMemory)
        return nullptr;
    std::string sFull;
    if (!BuildPath(sFull, a_pPath, a_iRoot))
        return nullptr;
    if (a_bThroughStream)
        return OpenThroughStream(sFull.c_str(), nullptr, a_iMode, a_iKind);
    // OpenDirect prefers a pending request to its own arguments, so the record is reset before a
    // direct open.
    s_oFileIOPending = SFileIOPending();
    return OpenDirect(sFull.c_str(), nullptr, a_iMode, a_iKind, a_iSize);
}

IKFile* CFileIOManager::OpenMemory(CFileInMem* a_pRecord, int a_iMode, bool a_bThroughStream, int a_iSize)
{
    if (!a_pRecord)
        return nullptr;
    // The stream needs a name of this device to reach DeviceOpen, and the bare prefix is enough:
    // the memory record itself travels in the pending request.
    if (a_bThroughStream)
        return OpenThroughStream(KFileSystemPrefix, a_pRecord, a_iMode, KindMemory);
    s_oFileIOPending = SFileIOPending();
    return OpenDirect(nullptr, a_pRecord, a_iMode, KindMemory, a_iSize);
}

// Opens a stream and returns the file object behind it. The library's open call has no room for a
// kind, a full mode or a memory record, so these wait in the thread's pending record while
// GfxStreamOpen runs. The requested size is not passed on; DeviceOpen gives -1 for it.
IKFile* CFileIOManager::OpenThroughStream(const char* a_pName, CFileInMem* a_pRecord, int a_iMode, int a_iKind)
{
    s_oFileIOPending.m_iKind = a_iKind;
    s_oFileIOPending.m_iMode = a_iMode;
    s_oFileIOPending.m_pBuffer = a_pRecord;
    s_oFileIOPending.m_bPending = true;
    // The text modes 4 to 7 have no stream access and give null. Mode 2 opens the stream for
    // writing, while the file itself still gets read and write access from the pending mode.
    const int iAccess = a_iMode == 0 ? GfxStreamAccessRead : a_iMode == 1 || a_iMode == 2 ? GfxStreamAccessWrite
                        : a_iMode == 3                                              ? GfxStreamAccessAppend
                                                                                    : 0;
    GfxStream* pStream = iAccess == GfxStreamAccessRead || iAccess == GfxStreamAccessWrite || iAccess == GfxStreamAccessAppend
                             ? GfxStreamOpen(GfxStreamTypeFileName, iAccess, a_pName)
                             : nullptr;
    // The request ends with this open: a later open of a device name by the
    // graphics library itself must not take it up.
    s_oFileIOPending = SFileIOPending();
    if (!pStream)
        return nullptr;
    // DeviceOpen stored the file here; without one the stream is of no use and is closed again.
    IKFile* pFile = static_cast<IKFile*>(pStream->m_pFile->m_pNative);
    if (!pFile)
    {
        GfxStreamClose(pStream, nullptr);
        return nullptr;
    }
    // Ties the file to its stream, which is how CloseFile knows that it must close the stream
    // instead of the file.
    pFile->SetStream(pStream);
    return pFile;
}

IKFile* CFileIOManager::OpenDirect(const char* a_pPath, CFileInMem* a_pRecord, int a_iMode, int a_iKind,
                                   int a_iSize)
{
    // The call comes from a streamed open, so the request's mode and kind replace the arguments,
    // and its record too when there is one. The path is still the argument, as the library passed
    // it.
    if (s_oFileIOPending.m_bPending)
    {
        if (s_oFileIOPending.m_pBuffer)
            a_pRecord = s_oFileIOPending.m_pBuffer;
        a_iMode = s_oFileIOPending.m_iMode;
        a_iKind = s_oFileIOPending.m_iKind;
    }
    const int iAccess = FileIOAccessOfMode(a_iMode);
    if (iAccess == 0)
        return nullptr;
    IKFile* pFile = nullptr;
    switch (a_iKind)
    {
    case 0:
    case KindDisk: pFile = new CKFile(); break;
    case KindMemory: pFile = new CKFileMem(); break;
    // The card manager returns its file already opened, so this case skips the Open below. It is
    // also the only kind that uses a_iSize.
    case KindCard:
        pFile = m_pCardManager ? m_pCardManager->OpenFile(a_pPath, a_iMode, iAccess, a_iSize) : nullptr;
        if (pFile)
            pFile->SetAccess(iAccess);
        return pFile;
    default: return nullptr;
    }
    pFile->SetAccess(iAccess);
    // A memory file is opened on its record through CKFileMem's own Open, the others by path.
    const bool bOpened = a_iKind == KindMemory ? static_cast<CKFileMem*>(pFile)->Open(a_pRecord, a_iMode, 0)
                                               : pFile->Open(FileIOWithoutPrefix(a_pPath), a_iMode, 0);
    if (!bOpened)
    {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

int CFileIOManager::CloseFile(IKFile* a_pFile)
{
    if (!a_pFile)
        return -1;
    // The file must not be touched or deleted after the stream is closed: DeviceClose closes and
    // deletes it.
    if (GfxStream* pStream = a_pFile->GetStream())
    {
        GfxStreamClose(pStream, nullptr);
        return 0;
    }
    const int iResult = a_pFile->Close();
    delete a_pFile;
    return iResult;
}

bool CFileIOManager::Exists(const char* a_pPath, int a_iRoot)
{
    std::string sFull;
    // Asked of the disk probe file, so card and memory files are not looked for. A path that
    // BuildPath refuses counts as absent.
    return BuildPath(sFull, a_pPath, a_iRoot) && m_pProbe->Exists(FileIOWithoutPrefix(sFull.c_str()));
}

IKFile* CFileIOManager::OpenByModeString(const char* a_pPath, const char* a_pModeText)
{
    if (!a_pModeText)
        return nullptr;
    const std::string_view sMode(a_pModeText);
    // Stays -1 for a text that matches none of the names; the comparison is exact, so "r+" or "RB"
    // gives null.
    int iMode = -1;
    if (sMode == "wb" || sMode == "w")
        iMode = 1;
    else if (sMode == "wt")
        iMode = 5;
    else if (sMode == "rb" || sMode == "r")
        iMode = 0;
    else if (sMode == "rt")
        iMode = 4;
    else if (sMode == "ab" || sMode == "a")
        iMode = 3;
    else if (sMode == "at")
        iMode = 7;
    if (iMode < 0)
        return nullptr;
    return Open(a_pPath, iMode, KindDisk, 1, false, 0);
}

void CFileIOManager::SplitPath(std::string& a_rFolder, std::string& a_rName, const char* a_pPath)
{
    const std::string_view sPath(a_pPath ? a_pPath : "");
    // Only a backslash cuts here, while GetFileName and GetFolder also take a slash: "a/b.c" stays
    // whole as the name.
    const std::size_t uCut = sPath.rfind('\\');
    if (uCut == std::string_view::npos)
    {
        a_rFolder.clear();
        a_rName = sPath;
        return;
    }
    a_rFolder = sPath.substr(0, uCut + 1);
    a_rName = sPath.substr(uCut + 1);
}

void CFileIOManager::SplitExtension(const char* a_pPath, std::string& a_rBase, std::string& a_rExtension)
{
    const std::string_view sPath(a_pPath ? a_pPath : "");
    // Works by length alone and looks for no dot: "level.dat" has 9 characters, so the extension
    // is the last 3, "dat", and the base the first 5, "level". The size tests keep the unsigned
    // subtractions from wrapping on short paths.
    a_rExtension = sPath.substr(sPath.size() > 3 ? sPath.size() - 3 : 0);
    a_rBase = sPath.substr(0, sPath.size() > 4 ? sPath.size() - 4 : 0);
}

void CFileIOManager::GetFileName(const char* a_pPath, std::string& a_rOut)
{
    const std::string_view sPath(a_pPath ? a_pPath : "");
    const std::size_t uCut = sPath.find_last_of("\\/");
    a_rOut = uCut == std::string_view::npos ? sPath : sPath.substr(uCut + 1);
}

int CFileIOManager::GetFolder(const char* a_pPath, std::string& a_rOut)
{
    const std::string_view sPath(a_pPath ? a_pPath : "");
    const std::size_t uCut = sPath.find_last_of("\\/");
    if (uCut == std::string_view::npos)
    {
        a_rOut = sPath;
        return -1;
    }
    a_rOut = sPath.substr(0, uCut + 1);
    // For "ab\c.d" the folder is "ab\" and the answer 2, the index of the separator and not the
    // folder's length. A position too large for an int gives -1, though the folder is still filled
    // in.
    return uCut > std::size_t(std::numeric_limits<int>::max()) ? -1 : int(uCut);
}

void CFileIOManager::StripRoot(std::string& a_rOut, const char* a_pPath, int a_iRoot) const
{
    const std::string_view sPath(a_pPath ? a_pPath : "");
    if (a_iRoot != 0 && a_iRoot != 1)
    {
        a_rOut = sPath;
        return;
    }
    const std::string& rRoot = a_iRoot == 0 ? m_sExeFolder : m_sDataFolder;
    std::size_t uSkip = 0;
    while (uSkip < sPath.size() && rRoot.find(sPath[uSkip]) != std::string::npos)
        ++uSkip;
    a_rOut = sPath.substr(uSkip);
}

// --- The legacy file device of the graphics library's streams ---------------

int CFileIOManager::DeviceOpen(GfxFileSystem*, GfxFsFile* a_pFile, const char* a_pName, std::uint32_t a_uFlags)
{
    CFileIOManager* pManager = s_pFileIODeviceOwner;
    if (!pManager)
        return 0;
    IKFile* pFile = nullptr;
    const bool bAppend = (a_uFlags & GfxFsOpenAppend) != 0;
    const bool bWrite = (a_uFlags & GfxFsOpenWrite) != 0;
    // With a request pending, the mode, kind and record given here are placeholders that
    // OpenDirect replaces. Otherwise the library opened the name by itself: a disk file, for
    // writing or reading by the flag, and append is refused.
    if (s_oFileIOPending.m_bPending)
        pFile = pManager->OpenDirect(a_pName, nullptr, 0, 0, -1);
    else if (!bAppend)
        pFile = pManager->OpenDirect(a_pName, nullptr, bWrite ? 1 : 0, KindDisk, 0);
    if (!pFile)
        return 0;
    // A negative size is stored as 0, as it would become a huge unsigned value.
    const int iSize = pFile->GetSize();
    a_pFile->m_uSize = iSize > 0 ? std::uint64_t(iSize) : 0;
    a_pFile->m_uPosition = 0;
    a_pFile->m_uOpenFlags = a_uFlags;
    a_pFile->m_pNative = pFile;
    a_pFile->m_iState = GfxFsStateReady;
    return 1;
}

void CFileIOManager::DeviceClose(GfxFsFile* a_pFile)
{
    IKFile* pFile = static_cast<IKFile*>(a_pFile->m_pNative);
    // Cleared before the file is deleted, so that a later call on this slot finds null and not a
    // dangling pointer.
    a_pFile->m_pNative = nullptr;
    if (!pFile)
        return;
    pFile->Close();
    delete pFile;
}

std::uint32_t CFileIOManager::DeviceRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uCount)
{
    IKFile* pFile = static_cast<IKFile*>(a_pFile->m_pNative);
    // The file's Read takes an int, so a larger count is refused whole instead of being cut. A
    // failed read counts as 0 bytes and leaves the position where it was.
    if (!pFile || a_uCount > std::uint32_t(std::numeric_limits<int>::max()))
        return 0;
    const int iRead = pFile->Read(a_pBuffer, int(a_uCount));
    const std::uint32_t uRead = iRead > 0 ? std::uint32_t(iRead) : 0;
    a_pFile->m_uPosition += uRead;
    return uRead;
}

std::uint32_t CFileIOManager::DeviceWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uCount)
{
    IKFile* pFile = static_cast<IKFile*>(a_pFile->m_pNative);
    if (!pFile || a_uCount > std::uint32_t(std::numeric_limits<int>::max()))
        return 0;
    const int iWritten = pFile->Write(a_pBuffer, int(a_uCount));
    const std::uint32_t uWritten = iWritten > 0 ? std::uint32_t(iWritten) : 0;
    a_pFile->m_uPosition += uWritten;
    // Writing past the end makes the file grow: with size 100 and position 90, 20 bytes written
    // give position 110 and size 110.
    if (a_pFile->m_uPosition > a_pFile->m_uSize)
        a_pFile->m_uSize = a_pFile->m_uPosition;
    return uWritten;
}

std::int64_t CFileIOManager::DeviceSeek(GfxFsFile* a_pFile, std::int64_t a_iOffset, int a_iOrigin)
{
    IKFile* pFile = static_cast<IKFile*>(a_pFile->m_pNative);
    if (!pFile || a_iOffset < std::numeric_limits<int>::min() || a_iOffset > std::numeric_limits<int>::max())
        return -1;
    // The library's origins 1 and 2 become the file's 0 and 1, and other values become 2. The
    // result is taken from Tell, so the slot follows where the file really is; a negative answer
    // leaves the slot's position unchanged.
    pFile->Seek(int(a_iOffset), a_iOrigin == 1 ? 0 : a_iOrigin == 2 ? 1 : 2);
    const std::int64_t iPosition = pFile->Tell();
    if (iPosition >= 0)
        a_pFile->m_uPosition = std::uint64_t(iPosition);
    return iPosition;
}

int CFileIOManager::DeviceExists(GfxFileSystem*, const char* a_pName)
{
    CFileIOManager* pManager = s_pFileIODeviceOwner;
    // The name is already a full path, so root 2 is used: BuildPath then adds the prefix back
    // without applying a root.
    return pManager && pManager->Exists(FileIOWithoutPrefix(a_pName), 2) ? 1 : 0;
}

// --- stdio-like calls ---------------------------------------------------------

IKFile* KFileOpen(const char* a_pPath, const char* a_pModeText)
{
    CFileIOManager* pManager = oGetLegacyFileIOManager();
    return pManager ? pManager->OpenByModeString(a_pPath, a_pModeText) : nullptr;
}

int KFileClose(IKFile* a_pFile)
{
    CFileIOManager* pManager = oGetLegacyFileIOManager();
    return pManager ? pManager->CloseFile(a_pFile) : -1;
}

int KFileRead(void* a_pBuffer, int a_iSize, int a_iCount, IKFile* a_pFile)
{
    // Multiplied in 64 bits, where two ints cannot overflow, so that the limit test sees the true
    // product.
    const std::int64_t iBytes = std::int64_t(a_iSize) * a_iCount;
    if (!a_pFile || a_iSize <= 0 || a_iCount <= 0 || iBytes > std::numeric_limits<int>::max())
        return 0;
    // The division drops an item read only in part: 20 bytes with an item size of 8 give 2.
    return a_pFile->Read(a_pBuffer, int(iBytes)) / a_iSize;
}

int KFileWrite(const void* a_pBuffer, int a_iSize, int a_iCount, IKFile* a_pFile)
{
    const std::int64_t iBytes = std::int64_t(a_iSize) * a_iCount;
    if (!a_pFile || a_iSize <= 0 || a_iCount <= 0 || iBytes > std::numeric_limits<int>::max())
        return 0;
    // Counts whole items as KFileRead does, although the bytes of an incomplete last item may have
    // been written.
    return a_pFile->Write(a_pBuffer, int(iBytes)) / a_iSize;
}

char* KFileGets(char* a_pBuffer, int a_iSize, IKFile* a_pFile)
{
    return a_pFile ? a_pFile->GetString(a_pBuffer, a_iSize) : nullptr;
}

int KFilePuts(const char* a_pText, IKFile* a_pFile)
{
    return a_pFile ? a_pFile->PutString(a_pText) : -1;
}

int KFileSeek(IKFile* a_pFile, int a_iOffset, int a_iOrigin)
{
    // The origin goes to the file as it is, in the file's own numbering and not in the one
    // DeviceSeek translates from.
    return a_pFile ? a_pFile->Seek(a_iOffset, a_iOrigin) : -1;
}

int KFileTell(IKFile* a_pFile)
{
    return a_pFile ? a_pFile->Tell() : -1;
}

bool KFileEof(IKFile* a_pFile)
{
    // No file counts as being at its end, so a loop that reads until the end stops.
    return !a_pFile || a_pFile->IsEof();
}

int KFileFlush(IKFile* a_pFile)
{
    return a_pFile ? a_pFile->Flush() : -1;
}
