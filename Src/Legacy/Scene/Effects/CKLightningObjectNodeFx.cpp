/*
 * Plays an animated lightning node stretched between two end points and turned by the camera's
 * axes, for as long as the owner's record allows. Prepare sets the geometry's blending and first
 * animation; Start picks the animation start, vertex colour and random end offsets; Update moves
 * the ends and rebuilds the node's matrix until the duration is over. The record is shared both
 * ways: Update writes the measured length into it, and Stop clears some of its flags.
 */
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxServices.h"
#include "Legacy/Scene/Effects/KFxVector.h"
#include "Legacy/Scene/KSceneRecords.h"

namespace
{
const CKTClassRegistration<CKLightningObjectNodeFx> s_oLightningFxRegistration(12, 101);

constexpr std::uint32_t LightningBlendMask = 0x30;
constexpr std::uint32_t LightningBlendAdditive = 0x20;
constexpr std::uint32_t LightningLateList = 0x100;
// Flags that last for one play: Stop removes them from the owner's record, so the owner has to set
// them again before the next start. FlagRandomStart is not among them and stays.
constexpr std::uint8_t LightningStopClears = CKLightningRecord::FlagGivenPoints |
                                             CKLightningRecord::FlagRandomOffsets |
                                             CKLightningRecord::FlagColourVertices;
} // namespace

void CKLightningObjectNodeFx::Clear()
{
    m_pNode = nullptr;
    ReleaseEngineFx();
    m_pAnimation = nullptr;
}

int CKLightningObjectNodeFx::DeclareSave(int a_iKind)
{
    KFxRegisterForSave(this);
    if (m_pNode)
        m_pNode->DeclareSave(a_iKind);
    if (m_pAnimation)
        m_pAnimation->DeclareSave(a_iKind);
    return 1;
}

int CKLightningObjectNodeFx::Save(IKFile* a_pFile, int a_iKind)
{
    // The order and the level-only animation must match Load, or the references would be read back
    // into the wrong members.
    KSceneWriteRef(a_pFile, m_pNode);
    if (a_iKind == KSaveLevel)
        KSceneWriteRef(a_pFile, m_pAnimation);
    return 1;
}

int CKLightningObjectNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    if (!KSceneReadRef(a_pFile, m_pNode))
        return 0;
    if (a_iKind == KSaveLevel && !KSceneReadRef(a_pFile, m_pAnimation))
        return 0;
    return 1;
}

void CKLightningObjectNodeFx::SetNodeAnimation(float a_fStart) const
{
    // A node that is not an animated one, or no node at all, fails the cast and is left alone.
    // Without an animation manager the node gets an empty pair.
    if (auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode))
        pNode->SetAnimation(m_pAnimation ? m_pAnimation->GetPair(0) : CSAnimationPair{}, a_fStart);
}

void CKLightningObjectNodeFx::SetVertexColours(GfxRGBA a_oColour) const
{
    const CGeometry* pGeometry = m_pNode ? m_pNode->m_pGeometries : nullptr;
    VoRovorive* pShape = pGeometry && pGeometry->GetAtomic() ? pGeometry->GetAtomic()->m_pGeometry : nullptr;
    // A shape without pre-lit colours has no array to write, so the call does nothing.
    if (!pShape || !pShape->m_pPreLit)
        return;
    for (std::int32_t i = 0; i < pShape->m_iVertexCount; ++i)
        pShape->m_pPreLit[i] = a_oColour;
    pShape->m_uChanged |= GfxGeometryChangedPreLit;
}

int CKLightningObjectNodeFx::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (!m_pNode)
        return 1;
    if (CGeometry* pGeometry = m_pNode->m_pGeometries)
    {
        // Both blend bits are cleared before the additive one is set, so no earlier mode is mixed
        // in: flags of 0x31 become 0x121. The render list is updated afterwards, once the new
        // flags are in place.
        pGeometry->m_uFlags = (pGeometry->m_uFlags & ~LightningBlendMask) | LightningBlendAdditive | LightningLateList;
        pGeometry->UpdateRenderList();
    }
    SetNodeAnimation(0.0f);
    return 1;
}

void CKLightningObjectNodeFx::Start()
{
    if (!m_pNode)
        return;
    SetPlaying(true);
    SetIdle(false);
    StartEngineFx();
    m_fElapsed = 0.0f;
    const CKLightningRecord* pParams = GetLightningParams();
    // A missing record reads as no flags, so the colour below is not taken from a null record.
    const std::uint8_t uFlags = pParams ? pParams->m_uFlags : 0;
    SetNodeAnimation((uFlags & CKLightningRecord::FlagRandomStart) ? KFxRandomFraction() : 0.0f);
    if (uFlags & CKLightningRecord::FlagColourVertices)
        SetVertexColours(pParams->m_oColour);
    if (pParams)
    {
        const GfxVector3 vOffset = KFxVector(pParams->m_afOffsetDirection);
        m_vEndA = KFxVector(pParams->m_afPointA);
        m_vEndB = KFxVector(pParams->m_afPointB);
        if (uFlags & CKLightningRecord::FlagRandomOffsets)
        {
            // The factors are drawn once per play and kept, so Update can apply the same offsets
            // each frame without the ends jumping about. A fraction of 0.5 with range 4 moves an
            // end by twice the offset direction. The flag therefore has to be set before the
            // start.
            m_fFactorA = KFxRandomFraction() * pParams->m_fRandomRange;
            m_vEndA = KFxAdd(m_vEndA, KFxScale(vOffset, m_fFactorA));
            m_fFactorB = KFxRandomFraction() * pParams->m_fRandomRange;
            m_vEndB = KFxAdd(m_vEndB, KFxScale(vOffset, m_fFactorB));
        }
    }
    Show();
}

void CKLightningObjectNodeFx::Update(IKTime* a_pTime)
{
    CKLightningRecord* pParams = GetLightningParams();
    // The time is added at the end of the update, so the first one runs at 0. With duration 0.1
    // and steps of 0.04 the bolt is placed at 0, 0.04 and 0.08, and the fourth update stops it.
    if (!m_pNode || !pParams || m_fElapsed >= pParams->m_fDuration)
    {
        Stop();
        return;
    }
    const float fStep = KFxTimeStep(a_pTime);
    if (auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode))
        pNode->m_fAnimationTime += fStep * pParams->m_fAnimationSpeed;
    GfxVector3 vForward;
    GfxVector3 vUp;
    KFxCameraAxes(vForward, vUp);
    if (pParams->m_uFlags & CKLightningRecord::FlagGivenPoints)
    {
        // The points are read again each frame, so the bolt follows an owner that moves them.
        const GfxVector3 vPointA = KFxVector(pParams->m_afPointA);
        const GfxVector3 vPointB = KFxVector(pParams->m_afPointB);
        m_vEndA = vPointA;
        m_vEndB = vPointB;
        if (pParams->m_uFlags & CKLightningRecord::FlagRandomOffsets)
        {
            const GfxVector3 vOffset = KFxVector(pParams->m_afOffsetDirection);
            m_vEndA = KFxAdd(vPointA, KFxScale(vOffset, m_fFactorA));
            m_vEndB = KFxAdd(vPointB, KFxScale(vOffset, m_fFactorB));
        }
        // The measured length replaces the one in the record because the matrix below reads it
        // from there. It is the distance between the record's points, without the random offsets.
        pParams->m_fLength = KFxLength(KFxSub(vPointB, vPointA));
    }
    else
        m_vEndB = KFxSub(m_vEndA, KFxScale(vUp, pParams->m_fLength));
    if (GfxFrame* pFrame = m_pNode->GetFrame())
    {
        GfxMatrix& rModel = pFrame->m_oModel;
        const GfxVector3 vDirection = KFxNormalise(KFxSub(m_vEndB, m_vEndA));
        const GfxVector3 vSide = KFxCross(vDirection, vForward);
        rModel.m_vPos = KFxScale(KFxAdd(m_vEndA, m_vEndB), 0.5f);
        rModel.m_vRight = KFxScale(vDirection, pParams->m_fWidthScale);
        rModel.m_vUp = vSide;
        rModel.m_vAt = KFxScale(KFxCross(vSide, vDirection), pParams->m_fLength);
        rModel.m_uFlags = 0;
        GfxFrameMarkDirty(pFrame);
    }
    m_fElapsed += fStep;
}

void CKLightningObjectNodeFx::Stop()
{
    SetIdle(true);
    SetPlaying(false);
    RestartEngineFx();
    if (CKLightningRecord* pParams = GetLightningParams())
    {
        // The colour flag must be tested before it is cleared below, or the tint would stay on the
        // shape. The vertices go to white, not to the colours they had before the start.
        if (pParams->m_uFlags & CKLightningRecord::FlagColourVertices)
            SetVertexColours(GfxRGBA{255, 255, 255, 255});
        pParams->m_uFlags &= std::uint8_t(~LightningStopClears);
    }
    Hide();
}
