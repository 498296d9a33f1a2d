#pragma once

#include <cstdint>
#include <string>

class IKFile;
class CFileInMem;
class CKFile;
class CMCManager;
struct GfxFileSystem;
struct GfxFsFile;

// The prefix of the paths the graphics library's file layer hands to this
// manager's file system.
inline constexpr char KFileSystemPrefix[] = "QZV:";
inline constexpr unsigned KFileSystemPrefixLength = sizeof(KFileSystemPrefix) - 1;

// The legacy engine's file manager: turns a relative path into a full path
// under one of its roots, chooses the file class that serves a request and
// opens it, either directly or through the graphics library's stream layer
// (so that the library's readers see the same file object). One instance is
// made with the core objects; the first manager made serves the graphics
// library's legacy file device until it is destroyed.
//
// Modes: 0-3 read, write, read-and-write and append, binary; 4-7 the same
// in text. The manager refuses the append modes (CKFile alone takes them).
// Storage kinds: 0 and 1 a disk file, 2 a card file (card manager), 3 a
// memory file on a CFileInMem. Roots: 0 the executable folder, 1 the data
// folder, 2 and above none (the path is used as given).
//
// Paths from data stay under their root: a path for root 0 or 1 that holds
// a drive colon or whose ".." steps leave the root is refused.
//
// An open through the stream layer hands its request to the device's open
// handler in a record of the calling thread, so the main thread and the
// loader thread can open files at the same time.
class CFileIOManager
{
public:
    static constexpr int KindDisk = 1;
    static constexpr int KindCard = 2;
    static constexpr int KindMemory = 3;

    // Reads the executable folder; creates the card manager and the probe
    // file; installs the legacy file device when no manager serves it.
    CFileIOManager();
    CFileIOManager(const CFileIOManager&) = delete;
    CFileIOManager& operator=(const CFileIOManager&) = delete;
    // Releases the card manager (slot 11), then destroys it and the probe
    // file; removes the device.
    virtual ~CFileIOManager();

    // The main entry: a disk or card file by path (kind 0-2); null on any
    // failure. Kind 3 is opened with OpenMemory.
    IKFile* Open(const char* a_pPath, int a_iMode, int a_iKind, int a_iRoot, bool a_bThroughStream, int a_iSize);
    // A memory file on a caller's record (kind 3).
    IKFile* OpenMemory(CFileInMem* a_pRecord, int a_iMode, bool a_bThroughStream, int a_iSize);
    // Creates and opens the file object itself; a_pPath is a full path
    // (with or without the device prefix), a_pRecord the record of kind 3.
    IKFile* OpenDirect(const char* a_pPath, CFileInMem* a_pRecord, int a_iMode, int a_iKind, int a_iSize);
    // Closes a file Open returned and destroys it; the file's Close result
    // (0 for a file opened through a stream).
    int CloseFile(IKFile* a_pFile);
    // Builds the full path and asks the probe file.
    bool Exists(const char* a_pPath, int a_iRoot);
    bool ExistsInData(const char* a_pPath) { return Exists(a_pPath, 1); }

    // The device prefix, then: for root 0 or 1 the root folder and the path
    // (a path that starts with the root folder is kept as it is); for other
    // roots the path as given. False (a_rOut empty) for a refused path.
    bool BuildPath(std::string& a_rOut, const char* a_pPath, int a_iRoot) const;

    const std::string& GetExeFolder() const { return m_sExeFolder; }
    void SetExeFolder(const char* a_pPath) { m_sExeFolder = a_pPath ? a_pPath : ""; }
    const std::string& GetDataFolder() const { return m_sDataFolder; }
    // Appends a backslash when the path ends with neither separator (an
    // empty path stays empty).
    void SetDataFolder(const char* a_pPath);
    const std::string& GetThirdFolder() const { return m_sThirdFolder; }
    void SetThirdFolder(const char* a_pPath);
    std::string GetToolsFolder() const { return m_sExeFolder + "Tools\\"; }
    CMCManager* GetCardManager() const { return m_pCardManager; }

    // A disk file under the data folder, not through the stream layer, by
    // stream mode text: "wb"/"w" write, "wt" write text, "rb"/"r" read, "rt"
    // read text, "ab"/"a" and "at" append (which the manager refuses); other
    // texts give null.
    IKFile* OpenByModeString(const char* a_pPath, const char* a_pModeText);

    // Path helpers.
    // Cuts at the last backslash: the folder keeps it; without one the
    // folder is empty and the name is the whole path.
    static void SplitPath(std::string& a_rFolder, std::string& a_rName, const char* a_pPath);
    // The last three characters are the extension, what precedes the last
    // four the base (shorter paths: what there is).
    static void SplitExtension(const char* a_pPath, std::string& a_rBase, std::string& a_rExtension);
    // What follows the last backslash or slash.
    static void GetFileName(const char* a_pPath, std::string& a_rOut);
    // The text up to and including the last backslash or slash and its
    // position; -1 and the whole path when there is none.
    static int GetFolder(const char* a_pPath, std::string& a_rOut);
    // The path without its leading characters that occur in the root's text
    // (root 0 the executable folder, 1 the data folder, others strip none).
    void StripRoot(std::string& a_rOut, const char* a_pPath, int a_iRoot) const;

private:
    static int DeviceOpen(GfxFileSystem* a_pFileSystem, GfxFsFile* a_pFile, const char* a_pName, std::uint32_t a_uFlags);
    static void DeviceClose(GfxFsFile* a_pFile);
    static std::uint32_t DeviceRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uCount);
    static std::uint32_t DeviceWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uCount);
    static std::int64_t DeviceSeek(GfxFsFile* a_pFile, std::int64_t a_iOffset, int a_iOrigin);
    static int DeviceExists(GfxFileSystem* a_pFileSystem, const char* a_pName);

    IKFile* OpenThroughStream(const char* a_pName, CFileInMem* a_pRecord, int a_iMode, int a_iKind);

    std::string m_sExeFolder;
    std::string m_sDataFolder;
    std::string m_sThirdFolder;
    CKFile* m_pProbe = nullptr;
    CMCManager* m_pCardManager = nullptr;
};

// The legacy engine's stdio-like calls on its files, each a direct call of
// the matching file operation (the manager is the core's).
IKFile* KFileOpen(const char* a_pPath, const char* a_pModeText);
int KFileClose(IKFile* a_pFile);
// Whole items transferred.
int KFileRead(void* a_pBuffer, int a_iSize, int a_iCount, IKFile* a_pFile);
int KFileWrite(const void* a_pBuffer, int a_iSize, int a_iCount, IKFile* a_pFile);
char* KFileGets(char* a_pBuffer, int a_iSize, IKFile* a_pFile);
int KFilePuts(const char* a_pText, IKFile* a_pFile);
int KFileSeek(IKFile* a_pFile, int a_iOffset, int a_iOrigin);
int KFileTell(IKFile* a_pFile);
bool KFileEof(IKFile* a_pFile);
int KFileFlush(IKFile* a_pFile);
