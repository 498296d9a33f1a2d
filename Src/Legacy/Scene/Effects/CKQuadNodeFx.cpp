/*
 * Draws a sprite as the single particle of a node's particle tank, and holds tank, sphere, time
 * and random helpers usable by other effects. Prepare sets up blending, colour and a sphere too
 * large to cull, Start installs the texture and sets the particle count to one, and Update
 * rewrites the particle from the owner's parameters. Writes to the tank follow one order: lock the
 * channels, fill them, then CommitParticles. Stop only hides the node and restarts the engine
 * effect, so the particle stays in the tank.
 */
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/KFxRandom.h"

#include <limits>

namespace
{
const CKTClassRegistration<CKQuadNodeFx> s_oQuadFxRegistration(12, 94);

// The blend mode is a two-bit field at bits 4 and 5, so its old value must be masked out before
// the new one goes in: flags 0x15 become 0x05, then 0x25.
constexpr std::uint32_t QuadBlendMask = 0x30;
constexpr std::uint32_t QuadBlendAdditive = 0x20;
constexpr std::uint32_t QuadFilterLinearMipmaps = 6;
} // namespace

void* KFxLockTankChannel(GfxAtomic* a_pAtomic, std::uint32_t a_uChannel)
{
    GfxTankChannel oChannel{nullptr, 0};
    GfxGetTypedArray(a_pAtomic, &oChannel, a_uChannel, GfxTankLock);
    // The stride is dropped here, so the result suits only the first particle; KFxTankChannel
    // keeps it for stepping through several.
    return oChannel.m_pData;
}

CParticleGeometry* KFxSpriteGeometry(const CNode* a_pNode)
{
    CParticleGeometry* pGeometry = a_pNode ? dynamic_cast<CParticleGeometry*>(a_pNode->m_pGeometries) : nullptr;
    return pGeometry && pGeometry->GetAtomic() && GfxParticleTankGet(pGeometry->GetAtomic()) ? pGeometry : nullptr;
}

void KFxPrepareSpriteGeometry(const CNode* a_pNode)
{
    CParticleGeometry* pGeometry = KFxSpriteGeometry(a_pNode);
    if (!pGeometry)
        return;
    GfxAtomic* pAtomic = pGeometry->GetAtomic();
    KFxFixAtomicSphere(pAtomic, GfxSphere{{0.0f, 0.0f, 0.0f}, std::numeric_limits<float>::max()});
    pGeometry->m_uFlags = (pGeometry->m_uFlags & ~QuadBlendMask) | QuadBlendAdditive;
    const GfxRGBA oWhite{255, 255, 255, 255};
    GfxParticleTankGet(pAtomic)->m_oColour = oWhite;
    if (GfxMaterial* pMaterial = pGeometry->BlockMaterial())
        pMaterial->m_oColour = oWhite;
    pGeometry->UpdateRenderList();
}

KFxTankChannel::KFxTankChannel(GfxAtomic* a_pAtomic, std::uint32_t a_uChannel, bool a_bWanted)
{
    if (!a_pAtomic || !a_bWanted)
        return;
    GfxTankChannel oChannel{nullptr, 0};
    GfxGetTypedArray(a_pAtomic, &oChannel, a_uChannel, GfxTankLock);
    m_pData = static_cast<unsigned char*>(oChannel.m_pData);
    m_iStride = oChannel.m_iStride;
}

void KFxFixAtomicSphere(GfxAtomic* a_pAtomic, const GfxSphere& a_rSphere)
{
    // The flag that marks waiting keys is cleared below, so they have to be evaluated now, before
    // the new sphere is written over the old one.
    if (a_pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere)
        GfxInterpolateKeys(a_pAtomic);
    a_pAtomic->m_oBoundingSphere = a_rSphere;
    a_pAtomic->m_oWorldSphere = a_rSphere;
    a_pAtomic->m_oInterpolator.m_iFlags &= ~GfxInterpolatorSphere;
    a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxAtomicPrivateWorldSphere);
    GfxBoundsChanged();
}

void KFxRegisterForSave(IKBaseClass* a_pObject)
{
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, nullptr);
}

float KFxTimeStep(IKTime* a_pTime)
{
    // A null time also fails the cast and gives a step of 0, which leaves running angles and
    // timers where they are.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

float KFxRandomFraction()
{
    return float(KFxRand()) / 32767.0f;
}

int CKQuadNodeFx::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    KFxRegisterForSave(this);
    return 1;
}

int CKQuadNodeFx::Prepare(int a_iKind)
{
    (void)a_iKind;
    KFxPrepareSpriteGeometry(m_pNode);
    return 1;
}

void CKQuadNodeFx::Start()
{
    SetPlaying(true);
    SetIdle(false);
    StartEngineFx();
    if (CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pNode))
    {
        const CSQuadFxParams* pParams = GetQuadParams();
        GfxTexture* pTexture = pParams ? pParams->m_pTexture : nullptr;
        pGeometry->SetTexture(pTexture);
        // Only the low byte, the filter, is replaced; the addressing bits above it are kept. This
        // changes the owner's texture itself, and Stop does not put it back.
        if (pTexture)
            pTexture->m_uFilterAddressing = (pTexture->m_uFilterAddressing & ~0xFFu) | QuadFilterLinearMipmaps;
        // KFxSpriteGeometry has already checked the atomic and its tank, so neither needs a null
        // test here.
        GfxParticleTank* pTank = GfxParticleTankGet(pGeometry->GetAtomic());
        const float afRectangle[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
            pTank->m_afTexValues[i] = afRectangle[i];
        pTank->m_uChanged |= GfxTankWholeTexRect;
        pGeometry->CommitParticles();
        if (pTank->m_iCapacity >= 1)
        {
            pTank->m_iCount = 1;
            pTank->m_uChanged |= GfxTankChangedCount;
        }
    }
    m_fAngle = 0.0f;
    Show();
}

void CKQuadNodeFx::Update(IKTime* a_pTime)
{
    const CSQuadFxParams* pParams = GetQuadParams();
    CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pNode);
    // The capacity test protects the writes to element 0 below. Returning here also leaves the
    // angle where it was.
    if (!pParams || !pGeometry || pGeometry->GetCapacity() < 1)
        return;
    GfxAtomic* pAtomic = pGeometry->GetAtomic();
    auto* pPositions = static_cast<GfxVector3*>(KFxLockTankChannel(pAtomic, GfxTankPosition));
    auto* pSizes = static_cast<float*>(KFxLockTankChannel(pAtomic, GfxTankSize));
    auto* pRotations = static_cast<float*>(KFxLockTankChannel(pAtomic, GfxTankRotation));
    auto* pColours = static_cast<GfxRGBA*>(KFxLockTankChannel(pAtomic, GfxTankColour));
    // The angle grows without being wrapped, even if the tank has no rotation channel. Direction
    // -1, a step of 0.02 and speed 3 add -0.06 radians.
    m_fAngle += float(pParams->m_iRotationDirection) * KFxTimeStep(a_pTime) * pParams->m_fRotationSpeed;
    if (pPositions && pParams->m_pPosition)
        *pPositions = GfxVector3{pParams->m_pPosition[0], pParams->m_pPosition[1], pParams->m_pPosition[2]};
    if (pSizes)
    {
        float fScale = 0.0f;
        if (pParams->m_uRandomSize)
        {
            const float fJitter = pParams->m_fSizeJitter;
            // Maps the fraction from 0..1 to -jitter..+jitter. With jitter 0.25 and fraction 0.75
            // the scale is 0.125, so a size of 4 becomes 4.5. Both sides share one draw, which
            // keeps the proportions, and a new draw comes with each update.
            fScale = KFxRandomFraction() * 2.0f * fJitter - fJitter;
        }
        pSizes[0] = pParams->m_fSizeX * fScale + pParams->m_fSizeX;
        pSizes[1] = pParams->m_fSizeY * fScale + pParams->m_fSizeY;
    }
    if (pRotations)
        pRotations[0] = m_fAngle;
    if (pColours)
        pColours[0] = pParams->m_oColour;
    pGeometry->CommitParticles();
    GfxParticleTank* pTank = GfxParticleTankGet(pAtomic);
    pTank->m_iCount = 1;
    pTank->m_uChanged |= GfxTankChangedCount;
}

void CKQuadNodeFx::Stop()
{
    SetIdle(true);
    SetPlaying(false);
    RestartEngineFx();
    Hide();
}
