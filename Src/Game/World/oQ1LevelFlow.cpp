/*
 * Tracks the legacy game's current level and sector and keeps the matching engine levels loaded
 * through a table of replaceable hooks, whose defaults act on the installed scene or the legacy
 * level table. Levels load inside SetLevel, while a sector is only recorded by SetSector and
 * loaded by the next Update. Level requests run the other way: a pending number is mapped through
 * the slot table to a legacy record when a level file has been read, and the slots are then
 * rebuilt from the record names. The same process-wide object holds the autosave timer and the
 * listener lists. The completion ratio and the name parser are free functions that use none of
 * that state.
 */
#include "Game/World/oQ1LevelFlow.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Game/World/oQ1LevelPaths.h"
#include "Legacy/Core/Game/KLegacyLevelTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace
{
// Answers false without a scene, so SetLevel then records no held level and later gives nothing
// back.
bool FlowLoadLevel(const oCResourceRef& a_rLevel)
{
    oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene();
    return pScene && pScene->LoadLevel(a_rLevel);
}
void FlowUnloadLevel(const oCResourceRef& a_rLevel)
{
    if (oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene())
        pScene->UnloadLevel(a_rLevel);
}
// The flow keeps the returned pointer as its sector level and later passes it to
// FlowReleaseSectorLevel; null means there is nothing to release.
oSLoadedLevel* FlowCreateSectorLevel(const oCResourceRef& a_rLevel)
{
    oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene();
    oSLoadedLevel* pLevel = nullptr;
    if (!pScene || !pScene->GetLevelManager().LoadLevel(a_rLevel, pLevel, true))
        return nullptr;
    return pLevel;
}
void FlowReleaseSectorLevel(oSLoadedLevel* a_pLevel)
{
    if (oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene())
        (void)pScene->GetLevelManager().ReleaseLevel(a_pLevel); // the last thing done
}
void FlowSaveSlot0(bool a_bSkipFollowUps)
{
    if (oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene())
        pScene->SaveSlot0(a_bSkipFollowUps);
}
bool FlowLegacyLevelName(std::uint32_t a_uRecord, oSQ1LegacyLevelName& a_rName)
{
    // On failure a_rName is left as it was. On success it points at the characters the table
    // returned, with the field's capacity as the limit, because a full field may have no ending
    // zero.
    const char* pName = KGetLegacyLevelTable().GetName(a_uRecord);
    if (!pName || pName[0] == 0)
        return false;
    a_rName = {pName, KLegacyLevelTable::NameCapacity};
    return true;
}
KLegacyLevelTable* FlowLevelTable()
{
    return &KGetLegacyLevelTable();
}

// The entries an entry's category holds and its weight's share.
float CategoryAchieved(std::uint32_t a_uReached, float a_fWeight)
{
    return float(a_uReached) * a_fWeight;
}
// A medal rank 1 to 3 achieves the first one to three of three weights.
float RankAchieved(std::int32_t a_iRank, float a_fFirst, float a_fSecond, float a_fThird)
{
    // The weights accumulate: rank 2 achieves first + second, rank 0 or below achieves nothing,
    // and a rank above 3 counts like 3.
    float f = 0.0f;
    if (a_iRank >= 1)
        f += a_fFirst;
    if (a_iRank >= 2)
        f += a_fSecond;
    if (a_iRank >= 3)
        f += a_fThird;
    return f;
}
} // namespace

bool oParseQ1LevelNumber(const oSQ1LegacyLevelName& a_rName, std::int32_t& a_riOut)
{
    // Every read below tests the index against the capacity first, since the field need not end in
    // a zero byte. The closing bracket is not looked for: "[ 07] Cave" and "[7 Cave" both read as
    // 7.
    const char* p = a_rName.m_pName;
    const std::uint32_t uEnd = a_rName.m_uCapacity;
    if (!p || uEnd == 0 || p[0] != '[')
        return false;
    std::uint32_t i = 1;
    // The number as the legacy reader takes it: spaces, a sign, digits.
    while (i < uEnd && (p[i] == ' ' || p[i] == '\t' || p[i] == '\n' || p[i] == '\r' || p[i] == '\v' || p[i] == '\f'))
        ++i;
    bool bNegative = false;
    if (i < uEnd && (p[i] == '+' || p[i] == '-'))
        bNegative = p[i++] == '-';
    const std::uint32_t uDigits = i;
    std::int64_t iValue = 0;
    // Growth stops once the value passes INT32_MAX, so the 64-bit value cannot overflow however
    // many digits follow; the remaining digits are still stepped over.
    for (; i < uEnd && p[i] >= '0' && p[i] <= '9'; ++i)
        if (iValue <= INT32_MAX)
            iValue = iValue * 10 + (p[i] - '0');
    // No digit was read, as in "[]" or "[-]", so this is not a number and a_riOut stays untouched.
    if (i == uDigits)
        return false;
    if (iValue > INT32_MAX)
        iValue = INT32_MAX;
    a_riOut = std::int32_t(bNegative ? -iValue : iValue);
    return true;
}

// One pass is made per level number over all the records, collecting spares on the way, and the
// spares are written last, over whatever the final slots hold. With records 1 to 17 named "[1]" to
// "[17]" and 18 and 19 unnumbered, the two spares go to slots 20 - 2 = 18 and 19.
void oReindexQ1Levels(const oSQ1LegacyLevelName (&a_aNames)[Q1LevelSlotCount],
                      std::int32_t (&a_aiSlots)[Q1LevelSlotCount])
{
    a_aiSlots[0] = 0;
    // A record is a spare at most once (a later record of its number only
    // in that number's pass, an unnumbered one once): 19 at most.
    constexpr std::uint32_t uRoom = Q1LevelSlotCount - 1;
    std::int32_t aiSpares[uRoom];
    std::uint32_t uSpares = 0;
    auto AddSpare = [&](std::int32_t a_iRecord, bool a_bOnce)
    {
        if (uSpares >= uRoom)
            return;
        // A record without a usable number is met again in each of the 19 passes, so it must be
        // looked up before it is added, or it would fill the list by itself.
        if (a_bOnce)
            for (std::uint32_t i = 0; i < uSpares; ++i)
                if (aiSpares[i] == a_iRecord)
                    return;
        aiSpares[uSpares++] = a_iRecord;
    };
    for (std::int32_t k = 1; k < std::int32_t(Q1LevelSlotCount); ++k)
    {
        bool bClaimed = false;
        // Records are tried in ascending order, so the lowest record with number k claims the
        // slot. A record numbered 0 or below meets neither branch and is neither a claim nor a
        // spare.
        for (std::int32_t r = 1; r < std::int32_t(Q1LevelSlotCount); ++r)
        {
            std::int32_t iNumber = 0;
            const bool bRead = oParseQ1LevelNumber(a_aNames[r], iNumber);
            if (bRead && iNumber == k)
            {
                if (!bClaimed)
                    a_aiSlots[k] = r;
                else
                    AddSpare(r, false);
                bClaimed = true;
            }
            else if (!bRead || iNumber >= std::int32_t(Q1LevelSlotCount))
                AddSpare(r, true);
        }
    }
    // The list is copied in order into the last slots.
    for (std::uint32_t i = 0; i < uSpares; ++i)
        a_aiSlots[Q1LevelSlotCount - uSpares + i] = aiSpares[i];
}

float oComputeQ1Completion(const oSQ1RunProgress& a_rProgress, const oCQ1StelesProgression& a_rSteles,
                           const float (&a_afWeights)[Q1CompletionWeightCount])
{
    const float* w = a_afWeights;
    float fAchieved = 0.0f;
    float fPossible = 0.0f;
    std::uint32_t uCount = 0;
    // Only entries whose state is exactly 4 count; the comparison adds 1 or 0.
    for (std::uint8_t uState : a_rProgress.m_auStates)
        uCount += uState == 4;
    fAchieved += CategoryAchieved(uCount, w[0]);
    fPossible += float(oSQ1RunProgress::StateEntries) * w[0];
    uCount = 0;
    // Six two-bit fields start at bits 3, 5, 7, 9, 11 and 13, and one counts only when both its
    // bits are set. Flags of 0x18 give 0x18 >> 3 = 3 and count once; 0x08 gives 1 and does not
    // count.
    for (std::uint32_t i = 0; i < 6; ++i)
        uCount += ((a_rProgress.m_uFlags >> (3 + 2 * i)) & 3u) == 3u;
    fAchieved += CategoryAchieved(uCount, w[1]);
    fPossible += 6.0f * w[1];
    uCount = 0;
    for (std::uint32_t i = 0; i < 21; ++i)
        uCount += (a_rProgress.m_uSecondFlags >> i) & 1u;
    fAchieved += CategoryAchieved(uCount, w[2]);
    fPossible += 21.0f * w[2];
    // The collected number is scaled directly: 21 of 63 earns a third of this category's share.
    fAchieved += float(a_rProgress.m_uCollected) * w[3];
    fPossible += 63.0f * w[3];
    // Steles 0 and 1 of the six chapters use weights w5 to w7. The possible sum takes all three
    // weights whatever the medal, so a missing medal lowers the ratio.
    for (std::uint32_t uChapter = 1; uChapter <= 6; ++uChapter)
        for (std::uint32_t uStele = 0; uStele < 2; ++uStele)
        {
            fAchieved += RankAchieved(std::int32_t(a_rSteles.GetMedal(uChapter, uStele)), w[5], w[6], w[7]);
            fPossible += w[5] + w[6] + w[7];
        }
    for (std::uint32_t uChapter = 1; uChapter <= 6; ++uChapter)
    {
        // This pass takes one stele per chapter with its own weights, w8 to w10: index 2 in
        // chapters 1 to 5 and index 1 in chapter 6.
        const std::uint32_t uStele = uChapter == 6 ? 1 : 2;
        fAchieved += RankAchieved(std::int32_t(a_rSteles.GetMedal(uChapter, uStele)), w[8], w[9], w[10]);
        fPossible += w[8] + w[9] + w[10];
    }
    uCount = 0;
    for (std::uint32_t i = 0; i < 6; ++i)
        uCount += (a_rProgress.m_uThirdFlags >> i) & 1u;
    fAchieved += CategoryAchieved(uCount, w[4]);
    fPossible += 6.0f * w[4];
    // Nothing possible would be 0 / 0.
    if (!(fPossible > 0.0f))
        return 0.0f;
    // The negated test above also turns away a total that is not a number, which a plain "<= 0"
    // would let through. The check below catches an infinite or undefined quotient.
    const float fRatio = fAchieved / fPossible;
    return std::isfinite(fRatio) ? fRatio : 0.0f;
}

const oCQ1LevelFlow::oSHooks& oCQ1LevelFlow::GetDefaultHooks()
{
    // The entries are positional and must follow the declaration order of oSHooks. The null sixth
    // entry is the level request, so with these defaults SendLegacyLevelRequest only clears the
    // pending level.
    static const oSHooks s_oHooks{&FlowLoadLevel,       &FlowCreateSectorLevel, &FlowReleaseSectorLevel,
                                  &FlowSaveSlot0,       &FlowLegacyLevelName,   nullptr,
                                  &FlowLevelTable,      &FlowUnloadLevel};
    return s_oHooks;
}

oCQ1LevelFlow& oCQ1LevelFlow::Get()
{
    static oCQ1LevelFlow s_oFlow;
    // The static initialiser runs once, so hooks installed later through SetHooks are not
    // overwritten by further calls of Get.
    static const bool s_bHooked = [] {
        s_oFlow.m_oHooks = GetDefaultHooks();
        return true;
    }();
    (void)s_bHooked;
    return s_oFlow;
}

void oCQ1LevelFlow::InstallScene(oCQ1GameScene* a_pScene)
{
    // A load taken in another scene is that scene's to give back.
    if (a_pScene != m_pScene)
        m_iHeldLevel = NoLevel;
    // The slots return to the identity even when the same scene is installed again; ReindexLevels
    // fills them from the record names.
    m_pScene = a_pScene;
    for (std::uint32_t k = 0; k < Q1LevelSlotCount; ++k)
        m_aiSlots[k] = std::int32_t(k);
}

void oCQ1LevelFlow::AddListener(EListener a_eKind, oFnListener a_pfn, void* a_pUser)
{
    // A null function is refused here because Notify calls the stored pointer without testing it.
    if (a_eKind >= ListenerKinds || !a_pfn)
        return;
    const oSListener oListener{a_pfn, a_pUser};
    if (!m_avListeners[a_eKind].Contains(oListener))
        m_avListeners[a_eKind].Add(oListener);
}

void oCQ1LevelFlow::RemoveListener(EListener a_eKind, oFnListener a_pfn, void* a_pUser)
{
    if (a_eKind >= ListenerKinds)
        return;
    (void)m_avListeners[a_eKind].Remove({a_pfn, a_pUser});
}

void oCQ1LevelFlow::Notify(EListener a_eKind, std::int32_t a_iValue)
{
    // The flow is the process's: no listener ends it.
    (void)m_avListeners[a_eKind].ForEach([a_iValue](const oSListener& a_r) { a_r.m_pfn(a_r.m_pUser, a_iValue); });
}

void oCQ1LevelFlow::SetLevel(std::int32_t a_iLevel)
{
    if (a_iLevel == m_iLevel)
    {
        // Setting the current level again reloads nothing and keeps the sector; only the
        // sector-entered listeners are told.
        AnnounceSector();
        return;
    }
    // Going from level 2 to 3 loads level 3, releases the sector level, unloads level 2 and then
    // tells the listeners. They are told last, so they see the new level with no sector.
    m_iLevel = a_iLevel;
    // The level before keeps its own level until the next one is asked for:
    // what both hold (the shared effect levels) stays loaded across.
    const std::int32_t iLeft = m_iHeldLevel;
    m_iHeldLevel = NoLevel;
    if (a_iLevel != NoLevel)
    {
        const oCTResourceRef<oCGameStream> oLevel = MakeSectorLevelPath(a_iLevel, 0);
        // The level is recorded as held only when the load succeeded, which keeps each unload
        // paired with a load this flow took.
        if (!oLevel.IsEmpty() && m_oHooks.m_pfnLoadLevel && m_oHooks.m_pfnLoadLevel(oLevel))
            m_iHeldLevel = a_iLevel;
    }
    ReleaseSectorLevel();
    // Only the load this flow took is given back: another holder of the same
    // level keeps it.
    if (iLeft != NoLevel && m_oHooks.m_pfnUnloadLevel)
    {
        const oCTResourceRef<oCGameStream> oLeft = MakeSectorLevelPath(iLeft, 0);
        if (!oLeft.IsEmpty())
            m_oHooks.m_pfnUnloadLevel(oLeft);
    }
    m_iSector = NoSector;
    m_iLoadedSector = 0;
    Notify(LevelChanged, a_iLevel);
}

void oCQ1LevelFlow::SetSector(std::int32_t a_iSector)
{
    // Nothing loads here: the next Update sees that the loaded sector differs and swaps the sector
    // level.
    m_iSector = a_iSector;
    Notify(SectorChanged, a_iSector);
}

void oCQ1LevelFlow::AnnounceSector()
{
    Notify(SectorEntered, m_iSector);
}

void oCQ1LevelFlow::FollowLegacyGame(std::int32_t a_iLevel, std::int32_t a_iSector)
{
    if (a_iLevel != m_iLevel)
        SetLevel(a_iLevel);
    if (a_iSector != m_iSector)
        SetSector(a_iSector);
}

void oCQ1LevelFlow::ReleaseSectorLevel()
{
    if (m_pSectorLevel && m_oHooks.m_pfnReleaseSectorLevel)
        m_oHooks.m_pfnReleaseSectorLevel(m_pSectorLevel);
    // Cleared even without a release hook, so a second call does nothing.
    m_pSectorLevel = nullptr;
}

void oCQ1LevelFlow::Update(float a_fDelta)
{
    if (m_iLoadedSector != m_iSector)
    {
        ReleaseSectorLevel();
        // Recorded before the load is tried, so a sector level that cannot be made is not asked
        // for again every frame.
        m_iLoadedSector = m_iSector;
        // No sector (-1) has no file.
        if (m_iLoadedSector > 0)
        {
            const oCTResourceRef<oCGameStream> oSector = MakeSectorLevelPath(m_iLevel, m_iLoadedSector);
            if (!oSector.IsEmpty() && m_oHooks.m_pfnCreateSectorLevel)
                m_pSectorLevel = m_oHooks.m_pfnCreateSectorLevel(oSector);
            // Not made: the next change of sector tries again.
        }
    }
    // An infinite or undefined delta would spoil the timer: it could make AutoSave fire at once or
    // hold it back for good.
    if (std::isfinite(a_fDelta))
        m_fAutoSaveTimer -= a_fDelta;
}

void oCQ1LevelFlow::RequestLegacyLevel(std::int32_t a_iMode, std::int32_t a_iLevel)
{
    // Only the low four bits of the mode are kept: 0x12 becomes 2.
    m_iRequestMode = a_iMode & 0xF;
    if (oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent())
        pSync->ResetForLevel();
    m_iPendingLevel = a_iLevel;
}

void oCQ1LevelFlow::SendLegacyLevelRequest(std::int32_t a_iValue)
{
    // The pending level is cleared whether or not a hook takes the request. The request carries
    // the current level, not the pending one.
    m_iPendingLevel = 0;
    if (m_oHooks.m_pfnSendLevelRequest)
        m_oHooks.m_pfnSendLevelRequest(m_iLevel, a_iValue);
}

void oCQ1LevelFlow::SelectLegacyLevel(std::int32_t a_iIndex)
{
    KLegacyLevelTable* pTable = m_oHooks.m_pfnLevelTable ? m_oHooks.m_pfnLevelTable() : nullptr;
    // The sign is tested before the conversion to unsigned, where a negative index would become a
    // huge one.
    if (!pTable || a_iIndex < 0 || a_iIndex >= std::int32_t(KLegacyLevelTable::SlotCount))
        return;
    const std::uint32_t uIndex = std::uint32_t(a_iIndex);
    if (uIndex == pTable->GetCurrentIndex() || uIndex == pTable->GetSelectedIndex())
        return;
    // Selection comes before the state is read. Slot 0 can be selected but is not started here.
    pTable->Select(uIndex);
    if (uIndex != 0 && pTable->GetState(uIndex) == KLegacyLevelTable::ReadyToStart)
        pTable->Start(uIndex);
}

void oCQ1LevelFlow::ReindexLevels()
{
    oSQ1LegacyLevelName aNames[Q1LevelSlotCount];
    if (m_oHooks.m_pfnLegacyLevelName)
        for (std::uint32_t r = 1; r < Q1LevelSlotCount; ++r)
            if (!m_oHooks.m_pfnLegacyLevelName(r, aNames[r]))
                aNames[r] = oSQ1LegacyLevelName{};
    // An empty name has no number, so its record becomes a spare. With no name hook all 19 records
    // are spares and fill slots 1 to 19 in order, which is the identity.
    oReindexQ1Levels(aNames, m_aiSlots);
}

void oCQ1LevelFlow::OnLegacyLevelStarted(std::int32_t a_iValue)
{
    // Copied first, because SendLegacyLevelRequest below sets the pending level to 0.
    m_iStartedLevel = m_iPendingLevel;
    // Only levels 1 to 19 have slots; another pending level is left as it
    // is and nothing is sent.
    if (m_iStartedLevel >= FirstLevel && m_iStartedLevel <= LastLevel)
    {
        // The lookup uses the slots as they stood before this call's ReindexLevels; moving that
        // call up could send a different record. The name is fetched only to confirm that the
        // record has one.
        const std::int32_t iRecord = m_aiSlots[m_iStartedLevel];
        oSQ1LegacyLevelName oName;
        const bool bRecord = iRecord >= 1 && iRecord < std::int32_t(Q1LevelSlotCount) &&
                             m_oHooks.m_pfnLegacyLevelName &&
                             m_oHooks.m_pfnLegacyLevelName(std::uint32_t(iRecord), oName);
        if (bRecord)
            SendLegacyLevelRequest(iRecord);
    }
    ReindexLevels();
    if (m_pScene)
        if (auto* pGame = dynamic_cast<oCQ1Game*>(m_pScene->GetGame()))
            pGame->GetLifeCycle().RequestPendingFrame();
    Notify(LevelStarted, a_iValue);
}

bool oCQ1LevelFlow::AutoSave()
{
    // The timer begins at 0, so the first call saves at once. Later ones wait until Update has
    // counted 60 seconds down.
    if (m_fAutoSaveTimer > 0.0f)
        return false;
    if (m_oHooks.m_pfnSaveSlot0)
        m_oHooks.m_pfnSaveSlot0(false);
    // Set to the full interval instead of adding to it, so time overrun is not carried into the
    // next wait.
    m_fAutoSaveTimer = AutoSaveInterval;
    return true;
}

void oCQ1LevelFlow::SaveRun()
{
    // The autosave timer is left alone, so this save does not delay the next automatic one.
    if (m_oHooks.m_pfnSaveSlot0)
        m_oHooks.m_pfnSaveSlot0(true);
}

bool oCQ1LevelFlow::AutoSaveAndNotify()
{
    const bool bSaved = AutoSave();
    std::int32_t iSlot = 0;
    if (m_pScene && m_pScene->GetSavesContext())
        iSlot = m_pScene->GetSavesContext()->GetCurrentSlot();
    Notify(Saved, iSlot);
    return bSaved;
}

void oCQ1LevelFlow::EndRun()
{
    if (!m_pScene)
        return;
    // Clamped to 0 to 3 so that the entries reached below stay within 6 to 9.
    std::int32_t iLowest = m_pScene->GetLowestDifficulty();
    if (iLowest < 0)
        iLowest = 0;
    else if (iLowest > 3)
        iLowest = 3;
    // Each difficulty reaches its own entry and those of the ones below.
    const oSQ1FrontEndCalls& rCalls = oGetQ1FrontEndCalls();
    if (rCalls.m_pfnAchieve)
        for (std::int32_t iEntry = FinishedRunEntry + iLowest; iEntry >= FinishedRunEntry; --iEntry)
            rCalls.m_pfnAchieve(iEntry);
    if (iLowest >= 1)
        SetFinishedAboveEasy();
    const oIGame* pGame = dynamic_cast<const oCQ1Game*>(m_pScene->GetGame());
    const oIGameState* pTop = pGame ? pGame->GetTopState() : nullptr;
    // The class must match exactly; a state of a derived class does not start the credits. The
    // null test keeps a missing class and a state without one from comparing equal.
    const oIMetaClass* pPlayClass = oFindMetaClassById(oQ1FrontEndClassId::PlayGs);
    if (pTop && pPlayClass && pTop->GetMetaClass() == pPlayClass && rCalls.m_pfnStartEndCredits)
        rCalls.m_pfnStartEndCredits();
}

void oCQ1LevelFlow::SetFinishedAboveEasy()
{
    if (oGetQ1FrontEndCalls().m_pfnSetFinishedAboveEasy)
        oGetQ1FrontEndCalls().m_pfnSetFinishedAboveEasy();
}

void oCQ1LevelFlow::ResetAllSlots()
{
    if (oGetQ1FrontEndCalls().m_pfnResetAllSlots)
        oGetQ1FrontEndCalls().m_pfnResetAllSlots();
}

bool oCQ1LevelFlow::GetLegacyLevelName(std::uint32_t a_uLevel, oSQ1LegacyLevelName& a_rName) const
{
    if (a_uLevel >= Q1LevelSlotCount || !m_oHooks.m_pfnLegacyLevelName)
        return false;
    // The level number goes through the slot table, so the answer can change after ReindexLevels.
    // Record 0 is accepted here, unlike in OnLegacyLevelStarted.
    const std::int32_t iRecord = m_aiSlots[a_uLevel];
    if (iRecord < 0 || iRecord >= std::int32_t(Q1LevelSlotCount))
        return false;
    return m_oHooks.m_pfnLegacyLevelName(std::uint32_t(iRecord), a_rName);
}

void oQ1LoadSlot0()
{
    if (oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene())
        pScene->LoadSlot0();
}

void oQ1LoadCurrentSlot()
{
    if (oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene())
        pScene->LoadCurrentSlot();
}

void oQ1SaveToCurrentSlot()
{
    if (oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene())
        pScene->SaveToCurrentSlot();
}

void oQ1ResetSlot0()
{
    if (oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene())
        pScene->ResetSlot0();
}

void oQ1StartNewRun()
{
    oCQ1GameScene* pScene = oCQ1LevelFlow::Get().GetCurrentScene();
    if (!pScene)
        return;
    // A scene whose game is not an oCQ1Game skips the legacy reset but still has its run reset.
    if (auto* pGame = dynamic_cast<oCQ1Game*>(pScene->GetGame()))
        pGame->GetLifeCycle().ResetLegacyGame();
    pScene->ResetRun();
}
