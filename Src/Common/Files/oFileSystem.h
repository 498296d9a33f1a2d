#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// File-system helpers. Paths are UTF-8 engine strings with backslashes (or
// slashes); each call normalises its path (oToSystemPath) before it reaches
// the operating system, so callers pass full paths. Every function reports
// failure by its result; nothing is logged or thrown. Not synchronised: the
// watched file and the user-folder hook are main-thread globals.

// --- Paths -------------------------------------------------------------------

// Without a_bSlashesToo: every pair of backslashes becomes one (one
// left-to-right pass), then dot segments are collapsed with '\\' as separator;
// slashes are ordinary characters. With a_bSlashesToo (the system form, which
// every file-layer call uses): '\\' and '/' both separate, a run of
// separators counts as one, and dot segments are collapsed across both, so
// "/dir/sub\\..\\f.txt" gives "/dir\\f.txt". Separators are not rewritten.
void oNormalizePath(oCString& a_sPath, bool a_bSlashesToo);

// Splits at the separator (empty segments kept) and walks the segments: "."
// goes unless nothing precedes it; ".." goes with the segment before it unless
// nothing precedes it or that segment is itself "." or ".."; a ".." right
// after a leading empty segment (the root of an absolute path) goes alone, so
// a path never climbs above its root.
void oCollapseDotSegments(oCString& a_sPath, char a_cSeparator);

// The path as handed to the operating system: a leading long-path prefix
// "\\?\" dropped, then oNormalizePath with slashes.
void oToSystemPath(oSStringRef a_Path, oCString& a_sOut);

// The one check for a path from data that must stay inside a folder: a_Name
// is joined to the folder a_Root, both are normalised as the file layer opens
// them (oToSystemPath, case resolved) and resolved by the system with every
// link followed. True, with the resolved absolute path in a_sOut, when that
// names an entry strictly inside the resolved root; open a_sOut, not the
// joined name, so that what is opened is what was checked. An absolute name
// (a leading separator, a drive colon) is refused. The entry must exist
// unless a_bMayBeMissing (a file or folder about to be created, a resource
// still missing): then its missing components are appended to the resolved
// existing part (oPlatformResolveMissingPath), and a dangling link fails.
bool oResolvePathUnderRoot(oSStringRef a_Root, oSStringRef a_Name, oCString& a_sOut, bool a_bMayBeMissing = false);

// Relative path from the folder a_Base (ends with a backslash) to a_Target
// when both carry a drive colon and start with the same character; otherwise
// a_Target unchanged. A target inside the base gives the rest of it, or "."
// when equal; else one "..\\" per remaining base segment after the equal
// leading segments (compared exactly), then the rest of the target.
void oMakeRelativePath(oCString& a_sOut, oSStringRef a_Base, oSStringRef a_Target);

// Copies a_Pattern replacing each "*." by ".*\\.".
void oWildcardToRegex(oSStringRef a_Pattern, oCString& a_sOut);

// --- Tests -------------------------------------------------------------------

bool oFileExists(oSStringRef a_Path);   // an entry that is not a folder
bool oFolderExists(oSStringRef a_Path); // an entry that is a folder
// What stands at the path when it is there but is not a regular file: "a
// folder", "a named pipe", "a socket" or "a device" (static texts); null for
// a regular file or nothing. File readers refuse such an entry before they
// read (oPlatformOpenFile), so none of them waits on a pipe.
const char* oNotAFileKind(oSStringRef a_Path);
// For the message about a file a reader could not use: "is a folder" (or
// another oNotAFileKind), "does not exist", or "is damaged" for a regular
// file (the reader refused what it holds).
oCString oUnusableFileState(oSStringRef a_Path);
// Another program (or stream) holds the file alone, so it cannot be read
// now (oPlatformIsFileLocked).
bool oIsFileLocked(oSStringRef a_Path);
// A search for the path followed by "*" finds an entry (folder or file).
bool oPathExists(oSStringRef a_Path);
// A search for a_Prefix followed by "*" finds a file, respectively a folder.
bool oFileEntryExists(oSStringRef a_Prefix);
bool oFolderEntryExists(oSStringRef a_Prefix);
// The entry is read-only; a path whose status cannot be read counts as read-only.
bool oIsReadOnly(oSStringRef a_Path);

// --- Attributes, sizes, times (seconds since 1970-01-01 UTC) ------------------

bool oClearReadOnly(oSStringRef a_Path);
bool oSetFileTime(oSStringRef a_Path, int32_t a_iSeconds); // last-write time
bool oTouchFile(oSStringRef a_Path);                       // last-write time = now
bool oGetFileTime(oSStringRef a_Path, int32_t* a_piOut);  // last-write time
// The later of last-write and status-change time; 0 when the status fails.
int32_t oGetFileChangeTime(oSStringRef a_Path);
// The largest oGetFileChangeTime of the paths (0 for none).
int32_t oGetNewestFileTime(const oCTVector<oCString>& a_vPaths);
// The size; 0 when the status fails.
uint32_t oGetFileSizeByName(oSStringRef a_Path);
// The low 32 bits of the size; false when the status fails.
bool oGetFileSizeWide(oSStringRef a_Path, int32_t* a_piOut);

// --- Copy, move, delete -------------------------------------------------------

// Copies one file (with its last-write time); without a_bOverwrite an
// existing target makes it fail.
bool oCopyFile(bool a_bOverwrite, oSStringRef a_From, oSStringRef a_To);
// Copies a file over a_To (an existing target is replaced, a read-only one
// made writable first) and stamps the copy with the current time as its
// last-write time, so that up-to-date tests see it as new. False when the
// source cannot be copied or the copy cannot be stamped.
bool oCopyFileStamped(oSStringRef a_From, oSStringRef a_To);
// Copies a folder tree; symbolic links are copied as links.
bool oCopyFolder(oSStringRef a_From, oSStringRef a_To);
// Moves a file or folder; fails when the target exists.
bool oMoveFile(oSStringRef a_From, oSStringRef a_To);
// The same on the paths as given (no normalisation).
bool oMoveFileNarrow(oSStringRef a_From, oSStringRef a_To);
// Deletes a file (a symbolic link itself, never its target). With a_bWait,
// after the delete polls until the file is gone or 500 ms of the engine
// clock have passed: true when gone.
bool oDeleteFile(oSStringRef a_Path, bool a_bWait);

// --- Folders -------------------------------------------------------------------

// Without a_bForce an existing folder is success at once; otherwise the folder
// is created and true returned when it was.
bool oCreateFolder(oSStringRef a_Path, bool a_bForce);
// a_Path ends with a separator; missing parents are created first, from the top.
bool oCreateFolderRecursive(oSStringRef a_Path, bool a_bForce);
// Normalises a copy and calls oCreateFolderRecursive (without force) or oCreateFolder.
bool oCreateFolderEx(oSStringRef a_Path, bool a_bRecursive);
// Removes an empty folder.
bool oRemoveFolder(oSStringRef a_Path);
// Deletes every subfolder (oDeleteFolder) and then every file of a_Folder
// (ends with a separator); false at the first failure. Symbolic links are
// deleted, never followed.
bool oDeleteFolderContents(oSStringRef a_Folder);
// oDeleteFolderContents, then oRemoveFolder.
bool oDeleteFolder(oSStringRef a_Folder);

// --- Listing -------------------------------------------------------------------

// One result of a listing: the entry's name and, when asked, its full path
// (a folder's path ends with a backslash).
struct oSFileEntry
{
    oCString Name;
    oCString Path;
};

// Appends the entries of a_Folder (ends with a separator) matching a_pPattern
// ('*' and '?', without regard to case) whose folder flag equals a_bFolders,
// skipping "." and ".."; with a_bWithPath each entry's Path is filled. Order is
// the system's. A missing folder appends nothing.
void oListFolderFiles(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern, bool a_bFolders,
                      bool a_bWithPath);
// The files of a_Folder matching a_pPattern, then the same for every subfolder, depth first.
void oListFolderFilesRecursive(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern,
                               bool a_bWithPath);
// oListFolderFiles(folder, out, "*", true, true).
void oListFolders(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut);
// Files only.
void oListFiles(oSStringRef a_Folder, oCTVector<oSFileEntry>& a_vOut, const char* a_pPattern, bool a_bWithPath);
// Appends, respectively assigns, a_Path when it names an existing file.
void oAppendIfFileExists(oCTVector<oCString>& a_vList, oSStringRef a_Path);
bool oAssignIfFileExists(oCString& a_sOut, oSStringRef a_Path);

// --- Special folders -------------------------------------------------------------

// The user's application-data folder ($XDG_DATA_HOME, else ~/.local/share) in
// engine form, without a trailing separator; a_sOut unchanged when unknown.
bool oGetAppDataFolder(oCString& a_sOut);
// The same with a trailing backslash.
bool oGetAppDataFolderSlash(oCString& a_sOut);

// Provider of the user folder: fills a folder path ending with a separator.
using oFnUserFolderHook = bool (*)(oCString& a_sOut);
// The hook's folder when a hook is set, else the application-data folder with
// a trailing backslash.
bool oGetUserFolder(oCString& a_sOut);
// The provider for installations that keep saves beside the game: the
// executable's folder followed by "_Save\\".
bool oLocalSaveFolderHook(oCString& a_sOut);
// Installs a provider (by default the local "_Save\\" one); null removes it.
void oSetUserFolderHook(oFnUserFolderHook a_fnHook = oLocalSaveFolderHook);
oFnUserFolderHook oGetUserFolderHook();
