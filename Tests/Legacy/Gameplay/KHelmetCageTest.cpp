#include "KCrateTestHelpers.h"

#include "Legacy/Gameplay/Mechanisms/CKHkHelmetCage.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Tools/LegacyRecords/oLegacyFireRecords.h"

#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <utility>

namespace
{
// A camera-service object: its volumes never hit a cage.
class KCageCamera : public IKHook
{
public:
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == CKHkHelmetCage::CameraServiceWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return 3; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};

// A cage of 5 hits and 2 coins (strong hits double them) whose node stands
// at (0, 3, 0), its walls and cage nodes there too, a floor ground; the
// bonus group's pool of four coins (kind 1) and the heroes' group whose
// leader is a hook of its own; an attacker of the leader's and one of
// another hook stand at (0, 3, -2).
class KHelmetCageTest : public KCrateTest
{
protected:
    static constexpr std::uint32_t Flags = 5u | (2u << CKHkHelmetCage::CoinsShift) | (1u << CKHkHelmetCage::MultiplierShift);

    void SetUp() override
    {
        KCrateTest::SetUp();
        Build({}, 0, 0);
        AddBonuses(1, {0.0f, 0.0f, 10.0f});
        m_pParts = std::make_unique<SParts>();
        SParts& r = *m_pParts;
        for (CSGMovable* p : std::initializer_list<CSGMovable*>{&r.m_oNode, &r.m_oRope, &r.m_oCage, &r.m_oBroken, &r.m_oWall,
                                                                &r.m_oBrokenWall})
            Place(p, {0.0f, 3.0f, 0.0f});
        r.m_oWall.m_pOwner = r.m_oBrokenWall.m_pOwner = &m_oCage;
        r.m_oAttack.m_uKindMask = 0x0002;
        r.m_oAttack.m_pOwner = &m_pCrates->m_oLeader;
        r.m_oOther.m_uKindMask = 0x0002;
        r.m_oOther.m_pOwner = &r.m_oStranger;
        r.m_oBump.m_pOwner = &r.m_oStranger;
        for (CSGMovable* p : std::initializer_list<CSGMovable*>{&r.m_oAttack, &r.m_oOther, &r.m_oBump})
            Place(p, {0.0f, 3.0f, -2.0f});
        m_pCrates->m_oTrio.m_apHero[1] = &m_pCrates->m_oLeader;
        m_pCrates->m_oTrio.m_u8Leader = 0;
        m_oSounds.Resize(3);

        oSLegacyHelmetCageRecord oRecord;
        oRecord.m_oHook.m_uFlags = Flags;
        KMemBytes oBytes(oLegacyHelmetCageData(oRecord));
        ASSERT_EQ(1, m_oCage.Load(&oBytes.m_oFile, KSaveLevel));
        m_oCage.m_pNode = &r.m_oNode;
        m_oCage.m_pRope = &r.m_oRope;
        m_oCage.m_pCage = &r.m_oCage;
        m_oCage.m_pBrokenCage = &r.m_oBroken;
        m_oCage.m_pFloorGround = &r.m_oFloor;
        m_oCage.m_pTopGround = &r.m_oTop;
        m_oCage.m_pWall = &r.m_oWall;
        m_oCage.m_pBrokenWall = &r.m_oBrokenWall;
        m_oCage.m_pSounds = &m_oSounds;
        r.m_oFloor.SetActive(true);
        m_oCage.OnStart();
        m_oCage.Activate();
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        m_pCrates->m_oTrio.m_apHero[1] = nullptr;
        m_oCage.m_pNode = nullptr;
        m_pParts.reset();
        KCrateTest::TearDown();
    }
    static void Place(CSGMovable* a_pNode, const KV3d& a_rAt)
    {
        SetNodeMatrixPosition(a_pNode, {a_rAt.x, a_rAt.y, a_rAt.z});
        GfxFrameGetWorldMatrix(a_pNode->GetFrame());
    }
    // A pair contact of a volume with the intact wall, or the broken one.
    void Touch(IKBoundingVolume& a_rPartner, bool a_bBroken = false)
    {
        CSCollisionPair oPair;
        oPair.m_pFirst = &a_rPartner;
        oPair.m_pSecond = a_bBroken ? &m_pParts->m_oBrokenWall : &m_pParts->m_oWall;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        EXPECT_EQ(0, m_oCage.OnMessage(0x0300, &oLink));
    }
    // A contact, then the frame's update.
    void HitFrame(IKBoundingVolume& a_rPartner)
    {
        Touch(a_rPartner, m_oCage.IsBroken());
        m_oCage.UpdateBy(0.02f);
    }
    std::vector<std::string> Sounds()
    {
        std::vector<std::string> v;
        for (const std::string& s : KTakeRecordedCalls())
            if (s.rfind("Sound(", 0) == 0)
                v.push_back(s);
        return v;
    }

    struct SParts
    {
        CSGLeaf m_oNode;
        CSGLeaf m_oRope;
        CSGLeaf m_oCage;
        CSGLeaf m_oBroken;
        CKBoundingSphere m_oWall;
        CKBoundingSphere m_oBrokenWall;
        CDynamicGround m_oFloor;
        CDynamicGround m_oTop;
        CKBoundingSphere m_oAttack;
        CKBoundingSphere m_oOther;
        CKBoundingSphere m_oBump;
        KBonusLeader m_oStranger;
        KCageCamera m_oCamera;
    };
    std::unique_ptr<SParts> m_pParts;
    CKSoundDictionaryID m_oSounds;
    CKHkHelmetCage m_oCage;
};
} // namespace

TEST_F(KHelmetCageTest, TheRecordReadsItsFieldsAndTheStartRestoresTheIntactCage)
{
    oSLegacyHelmetCageRecord oRecord;
    oRecord.m_fHitPush = 1.5f;
    oRecord.m_fKept = 9.0f;
    CKHkHelmetCage oCage;
    KMemBytes oBytes(oLegacyHelmetCageData(oRecord));
    ASSERT_EQ(1, oCage.Load(&oBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(1.5f, oCage.m_fHitPush);
    EXPECT_EQ(20.0f, oCage.m_fStiffness);
    EXPECT_EQ(0.25f, oCage.m_fCarryBroken);
    EXPECT_EQ(9.0f, oCage.m_fKept);
    KMemBytes oOut({});
    ASSERT_EQ(1, oCage.Save(&oOut.m_oFile, KSaveLevel));
    std::vector<std::uint8_t> vOwn = oLegacyHelmetCageData(oRecord);
    vOwn.erase(vOwn.begin(), vOwn.begin() + std::ptrdiff_t(oLegacyHookData({}).size()));
    EXPECT_EQ(vOwn, oOut.Used());
    // No save-image state.
    KMemBytes oImage({});
    ASSERT_EQ(1, oCage.Save(&oImage.m_oFile, KSaveCheckpoint));
    EXPECT_TRUE(oImage.Used().empty());
    std::vector<std::uint8_t> vCut = oLegacyHelmetCageData(oRecord);
    vCut.pop_back();
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, CKHkHelmetCage().Load(&oCut.m_oFile, KSaveLevel));
    for (std::uint32_t uWord : {6914u, 3458u, 2u, 12u})
        EXPECT_TRUE(oCage.IsKindOf(uWord)) << uWord;

    // Started and activated: every hit left, intact and its wall on.
    EXPECT_EQ(5, m_oCage.GetHitsLeft());
    EXPECT_FALSE(m_oCage.IsBroken());
    EXPECT_TRUE(KMecaCollisionOn(&m_pParts->m_oWall));
    EXPECT_FALSE(KMecaCollisionOn(&m_pParts->m_oBrokenWall));
    EXPECT_TRUE(m_pParts->m_oBroken.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(m_pParts->m_oNode.m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(&m_pParts->m_oCage, m_pParts->m_oTop.m_pNode);
    m_oCage.Deactivate();
    EXPECT_FALSE(KMecaCollisionOn(&m_pParts->m_oWall));
    EXPECT_TRUE(m_pParts->m_oNode.m_uFlags & CSGLeaf::FlagHidden);
    // The position query answers the intact wall's position.
    float afOut[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    EXPECT_EQ(0, m_oCage.OnMessage(0x0906, afOut));
    EXPECT_EQ(3.0f, afOut[1]);
    EXPECT_EQ(0.0f, afOut[3]);
    EXPECT_EQ(1, m_oCage.OnMessage(0x090D, nullptr));
}

TEST_F(KHelmetCageTest, HitsCountByWhoStrikesAndAStreakCountsOnce)
{
    SParts& r = *m_pParts;
    struct SCase
    {
        const char* m_pWhat;
        CKBoundingSphere* m_pPartner;
        int m_u8Leader;
        int m_iLeft;
    };
    // From 5 hits: another hook's attack and the first hero's without a
    // power-up count one; the second hero's counts three.
    const SCase aCases[] = {
        {"another hook", &r.m_oOther, 0, 4},
        {"the first hero", &r.m_oAttack, 0, 4},
        {"the second hero", &r.m_oAttack, 1, 2},
    };
    for (const SCase& c : aCases)
    {
        m_oCage.OnStart();
        m_pCrates->m_oTrio.m_u8Leader = c.m_u8Leader;
        KTakeRecordedCalls();
        HitFrame(*c.m_pPartner);
        EXPECT_EQ(c.m_iLeft, m_oCage.GetHitsLeft()) << c.m_pWhat;
        EXPECT_EQ(KStrings({"Sound(2)"}), Sounds()) << c.m_pWhat;
        // Touching again the next frames: the same streak.
        HitFrame(*c.m_pPartner);
        HitFrame(*c.m_pPartner);
        EXPECT_EQ(c.m_iLeft, m_oCage.GetHitsLeft()) << c.m_pWhat;
        // After a frame without a touch it counts again.
        m_oCage.UpdateBy(0.02f);
        m_oCage.UpdateBy(0.02f);
        HitFrame(*c.m_pPartner);
        EXPECT_GT(c.m_iLeft, m_oCage.GetHitsLeft()) << c.m_pWhat;
    }
    m_pCrates->m_oTrio.m_u8Leader = 0;
    // A partner without an owner, or the camera's, counts nothing.
    m_oCage.OnStart();
    CKBoundingSphere oOrphan;
    oOrphan.m_uKindMask = 0x0002;
    Touch(oOrphan);
    r.m_oOther.m_pOwner = &r.m_oCamera;
    Touch(r.m_oOther);
    EXPECT_EQ(5, m_oCage.GetHitsLeft());
    EXPECT_EQ(0.0f, m_oCage.m_fSpeedX);
    // An attack pushes the cage away from the attacker (along the wall's
    // forward row: the attacker stands behind it).
    Touch(r.m_oAttack);
    EXPECT_FLOAT_EQ(-1.0f, m_oCage.m_fSpeedX);
    EXPECT_FLOAT_EQ(0.0f, m_oCage.m_fSpeedZ);
}

TEST_F(KHelmetCageTest, TheLastHitBreaksTheCageIntoARingOfCoins)
{
    SParts& r = *m_pParts;
    struct SCase
    {
        const char* m_pWhat;
        int m_u8Leader;
        std::uint32_t m_uLevel;
        int m_iCoins;
    };
    // A strong hit on a cage of 3 hits or fewer breaks it at once, with the
    // coins doubled; a plain last hit throws the plain count.
    const SCase aCases[] = {
        {"strong on 3", 1, 3, 4},
        {"plain on 1", 0, 1, 2},
    };
    for (const SCase& c : aCases)
    {
        Build({}, 0, 0);
        AddBonuses(1, {0.0f, 0.0f, 10.0f});
        m_pCrates->m_oTrio.m_apHero[1] = &m_pCrates->m_oLeader;
        r.m_oAttack.m_pOwner = &m_pCrates->m_oLeader;
        m_pCrates->m_oTrio.m_u8Leader = c.m_u8Leader;
        m_oCage.m_u32Flags = (Flags & ~CKHkHelmetCage::HitsMask) | c.m_uLevel;
        r.m_oFloor.SetActive(true);
        m_oCage.OnStart();
        m_oCage.Activate();
        KTakeRecordedCalls();
        HitFrame(r.m_oAttack);
        EXPECT_TRUE(m_oCage.IsBroken()) << c.m_pWhat;
        EXPECT_EQ(0, m_oCage.GetHitsLeft()) << c.m_pWhat;
        EXPECT_FALSE(r.m_oBroken.m_uFlags & CSGLeaf::FlagHidden) << c.m_pWhat;
        EXPECT_FALSE(KMecaCollisionOn(&r.m_oWall)) << c.m_pWhat;
        EXPECT_TRUE(KMecaCollisionOn(&r.m_oBrokenWall)) << c.m_pWhat;
        EXPECT_FALSE(r.m_oFloor.IsActive()) << c.m_pWhat;
        EXPECT_EQ(&r.m_oBroken, r.m_oTop.m_pNode) << c.m_pWhat;
        EXPECT_EQ(c.m_iCoins, MovingBonuses()) << c.m_pWhat;
        EXPECT_EQ(KStrings({"Sound(1)", "Sound(2)"}), Sounds()) << c.m_pWhat;
        // Broken, hits swing it but count and throw nothing.
        m_oCage.UpdateBy(0.02f);
        m_oCage.UpdateBy(0.02f);
        const float fSpeed = m_oCage.m_fSpeedX;
        HitFrame(r.m_oAttack);
        EXPECT_EQ(c.m_iCoins, MovingBonuses()) << c.m_pWhat;
        EXPECT_NE(fSpeed, m_oCage.m_fSpeedX) << c.m_pWhat;
        float afOut[4] = {};
        m_oCage.OnMessage(0x0906, afOut);
        EXPECT_EQ(1.0f, afOut[3]) << c.m_pWhat;
        // And the break message does not break it again.
        m_oCage.OnMessage(0x5196, nullptr);
        EXPECT_EQ(c.m_iCoins, MovingBonuses()) << c.m_pWhat;
    }
    // The break message breaks an intact cage with its plain count; a
    // count of 0 throws nothing but still plays the break.
    m_pCrates->m_oTrio.m_u8Leader = 0;
    Build({}, 0, 0);
    AddBonuses(1, {0.0f, 0.0f, 10.0f});
    m_oCage.m_u32Flags = 5u;
    m_oCage.OnStart();
    KTakeRecordedCalls();
    EXPECT_EQ(0, m_oCage.OnMessage(0x5196, nullptr));
    EXPECT_TRUE(m_oCage.IsBroken());
    EXPECT_EQ(0, MovingBonuses());
    EXPECT_EQ(KStrings({"Sound(1)"}), Sounds());
}

TEST_F(KHelmetCageTest, TheCageSwaysAndSwingsOnDampedSpringsThatSettle)
{
    SParts& r = *m_pParts;
    // A bump (no attack bit) from behind, a second's worth of frames.
    m_oCage.m_fSwayAmplitude = 0.0f;
    m_oCage.UpdateBy(0.02f);
    Touch(r.m_oBump);
    EXPECT_FLOAT_EQ(-3.0f * 0.02f, m_oCage.m_fSpeedX);
    EXPECT_EQ(5, m_oCage.GetHitsLeft());
    bool bMoved = false;
    for (int i = 0; i < 600 && (m_oCage.m_fAngleX != 0.0f || m_oCage.m_fSpeedX != 0.0f); ++i)
    {
        m_oCage.UpdateBy(0.02f);
        bMoved = bMoved || m_oCage.m_fAngleX != 0.0f;
    }
    EXPECT_TRUE(bMoved);
    EXPECT_EQ(0.0f, m_oCage.m_fAngleX);
    EXPECT_EQ(0.0f, m_oCage.m_fSpeedX);
    // The shown angles: the rope turns by L(angle) about x, the cage by
    // three times that; positions stay.
    m_oCage.m_fAngleX = 0.5f;
    m_oCage.m_fSpeedX = 0.0f;
    m_oCage.m_fStiffness = 0.0f;
    m_oCage.m_fDamping = 0.0f;
    m_oCage.m_fSwayPhase = 0.0f;
    m_oCage.m_fSwaySpeed = 0.0f;
    m_oCage.UpdateBy(0.0f);
    const float fA = (1.0f - std::exp(-0.5f)) * 0.78539816f;
    const GfxMatrix& rRope = *KMecaNodeMatrix(&r.m_oRope);
    EXPECT_NEAR(std::cos(fA), rRope.m_vUp.y, 1e-5f);
    EXPECT_NEAR(std::sin(fA), rRope.m_vUp.z, 1e-5f);
    EXPECT_NEAR(1.0f, rRope.m_vRight.x, 1e-5f);
    EXPECT_EQ(3.0f, rRope.m_vPos.y);
    const GfxMatrix& rCage = *KMecaNodeMatrix(&r.m_oCage);
    EXPECT_NEAR(std::cos(3.0f * fA), rCage.m_vUp.y, 1e-5f);
    // The sway phase wraps below a full turn.
    m_oCage.m_fSwaySpeed = 4.0f;
    m_oCage.m_fSwayPhase = 6.0f;
    m_oCage.UpdateBy(0.1f);
    EXPECT_NEAR(6.4f - 6.2831855f, m_oCage.m_fSwayPhase, 1e-5f);
    // A hero standing on the top pushes it by where he stands: D = carry
    // 0.5 x strength 2 x 0.1 s along the node's forward row (0, 0, 1), the
    // hero 1 ahead of the cage.
    CSGLeaf oPusherNode;
    KTrioTestHero oPusher;
    oPusher.m_pNode = &oPusherNode;
    oPusher.StandOn(&r.m_oTop);
    oPusher.m_fGroupValue = 2.0f;
    m_pCrates->m_oTrio.m_apHero[0] = &oPusher;
    KTrioPlaceLeader(m_pCrates->m_oTrio, {0.0f, 3.0f, 1.0f});
    m_oCage.m_fAngleX = 0.0f;
    m_oCage.m_fSpeedX = m_oCage.m_fSpeedZ = 0.0f;
    m_oCage.UpdateBy(0.1f);
    EXPECT_NEAR(0.1f, m_oCage.m_fSpeedX, 1e-6f);
    EXPECT_NEAR(0.01f, m_oCage.m_fAngleX, 1e-6f);
    EXPECT_EQ(0.0f, m_oCage.m_fSpeedZ);
    m_pCrates->m_oTrio.m_apHero[0] = nullptr;
    oPusher.m_pNode = nullptr;
}

namespace
{
// A debris kind whose launch runs the test's call once.
class KCallingDebrisKind : public KTestProjectileKind
{
public:
    void Launch(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, IKBaseClass* a_pOwner) override
    {
        KTestProjectileKind::Launch(a_rStart, a_rDirection, a_fSpeed, a_pOwner);
        if (m_fnCall)
            std::exchange(m_fnCall, nullptr)();
    }
    std::function<void()> m_fnCall;
};
} // namespace

// The last hit's break throws the mechanisms' debris through its kind's
// code, which may destroy the cage (or a new one may be built in its
// storage): the break and the hit touch nothing of the cage after it, and
// the contact walk ends.
TEST_F(KHelmetCageTest, ADebrisLaunchThatDestroysTheCageEndsTheBreakAndTheHit)
{
    SParts& r = *m_pParts;
    enum class EDo
    {
        Nothing,
        DestroysTheCage,
        RebuildsTheCageInPlace,
    };
    for (const EDo eDo : {EDo::Nothing, EDo::DestroysTheCage, EDo::RebuildsTheCageInPlace})
    {
        SCOPED_TRACE(int(eDo));
        Build({}, 0, 0);
        AddBonuses(1, {0.0f, 0.0f, 10.0f});
        // The cage of the set-up (a cage rebuilt by the row before takes its
        // parts again).
        oSLegacyHelmetCageRecord oRecord;
        oRecord.m_oHook.m_uFlags = Flags;
        KMemBytes oBytes(oLegacyHelmetCageData(oRecord));
        ASSERT_EQ(1, m_oCage.Load(&oBytes.m_oFile, KSaveLevel));
        m_oCage.m_pNode = &r.m_oNode;
        m_oCage.m_pRope = &r.m_oRope;
        m_oCage.m_pCage = &r.m_oCage;
        m_oCage.m_pBrokenCage = &r.m_oBroken;
        m_oCage.m_pFloorGround = &r.m_oFloor;
        m_oCage.m_pTopGround = &r.m_oTop;
        m_oCage.m_pWall = &r.m_oWall;
        m_oCage.m_pBrokenWall = &r.m_oBrokenWall;
        m_oCage.m_pSounds = &m_oSounds;
        r.m_oFloor.SetActive(true);
        m_pCrates->m_oTrio.m_apHero[1] = &m_pCrates->m_oLeader;
        r.m_oAttack.m_pOwner = &m_pCrates->m_oLeader;
        m_pCrates->m_oTrio.m_u8Leader = 0;
        m_oCage.m_u32Flags = (Flags & ~CKHkHelmetCage::HitsMask) | 1u;
        m_oCage.OnStart();
        m_oCage.Activate();
        KCallingDebrisKind oDebris;
        CKGrpMecaCpntTorvik oCpnt;
        oCpnt.m_pRefB = &oDebris;
        Group().m_apCpnt[1] = &oCpnt;
        oDebris.m_fnCall = [&]
        {
            if (eDo == EDo::Nothing)
                return;
            m_oCage.~CKHkHelmetCage();
            if (eDo == EDo::RebuildsTheCageInPlace)
                new (&m_oCage) CKHkHelmetCage();
        };
        KTakeRecordedCalls();
        // Two contacts: the second is not walked once the cage went.
        CSCollisionPair oPair;
        oPair.m_pFirst = &r.m_oAttack;
        oPair.m_pSecond = &r.m_oWall;
        CSPairContactLink aLinks[2];
        aLinks[0].m_pPair = aLinks[1].m_pPair = &oPair;
        aLinks[0].m_pNext = &aLinks[1];
        EXPECT_EQ(0, m_oCage.OnMessage(0x0300, &aLinks[0]));
        EXPECT_EQ(8u, oDebris.m_uLaunches); // the component throws its debris whatever the cage does
        if (eDo == EDo::DestroysTheCage)
            new (&m_oCage) CKHkHelmetCage();
        // Kept: broken, with the break's and the hits' sounds; gone: no
        // sound of the cage after the debris.
        if (eDo == EDo::Nothing)
        {
            EXPECT_TRUE(m_oCage.IsBroken());
            EXPECT_FALSE(Sounds().empty());
        }
        else
            EXPECT_EQ(KStrings(), Sounds());
        Group().m_apCpnt[1] = nullptr;
    }
}
