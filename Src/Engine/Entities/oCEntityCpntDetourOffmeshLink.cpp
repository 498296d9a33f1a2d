/*
 * Puts an off-mesh link between two picked points into the navigation meshes of an entity's scene.
 * The settings hold the pickers and make the runtime component, which binds a listener to each
 * picker when links resolve. Activation builds the links, and a change reported by a listener
 * rebuilds the whole set. m_vpLinks and m_vpMeshes grow and empty together, so one index names a
 * link and its mesh. Binding has to come before activation, since CreateLinks reads the listeners.
 */
#include "Engine/Entities/oCEntityCpntDetourOffmeshLink.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oEntityNavigation.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDetourOffmeshLinkSettings,
                            oCEntityCpntDetourOffmeshLinkSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntDetourOffmeshLink, oCEntityCpntDetourOffmeshLink::ClassId,
                                oIEntityCpnt, oEMetaRoute::Virtual)

        void oCEntityCpntDetourOffmeshLinkSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPathFindingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour Offmesh Link"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntDetourOffmeshLinkSettings::oCEntityCpntDetourOffmeshLinkSettings()
    : m_oStartPicker(this), m_oEndPicker(this), m_oRadiusPicker(this)
{
    m_oStartPicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oEndPicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oRadiusPicker.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntDetourOffmeshLinkSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The chain stops at the first failure, and its order is the stored layout, so moving a member
    // breaks data already saved.
    return oIEntityCpntSettings::Serialize(s) && s.SerializeObject(&m_oStartPicker, nullptr) &&
           s.SerializeObject(&m_oEndPicker, nullptr) && s.SerializeObject(&m_oRadiusPicker, nullptr) &&
           s.SerializeBool(&m_bBidirectional, nullptr) && s.SerializeBool(&m_bUseRadius, nullptr) &&
           m_oFlags.Serialize(s);
}

oIMetaClass* oCEntityCpntDetourOffmeshLinkSettings::GetCpntMetaClass() const
{
    return oCEntityCpntDetourOffmeshLink::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntDetourOffmeshLinkSettings::CreateCpnt() const
{
    return new oCEntityCpntDetourOffmeshLink(this);
}

void oCEntityCpntDetourOffmeshLinkSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oStartPicker.ResolveRefs();
    m_oEndPicker.ResolveRefs();
    m_oRadiusPicker.ResolveRefs();
}

void oCEntityCpntDetourOffmeshLinkSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oRadiusPicker.ReleaseRefs();
    m_oEndPicker.ReleaseRefs();
    m_oStartPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntDetourOffmeshLink::oCEntityCpntDetourOffmeshLink(const oCEntityCpntDetourOffmeshLink& a_rOther)
    : oIEntityCpnt(a_rOther.m_pSettings), m_oStart(a_rOther.m_oStart), m_oEnd(a_rOther.m_oEnd),
      m_oRadius(a_rOther.m_oRadius)
{
    // The handlers name the source: the copy installs its own on activation.
    m_oStart.ClearHandler();
    m_oEnd.ClearHandler();
    m_oRadius.ClearHandler();
}

void oCEntityCpntDetourOffmeshLink::CreateLinks()
{
    oCDetourSceneContext* pContext = oFindEntityNavigationContext(m_pEntity);
    // An entity with no navigation context gets no links, and m_bCreated stays false.
    if (pContext == nullptr || m_pSettings == nullptr)
        return;
    const oCEntityCpntDetourOffmeshLinkSettings& r = Settings();
    const float fRadius = m_oRadius.GetFloat();
    oCTVector<oCDetourNavMeshByTiles*> vpCandidates;
    pContext->GetWorld().CollectNavMeshesForRadius(fRadius, vpCandidates);
    // Counting down with i-- > 0 suits an unsigned index: three candidates are visited as 2, 1, 0,
    // and an empty list skips the loop.
    for (std::uint32_t i = vpCandidates.Count(); i-- > 0;)
    {
        oCDetourNavMeshByTiles* pMesh = vpCandidates[i];
        auto* pLink = oTCreateSerializable<oCDetourOffMeshLink>();
        pLink->m_fRadius = fRadius;
        pLink->m_bUseRadius = r.m_bUseRadius;
        pLink->m_bBidirectional = r.m_bBidirectional;
        pLink->m_oFlags = r.m_oFlags;
        pLink->m_v3Start = m_oStart.GetValue().AsVec3();
        pLink->m_v3End = m_oEnd.GetValue().AsVec3();
        // The grid test runs first, so AddLink is not tried for a link outside the grid. A link
        // that fails either step belongs to no mesh and is freed here, or it would leak.
        if (!pMesh->IsInsideMeshGrid(*pLink) || !pMesh->AddLink(pLink))
        {
            oDestroySerializable(pLink);
            continue;
        }
        m_vpLinks.Add(pLink);
        m_vpMeshes.Add(pMesh);
    }
    // Set even when no mesh took a link, so IsCreated tells that a build ran, not that links
    // exist.
    m_bCreated = true;
}

void oCEntityCpntDetourOffmeshLink::DestroyLinks()
{
    for (oCDetourOffMeshLink* pLink : m_vpLinks)
    {
        // A mesh that left its world first has detached the link already.
        if (pLink->m_pNavMesh != nullptr)
            pLink->m_pNavMesh->RemoveLink(pLink);
        oDestroySerializable(pLink);
    }
    m_vpLinks.Clear();
    m_vpMeshes.Clear();
    m_bCreated = false;
}

void oCEntityCpntDetourOffmeshLink::OnValueChanged(void* a_pThis, const oCEntityValueUnion&)
{
    auto* pThis = static_cast<oCEntityCpntDetourOffmeshLink*>(a_pThis);
    // A new radius can select other meshes, so the links are rebuilt rather than edited: with
    // agent radii 0.5 and 1.0, going from 0.6 to 1.2 raises the candidates from one mesh to two.
    // The passed value is unused because CreateLinks reads the listeners again.
    pThis->DestroyLinks();
    pThis->CreateLinks();
}

void oCEntityCpntDetourOffmeshLink::SetHandlers(bool a_bSet)
{
    for (oCEntityCpntValueListener* pListener : {&m_oStart, &m_oEnd, &m_oRadius})
    {
        if (a_bSet)
            pListener->SetHandler(this, &OnValueChanged);
        else
            pListener->ClearHandler();
    }
}

void oCEntityCpntDetourOffmeshLink::_ResolveLinks()
{
    if (m_pSettings == nullptr)
        return;
    const oCEntityCpntDetourOffmeshLinkSettings& r = Settings();
    m_oStart.Bind(m_pEntity, r.m_oStartPicker);
    m_oEnd.Bind(m_pEntity, r.m_oEndPicker);
    m_oRadius.Bind(m_pEntity, r.m_oRadiusPicker);
}

void oCEntityCpntDetourOffmeshLink::_UnresolveLinks()
{
    SetHandlers(false);
    m_oRadius.Unbind();
    m_oEnd.Unbind();
    m_oStart.Unbind();
}

void oCEntityCpntDetourOffmeshLink::_OnActivate()
{
    // CreateLinks appends without clearing, so the handlers are set after it; a rebuild coming
    // earlier would leave a second set of links.
    CreateLinks();
    SetHandlers(true);
}

void oCEntityCpntDetourOffmeshLink::_OnDeactivate()
{
    // With the handlers gone, no value change can build links again after they are destroyed.
    SetHandlers(false);
    DestroyLinks();
}

void oCEntityCpntDetourOffmeshLink::DebugDraw(oIDebugDrawer& a_rDrawer, bool /*a_bOptionA*/,
                                              bool /*a_bOptionB*/)
{
    const bool bAsked = m_pSettings != nullptr && m_pSettings->m_bDebugDraw;
    if (!bAsked && !oCDebugDrawFlagsMgr::IsFlagEnabled(oCDetourSceneContext::PathFindersDrawFlagId))
        return;
    // The first link stands for the set. A null m_pNavMesh means the mesh has let go of the link,
    // so the pointer in m_vpMeshes may be stale and is not used.
    if (m_vpLinks.Count() == 0 || m_vpMeshes.Count() == 0 || m_vpLinks[0]->m_pNavMesh == nullptr)
        return;
    oDrawDetourOffMeshLink(a_rDrawer, *m_vpLinks[0], *m_vpMeshes[0]);
}
