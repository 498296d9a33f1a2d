/*
 * Drives a CKHkExplosiveObject through idle, armed, exploding and exploded, by messages, by frame
 * time and by life cycle calls, and checks what each state does to its nodes, volumes, events and
 * sounds. The fixture loads the object from a record and then links it by hand to parts that the
 * fixture owns. The blast takes its sphere from the collision service in the registry, so the
 * service is registered before the object is made. Reading the sounds or the raised events also
 * empties them, so tests read them once to discard what came before.
 */
#include "KMecaEventTestHelpers.h"
#include "KMecaTestHelpers.h"

#include "Legacy/Gameplay/Mechanisms/CKHkExplosiveObject.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Tools/LegacyRecords/oLegacyExplosiveRecords.h"

#include <cmath>
#include <memory>

namespace
{
// Gives an object made by the factory back to the factory, where a unique_ptr would otherwise call
// delete on it.
struct KExplosiveDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};

// An explosive on its intact node at (2, 0, 0) with a wreck node that
// holds children, two shells, ground, wall, three particle effects and a
// two-entry sound list; arm event 20, explode event 21; armed for 0.5 s, a
// blast of 1 s growing by 2 a second towards scale 4 with a spin of 1 and a
// second shell starting 0.5 high. The registry has a collision service.
class KExplosiveObjectTest : public KMecaTest
{
protected:
    void SetUp() override
    {
        KMecaTest::SetUp();
        m_pEvents = std::make_unique<KMecaTestEvents>();
        m_pCollision.reset(dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, CKSrvCollision::ClassId)));
        ASSERT_NE(nullptr, m_pCollision);
        ASSERT_EQ(1, m_pCollision->Init());
        oGetLegacyYellowPages()->SetCollisionService(m_pCollision.get());
        // The parts have to exist before Make(), which stores raw pointers to them in the object.
        m_pParts = std::make_unique<SParts>();
        m_oSounds.Resize(2);
        m_pObject = Make();
        // Drops the calls recorded during the set-up, so that a test sees only its own.
        KTakeRecordedCalls();
    }
    void TearDown() override
    {
        // A blast sphere hangs under the wreck but belongs to the service's pool, so the wreck
        // lets go of its children before it is destroyed. The rest goes from user to used: the
        // object, its parts, the registry entry, then the service.
        m_pParts->m_oWreck.DetachAllChildren();
        m_pObject.reset();
        m_pParts.reset();
        oGetLegacyYellowPages()->SetCollisionService(nullptr);
        m_pCollision.reset();
        m_pEvents.reset();
        KMecaTest::TearDown();
    }
    static oSLegacyExplosiveRecord Record(std::uint8_t a_uState = 0)
    {
        // In steps of 0.1 s the arm time lasts five frames and the blast ten. The 9 in m_fKept
        // occurs in no other field, so a read that mixes up the fields shows.
        oSLegacyExplosiveRecord o;
        o.m_uArmEvent = 20;
        o.m_uExplodeEvent = 21;
        o.m_fArmTime = 0.5f;
        o.m_fBlastTime = 1.0f;
        o.m_fBlastEndScale = 4.0f;
        o.m_fKept = 9.0f;
        o.m_fShellHeight = 0.5f;
        o.m_fBlastGrowth = 2.0f;
        o.m_fBlastSpin = 1.0f;
        o.m_uState = a_uState;
        return o;
    }
    std::unique_ptr<CKHkExplosiveObject> Make()
    {
        auto p = std::make_unique<CKHkExplosiveObject>();
        // The record is loaded in state 0 and the links are set afterwards. A second object made
        // here takes over the same parts, with whatever the first one left in them.
        KMemBytes oBytes(oLegacyExplosiveData(Record()));
        EXPECT_EQ(1, p->Load(&oBytes.m_oFile, KSaveLevel));
        SParts& r = *m_pParts;
        p->m_pArmFx = &r.m_aoFx[0];
        p->m_pBlastFxA = &r.m_aoFx[1];
        p->m_pBlastFxB = &r.m_aoFx[2];
        p->m_pIntactNode = &r.m_oIntact;
        p->m_pWreckNode = &r.m_oWreck;
        p->m_pShellA = &r.m_oShellA;
        p->m_pShellB = &r.m_oShellB;
        p->m_pGround = &r.m_oGround;
        p->m_pWall = &r.m_oWall;
        p->m_pSounds = &m_oSounds;
        // The current node starts as the intact one, moved to x = 2; the wreck has to turn up at
        // that place after the explosion.
        p->m_pNode = &r.m_oIntact;
        SetNodeMatrixPosition(&r.m_oIntact, {2.0f, 0.0f, 0.0f});
        return p;
    }
    CKHkExplosiveObject& Object() { return *m_pObject; }
    const GfxMatrix& Matrix(CSGLeaf& a_rNode) { return *KMecaNodeMatrix(&a_rNode); }
    static bool Hidden(const CSGLeaf& a_rNode) { return a_rNode.m_uFlags & CSGLeaf::FlagHidden; }
    // Lists which of events 20 and 21 are raised, in that order, then lowers both, so that the
    // next call reports only newer ones.
    std::vector<std::uint16_t> Raised()
    {
        std::vector<std::uint16_t> v;
        for (std::uint16_t u : {20, 21})
            if (m_pEvents->Raised(u))
                v.push_back(u);
        m_pEvents->Lower({20, 21});
        return v;
    }
    static KStrings Sounds() { return KTakeSoundCalls(); }

    std::unique_ptr<KMecaTestEvents> m_pEvents;
    // The registry holds only a raw pointer to this service, which is why TearDown() clears the
    // entry before the reset.
    std::unique_ptr<CKSrvCollision, KExplosiveDeleter> m_pCollision;
    struct SParts
    {
        CParticlesNodeFx m_aoFx[3];
        CSGLeaf m_oIntact;
        CSGBranch m_oWreck;
        CSGLeaf m_oShellA;
        CSGLeaf m_oShellB;
        CDynamicGround m_oGround;
        CKBoundingSphere m_oWall;
    };
    std::unique_ptr<SParts> m_pParts;
    CKSoundDictionaryID m_oSounds;
    std::unique_ptr<CKHkExplosiveObject> m_pObject;
    KMecaTestTime m_oTime;
};
} // namespace

TEST_F(KExplosiveObjectTest, TheRecordReadsBackWhatItWritesAndADamagedOneFails)
{
    EXPECT_EQ(0.5f, Object().m_fArmTime);
    EXPECT_EQ(1.0f, Object().m_fBlastTime);
    EXPECT_EQ(4.0f, Object().m_fBlastEndScale);
    EXPECT_EQ(9.0f, Object().m_fKept);
    EXPECT_EQ(0.5f, Object().m_fShellHeight);
    EXPECT_EQ(2.0f, Object().m_fBlastGrowth);
    EXPECT_EQ(1.0f, Object().m_fBlastSpin);
    EXPECT_EQ(20, Object().m_u16ArmEvent);
    EXPECT_EQ(21, Object().m_u16ExplodeEvent);
    // States 0 to 3 load; 4, just past the last one, and 200 must make Load() return 0.
    for (std::uint8_t uState : {0, 1, 2, 3, 4, 200})
    {
        CKHkExplosiveObject oBare;
        KMemBytes oBytes(oLegacyExplosiveData(Record(uState)));
        EXPECT_EQ(uState <= 3 ? 1 : 0, oBare.Load(&oBytes.m_oFile, KSaveLevel)) << int(uState);
        if (uState > 3)
            continue;
        EXPECT_EQ(uState, oBare.GetState());
        std::vector<std::uint8_t> vOwn = oLegacyExplosiveData(Record(uState));
        // Save() is expected to write only the fields of the class itself, so the hook part at the
        // front, as long as an empty hook record, is cut from the expected bytes.
        vOwn.erase(vOwn.begin(), vOwn.begin() + std::ptrdiff_t(oLegacyHookData({}).size()));
        KMemBytes oOut({});
        ASSERT_EQ(1, oBare.Save(&oOut.m_oFile, KSaveLevel));
        EXPECT_EQ(vOwn, oOut.Used());
    }
    std::vector<std::uint8_t> vCut = oLegacyExplosiveData(Record());
    // A single missing byte at the end is enough to fail the load.
    vCut.pop_back();
    CKHkExplosiveObject oCut;
    KMemBytes oCutBytes(vCut);
    EXPECT_EQ(0, oCut.Load(&oCutBytes.m_oFile, KSaveLevel));
    // No save image.
    KMemBytes oImage({});
    EXPECT_EQ(1, Object().Save(&oImage.m_oFile, KSaveCheckpoint));
    EXPECT_TRUE(oImage.Used().empty());
    for (std::uint32_t uWord : {10818u, 3458u, 2u, 12u})
        EXPECT_TRUE(Object().IsKindOf(uWord)) << uWord;
}

TEST_F(KExplosiveObjectTest, MessagesArmDisarmAndSetItOffByTheState)
{
    struct SCase
    {
        std::uint8_t m_uState;
        int m_iMessage;
        std::uint8_t m_uAfter;
        std::vector<std::uint16_t> m_vEvents;
    };
    // One line for each message, over the start states 0 to 3. 0x0996 arms from every state but
    // armed and raises 20. 0x0997 explodes from every state but exploding and raises 21. 0x0998
    // takes idle and armed to idle, leaves the other two as they are and raises nothing. So {3,
    // 0x0996, 1, {20}} is a wreck that is armed again.
    const SCase aCases[] = {
        {0, 0x0996, 1, {20}}, {1, 0x0996, 1, {}},   {2, 0x0996, 1, {20}}, {3, 0x0996, 1, {20}},
        {0, 0x0997, 2, {21}}, {1, 0x0997, 2, {21}}, {2, 0x0997, 2, {}},   {3, 0x0997, 2, {21}},
        {0, 0x0998, 0, {}},   {1, 0x0998, 0, {}},   {2, 0x0998, 2, {}},   {3, 0x0998, 3, {}},
    };
    for (const SCase& c : aCases)
    {
        // Back to idle: the sphere goes back to the pool.
        Object().OnStart();
        m_pObject = Make();
        // Entering state 2 here already takes a sphere from the pool, which is why {2, 0x0998}
        // ends with a count of 1.
        Object().SetState(c.m_uState);
        // Lowers anything raised on the way into the start state, so that only the events of the
        // message are compared.
        Raised();
        // A message the object knows is answered with 0 even when the state stays as it was.
        EXPECT_EQ(0, Object().OnMessage(c.m_iMessage, nullptr)) << int(c.m_uState) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_uAfter, Object().GetState()) << int(c.m_uState) << std::hex << c.m_iMessage;
        EXPECT_EQ(c.m_vEvents, Raised()) << int(c.m_uState) << std::hex << c.m_iMessage;
        // The intact object until the explosion, then the wreck.
        EXPECT_EQ(c.m_uAfter >= 2 ? &m_pParts->m_oWreck : &m_pParts->m_oIntact, Object().m_pNode);
        EXPECT_EQ(c.m_uAfter <= 1, m_pParts->m_oGround.IsActive());
        // The pair flag of the wall is set only while armed, but its active flag also while idle.
        EXPECT_EQ(c.m_uAfter == 1, bool(m_pParts->m_oWall.m_uVolumeFlags & IKBoundingVolume::FlagPairs));
        EXPECT_EQ(c.m_uAfter <= 1, bool(m_pParts->m_oWall.m_uVolumeFlags & IKBoundingVolume::FlagActive));
        EXPECT_EQ(c.m_uAfter == 1, m_pParts->m_aoFx[0].IsActive());
        EXPECT_EQ(c.m_uAfter == 2, Object().m_pBlastSphere != nullptr);
        // The count of the pool shows that the sphere was really returned, not just forgotten by
        // the object: arming from state 2 takes it from 1 to 0.
        EXPECT_EQ(c.m_uAfter == 2 ? 1 : 0, m_pCollision->GetUsedProjectileCount());
    }
    EXPECT_EQ(1, Object().OnMessage(0x0999, nullptr));
    EXPECT_EQ(1, Object().OnMessage(0x090D, nullptr));
}

TEST_F(KExplosiveObjectTest, ArmedItExplodesGrowsItsShellsAndSphereAndSettles)
{
    SParts& r = *m_pParts;
    Object().OnNodeChanged(&r.m_oIntact);
    EXPECT_EQ(&r.m_oIntact, m_oSounds.GetObject(1)->m_pAttached);
    Object().OnMessage(0x0996, nullptr);
    EXPECT_EQ(KStrings({"Loop(0)", "StopSound(1)"}), Sounds());
    // Four frames make 0.4 s, short of the arm time of 0.5 s; the fifth reaches it.
    for (int i = 0; i < 4; ++i)
        Object().Update(&m_oTime.Step(0.1f));
    EXPECT_EQ(CKHkExplosiveObject::StateArmed, Object().GetState());
    Object().Update(&m_oTime.Step(0.1f));
    ASSERT_EQ(CKHkExplosiveObject::StateExploding, Object().GetState());
    EXPECT_EQ(KStrings({"Sound(1)", "StopSound(0)"}), Sounds());
    // The wreck takes the intact object's place, the shells collapsed, the
    // second as high as its start; a sphere of the pool under the wreck.
    EXPECT_EQ(&r.m_oWreck, Object().m_pNode);
    EXPECT_EQ(&r.m_oWreck, m_oSounds.GetObject(0)->m_pAttached);
    EXPECT_EQ(2.0f, Matrix(r.m_oWreck).m_vPos.x);
    EXPECT_FALSE(Hidden(r.m_oShellA));
    EXPECT_FALSE(Hidden(r.m_oShellB));
    // The frame that sets it off does not grow anything yet: the scale is still 0 and the second
    // shell has its start height of 0.5. The sphere gets a radius of 0.001 in place of 0.
    EXPECT_EQ(0.0f, Matrix(r.m_oShellA).m_vUp.y);
    EXPECT_EQ(0.0f, Matrix(r.m_oShellA).m_vRight.x);
    EXPECT_EQ(0.5f, Matrix(r.m_oShellB).m_vUp.y);
    // Kept for the checks after the blast: the sphere belongs to the pool, so it can still be read
    // once the object has dropped it.
    CKDynBSphereProjectile* pSphere = Object().m_pBlastSphere;
    ASSERT_NE(nullptr, pSphere);
    EXPECT_EQ(0x2EF, pSphere->m_uKindMask);
    EXPECT_EQ(&r.m_oWreck, pSphere->m_pParent);
    EXPECT_FLOAT_EQ(0.001f, pSphere->m_fRadius);
    EXPECT_TRUE(pSphere->m_uVolumeFlags & IKBoundingVolume::FlagActive);

    // Each frame the scale moves towards 4 by 2 a second; the shells turn
    // opposite ways by the spin times the scale; the sphere follows.
    float s = 0.0f, h = 0.5f;
    for (int i = 0; i < 3; ++i)
    {
        Object().Update(&m_oTime.Step(0.1f));
        // Each step closes a fifth of the gap to 4, as 2 * 0.1 = 0.2: s runs 0.8, 1.44, 1.952 and
        // h runs 1.2, 1.76, 2.208.
        s += (4.0f - s) * 2.0f * 0.1f;
        h += (4.0f - h) * 2.0f * 0.1f;
        EXPECT_FLOAT_EQ(s, Matrix(r.m_oShellA).m_vUp.y) << i;
        // With a spin of 1 the angle in radians is the scale itself. At s = 0.8 the right vector
        // of the first shell has x = 0.8 * cos 0.8, about 0.557, and z about -0.574.
        EXPECT_FLOAT_EQ(std::cos(s) * s, Matrix(r.m_oShellA).m_vRight.x) << i;
        EXPECT_FLOAT_EQ(-std::sin(s) * s, Matrix(r.m_oShellA).m_vRight.z) << i;
        // The second shell has the same width and angle with the sign turned round; only its
        // height follows h.
        EXPECT_FLOAT_EQ(std::sin(s) * s, Matrix(r.m_oShellB).m_vRight.z) << i;
        EXPECT_FLOAT_EQ(-std::sin(s) * s, Matrix(r.m_oShellB).m_vAt.x) << i;
        EXPECT_FLOAT_EQ(h, Matrix(r.m_oShellB).m_vUp.y) << i;
        EXPECT_FLOAT_EQ(s, pSphere->m_fRadius) << i;
    }
    // Pausing while it explodes stops no sound.
    Object().OnPause();
    EXPECT_TRUE(Sounds().empty());
    // With the three frames above these seven fill the blast time of 1 s.
    for (int i = 0; i < 7; ++i)
        Object().Update(&m_oTime.Step(0.1f));
    ASSERT_EQ(CKHkExplosiveObject::StateExploded, Object().GetState());
    EXPECT_TRUE(Hidden(r.m_oShellA));
    EXPECT_TRUE(Hidden(r.m_oShellB));
    EXPECT_EQ(nullptr, Object().m_pBlastSphere);
    EXPECT_EQ(nullptr, pSphere->m_pParent);
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
    // Discards what the end of the blast recorded, so that the next check sees the pause alone.
    Sounds();
    Object().OnPause();
    EXPECT_EQ(KStrings({"StopSound(1)"}), Sounds());
    // Set off again, the blast grows once more from nothing.
    Object().OnMessage(0x0997, nullptr);
    EXPECT_EQ(0.0f, Matrix(r.m_oShellA).m_vUp.y);
    ASSERT_NE(nullptr, Object().m_pBlastSphere);
    EXPECT_FLOAT_EQ(0.001f, Object().m_pBlastSphere->m_fRadius);
    // A sector start puts it back to idle, the intact object rebuilt.
    Object().OnStart();
    EXPECT_EQ(CKHkExplosiveObject::StateIdle, Object().GetState());
    EXPECT_EQ(&r.m_oIntact, Object().m_pNode);
    // The start interrupts a running blast here, so it has to return the sphere as well.
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
}

TEST_F(KExplosiveObjectTest, WithNoFreeSphereTheBlastRunsWithoutOne)
{
    // Takes spheres until the service answers null, which leaves none for the blast.
    while (m_pCollision->AllocateProjectileVolume())
    {
    }
    Object().OnMessage(0x0997, nullptr);
    EXPECT_EQ(CKHkExplosiveObject::StateExploding, Object().GetState());
    EXPECT_EQ(nullptr, Object().m_pBlastSphere);
    Object().Update(&m_oTime.Step(0.1f));
    // 0 + (4 - 0) * 2 * 0.1 = 0.8, the same growth as with a sphere.
    EXPECT_FLOAT_EQ(0.8f, Matrix(m_pParts->m_oShellA).m_vUp.y);
    for (int i = 0; i < 10; ++i)
        Object().Update(&m_oTime.Step(0.1f));
    EXPECT_EQ(CKHkExplosiveObject::StateExploded, Object().GetState());
    // The pool is still fully used: the object held no sphere, so it must not give back one of
    // those taken above.
    EXPECT_EQ(CKSrvCollision::ProjectileCount, m_pCollision->GetUsedProjectileCount());
}

TEST_F(KExplosiveObjectTest, PausedArmedItFallsSilentAndResumedItHissesAgain)
{
    Object().OnMessage(0x0996, nullptr);
    Sounds();
    Object().OnPause();
    EXPECT_EQ(KStrings({"StopSound(0)"}), Sounds());
    // A pause silences the object without disarming it, so the resume can start loop 0 again.
    Object().OnResume();
    EXPECT_EQ(KStrings({"Loop(0)"}), Sounds());
    Object().OnStop();
    EXPECT_EQ(KStrings({"StopSound(0)"}), Sounds());
    // Idle, nothing.
    Object().OnMessage(0x0998, nullptr);
    // Disarming may record sounds of its own; they are dropped before the idle pause and resume.
    Sounds();
    Object().OnPause();
    Object().OnResume();
    EXPECT_TRUE(Sounds().empty());
}
