/*
 * Drives a single bumper with contact messages and clock steps, then compares its state, its
 * mover's orientation, its body flags and the calls it makes on other objects. Hit sends one
 * contact between the leader and the bumper's body, Step lets time pass, and Calls empties the
 * shared call log, so an expected list covers what happened since the log was last emptied. The
 * group standing in for the heroes sits in the level manager during a test and records what the
 * bumper tells it. The fixture must put the former group back before the scene is freed.
 */
#include "KMoverTestHelpers.h"
#include "KTrioTestHero.h"

#include "Legacy/Gameplay/Mechanisms/CKHkBumper.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

namespace
{
constexpr std::uint16_t BumperEvent = 31;

// The heroes' group of the bumper tests: it keeps the throw it receives.
class KBumperTrio : public CKGrpTrio
{
public:
    // Keeps what the bumper sent, then passes the message on, so the base class still handles it
    // as for an ordinary group.
    int OnMessage(int a_iMessage, void* a_pParameter) override
    {
        // The throw is copied so a test can read its speed after the call has returned. The copy
        // is shallow: m_pAxis still points at the sender's vector.
        if (a_iMessage == CKHkBumper::MessageThrow && a_pParameter)
            m_oThrow = *static_cast<const CKHkBumper::SThrow*>(a_pParameter);
        if (a_iMessage == CKHkBumper::MessageCatch)
            m_pCatch = a_pParameter;
        return CKGrpTrio::OnMessage(a_iMessage, a_pParameter);
    }
    CKHkBumper::SThrow m_oThrow;
    // Compared by address with the scene's bounce data and not dereferenced here.
    void* m_pCatch = nullptr;
};

// A bumper (minimum speed 1, bounce speed 4, factor 1.5, both sides
// allowed) facing +z, with its animated mover, body, two sounds and bounce
// data; the leader (a hero on a node of its own) with its own sphere
// touching the bumper's body in one pair.
struct KBumperScene
{
    CKHkBumper m_oBumper;
    CSGLeaf m_oNode;
    CAnimatedNode m_oMover;
    CKBoundingSphere m_oBody;
    CKSoundDictionaryID m_oSounds;
    CSGLeaf m_oBounceData;
    KBumperTrio m_oTrio;
    CSGLeaf m_oHeroNode;
    KTrioTestHero m_oHero;
    CKBoundingSphere m_oHeroVolume;
    CSCollisionPair m_oPair;
    CSPairContactLink m_oLink;
    // Current on the mover in the bounce test alone. In the other tests the mover has no
    // animation, so a wobble ends at the next frame.
    GfxAnimation m_oLong{};
};

class KBumperTest : public KMoverTest
{
protected:
    // The bumper starts after its links and the heroes' group are in place. The calls made by
    // starting it are then thrown away, so a test's first Calls() begins with its own actions.
    void SetUp() override
    {
        KMoverTest::SetUp();
        m_pBumpers = std::make_unique<KBumperScene>();
        KBumperScene& r = *m_pBumpers;
        CKHkBumper& rBumper = r.m_oBumper;
        rBumper.m_pNode = &r.m_oNode;
        rBumper.m_pMover = &r.m_oMover;
        rBumper.m_pBody = &r.m_oBody;
        r.m_oSounds.Resize(2);
        rBumper.m_pSounds = &r.m_oSounds;
        rBumper.m_pBounceData = &r.m_oBounceData;
        rBumper.m_fMinSpeed = 1.0f;
        rBumper.m_fBounceSpeed = 4.0f;
        rBumper.m_fBounceFactor = 1.5f;
        rBumper.m_u16BounceEvent = BumperEvent;
        rBumper.m_u8BumperFlags = CKHkBumper::FlagAlongAxis | CKHkBumper::FlagAgainstAxis;
        // The body begins with both flags set, the condition BodyOn() reports as on.
        r.m_oBody.m_uVolumeFlags = IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive;
        r.m_oTrio.m_apHero[0] = &r.m_oHero;
        r.m_oHero.m_pNode = &r.m_oHeroNode;
        r.m_oHeroVolume.m_pOwner = &r.m_oHero;
        r.m_oPair.m_pFirst = &r.m_oHeroVolume;
        r.m_oPair.m_pSecond = &r.m_oBody;
        r.m_oLink.m_pPair = &r.m_oPair;
        r.m_oLong.m_fDuration = 0.25f;
        m_pScene->m_oManager.SetLevelObject(1, &r.m_oTrio);
        rBumper.OnStart();
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // The fixture's own group returns to entry 1 first, otherwise the manager would still
        // point at the group freed with the scene on the next line.
        m_pScene->m_oManager.SetLevelObject(1, m_pTrio.get());
        m_pBumpers.reset();
        KMoverTest::TearDown();
    }
    CKHkBumper& Bumper() { return m_pBumpers->m_oBumper; }
    KBumperTrio& Heroes() { return m_pBumpers->m_oTrio; }
    // The leader runs into the bumper at a speed, facing a direction.
    int Hit(float a_fSpeed, const KV3d& a_rFacing = {0.0f, 0.0f, 1.0f})
    {
        m_pBumpers->m_oHero.m_fSpeed = a_fSpeed;
        GfxMatrix oFacing;
        // Just the forward axis is replaced. Right and up stay those of the identity, so facing -z
        // gives a mirrored matrix and not a half turn.
        GfxMatrixSetIdentity(&oFacing);
        oFacing.m_vAt = {a_rFacing.x, a_rFacing.y, a_rFacing.z};
        SetNodeMatrix(&m_pBumpers->m_oHeroNode, oFacing);
        GfxFrameGetWorldMatrix(m_pBumpers->m_oHeroNode.GetFrame());
        // The answer is 0 for a contact message the bumper takes as its own. Messages it does not
        // know give 1.
        return Bumper().OnMessage(CKSrvCollision::MessagePairContacts, &m_pBumpers->m_oLink);
    }
    void Step(float a_fDt = 0.1f)
    {
        m_oTime.Step(a_fDt);
        Bumper().Update(&m_oTime);
    }
    bool BodyOn() const
    {
        // Either flag is enough for true, so a false result proves that both were cleared.
        return (m_pBumpers->m_oBody.m_uVolumeFlags & (IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive)) != 0;
    }
    // Keeps the calls to the heroes, sounds, service 5 and front end. Calls with another prefix
    // are taken from the log as well and are lost to later checks.
    static KStrings Calls()
    {
        KStrings v;
        for (const std::string& s : KTakeRecordedCalls())
            if (s.rfind("Trio.", 0) == 0 || s.rfind("Sound(", 0) == 0 || s.rfind("Service5", 0) == 0
                || s.rfind("FrontEnd.", 0) == 0)
                v.push_back(s);
        return v;
    }

    std::unique_ptr<KBumperScene> m_pBumpers;
};
} // namespace

// The table probes both thresholds on their edges: 1.0 already wobbles and 4.0 already bounces,
// while 3.9 still wobbles. A fast hit from a side that is not allowed falls back to a wobble and
// is not dropped.
TEST_F(KBumperTest, SpeedsBelowBetweenAndAboveTheThresholdsIgnoreWobbleOrBounceFromAnAllowedSide)
{
    struct SCase
    {
        float m_fSpeed;
        KV3d m_vFacing;
        std::uint8_t m_uSides;
        int m_iState;
        KStrings m_vCalls;
    };
    constexpr std::uint8_t Both = CKHkBumper::FlagAlongAxis | CKHkBumper::FlagAgainstAxis;
    // vAcross leans a mere 0.05 towards +z, almost at right angles to the axis, so it counts for
    // neither side even with both allowed.
    const KV3d vAlong{0.0f, 0.0f, 1.0f}, vAgainst{0.0f, 0.0f, -1.0f}, vAcross{1.0f, 0.0f, 0.05f};
    const KStrings vWobble{Sound(0)};
    const KStrings vBounce{"Trio.OnMessage(0x0C0B)", Sound(1)};
    const SCase aCases[] = {
        {0.5f, vAlong, Both, CKHkBumper::StateResting, {}},
        {1.0f, vAlong, Both, CKHkBumper::StateWobbling, vWobble},
        {3.9f, vAlong, Both, CKHkBumper::StateWobbling, vWobble},
        {4.0f, vAlong, Both, CKHkBumper::StateBouncing, vBounce},
        {6.0f, vAgainst, Both, CKHkBumper::StateBouncing, vBounce},
        {6.0f, vAgainst, CKHkBumper::FlagAlongAxis, CKHkBumper::StateWobbling, vWobble},
        {6.0f, vAlong, CKHkBumper::FlagAgainstAxis, CKHkBumper::StateWobbling, vWobble},
        {6.0f, vAcross, Both, CKHkBumper::StateWobbling, vWobble},
        {6.0f, vAlong, 0, CKHkBumper::StateWobbling, vWobble},
    };
    for (const SCase& r : aCases)
    {
        Bumper().m_u8BumperFlags = r.m_uSides;
        // A bounce turns the mover and switches the body off, so both are put back before the next
        // row.
        KMecaSetNodeYaw(&m_pBumpers->m_oMover, 0.0f);
        m_pBumpers->m_oBody.m_uVolumeFlags = IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive;
        EXPECT_EQ(0, Hit(r.m_fSpeed, r.m_vFacing));
        EXPECT_EQ(r.m_iState, Bumper().GetState()) << r.m_fSpeed << " " << r.m_vFacing.z << " " << int(r.m_uSides);
        EXPECT_EQ(r.m_vCalls, Calls()) << r.m_fSpeed << " " << r.m_vFacing.z << " " << int(r.m_uSides);
        const bool bBounce = r.m_iState == CKHkBumper::StateBouncing;
        // A wobble leaves the body on; a bounce takes it out of the collisions at once.
        EXPECT_EQ(!bBounce, BodyOn());
        if (bBounce)
        {
            // Turned towards the hero: a hero along the axis sees right (-1, 0, 0).
            const GfxMatrix* pMover = KMecaNodeMatrix(&m_pBumpers->m_oMover);
            EXPECT_EQ(r.m_vFacing.z > 0.0f ? -1.0f : 1.0f, pMover->m_vRight.x);
            // For a turn about the vertical, right.x and at.z are the same cosine. A hero facing
            // +z gives -1 for both, a half turn; one facing -z gives 1, no turn.
            EXPECT_EQ(pMover->m_vRight.x, pMover->m_vAt.z);
            EXPECT_EQ(&m_pBumpers->m_oBounceData, Heroes().m_pCatch);
            // The speed is stored at the hit because the throw is computed from it later, when the
            // bounce ends.
            EXPECT_EQ(r.m_fSpeed, Bumper().m_fHitSpeed);
        }
    }
}

TEST_F(KBumperTest, ABounceEndsWithItsAnimationThrowsTheHeroOnceAndTheBodyComesBackAfterTheWobble)
{
    Hit(5.0f);
    ASSERT_EQ(CKHkBumper::StateBouncing, Bumper().GetState());
    Calls();
    // The bounce animation lasts 0.25 s: two frames of 0.1 s pass in it.
    m_pBumpers->m_oMover.m_pCurrent = &m_pBumpers->m_oLong;
    Step();
    Step();
    EXPECT_EQ(CKHkBumper::StateBouncing, Bumper().GetState());
    // Contacts during the bounce are ignored.
    EXPECT_EQ(0, Hit(9.0f));
    // The second hit at 9 must not replace the stored 5, or the throw below would become 13.5.
    EXPECT_EQ(5.0f, Bumper().m_fHitSpeed);
    EXPECT_TRUE(Calls().empty());
    // The third step brings the time to 0.3 s, past the 0.25 s of the animation, and the bounce
    // gives way to the wobble.
    Step();
    EXPECT_EQ(CKHkBumper::StateWobbling, Bumper().GetState());
    // The order is checked too: the heroes are thrown first, then the event is raised, then the
    // front end is told.
    EXPECT_EQ((KStrings{"Trio.OnMessage(0x0C0C)", Raise(BumperEvent), "FrontEnd.Bounce"}), Calls());
    // Hit speed 5 times bounce factor 1.5.
    EXPECT_EQ(7.5f, Heroes().m_oThrow.m_fSpeed);
    ASSERT_NE(nullptr, Heroes().m_oThrow.m_pAxis);
    EXPECT_EQ(1.0f, Heroes().m_oThrow.m_pAxis->z);
    // The body stays off through the wobble, so the hero being thrown cannot touch it again.
    EXPECT_FALSE(BodyOn());
    // The wobble (no animation here) ends at the next frame: at rest, the
    // body on again, and nothing more is thrown.
    Step();
    EXPECT_EQ(CKHkBumper::StateResting, Bumper().GetState());
    EXPECT_TRUE(BodyOn());
    Step();
    // The log was last emptied at the throw, so this covers both the frame that ended the wobble
    // and the one after it.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(KBumperTest, TheLevelScriptAndIgnitingHitsWobbleAndOtherContactsAreNotTheBumpers)
{
    EXPECT_EQ(0, Bumper().OnMessage(CKHkBumper::MessageWobble, nullptr));
    EXPECT_EQ(CKHkBumper::StateWobbling, Bumper().GetState());
    // A wobble asked for by message is silent, unlike one caused by a hit, which plays sound 0.
    EXPECT_TRUE(Calls().empty());
    Step();
    ASSERT_EQ(CKHkBumper::StateResting, Bumper().GetState());

    std::unique_ptr<CKSrvCollision, SDeleter> pCollision(
        dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, CKSrvCollision::ClassId)));
    ASSERT_NE(nullptr, pCollision);
    ASSERT_EQ(1, pCollision->Init());
    oGetLegacyYellowPages()->SetCollisionService(pCollision.get());
    CKDynBSphereProjectile* pShot = pCollision->AllocateProjectileVolume();
    ASSERT_NE(nullptr, pShot);
    CSProjectileContactLink aHits[2];
    aHits[0].m_uSlot = 200; // no such slot
    // The link with the bad slot comes first, so the bumper has to pass over it and go on to reach
    // the real projectile.
    aHits[0].m_pNext = &aHits[1];
    aHits[1].m_uSlot = 0;
    // Kind code 0x2 leaves the bumper at rest; 0x3, sent through the same links, makes it wobble.
    pShot->m_uKindCode = 0x2;
    EXPECT_EQ(0, Bumper().OnMessage(CKSrvCollision::MessageProjectileContacts, aHits));
    EXPECT_EQ(CKHkBumper::StateResting, Bumper().GetState());
    pShot->m_uKindCode = 0x3;
    EXPECT_EQ(0, Bumper().OnMessage(CKSrvCollision::MessageProjectileContacts, aHits));
    EXPECT_EQ(CKHkBumper::StateWobbling, Bumper().GetState());
    EXPECT_EQ(KStrings{Sound(0)}, Calls());
    // The service dies with this test's local pointer, so it is unregistered while it still
    // exists.
    oGetLegacyYellowPages()->SetCollisionService(nullptr);

    // A pair without the body, or a partner that is not the leader's, is
    // not looked at.
    Step();
    m_pBumpers->m_oPair.m_pSecond = &m_pBumpers->m_oHeroVolume;
    // Speed 2 lies between the thresholds and would wobble if the pair were accepted, so resting
    // shows that the pair was refused.
    EXPECT_EQ(0, Hit(2.0f));
    EXPECT_EQ(CKHkBumper::StateResting, Bumper().GetState());
    m_pBumpers->m_oPair.m_pSecond = &m_pBumpers->m_oBody;
    m_pBumpers->m_oHeroVolume.m_pOwner = nullptr;
    EXPECT_EQ(0, Hit(2.0f));
    EXPECT_EQ(CKHkBumper::StateResting, Bumper().GetState());
    for (int iMessage : {0x0900, 0x0C0B, 0x090D, 0x5197})
        EXPECT_EQ(1, Bumper().OnMessage(iMessage, nullptr)) << std::hex << iMessage;
}

TEST_F(KBumperTest, ALevelSetContactBitSkipsTheHandlingForOneFrameAndTheBitsAge)
{
    // The bit ages by one stage per frame: the first Step turns it into the kept and skip bits,
    // and the second clears them.
    Bumper().m_u8BumperFlags |= CKHkBumper::FlagContactSet;
    Step();
    EXPECT_EQ(CKHkBumper::FlagContactKept | CKHkBumper::FlagContactSkip,
              Bumper().m_u8BumperFlags & (CKHkBumper::FlagContactKept | CKHkBumper::FlagContactSkip | CKHkBumper::FlagContactSet));
    Hit(5.0f);
    EXPECT_EQ(CKHkBumper::StateResting, Bumper().GetState());
    // The skipped contact is still noted in the seen bit, though it changes no state.
    EXPECT_TRUE(Bumper().m_u8BumperFlags & CKHkBumper::FlagContactSeen);
    Step();
    EXPECT_EQ(0, Bumper().m_u8BumperFlags & 0x3C);
    Hit(5.0f);
    EXPECT_EQ(CKHkBumper::StateBouncing, Bumper().GetState());
    // The start clears the state and the contact bits, the sides stay.
    Bumper().OnStart();
    EXPECT_EQ(CKHkBumper::FlagAlongAxis | CKHkBumper::FlagAgainstAxis, Bumper().m_u8BumperFlags);
}
