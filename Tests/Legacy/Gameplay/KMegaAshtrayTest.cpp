// The giant ashtray: its record, the opening and closing with their
// mirrored reversals, the stay-open countdown, and the collision objects
// and path-finding square that follow its state.
#include "KPathGridTestHelpers.h"
#include "KSwitchedMecaTestHelpers.h"

#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKHkMegaAshtray.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyDoorRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
constexpr float AshtrayDt = 0.0625f;
constexpr float AshtrayClosingTime = 1.0f;
constexpr float AshtrayOpeningTime = 2.0f;
using EAshtray = CKHkMegaAshtray;

std::vector<std::uint8_t> AshtrayAnimation(float a_fDuration)
{
    const std::vector<std::vector<oSGfxNodeKey>> vNodes = {
        {{0.0f, {0, 0, 0, 1}, {0, 0, 0}}, {a_fDuration, {0, 0, 0, 1}, {0, 0, 0}}}};
    return oGfxAnimationChunk(oGfxAnimKeyOrder(vNodes), a_fDuration);
}

// The ashtray's parts: an animation manager holding a closing animation of
// 1 s and an opening one of 2 s, the animation set, the animated node, two
// spheres as its collision objects; the path-finding service holds the two
// 8 x 8 nodes of the sample graph (the east one over x 0..8, z -4..4).
struct SAshtrayParts
{
    CAnimationManager m_oAnimations;
    CAnimationDictionary m_oSet;
    CAnimatedNode m_oNode;
    CKBoundingSphere m_oCollisionA;
    CKBoundingSphere m_oCollisionB;
    CKHkMegaAshtray m_oAshtray;
};
} // namespace

class KMegaAshtrayTest : public KSwitchedMecaTest
{
protected:
    void SetUp() override
    {
        KSwitchedMecaTest::SetUp();
        s_pPaths = dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
        ASSERT_NE(nullptr, s_pPaths);
        ASSERT_EQ(1, s_pPaths->Init());
        oGetLegacyYellowPages()->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == 1 ? static_cast<IKBaseClass*>(s_pService)
                                   : a_iClassId == CKSrvPathFinding::ClassId ? s_pPaths : nullptr;
        });
        ASSERT_EQ(1, Load(oLegacySamplePathGraph())) << KFrameworkLastError();
        ASSERT_EQ(2, s_pPaths->GetNodeCount());

        m_pParts = std::make_unique<SAshtrayParts>();
        SAshtrayParts& r = *m_pParts;
        GfxAnimRegisterScheme(GfxAnimKeyFrameScheme());
        KMemBytes oAnimations(oLegacyAnimationManagerData({AshtrayAnimation(AshtrayClosingTime), AshtrayAnimation(AshtrayOpeningTime)}));
        ASSERT_EQ(1, r.m_oAnimations.Load(&oAnimations.m_oFile, KSaveLevel));
        oGetLegacyYellowPages()->SetAnimationManager(&r.m_oAnimations);
        UseSet({{0, -1}, {1, -1}});
        SetNodeMatrixPosition(&r.m_oNode, {4.5f, 0.5f, 0.5f});
        GfxFrameGetWorldMatrix(r.m_oNode.GetFrame());
        CKHkMegaAshtray& rAshtray = r.m_oAshtray;
        rAshtray.m_pNode = &r.m_oNode;
        rAshtray.m_pAnims = &r.m_oSet;
        rAshtray.m_pSounds = &m_oSounds;
        rAshtray.m_pCollisionA = &r.m_oCollisionA;
        rAshtray.m_pCollisionB = &r.m_oCollisionB;
        rAshtray.m_fStayOpenTime = 3.0f;
        rAshtray.m_fBlockHalfSize = 1.0f;
        rAshtray.Activate();
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetAnimationManager(nullptr);
        m_pParts.reset();
        if (s_pPaths)
            s_pPaths->Clear();
        KSwitchedMecaTest::TearDown();
        if (s_pPaths)
        {
            s_pPaths->Shutdown();
            oGetLegacyFactory()->Destroy(s_pPaths);
        }
        s_pPaths = nullptr;
    }
    // The animation set's entries (indices into the manager: 0 closing, 1
    // opening, -1 none).
    void UseSet(const std::vector<std::pair<std::int32_t, std::int32_t>>& a_rPairs)
    {
        KMemBytes oPairs(oLegacyAnimationDictionaryData(a_rPairs));
        ASSERT_EQ(1, m_pParts->m_oSet.Load(&oPairs.m_oFile, KSaveLevel));
        ASSERT_EQ(1, m_pParts->m_oSet.Prepare(0));
    }
    CKHkMegaAshtray& Ashtray() { return m_pParts->m_oAshtray; }
    int Message(int a_iMessage) { return Ashtray().OnMessage(a_iMessage, nullptr); }
    // Frames of AshtrayDt over a_fSeconds.
    void Run(float a_fSeconds)
    {
        for (float f = 0.0f; f < a_fSeconds - AshtrayDt * 0.5f; f += AshtrayDt)
            Ashtray().UpdateBy(AshtrayDt);
    }
    // The animation playing: 0 closing, 1 opening, -1 none.
    int Playing() const
    {
        const GfxAnimation* p = m_pParts->m_oNode.m_pCurrent;
        return p == nullptr ? -1 : p == m_pParts->m_oAnimations.GetAnimation(0) ? 0 : 1;
    }
    float Time() const { return m_pParts->m_oNode.m_fAnimationTime; }
    // Both collision objects on (true), both off (false); a mixed pair
    // fails the test.
    bool CollisionsOn() const
    {
        const bool bA = KMecaCollisionOn(&m_pParts->m_oCollisionA);
        EXPECT_EQ(bA, KMecaCollisionOn(&m_pParts->m_oCollisionB));
        return bA;
    }
    static int Blocked() { return KPathCountBlocked(*s_pPaths, 1); }

    std::unique_ptr<SAshtrayParts> m_pParts;
    static inline CKSrvPathFinding* s_pPaths = nullptr;
};

TEST_F(KMegaAshtrayTest, RecordLoadsClosedAndSavesBackItsOwnFields)
{
    // The loads below replace the loader that holds the path graph.
    s_pPaths->Clear();
    oSLegacyMegaAshtrayRecord oRecord;
    oRecord.m_oHook.m_uNode = oLegacyRef(11, 8);
    oRecord.m_uAnims = oLegacyRef(9, 1);
    oRecord.m_uCollisionA = oLegacyRef(11, 14);
    oRecord.m_uCollisionB = oLegacyRef(11, 14, 1);
    oRecord.m_fStayOpenTime = 2.5f;
    oRecord.m_fBlockHalfSize = 1.5f;
    const auto Classes = [](const std::vector<std::uint8_t>& a_rAshtray) {
        oSLegacyVolumeRecord oSphere;
        oSphere.m_fRadius = 0.5f;
        return std::vector<oSLegacyClassRecords>{{2, 37, 1, 1, 0, {a_rAshtray}},
                                                 {9, 1, 1, 1, 0, {oLegacyAnimationDictionaryData({{0, -1}, {1, -1}})}},
                                                 {11, 8, 1, 2, 0, {oLegacyLeafData(KSceneLeaf(oLegacyNoRef))}},
                                                 {11, 14, 2, 1, 0, {oLegacySphereData(oSphere), oLegacySphereData(oSphere)}}};
    };
    const std::vector<std::uint8_t> vRecord = oLegacyMegaAshtrayData(oRecord);
    ASSERT_EQ(IKHook::RecordSize + CKHkMegaAshtray::RecordSize, std::int64_t(vRecord.size()));
    ASSERT_EQ(1, Load(Classes(vRecord))) << KFrameworkLastError();
    auto* pAshtray = Object<CKHkMegaAshtray>(2, 37);
    ASSERT_NE(nullptr, pAshtray);
    for (std::uint32_t uWord : {2370u, 3458u, 2u, 12u})
        EXPECT_TRUE(pAshtray->IsKindOf(uWord)) << uWord;
    EXPECT_EQ(Object<CAnimationDictionary>(9, 1), pAshtray->m_pAnims);
    EXPECT_EQ(nullptr, pAshtray->m_pSounds);
    EXPECT_EQ(Object<IKBoundingVolume>(11, 14), pAshtray->m_pCollisionA);
    EXPECT_EQ(Object<IKBoundingVolume>(11, 14, 1), pAshtray->m_pCollisionB);
    EXPECT_FLOAT_EQ(2.5f, pAshtray->m_fStayOpenTime);
    EXPECT_FLOAT_EQ(1.5f, pAshtray->m_fBlockHalfSize);
    EXPECT_EQ(EAshtray::StateClosed, pAshtray->GetState());
    EXPECT_EQ(0xFFFF, pAshtray->m_PathPoint.m_uNode);
    const std::vector<std::uint8_t> vOwn(vRecord.begin() + IKHook::RecordSize, vRecord.end());
    EXPECT_EQ(vOwn, Saved(pAshtray));

    // Any other kind writes nothing, reads nothing and leaves it closed
    // with no close pending.
    pAshtray->m_u8AshtrayState = EAshtray::StateOpen;
    pAshtray->m_fCloseTimer = 2.0f;
    KMemBytes oOut({});
    EXPECT_EQ(1, pAshtray->Save(&oOut.m_oFile, KSaveCheckpoint));
    EXPECT_TRUE(oOut.Used().empty());
    KMemBytes oIn({});
    EXPECT_EQ(1, pAshtray->Load(&oIn.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(EAshtray::StateClosed, pAshtray->GetState());
    EXPECT_EQ(0.0f, pAshtray->m_fCloseTimer);

    struct SCase
    {
        const char* m_pWhat;
        void (*m_pfnDamage)(oSLegacyMegaAshtrayRecord&);
        bool m_bCut;
    };
    const SCase aCases[] = {
        {"cut in the last float", [](oSLegacyMegaAshtrayRecord&) {}, true},
        {"an animation set that is a sphere", [](oSLegacyMegaAshtrayRecord& r) { r.m_uAnims = oLegacyRef(11, 14); }, false},
        {"a sound list that is a sphere", [](oSLegacyMegaAshtrayRecord& r) { r.m_uSounds = oLegacyRef(11, 14); }, false},
        {"a collision object that is a plain leaf",
         [](oSLegacyMegaAshtrayRecord& r) { r.m_uCollisionB = oLegacyRef(11, 8); }, false},
    };
    for (const SCase& c : aCases)
    {
        oSLegacyMegaAshtrayRecord oDamaged = oRecord;
        c.m_pfnDamage(oDamaged);
        std::vector<std::uint8_t> v = oLegacyMegaAshtrayData(oDamaged);
        if (c.m_bCut)
            v.pop_back();
        EXPECT_NE(1, Load(Classes(v))) << c.m_pWhat;
    }
}

TEST_F(KMegaAshtrayTest, AMoveReversedHalfWayGoesOnWithTheOtherAnimationFromTheMirroredPoint)
{
    struct SCase
    {
        const char* m_pWhat;
        bool m_bFromOpen;       // first opened fully, then the first message closes it
        float m_fFirst;         // seconds of the first move
        float m_fMirrored;      // where the other animation starts
        float m_fRest;          // seconds it then takes to the end
        int m_iEnd;
    };
    const SCase aCases[] = {
        // Half of the 2 s opening, then half of the 1 s closing.
        {"an opening reversed half-way", false, 1.0f, 0.5f, 0.5f, EAshtray::StateClosed},
        // A quarter of the closing, then the last quarter of the opening.
        {"a closing reversed a quarter of the way", true, 0.25f, 0.5f, 1.5f, EAshtray::StateOpen},
    };
    for (const SCase& c : aCases)
    {
        Ashtray().Activate();
        if (c.m_bFromOpen)
        {
            Message(EAshtray::MessageOpen);
            Run(AshtrayOpeningTime);
            ASSERT_EQ(EAshtray::StateOpen, Ashtray().GetState()) << c.m_pWhat;
            Sounds();
        }
        EXPECT_EQ(0, Message(c.m_bFromOpen ? EAshtray::MessageClose : EAshtray::MessageOpen));
        EXPECT_EQ(KStrings({c.m_bFromOpen ? "Sound(0)" : "Sound(1)"}), Sounds()) << c.m_pWhat;
        EXPECT_EQ(c.m_bFromOpen ? 0 : 1, Playing()) << c.m_pWhat;
        Run(c.m_fFirst);
        EXPECT_FLOAT_EQ(c.m_fFirst, Time()) << c.m_pWhat;
        // The reversal: the other animation from the mirrored point, no
        // sound; the collision objects stay off.
        EXPECT_EQ(0, Message(c.m_bFromOpen ? EAshtray::MessageOpen : EAshtray::MessageClose));
        EXPECT_EQ(c.m_bFromOpen ? EAshtray::StateOpening : EAshtray::StateClosing, Ashtray().GetState()) << c.m_pWhat;
        EXPECT_EQ(c.m_bFromOpen ? 1 : 0, Playing()) << c.m_pWhat;
        EXPECT_FLOAT_EQ(c.m_fMirrored, Time()) << c.m_pWhat;
        EXPECT_TRUE(Sounds().empty()) << c.m_pWhat;
        EXPECT_FALSE(CollisionsOn()) << c.m_pWhat;
        // It ends after the other part, not a frame sooner.
        Run(c.m_fRest - AshtrayDt);
        EXPECT_NE(c.m_iEnd, Ashtray().GetState()) << c.m_pWhat;
        Run(AshtrayDt);
        EXPECT_EQ(c.m_iEnd, Ashtray().GetState()) << c.m_pWhat;
        EXPECT_FLOAT_EQ(c.m_bFromOpen ? AshtrayOpeningTime : AshtrayClosingTime, Time()) << c.m_pWhat;
        EXPECT_EQ(c.m_iEnd == EAshtray::StateClosed, CollisionsOn()) << c.m_pWhat;
        EXPECT_EQ(c.m_iEnd == EAshtray::StateOpen, Blocked() > 0) << c.m_pWhat;
    }
}

TEST_F(KMegaAshtrayTest, ItClosesByItselfAfterTheStayOpenTimeCountedFromTheLastOpen)
{
    // Closed: a close does nothing.
    EXPECT_EQ(0, Message(EAshtray::MessageClose));
    EXPECT_EQ(EAshtray::StateClosed, Ashtray().GetState());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(CollisionsOn());
    EXPECT_EQ(1, Message(0x0902));

    // Opened at 0 s: the collision objects go off, it stands open at 2 s.
    Message(EAshtray::MessageOpen);
    EXPECT_FALSE(CollisionsOn());
    EXPECT_FLOAT_EQ(3.0f, Ashtray().m_fCloseTimer);
    Run(AshtrayOpeningTime);
    EXPECT_EQ(EAshtray::StateOpen, Ashtray().GetState());
    // At 2.5 s a second open only switches the collision objects off again
    // and restarts the countdown: no sound, the animation stays at its end.
    Run(0.5f);
    KMecaSetCollision(&m_pParts->m_oCollisionA, true);
    KMecaSetCollision(&m_pParts->m_oCollisionB, true);
    Sounds();
    Message(EAshtray::MessageOpen);
    EXPECT_EQ(EAshtray::StateOpen, Ashtray().GetState());
    EXPECT_FALSE(CollisionsOn());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(1, Playing());
    EXPECT_FLOAT_EQ(AshtrayOpeningTime, Time());
    // Still open a frame before 5.5 s; closing from then on, with its sound.
    Run(3.0f - AshtrayDt);
    EXPECT_EQ(EAshtray::StateOpen, Ashtray().GetState());
    EXPECT_TRUE(Sounds().empty());
    Run(AshtrayDt);
    EXPECT_EQ(EAshtray::StateClosing, Ashtray().GetState());
    EXPECT_EQ(KStrings({"Sound(0)"}), Sounds());
    EXPECT_EQ(0.0f, Ashtray().m_fCloseTimer);
    // A close while closing changes nothing; it is closed 1 s later.
    Message(EAshtray::MessageClose);
    EXPECT_TRUE(Sounds().empty());
    Run(AshtrayClosingTime);
    EXPECT_EQ(EAshtray::StateClosed, Ashtray().GetState());
    EXPECT_TRUE(CollisionsOn());
    Run(5.0f);
    EXPECT_EQ(EAshtray::StateClosed, Ashtray().GetState());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(KMegaAshtrayTest, ThePathSquareIsBlockedFromTheEndOfTheOpeningToTheEndOfTheClosing)
{
    // Activating frees a square left blocked.
    KMecaMarkSquare({4.5f, 0.5f, 0.5f}, 1.0f, true);
    ASSERT_GT(Blocked(), 0);
    Ashtray().Activate();
    EXPECT_EQ(0, Blocked());
    EXPECT_EQ(1, Ashtray().m_PathPoint.m_uNode);
    Message(EAshtray::MessageOpen);
    for (float f = 0.0f; f < AshtrayOpeningTime - AshtrayDt * 1.5f; f += AshtrayDt)
    {
        Ashtray().UpdateBy(AshtrayDt);
        ASSERT_EQ(0, Blocked()) << f;
    }
    Run(AshtrayDt);
    EXPECT_EQ(EAshtray::StateOpen, Ashtray().GetState());
    const int iSquare = Blocked();
    EXPECT_GT(iSquare, 0);
    // Only the cells around the ashtray: the square of half size 1.
    EXPECT_LE(iSquare, 9);
    EXPECT_TRUE(KPathCellBlocked(*s_pPaths, 1, 4, 4));
    Message(EAshtray::MessageClose);
    Run(AshtrayClosingTime - AshtrayDt);
    EXPECT_EQ(iSquare, Blocked());
    Run(AshtrayDt);
    EXPECT_EQ(EAshtray::StateClosed, Ashtray().GetState());
    EXPECT_EQ(0, Blocked());
}

TEST_F(KMegaAshtrayTest, AMoveWithoutAnimationThatIsReversedLeavesTheSquareAsTheStateItReaches)
{
    // A set that lacks one of its animations: the move of that entry has no
    // duration, so the reversal that follows lands at once in the end
    // state, which the square must follow.
    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::pair<std::int32_t, std::int32_t>> m_vSet;
        int m_iEnd;
    };
    const SCase aCases[] = {
        // Open at once and blocked; closing half-way, then an opening of no
        // duration (square still blocked), then a close: closed at once.
        {"no opening animation", {{0, -1}, {-1, -1}}, EAshtray::StateClosed},
        // Opening half-way, then a closing of no duration (square never
        // blocked), then an open: open at once.
        {"no closing animation", {{-1, -1}, {1, -1}}, EAshtray::StateOpen},
    };
    for (const SCase& c : aCases)
    {
        UseSet(c.m_vSet);
        Ashtray().Activate();
        Message(EAshtray::MessageOpen);
        if (c.m_iEnd == EAshtray::StateClosed)
        {
            Run(AshtrayDt);
            ASSERT_EQ(EAshtray::StateOpen, Ashtray().GetState()) << c.m_pWhat;
            ASSERT_GT(Blocked(), 0) << c.m_pWhat;
            Message(EAshtray::MessageClose);
            Run(AshtrayClosingTime * 0.5f);
            Message(EAshtray::MessageOpen);
            ASSERT_EQ(EAshtray::StateOpening, Ashtray().GetState()) << c.m_pWhat;
            Message(EAshtray::MessageClose);
        }
        else
        {
            Run(AshtrayOpeningTime * 0.5f);
            Message(EAshtray::MessageClose);
            ASSERT_EQ(EAshtray::StateClosing, Ashtray().GetState()) << c.m_pWhat;
            ASSERT_EQ(0, Blocked()) << c.m_pWhat;
            Message(EAshtray::MessageOpen);
        }
        EXPECT_EQ(c.m_iEnd, Ashtray().GetState()) << c.m_pWhat;
        EXPECT_EQ(c.m_iEnd == EAshtray::StateOpen, Blocked() > 0) << c.m_pWhat;
        EXPECT_EQ(c.m_iEnd == EAshtray::StateClosed, CollisionsOn()) << c.m_pWhat;
        // The next frame keeps it so.
        Run(AshtrayDt);
        EXPECT_EQ(c.m_iEnd, Ashtray().GetState()) << c.m_pWhat;
        EXPECT_EQ(c.m_iEnd == EAshtray::StateOpen, Blocked() > 0) << c.m_pWhat;
    }
}
