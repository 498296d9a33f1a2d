/*
 * Runs the visual and sound effects of the hero group: an expanding ring, a rising marker,
 * lightning strikes, an aura and a staged power-up. StepPowerUp watches the current player's
 * remaining power-up time and calls the start, run or stop routine as that time becomes positive,
 * stays so or runs out. RunPowerUp then moves through lightning, sparkles and halo, and through
 * fade and push after a level gain, with the phase kept as bits in m_uFxFlags. The ring and the
 * push drive the same bounding sphere, so FxPushGrowing decides which of them may change its
 * radius. Anything started through TakeFx and held in a member is replaced or ended through
 * FxRelease.
 */
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Heroes/KTrioFx.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Ui2d/CKNode2dFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t FlashClassWord = KMakeClassWord(12, 87);
// Child and geometry lists are walked at most this far.
constexpr int FxListLimit = 4096;
// The group sounds of the power-up.
constexpr int SoundNewLevel = 0;
constexpr int SoundLightningEnd = 2;
constexpr int SoundRandom = 3;
constexpr int SoundLightning = 4;
constexpr int SoundPushA = 5;
constexpr int SoundPushB = 6;

// A null pointer or an object of another type gives null, so the callers can pass loosely typed
// members and test only the result.
CSGLeaf* FxLeaf(IKBaseClass* a_pObject)
{
    return dynamic_cast<CSGLeaf*>(a_pObject);
}

IKBoundingVolume* FxVolume(IKBaseClass* a_pObject)
{
    return dynamic_cast<IKBoundingVolume*>(a_pObject);
}

// A missing volume counts as switched off, which lets callers skip a separate null test.
bool FxVolumeOn(const IKBoundingVolume* a_pVolume)
{
    return a_pVolume && (a_pVolume->m_uVolumeFlags & IKBoundingVolume::FlagPairs);
}

// A held instance that has ended is dropped; one still playing is stopped
// first.
void FxRelease(IKFx*& a_rpFx)
{
    if (a_rpFx && !a_rpFx->IsIdle())
        a_rpFx->Stop();
    a_rpFx = nullptr;
}

// A held instance that has ended is dropped (true while one still plays).
bool FxRunning(IKFx*& a_rpFx)
{
    if (a_rpFx && a_rpFx->IsIdle())
        a_rpFx = nullptr;
    return a_rpFx != nullptr;
}

void FxSetPoint(float (&a_rOut)[3], const KV3d& a_rPoint)
{
    a_rOut[0] = a_rPoint.x;
    a_rOut[1] = a_rPoint.y;
    a_rOut[2] = a_rPoint.z;
}

// The material colour of a node's geometries and of its children's.
void FxNodeColour(CSGLeaf* a_pLeaf, const GfxRGBA* a_pColour, const std::uint8_t* a_pAlpha)
{
    // Works on one node; the code below applies it to the leaf itself and to its direct children,
    // not to deeper descendants.
    const auto Paint = [&](CNode* a_pNode) {
        int iGeometries = 0;
        // The counter bounds the walk, so even a list that loops back on itself ends.
        for (CGeometry* g = a_pNode->m_pGeometries; g && iGeometries < FxListLimit; g = g->m_pNext, ++iGeometries)
        {
            const GfxAtomic* pAtomic = g->GetAtomic();
            const VoRovorive* pShape = pAtomic ? pAtomic->m_pGeometry : nullptr;
            if (!pShape || !pShape->m_oMaterials.m_ppMaterials)
                continue;
            for (std::int32_t i = 0; i < pShape->m_oMaterials.m_iCount; ++i)
                if (GfxMaterial* pMaterial = pShape->m_oMaterials.m_ppMaterials[i])
                {
                    // Colour goes in before alpha, so when both are given the separate alpha
                    // replaces the one inside the colour. With only alpha given, red, green and
                    // blue keep their values.
                    if (a_pColour)
                        pMaterial->m_oColour = *a_pColour;
                    if (a_pAlpha)
                        pMaterial->m_oColour.m_uAlpha = *a_pAlpha;
                }
        }
        KFxSyncNodeMaterialColour(a_pNode);
    };
    if (auto* pNode = dynamic_cast<CNode*>(a_pLeaf))
        Paint(pNode);
    auto* pBranch = dynamic_cast<CSGBranch*>(a_pLeaf);
    int iChildren = 0;
    for (CSGLeaf* p = pBranch ? pBranch->m_pFirstChild : nullptr; p && iChildren < FxListLimit; p = p->m_pNext, ++iChildren)
        if (auto* pNode = dynamic_cast<CNode*>(p))
            Paint(pNode);
}

void FxScrollChildren(IKBaseClass* a_pNode, const GfxMatrix* a_pMatrix)
{
    auto* pBranch = dynamic_cast<CSGBranch*>(a_pNode);
    int iChildren = 0;
    for (CSGLeaf* p = pBranch ? pBranch->m_pFirstChild : nullptr; p && iChildren < FxListLimit; p = p->m_pNext, ++iChildren)
        KMecaScrollNodeTextures(p, a_pMatrix);
}

// The local matrix of a node: identity rotation at a point.
void FxResetAt(CSGLeaf* a_pLeaf, const KV3d& a_rPoint)
{
    if (!a_pLeaf)
        return;
    // The whole local matrix is replaced, so any earlier scale or turn is lost. Callers that want
    // a scale must set it after this call, as the ring and the halo do.
    GfxMatrix m{};
    m.m_vRight = {1.0f, 0.0f, 0.0f};
    m.m_vUp = {0.0f, 1.0f, 0.0f};
    m.m_vAt = {0.0f, 0.0f, 1.0f};
    m.m_vPos = {a_rPoint.x, a_rPoint.y, a_rPoint.z};
    m.m_uFlags = GfxMatrixNormal | GfxMatrixOrthogonal;
    SetNodeMatrix(a_pLeaf, m);
}

// Moves toward the target from either side without passing it: 1.0 toward 2.0 by 0.3 gives 1.3,
// and 1.9 gives exactly 2.0. The step must not be negative, or the value would move away; both
// callers pass an absolute value. StepRisingMarker relies on landing on the exact target.
float FxClampStep(float a_fValue, float a_fTarget, float a_fStep)
{
    if (a_fValue < a_fTarget)
        return std::min(a_fValue + a_fStep, a_fTarget);
    return std::max(a_fValue - a_fStep, a_fTarget);
}

float FxWrapUnit(float a_fValue)
{
    // Offsets stay in [-1, 1]; a non-finite rate leaves them at 0.
    if (!std::isfinite(a_fValue))
        return 0.0f;
    // fmod keeps the sign, so 1.25 becomes 0.25 and -1.25 becomes -0.25. The whole turns dropped
    // here make no difference to a repeating texture.
    return std::fmod(a_fValue, 1.0f);
}

// The layer's callback is optional; without it the request is simply dropped.
void FxScreenLevel(float a_fLevel, float a_fSeconds)
{
    if (auto pfn = KGetLegacyGameLayer().m_pfnScreenLevel)
        pfn(a_fLevel, a_fSeconds);
}

void FxStopVibration()
{
    if (IKInputBridge* pBridge = KGetLegacyGameLayer().m_pInputBridge)
        pBridge->DropVibration();
}
} // namespace

// ------------------------------------------------------------------ setup

int CKGrpTrio::Prepare(int a_iKind)
{
    if (!IKGrpLeader::Prepare(a_iKind))
        return 0;
    // Texture matrices are set up only for the save kinds in this range; other kinds succeed here
    // with nothing more to do.
    if (a_iKind < KSaveLevel || a_iKind > KSaveGlobalLoc)
        return 1;
    // Matrices from an earlier pass are destroyed first, because the assignments below would
    // otherwise lose the only pointers to them.
    DestroyUvMatrices();
    m_pHaloUvMatrix = GfxMatrixCreate();
    m_pPowerUvMatrix = GfxMatrixCreate();
    // The halo's matrix goes to the children of its node, the power matrix to the node itself.
    // StepHalo and SetFadeValues later write their offsets into these two matrices.
    FxScrollChildren(m_pHaloNode, m_pHaloUvMatrix);
    if (auto* pNode = dynamic_cast<CSGMovable*>(m_pPowerNodeA))
        KMecaScrollNodeTextures(pNode, m_pPowerUvMatrix);
    return 1;
}

// Clearing each pointer makes a second call harmless and lets StepHalo and SetFadeValues skip the
// matrix by a null test.
void CKGrpTrio::DestroyUvMatrices()
{
    for (GfxMatrix** pp : {&m_pHaloUvMatrix, &m_pPowerUvMatrix})
    {
        if (*pp)
            GfxMatrixDestroy(*pp);
        *pp = nullptr;
    }
}

// Looks up the effect service on each call and returns an instance that has already been started,
// so callers must fill in the parameter record beforehand. The result is null when the pages, the
// service or an instance cannot be had, and the callers keep that null as "nothing playing".
IKFx* CKGrpTrio::TakeFx(std::uint32_t a_uClassWord, void* a_pParams)
{
    IKBaseClass* pObject = nullptr;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    auto* pService =
        pPages && pPages->FindObject(1, CKSrvFx::ClassId, 1, &pObject) ? dynamic_cast<CKSrvFx*>(pObject) : nullptr;
    IKFx* pFx = pService ? pService->AcquireFx(a_uClassWord, a_pParams) : nullptr;
    if (pFx)
        pFx->Start();
    return pFx;
}

// Forgets the state rather than winding it down: the two handles are cleared without Stop, and
// nodes and volumes are left as they are. StopPowerUp is the routine that ends a running power-up.
void CKGrpTrio::ResetEffects()
{
    m_bPowerRunning = 0;
    m_bPowerFadeOut = 0;
    m_pFlashStartFx = nullptr;
    m_pLightningPowerFx = nullptr;
    m_uFxFlags = 0;
    m_uPowerSeenA = m_uPowerSeenB = 0;
    m_oMarker = SRisingMarker{};
}

// Without a Torvik game manager or a current player the level is 0, which RunPowerUp never sees as
// a gain because its comparison is strictly greater.
std::uint32_t CKGrpTrio::PowerLevel() const
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    return pPlayer ? pPlayer->m_u8PowerLevel : 0;
}

// A missing manager or player reads as no time left, so StepPowerUp then ends a running power-up.
float CKGrpTrio::PowerUpTime() const
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    return pPlayer ? pPlayer->m_fPowerUpTime : 0.0f;
}

// The point the power-up effects are built around. FxOnLeader selects the leader's position;
// otherwise it is the ground point of hero 0. A missing hero gives the default vector. The step
// routines ask again on each call, so the effects follow a moving hero.
KV3d CKGrpTrio::PowerUpAnchor() const
{
    if (m_uFxFlags & FxOnLeader)
    {
        const IKHkTrio* pLeader = GetHero(m_u8Leader);
        return pLeader ? pLeader->m_vPosition : KV3d{};
    }
    const IKHkTrio* pFirst = GetHero(0);
    return pFirst ? pFirst->m_vGroundPoint : KV3d{};
}

float CKGrpTrio::GroundHeightUnder(const KV3d& a_rPoint) const
{
    // The ground the camera frames: the leader's last ground contact.
    const IKHkTrio* pLeader = GetHero(m_u8Leader);
    // The height comes from the leader's contact wherever a_rPoint lies; the point's own y is only
    // the fallback when there is no leader or no ground under him.
    if (pLeader && pLeader->m_oGround.m_iState < CSGroundContact::NoGround)
        return pLeader->m_oGround.m_vPoint.y;
    return a_rPoint.y;
}

// ------------------------------------------------------------------- ring

void CKGrpTrio::StartRing(const KV3d& a_rPoint, const SRingParams& a_rKind)
{
    // The parameters are copied because StepRing reads them on later ticks, after the caller's
    // object may be gone.
    m_oRing = a_rKind;
    IKBoundingVolume* pSphere = FxVolume(m_pRingSphere);
    if (!pSphere)
        return;
    // This equals one StepRing growth from radius 0. With a maximum of 4, a rate of 5 and a frame
    // of 0.02 the ring starts at 0.4.
    const float fRadius = m_oRing.m_fGrowthRate * m_oRing.m_fMaxRadius * m_fFrameDelta;
    pSphere->m_fRadius = fRadius;
    if (auto* pDynamic = dynamic_cast<CKDynamicBoundingSphere*>(pSphere))
        pDynamic->PlaceAt({a_rPoint.x, a_rPoint.y, a_rPoint.z});
    SetNodeMatrixPosition(pSphere, {a_rPoint.x, a_rPoint.y, a_rPoint.z});
    KMecaSwitchVolume(pSphere, true);
    if (CSGLeaf* pNode = FxLeaf(m_pRingNode))
    {
        // The reset must come before the scale, since it overwrites the whole matrix. The radius
        // scales x and z only, so the ring stays flat.
        FxResetAt(pNode, a_rPoint);
        SetNodeScale(pNode, fRadius, 1.0f, fRadius);
        KMecaShowNode(pNode, true);
        // Full white also restores the alpha that the fade at the end of an earlier ring had
        // lowered.
        const GfxRGBA oWhite{255, 255, 255, 255};
        FxNodeColour(pNode, &oWhite, nullptr);
    }
}

// Grows the ring by a share of the distance still missing, so it slows as it nears the maximum.
// The sphere holds the true radius and the node's matrix is rebuilt from it. Nothing happens while
// the sphere is off or while StepPush owns its radius.
void CKGrpTrio::StepRing(float a_fDelta)
{
    IKBoundingVolume* pSphere = FxVolume(m_pRingSphere);
    if (!FxVolumeOn(pSphere) || (m_uFxFlags & FxPushGrowing))
        return;
    // With a maximum of 4, a rate of 5 and a step of 0.02, a radius of 0.4 grows by 3.6 * 0.1 =
    // 0.36 to 0.76, and the next growth is smaller.
    const float fGrowth = (m_oRing.m_fMaxRadius - pSphere->m_fRadius) * m_oRing.m_fGrowthRate * a_fDelta;
    pSphere->m_fRadius += fGrowth;
    const float fRadius = pSphere->m_fRadius;
    CSGLeaf* pNode = FxLeaf(m_pRingNode);
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(pNode))
    {
        const GfxVector3 vPos = pMatrix->m_vPos;
        // The turn follows the growth, not the time, so the spin slows together with the
        // expansion. Reading the angle back with atan2 is unaffected by the scale, as both
        // components carry the same factor.
        const float fTurn = m_oRing.m_fTurnPerGrowth * fGrowth;
        // The scale is taken again from the radius: turn the unit rows, then
        // scale them.
        const float fAngle = std::atan2(pMatrix->m_vRight.z, pMatrix->m_vRight.x) - fTurn;
        const float c = std::cos(fAngle), s = std::sin(fAngle);
        pMatrix->m_vRight = {c * fRadius, 0.0f, s * fRadius};
        pMatrix->m_vUp = {0.0f, 1.0f, 0.0f};
        pMatrix->m_vAt = {-s * fRadius, 0.0f, c * fRadius};
        pMatrix->m_vPos = vPos;
        // The rows now have the radius as their length, so the matrix may no longer claim to be
        // normalised or orthogonal.
        pMatrix->m_uFlags &= ~(GfxMatrixNormal | GfxMatrixOrthogonal);
        KMecaNodeChanged(pNode);
    }
    // q is the progress toward the end radius; a zero end radius counts as finished and avoids the
    // division.
    const float fEnd = m_oRing.m_fMaxRadius - m_oRing.m_fEndMargin;
    const float q = fEnd != 0.0f ? fRadius / fEnd : 1.0f;
    if (q > 0.75f && pNode)
    {
        // Fades over the last quarter: q = 0.75 gives 255, 0.9 gives 102 and 1.0 gives 0. The
        // clamp comes before the cast because converting an out-of-range float to a byte is
        // undefined.
        const float fAlpha = (1.0f - q) * 255.0f * 4.0f;
        const std::uint8_t uAlpha = std::uint8_t(std::isfinite(fAlpha) ? std::clamp(fAlpha, 0.0f, 255.0f) : 0.0f);
        FxNodeColour(pNode, nullptr, &uAlpha);
    }
    // Without a margin the radius only approaches the maximum: the ring ends
    // once it has settled.
    if (fRadius > fEnd || !(std::fabs(fGrowth) >= RingSettled) || !std::isfinite(fRadius))
        StopRing();
}

// The volume is switched only if it is on, while the node is hidden in either case, so the call
// may be repeated.
void CKGrpTrio::StopRing()
{
    if (IKBoundingVolume* pSphere = FxVolume(m_pRingSphere); FxVolumeOn(pSphere))
        KMecaSwitchVolume(pSphere, false);
    KMecaShowNode(FxLeaf(m_pRingNode), false);
}

// --------------------------------------------------------- rising marker

void CKGrpTrio::StartRisingMarker(const KV3d& a_rPoint, float a_fAcceleration, float a_fStartSpeed, float a_fHoldTime,
                                  float a_fRiseHeight)
{
    CSGLeaf* pNode = FxLeaf(m_pMarkerNode);
    FxResetAt(pNode, a_rPoint);
    KMecaShowNode(pNode, true);
    SRisingMarker& r = m_oMarker;
    // The marker climbs from the given point to this height. StepRisingMarker treats a height
    // different from the target as "moving", so a rise of 0 goes straight to the hold.
    r.m_fTargetHeight = a_rPoint.y + a_fRiseHeight;
    r.m_fHeight = a_rPoint.y;
    r.m_fTopSpeed = 100.0f;
    r.m_fSpeed = a_fStartSpeed;
    r.m_fAcceleration = a_fAcceleration;
    r.m_fHoldTime = a_fHoldTime;
    r.m_fRiseHeight = a_fRiseHeight;
    r.m_bRising = 1;
    r.m_bFirstHold = 1;
    r.m_bActive = 1;
    KTrioPlaceFxAt(m_pMarkerFx, a_rPoint);
    KTrioStartFx(m_pMarkerFx);
}

// Runs the marker through climb, hold, descent and hiding. Movement continues while height and
// target differ; once they match, m_bRising tells whether the marker is at the top or has come
// down.
void CKGrpTrio::StepRisingMarker(float a_fDelta, float a_fNow)
{
    SRisingMarker& r = m_oMarker;
    if (!r.m_bActive)
        return;
    CSGLeaf* pNode = FxLeaf(m_pMarkerNode);
    if (r.m_fHeight != r.m_fTargetHeight)
    {
        // Speed is a magnitude in both directions; FxClampStep finds the direction from the
        // target, so the same positive acceleration serves the climb and the descent.
        r.m_fSpeed = std::min(r.m_fSpeed + r.m_fAcceleration * a_fDelta, r.m_fTopSpeed);
        r.m_fHeight = FxClampStep(r.m_fHeight, r.m_fTargetHeight, std::fabs(r.m_fSpeed * a_fDelta));
        if (GfxMatrix* pMatrix = KMecaNodeMatrix(pNode))
        {
            pMatrix->m_vPos.y = r.m_fHeight;
            KMecaNodeChanged(pNode);
        }
        return;
    }
    if (r.m_bRising)
    {
        // The hold is timed from the first step after arrival, not from the start of the climb, so
        // a slow climb does not shorten it.
        if (r.m_bFirstHold)
        {
            r.m_fHoldStart = a_fNow;
            r.m_bFirstHold = 0;
        }
        if (a_fNow - r.m_fHoldStart > r.m_fHoldTime)
        {
            // The extra 1.0 takes the marker below its starting point before it is hidden.
            // Starting at 2 with a rise of 3, it holds at 5 and then sinks to 1.
            r.m_fTargetHeight = r.m_fHeight - r.m_fRiseHeight - 1.0f;
            r.m_fTopSpeed = 100.0f;
            r.m_fSpeed = 0.0f;
            r.m_bRising = 0;
        }
        return;
    }
    KMecaShowNode(pNode, false);
    // The flags go back to their starting values and m_bActive is cleared, so later steps return
    // at once until the next start.
    r.m_bRising = 1;
    r.m_bFirstHold = 1;
    r.m_bActive = 0;
    KTrioStopFx(m_pMarkerFx);
}

// --------------------------------------------------- lightning and flash

void CKGrpTrio::Strike(CKLightningRecord& a_rDesc, IKFx*& a_rpFx, float a_fValue, const KV3d& a_rTarget)
{
    // The bolt is placed relative to the view, so it lands beside and in front of the target as
    // the player sees it. Without a camera the world origin stands in for the eye.
    const CKSrvCamera* pCamera = KGetCameraService();
    const GfxVector3 vEye = pCamera ? pCamera->m_oView.m_vEye : GfxVector3{0.0f, 0.0f, 0.0f};
    KV3d u{a_rTarget.x - vEye.x, a_rTarget.y - vEye.y, a_rTarget.z - vEye.z};
    V3dNormalize(u);
    // (3u) x (0, 1, 0): across the view, on the ground plane.
    KV3d v{-3.0f * u.z, 0.0f, 3.0f * u.x};
    V3dNormalize(v);
    // For random values from 0 to 32767, r1 lies in 0 to 2 and r2 in 0 to 0.5. The offset is then
    // up to 3 units to either side and 1.5 to 3 units toward the eye; r1 = 1.5 and r2 = 0.25 give
    // 1.5 across and 2.25 toward the eye.
    const float r1 = float(oRand()) / 32767.0f * 2.0f;
    const float r2 = float(oRand()) / 32767.0f * 0.5f;
    const KV3d s{a_rTarget.x + 3.0f * v.x * (r1 - 1.0f) + 3.0f * u.x * (r2 - 1.0f),
                 a_rTarget.y + 3.0f * v.y * (r1 - 1.0f) + 3.0f * u.y * (r2 - 1.0f),
                 a_rTarget.z + 3.0f * v.z * (r1 - 1.0f) + 3.0f * u.z * (r2 - 1.0f)};
    FxSetPoint(a_rDesc.m_afPointB, s);
    // The other end is 10 units straight above the struck point, so the bolt is vertical.
    FxSetPoint(a_rDesc.m_afPointA, {s.x, s.y + 10.0f, s.z});
    a_rDesc.m_uFlags = std::uint8_t((a_rDesc.m_uFlags | CKLightningRecord::FlagRandomStart |
                                     CKLightningRecord::FlagGivenPoints) &
                                    ~CKLightningRecord::FlagRandomOffsets);
    a_rDesc.m_fDuration = 2.0f;
    a_rDesc.m_fLength = 5.0f;
    a_rDesc.m_fWidthScale = a_fValue;
    // The previous bolt using this record is ended before a new instance is started on it.
    FxRelease(a_rpFx);
    a_rpFx = TakeFx(CKLightningObjectNodeFx::ClassWord, &a_rDesc);
}

// The A and B strikes have their own record and handle, so one can be started without cutting off
// the other.
void CKGrpTrio::StrikeLightningA(float a_fValue, const KV3d& a_rTarget)
{
    Strike(m_oLightningA, m_pLightningAFx, a_fValue, a_rTarget);
}

void CKGrpTrio::StrikeLightningB(float a_fValue, const KV3d& a_rTarget)
{
    Strike(m_oLightningB, m_pLightningBFx, a_fValue, a_rTarget);
}

// Uses the A record and handle, so it ends a bolt from StrikeLightningA. Unlike Strike it turns
// random offsets on and does not set the end points, which stay as the record last held them.
void CKGrpTrio::StartLightningAt(float a_fValue)
{
    CKLightningRecord& r = m_oLightningA;
    r.m_uFlags |= CKLightningRecord::FlagRandomStart | CKLightningRecord::FlagGivenPoints |
                  CKLightningRecord::FlagRandomOffsets;
    r.m_fDuration = 2.0f;
    r.m_fLength = 5.0f;
    r.m_fWidthScale = a_fValue;
    FxRelease(m_pLightningAFx);
    m_pLightningAFx = TakeFx(CKLightningObjectNodeFx::ClassWord, &r);
}

// The one argument sets both the size and the start height of the flash. Calling again while a
// flash plays replaces it.
void CKGrpTrio::StartActionFlash(float a_fTime)
{
    m_oFlashAction.m_fSize = a_fTime;
    m_oFlashAction.m_fStartHeight = a_fTime;
    FxRelease(m_pFlashActionFx);
    m_pFlashActionFx = TakeFx(FlashClassWord, &m_oFlashAction);
}

// ------------------------------------------------------------------- aura

void CKGrpTrio::UpdateAura(const GfxMatrix& a_rMatrix, int a_iPair, const KV3d& a_rPoint, bool a_bForced,
                           float a_fDelta)
{
    if (a_iPair != 0 && a_iPair != 1)
        return;
    // A forced aura takes precedence over the power-up scale, and 1.0 is the resting size. The
    // current and target scales are shared by both pairs, so each call, for either pair, moves the
    // scale one step further.
    m_fAuraTarget = a_bForced ? 2.0f : PowerUpTime() > 0.0f ? m_fPowerUpAuraScale : 1.0f;
    m_fAuraScale = FxClampStep(m_fAuraScale, m_fAuraTarget, std::fabs(m_fAuraRate * a_fDelta));
    const float afScale[2] = {m_fAuraScale * m_fAuraScaleA, m_fAuraScale * m_fAuraScaleB};
    for (int i = 0; i < 2; ++i)
    {
        // Pair 0 uses nodes 0 and 1, pair 1 uses nodes 2 and 3; the range check above keeps the
        // index within these four.
        auto* pNode = dynamic_cast<CSGMovable*>(m_apAuraNodes[2 * a_iPair + i]);
        if (!pNode || !KMecaNodeMatrix(pNode))
            continue;
        // Scaling starts from the caller's matrix each time, so the factor is not compounded from
        // call to call.
        GfxMatrix m = a_rMatrix;
        m.m_vPos = {a_rPoint.x, a_rPoint.y, a_rPoint.z};
        for (GfxVector3* pRow : {&m.m_vRight, &m.m_vUp, &m.m_vAt})
            *pRow = {pRow->x * afScale[i], pRow->y * afScale[i], pRow->z * afScale[i]};
        m.m_uFlags &= ~(GfxMatrixNormal | GfxMatrixOrthogonal);
        SetNodeMatrix(pNode, m);
    }
}

void CKGrpTrio::ShowAura(int a_iPair, bool a_bVisible)
{
    if (a_iPair != 0 && a_iPair != 1)
        return;
    KMecaShowNode(FxLeaf(m_apAuraNodes[2 * a_iPair]), a_bVisible);
    KMecaShowNode(FxLeaf(m_apAuraNodes[2 * a_iPair + 1]), a_bVisible);
}

void CKGrpTrio::ResetAura()
{
    ShowAura(0, true);
    m_fAuraTarget = 1.0f;
    m_fAuraRate = 0.5f;
    m_fAuraScale = 1.0f;
}

// --------------------------------------------------------------- power-up

void CKGrpTrio::StepPowerUp(float a_fDelta, float a_fNow)
{
    const bool bPositive = PowerUpTime() > 0.0f;
    // m_bPowerRunning remembers the previous state, so the start happens once per power-up. This
    // call returns afterwards, and RunPowerUp first runs on the next one.
    if (bPositive && !m_bPowerRunning)
    {
        m_bPowerRunning = 1;
        StartPowerUp();
        const CKHkTorvik* pFirst = dynamic_cast<const CKHkTorvik*>(GetHero(0));
        auto* pNodeC = FxLeaf(m_pPowerNodeC);
        auto* pUnder = pFirst ? dynamic_cast<CSGBranch*>(pFirst->m_pNode) : nullptr;
        // The node is moved under hero 0 so that it follows him. It is taken from its old parent
        // first, because a node has a single parent link; if it already hangs there nothing is
        // changed.
        if (pNodeC && pUnder && pNodeC->m_pParent != pUnder)
        {
            if (pNodeC->m_pParent)
                pNodeC->m_pParent->RemoveChild(pNodeC);
            pUnder->AddChild(pNodeC);
        }
        FxScreenLevel(100.0f / 255.0f, 0.0f);
        return;
    }
    if (bPositive)
        RunPowerUp(a_fDelta, a_fNow);
    else if (m_bPowerRunning)
    {
        StopPowerUp();
        m_bPowerRunning = 0;
    }
}

void CKGrpTrio::FilterPowerUp(bool a_bOn)
{
    auto* pFilter = dynamic_cast<IKFx*>(m_pScreenFilter);
    if (!pFilter)
        return;
    if (!a_bOn)
    {
        pFilter->Stop();
        return;
    }
    // The tint runs from clear to the level's two targets (the colour's
    // grey and its alpha, 0 to 1).
    const auto Byte = [](float a_f) {
        // Converts 0 to 1 into a byte by truncation, so 0.5 becomes 127. Values outside the range
        // are clamped and a non-finite one becomes 0.
        return std::uint8_t(std::isfinite(a_f) ? std::clamp(a_f * 255.0f, 0.0f, 255.0f) : 0.0f);
    };
    const std::uint8_t uGrey = Byte(m_fFilterTargetA);
    m_oPowerFilter.m_fSpeed = m_fFilterSpeed;
    m_oPowerFilter.m_oStart = {0, 0, 0, 0};
    m_oPowerFilter.m_oTarget = {uGrey, uGrey, uGrey, Byte(m_fFilterTargetB)};
    // The parameters are handed over before Start so that the filter begins with the new tint.
    pFilter->SetParams(&m_oPowerFilter);
    pFilter->Start();
}

// The filter is used only when the effects are not on the leader, and StopPowerUp makes the same
// test. FxOnLeader must therefore keep its value during a power-up, or the filter would be left
// on.
void CKGrpTrio::StartPowerUp()
{
    m_fPowerLightningLeft = m_fPowerLightningTime;
    if (!(m_uFxFlags & FxOnLeader))
        FilterPowerUp(true);
    FxRelease(m_pFlashStartFx);
    m_pFlashStartFx = TakeFx(FlashClassWord, &m_oFlashStart);
    StartPowerLightning();
    // Level 1 counts as already handled, so RunPowerUp plays the level-gain sequence only from
    // level 2 upward.
    m_uPowerSeenA = m_uPowerSeenB = 1;
    // The bit is set only if an instance was obtained. Otherwise RunPowerUp skips the lightning
    // phase and goes straight on to its later steps.
    m_uFxFlags = m_pLightningPowerFx ? (m_uFxFlags | FxPowerLightning) : (m_uFxFlags & ~FxPowerLightning);
}

// Writes the bolt's two ends into the record: one at the hero's reference node, the other
// vertically below it, 1 unit above the ground. Called again while the bolt plays, so the ends
// keep up with the hero.
void CKGrpTrio::PlacePowerLightning()
{
    const CKHkTorvik* pFirst = dynamic_cast<const CKHkTorvik*>(GetHero(0));
    const KV3d vEnd = KMecaNodePosition(pFirst ? dynamic_cast<CSGMovable*>(pFirst->GetTorvikRefG()) : nullptr);
    FxSetPoint(m_oLightningPower.m_afPointB, vEnd);
    FxSetPoint(m_oLightningPower.m_afPointA, {vEnd.x, GroundHeightUnder(vEnd) + 1.0f, vEnd.z});
}

void CKGrpTrio::StartPowerLightning()
{
    PlacePowerLightning();
    // The low three bits are replaced and the others kept: 0x0F becomes 0x0B.
    m_oLightningPower.m_uFlags = std::uint8_t((m_oLightningPower.m_uFlags & ~0x7u) | 0x3u);
    FxRelease(m_pLightningPowerFx);
    m_pLightningPowerFx = TakeFx(CKLightningObjectNodeFx::ClassWord, &m_oLightningPower);
    PlayGroupSound(SoundLightning);
}

// While time is left the bolt follows the hero, and one that has ended is started again with its
// sound. The first call that finds no time left ends the phase; clearing the flag keeps this
// closing part from running twice.
void CKGrpTrio::StepPowerLightning(float a_fDelta)
{
    if (m_fPowerLightningLeft > 0.0f)
    {
        if (FxRunning(m_pLightningPowerFx))
            PlacePowerLightning();
        else
            StartPowerLightning();
        m_fPowerLightningLeft -= a_fDelta;
        return;
    }
    m_uFxFlags &= ~FxPowerLightning;
    FxRelease(m_pLightningPowerFx);
    // Starting at step 1 leaves out the first delay, so two bursts follow the lightning instead of
    // the three that StepFade asks for with step 0.
    StartSparkles(1);
    if (CKSrvCamera* pCamera = KGetCameraService())
        pCamera->RequestShake(m_fShakeA, m_fShakeB, m_iShakeCount, m_fShakeD, m_fShakeE);
    KTrioStartFx(m_pPowerNodeB);
    ResetAura();
    PlayGroupSound(SoundNewLevel);
    PlayGroupSound(SoundLightningEnd);
}

void CKGrpTrio::StartSparkles(int a_iStep)
{
    const KV3d a = PowerUpAnchor();
    KTrioPlaceFxAt(m_pSparkleFx, {a.x, a.y + 0.8f, a.z});
    KTrioStartFx(m_pSparkleFx);
    // This flash is not held in a member, so StopPowerUp does not end it.
    if (IKFx* pFlash = TakeFx(FlashClassWord, &m_oFlashSparkle))
        (void)pFlash;
    m_iSparkleStep = a_iStep;
    // Two delays for three bursts: the step after the last has none.
    m_fSparkleCountdown = a_iStep >= 0 && a_iStep < 2 ? m_afSparkleDelay[a_iStep] : 0.0f;
    // Clearing the done bits lets StepSparkles work again after an earlier series.
    m_uFxFlags &= ~(FxSparklesEnded | FxSparklesDone);
}

// Waits out the delay while the emitter follows the anchor, then fires the next burst. From step
// 0, bursts 1 and 2 come after the two delays, and the call after the last burst moves to step 3
// and ends the series.
void CKGrpTrio::StepSparkles(float a_fDelta)
{
    if (m_uFxFlags & FxSparklesDone)
        return;
    const KV3d a = PowerUpAnchor();
    if (m_fSparkleCountdown > 0.0f)
    {
        KTrioPlaceFxAt(m_pSparkleFx, {a.x, a.y + 0.8f, a.z});
        m_fSparkleCountdown -= a_fDelta;
        return;
    }
    ++m_iSparkleStep;
    if (m_iSparkleStep >= 3)
    {
        // The step stays at 3 because StepHalo waits for exactly this value before it removes the
        // halo.
        m_iSparkleStep = 3;
        m_uFxFlags |= FxSparklesDone | FxSparklesEnded;
        return;
    }
    KTrioPlaceFxAt(m_pSparkleFx, {a.x, a.y + 0.8f, a.z});
    KTrioStartFx(m_pSparkleFx);
    m_fSparkleCountdown = m_iSparkleStep < 2 ? m_afSparkleDelay[m_iSparkleStep] : 0.0f;
}

void CKGrpTrio::StartHalo()
{
    const KV3d a = PowerUpAnchor();
    KTrioPlaceFxAt(m_pDiscA, {a.x, a.y + 0.5f, a.z});
    KTrioPlaceFxAt(m_pDiscB, {a.x, GroundHeightUnder(a), a.z});
    KTrioStartFx(m_pDiscA);
    KTrioStartFx(m_pDiscB);
    CSGLeaf* pHalo = FxLeaf(m_pHaloNode);
    KMecaShowNode(pHalo, true);
    m_fHaloWidth = m_fHaloStartWidth;
    m_fHaloHeight = 1.0f;
    // The reset clears any old scale, so it has to come before SetNodeScale.
    FxResetAt(pHalo, {a.x, a.y - 1.0f, a.z});
    SetNodeScale(pHalo, m_fHaloWidth, m_fHaloHeight, m_fHaloWidth);
    // Clearing these bits sends StepHalo back to its first phase, the narrowing.
    m_uFxFlags &= ~(FxHaloNarrow | FxHaloTall | FxHaloDone);
    m_fHaloFadeTimer = m_fHaloFadeDelay;
    m_u8HaloAlphaNow = m_u8HaloAlpha;
    FxNodeColour(pHalo, nullptr, &m_u8HaloAlphaNow);
}

void CKGrpTrio::StepHalo(float a_fDelta, float a_fDirection, float)
{
    CSGLeaf* pHalo = FxLeaf(m_pHaloNode);
    // A direction of 1 subtracts the rates and -1 adds them, which reverses the scroll while
    // m_bPowerFadeOut is set.
    for (int i = 0; i < 2; ++i)
        m_afHaloUv[i] = FxWrapUnit(m_afHaloUv[i] + m_afHaloUvRate[i] * (-a_fDirection * a_fDelta));
    if (m_pHaloUvMatrix)
    {
        m_pHaloUvMatrix->m_vPos = {m_afHaloUv[0], m_afHaloUv[1], 0.0f};
        // A matrix that carries an offset is not the identity, and with the flag still set the
        // offset could be ignored.
        m_pHaloUvMatrix->m_uFlags &= ~GfxMatrixIdentity;
    }
    // The halo narrows to its minimum width first, then grows in height, then waits and fades.
    // Each phase opens the next through a flag.
    if (m_fHaloWidth > m_fHaloMinWidth)
        m_fHaloWidth -= m_fHaloShrinkRate * a_fDelta;
    else
    {
        m_fHaloWidth = m_fHaloMinWidth;
        m_uFxFlags |= FxHaloNarrow;
    }
    const KV3d a = PowerUpAnchor();
    const float fAbove = a.y - GroundHeightUnder(a);
    if ((m_uFxFlags & FxHaloNarrow) && !(m_uFxFlags & FxHaloTall))
    {
        // Growth stops at 1.2 times the anchor's height above the ground and the height then jumps
        // to 1.5 times it. For an anchor 2 units up it grows to 2.4 and is set to 3.0.
        if (m_fHaloHeight < 1.2f * fAbove)
            m_fHaloHeight += m_fHaloGrowRate * a_fDelta;
        else
        {
            m_fHaloHeight = 1.5f * fAbove;
            m_uFxFlags |= FxHaloTall;
        }
    }
    SetNodeScale(pHalo, m_fHaloWidth, m_fHaloHeight, m_fHaloWidth);
    if ((m_uFxFlags & FxHaloNarrow) && (m_uFxFlags & FxHaloTall))
    {
        if (m_fHaloFadeTimer > 0.0f)
            m_fHaloFadeTimer -= a_fDelta;
        else
        {
            const float fDrop = m_fHaloFadeRate * a_fDelta;
            // The drop is clamped before the cast to int, and a non-finite one clears the alpha at
            // once. A rate of 200 with a step of 0.05 takes off 10.
            const int iDrop = std::isfinite(fDrop) ? int(std::clamp(fDrop, 0.0f, 255.0f)) : 255;
            m_u8HaloAlphaNow = std::uint8_t(std::max(0, int(m_u8HaloAlphaNow) - iDrop));
            FxNodeColour(pHalo, nullptr, &m_u8HaloAlphaNow);
        }
        // An invisible halo is kept until the sparkles have also reached their last step, so the
        // discs are not stopped while bursts are still due.
        if (m_u8HaloAlphaNow == 0 && m_iSparkleStep == 3)
        {
            KTrioStopFx(m_pDiscA);
            KTrioStopFx(m_pDiscB);
            KMecaShowNode(pHalo, false);
            m_uFxFlags |= FxHaloDone;
        }
    }
}

// The values are kept in members as well as in the matrix, because StepFade tests them and must
// work even without a matrix.
void CKGrpTrio::SetFadeValues(float a_fA, float a_fB)
{
    m_fFadeValueA = a_fA;
    m_fFadeValueB = a_fB;
    if (m_pPowerUvMatrix)
    {
        m_pPowerUvMatrix->m_vPos = {a_fA, a_fB, 0.0f};
        m_pPowerUvMatrix->m_uFlags &= ~GfxMatrixIdentity;
    }
}

void CKGrpTrio::StepFade(float a_fDelta)
{
    // Rises quickly and levels off toward 1, keeping the sign of x: 0.1 gives about 0.63 and 0.3
    // about 0.95.
    const auto Curve = [](float x) { return std::copysign(1.0f - std::exp(-10.0f * std::fabs(x)), x); };
    if (!(m_uFxFlags & FxFadeSecondHalf))
    {
        m_fFadeTime += a_fDelta;
        const float c = Curve(m_fFadeTime);
        SetFadeValues(m_fFadeBaseA + c * m_fFadeAmplitudeA, m_fFadeBaseB + c * m_fFadeAmplitudeB);
        // The curve only approaches its limit, so 0.02 short of the amplitude counts as arrived.
        // With a base of 0 and an amplitude of 1 that is after about 0.39 of fade time. Value A is
        // then set to the amplitude itself.
        if (m_fFadeValueA > m_fFadeAmplitudeA - 0.02f)
        {
            m_uFxFlags |= FxFadeSecondHalf;
            SetFadeValues(m_fFadeAmplitudeA, m_fFadeValueB);
            m_fFadeTime = m_fPowerFadeBack;
            FxScreenLevel(1.0f, 0.3f);
        }
        return;
    }
    m_fFadeTime -= a_fDelta;
    const float c = Curve(m_fFadeTime);
    SetFadeValues(m_fFadeBaseA + c * m_fFadeAmplitudeA, m_fFadeBaseB + c * m_fFadeAmplitudeB);
    if (std::fabs(m_fFadeValueA - m_fFadeBaseA) < 0.02f)
    {
        // With this bit set RunPowerUp stops calling StepFade and turns to StepPush, which needs
        // the FxPushGrowing bit that StartPush sets here.
        m_uFxFlags |= FxFadeDone;
        PlayGroupSound(SoundPushB);
        PlayGroupSound(SoundPushA);
        StartPush();
        StartSparkles(0);
        // Cleared along with the release below; with the bit still set RunPowerUp would start the
        // lightning again.
        m_uFxFlags &= ~FxRelight;
        FxRelease(m_pLightningPowerFx);
        FxScreenLevel(100.0f / 255.0f, 0.0f);
    }
}

void CKGrpTrio::StartPush()
{
    if (CKSrvCamera* pCamera = KGetCameraService())
        pCamera->RequestShake(m_fShakeA, m_fShakeB, m_iShakeCount, m_fShakeD, m_fShakeD + 0.5f);
    m_fPushRadius = 0.05f;
    // Set before the sphere is looked up, so the push runs its full course even without one and
    // StepPush still reaches the end that marks the level as done.
    m_uFxFlags |= FxPushGrowing;
    IKBoundingVolume* pSphere = FxVolume(m_pRingSphere);
    if (!pSphere)
        return;
    const KV3d a = PowerUpAnchor();
    pSphere->m_fRadius = m_fPushRadius;
    if (auto* pDynamic = dynamic_cast<CKDynamicBoundingSphere*>(pSphere))
        pDynamic->PlaceAt({a.x, a.y, a.z});
    SetNodeMatrixPosition(pSphere, {a.x, a.y, a.z});
    KMecaSwitchVolume(pSphere, true);
}

void CKGrpTrio::StepPush(float a_fDelta)
{
    IKBoundingVolume* pSphere = FxVolume(m_pRingSphere);
    // The radius grows by a fixed rate, unlike the ring's slowing growth, and the sphere is moved
    // to the anchor on each step.
    if (m_fPushRadius < m_fPushMaxRadius)
    {
        m_fPushRadius += m_fPushRate * a_fDelta;
        if (pSphere)
        {
            const KV3d a = PowerUpAnchor();
            pSphere->m_fRadius = m_fPushRadius;
            SetNodeMatrixPosition(pSphere, {a.x, a.y, a.z});
        }
        if (m_fPushRadius < m_fPushMaxRadius)
            return;
    }
    m_uFxFlags &= ~FxPushGrowing;
    if (FxVolumeOn(pSphere))
        KMecaSwitchVolume(pSphere, false);
    m_bPowerFadeOut = 0;
    // Marking the level as finished closes the level-gain branch in RunPowerUp until the level
    // rises again.
    m_uPowerSeenA = PowerLevel();
}

void CKGrpTrio::RunPowerUp(float a_fDelta, float a_fNow)
{
    const std::uint32_t uLevel = PowerLevel();
    // Two marks track a gain: m_uPowerSeenB is the level whose sequence has been started,
    // m_uPowerSeenA the one whose sequence is complete. Going from 1 to 2, the first call sets B
    // to 2 and starts halo and lightning, later calls step the fade and then the push, and the end
    // of the push sets A to 2.
    if (uLevel > m_uPowerSeenA)
    {
        if (uLevel > m_uPowerSeenB)
        {
            m_uFxFlags &= ~FxPowerLightning;
            FxRelease(m_pLightningPowerFx);
            m_uPowerSeenB = uLevel;
            m_bPowerFadeOut = 1;
            StartHalo();
            m_fPowerLightningLeft = m_fPowerLightningTime;
            StartPowerLightning();
            if (m_pLightningPowerFx)
                m_uFxFlags |= FxPowerLightning;
            m_uFxFlags |= FxRelight;
            PlayGroupSound(SoundNewLevel);
            // The fade bits left from an earlier gain must go, or StepFade would be skipped or
            // would begin in its second half.
            m_uFxFlags &= ~(FxFadeSecondHalf | FxFadeDone | FxFadeRestarted);
            m_uFxFlags |= FxFadeRestarted;
            m_fFadeTime = 0.0f;
        }
        else if (!(m_uFxFlags & FxFadeDone))
            StepFade(a_fDelta);
        else if (m_uFxFlags & FxPushGrowing)
            StepPush(a_fDelta);
    }
    // The lightning phase holds back everything below, while the fade above has already been
    // stepped. Because of the return, sparkles and halo begin on the call after the phase ends.
    if (m_uFxFlags & FxPowerLightning)
    {
        StepPowerLightning(a_fDelta);
        return;
    }
    StepSparkles(a_fDelta);
    if (!(m_uFxFlags & FxHaloDone))
        StepHalo(a_fDelta, m_bPowerFadeOut ? -1.0f : 1.0f, a_fNow);
    const KV3d a = PowerUpAnchor();
    KTrioPlaceFxAt(m_pDiscA, {a.x, a.y + 0.5f, a.z});
    KTrioPlaceFxAt(m_pDiscB, {a.x, GroundHeightUnder(a), a.z});
    m_fPowerNodeCTimer += a_fDelta;
    // A period of zero or less turns the repeat off.
    if (m_fPowerNodeCPeriod > 0.0f && m_fPowerNodeCTimer >= m_fPowerNodeCPeriod)
    {
        m_fPowerNodeCTimer = 0.0f;
        KTrioStartFx(m_pPowerNodeC);
    }
    m_fPowerSoundTimer -= a_fDelta;
    if (m_fPowerSoundTimer <= 0.0f)
    {
        PlayGroupSound(SoundRandom);
        // The next wait is a random part of m_fPowerSoundDelay, from none to the full length.
        m_fPowerSoundTimer = float(oRand()) / 32767.0f * m_fPowerSoundDelay;
    }
    KMecaShowNode(FxLeaf(m_pPowerNodeA), true);
    KTrioStartFx(m_pPowerNodeA);
    // A bolt still playing is kept on the hero; one that has ended is renewed only while FxRelight
    // is set, from the level gain to the end of the fade.
    if (FxRunning(m_pLightningPowerFx))
        PlacePowerLightning();
    else if (m_uFxFlags & FxRelight)
        StartPowerLightning();
}

// Can be reached in any phase, so it ends the parts of each of them: lightning, halo, discs, push
// and fade.
void CKGrpTrio::StopPowerUp()
{
    FxRelease(m_pFlashStartFx);
    FxRelease(m_pLightningPowerFx);
    m_uFxFlags &= ~FxPowerLightning;
    KMecaShowNode(FxLeaf(m_pHaloNode), false);
    KTrioStopFx(m_pDiscA);
    KTrioStopFx(m_pDiscB);
    // The bit is cleared even when the sphere is off or missing, since StepRing does nothing while
    // it is set.
    m_uFxFlags &= ~FxPushGrowing;
    if (IKBoundingVolume* pSphere = FxVolume(m_pRingSphere); FxVolumeOn(pSphere))
        KMecaSwitchVolume(pSphere, false);
    m_bPowerFadeOut = 0;
    m_uPowerSeenA = PowerLevel();
    KTrioStopFx(m_pPowerNodeB);
    // Puts the scrolling texture back to its base offset, which a fade cut short would have left
    // elsewhere.
    SetFadeValues(m_fFadeBaseA, m_fFadeBaseB);
    m_uFxFlags &= ~(FxFadeDone | FxFadeRestarted);
    if (!(m_uFxFlags & FxOnLeader))
        FilterPowerUp(false);
    m_uFxFlags &= ~FxRelight;
    // The power-up's loop is the random sound of the list.
    const auto* pList = dynamic_cast<const CKSoundDictionaryID*>(m_pSoundList);
    auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    // The sound is stopped only if the list is a sound dictionary, it has an entry at this index
    // and the sound manager is found.
    if (CSSoundObject* pSound = pList ? pList->GetObject(SoundRandom) : nullptr; pSound && pManager)
        pManager->StopSound(pSound);
    FxStopVibration();
}
