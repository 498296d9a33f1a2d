#include "KBonusTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Interface/CKHkClueMan.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkActivator.h"
#include "Legacy/Gameplay/Mechanisms/CKHkBonusSpitter.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLight.h"
#include "Legacy/Gameplay/Mechanisms/IKHkDoor.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Tools/LegacyRecords/oLegacySampleSwitches.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <type_traits>

namespace
{
// The sample has no heroes: the test lends the game manager a heroes'
// group (its first level object) for the time of the test.
// The first hook of a list, or group of a list, of a class.
template<class T, class TList>
T* KSampleFirstOf(TList* a_pFirst)
{
    int iCount = 0;
    for (TList* p = a_pFirst; p && iCount < 256; ++iCount)
    {
        if (auto* pFound = dynamic_cast<T*>(p))
            return pFound;
        if constexpr (std::is_base_of_v<IKHook, TList>)
            p = p->m_pNextHook;
        else
            p = p->m_pNextGroup;
    }
    return nullptr;
}
} // namespace

// The sample level's switched mechanisms: the activator, the two doors,
// the two lights in their group and the spitter load as the mechanism
// group's hooks and children, and each does what its messages ask.
class KSampleSwitchesTest : public KLegacySampleTest
{
protected:
    void TearDown() override
    {
        if (m_pManager)
            KLevelObjectAccess::SetLevelObject(m_pManager, 1, nullptr);
        KLegacySampleTest::TearDown();
    }
    // The light's texel in its group's texture.
    static std::array<float, 4> Texel(const CKGrpLight& a_rGroup, int a_iIndex)
    {
        const GfxRaster* pRaster = a_rGroup.m_pTexture ? a_rGroup.m_pTexture->m_pRaster : nullptr;
        if (!pRaster || !pRaster->m_pPixels)
            return {-1.0f, -1.0f, -1.0f, -1.0f};
        const float* p = reinterpret_cast<const float*>(pRaster->m_pPixels) + 4 * a_iIndex;
        return {p[0], p[1], p[2], p[3]};
    }
    IKGameManager* m_pManager = nullptr;
};

TEST_F(KSampleSwitchesTest, TheSampleSwitchesLoadAsMechanismsAndDoWhatTheirMessagesAsk)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    m_pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, m_pManager);
    auto* pMeca = dynamic_cast<CKGrpMeca*>(m_pManager->GetLevelObject(2));
    ASSERT_NE(nullptr, pMeca);
    // They follow the mechanism group's other hooks.
    EXPECT_NE(nullptr, dynamic_cast<CKHkClueMan*>(pMeca->m_pFirstHook));
    auto* pActivator = KSampleFirstOf<CKHkActivator>(pMeca->m_pFirstHook);
    auto* pSlide = KSampleFirstOf<CKHkSlideDoor>(pMeca->m_pFirstHook);
    auto* pSwing = KSampleFirstOf<CKHkSwingDoor>(pMeca->m_pFirstHook);
    auto* pLights = KSampleFirstOf<CKGrpLight>(pMeca->m_pFirstChild);
    auto* pSpitters = dynamic_cast<CKGrpBonusSpitter*>(pMeca->m_pSpitterGroup);
    ASSERT_TRUE(pActivator && pSlide && pSwing && pLights && pSpitters);
    EXPECT_EQ(pSpitters, KSampleFirstOf<CKGrpBonusSpitter>(pMeca->m_pFirstChild));
    auto* pSpitter = dynamic_cast<CKHkBonusSpitter*>(pSpitters->m_pFirstHook);
    ASSERT_NE(nullptr, pSpitter);
    // The harness steps the game loop without the game flow's level start:
    // the lives (of no sector) and the mechanism group are started as the
    // level's start starts them.
    for (IKHkMeca* p : std::initializer_list<IKHkMeca*>{pActivator, pSlide, pSwing, pSpitter})
    {
        ASSERT_NE(nullptr, p->m_pLife);
        p->m_pLife->Start();
    }
    pMeca->OnLifeStart();

    // The activator: a message presses it and its animation runs to its
    // end, where it stays.
    ASSERT_EQ(CKHkActivator::StateIdle, pActivator->GetState());
    ASSERT_GT(pActivator->GetDuration(), 0.0f);
    EXPECT_EQ(0, pActivator->OnMessage(0x0996, nullptr));
    EXPECT_EQ(CKHkActivator::StatePressing, pActivator->GetState());
    for (int i = 0; i < 40 && pActivator->GetState() == CKHkActivator::StatePressing; ++i)
        pActivator->UpdateBy(0.1f);
    EXPECT_EQ(CKHkActivator::StatePressed, pActivator->GetState());
    EXPECT_TRUE(pActivator->IsDone());
    EXPECT_FLOAT_EQ(pActivator->GetDuration(), pActivator->GetTime());

    // The doors open fully: the slide door's leaf rises, the swing door's
    // leaves turn a quarter each way.
    EXPECT_EQ(0, pSlide->OnMessage(0x0900, nullptr));
    EXPECT_EQ(0, pSwing->OnMessage(0x0900, nullptr));
    for (int i = 0; i < 20; ++i)
    {
        pSlide->Step(0.1f);
        pSwing->Step(0.1f);
    }
    EXPECT_FLOAT_EQ(1.0f, pSlide->m_fOpening);
    ASSERT_NE(nullptr, pSlide->GetLeaf());
    EXPECT_FLOAT_EQ(oLegacySampleSlideDoorAt[1] + oLegacySampleSlideDoorRise, KMecaNodeMatrix(pSlide->GetLeaf())->m_vPos.y);
    EXPECT_FLOAT_EQ(1.0f, pSwing->m_fOpening);
    EXPECT_NEAR(1.0f, KMecaNodeMatrix(pSwing->m_pLeafA)->m_vRight.z, 1e-5f);
    EXPECT_NEAR(-1.0f, KMecaNodeMatrix(pSwing->m_pLeafB)->m_vRight.z, 1e-5f);

    // The lights: the first starts on, the second off, with their texels;
    // switched on, the second goes on at its group's next update.
    const std::array<float, 4> afLit = {0.0f, 0.0f, 0.5f, 1.0f}, afDark = {0.5f, 0.0f, 1.0f, 1.0f};
    auto* pFirst = dynamic_cast<CKHkLight*>(pLights->m_pFirstHook);
    ASSERT_NE(nullptr, pFirst);
    auto* pSecond = dynamic_cast<CKHkLight*>(pFirst->m_pNextHook);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_EQ(CKHkLight::StateOn, pFirst->GetState());
    EXPECT_EQ(CKHkLight::StateOff, pSecond->GetState());
    EXPECT_EQ(afLit, Texel(*pLights, 0));
    EXPECT_EQ(afDark, Texel(*pLights, 1));
    EXPECT_EQ(0, pSecond->OnMessage(0x0996, nullptr));
    EXPECT_EQ(CKHkLight::StateSwitchingOn, pSecond->GetState());
    // The mechanism group's frame runs its light group.
    for (int i = 0; i < 10 && pSecond->GetState() != CKHkLight::StateOn; ++i)
        ASSERT_TRUE(LegacyFrameStep());
    EXPECT_EQ(CKHkLight::StateOn, pSecond->GetState());
    EXPECT_EQ(afLit, Texel(*pLights, 1));

    // The spitter: with the leader in reach, one credited bonus is spat at
    // him from the spitter's pool.
    CKGrpTrio oTrio;
    KBonusLeader oLeader;
    CSGLeaf oLeaderNode;
    oTrio.m_apHero[0] = &oLeader;
    oLeader.m_pNode = &oLeaderNode;
    const KV3d vLeader = {oLegacySampleSpitterAt[0] + 2.0f, oLegacySampleSpitterAt[1], oLegacySampleSpitterAt[2] + 2.0f};
    KTrioPlaceLeader(oTrio, vLeader);
    SetNodeMatrixPosition(&oLeaderNode, {vLeader.x, vLeader.y, vLeader.z});
    GfxFrameGetWorldMatrix(oLeaderNode.GetFrame());
    KLevelObjectAccess::SetLevelObject(m_pManager, 1, &oTrio);
    CKGrpBonusPool* pPool = KGetBonusGroup() ? KGetBonusGroup()->FindPool(oLegacySampleSpitterBonusKind) : nullptr;
    ASSERT_NE(nullptr, pPool);
    ASSERT_EQ(nullptr, pPool->m_pMoving);
    EXPECT_EQ(0, pSpitter->OnMessage(CKHkBonusSpitter::MessageAddCredit, nullptr));
    EXPECT_EQ(1, pSpitter->GetCredit());
    for (int i = 0; i < 10 && pSpitter->GetCredit() > 0; ++i)
    {
        GfxFrameGetWorldMatrix(pSpitter->m_pMouth->GetFrame());
        pSpitter->UpdateAt(10.0f + float(i));
    }
    EXPECT_EQ(0, pSpitter->GetCredit());
    auto* pBonus = dynamic_cast<CKHkBasicBonus*>(pPool->m_pMoving);
    ASSERT_NE(nullptr, pBonus);
    EXPECT_EQ(&oLeader, pBonus->m_pTarget);
    EXPECT_EQ(nullptr, pBonus->m_pNextPooled);
}
