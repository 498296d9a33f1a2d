/*
 * Loads the localisation tables and answers lookups of texts, languages and variables from them.
 * The game record supplies the text counts that the global localisation record needs, so it has to
 * be loaded first. ReadTexts fills a temporary table, which Load moves into the members once both
 * tables have been read. Setting a variable ends in a notice to the 2D manager, so that its nodes
 * can react.
 */
#include "Legacy/Scene/CLocManager.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cstring>

namespace
{
const CKTClassRegistration<CLocManager> s_oLocManagerRegistration(12, 59);

// Whether a_uBytes more bytes are in the record (the whole file when the
// size cannot be told otherwise).
bool LocHolds(IKFile* a_pFile, std::uint64_t a_uBytes)
{
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    // The sign is tested before the cast, since a negative remainder would turn into a huge
    // unsigned number and let any size pass.
    return iLeft >= 0 && a_uBytes <= std::uint64_t(iLeft);
}
} // namespace

CLocManager::CLocManager() = default;
CLocManager::~CLocManager() = default;

int CLocManager::DeclareSave(int a_iKind)
{
    // Without yellow pages or a saving manager nothing is registered, and the answer is still 1.
    if (a_iKind >= KSaveLevel && a_iKind <= KSaveGlobalLoc)
        if (const CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, nullptr);
    return 1;
}

bool CLocManager::ReadTexts(IKFile* a_pFile, std::uint32_t a_uCount, oSTexts& a_rOut)
{
    std::uint32_t uLength = 0;
    // The announced characters must all be in the file (2 bytes each): the
    // buffer claims no more than the record can fill.
    if (!KSceneReadValue(a_pFile, uLength) || !LocHolds(a_pFile, 2 * std::uint64_t(uLength)))
        return false;
    // Room for the characters and a terminator after every text.
    const std::uint64_t uRoom = std::uint64_t(uLength) + a_uCount + 1;
    // Each entry takes at least 8 bytes, its id and its length, so a false count is refused before
    // the buffer and tables are allocated for it.
    if (a_uCount > 0 && !LocHolds(a_pFile, 8 * std::uint64_t(a_uCount)))
        return false;
    a_rOut.m_pBuffer.reset(new char16_t[std::size_t(uRoom)]);
    std::memset(a_rOut.m_pBuffer.get(), 0, std::size_t(uRoom) * sizeof(char16_t));
    a_rOut.m_vIds.reserve(a_uCount);
    a_rOut.m_vTexts.reserve(a_uCount);
    // uUsed counts characters only, while uPosition also counts the terminators. Texts of 3 and 2
    // characters start at 0 and 4 and leave uUsed at 5 and uPosition at 7. As uUsed never passes
    // uLength, the subtraction below cannot wrap.
    std::uint64_t uUsed = 0, uPosition = 0;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        std::int32_t iId = 0;
        std::uint32_t uCharacters = 0;
        if (!KSceneReadValue(a_pFile, iId) || !KSceneReadValue(a_pFile, uCharacters))
            return false;
        // Texts past their announced length fail the record.
        if (uCharacters > uLength - uUsed)
            return false;
        const char16_t* pText = nullptr;
        if (uCharacters > 0)
        {
            char16_t* pAt = a_rOut.m_pBuffer.get() + uPosition;
            if (a_pFile->ReadValues(pAt, 2, int(uCharacters)) != 2 * int(uCharacters))
                return false;
            // The text ends at its first 0 (a stored terminator is allowed);
            // more than a text's 299 characters fail the record.
            std::uint32_t n = 0;
            while (n < uCharacters && pAt[n])
                ++n;
            if (n > MaxTextLength)
                return false;
            // The terminator goes after the stored characters, even when the text ended earlier at
            // a 0 of its own. The extra a_uCount places in uRoom are there for this.
            pAt[uCharacters] = 0;
            pText = pAt;
            uPosition += uCharacters + 1;
        }
        uUsed += uCharacters;
        // Both tables grow together, empty texts included, so that one index serves the id and its
        // text.
        a_rOut.m_vIds.push_back(iId);
        a_rOut.m_vTexts.push_back(pText);
    }
    return true;
}

int CLocManager::Load(IKFile* a_pFile, int a_iKind)
{
    // Everything is read into locals first. A record that fails midway leaves the counts,
    // languages and variables as they were.
    if (a_iKind == KSaveGame)
    {
        std::uint32_t uLimit = 0, uGlobal = 0, uVariables = 0, uLevel = 0;
        std::uint16_t uLanguages = 0;
        if (!KSceneReadValue(a_pFile, uLimit) || !KSceneReadValue(a_pFile, uGlobal) || !KSceneReadValue(a_pFile, uVariables)
            || !KSceneReadValue(a_pFile, uLevel) || !KSceneReadValue(a_pFile, uLanguages))
            return 0;
        // The tables hold 16 languages.
        if (uLanguages > MaxLanguages)
            return 0;
        std::uint32_t auFirst[MaxLanguages] = {}, auCodes[MaxLanguages] = {};
        if (a_pFile->ReadValues(auFirst, 4, uLanguages) != 4 * uLanguages
            || a_pFile->ReadValues(auCodes, 4, uLanguages) != 4 * uLanguages
            || !LocHolds(a_pFile, 8 * std::uint64_t(uVariables)))
            return 0;
        // The check above proved 8 bytes per variable, which bounds this allocation by what the
        // record holds.
        std::vector<oSVariable> vVariables(uVariables);
        for (oSVariable& rVariable : vVariables)
            if (!KSceneReadValue(a_pFile, rVariable.m_iValue) || !KSceneReadValue(a_pFile, rVariable.m_uKey))
                return 0;
        m_uGlobalIdLimit = uLimit;
        m_uGlobalCount = uGlobal;
        m_uLevelCount = uLevel;
        m_uLanguageCount = uLanguages;
        std::memcpy(m_auFirstLanguages, auFirst, sizeof(auFirst));
        std::memcpy(m_auLanguageCodes, auCodes, sizeof(auCodes));
        m_vVariables = std::move(vVariables);
        return 1;
    }
    if (a_iKind == KSaveGlobalLoc)
    {
        // The old texts go before anything is read, so a failure in either table leaves both
        // empty, even if the global one was read whole. If no game record was loaded, both counts
        // are 0 and only the two announced lengths are read.
        FreeTexts();
        oSTexts oGlobal, oLevel;
        if (!ReadTexts(a_pFile, m_uGlobalCount, oGlobal) || !ReadTexts(a_pFile, m_uLevelCount, oLevel))
            return 0;
        // Moving the buffer's owner does not move the characters, so the text pointers stay valid
        // as long as the buffer is moved along with its table.
        m_pGlobalBuffer = std::move(oGlobal.m_pBuffer);
        m_vGlobalIds = std::move(oGlobal.m_vIds);
        m_vGlobalTexts = std::move(oGlobal.m_vTexts);
        m_pLevelBuffer = std::move(oLevel.m_pBuffer);
        m_vLevelIds = std::move(oLevel.m_vIds);
        m_vLevelTexts = std::move(oLevel.m_vTexts);
        return 1;
    }
    return 1;
}

void CLocManager::FreeTexts()
{
    // The text table points into this buffer, so both must go together. Pointers handed out
    // earlier by GetText for these texts end here too.
    m_pGlobalBuffer.reset();
    m_vGlobalIds.clear();
    m_vGlobalTexts.clear();
    ReleaseLevelTexts();
}

void CLocManager::ReleaseLevelTexts()
{
    m_pLevelBuffer.reset();
    m_vLevelIds.clear();
    m_vLevelTexts.clear();
}

const char16_t* CLocManager::GetText(std::int32_t a_iId) const
{
    // This test must come first: -1 has every bit set, bit 30 included, and would otherwise be
    // looked up as a global text.
    if (a_iId == -1)
        return nullptr;
    if (std::uint32_t(a_iId) & GlobalBit)
    {
        // For example, 0x40000005 is looked up as global id 5. An id that is listed with an empty
        // text gets a different fixed text from one that is not listed.
        const std::int32_t iKey = std::int32_t(std::uint32_t(a_iId) & ~GlobalBit);
        for (std::size_t i = 0; i < m_vGlobalIds.size(); ++i)
            if (m_vGlobalIds[i] == iKey)
                return m_vGlobalTexts[i] ? m_vGlobalTexts[i] : u"-NO-TRC-";
        return u"NO-TRC-DEFINED";
    }
    if (a_iId >= 0 && std::size_t(a_iId) < m_vLevelTexts.size())
        return m_vLevelTexts[std::size_t(a_iId)] ? m_vLevelTexts[std::size_t(a_iId)] : u"";
    return u"NO-TEXT-DEFINED";
}

bool CLocManager::IsGlobalTextId(std::int32_t a_iId) const
{
    // The id is expected without bit 30, as the table stores it. The limit itself is already out
    // of range.
    if (a_iId < 0 || std::uint32_t(a_iId) >= m_uGlobalIdLimit)
        return false;
    for (std::int32_t iId : m_vGlobalIds)
        if (iId == a_iId)
            return true;
    return false;
}

std::int32_t CLocManager::GetMaxGlobalTextId() const
{
    std::int32_t iMax = -1;
    for (std::int32_t iId : m_vGlobalIds)
        iMax = iId > iMax ? iId : iMax;
    return iMax;
}

std::int32_t CLocManager::GetGlobalTextId(std::uint32_t a_uIndex) const
{
    return a_uIndex < m_vGlobalIds.size() ? m_vGlobalIds[a_uIndex] : -1;
}

std::int32_t CLocManager::GetLevelTextId(std::uint32_t a_uIndex) const
{
    return a_uIndex < m_vLevelIds.size() ? m_vLevelIds[a_uIndex] : -1;
}

std::uint32_t CLocManager::GetLanguageIndex() const
{
    // The decrement inside the condition lets the unsigned index reach 0 without wrapping. With
    // codes {1, 5, 5}, current code 5 gives index 2 and current code 7 falls back to index 0.
    for (std::uint32_t i = m_uLanguageCount; i-- > 0;)
        if (m_auLanguageCodes[i] == m_uCurrentLanguageCode)
            return i;
    for (std::uint32_t i = m_uLanguageCount; i-- > 0;)
        if (m_auLanguageCodes[i] == 1)
            return i;
    return 0;
}

std::uint32_t CLocManager::NameKey(const char* a_pName)
{
    std::uint32_t uKey = 0;
    // "AB" gives 0x4241. In "ABCDE" the fifth byte folds onto the first, 0x41 ^ 0x45 = 0x04,
    // giving 0x44434204. The unsigned char cast keeps bytes above 127 from spreading their sign
    // into the higher bytes.
    for (std::size_t i = 0; a_pName && a_pName[i]; ++i)
        uKey ^= std::uint32_t(static_cast<unsigned char>(a_pName[i])) << (8 * (i % 4));
    return uKey;
}

std::int32_t CLocManager::FindVariable(const char* a_pName) const
{
    if (!a_pName)
        return -1;
    // Only keys are stored, so names that fold to the same key cannot be told apart and the lowest
    // index wins.
    const std::uint32_t uKey = NameKey(a_pName);
    for (std::size_t i = 0; i < m_vVariables.size(); ++i)
        if (m_vVariables[i].m_uKey == uKey)
            return std::int32_t(i);
    return -1;
}

void CLocManager::Announce()
{
    if (CManager2d* pManager = KGetManager2d())
        if (!pManager->NotifyAll(IKNode2d::NotifyTextChanged))
            return; // the 2D manager went
}

bool CLocManager::SetVariable(std::uint32_t a_uIndex, std::int32_t a_iValue)
{
    if (a_uIndex >= m_vVariables.size())
        return false;
    // The value is stored before the notice, so a node that reads it in response gets the new one.
    // The notice goes out even if the value did not change.
    m_vVariables[a_uIndex].m_iValue = a_iValue;
    Announce();
    return true;
}

bool CLocManager::SetVariableByName(const char* a_pName, std::int32_t a_iValue)
{
    const std::int32_t iIndex = FindVariable(a_pName);
    return iIndex >= 0 && SetVariable(std::uint32_t(iIndex), a_iValue);
}
