#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <string>
#include <vector>

// The registry stand-in: string values under (root, key, value name), kept
// in one text file, by default "Halberon\\Registry.txt" in the user folder
// (oGetUserFolder). Every write reads the file, changes the value, writes a
// temporary copy beside it and renames the copy over the file, so a reader
// sees the old file or the new one, never half of one. A file that cannot be
// read as this format is never replaced: the write fails and the file stays
// as it was.
//
// The file: the line "KorvelRegistry 1", then one line per value with four
// fields separated by tabs: root name, key, value name, text. In the fields
// '\\', tab, line feed and carriage return are written as "\\\\", "\\t",
// "\\n" and "\\r". Keys and value names compare without regard to ASCII case,
// as the registry's do.

// The roots.
enum : uint32_t
{
    oERegistryRoot_ClassesRoot = 0x80000000u,
    oERegistryRoot_CurrentUser = 0x80000001u,
    oERegistryRoot_LocalMachine = 0x80000002u,
    oERegistryRoot_Users = 0x80000003u,
    oERegistryRoot_CurrentConfig = 0x80000005u,
};

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
// "HKEY_CURRENT_CONFIG"; any other root "HKEY_USERS".
const char* oGetRegistryRootName(uint32_t a_uRoot);

// Stores the text as the value; true when the file was replaced.
bool oWriteRegistryString(uint32_t a_uRoot, const char* a_pKey, const char* a_pValueName, const char* a_pText);
// Reads a value; false (a_rsOut unchanged) when missing or unreadable.
bool oReadRegistryString(uint32_t a_uRoot, const char* a_pKey, const char* a_pValueName, oCString& a_rsOut);

// The file the stand-in uses; an empty path restores the default.
void oSetRegistryFilePath(const char* a_pPath);
void oGetRegistryFilePath(oCString& a_rsOut);

// The file's largest accepted size; a larger file is not read.
constexpr uint32_t oRegistryFileMaxSize = 1u << 20;

// One value of the file, and the file's text form (used by the file
// functions and the fuzz target).
struct oSRegistryEntry
{
    std::string m_sRoot;
    std::string m_sKey;
    std::string m_sName;
    std::string m_sText;
};
// False for anything that is not exactly the format above (a missing
// header, a line with more or fewer fields, an unknown root name, an
// unknown escape, a text over oRegistryFileMaxSize); a_rvOut is then empty.
bool oParseRegistryText(const char* a_pData, size_t a_uSize, std::vector<oSRegistryEntry>& a_rvOut);
std::string oFormatRegistryText(const std::vector<oSRegistryEntry>& a_rvEntries);

// Visual Studio lookups of the original desktop platform: the key texts are
// built as there (for a 32-bit system); no installation is ever found.
struct oSVisualStudioVersion
{
    uint32_t m_uMajor;
    uint32_t m_uMinor;
};
void oGetVisualStudioKey(const oSVisualStudioVersion& a_rVersion, oCString& a_rsOut);
void oGetVisualStudioStepOverKey(const oSVisualStudioVersion& a_rVersion, oCString& a_rsOut);
bool oFindVisualStudioFolder(const oSVisualStudioVersion& a_rVersion, oCString& a_rsOut);
bool oFindNewestVisualStudio(oSVisualStudioVersion& a_rOut);
