/*
 * Keeps an entity matched to a navigation mesh that suits its agent size and position, and holds
 * the request profile built from its settings. Resolving the links registers with the navigation
 * world, fills the profile, binds the agent size and then selects a mesh. After that, a change of
 * the world's mesh set or of the agent size selects again through two static callbacks. Each new
 * selection passes through SetNavMesh, which stores it and tells the change listeners. Unresolving
 * stops the callbacks before it drops the mesh, so nothing can select one again in between.
 */
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"

#include "Common/Files/oTSerializeArray.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oEntityNavigation.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPathfindingProfileSettings,
                            oCEntityCpntPathfindingProfileSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPathfindingProfile, oCEntityCpntPathfindingProfile::ClassId,
                                oIEntityCpnt, oEMetaRoute::Virtual)

        void oCEntityCpntPathfindingProfileSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPathFindingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Pathfinding Profile"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntPathfindingProfileSettings::oCEntityCpntPathfindingProfileSettings() : m_oAgentSizePicker(this)
{
    m_oAgentSizePicker.m_oDefaultValue.SetFloat(0.5f);
}

bool oCEntityCpntPathfindingProfileSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The chain stops at the first member that fails, and the members after it are left untouched.
    // The members are stored without names, so their order here is the format: moving one makes
    // existing data load into the wrong fields.
    return oIEntityCpntSettings::Serialize(s) && s.SerializeObject(&m_oAgentSizePicker, nullptr) &&
           s.SerializeFloat(&m_fSearchExtent, nullptr) && m_oIncludeFlags.Serialize(s) &&
           m_oExcludeFlags.Serialize(s) && oTSerializeArray(s, m_afAreaCosts, nullptr);
}

oIMetaClass* oCEntityCpntPathfindingProfileSettings::GetCpntMetaClass() const
{
    return oCEntityCpntPathfindingProfile::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntPathfindingProfileSettings::CreateCpnt() const
{
    return new oCEntityCpntPathfindingProfile(this);
}

void oCEntityCpntPathfindingProfileSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // The base takes the owner first, so the picker resolves its references with the owner in
    // place. ClearOwner mirrors this and releases them before the owner goes.
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oAgentSizePicker.ResolveRefs();
}

void oCEntityCpntPathfindingProfileSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oAgentSizePicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntPathfindingProfileSettings::CollectEditionNotes(std::uint32_t a_uMode,
                                                                 oSCheckReport& a_rReport,
                                                                 oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    if (a_pObject != nullptr)
        return;
    // The notes belong to the object whose template is checked.
    oCGameObject* pObject = GetOwner() != nullptr ? GetOwner()->GetOwner() : nullptr;
    const oCDetourFlagsMgr& rFlags = oGetDetourFlagsMgr();
    // Both summaries start at the value that one named flag can overturn. With three named flags,
    // 0 included and 0 and 1 excluded, flag 0 is noted as being in both lists, bAnyIncluded
    // becomes true and flag 2 turns bAllExcluded false, so neither summary note follows.
    bool bAnyIncluded = false;
    bool bAllExcluded = true;
    for (std::uint32_t uFlag = 0; uFlag < oCDetourFlagSet::FlagCount; ++uFlag)
    {
        const oCString& rsName = rFlags.GetFlagName(uFlag);
        // Only the flags the manager names exist.
        if (rsName.Length() == 0)
            continue;
        const bool bIncluded = m_oIncludeFlags.TestBit(uFlag);
        const bool bExcluded = m_oExcludeFlags.TestBit(uFlag);
        bAnyIncluded = bAnyIncluded || bIncluded;
        bAllExcluded = bAllExcluded && bExcluded;
        if (bIncluded && bExcluded)
        {
            oCString sText;
            oFormat(sText, "{} flag is in included and excluded flag lists", rsName.GetText());
            a_rReport.AddEntry(1, sText, 0, pObject);
        }
    }
    if (!bAnyIncluded)
        a_rReport.AddEntry(1, oCString("All Include Flags are false, no path will be found"), 0, pObject);
    if (bAllExcluded)
        a_rReport.AddEntry(1, oCString("All Exclude Flags are true, no path will be found"), 0, pObject);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntPathfindingProfile::oCEntityCpntPathfindingProfile(const oCEntityCpntPathfindingProfile& a_rOther)
    : oIEntityCpnt(a_rOther.m_pSettings), m_oAgentSize(a_rOther.m_oAgentSize), m_oProfile(a_rOther.m_oProfile)
{
    // The handler names the source: the copy binds its own when it resolves.
    m_oAgentSize.ClearHandler();
}

oCVec3 oCEntityCpntPathfindingProfile::HalfExtents() const
{
    // The setting is the full edge of the search box, so the default 25 gives 12.5 to each side.
    // Without settings the box shrinks to a point.
    const float fHalf = m_pSettings != nullptr ? Settings().m_fSearchExtent * 0.5f : 0.0f;
    return oCVec3(fHalf, fHalf, fHalf);
}

oCVec3 oCEntityCpntPathfindingProfile::EntityPosition() const
{
    return m_pEntity != nullptr ? m_pEntity->GetPosition() : oCVec3();
}

void oCEntityCpntPathfindingProfile::FillProfile()
{
    // The profile is a copy made when the links are resolved, so a setting edited later reaches it
    // only at the next resolve. Without settings it keeps what it already held, such as the values
    // taken over by the copy constructor.
    if (m_pSettings == nullptr)
        return;
    const oCEntityCpntPathfindingProfileSettings& r = Settings();
    m_oProfile.SetStartExtents(HalfExtents());
    m_oProfile.SetEndExtents(HalfExtents());
    m_oProfile.SetIncludeFlags(r.m_oIncludeFlags.m_u8Value);
    m_oProfile.SetExcludeFlags(r.m_oExcludeFlags.m_u8Value);
    for (std::uint32_t uArea = 0; uArea < oCEntityCpntPathfindingProfileSettings::AreaCount; ++uArea)
        m_oProfile.SetAreaCost(std::int32_t(uArea), r.m_afAreaCosts[uArea]);
}

void oCEntityCpntPathfindingProfile::SetNavMesh(oCDetourNavMeshByTiles* a_pMesh)
{
    // Selecting the same mesh again is silent, so listeners hear of real changes only.
    if (a_pMesh == m_pNavMesh)
        return;
    // Stored before the listeners run, so one that asks for the current mesh already gets the new
    // one.
    m_pNavMesh = a_pMesh;
    // A listener may leave (or another come) while it is told; it may not
    // end this component (see the header).
    (void)m_vListeners.ForEach([a_pMesh](const oSChangeListener& a_rListener) {
        // Copied before the call, because the callee may remove its own entry from the list while
        // it runs.
        const oSChangeListener oListener = a_rListener;
        if (oListener.m_pfn != nullptr)
            oListener.m_pfn(oListener.m_pUser, a_pMesh);
    });
}

oCDetourNavMeshByTiles* oCEntityCpntPathfindingProfile::SelectNavMesh(const oCVec3& a_v3Position)
{
    // Looked up anew rather than read from m_pContext, so a selection does not depend on listening
    // having started. Without a context the result is null, which drops the current mesh and tells
    // the listeners.
    oCDetourSceneContext* pContext = oFindEntityNavigationContext(m_pEntity);
    oCDetourNavMeshByTiles* pMesh =
        pContext != nullptr
            ? pContext->GetWorld().FindNavMeshForAgent(m_oAgentSize.GetFloat(), HalfExtents(), a_v3Position)
            : nullptr;
    SetNavMesh(pMesh);
    // Returns the member and not pMesh: a listener told just above may have caused another
    // selection, and the member holds the latest one.
    return m_pNavMesh;
}

oCDetourNavMeshByTiles* oCEntityCpntPathfindingProfile::SelectNavMesh()
{
    return SelectNavMesh(EntityPosition());
}

oCDetourNavMeshByTiles* oCEntityCpntPathfindingProfile::GetNavMesh(const oCVec3& a_v3Position)
{
    if (m_pNavMesh != nullptr)
    {
        // The boxes need only touch. With half extents of 12.5 and bounds from 0 to 100 on an
        // axis, -10 passes (2.5 >= 0) while -13 fails (-0.5 < 0). While the test holds, no search
        // is made, even if another mesh would now fit better.
        const oCBox3 b3Bounds = m_pNavMesh->GetWorldBounds();
        const oCVec3 v3Half = HalfExtents();
        bool bInside = true;
        for (int iAxis = 0; iAxis < 3; ++iAxis)
            bInside = bInside && a_v3Position[iAxis] + v3Half[iAxis] >= b3Bounds.m_v3Min[iAxis] &&
                      a_v3Position[iAxis] - v3Half[iAxis] <= b3Bounds.m_v3Max[iAxis];
        if (bInside)
            return m_pNavMesh;
    }
    return SelectNavMesh(a_v3Position);
}

oCDetourNavMeshByTiles* oCEntityCpntPathfindingProfile::GetNavMesh()
{
    return GetNavMesh(EntityPosition());
}

// Serves both additions and removals and ignores which mesh it was, since the whole choice is made
// again at the entity's position. The user pointer must be the component itself, as ListenToWorld
// passes it.
void oCEntityCpntPathfindingProfile::OnMeshSetChanged(void* a_pUser, oCDetourNavMeshByTiles*)
{
    static_cast<oCEntityCpntPathfindingProfile*>(a_pUser)->SelectNavMesh();
}

// The new value is not taken from the argument: SelectNavMesh reads it from m_oAgentSize, which
// must already hold it when this is called.
void oCEntityCpntPathfindingProfile::OnAgentSizeChanged(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntPathfindingProfile*>(a_pThis)->SelectNavMesh();
}

void oCEntityCpntPathfindingProfile::ListenToWorld(bool a_bListen)
{
    if (!a_bListen)
    {
        // Leaves the context it registered with, not one looked up now, which could differ.
        // Clearing m_pContext afterwards makes a second call do nothing, as when the destructor
        // follows _UnresolveLinks.
        if (m_pContext != nullptr)
        {
            m_pContext->GetWorld().RemoveMeshAddedListener(oSDetourWorldListener{this, &OnMeshSetChanged});
            m_pContext->GetWorld().RemoveMeshRemovedListener(oSDetourWorldListener{this, &OnMeshSetChanged});
        }
        m_pContext = nullptr;
        return;
    }
    m_pContext = oFindEntityNavigationContext(m_pEntity);
    if (m_pContext == nullptr)
        return;
    m_pContext->GetWorld().AddMeshAddedListener(oSDetourWorldListener{this, &OnMeshSetChanged});
    m_pContext->GetWorld().AddMeshRemovedListener(oSDetourWorldListener{this, &OnMeshSetChanged});
}

void oCEntityCpntPathfindingProfile::_ResolveLinks()
{
    ListenToWorld(true);
    FillProfile();
    if (m_pSettings != nullptr)
        m_oAgentSize.BindWithHandler(m_pEntity, this, &OnAgentSizeChanged, Settings().m_oAgentSizePicker);
    // Comes last because the search reads the agent size bound just above. It runs without
    // settings too, then with a zero search box.
    SelectNavMesh();
}

void oCEntityCpntPathfindingProfile::_UnresolveLinks()
{
    ListenToWorld(false);
    // The handler goes before the binding, so that unbinding cannot call back into a new
    // selection.
    m_oAgentSize.ClearHandler();
    m_oAgentSize.Unbind();
    // A mesh kept past the links could leave its world unseen.
    SetNavMesh(nullptr);
}

void oCEntityCpntPathfindingProfile::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    const bool bAsked = m_pSettings != nullptr && m_pSettings->m_bDebugDraw;
    // Any one of the four switches is enough to draw. The circle shows the agent size used for
    // choosing a mesh, not the search extent.
    if (!bAsked && !a_bOptionA && !a_bOptionB &&
        !oCDebugDrawFlagsMgr::IsFlagEnabled(oCDetourSceneContext::PathFindersDrawFlagId))
        return;
    a_rDrawer.DrawCircleAbout(EntityPosition(), m_oAgentSize.GetFloat(), oCVec3(0, 1, 0),
                              oCColor(0, 1, 1, 1));
}
