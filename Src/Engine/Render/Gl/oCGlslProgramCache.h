#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <string_view>

// The GL calls the program-binary cache makes, behind one table so that a
// recording stub can stand in for the driver (the cache-file fuzz target).
// The default table (oGetGlslBinaryCalls) goes to the loaded entry points.
struct oSGlslBinaryCalls
{
    uint32_t (*m_pfnCreateProgram)() = nullptr;
    void (*m_pfnDeleteProgram)(uint32_t a_uProgram) = nullptr;
    void (*m_pfnProgramBinary)(uint32_t a_uProgram, uint32_t a_uFormat, const void* a_pData, int32_t a_iSize) = nullptr;
    uint32_t (*m_pfnGetError)() = nullptr;
    // glGetProgramiv of one value (link status, binary length).
    int32_t (*m_pfnGetProgramInt)(uint32_t a_uProgram, uint32_t a_uName) = nullptr;
    // glGetProgramBinary: the bytes written (0 on failure).
    int32_t (*m_pfnGetProgramBinary)(uint32_t a_uProgram, int32_t a_iCapacity, uint32_t* a_puFormat,
                                      void* a_pOut) = nullptr;
};
// The calls through the GL entry points.
const oSGlslBinaryCalls& oGetGlslBinaryCalls();

// What the cache's set-up needs to know of the engine and the driver.
struct oSGlslCacheSetup
{
    // "UseLocalBinaryCache" of the engine settings (true when absent).
    bool m_bSettingOn = true;
    // glGetProgramBinary, glProgramParameteri and glProgramBinary all exist.
    bool m_bEntryPointsPresent = true;
    // GL_VERSION and GL_RENDERER (null when the driver gives none).
    const char* m_pVersion = nullptr;
    const char* m_pRenderer = nullptr;
    // The build-information label ("Dev" when empty).
    oCString m_sBuildLabel;
    // The resource root (ends with a separator) and the user's data folder,
    // used when the root cannot be written (empty: none).
    oCString m_sResourceRoot;
    oCString m_sUserFolder;
    // The running executable's time (seconds); files older are stale.
    int64_t m_iExecutableTime = 0;
};

// The program-binary cache of the GLSL render module: one file per shader
// variant holding what the driver returned after a successful link, in a
// folder tied to the driver (version, renderer) and to the build, loaded on
// later runs instead of compiling.
//
// File: "<base name>~UID<key as unsigned decimal>.bin" in the cache folder;
// little-endian: the magic "KGPB" (4 bytes), the layout version (32 bits,
// FileVersion), the source key (64 bits, see HashSources), the binary-format
// word (32 bits), then the program binary (file size - HeaderSize bytes, at
// least one). A file of another version, among them the earlier layout that
// began with the format word, is rejected like a damaged one. Every failure
// is silent: the caller compiles from source and deletes the rejected file,
// and the next link writes it again.
//
// A program is held only for the sources it was built from: the source key
// stored beside it must equal the key of the sources as they are now, so an
// edited, emptied or removed source is compiled again even when the cached
// file is newer than the executable.
//
// A loaded program is checked with GL_LINK_STATUS as well as glGetError: a
// driver may refuse a binary without raising an error and leave the program
// unlinked, which would otherwise be used as if it worked.
//
// The clean-up at set-up deletes only sibling folders whose names begin with
// "Glsl", and never follows a symbolic link (a linked folder is not listed
// as a folder, and deletes inside remove links, not their targets).
//
// Main thread (the GL context's thread) only; files are not locked.
class oCGlslProgramCache
{
public:
    oCGlslProgramCache();

    // Decides the switch (setting, entry points, an existing resource root), builds the identity
    // text and the folder; when on, deletes the other "Glsl" folders of the
    // local-data folder and creates this one with its parents. The formats
    // list is left to SetFormats / QueryFormats.
    void Init(const oSGlslCacheSetup& a_rSetup);
    // Reads GL_NUM_PROGRAM_BINARY_FORMATS and GL_PROGRAM_BINARY_FORMATS; a GL
    // error empties the list (the switch stays on: every file is rejected).
    void QueryFormats();
    void SetFormats(const oCTVector<uint32_t>& a_rvFormats) { m_vuFormats = a_rvFormats; }
    const oCTVector<uint32_t>& GetFormats() const { return m_vuFormats; }

    bool IsOn() const { return m_bOn; }
    void SetOn(bool a_bOn) { m_bOn = a_bOn; }
    const oCString& GetIdentity() const { return m_sIdentity; }
    // Ends with a backslash; empty before Init.
    const oCString& GetFolder() const { return m_sFolder; }
    void SetFolder(const oCString& a_rsFolder) { m_sFolder = a_rsFolder; }
    int64_t GetExecutableTime() const { return m_iExecutableTime; }
    void SetExecutableTime(int64_t a_iSeconds) { m_iExecutableTime = a_iSeconds; }
    void SetCalls(const oSGlslBinaryCalls& a_rCalls) { m_oCalls = a_rCalls; }

    static constexpr uint32_t FileMagic = 0x4250474Bu; // "KGPB" read as little-endian
    static constexpr uint32_t FileVersion = 2;
    static constexpr uint32_t HeaderSize = 20;

    // Folder + the last component of the shader's name cut before its first
    // '.' + "~UID" + key + ".bin" (Lit.px.ot with key 5: Lit~UID5.bin).
    void GetPath(const oCString& a_rsShaderName, uint64_t a_uKey, oCString& a_rsOut) const;
    // A linked program made from the file, or 0: no file, older than the
    // executable, unreadable, no binary after the header, another magic or
    // version, a source key other than a_uSourceKey, a format the driver
    // does not list, a GL error, or not linked afterwards. Nothing is deleted
    // here. The header is checked before the driver sees any byte.
    uint32_t Load(const oCString& a_rsPath, uint64_t a_uSourceKey) const;
    // Writes the program's binary with a_uSourceKey unless the file exists;
    // nothing when the driver gives no binary.
    void Save(const oCString& a_rsPath, uint32_t a_uProgram, uint64_t a_uSourceKey) const;
    // Deletes the file when it exists (waiting for the delete).
    void Delete(const oCString& a_rsPath) const;

    // The key of a program's source files, in the order given: a 64-bit CRC
    // over each file's size and its last-write and status-change times to
    // the nanosecond. Any write to a source (an edit, emptying it, a file
    // renamed over it, even one that restores an older modification time)
    // changes the key; a missing file or a folder counts as absent, so it
    // never matches a file that was there. Reads no file content: only the
    // files' status, so the check costs two status reads per program.
    static uint64_t HashSources(const oCString* a_psPaths, uint32_t a_uCount);

    // The last component of a shader's name, cut before its first '.'.
    static std::string_view GetBaseName(const oCString& a_rsShaderName);
    // "CI-" + version + "-" + renderer (each when given) without ' ', '/',
    // '\\', '@', '?', '<', '>', '|' and '*'.
    static void BuildIdentity(const char* a_pVersion, const char* a_pRenderer, oCString& a_rsOut);
    // Deletes every sub-folder of a_rsLocalData (ends with a separator) whose
    // name begins with "Glsl" and is not a_rsKeep. Returns how many went.
    static uint32_t CleanUp(const oCString& a_rsLocalData, const oCString& a_rsKeep);
    // The larger of the file's last-write and status-change times; 0 when
    // its status cannot be read.
    static int64_t GetNewestTime(const oCString& a_rsPath);

private:
    bool m_bOn = true;
    oCTVector<uint32_t> m_vuFormats;
    oCString m_sIdentity;
    oCString m_sFolder;
    int64_t m_iExecutableTime = 0;
    oSGlslBinaryCalls m_oCalls;
};
