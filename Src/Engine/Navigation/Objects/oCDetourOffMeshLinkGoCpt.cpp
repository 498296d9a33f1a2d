/*
 * Keeps one owned link in step with its owner's transform and hands it to a tiled mesh.
 * Registering computes the ends, resolves the pointers and subscribes to the owner's moves; the
 * pass after registration places the link, and later moves place it again through RefreshLink. The
 * link's own m_pNavMesh tells which mesh holds it, so each removal goes through that pointer and
 * not through the current target. Unregistering drops the subscription and the pointers, while
 * DestroyLink takes the link out of its mesh.
 */
#include "Engine/Navigation/Objects/oCDetourOffMeshLinkGoCpt.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oIGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDetourOffMeshLinkGoCpt, oCDetourOffMeshLinkGoCpt::ClassId, oCGoComponent,
                            oEMetaRoute::Virtual)

namespace
{
// Gives the component a link with two distinct ends, (0,0,0) and (2,0,0), until
// UpdateLinkEndpoints finds an owner and overwrites them. The caller owns the result and releases
// it with oDestroySerializable.
oCDetourOffMeshLink* NewComponentLink()
{
    auto* pLink = oTCreateSerializable<oCDetourOffMeshLink>();
    pLink->m_v3Start = oCVec3(0, 0, 0);
    pLink->m_v3End = oCVec3(2, 0, 0);
    return pLink;
}
} // namespace

void oCDetourOffMeshLinkGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Detour offMesh link component"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCDetourOffMeshLinkGoCpt::oCDetourOffMeshLinkGoCpt()
    : m_oNavMeshGo(this), m_oMultiTileGo(this), m_oEndGo(this), m_pLink(NewComponentLink())
{
}

oCDetourOffMeshLinkGoCpt::~oCDetourOffMeshLinkGoCpt()
{
    // The listener carries a raw pointer to this component, so it has to be withdrawn here if
    // GameUnregister did not run before.
    if (m_bListening)
    {
        const oSGoTransformListener oListener{this, &OnOwnerMoved};
        SetOwnerListeners(oListener, oListener, false);
    }
    DestroyLink();
}

void oCDetourOffMeshLinkGoCpt::DestroyLink()
{
    if (m_pLink == nullptr)
        return;
    // Removal comes before destruction; otherwise the mesh would be left with a pointer to a
    // destroyed link.
    if (m_pLink->m_pNavMesh != nullptr)
        m_pLink->m_pNavMesh->RemoveLink(m_pLink);
    oDestroySerializable(m_pLink);
    m_pLink = nullptr;
}

bool oCDetourOffMeshLinkGoCpt::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the highest possible minor, so every version test below passes and the newest
    // layout is written. Reading follows the minor stored with the data.
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoComponent::Serialize(a_rSerializer) || !m_oNavMeshGo.Serialize(a_rSerializer))
        return false;
    if (uMinor >= 2 && !m_oMultiTileGo.Serialize(a_rSerializer))
        return false;
    if (uMinor >= 3 && !m_oEndGo.Serialize(a_rSerializer))
        return false;
    if (bWriting)
    {
        oISerializable* pLink = m_pLink;
        if (!a_rSerializer.SerializeReference(&pLink, nullptr))
            return false;
    }
    else
    {
        // From here m_pLink is null, so each way out of this branch has to assign a link again. A
        // null reference is no failure: it ends in a new default link.
        DestroyLink();
        oISerializable* pRead = nullptr;
        const bool bRead = a_rSerializer.SerializeReference(&pRead, nullptr);
        auto* pLink = dynamic_cast<oCDetourOffMeshLink*>(pRead);
        if (!bRead || (pRead && !pLink))
        {
            // An object of another class is not kept; it goes back to the serializer.
            if (pRead)
                a_rSerializer.ReturnReference(pRead);
            m_pLink = NewComponentLink();
            return false;
        }
        // The component may keep the link it read only after taking it over from the serializer.
        if (pLink && !a_rSerializer.TakeReference(pLink))
        {
            m_pLink = NewComponentLink();
            return false;
        }
        m_pLink = pLink ? pLink : NewComponentLink();
    }
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bStoredSwitch, nullptr))
        return false;
    // Data of minor 0 leaves both switches at the values they had before the read.
    if (uMinor < 1)
        return true;
    return a_rSerializer.SerializeBool(&m_bUpdateOnMove, nullptr);
}

void oCDetourOffMeshLinkGoCpt::GameRegister()
{
    oCGoComponent::GameRegister();
    UpdateLinkEndpoints();
    // Pointers that already have a target are skipped. One whose target is not there yet gets a
    // second try in OnPostGameRegister.
    for (oIGoPtr* pPtr : {static_cast<oIGoPtr*>(&m_oNavMeshGo), static_cast<oIGoPtr*>(&m_oMultiTileGo),
                          static_cast<oIGoPtr*>(&m_oEndGo)})
        if (pPtr->IsSet() && pPtr->GetTarget() == nullptr)
            pPtr->Link(oEGoPtrLinkReason::Link);
    // The flag prevents a second subscription if registering runs twice. Removal passes the same
    // pair of context and function.
    if (!m_bListening && GetOwnerObject() != nullptr)
    {
        const oSGoTransformListener oListener{this, &OnOwnerMoved};
        SetOwnerListeners(oListener, oListener, true);
        m_bListening = true;
    }
}

void oCDetourOffMeshLinkGoCpt::OnPostGameRegister()
{
    oCGoComponent::OnPostGameRegister();
    for (oIGoPtr* pPtr : {static_cast<oIGoPtr*>(&m_oNavMeshGo), static_cast<oIGoPtr*>(&m_oMultiTileGo),
                          static_cast<oIGoPtr*>(&m_oEndGo)})
        if (pPtr->IsSet() && pPtr->GetTarget() == nullptr)
            pPtr->Link(oEGoPtrLinkReason::Link);
    // Placed now that the pointers had their chance to resolve: a link that
    // never moves would otherwise never enter its mesh.
    RefreshLink();
}

void oCDetourOffMeshLinkGoCpt::GameUnregister()
{
    if (m_bListening)
    {
        const oSGoTransformListener oListener{this, &OnOwnerMoved};
        SetOwnerListeners(oListener, oListener, false);
        m_bListening = false;
    }
    m_oNavMeshGo.Unlink();
    m_oMultiTileGo.Unlink();
    m_oEndGo.Unlink();
    oCGoComponent::GameUnregister();
}

// The context is the component given at registration. The flags are ignored, so whatever kind of
// change is reported places the link again when m_bUpdateOnMove is set.
void oCDetourOffMeshLinkGoCpt::OnOwnerMoved(void* a_pContext, std::uint32_t /*a_uFlags*/)
{
    auto* pThis = static_cast<oCDetourOffMeshLinkGoCpt*>(a_pContext);
    if (pThis->m_bUpdateOnMove)
        pThis->RefreshLink();
}

// Radius and direction settings are copied even without an owner; the ends then stay as they were.
// Offsets are in the owner's frame: an unrotated owner at (10,0,5) with start offset (1,0,0) gives
// a start of (11,0,5). A resolved end object supplies its position as it is, and m_v3EndOffset is
// not used.
void oCDetourOffMeshLinkGoCpt::UpdateLinkEndpoints()
{
    if (m_pLink == nullptr)
        return;
    m_pLink->m_fRadius = m_fLinkRadius;
    m_pLink->m_bUseRadius = m_bLinkUseRadius;
    m_pLink->m_bBidirectional = m_bLinkBidirectional;
    const oCGameObject* pOwner = GetOwnerObject();
    if (pOwner == nullptr)
        return;
    const oCVec3 v3Position = pOwner->GetWorldPosition();
    const oCQuaternion qRotation = pOwner->GetWorldRotation();
    m_pLink->m_v3Start = v3Position + qRotation.Rotate(m_v3StartOffset);
    if (const oCGameObject* pEnd = m_oEndGo.Get())
        m_pLink->m_v3End = pEnd->GetWorldPosition();
    else
        m_pLink->m_v3End = v3Position + qRotation.Rotate(m_v3EndOffset);
}

oCDetourNavMeshByTiles* oCDetourOffMeshLinkGoCpt::GetTargetMesh() const
{
    // A resolved tiled mesh object decides alone: the multi-tile pointer is not asked even if this
    // object returns a null mesh.
    if (const oCBasicDetourNavMeshByTilesGo* pMeshGo = m_oNavMeshGo.Get())
        return pMeshGo->GetNavMesh();
    if (const oCBasicDetourMultiTileNavMeshGo* pMultiGo = m_oMultiTileGo.Get())
        return pMultiGo->GetNavMesh();
    return nullptr;
}

void oCDetourOffMeshLinkGoCpt::RefreshLink()
{
    if (m_pLink == nullptr)
        return;
    // The link leaves its present mesh before the target is looked up, so it is in no mesh
    // afterwards if no target resolves or an end lies off the grid.
    if (m_pLink->m_pNavMesh != nullptr)
        m_pLink->m_pNavMesh->RemoveLink(m_pLink);
    UpdateLinkEndpoints();
    oCDetourNavMeshByTiles* pMesh = GetTargetMesh();
    if (pMesh == nullptr)
        return;
    if (pMesh->IsInsideMeshGrid(*m_pLink))
        pMesh->AddLink(m_pLink);
}

void oCDetourOffMeshLinkGoCpt::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    const oCDetourNavMeshByTiles* pMesh = GetTargetMesh();
    if (pMesh == nullptr || m_pLink == nullptr)
        return;
    // Drawn against the target mesh whether or not the link was placed in it, so a link off the
    // grid can still be seen.
    oDrawDetourOffMeshLink(a_rDrawer, *m_pLink, *pMesh);
}
