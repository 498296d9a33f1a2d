#include "KBonusTestHelpers.h"
#include "KFireTestHelpers.h"
#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/CKHkWaterJet.h"
#include "Legacy/Gameplay/Mechanisms/CKHkWind.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Graphics/Extensions/GfxParticleStandard.h"
#include "Legacy/Scene/Effects/CFogBoxNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Sound/CSSoundObject.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyFireRecords.h"

#include <cstdint>
#include <memory>

namespace
{
// A torch on a node lying at (3, 0, 0) under a parent branch at (1, 0, 0),
// with a flame holder, a sound list of five entries, its events 20
// (picked up), 21 (consumed) and 22 (out), a level time of 1 s and a pick-up
// radius of 2; the mechanism component holds the seven effects; the scene
// root is a branch of its own; the event service knows every event.
class KTorchTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        ASSERT_NE(nullptr, m_pEvents->m_pEvents);
        m_pNodes = std::make_unique<SNodes>();
        oGetLegacyYellowPages()->SetSceneRoot(&m_pNodes->m_oRoot);
        for (int i = 0; i < 7; ++i)
            m_oCpnt.m_apFx[i] = &m_pNodes->m_aoFx[i];
        Group().m_apCpnt[0] = &m_oCpnt;
        m_oSounds.Resize(5);
        m_oTrio.m_apHero[0] = &m_oLeader;
        m_oLeader.m_pNode = &m_pNodes->m_oLeader;
        m_pScene->m_oManager.SetLevelObject(1, &m_oTrio);
    }
    void TearDown() override
    {
        m_oLeader.m_pHeld = nullptr;
        m_pScene->m_oManager.SetLevelObject(1, nullptr);
        Group().m_apCpnt[0] = nullptr;
        m_pNodes->m_oRoot.DetachAllChildren();
        m_pNodes->m_oParent.DetachAllChildren();
        m_pNodes->m_oHolder.DetachAllChildren();
        oGetLegacyYellowPages()->SetSceneRoot(nullptr);
        m_oLeader.m_pNode = nullptr;
        m_pNodes.reset();
        m_pEvents.reset();
        KMecaTest::TearDown();
    }
    static oSLegacyTorchRecord Record()
    {
        oSLegacyTorchRecord o;
        o.m_fLevelTime = 1.0f;
        o.m_fPickupRadius = 2.0f;
        o.m_fMarkerSize = 0.5f;
        o.m_fFlySpeed = 2.0f;
        o.m_fFlySpin = 90.0f;
        // Run-time bits in the record: the state and level are not kept.
        o.m_uFlags = 0x1F;
        o.m_afRestMatrix[12] = 3.0f;
        o.m_afRestMatrix[13] = 0.5f;
        o.m_auEvents = {20, 21, 22};
        return o;
    }
    // A torch loaded from its record, lying on its node under the parent.
    std::unique_ptr<CKHkTorch> Make()
    {
        auto p = std::make_unique<CKHkTorch>();
        KMemBytes oBytes(oLegacyTorchData(Record()));
        EXPECT_EQ(1, p->Load(&oBytes.m_oFile, KSaveLevel));
        p->m_pNode = &m_pNodes->m_oTorch;
        p->m_pFlameHolder = &m_pNodes->m_oHolder;
        p->m_pSounds = &m_oSounds;
        SetNodeMatrixPosition(&m_pNodes->m_oParent, {1.0f, 0.0f, 0.0f});
        m_pNodes->m_oParent.AddChild(&m_pNodes->m_oTorch);
        SetNodeMatrixPosition(&m_pNodes->m_oTorch, {2.0f, 0.0f, 0.0f});
        Refresh();
        return p;
    }
    void Refresh()
    {
        GfxFrameGetWorldMatrix(m_pNodes->m_oTorch.GetFrame());
        GfxFrameGetWorldMatrix(m_pNodes->m_oHolder.GetFrame());
    }
    std::vector<std::uint16_t> Raised()
    {
        std::vector<std::uint16_t> v;
        for (std::uint16_t u = 20; u <= 22; ++u)
            if (m_pEvents->Raised(u))
            {
                v.push_back(u);
                KClearEventFlag(u);
            }
        return v;
    }
    // The flames (indexed effects 1-4) that are on, as a mask of bits 1-4.
    int FlamesOn() const
    {
        int iMask = 0;
        for (int i = 1; i <= 4; ++i)
            if (m_pNodes->m_aoFx[i].IsActive())
                iMask |= 1 << i;
        return iMask;
    }
    // The sound calls recorded since the last look.
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> v;
        for (const std::string& s : KTakeRecordedCalls())
            if (s.rfind("Sound(", 0) == 0 || s.rfind("Loop(", 0) == 0 || s.rfind("StopSound(", 0) == 0
                || s.rfind("LoopSound(", 0) == 0)
                v.push_back(s);
        return v;
    }
    // A carried torch, lit to the full level.
    std::unique_ptr<CKHkTorch> Lit()
    {
        std::unique_ptr<CKHkTorch> p = Make();
        p->OnMessage(0x0C07, nullptr);
        p->OnMessage(0x5128, nullptr);
        KTakeRecordedCalls();
        Raised();
        return p;
    }

    // A box volume at a position, half extents 1 x 2 x 1 along its axes.
    static void PlaceBox(CKOBB& a_rBox, const KV3d& a_rAt)
    {
        a_rBox.m_vHalfExtents = {1.0f, 2.0f, 1.0f};
        SetNodeMatrixPosition(&a_rBox, {a_rAt.x, a_rAt.y, a_rAt.z});
        GfxFrameGetWorldMatrix(a_rBox.GetFrame());
    }
    // A lit torch held by the heroes, its node (under the parent at 1, 0,
    // 0) moved to a world position.
    std::unique_ptr<CKHkTorch> Held(const KV3d& a_rAt)
    {
        std::unique_ptr<CKHkTorch> p = Lit();
        m_oLeader.m_pHeld = p.get();
        MoveTorch(a_rAt);
        return p;
    }
    void MoveTorch(const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(&m_pNodes->m_oTorch, {a_rAt.x - 1.0f, a_rAt.y, a_rAt.z});
        Refresh();
    }

    std::unique_ptr<KMecaTestEvents> m_pEvents;
    CKSoundDictionaryID m_oSounds;
    struct SNodes
    {
        CSGBranch m_oRoot;
        CSGBranch m_oParent;
        CSGLeaf m_oTorch;
        CSGBranch m_oHolder;
        CParticlesNodeFx m_aoFx[7];
        CParticlesNodeFx m_oJet;
        CKOBB m_oZone;
        CFogBoxNodeFx m_aoWind[2];
        CParticlesNodeFx m_oParticles;
        CSGLeaf m_oLeader;
    };
    std::unique_ptr<SNodes> m_pNodes;
    CKGrpMecaCpntTorvik m_oCpnt;
    KFireTrio m_oTrio;
    KBonusLeader m_oLeader;
};
} // namespace

TEST_F(KTorchTest, TheRecordReadsItsFieldsAndTheSaveImageKeepsTheState)
{
    std::unique_ptr<CKHkTorch> p = Make();
    EXPECT_EQ(1.0f, p->m_fLevelTime);
    EXPECT_EQ(2.0f, p->m_fPickupRadius);
    EXPECT_EQ(0.5f, p->m_fMarkerSize);
    EXPECT_EQ(90.0f, p->m_fFlySpin);
    EXPECT_EQ(3.0f, p->m_oRestMatrix.m_vPos.x);
    EXPECT_EQ(22, p->m_u16OutEvent);
    // State and level start at 0; the higher bits are kept.
    EXPECT_EQ(0x00, p->m_u8Flags);
    EXPECT_EQ(0, p->GetState());
    for (std::uint32_t uWord : {2050u, 3458u, 2u, 12u})
        EXPECT_TRUE(p->IsKindOf(uWord)) << uWord;
    // Save writes the torch's own fields; the state and level of the run
    // go out as 0, so that what is saved loads and saves the same again.
    p->m_pSounds = nullptr;
    p->m_pFlameHolder = nullptr;
    p->m_u8Flags = 0xE0 | CKHkTorch::StateCarried | (3 << CKHkTorch::LevelShift);
    oSLegacyTorchRecord oExpected = Record();
    oExpected.m_uFlags = 0xE0;
    std::vector<std::uint8_t> vOwn = oLegacyTorchData(oExpected);
    vOwn.erase(vOwn.begin(), vOwn.begin() + std::ptrdiff_t(oLegacyHookData({}).size()));
    KMemBytes oOut({});
    ASSERT_EQ(1, p->Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_EQ(vOwn, oOut.Used());
    // Cut short, the record fails.
    std::vector<std::uint8_t> vCut = oLegacyTorchData(Record());
    vCut.pop_back();
    CKHkTorch oCut;
    KMemBytes oCutBytes(vCut);
    EXPECT_EQ(0, oCut.Load(&oCutBytes.m_oFile, KSaveLevel));

    // A torch saved while carried and burning loads carried and out.
    std::unique_ptr<CKHkTorch> pLit = Lit();
    ASSERT_EQ(4, pLit->GetFlameLevel());
    KMemBytes oImage({});
    ASSERT_EQ(1, pLit->Save(&oImage.m_oFile, KSaveCheckpoint));
    EXPECT_EQ((std::vector<std::uint8_t>{1}), oImage.Used());
    KMemBytes oIn(oImage.Used());
    ASSERT_EQ(1, pLit->Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(CKHkTorch::StateCarried, pLit->GetState());
    EXPECT_EQ(0, pLit->GetFlameLevel());
    // A state past "gone" is not a torch's.
    KMemBytes oBad({4});
    EXPECT_EQ(0, pLit->Load(&oBad.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(CKHkTorch::StateCarried, pLit->GetState());
}

TEST_F(KTorchTest, PickingUpHangsTheFlamesAndPuttingBackLeavesTheTorchWhereItIs)
{
    std::unique_ptr<CKHkTorch> p = Make();
    KMecaShowNode(&m_pNodes->m_oTorch, false);
    EXPECT_EQ(0, p->OnMessage(0x0C07, nullptr));
    EXPECT_EQ(CKHkTorch::StateCarried, p->GetState());
    EXPECT_EQ((std::vector<std::uint16_t>{20}), Raised());
    EXPECT_FALSE(m_pNodes->m_oTorch.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(0.0f, KMecaNodeMatrix(&m_pNodes->m_oTorch)->m_vPos.x);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(&m_pNodes->m_oHolder, m_pNodes->m_aoFx[i].m_pParent) << i;
    EXPECT_EQ(nullptr, m_pNodes->m_aoFx[5].m_pParent);
    EXPECT_EQ(0, FlamesOn());

    // Lit: the ignition once and the loop; the full level shows flame 4.
    KTakeRecordedCalls();
    EXPECT_EQ(0, p->OnMessage(0x5128, nullptr));
    EXPECT_EQ(4, p->GetFlameLevel());
    EXPECT_EQ(1.0f, p->m_fTimer);
    EXPECT_EQ(KStrings({"Sound(0)", "Loop(1)"}), Sounds());
    KMecaTestTime oTime;
    p->UpdateBy(0.25f);
    EXPECT_EQ(1 << 4, FlamesOn());
    // Lit again at the full level: the timer refills without a new ignition.
    EXPECT_EQ(0, p->OnMessage(0x5128, nullptr));
    EXPECT_EQ(1.0f, p->m_fTimer);
    EXPECT_TRUE(Sounds().empty());
    std::uint8_t uBurning = 7;
    EXPECT_EQ(0, p->OnMessage(0x512A, &uBurning));
    EXPECT_EQ(1, uBurning);

    // Put back: the flames go out and leave the holder; the torch hangs
    // under the root where it stood (4 beyond its parent at 1).
    SetNodeMatrixPosition(&m_pNodes->m_oTorch, {4.0f, 0.0f, 0.0f});
    Refresh();
    EXPECT_EQ(0, p->OnMessage(0x0C08, nullptr));
    EXPECT_EQ(CKHkTorch::StateLying, p->GetState());
    EXPECT_EQ(0, FlamesOn());
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(nullptr, m_pNodes->m_aoFx[i].m_pParent) << i;
    EXPECT_EQ(&m_pNodes->m_oRoot, m_pNodes->m_oTorch.m_pParent);
    EXPECT_FLOAT_EQ(5.0f, KMecaNodeMatrix(&m_pNodes->m_oTorch)->m_vPos.x);
    EXPECT_EQ(1, p->OnMessage(0x5130, nullptr));
}

TEST_F(KTorchTest, PuttingOutActsOnACarriedBurningTorchOnlyAndPlaysTheTypesSound)
{
    struct SCase
    {
        const char* m_pWhat;
        bool m_bCarried;
        bool m_bLit;
        std::intptr_t m_iType;
        std::vector<std::string> m_vSounds;
        bool m_bOut;
    };
    const SCase aCases[] = {
        {"type 0", true, true, 0, {"StopSound(1)", "Sound(2)"}, true},
        {"type 1", true, true, 1, {"StopSound(1)", "Sound(3)"}, true},
        {"type 2", true, true, 2, {"StopSound(1)", "Sound(4)"}, true},
        {"another type, silent", true, true, 3, {"StopSound(1)"}, true},
        {"carried and out", true, false, 0, {}, false},
        {"lying", false, true, 0, {}, false},
    };
    for (const SCase& c : aCases)
    {
        std::unique_ptr<CKHkTorch> p = c.m_bLit ? Lit() : Make();
        if (c.m_bCarried && !c.m_bLit)
            p->OnMessage(0x0C07, nullptr);
        if (!c.m_bCarried)
            p->OnMessage(0x0C08, nullptr);
        KTakeRecordedCalls();
        Raised();
        EXPECT_EQ(0, p->OnMessage(0x5129, reinterpret_cast<void*>(c.m_iType))) << c.m_pWhat;
        EXPECT_EQ(c.m_vSounds, Sounds()) << c.m_pWhat;
        EXPECT_EQ(c.m_bOut ? std::vector<std::uint16_t>{22} : std::vector<std::uint16_t>{}, Raised()) << c.m_pWhat;
        EXPECT_EQ(c.m_bOut ? 0 : c.m_bLit ? 4 : 0, p->GetFlameLevel()) << c.m_pWhat;
        if (c.m_bOut)
        {
            EXPECT_EQ(0.5f, p->m_fTimer) << c.m_pWhat;
        }
    }
}

TEST_F(KTorchTest, ACarriedTorchBurnsDownOnlyWhileTheFirstHeroIsActive)
{
    std::unique_ptr<CKHkTorch> p = Lit();
    KMecaTestTime oTime;
    // The second hero active: the flames do not burn down.
    m_oTrio.m_u8Leader = 1;
    for (int i = 0; i < 10; ++i)
        p->Update(&oTime.Step(0.1f));
    EXPECT_EQ(4, p->GetFlameLevel());
    m_oTrio.m_u8Leader = 0;
    // A level each second: quarter-second frames (past the legacy time's
    // cap of 0.1 s, so given straight), the level drops on the
    // frame the timer goes below 0 (the fifth), the timer carrying the rest.
    std::vector<int> vLevels;
    for (int i = 0; i < 17; ++i)
    {
        p->UpdateBy(0.25f);
        vLevels.push_back(p->GetFlameLevel());
    }
    EXPECT_EQ((std::vector<int>{4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 1, 1, 0}), vLevels);
    EXPECT_EQ(0, FlamesOn());
    // Burnt out in the hand: the put-out sound of type 2, the heroes told,
    // the out event, half a second of smoke.
    const std::vector<std::string> vSounds = Sounds();
    EXPECT_EQ(KStrings({"StopSound(1)", "Sound(4)"}), vSounds);
    ASSERT_EQ(1u, m_oTrio.m_vMessages.size());
    EXPECT_EQ(0x5126, m_oTrio.m_vMessages[0].first);
    EXPECT_EQ(p.get(), m_oTrio.m_vMessages[0].second);
    EXPECT_EQ((std::vector<std::uint16_t>{22}), Raised());
    EXPECT_EQ(0.5f, p->m_fTimer);
    p->UpdateBy(0.25f);
    EXPECT_FLOAT_EQ(0.25f, p->m_fTimer);
    // A torch that is out cannot be put out again.
    EXPECT_EQ(0, p->OnMessage(0x5129, nullptr));
    EXPECT_TRUE(Raised().empty());
}

TEST_F(KTorchTest, ALyingTorchOffersItselfToTheFirstHeroWithinReach)
{
    std::unique_ptr<CKHkTorch> p = Make();
    KMecaTestTime oTime;
    struct SCase
    {
        const char* m_pWhat;
        KV3d m_vLeader;
        int m_iActive;
        bool m_bMarker;
        bool m_bOffered;
    };
    // The torch lies at (3, 0, 0).
    const SCase aCases[] = {
        {"within reach", {4.9f, 0.0f, 0.0f}, 0, false, true},
        {"out of reach", {5.1f, 0.0f, 0.0f}, 0, false, false},
        {"second hero", {3.0f, 0.0f, 0.0f}, 1, false, false},
        {"carrying the marker", {3.0f, 0.0f, 0.0f}, 0, true, false},
    };
    for (const SCase& c : aCases)
    {
        KTrioPlaceLeader(m_oTrio, c.m_vLeader);
        m_oTrio.m_u8Leader = c.m_iActive;
        if (c.m_bMarker)
            p->OnSelected();
        else
            p->OnDeselected();
        m_oTrio.m_vMessages.clear();
        p->Update(&oTime.Step(0.02f));
        const bool bOffered = m_oTrio.m_vMessages.size() == 1 && m_oTrio.m_vMessages[0].first == 0x0C06
                              && m_oTrio.m_vMessages[0].second == p.get();
        EXPECT_EQ(c.m_bOffered, bOffered) << c.m_pWhat;
        EXPECT_EQ(c.m_bOffered ? 1u : 0u, m_oTrio.m_vMessages.size()) << c.m_pWhat;
    }
    // The marker over it, raised by its size + 0.7.
    EXPECT_FLOAT_EQ(3.0f, Group().GetMarkerBranchPosition().x);
    EXPECT_FLOAT_EQ(1.2f, Group().GetMarkerBranchPosition().y);
}

TEST_F(KTorchTest, AConsumedTorchFliesWhileDrawnThenIsGone)
{
    for (const int iMessage : {0x5127, 0x5164})
    {
        std::unique_ptr<CKHkTorch> p = Lit();
        // Picked up, it stands at its parent's origin (1, 0, 0).
        EXPECT_EQ(0, p->OnMessage(iMessage, nullptr)) << iMessage;
        EXPECT_EQ(CKHkTorch::StateConsumed, p->GetState());
        EXPECT_EQ((std::vector<std::uint16_t>{21}), Raised());
        EXPECT_EQ(KStrings({"StopSound(1)"}), Sounds());
        EXPECT_EQ(&m_pNodes->m_oRoot, m_pNodes->m_oTorch.m_pParent);
        EXPECT_EQ(iMessage == 0x5164, (m_pNodes->m_oTorch.m_uFlags & CSGLeaf::FlagHidden) != 0);
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(nullptr, m_pNodes->m_aoFx[i].m_pParent) << i;
        // Drawn this frame: it rises by speed x dt and turns by spin x dt
        // about the up axis (90 degrees a second: a quarter turn in 1 s).
        KSceneFrameCounter() = 7;
        m_pNodes->m_oTorch.m_uStamp = 7;
        const float fY = KMecaNodeMatrix(&m_pNodes->m_oTorch)->m_vPos.y;
        for (int i = 0; i < 10; ++i)
            p->UpdateBy(0.1f);
        const GfxMatrix& rMatrix = *KMecaNodeMatrix(&m_pNodes->m_oTorch);
        EXPECT_NEAR(fY + 2.0f, rMatrix.m_vPos.y, 1e-4f);
        EXPECT_NEAR(0.0f, rMatrix.m_vRight.x, 1e-4f);
        EXPECT_NEAR(-1.0f, rMatrix.m_vRight.z, 1e-4f);
        EXPECT_NEAR(1.0f, rMatrix.m_vAt.x, 1e-4f);
        EXPECT_NEAR(1.0f, rMatrix.m_vPos.x, 1e-4f);
        EXPECT_EQ(CKHkTorch::StateConsumed, p->GetState());
        // No longer drawn: hidden and gone; activation keeps it hidden.
        KSceneFrameCounter() = 8;
        p->UpdateBy(0.1f);
        EXPECT_EQ(CKHkTorch::StateGone, p->GetState());
        EXPECT_TRUE(m_pNodes->m_oTorch.m_uFlags & CSGLeaf::FlagHidden);
        p->Activate();
        EXPECT_TRUE(m_pNodes->m_oTorch.m_uFlags & CSGLeaf::FlagHidden);
        KSceneFrameCounter() = 0;
        m_pNodes->m_oRoot.DetachAllChildren();
    }
}

TEST_F(KTorchTest, StartAndRestartPutTheTorchBackInItsState)
{
    // Lying: the rest matrix, hidden until activated, the marker bits gone.
    std::unique_ptr<CKHkTorch> p = Make();
    p->m_u8Flags |= CKHkTorch::FlagMarker | CKHkTorch::FlagSmoke;
    p->OnStart();
    EXPECT_EQ(3.0f, KMecaNodeMatrix(&m_pNodes->m_oTorch)->m_vPos.x);
    EXPECT_EQ(0.5f, KMecaNodeMatrix(&m_pNodes->m_oTorch)->m_vPos.y);
    EXPECT_TRUE(m_pNodes->m_oTorch.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(0, p->m_u8Flags & 0xE0);
    p->Activate();
    EXPECT_FALSE(m_pNodes->m_oTorch.m_uFlags & CSGLeaf::FlagHidden);
    p->Deactivate();
    EXPECT_TRUE(m_pNodes->m_oTorch.m_uFlags & CSGLeaf::FlagHidden);
    // Carried: the flames hang under the holder again.
    std::unique_ptr<CKHkTorch> pCarried = Lit();
    pCarried->OnMessage(0x0C08, nullptr);
    pCarried->m_u8Flags = CKHkTorch::StateCarried;
    pCarried->OnStart();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(&m_pNodes->m_oHolder, m_pNodes->m_aoFx[i].m_pParent) << i;
    // Consumed when the level started: gone.
    pCarried->m_u8Flags = CKHkTorch::StateConsumed;
    pCarried->OnStart();
    EXPECT_EQ(CKHkTorch::StateGone, pCarried->GetState());
    // A restart puts out a carried burning torch without a sound or event.
    std::unique_ptr<CKHkTorch> pLit = Lit();
    pLit->OnRestart();
    EXPECT_EQ(0, pLit->GetFlameLevel());
    EXPECT_EQ(0.0f, pLit->m_fTimer);
    EXPECT_EQ(KStrings({"StopSound(1)"}), Sounds());
    EXPECT_TRUE(Raised().empty());
}

TEST_F(KTorchTest, AWaterJetPutsOutATorchInItsZoneOnEveryFrameItRuns)
{
    // The record: two references for every kind, the start byte for kind 0.
    oSLegacyWaterJetRecord oRecord;
    oRecord.m_uStartsOn = 0;
    CKHkWaterJet oJet;
    KMemBytes oBytes(oLegacyWaterJetData(oRecord));
    ASSERT_EQ(1, oJet.Load(&oBytes.m_oFile, KSaveLevel));
    KMemBytes oOut({});
    ASSERT_EQ(1, oJet.Save(&oOut.m_oFile, KSaveLevel));
    std::vector<std::uint8_t> vOwn = oLegacyWaterJetData(oRecord);
    vOwn.erase(vOwn.begin(), vOwn.begin() + std::ptrdiff_t(oLegacyHookData({}).size()));
    EXPECT_EQ(vOwn, oOut.Used());
    KMemBytes oImage({});
    ASSERT_EQ(1, oJet.Save(&oImage.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(oLegacyWaterJetImage(oRecord), oImage.Used());
    KMemBytes oImageIn(oImage.Used());
    EXPECT_EQ(1, oJet.Load(&oImageIn.m_oFile, KSaveCheckpoint));
    std::vector<std::uint8_t> vCut = oLegacyWaterJetData(oRecord);
    vCut.pop_back();
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, CKHkWaterJet().Load(&oCut.m_oFile, KSaveLevel));
    for (std::uint32_t uWord : {4866u, 3458u, 2u, 12u})
        EXPECT_TRUE(oJet.IsKindOf(uWord)) << uWord;

    oJet.m_pNode = &m_pNodes->m_oJet;
    oJet.m_pZone = &m_pNodes->m_oZone;
    oJet.m_pSounds = &m_oSounds;
    PlaceBox(m_pNodes->m_oZone, {10.0f, 0.0f, 0.0f});
    std::unique_ptr<CKHkTorch> pTorch = Held({10.5f, 1.5f, 0.0f});
    KMecaTestTime oTime;
    // Off from the start: the torch in its zone keeps burning; pausing and
    // resuming a jet that does not run leave its loop alone.
    oJet.OnStart();
    oJet.OnPause();
    oJet.OnResume();
    EXPECT_TRUE(Sounds().empty());
    oJet.Update(&oTime.Step(0.02f));
    EXPECT_EQ(4, pTorch->GetFlameLevel());
    // On: the effect runs, the loop plays, and the torch goes out on every
    // frame it is in the zone, whatever its level.
    EXPECT_EQ(0, oJet.OnMessage(0x0900, nullptr));
    EXPECT_TRUE(m_pNodes->m_oJet.IsActive());
    EXPECT_EQ(KStrings({"LoopSound(on)"}), Sounds());
    for (int i = 0; i < 2; ++i)
    {
        oJet.Update(&oTime.Step(0.02f));
        EXPECT_EQ(0, pTorch->GetFlameLevel()) << i;
        EXPECT_EQ(KStrings({"StopSound(1)", "Sound(3)"}), Sounds()) << i;
        EXPECT_EQ((std::vector<std::uint16_t>{22}), Raised()) << i;
    }
    // Outside the zone (past the half extent of 2 upwards), or not held,
    // nothing happens.
    pTorch->OnMessage(0x5128, nullptr);
    MoveTorch({10.5f, 2.1f, 0.0f});
    oJet.Update(&oTime.Step(0.02f));
    EXPECT_EQ(4, pTorch->GetFlameLevel());
    MoveTorch({10.5f, 1.5f, 0.0f});
    m_oLeader.m_pHeld = nullptr;
    oJet.Update(&oTime.Step(0.02f));
    EXPECT_EQ(4, pTorch->GetFlameLevel());
    m_oLeader.m_pHeld = pTorch.get();
    // Paused while it runs, its loop stops, and plays again on resuming.
    Sounds();
    oJet.OnPause();
    oJet.OnResume();
    oJet.OnStop();
    EXPECT_EQ(KStrings({"LoopSound(off)", "LoopSound(on)", "LoopSound(off)"}), Sounds());
    // Off: the torch carried through keeps burning.
    EXPECT_EQ(0, oJet.OnMessage(0x0901, nullptr));
    EXPECT_FALSE(m_pNodes->m_oJet.IsActive());
    oJet.Update(&oTime.Step(0.02f));
    EXPECT_EQ(4, pTorch->GetFlameLevel());
    // Selection messages are not the jet's.
    EXPECT_EQ(1, oJet.OnMessage(0x090D, nullptr));
    // A jet that starts on runs at once.
    oJet.m_bStartsOn = 1;
    oJet.OnStart();
    EXPECT_TRUE(m_pNodes->m_oJet.IsActive());
    oJet.m_pNode = nullptr;
}

TEST_F(KTorchTest, TheWindRunsItsCycleAndDrivesItsEffects)
{
    oSLegacyWindRecord oRecord;
    oRecord.m_oHook.m_uFlags = 0u << 3;
    CKHkWind oWind;
    KMemBytes oBytes(oLegacyWindData(oRecord));
    ASSERT_EQ(1, oWind.Load(&oBytes.m_oFile, KSaveLevel));
    KMemBytes oOut({});
    ASSERT_EQ(1, oWind.Save(&oOut.m_oFile, KSaveLevel));
    std::vector<std::uint8_t> vOwn = oLegacyWindData(oRecord);
    vOwn.erase(vOwn.begin(), vOwn.begin() + std::ptrdiff_t(oLegacyHookData({}).size()));
    EXPECT_EQ(vOwn, oOut.Used());
    std::vector<std::uint8_t> vCut = oLegacyWindData(oRecord);
    vCut.pop_back();
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, CKHkWind().Load(&oCut.m_oFile, KSaveLevel));
    // The start mode (bits 3-5) becomes the mode.
    oSLegacyWindRecord oHeld = oRecord;
    oHeld.m_oHook.m_uFlags = 3u << 3;
    KMemBytes oHeldBytes(oLegacyWindData(oHeld));
    CKHkWind oHeldWind;
    ASSERT_EQ(1, oHeldWind.Load(&oHeldBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(CKHkWind::ModeGustBHeld, oHeldWind.GetMode());
    for (std::uint32_t uWord : {4674u, 3458u, 2u, 12u})
        EXPECT_TRUE(oWind.IsKindOf(uWord)) << uWord;

    CFogBoxNodeFx& rA = m_pNodes->m_aoWind[0];
    CFogBoxNodeFx& rB = m_pNodes->m_aoWind[1];
    rA.m_fMaxIntensity = 0.6f;
    rB.m_fMaxIntensity = 0.9f;
    oWind.m_pEffectA = &rA;
    oWind.m_pEffectB = &rB;
    oWind.m_pSounds = &m_oSounds;
    oWind.m_pNode = &m_pNodes->m_oZone;
    PlaceBox(m_pNodes->m_oZone, {10.0f, 0.0f, 0.0f});
    // Activated: both loops at the box, the timer at the start time.
    KTakeRecordedCalls();
    oWind.Activate();
    EXPECT_EQ(KStrings({"Loop(0)", "Loop(1)"}), Sounds());
    EXPECT_FALSE(m_pNodes->m_oZone.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(10.0f, m_oSounds.GetObject(1)->m_afPosition[0]);
    // Calm 2 s, gust A 3 s, gust B 1 s, half-second frames.
    std::vector<int> vModes;
    for (int i = 0; i < 12; ++i)
    {
        oWind.UpdateBy(0.5f);
        vModes.push_back(oWind.GetMode());
        if (i == 2)
        {
            // The calm lowers both loops by a second's worth a second.
            EXPECT_FLOAT_EQ(0.0f, m_oSounds.GetObject(0)->m_fVolume);
        }
        if (i == 4)
        {
            EXPECT_EQ(0.6f, rA.m_fTargetIntensity);
            EXPECT_EQ(0.0f, rB.m_fTargetIntensity);
            EXPECT_EQ(1.0f, rA.m_fIntensitySpeed);
            EXPECT_FLOAT_EQ(0.5f, m_oSounds.GetObject(0)->m_fVolume);
        }
        if (i == 10)
        {
            EXPECT_EQ(0.0f, rA.m_fTargetIntensity);
            EXPECT_EQ(0.9f, rB.m_fTargetIntensity);
        }
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 0}), vModes);
    EXPECT_EQ(0.0f, rB.m_fTargetIntensity);
    EXPECT_EQ(0.0f, oWind.m_fTimer);
    // 0x5196 holds wind B for good; 0x5198 goes back to the cycle.
    EXPECT_EQ(0, oWind.OnMessage(0x5196, nullptr));
    for (int i = 0; i < 20; ++i)
        oWind.UpdateBy(0.5f);
    EXPECT_EQ(CKHkWind::ModeGustBHeld, oWind.GetMode());
    EXPECT_EQ(0, oWind.OnMessage(0x5198, nullptr));
    EXPECT_EQ(CKHkWind::ModeCalm, oWind.GetMode());
    oWind.UpdateBy(2.0f);
    EXPECT_EQ(CKHkWind::ModeGustA, oWind.GetMode());
    EXPECT_EQ(0, oWind.OnMessage(0x5197, nullptr));
    EXPECT_EQ(CKHkWind::ModeSilent, oWind.GetMode());
    EXPECT_EQ(1, oWind.OnMessage(0x5130, nullptr));
    // Deactivated: the loops stop, the box is hidden.
    oWind.Deactivate();
    EXPECT_EQ(KStrings({"StopSound(0)", "StopSound(1)"}), Sounds());
    EXPECT_TRUE(m_pNodes->m_oZone.m_uFlags & CSGLeaf::FlagHidden);

    // With a particle effect, the messages change nothing (still answered).
    oWind.m_pEffectB = &m_pNodes->m_oParticles;
    EXPECT_EQ(0, oWind.OnMessage(0x5199, nullptr));
    EXPECT_EQ(CKHkWind::ModeSilent, oWind.GetMode());
    // Without a fog box the wind does nothing at all.
    oWind.m_pEffectA = nullptr;
    oWind.OnMessage(0x5198, nullptr);
    oWind.m_u32Flags &= ~CKHkWind::ModeMask;
    oWind.m_fTimer = 0.0f;
    oWind.UpdateBy(5.0f);
    EXPECT_EQ(CKHkWind::ModeCalm, oWind.GetMode());
    EXPECT_EQ(0.0f, oWind.m_fTimer);
    m_pNodes->m_oZone.m_uFlags = 0;
    oWind.OnStart();
    EXPECT_FALSE(m_pNodes->m_oZone.m_uFlags & CSGLeaf::FlagHidden);
    oWind.m_pNode = nullptr;
}

TEST_F(KTorchTest, WindABendsACarriedTorchsSmokeAndWindBPutsItOutOnce)
{
    CKHkWind oWind;
    oWind.m_pEffectA = &m_pNodes->m_aoWind[0];
    oWind.m_pEffectB = &m_pNodes->m_aoWind[1];
    oWind.m_pNode = &m_pNodes->m_oZone;
    oWind.m_fGustATime = 100.0f;
    oWind.m_fGustBTime = 100.0f;
    PlaceBox(m_pNodes->m_oZone, {10.0f, 0.0f, 0.0f});
    std::unique_ptr<CKHkTorch> pTorch = Held({10.5f, 0.0f, 0.5f});
    for (const std::uint32_t uType : {0u, CKHkWind::FlagPutOutType0})
    {
        pTorch->OnMessage(0x5128, nullptr);
        pTorch->m_u8Flags = std::uint8_t(pTorch->m_u8Flags & ~(CKHkTorch::FlagSmokeArm | CKHkTorch::FlagSmoke));
        oWind.m_u32Flags = uType;
        oWind.SetMode(CKHkWind::ModeGustA);
        // Wind A: the torch keeps burning, its first smoke switch set.
        oWind.UpdateBy(0.1f);
        EXPECT_EQ(4, pTorch->GetFlameLevel());
        EXPECT_TRUE(pTorch->m_u8Flags & CKHkTorch::FlagSmokeArm);
        // Outside the box nothing is set.
        pTorch->m_u8Flags = std::uint8_t(pTorch->m_u8Flags & ~CKHkTorch::FlagSmokeArm);
        MoveTorch({11.1f, 0.0f, 0.5f});
        oWind.UpdateBy(0.1f);
        EXPECT_FALSE(pTorch->m_u8Flags & CKHkTorch::FlagSmokeArm);
        MoveTorch({10.5f, 0.0f, 0.5f});
        // Wind B: out once, with type 1 (or 0 with the wind's bit 6).
        oWind.SetMode(CKHkWind::ModeGustB);
        KTakeRecordedCalls();
        Raised();
        oWind.UpdateBy(0.1f);
        EXPECT_EQ(0, pTorch->GetFlameLevel());
        EXPECT_EQ(KStrings({"StopSound(1)", uType ? "Sound(2)" : "Sound(3)"}), Sounds()) << uType;
        EXPECT_EQ((std::vector<std::uint16_t>{22}), Raised());
        oWind.UpdateBy(0.1f);
        EXPECT_TRUE(Sounds().empty());
        EXPECT_TRUE(Raised().empty());
    }
    oWind.m_pNode = nullptr;
}
