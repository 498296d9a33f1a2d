/*
 * Turns an entity's box into a trigger for the legacy game's checkpoint. The settings own the
 * stored box and the pointer to the watched object; the runtime component takes both when its
 * links resolve, then tests the object's position on each post-update while active. The step from
 * outside to inside calls the reach function, which finds the checkpoint stone in the legacy
 * level, records it and asks the level flow for an autosave. Settings must therefore be linked
 * before the component resolves, and m_bInside carries the state from one update to the next.
 */
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"

#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntCheckPointAreaSettings, oCQ1EntityCpntCheckPointAreaSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntCheckPointArea, oCQ1EntityCpntCheckPointArea::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCQ1EntityCpntCheckPointAreaSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 CheckPoint Area"));
    a_pClass->SetVersion(1, 0);
}

oCQ1EntityCpntCheckPointAreaSettings::oCQ1EntityCpntCheckPointAreaSettings()
    : m_pWatched(static_cast<oIGoPtrOwner*>(this)), m_oCheckpointValue(this)
{
    m_oCheckpointValue.m_oDefaultValue.SetInt(0);
}

bool oCQ1EntityCpntCheckPointAreaSettings::Serialize(oISerializer& a_rSerializer)
{
    // The order here is the stored order, and the chain stops at the first part that fails,
    // leaving the later ones unread.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && m_pWatched.Serialize(a_rSerializer) &&
           oSQ1EntityBox::SerializeBox(a_rSerializer, m_oBox) &&
           a_rSerializer.SerializeObject(&m_oCheckpointValue, nullptr);
}

oIMetaClass* oCQ1EntityCpntCheckPointAreaSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntCheckPointArea::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntCheckPointAreaSettings::CreateCpnt() const
{
    return new oCQ1EntityCpntCheckPointArea(this);
}

void oCQ1EntityCpntCheckPointAreaSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // A pointer that is already linked is skipped, so setting the owner again does not link it a
    // second time.
    if (m_pWatched.IsSet() && !m_pWatched.IsLinked())
        m_pWatched.Link(oEGoPtrLinkReason::Link);
    m_oCheckpointValue.ResolveRefs();
}

void oCQ1EntityCpntCheckPointAreaSettings::ResolveOwnerLinks(oCEntitySettings*)
{
    // An unset pointer is left alone. One that SetOwner linked only needs resolving; one still
    // unlinked is linked here.
    if (!m_pWatched.IsSet())
        return;
    if (m_pWatched.IsLinked())
        m_pWatched.Resolve();
    else
        m_pWatched.Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntCheckPointAreaSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are given up in the reverse order of SetOwner, before the base part lets go of
    // the owner.
    if (m_pWatched.IsLinked())
        m_pWatched.Unlink();
    m_oCheckpointValue.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- reaching the legacy checkpoint -------------------------------------------

namespace
{
// The checkpoint group: a group of that class below the level's root group,
// depth first. The walk is bounded: a damaged level may chain its groups in
// a loop.
CKGrpTorvikCheckpoint* FindCheckpointGroup(IKBaseGroup* a_pRoot)
{
    // The stack holds the parents of the group being looked at. For a root with children A and B,
    // where A has a child A1, the visit order is A, A1, B; the root itself is not tested.
    constexpr std::uint32_t MaxDepth = 16;
    IKBaseGroup* apStack[MaxDepth];
    std::uint32_t uDepth = 0;
    std::uint32_t uSteps = 0;
    IKBaseGroup* p = a_pRoot ? a_pRoot->m_pFirstChild : nullptr;
    // Each pass counts as a step, including the ones that climb back to a parent, so a looped
    // chain ends in null after KMaxFrameworkList steps.
    while (uSteps++ < KMaxFrameworkList)
    {
        if (p == nullptr)
        {
            if (uDepth == 0)
                return nullptr;
            // The siblings have run out: take the last parent off the stack and go on with the
            // group after it, as the parent was tested on the way down.
            p = apStack[--uDepth]->m_pNextGroup;
            continue;
        }
        if (p->IsKindOf(CKGrpTorvikCheckpoint::GroupWord))
            return static_cast<CKGrpTorvikCheckpoint*>(p);
        // With 16 parents stacked, deeper children are passed over and the walk goes on along the
        // siblings, so apStack is not overrun.
        if (p->m_pFirstChild && uDepth < MaxDepth)
        {
            apStack[uDepth++] = p;
            p = p->m_pFirstChild;
        }
        else
            p = p->m_pNextGroup;
    }
    return nullptr;
}
} // namespace

oEQ1CheckpointReach oReachQ1LegacyCheckpoint(IKGameManager* a_pManager)
{
    // A null manager also ends here, because dynamic_cast of null gives null.
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(a_pManager);
    if (pManager == nullptr)
        return oEQ1CheckpointReach::Nothing;
    CKGrpTorvikCheckpoint* pGroup = FindCheckpointGroup(dynamic_cast<IKBaseGroup*>(pManager->GetLevelObject(0)));
    IKHook* pFirst = pGroup ? pGroup->GetFirstHook() : nullptr;
    // The class is checked before the static_cast below, which would otherwise read
    // m_u8CheckpointId from a hook of another kind.
    if (pFirst == nullptr || !pFirst->IsKindOf(CKHkTorvikCheckpoint::ClassWord))
        return oEQ1CheckpointReach::Nothing;
    const std::int32_t iLevel = pManager->GetLevelNumber();
    // The index is a signed byte: the stone's "no checkpoint" (255) is -1.
    const std::int32_t iIndex = std::int8_t(static_cast<CKHkTorvikCheckpoint*>(pFirst)->m_u8CheckpointId);
    // As a signed byte, stored ids 0 to 127 pass and 128 to 255 come out negative and are refused.
    // Nothing has been written up to this point, so a refusal leaves the legacy game untouched.
    if (iLevel < 1 || iLevel > 6 || iIndex < 0)
        return oEQ1CheckpointReach::Nothing;
    // The manager and the player are updated before AutoSave is called at the end, so that a save
    // made there comes after the new checkpoint is recorded.
    pManager->SetCheckpointReached(iLevel, iIndex);
    if (CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer())
    {
        pPlayer->m_iLastCheckpoint = iIndex;
        const float fMinutes = std::floor(pManager->m_f32PlayTime / 60.0f);
        // Whole minutes only: 125 seconds give 2. Converting a float outside the range of uint32
        // is undefined, so negative, huge and NaN values (NaN fails both comparisons) become 0.
        pPlayer->m_uPlayMinutes = fMinutes > 0.0f && fMinutes < 4294967295.0f ? std::uint32_t(fMinutes) : 0u;
    }
    return oCQ1LevelFlow::Get().AutoSave() ? oEQ1CheckpointReach::Saved : oEQ1CheckpointReach::Recorded;
}

bool oDescribeQ1RunCheckpoint(IKGameManager* a_pManager, char* a_pText, std::size_t a_uSize)
{
    if (a_pText == nullptr || a_uSize == 0)
        return false;
    // Emptied before the lookups, so a caller that prints the text after a false return prints
    // nothing.
    a_pText[0] = '\0';
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(a_pManager);
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    if (pPlayer == nullptr)
        return false;
    // A text longer than the buffer is cut and still terminated, and the function returns true all
    // the same.
    std::snprintf(a_pText, a_uSize, "level %d's checkpoint %d with %d lives and %u money",
                  int(pPlayer->m_u8CheckpointLevel), int(pPlayer->m_iLastCheckpoint), int(pPlayer->m_u8Hearts),
                  unsigned(pPlayer->m_uMoney));
    return true;
}

// --- runtime -----------------------------------------------------------------

void oCQ1EntityCpntCheckPointArea::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCQ1EntityCpntCheckPointAreaSettings& r = Settings();
    m_oCheckpointValue.Bind(m_pEntity, r.m_oCheckpointValue);
    m_pWatched = r.m_pWatched.Get();
    if (m_pEntity)
        m_oBox.Take(*m_pEntity, r.m_oBox);
}

void oCQ1EntityCpntCheckPointArea::_UnresolveLinks()
{
    // With the watched object null, OnPostUpdate returns at once, so no stale object is read
    // between unresolving and the next resolve.
    m_pWatched = nullptr;
    m_oCheckpointValue.Unbind();
    m_oCheckpointValue.m_pOutput = nullptr;
    m_oCheckpointValue.m_bBound = false;
    oIEntityCpnt::_UnresolveLinks();
}

// m_bInside is not reset here or on deactivation: an object that was inside then and still is at
// the next activation does not count as a new entry.
void oCQ1EntityCpntCheckPointArea::_OnActivate() { _RegisterPostUpdate(PostUpdatePriority); }

void oCQ1EntityCpntCheckPointArea::_OnDeactivate() { _UnregisterPostUpdate(); }

void oCQ1EntityCpntCheckPointArea::OnPostUpdate(const oSTime&)
{
    if (m_pWatched == nullptr)
        return;
    const bool bInside = m_oBox.Contains(m_pWatched->GetWorldPosition());
    // Only the change from outside to inside acts. m_bInside starts false, so an object already in
    // the box at the first test counts as entering.
    if (bInside && !m_bInside)
    {
        m_eLastReach = oReachQ1LegacyCheckpoint(KMecaGameManager());
        // Said, so that a run's log shows where its save came from.
        if (m_eLastReach != oEQ1CheckpointReach::Nothing)
            std::fprintf(stderr, "Checkpoint: level %d's checkpoint reached%s\n",
                         oCQ1LevelFlow::Get().GetCurrentLevel(),
                         m_eLastReach == oEQ1CheckpointReach::Saved ? "; the run is saved" : "");
        char aRun[128];
        if (m_eLastReach == oEQ1CheckpointReach::Saved && oDescribeQ1RunCheckpoint(KMecaGameManager(), aRun, sizeof aRun))
            std::fprintf(stderr, "Checkpoint: the save holds %s\n", aRun);
    }
    // Stored whatever the reach gave: after Nothing there is no retry until the object leaves and
    // enters again.
    m_bInside = bInside;
}

void oCQ1EntityCpntCheckPointArea::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    if (!IsActive() || m_pEntity == nullptr)
        return;
    // Takes a box from the entity at the time of drawing instead of using m_oBox, which is what
    // the test reads. Green means the last test found the object inside, red outside.
    oSQ1EntityBox oNow;
    oNow.Take(*m_pEntity, Settings().m_oBox);
    oNow.Draw(a_rDrawer, m_bInside ? oCColor(0.0f, 0.5f, 0.0f, 1.0f) : oCColor(1.0f, 0.0f, 0.0f, 1.0f));
}
