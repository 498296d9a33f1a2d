#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <cmath>

namespace
{
constexpr std::uint32_t TrailBit(int a_iBit)
{
    return 1u << a_iBit;
}

// Ground flags: water, and ground that keeps marks.
constexpr std::uint16_t TrailWater = 1u << 1;
constexpr std::uint16_t TrailMarked = 1u << 5;
// Below this speed a head does not move its trail on.
constexpr float TrailSlowSpeed = 0.8f;
// Faster than this into deep water on foot splashes.
constexpr float TrailSplashSpeed = 2.6f;
// A node's child list is level data: walked no further than this.
constexpr int TrailChildLimit = 4096;

// The wake head kinds the hero writes.
enum : std::uint8_t
{
    HeadEnterSlow = 1,
    HeadStill = 2,
    HeadSwim = 3,
    HeadEnterFast = 4,
    HeadEnterBoosted = 5,
    HeadEnterDeep = 6,
    HeadWade = 7,
    HeadMark = 8,
};

GfxVector3 TrailVector(const KV3d& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}

// The first material of the node's first geometry (none without one).
GfxMaterial* TrailFirstMaterial(CNode* a_pNode)
{
    CGeometry* pGeometry = a_pNode ? a_pNode->m_pGeometries : nullptr;
    const GfxAtomic* pAtomic = pGeometry ? pGeometry->GetAtomic() : nullptr;
    const VoRovorive* pShape = pAtomic ? pAtomic->m_pGeometry : nullptr;
    if (!pShape || !pShape->m_oMaterials.m_ppMaterials || pShape->m_oMaterials.m_iCount <= 0)
        return nullptr;
    return pShape->m_oMaterials.m_ppMaterials[0];
}
} // namespace

void IKHkTrio::FallOnly()
{
    FollowCarrier();
    const KV3d vOld = m_vPosition;
    KV3d vEnd = m_vPosition;
    vEnd.y += IntegrateVertical();
    TestGroundUnderMove(vEnd, vOld, m_oGround.m_pMesh, false);
    m_vPosition = vEnd;
    ApplyToNode();
}

void IKHkTrio::ReleaseTrails()
{
    CKHkWaterFx::ReturnWake(&m_pMarkTrail);
    CKHkWaterFx::ReturnWake(&m_pWakeTrail);
}

void IKHkTrio::UpdateTrails()
{
    // Only a hero the scene drew this frame leaves marks.
    if (!m_pNode || m_pNode->m_uStamp != KSceneFrameCounter())
    {
        ReleaseTrails();
        return;
    }
    auto* pPool = dynamic_cast<CKHkWaterFx*>(m_pTrailSource);
    const ICollisionMesh* pGround = m_oGround.m_iState < CSGroundContact::NoGround ? m_oGround.m_pMesh : nullptr;
    if (!pGround || !pPool)
        return;

    const float fDelta = FrameDelta();
    const float fStep = std::sqrt(m_vFrameStep.x * m_vFrameStep.x + m_vFrameStep.y * m_vFrameStep.y +
                                  m_vFrameStep.z * m_vFrameStep.z);
    const float v = fDelta > 0.0f && std::isfinite(fStep / fDelta) ? fStep / fDelta : 0.0f;
    const KV3d vContact = GetGroundPointInWorld(m_oGround);
    // A water ground's surface is its reference height (its triangles are
    // the bed); any other ground's is where the hero stands on it.
    const auto* pSurface = dynamic_cast<const CGround*>(pGround);
    const float fSurface =
        pSurface && (pGround->m_uGroundFlags & TrailWater) ? pSurface->m_fReferenceHeight : vContact.y;
    const GfxVector3 P{vContact.x, fSurface, vContact.z};
    const GfxVector3 D{m_vFacing.x, 0.0f, m_vFacing.z};
    const GfxVector3 Up{0.0f, 1.0f, 0.0f};
    const std::uint8_t uFight = m_oFightStates.m_uCurrent;
    const bool bWhirl = uFight == 9 || uFight == 10;
    const bool bAirborne = GetAirState() != 0;
    const int iHero = GetHeroIndex();

    // The mark trail (never the dog's).
    if (pGround->m_uGroundFlags & TrailMarked)
    {
        if (!m_pMarkTrail && iHero < 2)
            pPool->BorrowWake(m_fCollisionRadius, &m_pMarkTrail, iHero);
        if (m_pMarkTrail)
        {
            if (bWhirl || bAirborne)
                pPool->UpdateWake(*m_pMarkTrail, P, D, Up, 0.0f, m_fTrailWidth, HeadStill);
            else
                pPool->UpdateWake(*m_pMarkTrail, P, D, Up, m_fSpeed < TrailSlowSpeed ? 0.0f : v, m_fTrailWidth,
                                  HeadMark);
        }
    }
    else
        CKHkWaterFx::ReturnWake(&m_pMarkTrail);

    // The wake.
    if (!(pGround->m_uGroundFlags & TrailWater))
    {
        CKHkWaterFx::ReturnWake(&m_pWakeTrail);
        return;
    }
    if (!m_pWakeTrail)
        pPool->BorrowWake(m_fCollisionRadius, &m_pWakeTrail, iHero);
    if (!m_pWakeTrail)
        return;

    // Splashes: into deep water on foot, fast; out of it in the air, half
    // as wide.
    const int iMode = GetControlMode();
    const bool bDeep = (m_u32Fight & TrailBit(2)) != 0;
    const bool bWasDeep = (m_u32Fight & TrailBit(3)) != 0;
    if ((iMode == 0 || iMode == 1) && bDeep && !bWasDeep && v > TrailSplashSpeed)
    {
        pPool->StartSplash(m_fTrailWidth, P);
        m_u32Misc |= TrailBit(4);
    }
    else if (!bDeep && bWasDeep && bAirborne)
        pPool->StartSplash(m_fTrailWidth * 0.5f, P);

    KSWaterWake& rWake = *m_pWakeTrail;
    if (m_uWaterFlags & TrailBit(1))
    {
        const auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
        const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
        if (fSurface - m_vPosition.y > 1.0f)
            pPool->UpdateWake(rWake, P, D, Up, 0.0f, m_fTrailWidth, HeadEnterDeep);
        else if (pPlayer && pPlayer->m_fPowerUpTime > 0.0f)
            pPool->UpdateWake(rWake, P, D, Up, v, m_fTrailWidth, HeadEnterBoosted);
        else if (v < TrailSlowSpeed)
            pPool->UpdateWake(rWake, P, D, Up, 0.0f, m_fTrailWidth, HeadEnterSlow);
        else
            pPool->UpdateWake(rWake, P, D, Up, v, m_fTrailWidth, HeadEnterFast);
    }
    else if (bWhirl || bAirborne)
        pPool->UpdateWake(rWake, P, D, Up, 0.0f, m_fTrailWidth, HeadStill);
    else if (bDeep)
        pPool->UpdateWake(rWake, P, D, Up, v, m_fTrailWidth, HeadSwim);
    else
    {
        // Wading: the ripple at the feet along the ground, then the still
        // head on the surface.
        if (m_fSpeed >= TrailSlowSpeed)
            pPool->UpdateWake(rWake, TrailVector(vContact), D, TrailVector(GetGroundNormalInWorld(m_oGround)), v,
                              m_fTrailWidth, HeadWade);
        pPool->UpdateWake(rWake, P, D, Up, 0.0f, m_fTrailWidth, HeadStill);
    }
}

void IKHkTrio::SetChildrenAlpha(CSGLeaf* a_pNode, std::uint8_t a_uAlpha)
{
    auto* pBranch = dynamic_cast<CSGBranch*>(a_pNode);
    int iChildren = 0;
    for (CSGLeaf* p = pBranch ? pBranch->m_pFirstChild : nullptr; p && iChildren < TrailChildLimit;
         p = p->m_pNext, ++iChildren)
    {
        auto* pChild = dynamic_cast<CNode*>(p);
        GfxMaterial* pMaterial = TrailFirstMaterial(pChild);
        if (!pMaterial)
            continue;
        pMaterial->m_oColour = GfxRGBA{255, 255, 255, a_uAlpha};
        KFxSyncNodeMaterialColour(pChild);
    }
}
