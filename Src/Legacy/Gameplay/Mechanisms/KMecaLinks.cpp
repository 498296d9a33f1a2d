/*
 * Gives the mechanisms guarded access to the game manager, its level groups and the input, sound,
 * collision and effect services, and changes their scene nodes. No looked-up pointer is kept here
 * between calls; a missing service or an object of another class ends in null, zero or no action.
 * The group getters start from KMecaGameManager and read one of its level slots. An index from
 * KMecaFindInputMap feeds KMecaInputValue, and a write through KMecaNodeMatrix has to be followed
 * by KMecaNodeChanged, as KMecaSetNodeYaw does.
 */
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <cmath>
#include <cstring>
#include <string>

IKGameManager* KMecaGameManager()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<IKGameManager>(pPages->GetGameManager()) : nullptr;
}

namespace
{
CKInput* MecaInputModule()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}
} // namespace

int KMecaFindInputMap(const char* a_pName)
{
    const CKInput* pInput = MecaInputModule();
    const int iMap = pInput && a_pName ? pInput->FindActionByName(a_pName) : -1;
    // 255 counts as no map as well. Folding it into -1 lets KMecaInputValue reject a missing map
    // with a single test for negative values.
    return iMap < 0 || iMap == 255 ? -1 : iMap;
}

float KMecaInputValue(int a_iMap, int a_iPosition)
{
    if (a_iMap < 0)
        return 0.0f;
    CKInput* pInput = MecaInputModule();
    const CKInputDico* pMap = pInput ? pInput->GetCell(a_iMap, 0) : nullptr;
    return pMap ? float(pInput->GetResult(pMap->ActionAt(a_iPosition))) : 0.0f;
}

IKGrpLeader* KMecaHeroesGroup()
{
    IKGameManager* pManager = KMecaGameManager();
    return pManager ? KCastRef<IKGrpLeader>(pManager->GetLevelObject(1)) : nullptr;
}

CKGrpMeca* KMecaGroup()
{
    IKGameManager* pManager = KMecaGameManager();
    return pManager ? dynamic_cast<CKGrpMeca*>(pManager->GetLevelObject(2)) : nullptr;
}

IKBaseClass* KMecaBonusGroup()
{
    IKGameManager* pManager = KMecaGameManager();
    return pManager ? pManager->GetLevelObject(3) : nullptr;
}

void KMecaPlaySound(CKSoundDictionaryID* a_pSounds, std::uint32_t a_uIndex, const KV3d* a_pPosition, float a_fPitch)
{
    CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(a_uIndex) : nullptr;
    if (!pSound)
        return;
    // The call is recorded once the entry is found, before the sound module is checked, so a
    // recording shows the sound even when no module is there to play it.
    if (KIsCallRecording())
        KRecordCall("Sound(" + std::to_string(a_uIndex) + ")");
    auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    if (a_pPosition)
    {
        // The position and the cleared bit are written to the list's own entry and outlast this
        // call. A later call without a position leaves them as they are.
        pSound->m_afPosition[0] = a_pPosition->x;
        pSound->m_afPosition[1] = a_pPosition->y;
        pSound->m_afPosition[2] = a_pPosition->z;
        pSound->m_uFlags &= ~CSSoundObject::FlagAttached;
    }
    if (pManager)
        pManager->PlaySound(pSound, false, 0.0f, false, a_fPitch);
}

// The three rotation rows are written from scratch, so an earlier tilt or scale is lost, while the
// position is untouched. A quarter turn gives right (0, 0, -1) and at (1, 0, 0), within rounding.
void KMecaYawRows(GfxMatrix& a_rMatrix, float a_fRadians)
{
    const float fCos = std::cos(a_fRadians);
    const float fSin = std::sin(a_fRadians);
    a_rMatrix.m_vRight = {fCos, 0.0f, -fSin};
    a_rMatrix.m_vUp = {0.0f, 1.0f, 0.0f};
    a_rMatrix.m_vAt = {fSin, 0.0f, fCos};
    // Only the type bits are replaced; the matrix's other flag bits are kept.
    a_rMatrix.m_uFlags = (a_rMatrix.m_uFlags & ~GfxMatrixTypeMask) | GfxMatrixOrthonormal;
}

// The pointer leads straight into the frame, so a write through it changes the node without
// marking anything dirty.
GfxMatrix* KMecaNodeMatrix(CSGMovable* a_pNode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    return pFrame ? &pFrame->m_oModel : nullptr;
}

void KMecaNodeChanged(CSGMovable* a_pNode)
{
    if (GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr)
        GfxFrameMarkDirty(pFrame);
}

void KMecaSetNodeYaw(CSGMovable* a_pNode, float a_fRadians)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode))
    {
        KMecaYawRows(*pMatrix, a_fRadians);
        KMecaNodeChanged(a_pNode);
    }
}

void KMecaShowNode(CSGMovable* a_pNode, bool a_bShown)
{
    // The hidden bit belongs to CSGLeaf, so a movable that is not a leaf is left unchanged.
    if (auto* pLeaf = dynamic_cast<CSGLeaf*>(a_pNode))
        pLeaf->m_uFlags = a_bShown ? std::uint16_t(pLeaf->m_uFlags & ~CSGLeaf::FlagHidden)
                                   : std::uint16_t(pLeaf->m_uFlags | CSGLeaf::FlagHidden);
}

CSGBranch* KMecaSceneRoot()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<CSGBranch>(pPages->GetSceneRoot()) : nullptr;
}

void KMecaHangUnderRoot(CSGLeaf* a_pLeaf)
{
    CSGBranch* pRoot = KMecaSceneRoot();
    // The last test keeps the root from being hung under itself.
    if (!a_pLeaf || !pRoot || a_pLeaf->m_pParent == pRoot || a_pLeaf == pRoot)
        return;
    GfxFrame* pFrame = a_pLeaf->GetFrame();
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    // The world matrix is copied while the leaf still hangs in its old place. Detaching it and
    // setting its local matrix may change what pWorld points at.
    const GfxMatrix oWorld = pWorld ? *pWorld : GfxMatrix{};
    if (a_pLeaf->m_pParent)
        a_pLeaf->m_pParent->RemoveChild(a_pLeaf);
    // A leaf without a frame has no matrix to carry over, but is still moved under the root.
    if (pWorld)
        SetNodeMatrix(a_pLeaf, oWorld);
    pRoot->AddChild(a_pLeaf);
}

void KMecaHangUnder(CSGLeaf* a_pLeaf, CSGLeaf* a_pParent)
{
    auto* pBranch = dynamic_cast<CSGBranch*>(a_pParent);
    if (!a_pLeaf || !pBranch || a_pLeaf->m_pParent == pBranch)
        return;
    // Climbs from the new parent towards the root; meeting the leaf on the way means the move
    // would close a loop. The depth limit ends the climb even if the parent chain never reaches
    // null.
    int iDepth = 0;
    for (const CSGLeaf* p = pBranch; p && iDepth <= CSGLeaf::MaxDepth; p = p->m_pParent, ++iDepth)
        if (p == a_pLeaf)
            return;
    if (a_pLeaf->m_pParent)
        a_pLeaf->m_pParent->RemoveChild(a_pLeaf);
    pBranch->AddChild(a_pLeaf);
}

KV3d KMecaNodePosition(const CSGMovable* a_pNode)
{
    if (!a_pNode)
        return {};
    const GfxVector3 v = a_pNode->GetPosition();
    return {v.x, v.y, v.z};
}

void KMecaTellSelection(bool a_bSelected, int a_iIcon)
{
    if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
    {
        pManager->SetGameFlag(CKTorvikGameManager::FlagLevelStart, a_bSelected);
        // The icon is stored whatever a_bSelected says, so a caller that deselects has to pass 0
        // itself. It is cut to one byte: 256 would be stored as 0.
        pManager->m_u8SelectedIcon = std::uint8_t(a_iIcon);
    }
}

void KMecaScrollNodeTextures(CSGMovable* a_pNode, const GfxMatrix* a_pMatrix)
{
    auto* pNode = dynamic_cast<CNode*>(a_pNode);
    // Without the material-effects extension attached, no material is touched.
    if (!pNode || !a_pMatrix || !GfxMatFXIsAttached())
        return;
    std::uint32_t uCount = 0;
    // The count bounds the walk, so a list that loops back on itself can't hang the game.
    for (CGeometry* p = pNode->m_pGeometries; p && uCount < 4096; p = p->m_pNext, ++uCount)
    {
        GfxAtomic* pAtomic = p->GetAtomic();
        VoRovorive* pGeometry = pAtomic ? pAtomic->m_pGeometry : nullptr;
        GfxMaterial* pMaterial = pGeometry ? GfxMaterialListGet(&pGeometry->m_oMaterials, 0) : nullptr;
        // The matrix is set only once the material has accepted the effect.
        if (pMaterial && GfxMatFXMaterialSetEffects(pMaterial, GfxMatFXUVTransform))
            GfxMatFXSetUVTransforms(pMaterial, a_pMatrix, nullptr);
    }
}

IKBoundingVolume* KMecaPieceVolume(CSGMovable* a_pPiece)
{
    if (auto* pVolume = dynamic_cast<IKBoundingVolume*>(a_pPiece))
        return pVolume;
    auto* pBranch = dynamic_cast<CSGBranch*>(a_pPiece);
    int iCount = 0;
    // Only direct children are searched, and no more than the first 256; a volume deeper in the
    // tree is not found.
    for (CSGLeaf* p = pBranch ? pBranch->m_pFirstChild : nullptr; p && iCount < 256; p = p->m_pNext, ++iCount)
        if (auto* pVolume = dynamic_cast<IKBoundingVolume*>(p))
            return pVolume;
    return nullptr;
}

IKHook* KMecaSpawnBonus(int a_iKind, const KV3d& a_rPosition)
{
    // A negative kind matches no pool.
    CKGrpBonus* pGroup = a_iKind >= 0 ? KGetBonusGroup() : nullptr;
    return pGroup ? pGroup->SpawnFromPool(std::uint32_t(a_iKind), a_rPosition) : nullptr;
}

void KMecaThrowBonus(IKHook* a_pBonus, const KV3d& a_rOffset)
{
    // A hook that is not a CKHkBasicBonus is ignored, so the result of KMecaSpawnBonus can be
    // passed on without checking for null.
    if (auto* pBonus = dynamic_cast<CKHkBasicBonus*>(a_pBonus))
        pBonus->ThrowTo(a_rOffset);
}

bool KMecaSwitchSectorHooks(IKBaseGroup* a_pGroup, int a_iSector, bool a_bActive)
{
    if (!a_pGroup)
        return true;
    // The walk's result is handed straight back. After false the group may be destroyed, so the
    // caller must not use its pointer again. Hooks whose life is not a CKHkMecaLife are passed
    // over.
    return a_pGroup->WalkHooks([a_iSector, a_bActive](IKHook& a_rHook) {
        if (auto* pLife = KCastRef<CKHkMecaLife>(a_rHook.m_pLife); pLife && pLife->GetSector() == a_iSector)
            pLife->SetRunning(a_bActive);
    });
}

void KMecaBurstAt(CParticlesNodeFx* a_pFx, const KV3d& a_rPosition, const KV3d* a_pDirection)
{
    if (!a_pFx)
        return;
    const GfxVector3 vDirection = a_pDirection ? GfxVector3{a_pDirection->x, a_pDirection->y, a_pDirection->z} : GfxVector3{};
    // A missing direction is passed as null rather than as a zero vector, which lets the effect
    // tell "use the default" from a given direction. The point and the start bit are set before
    // SetActive, so both are in place when the effect starts.
    a_pFx->EmitAt(GfxVector3{a_rPosition.x, a_rPosition.y, a_rPosition.z}, a_pDirection ? &vDirection : nullptr);
    a_pFx->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
    a_pFx->SetActive(true);
}

IKBoundingVolume* KMecaContactSphere(const CSProjectileContactLink& a_rLink)
{
    auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
    // The slot number comes from the contact, so it is checked before it indexes the service's
    // slots.
    return pCollision && a_rLink.m_uSlot < CKSrvCollision::ProjectileCount
               ? pCollision->GetProjectileSlot(a_rLink.m_uSlot).m_pSphere
               : nullptr;
}

bool KMecaReportVolumes(const CSProjectileContactLink& a_rLink, IKBoundingVolume*& a_rpHitting,
                        IKBoundingVolume*& a_rpWall)
{
    // Both outputs are cleared first, so that an early return leaves no old pointers with the
    // caller.
    a_rpHitting = a_rpWall = nullptr;
    auto* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
    if (!pCollision || a_rLink.m_uSlot >= CKSrvCollision::ProjectileCount
        || int(a_rLink.m_uGroup) >= pCollision->GetGroupCount())
        return false;
    const CSVolumeGroup* pGroup = pCollision->GetGroup(int(a_rLink.m_uGroup));
    // The member must lie within the group's used count and also within the fixed array, so a
    // count larger than the array can't lead to a read past its end.
    if (a_rLink.m_uMember >= pGroup->m_uMemberCount || a_rLink.m_uMember >= CSVolumeGroup::MaxMembers)
        return false;
    a_rpHitting = pCollision->GetProjectileSlot(a_rLink.m_uSlot).m_pSphere;
    a_rpWall = pGroup->m_apMembers[a_rLink.m_uMember];
    if (!a_rpWall)
        a_rpHitting = nullptr;
    // True promises a wall only; the sphere is whatever the slot holds and may be null.
    return a_rpWall != nullptr;
}

void KMecaExplosionParams(CSExplosionFxParams& a_rParams, const std::uint32_t (&a_auWords)[7], IKBaseClass* a_pObject)
{
    float afValues[7];
    static_assert(sizeof(afValues) == sizeof(a_auWords));
    // The bits are copied, not converted: the word 0x3F800000 becomes 1.0, where a numeric
    // conversion would give 1065353216.0.
    std::memcpy(afValues, a_auWords, sizeof(afValues));
    a_rParams.m_fFadeMargin = afValues[0];
    a_rParams.m_fGrowthRate = afValues[1];
    a_rParams.m_fSpinFactor = afValues[2];
    a_rParams.m_fTargetSize = afValues[3];
    a_rParams.m_fInitialShockHeight = afValues[4];
    a_rParams.m_fFadeSpeed = afValues[5];
    a_rParams.m_fBlastRadiusFactor = afValues[6];
    const auto* pSounds = dynamic_cast<const CKSoundDictionaryID*>(a_pObject);
    a_rParams.m_pSound = pSounds ? pSounds->GetObject(0) : nullptr;
}

CKExplosionNodeFx* KMecaStartExplosion(const CSExplosionFxParams* a_pParams, const KV3d& a_rAt, std::uint8_t a_uKind,
                                       std::uint8_t a_uMode, IKBaseClass* a_pOwner)
{
    IKBaseClass* pObject = nullptr;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    auto* pService = pPages && pPages->FindObject(1, CKSrvFx::ClassId, 1, &pObject) ? dynamic_cast<CKSrvFx*>(pObject)
                                                                                     : nullptr;
    // AcquireFx takes a non-const pointer, hence the cast; this function itself writes nothing to
    // the parameters.
    auto* pFx = pService ? dynamic_cast<CKExplosionNodeFx*>(pService->AcquireFx(CKExplosionNodeFx::ClassWord,
                                                                               const_cast<CSExplosionFxParams*>(a_pParams)))
                         : nullptr;
    if (!pFx)
        return nullptr;
    pFx->SetPosition(GfxVector3{a_rAt.x, a_rAt.y, a_rAt.z});
    pFx->SetBlastKind(a_uKind, a_uMode);
    pFx->SetBlastOwner(a_pOwner);
    // Start comes last, so the explosion begins with its position, kind, mode and owner already
    // set.
    pFx->Start();
    return pFx;
}
