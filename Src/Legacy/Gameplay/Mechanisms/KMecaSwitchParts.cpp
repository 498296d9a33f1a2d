/*
 * Switches, moves and reads the collision objects of mechanisms, and stores a mechanism's state as
 * one byte in a save. An object arrives as its base class and is sorted by dynamic cast, so
 * callers need not know its kind. Changing a plain mesh's active bit or a carried ground's
 * matrices ends in one shared notification, which flags the level's sectors and the mesh klusters.
 */
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Scene/Klusters/ICollisionMesh.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

bool KReadCollisionRef(IKFile* a_pFile, IKBaseClass*& a_rpObject)
{
    IKBaseClass* pObject = nullptr;
    a_rpObject = nullptr;
    if (a_pFile->ReadInt(&pObject) != 4)
        return false;
    // A null reference, or a file without a reader, counts as a good read that leaves a_rpObject
    // null. The kind test below needs a real object.
    if (!a_pFile->GetReader() || !pObject)
        return true;
    if (!pObject->IsKindOf(ICollisionMesh::ClassWord) && !pObject->IsKindOf(IKBoundingVolume::ClassWord))
        return false;
    a_rpObject = pObject;
    return true;
}

void KMecaSetCollision(IKBaseClass* a_pObject, bool a_bOn)
{
    if (auto* pGround = dynamic_cast<CGround*>(a_pObject))
    {
        pGround->SetActive(a_bOn);
        return;
    }
    if (auto* pMesh = dynamic_cast<ICollisionMesh*>(a_pObject))
    {
        pMesh->m_uStateFlags = std::uint16_t(a_bOn ? (pMesh->m_uStateFlags | ICollisionMesh::StateActive)
                                                   : (pMesh->m_uStateFlags & ~ICollisionMesh::StateActive));
        KMecaGroundsChanged();
        return;
    }
    // Null and objects of other kinds arrive here as a null volume, which KMecaSwitchVolume
    // ignores.
    KMecaSwitchVolume(dynamic_cast<IKBoundingVolume*>(a_pObject), a_bOn);
}

void KMecaGroundsChanged()
{
    if (IKLevelSectors* pLevel = KGetLevelSectors())
        pLevel->SetUpdateFlags(std::uint8_t(pLevel->GetUpdateFlags() | IKLevelSectors::GroundsChanged));
    CKMeshKluster::NoteGroundsChanged();
}

void KMecaGroundFollow(CDynamicGround* a_pGround, CSGMovable* a_pNode)
{
    if (!a_pGround)
        return;
    a_pGround->m_pNode = a_pNode;
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    if (const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr)
    {
        // The matrices are copies taken now, so a node that moves needs another call. The box is
        // rebuilt from the local box, so repeated calls do not pile up transforms.
        a_pGround->m_oLocalToWorld = *pWorld;
        GfxMatrixInvert(&a_pGround->m_oWorldToLocal, pWorld);
        a_pGround->m_oBox = TransformBox(a_pGround->m_oLocalBox, *pWorld);
    }
    else
    {
        GfxMatrixSetIdentity(&a_pGround->m_oLocalToWorld);
        GfxMatrixSetIdentity(&a_pGround->m_oWorldToLocal);
    }
    KMecaGroundsChanged();
}

bool KReadSavedState(IKFile* a_pFile, IKBaseClass* a_pOwner, int a_iStateCount, std::uint8_t& a_rState)
{
    std::uint8_t uState = 0;
    if (a_pFile->ReadValues(&uState, 1, 1) != 1)
        return false;
    // With a count of 3, the bytes 0 to 2 pass and 3 is refused.
    if (uState >= a_iStateCount)
        return KFrameworkReport(a_pOwner, "saved state out of range"), false;
    a_rState = uState;
    return true;
}

void KWriteSavedState(IKFile* a_pFile, int a_iState)
{
    // A state must fit in a byte: 257 would be stored as 1.
    const std::uint8_t uState = std::uint8_t(a_iState);
    a_pFile->WriteValues(&uState, 1, 1);
}

bool KMecaCollisionOn(const IKBaseClass* a_pObject)
{
    if (const auto* pMesh = dynamic_cast<const ICollisionMesh*>(a_pObject))
        return pMesh->IsActive();
    if (const auto* pVolume = dynamic_cast<const IKBoundingVolume*>(a_pObject))
        return (pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs) != 0;
    return false;
}

void KMecaMarkSquare(const KV3d& a_rPosition, float a_fHalf, bool a_bBlocked)
{
    const KV3d& v = a_rPosition;
    // Both corners keep the position's height: half size 2 around (10, 0, 5) gives (8, 0, 3) to
    // (12, 0, 7).
    KMarkPathBox(v, {v.x - a_fHalf, v.y, v.z - a_fHalf}, {v.x + a_fHalf, v.y, v.z + a_fHalf}, a_bBlocked);
}
