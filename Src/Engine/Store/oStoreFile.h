#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The local store's file of one user's achievements and statistics, kept in
// the user-data folder.
//
// Layout, little-endian, no padding:
//   "KSTF"                       4 bytes, the file marker
//   version                      u32, 1
//   achievement count            u32
//     name length                u16, 1 to oStoreFileMaxName
//     name                       that many bytes (case counts)
//     achieved                   u8, 0 or 1
//   statistic count              u32
//     name length, name          as above
//     type                       u8, 0 integer, 1 float
//     value                      4 bytes: an i32, or the bits of an IEEE float
//   check word                   u32, oCrc32 of every byte before it
// Names are unique within each list. The file ends right after the check
// word; anything else is a damaged file.
constexpr uint32_t oStoreFileVersion = 1;
constexpr uint32_t oStoreFileMaxName = 1024;

struct oSStoreFileAchievement
{
    std::string m_sName;
    bool m_bAchieved = false;
};

struct oSStoreFileStat
{
    std::string m_sName;
    bool m_bFloat = false;
    int32_t m_iValue = 0;
    float m_fValue = 0.0f;
};

struct oSStoreFileData
{
    std::vector<oSStoreFileAchievement> m_vAchievements;
    std::vector<oSStoreFileStat> m_vStats;
};

// The file's bytes. Entries whose name is empty or longer than
// oStoreFileMaxName are left out (the reader would refuse them).
std::vector<uint8_t> oWriteStoreFile(const oSStoreFileData& a_rData);

// Reads the bytes of a file written by oWriteStoreFile. False, a_rOut
// unchanged and a_psError (when given) naming the first fault, for anything
// else: a wrong marker or version, a count or a length past the bytes, an
// empty, overlong or repeated name, a flag or type byte out of range, a wrong
// check word or bytes after it.
bool oReadStoreFile(const uint8_t* a_pBytes, size_t a_uSize, oSStoreFileData& a_rOut, std::string* a_psError = nullptr);
