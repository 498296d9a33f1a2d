/*
 * Draws camera-facing sprites stretched between pairs of end points, fading and re-aiming them
 * until a set duration has passed. Start installs the texture and gives the arcs random frames and
 * alphas with the restart mark set. Update then fades each arc, writes its colour, has PlaceArc
 * work out its ends and matrix, and writes its texture rectangle into the particle tank. The
 * restart mark ties the two together: Update sets it when an arc has faded out, PlaceArc reads it
 * to choose between new ends and carried-on ones, and Update clears it afterwards.
 */
#include "Legacy/Scene/Effects/CKElectricArcNodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Legacy/Scene/Effects/KFxServices.h"
#include "Legacy/Scene/Effects/KFxVector.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKElectricArcNodeFx> s_oElectricArcFxRegistration(12, 89);

constexpr std::uint32_t ArcFilterLinearMipmaps = 6;
constexpr std::uint32_t ArcAddressWrap = 2;

// A draw of the 15-bit generator in -1 to 1.
float ArcSigned(std::int32_t a_iDraw)
{
    // A draw of 0 gives -1, 8192 gives about -0.5 and 32767 gives exactly 1.
    return float(a_iDraw) / 32767.0f * 2.0f - 1.0f;
}
float ArcSignedDraw()
{
    return ArcSigned(KFxRand());
}
// (r x n) >> 15: a frame or an alpha drawn below n.
std::uint8_t ArcDrawBelow(int a_iN)
{
    // The shift divides by 32768, one more than the largest draw, so the result stays below a_iN:
    // with 4 frames the top draw gives 131068 >> 15 = 3. An a_iN of 0 gives 0.
    return std::uint8_t((KFxRand() * a_iN) >> 15);
}
} // namespace

int CKElectricArcNodeFx::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    KFxRegisterForSave(this);
    return 1;
}

int CKElectricArcNodeFx::Prepare(int a_iKind)
{
    (void)a_iKind;
    KFxPrepareSpriteGeometry(m_pNode);
    return 1;
}

// The bound by MaxArcs keeps the callers' loops inside m_aArcs. Because a missing record gives 0,
// Start can use the record inside its loop without testing it again.
int CKElectricArcNodeFx::GetArcCount() const
{
    const CSElectricArcFxParams* pParams = GetArcParams();
    const CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pNode);
    if (!pParams || !pGeometry)
        return 0;
    return std::min({int(pParams->m_uArcCount), int(MaxArcs), int(pGeometry->GetCapacity())});
}

void CKElectricArcNodeFx::Start()
{
    SetPlaying(true);
    SetIdle(false);
    StartEngineFx();
    const CSElectricArcFxParams* pParams = GetArcParams();
    if (CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pNode))
    {
        GfxTexture* pTexture = pParams ? pParams->m_pTexture : nullptr;
        pGeometry->SetTexture(pTexture);
        if (pTexture)
        {
            // Replaces the low byte, the filter mode; the wrap case below replaces the next byte,
            // four bits for each direction. The bits live in the texture itself, so whatever else
            // draws with that texture sees them too.
            pTexture->m_uFilterAddressing = (pTexture->m_uFilterAddressing & ~0xFFu) | ArcFilterLinearMipmaps;
            if (pParams->m_uFlags & CSElectricArcFxParams::FlagWrapTexture)
                pTexture->m_uFilterAddressing =
                    (pTexture->m_uFilterAddressing & ~0xFF00u) | (ArcAddressWrap << 8) | (ArcAddressWrap << 12);
        }
    }
    m_fElapsed = 0.0f;
    const int iCount = GetArcCount();
    for (int i = 0; i < iCount; ++i)
    {
        // Random frames and alphas keep the arcs from fading in step. The alpha is drawn below the
        // reset value and may already lie under the threshold; the first Update then brings that
        // arc back at the reset alpha.
        m_aArcs[i].m_uFrame = ArcDrawBelow(pParams->m_uFrameCount);
        m_aArcs[i].m_uRestart = 1;
        m_aArcs[i].m_uAlpha = ArcDrawBelow(pParams->m_uAlphaReset);
    }
    m_fFrameTimer = 0.0f;
    Show();
}

void CKElectricArcNodeFx::Update(IKTime* a_pTime)
{
    const CSElectricArcFxParams* pParams = GetArcParams();
    // Tested before the step is added, so a duration of 0 stops at the first update without
    // drawing.
    if (!pParams || m_fElapsed >= pParams->m_fDuration)
    {
        Stop();
        return;
    }
    const float fStep = KFxTimeStep(a_pTime);
    CParticleGeometry* pGeometry = KFxSpriteGeometry(m_pNode);
    if (!pGeometry)
    {
        // With no geometry nothing is drawn, but the time still runs so that the effect reaches
        // its duration and stops.
        m_fElapsed += fStep;
        return;
    }
    GfxAtomic* pAtomic = pGeometry->GetAtomic();
    // Each channel is tested for null on its own below, so when one is absent the others are still
    // written.
    auto* pRects = static_cast<float*>(KFxLockTankChannel(pAtomic, GfxTankTexRect));
    auto* pColours = static_cast<GfxRGBA*>(KFxLockTankChannel(pAtomic, GfxTankColour));
    auto* pMatrices = static_cast<GfxMatrix*>(KFxLockTankChannel(pAtomic, GfxTankMatrix));
    const bool bTimedFrames = pParams->m_uFlags & CSElectricArcFxParams::FlagTimedFrames;
    // A frame count of 0 reads as one frame (no division by 0).
    const float fFrames = float(std::max<int>(pParams->m_uFrameCount, 1));
    const int iCount = GetArcCount();
    for (int i = 0; i < iCount; ++i)
    {
        SArc& rArc = m_aArcs[i];
        // The difference stays signed so that going past zero counts as below the threshold: alpha
        // 10 less 20 gives -10 and restarts the arc even at threshold 0, where a byte would wrap
        // to 246. A result equal to the threshold is still shown.
        const int iFaded = std::int16_t(rArc.m_uAlpha - pParams->m_uAlphaDecrement);
        if (iFaded < pParams->m_uAlphaThreshold)
        {
            rArc.m_uAlpha = pParams->m_uAlphaReset;
            rArc.m_uRestart = 1;
            if (!bTimedFrames)
                rArc.m_uFrame = ArcDrawBelow(pParams->m_uFrameCount);
        }
        else
            rArc.m_uAlpha = std::uint8_t(iFaded);
        if (pColours)
            pColours[i] = GfxRGBA{pParams->m_uRed, pParams->m_uGreen, pParams->m_uBlue, rArc.m_uAlpha};
        if (pMatrices)
            PlaceArc(pMatrices[i], i);
        // Cleared only after PlaceArc has read it; cleared earlier, an arc that has just come back
        // would carry on from its old ends.
        rArc.m_uRestart = 0;
        if (bTimedFrames)
        {
            if (m_fFrameTimer > pParams->m_fFramePeriod)
            {
                m_fFrameTimer = 0.0f;
                rArc.m_uFrame = rArc.m_uFrame >= pParams->m_uFrameCount ? 0 : std::uint8_t(rArc.m_uFrame + 1);
            }
            else
                m_fFrameTimer += fStep;
        }
        if (pRects)
        {
            const float f = float(rArc.m_uFrame);
            float* pRect = pRects + 4 * i;
            pRect[0] = f / fFrames;
            pRect[1] = f / fFrames;
            pRect[2] = 0.0f;
            pRect[3] = (f + 1.0f) / fFrames;
        }
    }
    pGeometry->CommitParticles();
    GfxParticleTank* pTank = GfxParticleTankGet(pAtomic);
    // The count is written every frame because the record's arc count can change during play.
    pTank->m_iCount = iCount;
    pTank->m_uChanged |= GfxTankChangedCount;
    m_fElapsed += fStep;
}

// Works in two stages: it brings the arc's stored ends up to date by path kind and shape, then
// builds the matrix that stretches the sprite between them. The ends stay in m_aArcs from frame to
// frame, since an arc that is not restarting is moved on from where it was.
void CKElectricArcNodeFx::PlaceArc(GfxMatrix& a_rMatrix, int a_iArc)
{
    const CSElectricArcFxParams* pParams = GetArcParams();
    if (!pParams || a_iArc < 0 || a_iArc >= MaxArcs)
        return;
    SArc& rArc = m_aArcs[a_iArc];
    const bool bRestart = rArc.m_uRestart != 0;
    const GfxVector3 vCentre = KFxVector(pParams->m_afCentre);
    const GfxVector3 vPoint1 = KFxVector(pParams->m_afPoint1);
    const GfxVector3 vPoint2 = KFxVector(pParams->m_afPoint2);
    const GfxVector3 vAxis = KFxVector(pParams->m_afAxis);
    // The arc keeps its shape and follows the centre.
    auto FollowCentre = [&] {
        // The span has to be taken before the first end is overwritten. With ends (1,0,0) and
        // (1,3,0) and the centre at (5,0,0), the arc becomes (5,0,0) to (5,3,0).
        const GfxVector3 vSpan = KFxSub(rArc.m_vB, rArc.m_vA);
        rArc.m_vA = vCentre;
        rArc.m_vB = KFxAdd(vCentre, vSpan);
    };
    // A random direction in the plane across the axis; *a_pfWeight the
    // draw that weighs the first plane direction.
    auto PlaneDirection = [&](float* a_pfWeight) {
        // Swapping x and y with one sign changed gives a vector at right angles to the axis. For
        // an axis along z that vector would be zero, hence the second form. The default axis
        // (0,1,0) gives (1,0,0), and the cross product supplies the other direction of the plane.
        GfxVector3 vP1{vAxis.y, -vAxis.x, 0.0f};
        if (vAxis.x == 0.0f && vAxis.y == 0.0f)
            vP1 = GfxVector3{0.0f, vAxis.z, -vAxis.y};
        const GfxVector3 vP2 = KFxCross(vAxis, vP1);
        const float fS1 = ArcSignedDraw();
        const float fS2 = ArcSignedDraw();
        if (a_pfWeight)
            *a_pfWeight = fS2;
        return KFxNormalise(KFxAdd(KFxScale(vP2, fS1), KFxScale(vP1, fS2)));
    };
    switch (pParams->m_uFlags & CSElectricArcFxParams::PathKindMask)
    {
    case 0:
        rArc.m_vA = vPoint1;
        rArc.m_vB = vPoint2;
        break;
    case 1:
        rArc.m_vA = vPoint1;
        // The lower end is at the absolute height -radius, not a distance below point 1: from
        // (2,5,3) with radius 1 it is (2,-1,3), an arc 6 long.
        rArc.m_vB = GfxVector3{vPoint1.x, -pParams->m_fRadius, vPoint1.z};
        break;
    case 2:
        return;
    default:
        switch ((pParams->m_uFlags >> CSElectricArcFxParams::ShapeShift) & CSElectricArcFxParams::ShapeMask)
        {
        case 0:
            if (!bRestart)
                FollowCentre();
            else
            {
                rArc.m_vA = vCentre;
                rArc.m_vB = KFxAdd(vCentre, KFxScale(PlaneDirection(nullptr), pParams->m_fRadius));
            }
            break;
        case 1:
            if (!bRestart)
                FollowCentre();
            else
            {
                const GfxVector3 vU = PlaneDirection(nullptr);
                rArc.m_vA = vCentre;
                rArc.m_vB = KFxAdd(KFxAdd(vCentre, KFxScale(vAxis, pParams->m_fHeight)),
                                   KFxScale(vU, pParams->m_fRadius));
            }
            break;
        case 2:
            if (!bRestart)
            {
                // The velocity is a distance per update; the time step does not enter here. This
                // shape drifts on its own and does not follow the centre until it restarts.
                const GfxVector3 vVelocity = KFxVector(pParams->m_afVelocity);
                rArc.m_vA = KFxAdd(rArc.m_vA, vVelocity);
                rArc.m_vB = KFxAdd(rArc.m_vB, vVelocity);
            }
            else
                for (GfxVector3* pEnd : {&rArc.m_vA, &rArc.m_vB})
                {
                    // The weight runs from -1 to 1, so each end lies anywhere from one height
                    // below the centre to one above it. With a unit axis, height 2 and weight -0.5
                    // put the end 1 below. The same draw also steers the direction around the
                    // axis.
                    float fWeight = 0.0f;
                    const GfxVector3 vU = PlaneDirection(&fWeight);
                    *pEnd = KFxAdd(KFxAdd(vCentre, KFxScale(vAxis, pParams->m_fHeight * fWeight)),
                                   KFxScale(vU, pParams->m_fRadius));
                }
            break;
        case 3:
            if (!bRestart)
                FollowCentre();
            else
            {
                const float fX = ArcSignedDraw();
                const float fY = ArcSignedDraw();
                const float fZ = ArcSignedDraw();
                rArc.m_vA = vCentre;
                rArc.m_vB = KFxAdd(vCentre, KFxScale(KFxNormalise(GfxVector3{fX, fY, fZ}), pParams->m_fRadius));
            }
            break;
        case 4:
            if (!bRestart)
                FollowCentre();
            else
            {
                const float fA = float(KFxRand()) / 32767.0f;
                const float fB = float(KFxRand()) / 32767.0f;
                // Each end gets its own draw from 0 to 1 along its rail, so the arc is usually
                // slanted between the two.
                rArc.m_vA = KFxAdd(vPoint1, KFxScale(vAxis, pParams->m_fHeight * fA));
                rArc.m_vB = KFxAdd(vPoint2, KFxScale(vAxis, pParams->m_fHeight * fB));
            }
            break;
        default:
            return;
        }
        break;
    }
    GfxVector3 vForward;
    GfxVector3 vUp;
    KFxCameraAxes(vForward, vUp);
    const GfxVector3 vSpan = KFxSub(rArc.m_vA, rArc.m_vB);
    const GfxVector3 vDirection = KFxNormalise(vSpan);
    rArc.m_fLength = KFxLength(vSpan);
    // A relative width of 5 on an arc 20 long gives 5 * 0.01 * 20 = 1.
    const float fWidth = (pParams->m_uFlags & CSElectricArcFxParams::FlagRelativeWidth)
                             ? pParams->m_fWidth * 0.01f * rArc.m_fLength
                             : pParams->m_fWidth;
    // At right angles to both the arc and the view, which turns the sprite's flat side to the
    // camera. It is not normalised, so the sprite narrows as the arc points more nearly along the
    // view.
    const GfxVector3 vSide = KFxCross(vDirection, vForward);
    // The sprite is centred halfway between the ends, with its up axis carrying the full length.
    a_rMatrix.m_vPos = KFxScale(KFxAdd(rArc.m_vA, rArc.m_vB), 0.5f);
    a_rMatrix.m_vRight = KFxScale(vSide, fWidth);
    a_rMatrix.m_vUp = KFxScale(vDirection, rArc.m_fLength);
    a_rMatrix.m_vAt = KFxCross(vSide, vDirection);
    a_rMatrix.m_uFlags = 0;
}

void CKElectricArcNodeFx::Stop()
{
    SetIdle(true);
    SetPlaying(false);
    RestartEngineFx();
    Hide();
}
