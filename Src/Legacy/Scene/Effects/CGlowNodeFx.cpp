/*
 * Draws halo sprites whose size, alpha and rotation follow the viewing angle and a random flicker,
 * and starts one engine effect per glow point. Load fills the points and normals and sizes the
 * world-space arrays, Prepare writes the starting values into the particle tank, and Traverse then
 * refreshes world positions, picks one update path and commits the particles last. Traverse and
 * Clear share m_bRunning, so effects that were started are restarted once when the glow stops.
 * GetFxTransform relies on the world normals left by the latest per-point update.
 */
#include "Legacy/Scene/Effects/CGlowNodeFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/Effects/KFxRandom.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>
#include <cmath>

namespace
{
// A namespace-scope constant, so the class is registered during static initialisation without a
// call from the code below.
const CKTClassRegistration<CGlowNodeFx> s_oGlowFxRegistration(11, 11);

// Scales an attenuation of 0 to 1 into a rotation of 0 to half a turn, in radians.
constexpr float GlowPi = 3.1415927f;

// Order matters: x cross y gives +z, and swapping the arguments flips the sign.
GfxVector3 GlowCross(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return {a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}

// The unit vector from a to b (left as it is when a and b meet).
GfxVector3 GlowUnitFrom(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    GfxVector3 v{a_rB.x - a_rA.x, a_rB.y - a_rA.y, a_rB.z - a_rA.z};
    const float fLength = TableSqrt(GfxDot3(v, v));
    // Coinciding points give a zero vector, which skips the division. Its dot product with a
    // normal is 0, which the callers treat as facing away.
    if (fLength > 0.0f)
        v = {v.x / fLength, v.y / fLength, v.z / fLength};
    return v;
}

// Succeeds only when the byte count returned matches 12 per vector: 10 vectors are 30 values and
// must return 120. A count of 0 empties the output and succeeds without touching the file.
bool GlowReadVectors(IKFile* a_pFile, std::vector<GfxVector3>& a_rOut, std::uint32_t a_uCount)
{
    a_rOut.assign(a_uCount, GfxVector3{});
    return a_uCount == 0 || a_pFile->ReadValues(a_rOut.data(), 4, int(a_uCount * 3)) == int(a_uCount * 12);
}


// An alpha scaled by an attenuation, cut to a byte. Normals of unit length
// give attenuations of at most 1; longer ones (or non-numbers) in the data
// are held to 0-255 instead of wrapping.
std::uint8_t GlowScaledAlpha(std::uint8_t a_uAlpha, float a_fAttenuation)
{
    const float fAlpha = float(a_uAlpha) * a_fAttenuation;
    // Written as a negated test so that a non-number also ends here; converting one to an integer
    // would be undefined. An alpha of 200 at 0.25 gives 50, and at 4 it would be 800 and is held
    // to 255.
    if (!(fAlpha > 0.0f))
        return 0;
    return fAlpha >= 255.0f ? 255 : std::uint8_t(fAlpha);
}

// The viewer's position, or the origin while there is no view node.
GfxVector3 GlowEye()
{
    const CSGMovable* pView = KSceneViewNode();
    return pView ? pView->GetPosition() : GfxVector3{0.0f, 0.0f, 0.0f};
}
} // namespace

void CGlowNodeFx::Clear()
{
    // Swapping with an empty vector gives the memory back, which clear() alone need not do.
    std::vector<GfxVector3>().swap(m_vPoints);
    std::vector<GfxVector3>().swap(m_vNormals);
    std::vector<GfxVector3>().swap(m_vWorldNormals);
    std::vector<GfxVector3>().swap(m_vWorldPoints);
    if (m_bRunning)
    {
        // The restart comes before the release below, while the engine effects are still held.
        RestartEffects(0);
        m_bRunning = false;
    }
    ReleaseEngineEffects();
    CNode::Clear();
}

int CGlowNodeFx::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    std::uint32_t uCount = 0;
    if (!LoadNodeRecord(a_pFile) || !KSceneReadValue(a_pFile, uCount) || !KSceneReadValue(a_pFile, m_fSize)
        || !KSceneReadValue(a_pFile, m_oColour))
        return 0;
    const bool bNormals = m_uFlags & FlagPerPointNormals;
    // The points must be in the record before room is made for them.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    // The product is taken in 64 bits, so a huge count cannot wrap and pass. With normals 100
    // points need 2400 bytes, without them 1200.
    if (iLeft < 0 || std::int64_t(uCount) * (bNormals ? 24 : 12) > iLeft)
        return 0;
    if (!GlowReadVectors(a_pFile, m_vPoints, uCount) || !GlowReadVectors(a_pFile, m_vNormals, bNormals ? uCount : 0))
        return 0;
    // Filled only when there are normals and they are in node space; elsewhere "not empty" serves
    // as the test for that case. The zeros stand until the first per-point update, and
    // GetFxTransform rejects them as not being of unit length.
    m_vWorldNormals.assign(bNormals && (m_uFlags & FlagNodeSpace) ? uCount : 0, GfxVector3{});
    m_vWorldPoints.assign((m_uFlags & FlagNodeSpace) ? uCount : 0, GfxVector3{});
    void* pTexture = nullptr;
    const std::int64_t iBeforeTexture = a_pFile->RecordBytesLeft();
    const int iRead = a_pFile->ReadNamedObject(&pTexture);
    // The size returned for the reference must be at least 2 and no more than what the record
    // still held before the read.
    if (iRead < 2 || iRead > iBeforeTexture)
        return 0;
    m_pTexture = static_cast<GfxTexture*>(pTexture);
    return KSceneReadValue(a_pFile, m_fSizeJitterChance) && KSceneReadValue(a_pFile, m_fSizeJitter)
                   && KSceneReadValue(a_pFile, m_fFlickerChance) && KSceneReadValue(a_pFile, m_uFlickerBase)
                   && KSceneReadValue(a_pFile, m_uFlickerRange)
               ? 1
               : 0;
}

int CGlowNodeFx::Prepare(int a_iKind)
{
    if (!CNode::Prepare(a_iKind))
        return 0;
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    // A node without sprite geometry is still prepared successfully; there is just nothing to set
    // up.
    if (!pGeometry)
        return 1;
    GfxAtomic* pAtomic = pGeometry->GetAtomic();
    GfxParticleTank* pTank = GfxParticleTankGet(pAtomic);
    pTank->m_afSize[0] = pTank->m_afSize[1] = m_fSize;
    pTank->m_oColour = m_oColour;
    if (GfxMaterial* pMaterial = pGeometry->BlockMaterial())
        pMaterial->m_oColour = m_oColour;
    pTank->m_fRotation = 0.0f;
    // The change bits name the whole-tank values written above, so a new value written here needs
    // its bit as well.
    pTank->m_uChanged |= GfxTankWholeSize | GfxTankWholeColour | GfxTankWholeRotation;
    if (m_pTexture)
    {
        const float afRectangle[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (int i = 0; i < 4; ++i)
            pTank->m_afTexValues[i] = afRectangle[i];
        pTank->m_uChanged |= GfxTankWholeTexRect;
        pGeometry->SetTexture(m_pTexture);
    }
    // Sprites are limited by both the points and the tank's capacity, with a negative capacity
    // counted as 0. Points beyond the capacity get no sprite.
    const std::size_t uSprites = std::min<std::size_t>(m_vPoints.size(), std::size_t(std::max(pTank->m_iCapacity, 0)));
    // Points not in node space are written once here and stay put; the others are rewritten by
    // each drawn Traverse.
    if (!(m_uFlags & FlagNodeSpace))
        if (KFxTankChannel oPositions(pAtomic, GfxTankPosition, uSprites != 0); oPositions.m_pData)
            for (std::size_t i = 0; i < uSprites; ++i)
                *oPositions.At<GfxVector3>(i) = m_vPoints[i];
    // The per-point update changes only the alpha byte when this flag is set, so red, green and
    // blue must be in place beforehand.
    if ((m_uFlags & FlagPerPointNormals) && (m_uFlags & FlagScaleAlpha))
        if (KFxTankChannel oColours(pAtomic, GfxTankColour, uSprites != 0); oColours.m_pData)
            for (std::size_t i = 0; i < uSprites; ++i)
                *oColours.At<GfxRGBA>(i) = m_oColour;
    pGeometry->CommitParticles();
    pGeometry->UpdateRenderList();
    return 1;
}

void CGlowNodeFx::Traverse(void* a_pAccumulators, IKTime* a_pTime)
{
    CNode::Traverse(a_pAccumulators, a_pTime);
    // The children and base behaviour of the node have already been traversed; this gate concerns
    // the glow alone. Being disabled wins over being forced.
    if (!((m_uStamp == KSceneFrameCounter() || m_bForced) && m_bEnabled))
    {
        if (m_bRunning)
        {
            RestartEffects(0);
            m_bRunning = false;
        }
        return;
    }
    for (std::uint32_t i = 0; i < GetPointCount(); ++i)
        StartFx(i);
    // Set before the geometry check, because the effects have been started even if there are no
    // sprites to update.
    m_bRunning = true;
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    if (!pGeometry)
        return;
    GfxAtomic* pAtomic = pGeometry->GetAtomic();
    const GfxMatrix oWorld = GetWorldTransform();
    const std::size_t uSprites =
        std::min<std::size_t>(m_vPoints.size(), std::size_t(std::max(GfxParticleTankGet(pAtomic)->m_iCapacity, 0)));
    if (m_uFlags & FlagNodeSpace)
    {
        // Runs over the points themselves and not just those that fit the tank. It must come
        // before the per-point update, which reads these world positions.
        for (std::size_t i = 0; i < m_vPoints.size() && i < m_vWorldPoints.size(); ++i)
            GfxVector3TransformPoint(&m_vWorldPoints[i], &m_vPoints[i], &oWorld);
        if (KFxTankChannel oPositions(pAtomic, GfxTankPosition, uSprites != 0); oPositions.m_pData)
            for (std::size_t i = 0; i < uSprites; ++i)
                *oPositions.At<GfxVector3>(i) = m_vWorldPoints[i];
    }
    const GfxVector3 vEye = GlowEye();
    // Viewing angle takes precedence, and both of those paths apply flicker themselves. With
    // neither flag set the values from Prepare remain.
    if ((m_uFlags & FlagViewDependent) && (m_uFlags & FlagPerPointNormals))
        UpdatePerPointSprites(vEye);
    else if (m_uFlags & FlagViewDependent)
        UpdateSingleSprite(vEye);
    else if (m_uFlags & FlagFlicker)
    {
        GfxParticleTank* pTank = GfxParticleTankGet(pAtomic);
        // Colour and size start again from the stored values each time, so the random changes do
        // not pile up from frame to frame.
        pTank->m_oColour = m_oColour;
        pTank->m_oColour.m_uAlpha = FlickerAlpha(m_oColour.m_uAlpha);
        pTank->m_afSize[0] = pTank->m_afSize[1] = m_fSize;
        JitterSize(pTank->m_afSize);
        pTank->m_uChanged |= GfxTankWholeSize | GfxTankWholeColour;
    }
    pGeometry->CommitParticles();
}

// Needs one normal per point, and world points already refreshed when the node-space flag is set;
// Traverse ensures both.
void CGlowNodeFx::UpdatePerPointSprites(const GfxVector3& a_rEye)
{
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    GfxAtomic* pAtomic = pGeometry->GetAtomic();
    const std::size_t uSprites =
        std::min<std::size_t>(m_vPoints.size(), std::size_t(std::max(GfxParticleTankGet(pAtomic)->m_iCapacity, 0)));
    if (uSprites == 0)
        return;
    const bool bFlicker = m_uFlags & FlagFlicker;
    // Each channel is asked for only when a flag needs it, which is why the pointers taken from
    // them are tested in the loop.
    const KFxTankChannel oRotations(pAtomic, GfxTankRotation, m_uFlags & FlagRotate);
    const KFxTankChannel oSizes(pAtomic, GfxTankSize, (m_uFlags & FlagScaleSize) || bFlicker);
    const KFxTankChannel oColours(pAtomic, GfxTankColour, (m_uFlags & FlagScaleAlpha) || bFlicker);
    const std::vector<GfxVector3>* pNormals = &m_vNormals;
    if (!m_vWorldNormals.empty())
    {
        const GfxMatrix oWorld = GetWorldTransform();
        for (std::size_t i = 0; i < m_vNormals.size(); ++i)
            GfxVector3TransformVector(&m_vWorldNormals[i], &m_vNormals[i], &oWorld);
        pNormals = &m_vWorldNormals;
    }
    for (std::size_t j = 0; j < uSprites; ++j)
    {
        const GfxVector3& rPosition = (m_uFlags & FlagNodeSpace) ? m_vWorldPoints[j] : m_vPoints[j];
        // The vector runs from the eye to the point, so a normal turned towards the viewer gives a
        // negative value: -1 head on, 0 edge on.
        const float fT = GfxDot3((*pNormals)[j], GlowUnitFrom(a_rEye, rPosition));
        float* pSize = oSizes.At<float>(j);
        GfxRGBA* pColour = oColours.At<GfxRGBA>(j);
        float* pRotation = oRotations.At<float>(j);
        // Facing away, edge on or not a number: the sprite is hidden by zero size and alpha where
        // those channels are in use, and it draws no random numbers.
        if (!(fT < 0.0f))
        {
            if (pSize)
                pSize[0] = pSize[1] = 0.0f;
            if (pColour)
                pColour->m_uAlpha = 0;
            if (pRotation)
                *pRotation = 0.0f;
            continue;
        }
        // Squaring drops the sign and softens the edge. At 60 degrees off the normal fT is -0.5
        // and fA 0.25, so a size of 2 becomes 0.5, an alpha of 200 becomes 50 and the rotation is
        // an eighth of a turn.
        const float fA = fT * fT;
        if (pSize)
            pSize[0] = pSize[1] = (m_uFlags & FlagScaleSize) ? m_fSize * fA : m_fSize;
        if (pColour)
        {
            if (m_uFlags & FlagScaleAlpha)
                pColour->m_uAlpha = GlowScaledAlpha(m_oColour.m_uAlpha, fA);
            else
                *pColour = m_oColour;
        }
        if (pRotation)
            *pRotation = fA * GlowPi;
        // Applied last, on top of the attenuated values just written, so the jitter multiplies
        // this frame's size and not the previous one.
        if (bFlicker)
        {
            if (pColour)
                pColour->m_uAlpha = LowerAlpha(pColour->m_uAlpha);
            if (pSize)
                JitterSize(pSize);
        }
    }
}

void CGlowNodeFx::UpdateSingleSprite(const GfxVector3& a_rEye)
{
    CParticleGeometry* pGeometry = KFxSpriteGeometry(this);
    GfxParticleTank* pTank = GfxParticleTankGet(pGeometry->GetAtomic());
    const GfxMatrix oWorld = GetWorldTransform();
    // One glow for the whole node: its position is the node's and its normal the world right axis,
    // with the same sign rule as for single points.
    const float fT = GfxDot3(GlowUnitFrom(a_rEye, oWorld.m_vPos), oWorld.m_vRight);
    if (!(fT < 0.0f))
        return;
    const float fA = fT * fT;
    GfxMaterial* pMaterial = pGeometry->BlockMaterial();
    if (m_uFlags & FlagRotate)
        pTank->m_fRotation = fA * GlowPi;
    if (m_uFlags & FlagScaleSize)
        pTank->m_afSize[0] = pTank->m_afSize[1] = m_fSize * fA;
    if (m_uFlags & FlagScaleAlpha)
    {
        pTank->m_oColour = m_oColour;
        pTank->m_oColour.m_uAlpha = GlowScaledAlpha(m_oColour.m_uAlpha, fA);
        // The material carries the colour too and is kept equal to the tank's.
        if (pMaterial)
            pMaterial->m_oColour = pTank->m_oColour;
    }
    if (m_uFlags & FlagFlicker)
    {
        pTank->m_oColour.m_uAlpha = FlickerAlpha(m_oColour.m_uAlpha);
        if (pMaterial)
            pMaterial->m_oColour = pTank->m_oColour;
        pTank->m_afSize[0] = pTank->m_afSize[1] = m_fSize;
        JitterSize(pTank->m_afSize);
    }
    pTank->m_uChanged |= GfxTankWholeSize | GfxTankWholeColour | GfxTankWholeRotation;
}

void CGlowNodeFx::JitterSize(float* a_pSize) const
{
    // The chance is that of leaving the size alone: 0 jitters every time, and 1 practically never.
    if (float(KFxRand()) / 32767.0f < m_fSizeJitterChance)
        return;
    // Maps a draw of 0 to 1 + jitter and 32767 to 1 - jitter; with a jitter of 0.25 the factor
    // runs from 1.25 down to 0.75.
    const auto Factor = [this]() { return (1.0f - float(KFxRand()) * 2.0f / 32767.0f) * m_fSizeJitter + 1.0f; };
    const float fX = Factor();
    // With the flag set the second draw is skipped and the sprite keeps its proportions.
    const float fY = (m_uFlags & FlagOneJitterFactor) ? fX : Factor();
    a_pSize[0] *= fX;
    a_pSize[1] *= fY;
}

std::uint8_t CGlowNodeFx::FlickerAlpha(std::uint8_t a_uSource) const
{
    if (float(KFxRand()) / 32767.0f < m_fFlickerChance)
        return a_uSource;
    const int iRange = m_uFlickerRange;
    // The shift by 14 spreads the draw over twice the range, centred on the base. With base 100
    // and range 50, a draw of 0 gives 150, 16384 gives 100 and 32767 gives 51.
    return std::uint8_t(m_uFlickerBase + iRange - ((iRange * KFxRand()) >> 14));
}

std::uint8_t CGlowNodeFx::LowerAlpha(std::uint8_t a_uCurrent) const
{
    if (float(KFxRand()) / 32767.0f < m_fFlickerChance)
        return a_uCurrent;
    const int iRange = m_uFlickerRange;
    // Doubling and shifting by 15 gives the same spread as the shift by 14 in FlickerAlpha.
    const int iCandidate = m_uFlickerBase + iRange - ((iRange * 2 * KFxRand()) >> 15);
    // A candidate that is not below the current alpha leaves it unchanged: a candidate of 100
    // keeps a sprite at 80.
    if (iCandidate >= int(a_uCurrent))
        return a_uCurrent;
    return std::uint8_t(m_uFlickerBase + iRange - ((iRange * KFxRand()) >> 14));
}

void CGlowNodeFx::StartFx(std::uint32_t a_uPoint)
{
    // Asks for index + 1 entities so that the index used below exists. Traverse calls this for
    // each point on every drawn frame, so activation is requested repeatedly.
    if (m_bFailed || !SpawnFxEntitiesUpTo(std::size_t(a_uPoint) + 1, GetWorldTransform()))
        return;
    if (KFxEntity* pEntity = m_vEntities[a_uPoint])
        KFxRequestActivate(pEntity);
}

GfxMatrix CGlowNodeFx::GetFxTransform(const KFxEntity* a_pEntity)
{
    const int iIndex = a_pEntity ? FindFxEntityIndex(a_pEntity) : -1;
    // Also covers an entity whose index lies past the points, for instance after Clear has emptied
    // them.
    if (iIndex < 0 || std::size_t(iIndex) >= m_vPoints.size())
        return GetWorldTransform();
    GfxMatrix oTransform{};
    oTransform.m_vRight.x = oTransform.m_vUp.y = oTransform.m_vAt.z = 1.0f;
    oTransform.m_vPos = m_vPoints[std::size_t(iIndex)];
    if (std::size_t(iIndex) < m_vWorldNormals.size())
    {
        const GfxVector3& rNormal = m_vWorldNormals[std::size_t(iIndex)];
        // Compares the squared length, which avoids a root: a length of 1.000001 passes and
        // 1.00001 does not. Without a frame there is no up axis to build from, so the identity
        // axes stay.
        if (std::fabs(GfxDot3(rNormal, rNormal) - 1.0f) <= 3e-6f && m_pFrame)
        {
            GfxVector3 vRight = GlowCross(m_pFrame->m_oModel.m_vUp, rNormal);
            const float fLength = TableSqrt(GfxDot3(vRight, vRight));
            if (fLength > 0.0f)
                vRight = {vRight.x / fLength, vRight.y / fLength, vRight.z / fLength};
            oTransform.m_vAt = rNormal;
            oTransform.m_vRight = vRight;
            oTransform.m_vUp = GlowCross(vRight, rNormal);
        }
    }
    return oTransform;
}
