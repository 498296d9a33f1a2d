/*
 * Brackets a hero's frame. PreUpdate resets per-frame values, works out the body height, the
 * button gate and the flag bits that later steps read, and sizes the collision volumes through
 * PlaceBodyVolumes. PostUpdate then saves some current bits as previous ones and clears the
 * one-frame flags, so it must come after all code that reads them. The wall flag and the shadow
 * are switched separately, on request.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::uint32_t FrameBit(int a_iBit)
{
    return 1u << a_iBit;
}

bool IsOneOf(std::uint8_t a_uState, std::initializer_list<std::uint8_t> a_oStates)
{
    for (const std::uint8_t u : a_oStates)
        if (u == a_uState)
            return true;
    return false;
}
} // namespace

void IKHkTrio::PreUpdate()
{
    m_fDamageCooldown -= FrameDelta();
    m_fFrameHeight = m_fCollisionHeight;
    const int iMode = GetControlMode();
    if (GetHeroIndex() < 2 && GetAirState() != 0 && iMode <= 1)
        if (const auto* pHeight = dynamic_cast<const CSGMovable*>(m_pHeightNode))
        {
            const float fAbove = pHeight->GetPosition().y - m_vPosition.y;
            // The height node can only raise the body height, never lower it below the collision
            // height. A NaN or infinite position is ignored so that it cannot reach the volumes.
            if (std::isfinite(fAbove))
                m_fFrameHeight = std::max(m_fFrameHeight, fAbove);
        }
    m_vExternalStep = KV3d{};
    // Copies the six bits 16-21 to 22-27 as the previous value: a 5 in the lower field reads as 5
    // in the upper one until the next frame.
    m_u32Fight = (m_u32Fight & ~(0x3Fu << 22)) | (((m_u32Fight >> 16) & 0x3Fu) << 22);
    if (m_pTarget && m_pTarget->m_pNode)
    {
        const GfxVector3 vTarget = m_pTarget->m_pNode->GetPosition();
        m_vToTarget = {vTarget.x - m_vPosition.x, vTarget.y - m_vPosition.y, vTarget.z - m_vPosition.z};
    }

    // The button gate.
    bool bCount = iMode != 8 && iMode != 9 && !(m_u32Action & FrameBit(6)) && !(m_u32Move & FrameBit(7)) &&
                  (!(m_u32Move & FrameBit(2)) || IsFollower());
    bCount = bCount && !IsOneOf(m_oSpecialStates.m_uCurrent, {2, 4, 9, 10, 11, 13, 15}) &&
             !IsOneOf(m_oTrackerStates.m_uCurrent, {1, 2, 3, 8, 9, 12, 13, 14}) &&
             !IsOneOf(m_oFightStates.m_uCurrent, {7, 8, 9, 10, 12});
    // The bit has the opposite sense of bCount: set means the gate is closed.
    m_u32Move = bCount ? m_u32Move & ~FrameBit(12) : m_u32Move | FrameBit(12);

    const std::uint32_t uLandBits = FrameBit(17) | FrameBit(18) | FrameBit(19);
    if (IsFollower() && (m_u32Move & uLandBits))
    {
        const std::uint8_t uTracker = m_oTrackerStates.m_uCurrent;
        // In effect a follower loses these bits in states 2, 3, 8, 9 and 12 to 15, and keeps them
        // in the others even while airborne.
        if (uTracker >= 2 && uTracker <= 15 && !IsOneOf(uTracker, {4, 5, 6, 7, 10, 11}))
            m_u32Move &= ~uLandBits;
    }
    const bool bOnGround = GetAirState() == 0;
    // The flag outlives the landing by m_fLandFlagTime and is dropped only while on the ground.
    if (bOnGround && (m_u32Air & FrameBit(20)) && Now() - m_fLandingTime >= m_fLandFlagTime)
        m_u32Air &= ~FrameBit(20);
    const int iRow = IsFollower() ? 1 : 0;
    const bool bFast = m_fSpeed >= m_aafSpeedByClass[iRow][3] && (m_u32Action & FrameBit(18));
    m_u32Fight = bFast ? m_u32Fight | FrameBit(14) : m_u32Fight & ~FrameBit(14);
    PlaceBodyVolumes();
    if (bOnGround)
        m_u32Move &= ~uLandBits;

    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    if (const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr)
        SetDeathState(pPlayer->m_u8Health == 0);
    m_u32Misc &= ~FrameBit(6);
    if (GetHeroIndex() == 0 && m_pHeld)
    {
        // A byte is asked for; the word leaves room for an answer written
        // wider.
        std::uint32_t uAnswer = 0;
        m_pHeld->OnMessage(0x512A, &uAnswer);
        // Only the low byte counts: an answer of 0x100 clears the bit, 0x101 sets it.
        m_u32Action = (uAnswer & 0xFFu) ? m_u32Action | FrameBit(26) : m_u32Action & ~FrameBit(26);
    }
}

// Centres the volumes on the body by lifting them half the frame height, or a third or so for hero
// 2: a height of 2 gives 1.0 or 0.66. It relies on m_fFrameHeight, so PreUpdate must set that
// first.
void IKHkTrio::PlaceBodyVolumes()
{
    const float g = m_fFrameHeight * (GetHeroIndex() == 2 ? 0.33f : 0.5f);
    for (IKBaseClass* pObject : {m_pBodyVolumeLow, m_pBodyVolumeHigh})
        if (GfxMatrix* pModel = KCharacterModel(dynamic_cast<CSGMovable*>(pObject)))
        {
            pModel->m_vPos.y = g;
            KCharacterMarkDirty(dynamic_cast<CSGMovable*>(pObject));
        }
    auto* pWall = dynamic_cast<CSGMovable*>(m_pBodyWall);
    if (GfxMatrix* pModel = KCharacterModel(pWall))
    {
        pModel->m_vPos = {0.0f, g, 0.0f};
        KCharacterMarkDirty(pWall);
    }
    if (auto* pCylinder = dynamic_cast<CKAACylinder*>(m_pBodyWall))
    {
        pCylinder->m_fCylinderRadius = m_fCollisionRadius;
        pCylinder->m_fHalfHeight = g;
        // The bounding radius must enclose the cylinder's rim: radius 3 and half height 4 give 5.
        pCylinder->m_fRadius = std::sqrt(m_fCollisionRadius * m_fCollisionRadius + g * g);
    }
}

void IKHkTrio::SetBodyWallStill(bool a_bOn)
{
    if (auto* pWall = dynamic_cast<CSGLeaf*>(m_pBodyWall))
        pWall->m_uFlags = std::uint16_t(a_bOn ? pWall->m_uFlags | FrameBit(10) : pWall->m_uFlags & ~FrameBit(10));
}

void IKHkTrio::PostUpdate()
{
    // Bit 2 moves into bit 3 and the low three air bits into bits 3-5, which lets the next frame
    // compare old with new.
    m_u32Fight = (m_u32Fight & ~FrameBit(3)) | ((m_u32Fight & FrameBit(2)) << 1);
    m_u32Air = (m_u32Air & ~(7u << 3)) | ((m_u32Air & 7u) << 3);
    m_u32Input &= ~FrameBit(21);
    m_u32Move &= ~FrameBit(11);
    // Bit 10 is the one Resume sets, which ends its hold on CatchUpLeader.
    m_u32Misc &= ~(FrameBit(3) | FrameBit(4) | FrameBit(10));
    m_u32Air &= ~FrameBit(24);
    m_u32Fight &= ~(FrameBit(10) | FrameBit(12));
    m_u32Action &= ~FrameBit(19);
}

void IKHkTrio::EnableShadow(bool a_bOn)
{
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    if (!pShadows || !pNode || !m_pShadow)
        return;
    // The registered mark prevents both a second add and a removal without an add.
    if (a_bOn && !m_oShadowCpnt.m_uRegistered)
        pShadows->AddShadow(m_pShadow, pNode, &m_oShadowCpnt);
    else if (!a_bOn && m_oShadowCpnt.m_uRegistered)
        pShadows->RemoveShadow(pNode, m_pShadow);
}
