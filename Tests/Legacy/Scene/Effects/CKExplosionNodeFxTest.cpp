/*
 * Plays an explosion effect, made of a fireball, a shock node, a debris particle node and a
 * collision sphere, in frames of fixed length and checks each part. The fixture loads the scene,
 * registers a real collision service and replaces the sound link with one that records its calls.
 * A start sets all parts to their first state, the updates grow them toward a target size and then
 * fade them, and the end or a stop hides the nodes and returns the sphere to its pool. The service
 * links, the frame time and the registry are global, so the fixture puts them back after each
 * test.
 */
#include "KFxNodeTestHelpers.h"

#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/KFxServices.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Sound/CSSoundObject.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacyFxObjectRecords.h"

#include <cmath>

namespace
{
struct SExplosionTestSound
{
    CSSoundObject* m_pSound = nullptr;
    GfxVector3 m_vPosition{};
    int m_iPlays = 0;
};
// Static because the sound link is a plain function pointer: the lambda set there can capture
// nothing, so it has no way to reach the fixture. SetUp resets it, which makes m_iPlays count the
// plays of one test.
SExplosionTestSound s_oExplosionTestSound;

// The root (11, 1) over a particle node "Debris" (11, 19, its emitter on
// geometry (10, 2)), the nodes "Fireball" and "Shock" (11, 3) with the
// sample atomic, the explosion (12, 105); the registry's collision service
// with its 50 projectile spheres; a recording sound link; legacy frames of
// 0.02 s.
class CKExplosionNodeFxTest : public KFxNodeTest
{
protected:
    void SetUp() override
    {
        KFxNodeTest::SetUp();
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        // The links are copied before one is replaced, so that TearDown can restore the whole set.
        m_oSavedLinks = KGetFxServiceLinks();
        s_oExplosionTestSound = SExplosionTestSound{};
        KGetFxServiceLinks().m_pfnPlaySoundAt = [](CSSoundObject* a_pSound, const GfxVector3& a_rPosition) {
            s_oExplosionTestSound.m_pSound = a_pSound;
            s_oExplosionTestSound.m_vPosition = a_rPosition;
            ++s_oExplosionTestSound.m_iPlays;
        };
        oSLegacyParticlesRecord oDebris;
        oDebris.m_uGeometry = oLegacyRef(10, 2);
        oDebris.m_sNodeName = "Debris";
        oDebris.m_sFxName = "Debris";
        // The debris starts hidden, so finding it shown later proves that the start did it.
        oDebris.m_oLeaf.m_uFlags = CSGLeaf::FlagHidden;
        oDebris.m_oLeaf.m_uParent = oLegacyRef(11, 1);
        oSLegacyGeometryRecord oEmitter;
        oEmitter.m_vAtomics = {oLegacyFxEmitterAtomic(4, {})};
        ASSERT_EQ(1, LoadEffect(19, oLegacyParticlesData(oDebris), false,
                                {{10, 1, 2, 2, 0, {KSceneGeometry("Ball"), KSceneGeometry("Ring")}},
                                 {10, 2, 1, 2, 0, {oLegacyGeometryData(oEmitter)}},
                                 {11, 3, 2, 2, 0,
                                  {oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyRef(10, 1), "Fireball"),
                                   oLegacyNodeData(KSceneLeaf(oLegacyNoRef), oLegacyNoRef, oLegacyRef(10, 1, 1), "Shock")}},
                                 {12, 105, 1, 1, 0,
                                  {oLegacyExplosionFxData(oLegacyRef(11, 3), oLegacyRef(11, 3, 1), oLegacyRef(11, 19))}}}));
        m_pFx = Object<CKExplosionNodeFx>(12, 105);
        ASSERT_NE(nullptr, m_pFx);
        m_pRoot = Object<CSGRootNode>(11, 1);
        oGetLegacyYellowPages()->SetSceneRoot(m_pRoot);
        // The factory hands out a general type; the cast gives null if the object is of another
        // class, and the assertion then ends the setup.
        m_pCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, 2));
        ASSERT_NE(nullptr, m_pCollision);
        ASSERT_EQ(1, m_pCollision->Init());
        oGetLegacyYellowPages()->SetCollisionService(m_pCollision);
        m_oTime.Init(nullptr);
        // A constant frame time makes growth and fade exact: each update advances by 0.02 s
        // whatever the real clock does.
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.02f; };
        // A rate of 2.0 over 0.02 s closes 0.04 of the remaining distance to the target in each
        // frame.
        m_oParams.m_fGrowthRate = 2.0f;
        m_oParams.m_fTargetSize = 10.0f;
        m_oParams.m_fFadeMargin = 0.5f;
        m_oParams.m_fFadeSpeed = 500.0f;
        m_oParams.m_fBlastRadiusFactor = 3.0f;
        m_oParams.m_fInitialShockHeight = 1.0f;
        m_oParams.m_pSound = &m_oSound;
        // The effect keeps the address of the record, not a copy, so a test can change m_oParams
        // afterwards without another call.
        m_pFx->SetParams(&m_oParams);
        m_pFx->SetPosition(GfxVector3{1.0f, 2.0f, 3.0f});
        m_pFx->SetBlastOwner(m_pRoot);
        m_pFx->SetBlastKind(7, 0x30);
        // Drops what was recorded while loading, so the tests see the calls made by the effect
        // alone.
        KTakeRecordedCalls();
    }
    // Runs even when an assertion has ended SetUp early. The service is taken out of the registry
    // before it is shut down and destroyed, so the registry never holds a dead pointer.
    void TearDown() override
    {
        KGetFxServiceLinks() = m_oSavedLinks;
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        oGetLegacyYellowPages()->SetCollisionService(nullptr);
        oGetLegacyYellowPages()->SetSceneRoot(nullptr);
        // Null when SetUp stopped before the service was created.
        if (m_pCollision)
        {
            m_pCollision->Shutdown();
            oGetLegacyFactory()->Destroy(m_pCollision);
        }
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KFxNodeTest::TearDown();
    }
    void Frame()
    {
        // The clock goes first because the effect takes its frame time from it.
        m_oTime.Update();
        m_pFx->Update(&m_oTime);
    }
    CNode* Fireball() const { return m_pFx->GetNode(); }
    CNode* Shock() const { return m_pFx->GetShockNode(); }
    static const GfxMatrix& Model(const CNode* a_pNode) { return a_pNode->GetFrame()->m_oModel; }
    // Reads the first material of the node's geometry, without checks: the node needs a loaded
    // geometry with at least one material.
    static std::uint8_t Alpha(const CNode* a_pNode)
    {
        return a_pNode->m_pGeometries->GetAtomic()->m_pGeometry->m_oMaterials.m_ppMaterials[0]->m_oColour.m_uAlpha;
    }
    // Frames until the explosion is idle (at most a_iMost).
    int PlayOut(int a_iMost)
    {
        int i = 0;
        while (m_pFx->IsPlaying() && i < a_iMost)
        {
            Frame();
            ++i;
        }
        return i;
    }

    CDefaultGameManager m_oManager;
    KFxServiceLinks m_oSavedLinks;
    CKExplosionNodeFx* m_pFx = nullptr;
    CSGRootNode* m_pRoot = nullptr;
    CKSrvCollision* m_pCollision = nullptr;
    CSExplosionFxParams m_oParams;
    CSSoundObject m_oSound;
    CKTime m_oTime;
};
} // namespace

TEST_F(CKExplosionNodeFxTest, AStartBurstsTheDebrisPlaysTheSoundAndLendsABlastSphere)
{
    CParticlesNodeFx* pDebris = m_pFx->GetParticleNode();
    ASSERT_EQ(Object<CParticlesNodeFx>(11, 19), pDebris);
    // A place other than the centre (1, 2, 3) lets the sound check tell the position before the
    // start from the one after it.
    Fireball()->GetFrame()->m_oModel.m_vPos = GfxVector3{9.0f, 9.0f, 9.0f};
    // Both nodes are hidden first, so the later checks show that the start itself reveals them.
    Fireball()->m_uFlags |= CSGLeaf::FlagHidden;
    Shock()->m_uFlags |= CSGLeaf::FlagHidden;
    m_pFx->Start();
    ASSERT_TRUE(m_pFx->IsPlaying());
    // Debris: shown at the centre, its engine effect started locally and
    // its emitter switched on.
    EXPECT_FALSE(pDebris->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(3.0f, pDebris->GetFrame()->m_oModel.m_vPos.z);
    EXPECT_TRUE(pDebris->m_uFlags & CParticlesNodeFx::FlagStartLocal);
    EXPECT_TRUE(pDebris->IsActive());
    EXPECT_EQ(0xAu, pDebris->GetEmitter()->m_uFlags & 0xA);
    // The sound where the fireball was before the start moved it.
    EXPECT_EQ(&m_oSound, s_oExplosionTestSound.m_pSound);
    EXPECT_EQ(9.0f, s_oExplosionTestSound.m_vPosition.x);
    // Fireball collapsed at the centre, shock of its initial height; both
    // shown at full alpha, told to their mirrors.
    EXPECT_FALSE(Fireball()->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_FALSE(Shock()->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(0.0f, Model(Fireball()).m_vUp.y);
    EXPECT_EQ(2.0f, Model(Fireball()).m_vPos.y);
    EXPECT_EQ(1.0f, Model(Shock()).m_vUp.y);
    // The shock already has its height but no width yet; its width follows the fireball's scale,
    // which is 0 at the start.
    EXPECT_EQ(0.0f, Model(Shock()).m_vRight.x);
    EXPECT_EQ(255, Alpha(Fireball()));
    const KSceneStrings vSync = Calls("Fx.SyncNodeMaterialColour");
    EXPECT_EQ((KSceneStrings{"Fx.SyncNodeMaterialColour(Fireball)", "Fx.SyncNodeMaterialColour(Shock)"}), vSync);
    // The blast sphere: taken from the pool, moving, active, tracking, the
    // owner's, its kind, under the scene root at the centre.
    CKDynBSphereProjectile* pSphere = m_pFx->GetBlastSphere();
    ASSERT_NE(nullptr, pSphere);
    EXPECT_EQ(1, m_pCollision->GetUsedProjectileCount());
    EXPECT_EQ(0x78u, pSphere->m_uVolumeFlags & 0x78u);
    // The starting radius is a value of its own: the blast factor times the scale would give 3 * 0
    // = 0. The first update replaces it.
    EXPECT_EQ(0.1f, pSphere->m_fRadius);
    EXPECT_EQ(m_pRoot, pSphere->m_pOwner);
    EXPECT_EQ(7, pSphere->m_uKindCode);
    EXPECT_EQ(0x30, pSphere->m_uKindMask);
    EXPECT_EQ(m_pRoot, pSphere->m_pParent);
    // The previous position is set to the centre as well, so a reused sphere does not seem to have
    // moved there from its last place.
    EXPECT_EQ(1.0f, pSphere->m_vPrevious.x);
    EXPECT_EQ(3.0f, pSphere->GetFrame()->m_oModel.m_vPos.z);

    // A stop hides both nodes and hands the sphere back.
    m_pFx->Stop();
    EXPECT_TRUE(m_pFx->IsIdle());
    EXPECT_TRUE(Fireball()->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_TRUE(Shock()->m_uFlags & CSGLeaf::FlagHidden);
    EXPECT_EQ(nullptr, m_pFx->GetBlastSphere());
    EXPECT_EQ(nullptr, pSphere->m_pParent);
    EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
}

TEST_F(CKExplosionNodeFxTest, TheFireballAndTheShockGrowTowardTheTargetAndSpin)
{
    // Set after SetParams and still in effect, since the record is read through its address.
    m_oParams.m_fSpinFactor = 0.5f;
    m_pFx->Start();
    struct SFrame
    {
        float m_fScale;
        float m_fShock;
    };
    // From 0 (shock from 1) toward 10 at 2.0 a second, frames of 0.02 s.
    for (const SFrame& r : {SFrame{0.4f, 1.36f}, SFrame{0.784f, 1.7056f}})
    {
        Frame();
        const GfxMatrix& rFire = Model(Fireball());
        // The angle in radians follows the scale, not the time: 0.5 * 0.4 = 0.2 after the first
        // frame. The axes checked below are therefore a turn about y, each multiplied by the
        // scale.
        const float fSpin = 0.5f * r.m_fScale;
        EXPECT_NEAR(r.m_fScale, rFire.m_vUp.y, 1e-5f);
        EXPECT_NEAR(r.m_fScale * std::cos(fSpin), rFire.m_vRight.x, 1e-5f);
        EXPECT_NEAR(-r.m_fScale * std::sin(fSpin), rFire.m_vRight.z, 1e-5f);
        EXPECT_NEAR(r.m_fScale * std::sin(fSpin), rFire.m_vAt.x, 1e-5f);
        EXPECT_EQ(0u, rFire.m_uFlags);
        EXPECT_EQ(1.0f, rFire.m_vPos.x);
        // The shock turns the other way, its height on its own curve.
        const GfxMatrix& rShock = Model(Shock());
        EXPECT_NEAR(r.m_fShock, rShock.m_vUp.y, 1e-5f);
        // The sign is opposite to the fireball's right axis, while the width uses the same scale.
        EXPECT_NEAR(r.m_fScale * std::sin(fSpin), rShock.m_vRight.z, 1e-5f);
        // The blast reaches further than the visible ball: radius 1.2 at scale 0.4, and 2.352 at
        // 0.784.
        EXPECT_NEAR(3.0f * r.m_fScale, m_pFx->GetBlastSphere()->m_fRadius, 1e-5f);
        EXPECT_FALSE(m_pFx->IsFading());
    }
    EXPECT_NEAR(0.04f, m_pFx->GetElapsed(), 1e-6f);
}

TEST_F(CKExplosionNodeFxTest, TheFadeEndsTheExplosionAlsoWhenItsStepIsBelowOne)
{
    struct SCase
    {
        float m_fFadeSpeed;
        int m_iFadeFrames;
    };
    // 500 a second: 10 a frame, 26 frames from 255 (the last step is not
    // smaller than the 5 left). 40 a second: 0.8 a frame, carried until it
    // makes whole steps (without the carry it never ends).
    for (const SCase& r : {SCase{500.0f, 26}, SCase{40.0f, 319}})
    {
        SCOPED_TRACE(r.m_fFadeSpeed);
        m_oParams.m_fFadeSpeed = r.m_fFadeSpeed;
        // A margin as large as the target size is met at once by a scale that starts at 0.
        m_oParams.m_fFadeMargin = 10.0f; // fading from the first frame on
        m_pFx->Start();
        Frame();
        ASSERT_TRUE(m_pFx->IsFading());
        // The sphere stops being active when the fade begins, although the effect holds it until
        // the end.
        EXPECT_FALSE(m_pFx->GetBlastSphere()->m_uVolumeFlags & IKBoundingVolume::FlagActive);
        if (r.m_fFadeSpeed == 500.0f)
        {
            EXPECT_EQ(245, m_pFx->GetAlpha());
            EXPECT_EQ(245, Alpha(Shock()));
        }
        // The 1 stands for the frame already run above, and 400 leaves room beyond the 319 frames
        // of the slow case.
        const int iFrames = 1 + PlayOut(400);
        // 255 / 0.8 = 318.75, so the slow fade needs about 319 frames. Its carried fractions may
        // round either way, hence the tolerance of 2; the whole steps of the fast case allow none.
        EXPECT_NEAR(r.m_iFadeFrames, iFrames, r.m_fFadeSpeed == 500.0f ? 0 : 2);
        EXPECT_TRUE(m_pFx->IsIdle());
        // A fade that runs out returns the sphere just as a stop does, which also leaves the pool
        // full for the next case.
        EXPECT_EQ(0, m_pCollision->GetUsedProjectileCount());
    }
}

TEST_F(CKExplosionNodeFxTest, WithoutAFreeSphereItPlaysWithoutABlastAndWithoutItsPartsItStops)
{
    // Takes spheres until the pool returns null. They are not kept, because the service is shut
    // down in TearDown.
    while (m_pCollision->AllocateProjectileVolume())
    {
    }
    ASSERT_EQ(CKSrvCollision::ProjectileCount, m_pCollision->GetUsedProjectileCount());
    m_pFx->Start();
    EXPECT_TRUE(m_pFx->IsPlaying());
    EXPECT_EQ(nullptr, m_pFx->GetBlastSphere());
    Frame();
    // The same 0.4 as with a sphere: growth does not depend on having a blast.
    EXPECT_NEAR(0.4f, Model(Fireball()).m_vUp.y, 1e-5f);
    EXPECT_EQ(1, s_oExplosionTestSound.m_iPlays);
    m_pFx->Stop();

    // No record, or no shock node: stopped at once.
    m_pFx->SetParams(nullptr);
    // The start ends in the idle state and hides the fireball, which was left hidden by the stop
    // before it as well.
    m_pFx->Start();
    EXPECT_TRUE(m_pFx->IsIdle());
    EXPECT_TRUE(Fireball()->m_uFlags & CSGLeaf::FlagHidden);
    // A load forgets the play.
    KMemBytes oRecord(oLegacyExplosionFxData(oLegacyRef(11, 3), 0, 0, false));
    // The record is set again just before the load, so the null read afterwards can come from the
    // load alone.
    m_pFx->SetParams(&m_oParams);
    EXPECT_EQ(1, m_pFx->Load(&oRecord.m_oFile, 1));
    EXPECT_EQ(nullptr, m_pFx->GetParams());
    // A record cut inside the particle node's reference fails.
    std::vector<std::uint8_t> vCut = oLegacyExplosionFxData(oLegacyRef(11, 3), oLegacyRef(11, 3, 1), oLegacyRef(11, 19));
    // Ten bytes hold the fireball's and the shock's references of four bytes and half of the
    // third.
    vCut.resize(10);
    KMemBytes oCut(vCut);
    EXPECT_EQ(0, m_pFx->Load(&oCut.m_oFile, 0));
}
