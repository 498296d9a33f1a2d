#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// File-system services of the operating system. Every path is an engine path
// (UTF-8, backslashes or slashes, see oPlatformNativePath); every function
// reports failure by its result and changes nothing it was not asked to.

struct oSPlatformFileStatus
{
    bool m_bFolder = false;
    // Neither a folder nor a regular file: "a named pipe", "a socket" or "a
    // device" (a static text); null otherwise. Readers refuse such entries.
    const char* m_pSpecial = nullptr;
    bool m_bReadOnly = false; // the owner may not write it
    int64_t m_iSize = 0;
    int64_t m_iModified = 0;  // last write, seconds since 1970-01-01 UTC
    int64_t m_iChanged = 0;   // last status change, seconds since 1970-01-01 UTC
    // The nanoseconds within those seconds (0 where the file system keeps
    // whole seconds): two writes within one second still differ here.
    int32_t m_iModifiedNs = 0;
    int32_t m_iChangedNs = 0;
};

struct oSPlatformDirEntry
{
    std::string m_sName;
    bool m_bFolder = false; // a symbolic link is never a folder here
};

// The absolute path of the existing entry a_pPath names, with every symbolic
// link, "." and ".." resolved by the system (realpath); false when it does not
// exist or cannot be resolved.
bool oPlatformResolvePath(const std::string& a_sPath, std::string& a_sOut);
// The same for a path that may not exist yet (a file or folder about to be
// created): its longest existing leading part is resolved as above and the
// missing components are appended as written. False when a component exists
// but cannot be resolved (a dangling or looping link, no permission), when
// an existing component is no folder, or when a missing component is "." or
// "..".
bool oPlatformResolveMissingPath(const std::string& a_sPath, std::string& a_sOut);

// Status of the entry at a_pPath (a symbolic link is followed); false when it cannot be read.
bool oPlatformGetStatus(const char* a_pPath, oSPlatformFileStatus& a_oOut);
// Status of the file an open stream reads or writes (no path is looked up);
// false for a null stream or when it cannot be read.
bool oPlatformGetStreamStatus(FILE* a_pFile, oSPlatformFileStatus& a_oOut);

// Sets the last-write time, leaving the access time alone.
bool oPlatformSetModifiedTime(const char* a_pPath, int64_t a_iSeconds);

// Sets or clears the read-only flag (the owner's write permission).
bool oPlatformSetReadOnly(const char* a_pPath, bool a_bReadOnly);

// Copies one file with its last-write time and permissions. Fails when the
// source is not a file, and when the target exists and either a_bOverwrite
// is false or the target is read-only.
bool oPlatformCopyFile(const char* a_pFrom, const char* a_pTo, bool a_bOverwrite);

// Copies a folder tree (files, subfolders, times); symbolic links are copied
// as links, never followed. Existing files in the target are replaced.
bool oPlatformCopyFolder(const char* a_pFrom, const char* a_pTo);

// Moves or renames a file or folder; fails when the target exists.
bool oPlatformMoveFile(const char* a_pFrom, const char* a_pTo);

// Renames a_pFrom over a_pTo in one step: a reader sees either the old or the
// new file, never none. Used to replace a file by a finished temporary copy.
// The folder of a_pTo is then put on the disk too (fsync of the folder), so
// the rename itself survives a power loss; a folder that cannot be synced
// (other than on a file system without folder sync) fails the call, the new
// file then already in place.
bool oPlatformReplaceFile(const char* a_pFrom, const char* a_pTo);

// Puts the folder's entries (names created, renamed or removed in it) on the
// disk. True when done or when the file system has no folder sync.
bool oPlatformSyncFolder(const char* a_pPath);
// How many folders oPlatformSyncFolder has put on the disk since start, for
// callers that check a replacement was made durable.
uint64_t oPlatformFolderSyncCount();

// Deletes a file or a symbolic link (never what it points to). Folders and
// read-only files are refused.
bool oPlatformDeleteFile(const char* a_pPath);

// Creates one folder (its parent must exist); false when it exists.
bool oPlatformCreateFolder(const char* a_pPath);

// Removes an empty folder.
bool oPlatformRemoveFolder(const char* a_pPath);

// Lists the entries of a folder whose names match a pattern (see
// oPlatformMatchWildcard). a_pSearch is the folder followed by the pattern
// ("Data\\*.ini"); "." and ".." are listed like any entry that matches.
// Appends to a_vOut in the system's order; false when the folder cannot be read.
bool oPlatformFindEntries(const char* a_pSearch, std::vector<oSPlatformDirEntry>& a_vOut);

// The user's application-data folder: $XDG_DATA_HOME, else $HOME/.local/share;
// engine form (backslashes), no trailing separator. False when neither is known.
bool oPlatformGetAppDataFolder(std::string& a_sOut);

// The folder of the running executable in engine form, ending with a backslash.
bool oPlatformGetExecutableFolder(std::string& a_sOut);

// Turns a native path into engine form ('/' becomes '\\').
std::string oPlatformToEnginePath(std::string a_sNative);
