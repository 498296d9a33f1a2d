/*
 * Turns a set of achievements and statistics into the bytes of a store file and back. The writer
 * appends marker, version and both lists to one buffer and closes it with a check word over all of
 * it. The reader tests marker, check word and version first, then walks the lists with a cursor
 * that remembers its first error. It fills a local result and hands it over at the very end, so a
 * failed read changes nothing for the caller.
 */
#include "Engine/Store/oStoreFile.h"

#include "Kernel/Hash/oHash.h"

#include <cstring>
#include <unordered_set>

namespace
{
constexpr char kStoreFileMarker[4] = {'K', 'S', 'T', 'F'};

bool StoreFileNameFits(const std::string& a_rsName)
{
    // Both the counting and the writing loops use this test; if they differed, the stored count
    // would not match the entries behind it.
    return !a_rsName.empty() && a_rsName.size() <= oStoreFileMaxName;
}

void StoreFilePut(std::vector<uint8_t>& a_rvOut, uint32_t a_uValue, uint32_t a_uBytes)
{
    // Lowest byte first: 0x0102 in two bytes becomes 02 01. Bits above the requested bytes are
    // dropped, which a name length cannot suffer, being at most 1024.
    for (uint32_t i = 0; i < a_uBytes; ++i)
        a_rvOut.push_back(uint8_t(a_uValue >> (8 * i)));
}

void StoreFilePutName(std::vector<uint8_t>& a_rvOut, const std::string& a_rsName)
{
    StoreFilePut(a_rvOut, uint32_t(a_rsName.size()), 2);
    a_rvOut.insert(a_rvOut.end(), a_rsName.begin(), a_rsName.end());
}

// A bounds-checked cursor over the file's bytes; every read fails past the end.
struct oSStoreFileCursor
{
    const uint8_t* m_pBytes;
    size_t m_uSize;
    size_t m_uAt = 0;
    const char* m_pcError = nullptr;

    bool Fail(const char* a_pcError)
    {
        // Keeps the first error, since later ones may just follow from it. Returning false lets a
        // caller fail and return in one statement.
        if (!m_pcError)
            m_pcError = a_pcError;
        return false;
    }
    size_t Left() const { return m_uSize - m_uAt; }
    bool Word(uint32_t& a_ruOut, uint32_t a_uBytes)
    {
        // Compares with what is left instead of adding to the position, so the sum cannot
        // overflow. On failure the output and the position stay as they were.
        if (Left() < a_uBytes)
            return Fail("the file ends early");
        a_ruOut = 0;
        for (uint32_t i = 0; i < a_uBytes; ++i)
            a_ruOut |= uint32_t(m_pBytes[m_uAt + i]) << (8 * i);
        m_uAt += a_uBytes;
        return true;
    }
    bool Name(std::string& a_rsOut, std::unordered_set<std::string>& a_rSeen)
    {
        uint32_t uLength = 0;
        if (!Word(uLength, 2))
            return false;
        if (uLength == 0 || uLength > oStoreFileMaxName)
            return Fail("a name is empty or too long");
        if (Left() < uLength)
            return Fail("the file ends early");
        a_rsOut.assign(reinterpret_cast<const char*>(m_pBytes + m_uAt), uLength);
        m_uAt += uLength;
        // The set belongs to the caller and must hold the names of one list.
        if (!a_rSeen.insert(a_rsOut).second)
            return Fail("a name is repeated");
        return true;
    }
    // A count of entries of at least a_uMinEntry bytes each must fit in what is left.
    bool Count(uint32_t& a_ruOut, size_t a_uMinEntry)
    {
        if (!Word(a_ruOut, 4))
            return false;
        // Checked before the caller reserves memory, so a damaged count cannot ask for a huge
        // block. Dividing avoids an overflowing product: with 40 bytes left and 8 per entry, 5
        // passes and 6 fails.
        if (a_ruOut > Left() / a_uMinEntry)
            return Fail("a count is larger than the file");
        return true;
    }
};
} // namespace

std::vector<uint8_t> oWriteStoreFile(const oSStoreFileData& a_rData)
{
    std::vector<uint8_t> vOut(kStoreFileMarker, kStoreFileMarker + 4);
    StoreFilePut(vOut, oStoreFileVersion, 4);

    // The count stands before the entries, so the names that fit are counted in a pass of their
    // own; each adds 1 or 0.
    uint32_t uCount = 0;
    for (const oSStoreFileAchievement& rEntry : a_rData.m_vAchievements)
        uCount += StoreFileNameFits(rEntry.m_sName);
    StoreFilePut(vOut, uCount, 4);
    for (const oSStoreFileAchievement& rEntry : a_rData.m_vAchievements)
        if (StoreFileNameFits(rEntry.m_sName))
        {
            StoreFilePutName(vOut, rEntry.m_sName);
            vOut.push_back(rEntry.m_bAchieved ? 1 : 0);
        }

    uCount = 0;
    for (const oSStoreFileStat& rStat : a_rData.m_vStats)
        uCount += StoreFileNameFits(rStat.m_sName);
    StoreFilePut(vOut, uCount, 4);
    for (const oSStoreFileStat& rStat : a_rData.m_vStats)
        if (StoreFileNameFits(rStat.m_sName))
        {
            StoreFilePutName(vOut, rStat.m_sName);
            vOut.push_back(rStat.m_bFloat ? 1 : 0);
            // Both kinds are stored as 32 raw bits. The float is copied bit by bit, not converted:
            // 1.0f becomes 0x3F800000, stored as 00 00 80 3F.
            uint32_t uBits = uint32_t(rStat.m_iValue);
            if (rStat.m_bFloat)
                std::memcpy(&uBits, &rStat.m_fValue, 4);
            StoreFilePut(vOut, uBits, 4);
        }

    // The check word is computed before the call appends it, so it covers everything up to itself.
    StoreFilePut(vOut, oCrc32(vOut.data(), vOut.size()), 4);
    return vOut;
}

bool oReadStoreFile(const uint8_t* a_pBytes, size_t a_uSize, oSStoreFileData& a_rOut, std::string* a_psError)
{
    // Null bytes count as size 0 and fail the length test before memcmp can read them. The
    // smallest file has 20 bytes: marker, version, two counts and check word, 4 each.
    oSStoreFileCursor oCursor{a_pBytes, a_pBytes ? a_uSize : 0};
    oSStoreFileData oData;
    std::unordered_set<std::string> oSeen;
    uint32_t uWord = 0, uCount = 0;

    // The check word first: a file cut short or changed anywhere fails here.
    if (oCursor.m_uSize < 20 || std::memcmp(a_pBytes, kStoreFileMarker, 4) != 0)
        oCursor.Fail("not a store file");
    else
    {
        // A second cursor reads the last 4 bytes. The main one then ends before them, so no entry
        // can run into the check word.
        oSStoreFileCursor oEnd{a_pBytes, a_uSize, a_uSize - 4};
        oEnd.Word(uWord, 4);
        oCursor.m_uSize = a_uSize - 4;
        oCursor.m_uAt = 4;
        if (uWord != oCrc32(a_pBytes, a_uSize - 4))
            oCursor.Fail("the check word does not match");
        else if (oCursor.Word(uWord, 4) && uWord != oStoreFileVersion)
            oCursor.Fail("unknown version");
    }

    // An achievement takes at least 4 bytes (length, one name byte, flag), a
    // statistic at least 8.
    if (!oCursor.m_pcError && oCursor.Count(uCount, 4))
    {
        oData.m_vAchievements.reserve(uCount);
        for (uint32_t i = 0; i < uCount && !oCursor.m_pcError; ++i)
        {
            oSStoreFileAchievement oEntry;
            if (!oCursor.Name(oEntry.m_sName, oSeen) || !oCursor.Word(uWord, 1))
                break;
            // The entry is still added after this error, but the loop stops and the whole local
            // result is dropped.
            if (uWord > 1)
                oCursor.Fail("an achieved flag is neither 0 nor 1");
            oEntry.m_bAchieved = uWord == 1;
            oData.m_vAchievements.push_back(std::move(oEntry));
        }
    }
    // Names are unique per list, so a statistic may share its name with an achievement.
    oSeen.clear();
    if (!oCursor.m_pcError && oCursor.Count(uCount, 8))
    {
        oData.m_vStats.reserve(uCount);
        for (uint32_t i = 0; i < uCount && !oCursor.m_pcError; ++i)
        {
            oSStoreFileStat oStat;
            uint32_t uType = 0;
            if (!oCursor.Name(oStat.m_sName, oSeen) || !oCursor.Word(uType, 1) || !oCursor.Word(uWord, 4))
                break;
            if (uType > 1)
                oCursor.Fail("a statistic type is neither 0 nor 1");
            oStat.m_bFloat = uType == 1;
            if (oStat.m_bFloat)
                std::memcpy(&oStat.m_fValue, &uWord, 4);
            else
                oStat.m_iValue = int32_t(uWord);
            oData.m_vStats.push_back(std::move(oStat));
        }
    }
    if (!oCursor.m_pcError && oCursor.Left() != 0)
        oCursor.Fail("bytes follow the last statistic");

    if (oCursor.m_pcError)
    {
        if (a_psError)
            *a_psError = oCursor.m_pcError;
        return false;
    }
    // The one place where the caller's data is replaced, reached when no error was recorded.
    a_rOut = std::move(oData);
    return true;
}
