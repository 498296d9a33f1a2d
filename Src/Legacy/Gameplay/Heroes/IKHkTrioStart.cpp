/*
 * Puts a hero into its starting condition for a level: it clears per-class flags, rebuilds the
 * state tables, empties the grab branch, then applies what the current player holds for this
 * hero's index. Without a game manager or player nothing is applied, and a kept placement skips
 * position, heading and control mode. The camera and group hookup comes last because the restored
 * values may change whether this hero is a follower.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <cmath>

void IKHkTrio::StartAtLevel()
{
    InitAtLevelStart();
    const int iHero = GetHeroIndex();
    if (auto* pTorvik = dynamic_cast<CKHkTorvik*>(this))
        pTorvik->m_uTorvikFlags = 0;
    else if (auto* pGrumbo = dynamic_cast<CKHkGrumbo*>(this))
        pGrumbo->m_uGrumboFlags = 0;
    auto* pDog = dynamic_cast<CKHkWuffel*>(this);
    if (pDog)
    {
        pDog->m_fBiteLeapStart = Never;
        pDog->m_i16DogIndex = -1;
        pDog->m_uDogFlags = 0;
    }
    BuildAnimStates();
    if (!pDog)
        BuildSpecialStates();
    BuildTrackerStates();
    if (pDog)
    {
        pDog->m_bHolding = 0;
        pDog->m_pBiteGrip = nullptr;
    }
    else
    {
        if (auto* pTorvik = dynamic_cast<CKHkTorvik*>(this))
            pTorvik->m_bPropAShown = pTorvik->m_bPropBShown = 0;
        if (auto* pGrumbo = dynamic_cast<CKHkGrumbo*>(this))
            pGrumbo->m_bPropAShown = pGrumbo->m_bPropBShown = 0;
        // A child the branch does not give up ends the walk.
        if (auto* pGrab = dynamic_cast<CSGBranch*>(m_pGrabBranch))
            for (CSGLeaf* pLast = nullptr; pGrab->m_pFirstChild && pGrab->m_pFirstChild != pLast;)
            {
                pLast = pGrab->m_pFirstChild;
                pGrab->RemoveChild(pLast);
            }
    }

    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    if (const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr)
    {
        const std::uint8_t uKeep = pPlayer->m_au8KeepPlacement[iHero];
        // 255 leaves m_bKeepPlacement as it was; 0 clears it and any other value sets it.
        if (uKeep != 255)
            m_bKeepPlacement = uKeep != 0 ? 1 : 0;
        if (!m_bKeepPlacement)
        {
            const KV3d& rPos = pPlayer->m_av3RestartPos[iHero];
            const bool bPos = std::isfinite(rPos.x) && std::isfinite(rPos.y) && std::isfinite(rPos.z);
            // The exact origin counts as no restart position, as does a non-finite coordinate, and
            // the hero then stays where it is.
            if (bPos && (rPos.x != 0.0f || rPos.y != 0.0f || rPos.z != 0.0f))
                m_vPosition = rPos;
            const float a = pPlayer->m_afRestartHeading[iHero];
            // -1 stands for no heading. Any other finite value is an angle in radians, with 0
            // facing along +Z.
            if (a != -1.0f && std::isfinite(a))
            {
                m_vFacing = m_vPrevFacing = {std::sin(a), 0.0f, std::cos(a)};
                m_fHeading = m_fTargetHeading = GetHeading(m_vFacing);
            }
            ApplyToNode();
            // Each hero owns six bits: four for the mode, two for the follower value. With 0x4C0
            // and hero 1, the shift gives 0x13, so the mode is 3 and the follower value 1.
            const std::uint32_t uFields = pPlayer->m_uHeroStates >> (6 * iHero);
            const std::uint32_t uMode = uFields & 0xFu;
            const std::uint32_t uFollower = (uFields >> 4) & 3u;
            // The mode lives in bits 1 to 4 of m_u8Control. Values 10 to 15 are ignored and the
            // old mode stays.
            if (uMode < 10)
                m_u8Control = std::uint8_t((m_u8Control & ~0x1Eu) | (uMode << 1));
            // Bit 0 holds the follower value; 2 and 3 leave it unchanged.
            if (uFollower < 2)
                m_u8Control = std::uint8_t((m_u8Control & ~1u) | uFollower);
            if (IsFollower())
                m_u8TrackerRequest = 0;
        }
    }

    if (iHero < 2 && !IsFollower())
    {
        if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
            pCamera->FollowNode(1.0f, m_pNode, false);
        if (m_pGroup)
        {
            // Heroes 0 and 1 are each other's tracker, so whichever leads names the other one.
            m_pGroup->m_u8Leader = iHero;
            m_pGroup->m_u8Tracker = iHero == 0 ? 1 : 0;
        }
        RefreshPathCell();
    }
}
