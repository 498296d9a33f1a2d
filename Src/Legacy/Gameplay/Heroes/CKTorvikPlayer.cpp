/*
 * Keeps a player's progress and restart state in memory and moves them to and from two fixed byte
 * records, one for progress and one for the level under way. Saving and loading share one field
 * list, run in either direction over a local buffer, so the layout is stated once. Loading fills
 * the buffer before it touches the members, then brings out-of-range values back into range. The
 * chapter and level helpers at the end turn a pair of indices into a bit of the checkpoint word
 * through two small tables.
 */
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"

#include <algorithm>
#include <cstring>

namespace
{
const CKTClassRegistration<CKTorvikPlayer> s_oTorvikPlayerRegistration(12, 100);

// Little-endian fields written to and read from one byte record.
class KPlayerBytes
{
public:
    KPlayerBytes(std::uint8_t* a_pBytes, int a_iSize) : m_pBytes(a_pBytes), m_iSize(a_iSize) {}
    // Copies between the member and the record in the direction given.
    template<class T>
    void Field(T& a_rValue, bool a_bRead)
    {
        Raw(&a_rValue, int(sizeof(T)), a_bRead);
    }
    template<class T, int N>
    void Fields(T (&a_aValues)[N], bool a_bRead)
    {
        // The whole array goes as one block, so its elements must be plain values without padding.
        Raw(a_aValues, int(sizeof(a_aValues)), a_bRead);
    }
    int GetUsed() const { return m_iUsed; }

private:
    void Raw(void* a_pValue, int a_iSize, bool a_bRead)
    {
        // A field that does not fit is skipped and the used count stays put, so neither the record
        // nor the member is touched.
        if (m_iUsed + a_iSize > m_iSize)
            return;
        if (a_bRead)
            std::memcpy(a_pValue, m_pBytes + m_iUsed, std::size_t(a_iSize));
        else
            std::memcpy(m_pBytes + m_iUsed, a_pValue, std::size_t(a_iSize));
        m_iUsed += a_iSize;
    }
    std::uint8_t* m_pBytes;
    int m_iSize;
    int m_iUsed = 0;
};

static_assert(sizeof(float) == 4 && sizeof(KV3d) == 12, "the records hold 32-bit floats");
} // namespace

CKTorvikPlayer::CKTorvikPlayer()
{
    // The masks in Restart work on the members' initial zeros. A virtual call made in a
    // constructor runs this class's own version.
    Restart();
}

// The record of a kind, in either direction; answers its size.
static int TorvikPlayerRecord(CKTorvikPlayer& a_rPlayer, int a_iKind, std::uint8_t* a_pBytes, bool a_bRead)
{
    // The limit is the larger record's size; progress uses 81 of the 113 bytes. The order of the
    // calls below is the stored layout, so adding or resizing a field also means changing
    // ProgressSize or LevelStateSize, which Load uses as the length to read.
    KPlayerBytes oBytes(a_pBytes, CKTorvikPlayer::LevelStateSize);
    if (a_iKind == KSaveProgress)
    {
        oBytes.Field(a_rPlayer.m_uProgressFlags, a_bRead);
        oBytes.Field(a_rPlayer.m_uRestoreMark, a_bRead);
        oBytes.Field(a_rPlayer.m_uProgressA, a_bRead);
        oBytes.Field(a_rPlayer.m_uProgressB, a_bRead);
        oBytes.Field(a_rPlayer.m_uProgressC, a_bRead);
        oBytes.Field(a_rPlayer.m_uCheckpointsReached, a_bRead);
        oBytes.Field(a_rPlayer.m_u8Laurels, a_bRead);
        oBytes.Fields(a_rPlayer.m_au8ChapterLaurels, a_bRead);
        oBytes.Field(a_rPlayer.m_u8ProgressE, a_bRead);
        oBytes.Field(a_rPlayer.m_u8CheckpointLevel, a_bRead);
        oBytes.Field(a_rPlayer.m_uMoney, a_bRead);
        oBytes.Fields(a_rPlayer.m_auChapterMoney, a_bRead);
        oBytes.Field(a_rPlayer.m_uPlayMinutes, a_bRead);
        oBytes.Fields(a_rPlayer.m_au8ProgressH, a_bRead);
        oBytes.Field(a_rPlayer.m_uProgressI, a_bRead);
        oBytes.Field(a_rPlayer.m_iLastCheckpoint, a_bRead);
    }
    else if (a_iKind == KSaveCheckpoint)
    {
        oBytes.Field(a_rPlayer.m_uHeroStates, a_bRead);
        oBytes.Fields(a_rPlayer.m_av3RestartPos, a_bRead);
        oBytes.Field(a_rPlayer.m_u8PowerLevel, a_bRead);
        oBytes.Field(a_rPlayer.m_uMoneyMultiplier, a_bRead);
        oBytes.Fields(a_rPlayer.m_afRestartHeading, a_bRead);
        oBytes.Field(a_rPlayer.m_fMoneyMultiplierTime, a_bRead);
        oBytes.Field(a_rPlayer.m_fPowerUpTime, a_bRead);
        oBytes.Fields(a_rPlayer.m_au8KeepPlacement, a_bRead);
        oBytes.Field(a_rPlayer.m_u8CheckpointNumber, a_bRead);
        oBytes.Fields(a_rPlayer.m_au8Flags, a_bRead);
    }
    return oBytes.GetUsed();
}

int CKTorvikPlayer::Save(IKFile* a_pFile, int a_iKind)
{
    // No file, or a kind without a record, counts as success with nothing written.
    if (!a_pFile || (a_iKind != KSaveProgress && a_iKind != KSaveCheckpoint))
        return 1;
    std::uint8_t aBytes[LevelStateSize] = {};
    const int iSize = TorvikPlayerRecord(*this, a_iKind, aBytes, false);
    return a_pFile->WriteValues(aBytes, 1, iSize) == iSize ? 1 : 0;
}

int CKTorvikPlayer::Load(IKFile* a_pFile, int a_iKind)
{
    // The level kind has no record here, so the flags are cleared without reading the file.
    if (a_iKind == KSaveLevel)
        std::memset(m_au8Flags, 0, sizeof(m_au8Flags));
    else if (a_pFile && (a_iKind == KSaveProgress || a_iKind == KSaveCheckpoint))
    {
        const int iSize = a_iKind == KSaveProgress ? ProgressSize : LevelStateSize;
        std::uint8_t aBytes[LevelStateSize] = {};
        if (a_pFile->ReadValues(aBytes, 1, iSize) != iSize)
            return 0;
        TorvikPlayerRecord(*this, a_iKind, aBytes, true);
        if (a_iKind == KSaveProgress)
        {
            // A stored 12000000 becomes 9999999. The chapter sums are limited one by one, not by
            // their total.
            m_uMoney = std::min(m_uMoney, MaxMoney);
            for (std::uint32_t& rMoney : m_auChapterMoney)
                rMoney = std::min(rMoney, MaxMoney);
        }
        else
        {
            m_uHeroStates = NormalizeHeroStates(m_uHeroStates);
            // These three are part of the stored layout, so they are read to keep the later fields
            // in place and then dropped.
            m_u8PowerLevel = 0;
            m_uMoneyMultiplier = 0;
            m_fMoneyMultiplierTime = 0.0f;
        }
    }
    // A null file gets here too: the number is still reset and the answer is 1.
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        m_u8CheckpointNumber = 0;
    return 1;
}

void CKTorvikPlayer::CopyFrom(const IKPlayer& a_rOther)
{
    // Another class of player record shares just the base's progress word with this one, so the
    // other members stay as they are.
    if (const auto* pOther = dynamic_cast<const CKTorvikPlayer*>(&a_rOther))
        CopyProgress(*pOther);
    else
        m_uProgressFlags = a_rOther.m_uProgressFlags;
}

void CKTorvikPlayer::CopyProgress(const CKTorvikPlayer& a_rOther)
{
    // Copying a record onto itself would give memcpy overlapping ranges, which it does not allow.
    if (&a_rOther == this)
        return;
    m_uProgressFlags = a_rOther.m_uProgressFlags;
    m_uProgressA = a_rOther.m_uProgressA;
    m_uProgressB = a_rOther.m_uProgressB;
    m_uProgressC = a_rOther.m_uProgressC;
    m_uCheckpointsReached = a_rOther.m_uCheckpointsReached;
    m_u8Laurels = a_rOther.m_u8Laurels;
    std::memcpy(m_au8ChapterLaurels, a_rOther.m_au8ChapterLaurels, sizeof(m_au8ChapterLaurels));
    m_u8ProgressE = a_rOther.m_u8ProgressE;
    m_u8CheckpointLevel = a_rOther.m_u8CheckpointLevel;
    m_uMoney = a_rOther.m_uMoney;
    std::memcpy(m_auChapterMoney, a_rOther.m_auChapterMoney, sizeof(m_auChapterMoney));
    m_uPlayMinutes = a_rOther.m_uPlayMinutes;
    std::memcpy(m_au8ProgressH, a_rOther.m_au8ProgressH, sizeof(m_au8ProgressH));
    m_uProgressI = a_rOther.m_uProgressI;
    m_iLastCheckpoint = a_rOther.m_iLastCheckpoint;
}

void CKTorvikPlayer::Restart()
{
    m_uProgressFlags = 0;
    m_uRestoreMark = 0;
    // Masks leave the bits above the new-game range alone: the low 8 bits of A, the low 17 of B
    // and the 21 checkpoint bits are cleared.
    m_uProgressA &= ~0xFFu;
    m_uProgressB &= ~0x1FFFFu;
    // The chapters' states and laurel marks (bits 3-20) cleared, chapter 1
    // open.
    m_uProgressC = (m_uProgressC & ~0x1FFFF8u) | (1u << 3);
    m_uCheckpointsReached &= ~0x1FFFFFu;
    // Six bits per hero, 101010 in binary: mode 10 in the low four and follower 2 in the high two,
    // so none stored for all three heroes.
    m_uHeroStates = 0x2AAAA;
    for (KV3d& rPosition : m_av3RestartPos)
        rPosition = KV3d{};
    m_u8Health = 15;
    m_u8Hearts = 3;
    m_u8PowerLevel = 0;
    m_u8GaugeCounter = 0;
    std::memset(m_au8ChapterLaurels, 0, sizeof(m_au8ChapterLaurels));
    m_u8CheckpointLevel = 1;
    std::memset(m_au8KeepPlacement, 255, sizeof(m_au8KeepPlacement));
    m_u8CheckpointNumber = 0;
    std::memset(m_au8Flags, 0, sizeof(m_au8Flags));
    m_uMoney = 0;
    std::memset(m_auChapterMoney, 0, sizeof(m_auChapterMoney));
    m_uMoneyMultiplier = 0;
    m_uPlayMinutes = 0;
    for (float& rHeading : m_afRestartHeading)
        rHeading = -1.0f;
    m_fMoneyMultiplierTime = 0.0f;
    m_fPowerUpTime = 0.0f;
    std::memset(m_au8ProgressH, 0, sizeof(m_au8ProgressH));
    m_uProgressI = 0;
    m_iLastCheckpoint = -1;
}

namespace
{
// Per chapter index: its first bit in the level-done word and its level
// count.
constexpr int s_aiChapterFirstLevel[CKTorvikPlayer::ChapterCount] = {0, 1, 6, 10, 15, 20};
// Each first bit is the sum of the counts before it, for example 1 + 5 + 4 = 10 for index 3. A
// changed count therefore shifts the later first bits and what the bits of saved words mean.
constexpr int s_aiChapterLevels[CKTorvikPlayer::ChapterCount] = {1, 5, 4, 5, 5, 1};
static_assert(s_aiChapterFirstLevel[5] + s_aiChapterLevels[5] == 21, "the checkpoints fill bits 0-20");
} // namespace

int CKTorvikPlayer::LevelCount(int a_iChapter)
{
    return a_iChapter >= 0 && a_iChapter < ChapterCount ? s_aiChapterLevels[a_iChapter] : 0;
}

std::uint32_t CKTorvikPlayer::CheckpointBit(int a_iChapter, int a_iIndex)
{
    // LevelCount gives 0 for a bad chapter, so its index is refused before the table is read.
    // Chapter index 2 with level 3 gives bit 6 + 3 = 9; level 4 is past its four levels and gives
    // 0.
    if (a_iIndex < 0 || a_iIndex >= LevelCount(a_iChapter))
        return 0;
    return 1u << (s_aiChapterFirstLevel[a_iChapter] + a_iIndex);
}

bool CKTorvikPlayer::IsLevelDone(std::uint32_t a_uLevelBits, int a_iChapter, int a_iLevel)
{
    return (a_uLevelBits & CheckpointBit(a_iChapter, a_iLevel)) != 0;
}

std::uint32_t CKTorvikPlayer::NormalizeHeroStates(std::uint32_t a_uStates)
{
    std::uint32_t uStates = a_uStates;
    for (int iHero = 0; iHero < HeroCount; ++iHero)
    {
        const unsigned uShift = 6u * unsigned(iHero);
        // A field of 0x3F holds mode 15 and follower 3; they become 10 and 2, and the field is
        // written back as 0x2A.
        std::uint32_t uMode = (uStates >> uShift) & 0xFu;
        std::uint32_t uFollower = (uStates >> (uShift + 4)) & 3u;
        if (uMode > NoHeroMode)
            uMode = NoHeroMode;
        if (uFollower > NoHeroFollower)
            uFollower = NoHeroFollower;
        uStates = (uStates & ~(0x3Fu << uShift)) | (uMode << uShift) | (uFollower << (uShift + 4));
    }
    return uStates;
}
