/*
 * Plays an explosion by growing and spinning two nodes toward a target size, then fading their
 * materials until the play stops itself. Start resets the nodes' matrices and alphas, launches the
 * debris and sound, and puts a blast sphere into the scene. Update calls Grow, which raises the
 * fading flag near full size, and then Fade, which calls Stop when the alpha runs out. The current
 * sizes are not kept in members: Grow reads them back from the up axes of the node matrices, so
 * Start must set those first.
 */
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Extensions/GfxParticleClass.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleTable.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/Effects/KFxServices.h"
#include "Legacy/Scene/Effects/KFxVector.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"

#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKExplosionNodeFx> s_oExplosionFxRegistration(12, 105);

constexpr float ExplosionSphereStartRadius = 0.1f;
constexpr std::uint8_t ExplosionSphereFlags = IKBoundingVolume::FlagTaken | IKBoundingVolume::FlagMoving |
                                              IKBoundingVolume::FlagActive | IKBoundingVolume::FlagTracksMotion;

// Places a leaf's frame at the position (marked dirty).
void ExplosionPlace(CSGLeaf* a_pLeaf, const GfxVector3& a_rPosition)
{
    // A missing leaf or frame is passed over. Only the position changes, so the axes set by
    // ExplosionSpin survive.
    if (GfxFrame* pFrame = a_pLeaf ? a_pLeaf->GetFrame() : nullptr)
    {
        pFrame->m_oModel.m_vPos = a_rPosition;
        GfxFrameMarkDirty(pFrame);
    }
}

// The first material of the node's first geometry.
GfxMaterial* ExplosionMaterial(const CNode* a_pNode)
{
    // Null when any link from the node to its material list is missing or the list is empty.
    const CGeometry* pGeometry = a_pNode ? a_pNode->m_pGeometries : nullptr;
    const VoRovorive* pShape = pGeometry && pGeometry->GetAtomic() ? pGeometry->GetAtomic()->m_pGeometry : nullptr;
    return pShape && pShape->m_oMaterials.m_iCount > 0 ? pShape->m_oMaterials.m_ppMaterials[0] : nullptr;
}

// The alpha into the node's first material colour, told to its mirror.
void ExplosionSetAlpha(CNode* a_pNode, std::uint8_t a_uAlpha)
{
    if (!a_pNode)
        return;
    if (GfxMaterial* pMaterial = ExplosionMaterial(a_pNode))
        pMaterial->m_oColour.m_uAlpha = a_uAlpha;
    KFxSyncNodeMaterialColour(a_pNode);
}

// A rotation about y by the angle, its axes scaled.
void ExplosionSpin(GfxMatrix& a_rMatrix, float a_fAngle, float a_fSide, float a_fUp)
{
    // At angle 0 with side 2 and up 3 the axes are (2,0,0), (0,3,0) and (0,0,2). The up axis holds
    // the bare scale whatever the angle, which lets Grow read it back. The frame is not marked
    // dirty here; the caller has to do that or follow with ExplosionPlace.
    const float fCos = std::cos(a_fAngle);
    const float fSin = std::sin(a_fAngle);
    a_rMatrix.m_vRight = GfxVector3{fCos * a_fSide, 0.0f, -fSin * a_fSide};
    a_rMatrix.m_vUp = GfxVector3{0.0f, a_fUp, 0.0f};
    a_rMatrix.m_vAt = GfxVector3{fSin * a_fSide, 0.0f, fCos * a_fSide};
    a_rMatrix.m_uFlags = 0;
}

// The emitter's size block, when it has room for the size.
void* ExplosionSizeBlock(const CParticlesNodeFx* a_pNode)
{
    const GfxEmitter* pEmitter = a_pNode->GetEmitter();
    const GfxParticlePropertyTable* pTable =
        pEmitter && pEmitter->m_pClass ? pEmitter->m_pClass->m_pTable : nullptr;
    const std::int32_t iIndex = pTable ? GfxPropertyTableFindIndex(pTable, CParticlesNodeFx::BlockSize) : -1;
    // The declared size is checked because Start copies a whole float into the block.
    if (iIndex < 0 || pTable->m_piDeclared[iIndex] < std::int32_t(sizeof(float)))
        return nullptr;
    return a_pNode->GetEmitterData(CParticlesNodeFx::BlockSize);
}
} // namespace

// Only drops the pointers. Taking the sphere out of the scene and handing it back is done by Stop,
// which needs the pointer still in place.
void CKExplosionNodeFx::ForgetPlay()
{
    m_fElapsed = 0.0f;
    m_pParams = nullptr;
    m_pBlastSphere = nullptr;
    m_pBlastOwner = nullptr;
}

void CKExplosionNodeFx::Clear()
{
    m_pShockNode = nullptr;
    m_pParticleNode = nullptr;
    ForgetPlay();
    IKNodeFx::Clear();
}

int CKExplosionNodeFx::DeclareSave(int a_iKind)
{
    KFxRegisterForSave(this);
    if (m_pShockNode)
        m_pShockNode->DeclareSave(a_iKind);
    if (m_pParticleNode)
        m_pParticleNode->DeclareSave(a_iKind);
    return 1;
}

int CKExplosionNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    if (!KSceneReadRef(a_pFile, m_pNode))
        return 0;
    // The shock node is read before the particle node, the order of the record. A failed read
    // returns before ForgetPlay, so the play state then stays as it was.
    if (a_iKind == KSaveLevel && (!KSceneReadRef(a_pFile, m_pShockNode) || !KSceneReadRef(a_pFile, m_pParticleNode)))
        return 0;
    ForgetPlay();
    return 1;
}

void CKExplosionNodeFx::Start()
{
    SetPlaying(true);
    SetIdle(false);
    StartEngineFx();
    const CSExplosionFxParams* pParams = GetExplosionParams();
    if (!m_pNode || !m_pShockNode || !pParams)
    {
        // The playing flag and engine effect are already on at this point, so the way out goes
        // through Stop, which undoes both.
        Stop();
        return;
    }
    if (CParticlesNodeFx* pDebris = m_pParticleNode)
    {
        pDebris->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
        ExplosionPlace(pDebris, m_vPosition);
        // Set before the burst starts below, so the new size is in the block by then. The block is
        // untyped memory, hence the byte copy.
        if (void* pSize = ExplosionSizeBlock(pDebris))
            std::memcpy(pSize, &pParams->m_fTargetSize, sizeof(float));
        pDebris->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
        // A node whose engine part failed still bursts its legacy debris.
        if (!pDebris->HasFailed())
            pDebris->StartFxLocal();
        pDebris->m_uFlags |= CParticlesNodeFx::FlagActive;
        pDebris->ApplyActiveToEmitter();
    }
    if (pParams->m_pSound)
    {
        const GfxFrame* pFrame = m_pNode->GetFrame();
        KFxPlaySoundAt(pParams->m_pSound, pFrame ? pFrame->m_oModel.m_vPos : m_vPosition);
    }
    m_fElapsed = 0.0f;
    Show();
    // A scale of 0 is the size from which Grow starts the fireball. The shock wave also starts
    // with no width, but at its own initial height. ExplosionPlace then marks each frame dirty.
    if (GfxFrame* pFrame = m_pNode->GetFrame())
        ExplosionSpin(pFrame->m_oModel, 0.0f, 0.0f, 0.0f);
    ExplosionPlace(m_pNode, m_vPosition);
    m_pShockNode->m_uFlags &= std::uint16_t(~CSGLeaf::FlagHidden);
    if (GfxFrame* pFrame = m_pShockNode->GetFrame())
        ExplosionSpin(pFrame->m_oModel, 0.0f, 0.0f, pParams->m_fInitialShockHeight);
    ExplosionPlace(m_pShockNode, m_vPosition);
    // A sphere still held from a start without a Stop between is used again, so one explosion does
    // not take two.
    if (!m_pBlastSphere)
        m_pBlastSphere = KFxAllocateProjectileSphere();
    if (CKDynBSphereProjectile* pSphere = m_pBlastSphere)
    {
        pSphere->m_fRadius = ExplosionSphereStartRadius;
        // FlagActive has to be set again at each start because Grow clears it near full size.
        pSphere->m_uVolumeFlags |= ExplosionSphereFlags;
        pSphere->m_pOwner = m_pBlastOwner;
        // No displacement and equal previous and current positions make the sphere begin at rest,
        // with no travel left over from an earlier use.
        pSphere->m_vDisplacement = GfxVector3{0.0f, 0.0f, 0.0f};
        pSphere->m_vPrevious = m_vPosition;
        pSphere->m_vCurrent = m_vPosition;
        pSphere->m_uKindCode = m_uBlastKindCode;
        pSphere->m_uKindMask = m_uBlastKindBits;
        ExplosionPlace(pSphere, m_vPosition);
        auto* pRoot = KFindInPages<CSGBranch>(&CKYellowPages::GetSceneRoot);
        // A sphere already under the root is not added twice, and one under another branch is
        // detached first.
        if (pRoot && pSphere->m_pParent != pRoot)
        {
            if (pSphere->m_pParent)
                pSphere->m_pParent->RemoveChild(pSphere);
            pRoot->AddChild(pSphere);
        }
    }
    SetFlag(FlagFading, false);
    m_uAlpha = 255;
    m_fFadeCarry = 0.0f;
    // An earlier fade leaves both materials at a low alpha, so they are made opaque again for each
    // play.
    ExplosionSetAlpha(m_pNode, 255);
    ExplosionSetAlpha(m_pShockNode, 255);
}

void CKExplosionNodeFx::Update(IKTime* a_pTime)
{
    if (!m_pNode || !m_pShockNode || !GetExplosionParams())
    {
        Stop();
        return;
    }
    const float fStep = KFxTimeStep(a_pTime);
    Grow(fStep);
    // Tested after Grow, so the fade begins in the same frame in which the size passes the margin.
    if (IsFading())
        Fade(fStep);
}

// Closes a fixed share of the remaining gap each step, fast at first and then ever slower. With
// target 10, rate 2 and a step of 0.1 the share is 0.2 and the fireball goes 0, 2, 3.6, 4.88.
// While the share is below 1 the target is approached but not passed, so the fade margin must be
// above 0 for fading to begin.
void CKExplosionNodeFx::Grow(float a_fStep)
{
    const CSExplosionFxParams* pParams = GetExplosionParams();
    GfxFrame* pFireball = m_pNode ? m_pNode->GetFrame() : nullptr;
    GfxFrame* pShock = m_pShockNode ? m_pShockNode->GetFrame() : nullptr;
    if (!pParams || !pFireball || !pShock)
        return;
    m_fElapsed += a_fStep;
    const float fK = pParams->m_fGrowthRate * a_fStep;
    const float fTarget = pParams->m_fTargetSize;
    const float fCurrent = pFireball->m_oModel.m_vUp.y;
    const float fScale = fCurrent + (fTarget - fCurrent) * fK;
    const float fHeight = pShock->m_oModel.m_vUp.y;
    const float fNewHeight = fHeight + (fTarget - fHeight) * fK;
    // The angle follows the size and not the time, so the spin slows down together with the
    // growth. The shock wave turns the opposite way and takes its width from the fireball.
    const float fSpin = pParams->m_fSpinFactor * fScale;
    ExplosionSpin(pFireball->m_oModel, fSpin, fScale, fScale);
    GfxFrameMarkDirty(pFireball);
    ExplosionSpin(pShock->m_oModel, -fSpin, fScale, fNewHeight);
    GfxFrameMarkDirty(pShock);
    if (CKDynBSphereProjectile* pSphere = m_pBlastSphere)
    {
        pSphere->m_fRadius = pParams->m_fBlastRadiusFactor * fScale;
        ExplosionPlace(pSphere, m_vPosition);
    }
    ExplosionPlace(m_pNode, m_vPosition);
    ExplosionPlace(m_pShockNode, m_vPosition);
    // With target 10 and margin 1 this holds once the scale is above 9. The sphere stays in the
    // scene and keeps growing until Stop; only its active flag goes.
    if (fScale > fTarget - pParams->m_fFadeMargin)
    {
        if (m_pBlastSphere)
            m_pBlastSphere->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagActive);
        SetFlag(FlagFading, true);
    }
}

void CKExplosionNodeFx::Fade(float a_fStep)
{
    const CSExplosionFxParams* pParams = GetExplosionParams();
    if (!pParams)
        return;
    // The step's whole alpha units (at most 255); the fraction is kept for
    // the next frame.
    const float fAmount = pParams->m_fFadeSpeed * a_fStep + m_fFadeCarry;
    // The range is tested before the cast because converting a float beyond a byte's range is
    // undefined. At speed 30 and a step of 1/60 the amount is 0.5: the first frame takes 0 and
    // carries 0.5, the second takes 1.
    std::uint8_t uStep = 0;
    if (fAmount >= 255.0f)
        uStep = 255;
    else if (fAmount > 0.0f)
        uStep = std::uint8_t(fAmount);
    m_fFadeCarry = fAmount > 0.0f && fAmount < 255.0f ? fAmount - float(uStep) : 0.0f;
    // Stopping when the step reaches the remaining alpha keeps the subtraction below from wrapping
    // under 0.
    if (uStep >= m_uAlpha)
    {
        Stop();
        return;
    }
    m_uAlpha = std::uint8_t(m_uAlpha - uStep);
    ExplosionSetAlpha(m_pNode, m_uAlpha);
    ExplosionSetAlpha(m_pShockNode, m_uAlpha);
}

void CKExplosionNodeFx::Stop()
{
    // One assignment drops the playing and fading flags together.
    m_uPlayFlags = FlagIdle;
    RestartEngineFx();
    Hide();
    if (m_pShockNode)
        m_pShockNode->m_uFlags |= CSGLeaf::FlagHidden;
    if (CKDynBSphereProjectile* pSphere = m_pBlastSphere)
    {
        // The member is cleared and the sphere detached before it is released, so neither this
        // effect nor the scene still refers to it. A second Stop finds no sphere and skips this
        // part.
        m_pBlastSphere = nullptr;
        if (pSphere->m_pParent)
            pSphere->m_pParent->RemoveChild(pSphere);
        KFxReleaseProjectileSphere(pSphere);
    }
}
