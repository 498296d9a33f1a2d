/*
 * Gives mechanisms small stateless helpers for effect records, ground probes, collision volumes,
 * particle effects, looping sounds, the selection marker and vector arithmetic. Services are
 * looked up at the moment of use, so a missing one is handled per call: the probe reports no
 * ground, a volume gets its bits written directly, a sound is not played. Effect nodes and times
 * arrive as base pointers and are narrowed by dynamic cast, so null and other kinds are harmless.
 * A probe fills a contact whose point KMecaContactPoint can then give in world space.
 */
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cmath>

namespace
{
CKSrvCollision* MecaToolsCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}
} // namespace

bool KReadMecaFxDesc(IKFile* a_pFile, KSMecaFxDesc& a_rDesc)
{
    a_rDesc = {};
    // The description takes 7 * 4 + 4 = 32 bytes. The tests run left to right, so the words are
    // read before the reference, and a failure part way clears what was already read.
    if (!KRecordHolds(a_pFile, KSMecaFxDesc::RecordSize)
        || a_pFile->ReadValues(a_rDesc.m_au32Words, 4, KSMecaFxDesc::WordCount) != KSMecaFxDesc::WordCount * 4
        || !KReadObjectRef(a_pFile, a_rDesc.m_pObject))
    {
        a_rDesc = {};
        return false;
    }
    return true;
}

void KWriteMecaFxDesc(IKFile* a_pFile, const KSMecaFxDesc& a_rDesc)
{
    a_pFile->WriteValues(a_rDesc.m_au32Words, 4, KSMecaFxDesc::WordCount);
    KWriteObjectRef(a_pFile, a_rDesc.m_pObject);
}

int KProbeMecaGround(CDynamicGround* a_pCarried, const CSGroundThresholds& a_rInput, CSGroundContact& a_rContact,
                     const KV3d& a_rPoint)
{
    CKSrvCollision* pCollision = MecaToolsCollision();
    if (!pCollision)
    {
        a_rContact.m_iState = CSGroundContact::NoGround;
        return a_rContact.m_iState;
    }
    // The carried ground comes back on whatever its state was before, so pass one that is meant to
    // be active. An early return between the two switches would leave it off.
    if (a_pCarried)
        a_pCarried->SetActive(false);
    pCollision->ProbeGround(a_rInput, a_rContact, a_rPoint);
    if (a_pCarried)
        a_pCarried->SetActive(true);
    return a_rContact.m_iState;
}

KV3d KMecaContactPoint(const CSGroundContact& a_rContact)
{
    const ICollisionMesh* pMesh = a_rContact.m_pMesh;
    // Only a dynamic ground's point goes through the matrix; a point on another mesh is returned
    // as stored.
    if (pMesh && pMesh->IsKindOf(CDynamicGround::ClassWord))
        if (const GfxMatrix* pToWorld = pMesh->GetLocalToWorld())
            return KTransformPoint(a_rContact.m_vPoint, *pToWorld);
    return a_rContact.m_vPoint;
}

void KMecaSwitchVolume(IKBoundingVolume* a_pVolume, bool a_bOn)
{
    if (!a_pVolume)
        return;
    if (CKSrvCollision* pCollision = MecaToolsCollision())
    {
        if (a_bOn)
            pCollision->EnableVolume(a_pVolume);
        else
            pCollision->DisableVolume(a_pVolume);
        return;
    }
    constexpr std::uint8_t uBits = IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive;
    a_pVolume->m_uVolumeFlags =
        std::uint8_t(a_bOn ? (a_pVolume->m_uVolumeFlags | uBits) : (a_pVolume->m_uVolumeFlags & ~uBits));
}

void KMecaSwitchFx(INodeFx* a_pFx, bool a_bOn)
{
    if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(a_pFx))
        pParticles->SetActive(a_bOn);
}

bool KMecaInsideBox(const IKBoundingBox* a_pBox, const KV3d& a_rPoint)
{
    const GfxMatrix* pWorld = a_pBox ? a_pBox->GetWorldMatrix() : nullptr;
    if (!pWorld)
        return false;
    const GfxVector3 vOffset{a_rPoint.x - pWorld->m_vPos.x, a_rPoint.y - pWorld->m_vPos.y, a_rPoint.z - pWorld->m_vPos.z};
    const GfxVector3* apAxes[3] = {&pWorld->m_vRight, &pWorld->m_vUp, &pWorld->m_vAt};
    const float afHalf[3] = {a_pBox->m_vHalfExtents.x, a_pBox->m_vHalfExtents.y, a_pBox->m_vHalfExtents.z};
    for (int i = 0; i < 3; ++i)
    {
        // The dot product is the distance along one box axis, comparable with the half extent
        // while the axes have unit length. With half extents (2, 1, 3) and world-aligned axes, the
        // offset (2, 0.5, -3) is inside, since the faces count.
        const float fAlong = apAxes[i]->x * vOffset.x + apAxes[i]->y * vOffset.y + apAxes[i]->z * vOffset.z;
        // The negated <= makes a NaN distance count as outside.
        if (!(std::fabs(fAlong) <= afHalf[i]))
            return false;
    }
    return true;
}

void KMecaRestartFx(INodeFx* a_pFx)
{
    if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(a_pFx))
    {
        pParticles->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
        pParticles->SetActive(true);
    }
}

void KMecaLoopSound(CKSoundDictionaryID* a_pSounds, bool a_bOn)
{
    CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(0) : nullptr;
    if (!pSound)
        return;
    if (KIsCallRecording())
        KRecordCall(a_bOn ? "LoopSound(on)" : "LoopSound(off)");
    auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    if (!pManager)
        return;
    if (a_bOn)
        pManager->PlaySound(pSound, true, 0.0f, false, 1.0f);
    else
        pManager->StopSound(pSound);
}

void KMecaBindSound(CKSoundDictionaryID* a_pSounds, IKBaseClass* a_pNode, std::uint32_t a_uIndex)
{
    if (CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(a_uIndex) : nullptr)
    {
        // Pointer and flag change together, so an unbound entry is not left marked as attached.
        pSound->m_pAttached = a_pNode;
        pSound->m_uFlags = a_pNode ? (pSound->m_uFlags | CSSoundObject::FlagAttached)
                                   : (pSound->m_uFlags & ~CSSoundObject::FlagAttached);
    }
}

void KMecaPlaceMarker(const CSGMovable* a_pNode, float a_fSize)
{
    CKGrpMeca* pGroup = KMecaGroup();
    if (!pGroup)
        return;
    const KV3d v = KMecaNodePosition(a_pNode);
    if (pGroup->m_pMarkerNode)
    {
        SetNodeMatrixPosition(pGroup->m_pMarkerNode, GfxVector3{v.x, v.y, v.z});
        SetNodeUniformScale(pGroup->m_pMarkerNode, a_fSize);
    }
    // At height 2 with size 1.5 the branch goes to height 4.2.
    if (pGroup->m_pMarkerBranch)
        SetNodeMatrixPosition(pGroup->m_pMarkerBranch, GfxVector3{v.x, v.y + a_fSize + 0.7f, v.z});
}

KV3d KMecaCross(const KV3d& a_rA, const KV3d& a_rB)
{
    // Argument order sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapped gives
    // (0, 0, -1).
    return {a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}

KV3d KMecaNormalised(KV3d a_v)
{
    V3dNormalize(a_v);
    return a_v;
}

float KMecaAcosDegrees(float a_fValue)
{
    // Rounding can push the dot product of two unit vectors just past 1, where std::acos answers
    // NaN. The factor below is 180 / pi, so 0.5 gives 60 degrees.
    const float fClamped = a_fValue > 1.0f ? 1.0f : (a_fValue < -1.0f ? -1.0f : a_fValue);
    return std::acos(fClamped) * 57.29578f;
}

float KMecaApproach(float a_fValue, float a_fTarget, float a_fStep)
{
    if (a_fValue < a_fTarget)
        return a_fValue + a_fStep >= a_fTarget ? a_fTarget : a_fValue + a_fStep;
    // An equal value also comes here and stays put: 5 with target 5 and step 1 would reach 4, so
    // the target 5 is returned.
    return a_fValue - a_fStep <= a_fTarget ? a_fTarget : a_fValue - a_fStep;
}

float KMecaFrameTime(const IKTime* a_pTime)
{
    const auto* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}
