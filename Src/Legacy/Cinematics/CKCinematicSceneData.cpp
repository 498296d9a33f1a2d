/*
 * Binds an actor slot of a cinematic scene to its hook, its animation set and a start marker, and
 * puts nodes and ground contacts where the scene needs them. On disk a marker is an index into the
 * marker service's list, in memory a pointer; the two lookup functions convert between them for
 * Save and Load. Placing an actor goes from its marker through an optional ground probe to one
 * matrix set on the hook's node. The services are looked up on each use, and a missing one leads
 * to a fallback, not a failure.
 */
#include "Legacy/Cinematics/CKCinematicSceneData.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Shadows/CKGroundContact.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKCinematicSceneData> s_oCKCinematicSceneDataRegistration(12, CKCinematicSceneData::ClassId);

const CKSrvMarker* CineMarkerService()
{
    return KFindInPages<const CKSrvMarker>(&CKYellowPages::GetMarkerService);
}

CKSrvCollision* CineCollisionService()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}
} // namespace

const CSMarker* KCinematicMarkerAt(std::int32_t a_iIndex)
{
    const CKSrvMarker* pMarkers = CineMarkerService();
    return a_iIndex >= 0 && pMarkers ? pMarkers->GetMarker(a_iIndex) : nullptr;
}

// Gives -1 for a null marker or when there is no current list; KCinematicMarkerAt turns any
// negative index back into null, so "no marker" survives a save and load.
std::int32_t KCinematicMarkerIndex(const CSMarker* a_pMarker)
{
    const CKSrvMarker* pMarkers = CineMarkerService();
    const CSMarkerList* pList = pMarkers ? pMarkers->GetCurrentList() : nullptr;
    return a_pMarker && pList ? pList->IndexOf(a_pMarker) : -1;
}

void KPlaceNodeOnMarker(CSGLeaf* a_pNode, const CSMarker& a_rMarker, bool a_bProbe, bool a_bOnMovingGround)
{
    if (!a_pNode || !a_pNode->GetFrame())
        return;
    GfxVector3 vPosition{a_rMarker.m_afPosition[0], a_rMarker.m_afPosition[1], a_rMarker.m_afPosition[2]};
    if (a_bProbe)
        if (CKSrvCollision* pCollision = CineCollisionService())
        {
            // A fresh query: the probe's distances, nothing found yet.
            const CSGroundThresholds oThresholds{0.5f, 1.2f, 0};
            CSGroundContact oContact;
            const KV3d vAt{vPosition.x, vPosition.y, vPosition.z};
            pCollision->ProbeGround(oThresholds, oContact, vAt);
            const bool bMoving = oContact.m_pMesh && oContact.m_pMesh->GetClassId() == CDynamicGround::ClassId;
            // The probed point replaces the marker's position only when a mesh was hit and, if
            // that mesh is a dynamic ground, the caller accepts moving ground. Otherwise the node
            // goes to the marker's exact position.
            if (oContact.m_iState != CSGroundContact::NoGround && oContact.m_pMesh && (a_bOnMovingGround || !bMoving))
                vPosition = GfxVector3{oContact.m_vPoint.x, oContact.m_vPoint.y, oContact.m_vPoint.z};
        }
    // Forward is the marker's direction made horizontal; a vertical marker
    // keeps the node's own forward axis.
    const KV3d vDirection = a_rMarker.GetDirection();
    // Starts from the node's current matrix, so the axes stay as they are when the marker gives no
    // horizontal direction.
    GfxMatrix oMatrix = a_pNode->GetFrame()->m_oModel;
    const float fLength = std::sqrt(vDirection.x * vDirection.x + vDirection.z * vDirection.z);
    // The threshold also keeps the divisions below away from zero. A direction of (3, 7, 4) has
    // length 5 here, giving forward (0.6, 0, 0.8) and right (0.8, 0, -0.6).
    if (fLength > 0.0001f)
    {
        const GfxVector3 vForward{vDirection.x / fLength, 0.0f, vDirection.z / fLength};
        // right = up x forward with up (0, 1, 0).
        oMatrix.m_vRight = GfxVector3{vForward.z, 0.0f, -vForward.x};
        oMatrix.m_vUp = GfxVector3{0.0f, 1.0f, 0.0f};
        oMatrix.m_vAt = vForward;
    }
    oMatrix.m_vPos = vPosition;
    SetNodeMatrix(a_pNode, oMatrix);
}

int CKCinematicSceneData::DeclareSave(int a_iKind)
{
    // Kinds from KSaveCheckpoint to KSaveOptions skip the registration, but the call is still
    // passed on to the animation set and the hook.
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        KRegisterForSave(this);
    // The cast yields null for a missing set as well as for one that is not serializable, so both
    // are passed over.
    if (auto* pSet = dynamic_cast<IKSerializable*>(m_pAnimationSet))
        pSet->DeclareSave(a_iKind);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

// The write order must match the reads in Load: hook, animation set, flags byte, marker index.
int CKCinematicSceneData::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pHook);
    KWriteObjectRef(a_pFile, m_pAnimationSet);
    a_pFile->WriteValues(&m_u8ActorFlags, 1, 1);
    const std::int32_t iMarker = KCinematicMarkerIndex(m_pMarker);
    a_pFile->WriteValues(&iMarker, 4, 1);
    return 1;
}

int CKCinematicSceneData::Load(IKFile* a_pFile, int a_iKind)
{
    // Dropped for every kind, before the kind is checked; KWriteActorGroundContact does nothing
    // while it is null.
    m_pGroundContact = nullptr;
    if (a_iKind != KSaveLevel)
        return 1;
    // Cleared first so that a load failing below leaves no marker from before.
    m_pMarker = nullptr;
    std::int32_t iMarker = -1;
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pHook, IKHook::ClassWord)
        || !KReadObjectRef(a_pFile, m_pAnimationSet) || !KReadValue(a_pFile, m_u8ActorFlags)
        || !KReadValue(a_pFile, iMarker))
        return 0;
    // An index past the table names no marker.
    m_pMarker = KCinematicMarkerAt(iMarker);
    return 1;
}

void CKCinematicSceneData::PlaceOnMarker()
{
    if (m_pMarker && m_pHook)
        KPlaceNodeOnMarker(m_pHook->m_pNode, *m_pMarker, true, true);
}

// The ground position is written in every case; the normal and height come from the query only if
// the actor is on the ground and the query found a mesh.
void KWriteActorGroundContact(CKCinematicSceneData* a_pActor, bool a_bOnGround, const CSGroundContact& a_rQuery,
                              const GfxVector3& a_vGroundPosition)
{
    CKGroundContact* pContact = a_pActor ? a_pActor->m_pGroundContact : nullptr;
    if (!pContact)
        return;
    pContact->m_afGroundPoint[0] = a_vGroundPosition.x;
    pContact->m_afGroundPoint[1] = a_vGroundPosition.y;
    pContact->m_afGroundPoint[2] = a_vGroundPosition.z;
    if (a_bOnGround && a_rQuery.m_iState != CSGroundContact::NoGround && a_rQuery.m_pMesh)
    {
        pContact->m_afGroundNormal[0] = a_rQuery.m_vNormal.x;
        pContact->m_afGroundNormal[1] = a_rQuery.m_vNormal.y;
        pContact->m_afGroundNormal[2] = a_rQuery.m_vNormal.z;
        pContact->m_fHeight = a_rQuery.m_fDistance;
        return;
    }
    // Without usable ground the normal points straight up and the height is a fixed 0.2, so no
    // values from an earlier call remain.
    pContact->m_afGroundNormal[0] = 0.0f;
    pContact->m_afGroundNormal[1] = 1.0f;
    pContact->m_afGroundNormal[2] = 0.0f;
    pContact->m_fHeight = 0.2f;
}
