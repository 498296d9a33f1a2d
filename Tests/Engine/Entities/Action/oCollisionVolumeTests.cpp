/*
 * Exercises collision volumes, push-out, attacks, detectors, movement linkers and projectiles on
 * entities spawned into a scene with a real Bullet world. A test fills in its templates first,
 * spawns from them, and then runs frames, each of which steps Bullet before the scene's
 * schedulers; derived scenes prepare the attacker, the mover, the rider and the archer. Volumes
 * meet through a group and a mask, so the numbers given to AddVolume decide who touches whom.
 * Several tests destroy entities or change listeners in the middle of a callback. The stored-form
 * tests cut saved text into fields and put them together again as older versions.
 */
#include "Kernel/oListenerActsTestKit.h"
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntCollisionAttack.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/Action/oSplitMatrixScale.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeDetector.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeExtraction.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeFollowLinker.h"
#include "Engine/Entities/Action/oCEntityHitList.h"
#include "Engine/Entities/Action/oCEntityCpntProjectile.h"
#include "Engine/Entities/Action/oCEntityCpntProjectileAttack.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntityCpntHittable.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "oSampleAttackTemplates.h"
#include "oPlacedShapeRecorder.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Threads/oThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// Entities of several templates in one scene whose Bullet world the test
// steps; templates are made first, then registered at the first spawn.
struct oSCollisionScene
{
    // The context gets its root node and joins the scene, and the scene gets its Bullet world,
    // before the context is started; entities spawned later rely on both.
    oSCollisionScene()
    {
        m_oContext.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oContext);
        m_oScene.m_pPhysicWorld = &m_oBullet;
        m_oContext.OnSceneStarting();
    }
    // Entities go first, while the context and the Bullet world are still attached, because their
    // volumes have objects in that world. The loop skips null entries and entities already
    // despawning, so a test may despawn one itself. It does read each pointer, so a test that
    // destroys an entity outright must take it out of m_vpEntities beforehand.
    ~oSCollisionScene()
    {
        for (oCEntity* p : m_vpEntities)
            if (p != nullptr && !p->IsDespawning())
                p->Despawn();
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_oScene.m_pPhysicWorld = nullptr;
        m_oScene.RemoveContext(&m_oContext);
    }
    oCEntitySettings& Template(const char* a_pName) { return m_oWorld.Add(a_pName).GetSettings(); }
    // Components made here do not start with their entity: a test that wants one running from the
    // spawn sets m_bActivatedOnStart afterwards, as AddVolume does. The name given is the one that
    // Named and the pickers look for.
    template <class T> T* Add(const char* a_pTemplate, const char* a_pName)
    {
        T* p = oEntityTestKit::Added<T>(m_oWorld.Settings(a_pTemplate).CreateCpntSettings(T::GetStaticMetaClass()));
        if (p == nullptr)
            return nullptr;
        p->SetUniqueName(oCString(a_pName));
        p->m_bActivatedOnStart = false;
        return p;
    }
    // A volume "Volume" on the template: a box of half extents 0.5 in the
    // group, seeing the mask.
    oCEntityCpntCollisionVolumeSettings* AddVolume(const char* a_pTemplate, std::uint16_t a_u16Group,
                                                   std::uint16_t a_u16Mask, bool a_bGhost)
    {
        // The tests pair the filters so that the mask of each side holds the group of the other: a
        // sensor of group 0x1 with mask 0x6 meets volumes of groups 0x2 and 0x4 whose mask is 0x1.
        // The shape is left at its default kind, for which the box half extents count.
        auto* p = Add<oCEntityCpntCollisionVolumeSettings>(a_pTemplate, "Volume");
        p->m_oColliderFilter = oCPhysicFilter(a_u16Group, a_u16Mask);
        p->m_oShape.m_v3BoxHalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
        p->m_bGhost = a_bGhost;
        p->m_bActivatedOnStart = true;
        return p;
    }
    // The first call registers the templates, and the flag keeps that from happening again, so
    // templates and their components have to be complete by then. The position travels in the
    // spawn data and is there when the entity is attached, with no move needed afterwards. The
    // entity is kept in m_vpEntities for the teardown.
    oCEntity& Spawn(const char* a_pTemplate, const oCVec3& a_v3Position)
    {
        if (!m_bRegistered)
            m_oWorld.RegisterAll();
        m_bRegistered = true;
        oCEntitySpawnData oData;
        oData.m_v3Position = a_v3Position;
        oCEntity* p = m_oContext.CreateEntity(&m_oWorld.Settings(a_pTemplate));
        m_oContext.GetDefaultSpawner().AttachSpawned(p, &oData);
        m_vpEntities.push_back(p);
        return *p;
    }
    // Both schedulers get the same step and the same running total. Bullet is stepped before them,
    // so the components run after the physics of their frame.
    void Frame(float a_fDelta = 1.0f / 60.0f)
    {
        m_oBullet.Step(a_fDelta);
        m_fTotal += a_fDelta;
        const oSTime oTime{a_fDelta, m_fTotal};
        EXPECT_TRUE(m_oScene.GetUnscaledScheduler().Run(oTime));
        EXPECT_TRUE(m_oScene.GetMainScheduler().Run(oTime));
    }
    // Looks the component up by the hash of its name. The cast is unchecked, so the caller must
    // ask for the type under which the component was added.
    template <class T> static T* Named(const oCEntity& a_rEntity, const char* a_pName)
    {
        return static_cast<T*>(a_rEntity.FindCpntByName(oCHashId(oSStringRef(a_pName)).GetHash()));
    }

    // Members are destroyed in reverse order, so the Bullet world, declared first, outlives the
    // templates, the scene and the context.
    oCBulletWorld m_oBullet;
    oSWorld m_oWorld;
    oCBasic3dGraphNode m_oRoot;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    std::vector<oCEntity*> m_vpEntities;
    float m_fTotal = 0.0f;
    bool m_bRegistered = false;
};

// Counts the hits an entity receives and marks them taken when asked.
struct oSHitCounter
{
    // The signal hands back the pointer given to Connect, which is the counter itself.
    static void On(void* a_p, const oSEntityHit& a_rHit)
    {
        auto* p = static_cast<oSHitCounter*>(a_p);
        ++p->m_iHits;
        p->m_v3Last = a_rHit.m_v3Position;
    }
    // Nothing here undoes the connection, so the counter has to live for as long as the entity can
    // still be hit.
    void Follow(oCEntity& a_rEntity) { a_rEntity.m_oHitSignal.Connect(this, &On); }
    int m_iHits = 0;
    oCVec3 m_v3Last;
};
} // namespace

TEST(oCEntityCpntCollisionVolume, GhostContactsAreFilteredByMasksAndGroupedByOwner)
{
    // The boxes have half extents of 0.5 and stand 0.8 from the sensor, so each overlaps it by
    // 0.2: A on the right, B on the left, the solid one in front. The sensor's mask 0x6 covers A
    // (0x2) and B (0x4), but not the solid volume's group 0x1.
    oSCollisionScene o;
    o.Template("Sensor");
    o.Template("A");
    o.Template("B");
    o.Template("Solid");
    o.AddVolume("Sensor", 0x1, 0x6, true);
    o.AddVolume("A", 0x2, 0x1, false);
    o.AddVolume("B", 0x4, 0x1, false);
    // A second ghost that is not a collider: it sees the sensor only as a
    // ghost pair, and the sensor's solid counterpart gathers nothing.
    o.AddVolume("Solid", 0x1, 0x6, false);
    oCEntity& rSensor = o.Spawn("Sensor", oCVec3(0.0f, 0.0f, 0.0f));
    oCEntity& rA = o.Spawn("A", oCVec3(0.8f, 0.0f, 0.0f));
    oCEntity& rB = o.Spawn("B", oCVec3(-0.8f, 0.0f, 0.0f));
    oCEntity& rSolid = o.Spawn("Solid", oCVec3(0.0f, 0.0f, 0.8f));
    o.Frame();
    auto* pSensor = o.Named<oCEntityCpntCollisionVolume>(rSensor, "Volume");
    auto* pVolumeA = o.Named<oCEntityCpntCollisionVolume>(rA, "Volume");
    auto* pVolumeB = o.Named<oCEntityCpntCollisionVolume>(rB, "Volume");
    ASSERT_TRUE(pSensor->IsActive());
    ASSERT_NE(pSensor->GetObject(), nullptr);
    EXPECT_NE(dynamic_cast<oIGhostBox*>(pSensor->GetObject()), nullptr);
    // The physics object points back to its component; contacts use the same pointer to tell what
    // was touched, as the checks on A below show.
    EXPECT_EQ(pSensor->GetObject()->m_pUserObject, pSensor);
    // The test asks for the contacts itself, here and again after each change, before it reads the
    // list.
    pSensor->RefreshContacts();
    ASSERT_FALSE(pSensor->GetContactList().IsEmpty());

    oCTVector<const oSCollisionVolumeContact*> vp;
    const std::uint16_t au16A[] = {0x2};
    pSensor->GetContacts(au16A, 1, vp);
    ASSERT_FALSE(vp.IsEmpty());
    for (const oSCollisionVolumeContact* p : vp)
    {
        EXPECT_EQ(p->m_pOtherUserObject, pVolumeA);
        EXPECT_GT(p->m_v3Normal.m_fX, 0.5f) << "from the sensor towards A";
    }
    // A contact matching two masks is listed once per mask.
    const std::uint16_t au16Twice[] = {0x2, 0x6};
    oCTVector<const oSCollisionVolumeContact*> vpTwice;
    pSensor->GetContacts(au16Twice, 2, vpTwice);
    // With n contacts on A and m on B, the masks 0x2 and 0x6 together list n + (n + m): those on A
    // match both. Two boxes may touch in several points, so the test compares counts with each
    // other and not with a fixed number.
    const std::uint16_t au16Both[] = {0x6};
    oCTVector<const oSCollisionVolumeContact*> vpBoth;
    pSensor->GetContacts(au16Both, 1, vpBoth);
    EXPECT_EQ(vpTwice.Count(), vp.Count() + vpBoth.Count());

    // The groups gather the contacts by the volume that owns the other object, so several points
    // on one box make one group. The owner is an untyped pointer, and its meta class comes with it
    // to tell what it points to.
    oCTVector<oSCollisionVolumeContactGroup> vGroups;
    pSensor->GetContactsByOwner(vGroups);
    std::vector<void*> vOwners;
    for (const oSCollisionVolumeContactGroup& r : vGroups)
    {
        vOwners.push_back(r.m_pOwner);
        EXPECT_EQ(r.m_pOwnerType, oCEntityCpntCollisionVolume::GetStaticMetaClass());
        EXPECT_FALSE(r.m_vpContacts.IsEmpty());
    }
    EXPECT_EQ(vOwners.size(), 2u) << "A and B; the solid volume of the same group is masked out";
    EXPECT_NE(std::find(vOwners.begin(), vOwners.end(), pVolumeA), vOwners.end());
    EXPECT_NE(std::find(vOwners.begin(), vOwners.end(), pVolumeB), vOwners.end());

    // A collider gathers nothing; a disabled ghost keeps what it had.
    auto* pSolid = o.Named<oCEntityCpntCollisionVolume>(rSolid, "Volume");
    pSolid->RefreshContacts();
    EXPECT_TRUE(pSolid->GetContactList().IsEmpty());
    // A is moved out of reach while the ghost is disabled. The refresh then changes nothing, and
    // the list still holds contacts with a volume that is now far away; they go with the first
    // refresh after the ghost is enabled again.
    const std::uint32_t uBefore = pSensor->GetContactList().Count();
    pSensor->GetObject()->SetEnabled(false);
    EXPECT_TRUE(rA.SetPosition(oCVec3(10.0f, 0.0f, 0.0f)));
    pSensor->RefreshContacts();
    EXPECT_EQ(pSensor->GetContactList().Count(), uBefore);
    pSensor->GetObject()->SetEnabled(true);
    pSensor->RefreshContacts();
    // vp still holds the contacts found above, so it can only end up empty because GetContacts
    // starts the array afresh.
    pSensor->GetContacts(au16A, 1, vp);
    EXPECT_TRUE(vp.IsEmpty()) << "A moved away with its entity";
}

TEST(oCEntityCpntCollisionVolume, PlacementFollowsTheEntityAndTheBasisIsNormalised)
{
    oSCollisionScene o;
    o.Template("E");
    // The volume is kinematic here, which the Bullet flag checked below has to show.
    auto* pSettings = o.AddVolume("E", 1, 1, false);
    pSettings->m_bKinematic = true;
    oCEntity& rE = o.Spawn("E", oCVec3(1.0f, 2.0f, 3.0f));
    auto* pVolume = o.Named<oCEntityCpntCollisionVolume>(rE, "Volume");
    ASSERT_NE(pVolume->GetObject(), nullptr);
    EXPECT_TRUE(pVolume->GetObject()->IsEnabled());
    EXPECT_NE(pVolume->GetObject()->GetCollisionObject()->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT,
              0);
    oCMatrix4 m4;
    pVolume->GetObject()->GetTransform(m4);
    ExpectVec3(m4.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f), "placed at spawn");
    // Bullet gets the basis with unit rows and the scale apart from it: a scale of (2, 1, 1) gives
    // a first row of length 2, which is divided out of the matrix and kept in m_v3Scale.
    EXPECT_TRUE(rE.SetScale(oCVec3(2.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(rE.SetPosition(oCVec3(0.0f, 5.0f, 0.0f)));
    pVolume->GetObject()->GetTransform(m4);
    ExpectVec3(m4.GetTranslation(), oCVec3(0.0f, 5.0f, 0.0f), "follows a move");
    ExpectVec3(pVolume->GetObject()->m_v3Scale, oCVec3(2.0f, 1.0f, 1.0f), "the basis lengths become the scale");
    EXPECT_NEAR(m4.GetRow(0).Length(), 1.0f, 1e-5f);
    EXPECT_TRUE(oCEntityCpntCollisionVolume::IsOrthogonal(m4));
    oSCheckReport oClean;
    pSettings->CollectEditionNotes(0, oClean, nullptr);
    EXPECT_FALSE(oClean.HasEntriesFrom(1));

    // A zero basis row takes the smallest scale instead of a division by 0.
    struct oSCase
    {
        // Each row's length becomes one part of the scale, and lengths below 1e-7 are raised to
        // it. The last case has a row of length 1e-9, so the limit holds for tiny rows as well as
        // for zero ones.
        oCVec3 m_av3Rows[3];
        oCVec3 m_v3Scale;
    } const aCases[] = {
        {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 1, 1}},
        {{{2, 0, 0}, {0, 3, 0}, {0, 0, 0.5f}}, {2, 3, 0.5f}},
        {{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1e-7f, 1, 1}},
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {1e-7f, 1e-7f, 1e-7f}},
        {{{0, 0, 1e-9f}, {0, 4, 0}, {0, 0, 1}}, {1e-7f, 4, 1}},
    };
    for (const oSCase& r : aCases)
    {
        oCMatrix4 m4Case;
        for (int i = 0; i < 3; ++i)
            m4Case.SetRow(i, r.m_av3Rows[i]);
        oCVec3 v3Scale;
        // The one split the collision volume and the physic volume share.
        oSplitMatrixScale(m4Case, v3Scale);
        ExpectVec3(v3Scale, r.m_v3Scale, "scale");
        // Dividing a zero row by its own length would give NaN; divided by the raised 1e-7 it
        // stays zero.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(std::isfinite(m4Case.GetRow(i).m_fX) && std::isfinite(m4Case.GetRow(i).m_fY) &&
                        std::isfinite(m4Case.GetRow(i).m_fZ));
    }
}

// An animated entity's volumes follow whatever places the entity: a place
// or scale that is not finite or lies past the physics bound (a damaged clip
// or a runaway motion) never reaches Bullet; each volume stays where it was
// last placed, finite, and the next good place moves it again.
TEST(oCEntityCpntCollisionVolume, HostilePlacesOfAnAnimatedEntityNeverReachTheLibrary)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    struct oSCase
    {
        // The place cases keep a good scale, and the scale cases keep the spawn place (4, 5, 6),
        // so each case has one thing to refuse and the expected place is the same throughout. 1e30
        // is itself a finite number: a mere test for finite values would let it through.
        const char* m_pName;
        oCVec3 m_v3Position;
        oCVec3 m_v3Scale;
    } const aCases[] = {
        {"a NaN place", {fNaN, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"an infinite place", {0.0f, fInf, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"a place past the bound", {0.0f, 0.0f, 1e30f}, {1.0f, 1.0f, 1.0f}},
        {"a place of -FLT_MAX", {-3.4e38f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}},
        {"a NaN scale", {4.0f, 5.0f, 6.0f}, {fNaN, 1.0f, 1.0f}},
        {"a scale past the bound", {4.0f, 5.0f, 6.0f}, {1.0f, 1e30f, 1.0f}},
    };
    // Kinematic and static volumes are both tried, each in a scene of its own, so no case starts
    // from what an earlier one left.
    for (bool bKinematic : {true, false})
        for (const oSCase& r : aCases)
        {
            SCOPED_TRACE(std::string(r.m_pName) + (bKinematic ? ", kinematic volume" : ", static volume"));
            oSCollisionScene o;
            o.Template("E");
            o.AddVolume("E", 1, 1, false)->m_bKinematic = bKinematic;
            oCEntity& rE = o.Spawn("E", oCVec3(4.0f, 5.0f, 6.0f));
            auto* pVolume = o.Named<oCEntityCpntCollisionVolume>(rE, "Volume");
            ASSERT_NE(pVolume->GetObject(), nullptr);
            // The entity accepts the bad values and reports success; it is the volume that
            // declines to pass them on.
            EXPECT_TRUE(rE.SetScale(r.m_v3Scale));
            EXPECT_TRUE(rE.SetPosition(r.m_v3Position));
            o.Frame();
            // This reads Bullet's own transform and shape scaling, past the engine's wrapper, as
            // the claim is about what reached the library.
            const btTransform& rPlaced = pVolume->GetObject()->GetCollisionObject()->getWorldTransform();
            EXPECT_FLOAT_EQ(rPlaced.getOrigin().x(), 4.0f);
            EXPECT_FLOAT_EQ(rPlaced.getOrigin().y(), 5.0f);
            EXPECT_FLOAT_EQ(rPlaced.getOrigin().z(), 6.0f);
            for (int iRow = 0; iRow < 3; ++iRow)
                for (int iColumn = 0; iColumn < 3; ++iColumn)
                    EXPECT_TRUE(std::isfinite(rPlaced.getBasis()[iRow][iColumn]));
            const btVector3& rScale = pVolume->GetObject()->GetCollisionObject()->getCollisionShape()->getLocalScaling();
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_TRUE(std::isfinite(rScale[i]));
                EXPECT_LT(std::fabs(rScale[i]), 1e7f);
            }
            // Both parts have to be good again before the volume moves: the scale is put right
            // first, then the place.
            EXPECT_TRUE(rE.SetScale(oCVec3(1.0f, 1.0f, 1.0f)));
            EXPECT_TRUE(rE.SetPosition(oCVec3(-1.0f, 0.5f, 2.0f)));
            o.Frame();
            EXPECT_FLOAT_EQ(pVolume->GetObject()->GetCollisionObject()->getWorldTransform().getOrigin().x(), -1.0f)
                << "the next good place moves it again";
        }
}

// A shape-list volume draws every shape of its list in the located
// transform (scale kept), each filled, then in wire, in its group's colour.
TEST(oCEntityCpntCollisionVolume, AShapeListVolumeDrawsEachShapeOfItsList)
{
    // Shape lists are resources, so this test names its thread the main one and starts the
    // resource manager before it holds anything.
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCResourcesTestHolder oResources;
    const oCResourceRef oRef(oSStringRef("Collision"), oSStringRef("VolumeShapes.ot"),
                             oCCollisionMesh::GetStaticMetaClass());
    // The holder keeps the mesh under this reference for the whole test. The settings below name
    // the same reference, and the check on GetResource shows that they get this very mesh, with
    // the boxes added here.
    oCTResourcePtr<oIResource> pHeld = oResources.Hold(oCCollisionMesh::GetLibrary(), oRef);
    auto* pMesh = static_cast<oCCollisionMesh*>(pHeld.Get());
    ASSERT_NE(pMesh, nullptr);
    // Only these two (a fresh mesh holds a stand-in box); the list holds
    // the later shape first.
    pMesh->ClearShapes();
    pMesh->AddBox(oCBox3(oCVec3(-1.0f, 0.0f, -1.0f), oCVec3(1.0f, 2.0f, 1.0f)));
    pMesh->AddBox(oCBox3(oCVec3(3.0f, 0.0f, -1.0f), oCVec3(4.0f, 1.0f, 1.0f)));
    {
        // The inner block ends the scene, and with it the settings that refer to the mesh, before
        // the held resource is let go.
        oSCollisionScene o;
        o.Template("E");
        auto* pSettings = o.AddVolume("E", 2, 1, false);
        pSettings->m_eType = oSCollisionVolumeType::ShapeList;
        pSettings->m_rShapeList.Set(oSStringRef("Collision"), oSStringRef("VolumeShapes.ot"));
        oCEntity& rE = o.Spawn("E", oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(rE.SetScale(oCVec3(2.0f, 1.0f, 1.0f)));
        auto* pVolume = o.Named<oCEntityCpntCollisionVolume>(rE, "Volume");
        ASSERT_EQ(pSettings->m_rShapeList.GetResource(), pMesh);
        // Both flags passed to DebugDraw are false, so the volume's own m_bDebugDraw decides
        // whether it is drawn.
        oCPlacedShapeRecorder oOff;
        pVolume->DebugDraw(oOff, false, false);
        EXPECT_TRUE(oOff.m_vShapes.empty()) << "not asked for";
        pSettings->m_bDebugDraw = true;
        oCPlacedShapeRecorder oDrawn;
        pVolume->DebugDraw(oDrawn, false, false);
        // Two boxes, each drawn filled and then in wire, make four entries. The box added last
        // comes first, so the largest x values read 4, 4, 1, 1.
        ASSERT_EQ(oDrawn.m_vShapes.size(), 4u);
        const oCColor cGroup = oGetPhysicGroupColour(2);
        const float afMaxX[] = {4.0f, 4.0f, 1.0f, 1.0f};
        for (std::size_t u = 0; u < 4; ++u)
        {
            const oCPlacedShapeRecorder::oSShape& rShape = oDrawn.m_vShapes[u];
            EXPECT_EQ(rShape.m_sKind, "box") << u;
            EXPECT_EQ(rShape.m_v3Size.m_fX, afMaxX[u]) << u;
            ExpectVec3(rShape.m_m4Frame.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f), "located");
            // The physics object gets unit rows, but the drawing keeps the scale in the frame: the
            // first row is 2 long for a scale of (2, 1, 1).
            EXPECT_NEAR(rShape.m_m4Frame.GetRow(0).Length(), 2.0f, 1e-5f) << "the scale stays in the frame";
            EXPECT_EQ(rShape.m_cColor.m_fR, cGroup.m_fR) << u;
            // Entries 0 and 2 are the filled ones, drawn with an alpha of 0.25 so that the wire,
            // in the group's full alpha, stays visible over them.
            EXPECT_EQ(rShape.m_cColor.m_fA, u % 2 == 0 ? 0.25f : cGroup.m_fA) << u;
        }
        EXPECT_EQ(oDrawn.m_uOthers, 0u);
    }
}

TEST(oCEntityCpntCollisionVolume, ANonUniformScaleUnderATurnedLocatorIsNoted)
{
    oSCollisionScene o;
    o.Template("E");
    auto* pSettings = o.AddVolume("E", 1, 1, true);
    // A turn of 0.6 about y below a scale of 3 along z skews the basis. The dot product of the x
    // and z rows is sin * cos - 9 * sin * cos, about 3.7 away from zero, and giving the rows unit
    // length does not make them orthogonal again. With a scale of 3 on every axis the terms
    // cancel.
    pSettings->m_oLocator.m_oLocalTransform.m_oAngleY.m_oDefaultValue.SetFloat(0.6f);
    oCEntity& rE = o.Spawn("E", oCVec3());
    EXPECT_TRUE(rE.SetScale(oCVec3(1.0f, 1.0f, 3.0f)));
    auto* pVolume = o.Named<oCEntityCpntCollisionVolume>(rE, "Volume");
    ASSERT_NE(pVolume->GetObject(), nullptr);
    oCMatrix4 m4;
    pVolume->GetObject()->GetTransform(m4);
    EXPECT_FALSE(oCEntityCpntCollisionVolume::IsOrthogonal(m4));
    oSCheckReport oReport;
    // The settings have no game object here, so the notes come from the live volume made from
    // them; it must be spawned and scaled before the call.
    pSettings->CollectEditionNotes(0, oReport, nullptr);
    EXPECT_TRUE(oReport.HasEntriesFrom(2));
    // A uniform scale keeps it orthogonal.
    EXPECT_TRUE(rE.SetScale(oCVec3(3.0f, 3.0f, 3.0f)));
    oSCheckReport oUniform;
    pSettings->CollectEditionNotes(0, oUniform, nullptr);
    EXPECT_FALSE(oUniform.HasEntriesFrom(2));
}

// The volumes of a spawner's template are checked on the spawner's entity,
// and the note is the spawner's; an examined object that is no spawner
// with an entity passes.
TEST(oCEntityCpntCollisionVolume, ASpawnersTemplateIsCheckedOnItsEntityAndNotedOnTheSpawner)
{
    // A game scene with a level, an entity context and a Bullet world, taken
    // down in order however the test ends.
    struct oSSpawnerScene
    {
        oSSpawnerScene()
        {
            m_oContext.SetRootNode(&m_oRoot);
            m_oScene.AddContext(&m_oContext);
            m_oScene.m_pPhysicWorld = &m_oBullet;
        }
        ~oSSpawnerScene()
        {
            // An assertion can end the test before Start was reached, so the scene is stopped only
            // if it runs. The levels are unloaded while the context and the Bullet world are still
            // attached.
            if (m_oScene.IsStarted())
                m_oScene.Stop();
            EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
            m_oScene.RemoveContext(&m_oContext);
            m_oScene.m_pPhysicWorld = nullptr;
        }
        oCBulletWorld m_oBullet;
        oCBasic3dGraphNode m_oRoot;
        oCGameScene m_oScene;
        oCEntitySceneContext m_oContext;
    } oSpawnerScene;
    oCGameScene& oScene = oSpawnerScene.m_oScene;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    auto* pSpawner = static_cast<oCEntitySpawnerGo*>(oCreateSerializable(oCEntitySpawnerGo::GetStaticMetaClass()));
    pSpawner->SetName(oCString("Tower"));
    // With no spawn at start, the first check below finds a spawner that has no entity yet;
    // Sc_Spawn makes it later.
    pSpawner->m_bSpawnAtStart = false;
    auto* pSettings = static_cast<oCEntityCpntCollisionVolumeSettings*>(
        pSpawner->GetSettings().CreateCpntSettings(oCEntityCpntCollisionVolumeSettings::GetStaticMetaClass()));
    ASSERT_NE(pSettings, nullptr);
    pSettings->m_oShape.m_v3BoxHalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
    pSettings->m_bGhost = true;
    pSettings->m_oLocator.m_oLocalTransform.m_oAngleY.m_oDefaultValue.SetFloat(0.6f);
    // A second spawner that never spawns serves as an examined object with no entity.
    auto* pOther = static_cast<oCEntitySpawnerGo*>(oCreateSerializable(oCEntitySpawnerGo::GetStaticMetaClass()));
    pOther->SetName(oCString("Idle"));
    pOther->m_bSpawnAtStart = false;
    // Both spawners are in the level before the post-register pass, and that pass comes before
    // Start.
    pLevel->m_oLevel.AddObject(pSpawner);
    pLevel->m_oLevel.AddObject(pOther);
    oScene.RunPostRegisterPass();
    oScene.Start();

    // Each call fills a fresh report and returns only the entries of severity 2, as pairs of the
    // text and the object the note is attached to.
    const auto Notes = [&](oCGameObject* a_pExamined)
    {
        oSCheckReport oReport;
        pSettings->CollectEditionNotes(0, oReport, a_pExamined);
        std::vector<std::pair<std::string, oCGameObject*>> vNotes;
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
            if (pEntry->m_uSeverity == 2)
                vNotes.emplace_back(pEntry->m_sText.GetText(), pEntry->m_pObject);
        return vNotes;
    };
    EXPECT_TRUE(Notes(nullptr).empty()) << "not spawned: nothing to check";
    pSpawner->Sc_Spawn();
    oCEntity* pEntity = pSpawner->GetEntity();
    ASSERT_NE(pEntity, nullptr);
    // The same skew as in the previous test: a locator turned by 0.6 under a scale that is not
    // uniform.
    EXPECT_TRUE(pEntity->SetScale(oCVec3(1.0f, 1.0f, 3.0f)));
    // The spawner's template is checked whatever object is examined.
    for (oCGameObject* pExamined : {static_cast<oCGameObject*>(nullptr), static_cast<oCGameObject*>(pOther)})
    {
        const auto vNotes = Notes(pExamined);
        // One note comes back whichever object is examined, and it belongs to the spawner that
        // holds the template, even when the other spawner was passed in.
        ASSERT_EQ(vNotes.size(), 1u);
        EXPECT_NE(vNotes[0].first.find("on the entity [/Tower]"), std::string::npos) << vNotes[0].first;
        EXPECT_EQ(vNotes[0].second, pSpawner);
    }
    EXPECT_TRUE(pEntity->SetScale(oCVec3(3.0f, 3.0f, 3.0f)));
    EXPECT_TRUE(Notes(nullptr).empty()) << "a uniform scale keeps the matrix orthogonal";

    // Settings of a template with no object, examined on a spawner without
    // an entity, pass.
    oSCollisionScene o;
    o.Template("E");
    auto* pLoose = o.AddVolume("E", 1, 1, true);
    pLoose->m_oLocator.m_oLocalTransform.m_oAngleY.m_oDefaultValue.SetFloat(0.6f);
    // The live volume is skewed, so there is something to note. The empty report for the idle
    // spawner therefore shows that its missing entity was looked at and not the live volumes;
    // passing null brings the note.
    EXPECT_TRUE(o.Spawn("E", oCVec3()).SetScale(oCVec3(1.0f, 1.0f, 3.0f)));
    oSCheckReport oExamined;
    pLoose->CollectEditionNotes(0, oExamined, pOther);
    EXPECT_FALSE(oExamined.HasEntriesFrom(2));
    oSCheckReport oLive;
    pLoose->CollectEditionNotes(0, oLive, nullptr);
    EXPECT_TRUE(oLive.HasEntriesFrom(2)) << "without an object the live volumes are checked";
}

TEST(oCEntityCpntCollisionVolume, ARadiusChangeRebuildsTheObjectAndTinyRadiiAreRaised)
{
    oSCollisionScene o;
    o.Template("E");
    // Add leaves "Size" switched off at the start, so its 0.75 is not sent on spawning and the
    // picker answers with its own default of 0.25 until PushValue is called.
    auto* pSize = o.Add<oCEntityCpntConstantValueSettings>("E", "Size");
    pSize->m_oValue.SetFloat(0.75f);
    auto* pSettings = o.AddVolume("E", 1, 1, true);
    pSettings->m_oShape.m_iKind = oSVolumeShape::Sphere;
    pSettings->m_oShapeSizePicker = SourcePicker("Size", oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Float),
                                                 oCEntityValueUnion(0.25f));
    // Capsules take the picked radius, then become ghost boxes.
    o.Template("C");
    auto* pCapsule = o.AddVolume("C", 1, 1, true);
    // This volume is a ghost, and a capsule asked for as a ghost ends up as a ghost box, which the
    // cast further down checks.
    pCapsule->m_oShape.m_iKind = oSVolumeShape::Capsule;
    // A cone makes no object and is noted.
    o.Template("K");
    auto* pCone = o.AddVolume("K", 1, 1, false);
    pCone->m_oShape.m_iKind = oSVolumeShape::Cone;
    oCEntity& rE = o.Spawn("E", oCVec3());
    auto* pVolume = o.Named<oCEntityCpntCollisionVolume>(rE, "Volume");
    auto* pSphere = dynamic_cast<oIGhostSphere*>(pVolume->GetObject());
    ASSERT_NE(pSphere, nullptr);
    EXPECT_FLOAT_EQ(pSphere->GetRadius(), 0.25f) << "the picker's default until the source sends";
    auto* pSource = o.Named<oCEntityCpntConstantValue>(rE, "Size");
    EXPECT_TRUE(pSource->PushValue(oCEntityValueUnion(0.75f)));
    // A new radius replaces the physics object, so the pointer from before the push must not be
    // used again; it is fetched anew after every change.
    pSphere = dynamic_cast<oIGhostSphere*>(pVolume->GetObject());
    ASSERT_NE(pSphere, nullptr);
    EXPECT_FLOAT_EQ(pSphere->GetRadius(), 0.75f);
    EXPECT_TRUE(pSphere->IsEnabled());
    // Radii of 0 and -2 both come out as 1e-7, so the sphere is always built with a radius above
    // zero.
    for (float f : {0.0f, -2.0f})
    {
        EXPECT_TRUE(pSource->PushValue(oCEntityValueUnion(f)));
        pSphere = dynamic_cast<oIGhostSphere*>(pVolume->GetObject());
        ASSERT_NE(pSphere, nullptr);
        EXPECT_FLOAT_EQ(pSphere->GetRadius(), 1e-7f);
    }
    oCEntity& rC = o.Spawn("C", oCVec3());
    EXPECT_NE(dynamic_cast<oIGhostBox*>(o.Named<oCEntityCpntCollisionVolume>(rC, "Volume")->GetObject()), nullptr);
    oCEntity& rK = o.Spawn("K", oCVec3());
    auto* pConeVolume = o.Named<oCEntityCpntCollisionVolume>(rK, "Volume");
    // A volume can be active without having an object, so code that calls GetObject has to allow
    // for null even on an active one.
    EXPECT_TRUE(pConeVolume->IsActive());
    EXPECT_EQ(pConeVolume->GetObject(), nullptr);
    oSCheckReport oReport;
    pCone->CollectEditionNotes(0, oReport, nullptr);
    EXPECT_TRUE(oReport.HasEntriesFrom(1));
    // Deactivation destroys the objects it made.
    const std::uint32_t uObjects = o.m_oBullet.GetObjects().Count();
    // Only the sphere's object leaves the Bullet world; the capsule's box stays, and the cone
    // never had one. That is why the count drops by exactly one.
    pVolume->RequestDeactivate();
    EXPECT_EQ(pVolume->GetObject(), nullptr);
    EXPECT_EQ(o.m_oBullet.GetObjects().Count(), uObjects - 1);
}

TEST(oCEntityCpntCollisionVolumeSettings, StoredFormsReadBackInBothForms)
{
    using namespace oEntityFlowTestKit;
    // The values differ from the defaults, such as a friction of 0.25 against 0.5, so a field lost
    // on the way shows up. Comparing the text of a second save covers the stored fields that are
    // not checked by name.
    oCEntityCpntCollisionVolumeSettings oSaved;
    oSaved.m_oColliderFilter = oCPhysicFilter(2, 5);
    oSaved.m_oShape.m_iKind = oSVolumeShape::Cylinder;
    oSaved.m_oShape.m_fCylinderHalfHeight = 2.0f;
    oSaved.m_bFollowEntity = true;
    oSaved.m_eType = oSCollisionVolumeType::ShapeList;
    oSaved.m_bUsePushPriority = true;
    oSaved.m_oPushPriorityPicker.m_oDefaultValue.SetInt(7);
    oSaved.m_fFriction = 0.25f;
    oSaved.m_fRestitution = 0.125f;
    oSaved.m_bKinematic = true;
    oSaved.m_bGhost = true;
    const std::string sText = SaveText(oSaved);
    oCEntityCpntCollisionVolumeSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_eType, oSCollisionVolumeType::ShapeList);
    EXPECT_EQ(oBack.m_oPushPriorityPicker.m_oDefaultValue.AsInt(), 7);
    EXPECT_TRUE(oBack.m_bKinematic && oBack.m_bGhost && oBack.m_bFollowEntity);
    EXPECT_EQ(oBack.m_oColliderFilter.m_u16Mask, 5);
    EXPECT_EQ(oBack.GetSortPriority(), 600);
    EXPECT_TRUE(oCEntityCpntCollisionVolumeSettings().m_bActivatedOnStart);
}

TEST(oCEntityCpntCollisionVolumeSettings, OlderStoredLayoutsConvert)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntCollisionVolumeSettings oSaved;
    oSaved.m_eType = oSCollisionVolumeType::ShapeList;
    oSaved.m_bKinematic = true;
    oSaved.m_bGhost = true;
    // The radius picker's place carries a Vec3 picker of (2, 1, 3): the old
    // scale picker of 1.13 and 1.14 files is taken from it.
    oSaved.m_oShapeSizePicker.m_oDefaultValue.SetVec3(oCVec3(2.0f, 1.0f, 3.0f));
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(SaveText(oSaved), sHead);
    // The fixed count guards the positions used below: a field added to the class changes it, and
    // the test then stops here and does not build wrong layouts.
    ASSERT_EQ(vs.size(), 40u);
    const std::size_t B = StoredBaseFields;
    // After the base fields come four filter fields from B, the radius picker as one field at B +
    // 4, four shape fields from B + 5, the locator and the follow flag at B + 9 and B + 10, and
    // the type at B + 11. The older layouts are joined from these ranges, whose end is not
    // included.
    const std::string sBase = StoredJoin(vs, 0, B);
    const std::string sFilter = StoredJoin(vs, B, B + 4);
    const std::string sVec3Picker = vs[B + 4];
    const std::string sShape = StoredJoin(vs, B + 5, B + 9);
    const std::uint32_t uId = oCEntityCpntCollisionVolumeSettings::ClassId;
    // Puts the wanted version in place of the current 15 for this class, appends the body and
    // closes the record. The body must match the version field for field, because the text is read
    // in order.
    auto Load = [&](std::uint32_t a_uVersion, const std::string& a_rsBody, oCEntityCpntCollisionVolumeSettings& a_rOut) {
        return LoadText(StoredWithVersion(sHead, uId, 15, a_uVersion) + a_rsBody + "}\n", a_rOut);
    };
    // The 3D-node locator of files before 1.14, naming a node or not.
    std::string sMatrix;
    // Positions 0, 5, 10 and 15 are the diagonal, so this is the identity matrix in sixteen stored
    // values.
    for (int i = 0; i < 16; ++i)
        sMatrix += i % 5 == 0 ? "f|value[]=1\n" : "f|value[]=0\n";
    // vs[7] is a component picker from the base fields that names nothing, which gives a locator
    // without a node; the second locator below writes its picker out with the name "Node".
    const std::string sLocator12 = "(null)=C6\n{\n" + vs[7] + "s|(null)=\n" + sMatrix + "}\n";
    const std::string sNamedLocator =
        "(null)=C6\n{\n(null)=C2\n{\ns|(null)=Node\ns|(null)=Node\n}\ns|(null)=\n" + sMatrix + "}\n";
    // 1.14 and 1.13: the old scale (2, 1, 3) is no longer uniform; 1.13's
    // old locator names a node, so the volume follows every step.
    for (std::uint32_t uVersion : {14u, 13u})
    {
        oCEntityCpntCollisionVolumeSettings o;
        // 1.14 already has today's layout and only adds the scale picker at its end. 1.13 has the
        // old locator where the new one and the follow flag now stand, so its fields go on at B +
        // 11.
        const std::string sBody = uVersion == 14 ? StoredJoin(vs, 0, 40)
                                                 : sBase + sFilter + sVec3Picker + sShape + sNamedLocator +
                                                       StoredJoin(vs, B + 11, 40);
        ASSERT_TRUE(Load(uVersion, sBody + sVec3Picker, o)) << uVersion;
        EXPECT_EQ(o.m_bFollowEntity, uVersion == 13);
        const oCEntity3dTransformPicker& r = o.m_oLocator.m_oLocalTransform;
        // The three parts of (2, 1, 3) differ, so reading the old scale must switch the uniform
        // flag off; otherwise the x part would have to stand for all three.
        EXPECT_FALSE(r.m_bUniformScale);
        EXPECT_EQ(r.m_oScaleX.m_oDefaultValue.AsFloat(), 2.0f);
        EXPECT_EQ(r.m_oScaleZ.m_oDefaultValue.AsFloat(), 3.0f);
        EXPECT_TRUE(o.m_bKinematic) << "a shape list of 1.11 or later keeps it";
    }
    // 1.12: no old scale, the locator keeps its own (not the zeros of an
    // empty picker).
    {
        oCEntityCpntCollisionVolumeSettings o;
        // The body equals that of 1.13, except that the locator names nothing and no scale picker
        // follows.
        ASSERT_TRUE(Load(12, sBase + sFilter + sVec3Picker + sShape + sLocator12 + StoredJoin(vs, B + 11, 40), o));
        EXPECT_TRUE(o.m_oLocator.m_oLocalTransform.m_bUniformScale);
        EXPECT_EQ(o.m_oLocator.m_oLocalTransform.m_oScaleX.m_oDefaultValue.AsFloat(), 1.0f);
        EXPECT_FALSE(o.m_bFollowEntity) << "the old locator names no node";
        EXPECT_TRUE(o.m_bKinematic && o.m_bGhost);
        // 1.6: the priority is a plain integer and the record ends after it.
        oCEntityCpntCollisionVolumeSettings o6;
        // The range from B + 11 to B + 15 holds the type, the shape list and the use-priority
        // flag; the integer 5 then stands where later versions have a picker. The friction keeps
        // its default of 0.5, as the record has no field for it.
        ASSERT_TRUE(Load(6, sBase + sFilter + sVec3Picker + sShape + sLocator12 + StoredJoin(vs, B + 11, B + 15) +
                                "i|(null)=5\n",
                         o6));
        EXPECT_EQ(o6.m_oPushPriorityPicker.m_oDefaultValue.AsInt(), 5);
        EXPECT_FALSE(o6.m_bKinematic) << "older than 1.11: never kinematic";
        EXPECT_FLOAT_EQ(o6.m_fFriction, 0.5f);
        // 1.2: no radius picker, no type; one more component picker after the
        // old locator, dropped.
        oCEntityCpntCollisionVolumeSettings o2;
        // The shape follows the filter directly. vs[7] serves a second time as the dropped picker:
        // were it not read, the record would not end where the reader expects it to.
        ASSERT_TRUE(Load(2, sBase + sFilter + sShape + sLocator12 + vs[7], o2));
        EXPECT_EQ(o2.m_eType, oSCollisionVolumeType::Extent);
        EXPECT_EQ(o2.m_oShapeSizePicker.m_oDefaultValue.AsFloat(), 1.0f);
        // A type past ShapeList fails the read.
        oCEntityCpntCollisionVolumeSettings oBad;
        // ShapeList is stored as 1, so 2 is the first value past it. The type is matched together
        // with the field after it, because the same integer line could also occur elsewhere in the
        // text.
        EXPECT_FALSE(Load(15, Replaced(StoredJoin(vs, 0, 40), vs[B + 11] + vs[B + 12] , "i|(null)=2\n" + vs[B + 12]), oBad));
    }
}

TEST(oCEntityHitList, ADespawnedEntityLeavesTheList)
{
    oSCollisionScene o;
    o.Template("T");
    o.Add<oCEntityCpntHittableSettings>("T", "Body");
    // Two entities of one template are two separate targets: the list goes by entity.
    oCEntity& rFirst = o.Spawn("T", oCVec3());
    oCEntity& rSecond = o.Spawn("T", oCVec3());
    oCEntityHitList oList;
    EXPECT_TRUE(oList.Add(&rFirst));
    EXPECT_FALSE(oList.Add(&rFirst));
    EXPECT_TRUE(oList.Add(&rSecond));
    // The list drops the entity by itself when it despawns; nothing here calls a removal.
    rFirst.Despawn();
    EXPECT_FALSE(oList.Contains(&rFirst)) << "an entity made later at this address is a new target";
    EXPECT_TRUE(oList.Contains(&rSecond));
    oCEntityHitList oCopy;
    // The copy takes the one entity that is left and watches it on its own account: clearing the
    // source does not touch the copy, and the later despawn still empties it.
    oCopy.CopyFrom(oList);
    oList.Clear();
    EXPECT_EQ(oCopy.Count(), 1u);
    rSecond.Despawn();
    EXPECT_EQ(oCopy.Count(), 0u);
}

namespace
{
// An attacker with a ghost "Volume", a basic damage "Damage" (10) and a
// collision attack "Attack"; targets with a collider "Volume" and an active
// hittable "Body" (none for the template "Plain").
struct oSAttackScene : oSCollisionScene
{
    // The attacker's ghost sees group 0x2 and both kinds of target see 0x1, so they touch alike
    // and differ only in the hittable. The two probes are named in the attack's pickers, and their
    // state shows what the attack started.
    oSAttackScene()
    {
        Template("Attacker");
        AddVolume("Attacker", 0x1, 0x2, true);
        Add<oCEntityCpntBasicDamageSettings>("Attacker", "Damage")->m_fDamage = 10.0f;
        m_pAttack = Add<oCEntityCpntCollisionAttackSettings>("Attacker", "Attack");
        m_pOnHit = AddProbe("Attacker", "OnHit");
        m_pOnContact = AddProbe("Attacker", "OnContact");
        PickCpnt(m_pAttack->m_oActivateOnHitCpnt, "OnHit");
        PickCpnt(m_pAttack->m_oActivateOnContactCpnt, "OnContact");
        for (const char* p : {"Target", "Plain"})
        {
            Template(p);
            AddVolume(p, 0x2, 0x1, false);
        }
        Add<oCEntityCpntHittableSettings>("Target", "Body")->m_bActivatedOnStart = true;
    }
    // Probes begin switched off, so an active one proves that the attack activated it.
    oCTestCpntSettings* AddProbe(const char* a_pTemplate, const char* a_pName)
    {
        oCTestCpntSettings* p = oSWorld::AddCpnt(m_oWorld.Go(a_pTemplate), a_pName);
        p->m_bActivatedOnStart = false;
        return p;
    }
    oCEntityCpntCollisionAttack* Attack(oCEntity& a_rAttacker) { return Named<oCEntityCpntCollisionAttack>(a_rAttacker, "Attack"); }
    // Settings are changed through these pointers before the first spawn, as
    // StopAtFirstHitEndsTheActivationOnlyForAnAcceptedHit does.
    oCEntityCpntCollisionAttackSettings* m_pAttack = nullptr;
    oCTestCpntSettings* m_pOnHit = nullptr;
    oCTestCpntSettings* m_pOnContact = nullptr;
};
} // namespace

TEST(oCEntityCpntCollisionAttack, ATouchingTargetIsHitOncePerActivation)
{
    oSAttackScene o;
    oCEntity& rAttacker = o.Spawn("Attacker", oCVec3());
    // At 0.9 the two boxes overlap by 0.1, with the target's near face at x = 0.4; the contact
    // position therefore lies well to the right of 0.2.
    oCEntity& rTarget = o.Spawn("Target", oCVec3(0.9f, 0.0f, 0.0f));
    oSHitCounter oHits;
    oHits.Follow(rTarget);
    oSRecorder oPositions, oEntities;
    oPositions.Listen(*o.Attack(rAttacker)->GetOutput(oCEntityCpntCollisionAttack::ContactPositionOutputId));
    oEntities.Listen(*o.Attack(rAttacker)->GetOutput(oCEntityCpntCollisionAttack::HitEntityOutputId));
    o.Frame();
    o.Attack(rAttacker)->RequestActivate();
    // The boxes touch during all five frames. The first hit puts the target in the attack's hit
    // list, which keeps the later frames from hitting it again.
    for (int i = 0; i < 5; ++i)
        o.Frame();
    EXPECT_EQ(oHits.m_iHits, 1);
    ASSERT_EQ(oPositions.Count(), 1u);
    EXPECT_GT(oPositions.Last().AsVec3().m_fX, 0.2f) << "on the side of the target";
    ASSERT_EQ(oEntities.Count(), 1u);
    EXPECT_TRUE(o.Named<oIEntityCpnt>(rAttacker, "OnHit")->IsActive()) << "the hittable took it";
    EXPECT_TRUE(o.Named<oIEntityCpnt>(rAttacker, "OnContact")->IsActive());
    // A new activation starts with an empty hit list, so the same target, still in touch, is hit a
    // second time.
    o.Attack(rAttacker)->RequestDeactivate();
    o.Attack(rAttacker)->RequestActivate();
    o.Frame();
    EXPECT_EQ(oHits.m_iHits, 2) << "hit again after a new activation";
    // A target that despawns leaves the hit list.
    rTarget.Despawn();
    EXPECT_EQ(o.Attack(rAttacker)->GetHitList().Count(), 0u);
}

TEST(oCEntityCpntCollisionAttack, StopAtFirstHitEndsTheActivationOnlyForAnAcceptedHit)
{
    oSAttackScene o;
    o.m_pAttack->m_bStopAtFirstHit = true;
    oCEntity& rAttacker = o.Spawn("Attacker", oCVec3());
    oCEntity& rPlain = o.Spawn("Plain", oCVec3(0.0f, 0.0f, 0.9f));
    o.Frame();
    o.Attack(rAttacker)->RequestActivate();
    o.Frame();
    // Being touched and accepting the hit are two things: without a hittable the entity enters the
    // hit list, yet it neither starts the OnHit probe nor ends the activation.
    EXPECT_FALSE(o.Attack(rAttacker)->IsDone()) << "no hittable: not accepted";
    EXPECT_FALSE(o.Named<oIEntityCpnt>(rAttacker, "OnHit")->IsActive());
    EXPECT_EQ(o.Attack(rAttacker)->GetHitList().Count(), 1u) << "still counted as hit";
    // The targets appear while the same activation is still running, one on each side, so both are
    // in reach in the same frame.
    oCEntity& rFirst = o.Spawn("Target", oCVec3(0.9f, 0.0f, 0.0f));
    oCEntity& rSecond = o.Spawn("Target", oCVec3(-0.9f, 0.0f, 0.0f));
    oSHitCounter oFirst, oSecond;
    oFirst.Follow(rFirst);
    oSecond.Follow(rSecond);
    for (int i = 0; i < 4; ++i)
        o.Frame();
    EXPECT_TRUE(o.Attack(rAttacker)->IsDone());
    // Which of the two comes first is left open; the sum shows that the accepted hit ended the
    // activation before the other one was reached.
    EXPECT_EQ(oFirst.m_iHits + oSecond.m_iHits, 1) << "the second is not hit in this activation";
    (void)rPlain;
}

namespace oHitEntityReceiversTest
{
// What the damage feedback was handed: the target's place, read through the
// pointer (NaN for no target).
struct oSFeedbackLog
{
    std::vector<float> m_vTargetX;
};

class oCTargetReadingDamage : public oCEntityCpntBasicDamage
{
public:
    oCTargetReadingDamage(const oCEntityCpntBasicDamageSettings* a_pSettings, oSFeedbackLog* a_pLog)
        : oCEntityCpntBasicDamage(a_pSettings), m_pLog(a_pLog)
    {
    }
    // Reading the position uses the pointer and does not merely compare it with null, so a target
    // already destroyed could not be handed over unnoticed. NaN stands for null, as a real
    // position here is a finite number. The base class then does its usual work.
    void OnHitFeedback(oCEntity* a_pTarget, const oSEntityHit& a_rHit) override
    {
        m_pLog->m_vTargetX.push_back(a_pTarget != nullptr ? a_pTarget->GetPosition().m_fX
                                                          : std::numeric_limits<float>::quiet_NaN());
        oCEntityCpntBasicDamage::OnHitFeedback(a_pTarget, a_rHit);
    }

private:
    oSFeedbackLog* m_pLog;
};

// Built in an aligned block, as the template frees its settings.
class oCTargetReadingDamageSettings : public oCEntityCpntBasicDamageSettings
{
public:
    // The component gets the log pointer when it is created, so m_pLog has to be set before the
    // entity is spawned.
    oIEntityCpnt* CreateCpnt() const override { return new oCTargetReadingDamage(this, m_pLog); }
    oSFeedbackLog* m_pLog = nullptr;
};

enum class oEAct
{
    Nothing,
    RemoveNext,     // A removes B
    AddNew,         // A adds D
    RebuildInPlace, // A removes B, rebuilds it in its storage and adds it again
    DestroyTarget,  // A destroys the target's entity
    DestroyAttacker // A destroys the attacker's entity (the attack component with it)
};

struct oSCase;

struct oSReceiver
{
    oSCase* m_pCase = nullptr;
    char m_cName = '?';
    // Declared here and defined after oSCase, because the two types refer to each other and the
    // body uses the case's members.
    static void Heard(void* a_p, const oCEntityValueUnion&);
};

struct oSCase
{
    oSCollisionScene* m_pScene = nullptr;
    oCEntityCpntOutput* m_pOutput = nullptr;
    oCEntity* m_pTarget = nullptr;
    oCEntity* m_pAttacker = nullptr;
    oEAct m_eAct = oEAct::Nothing;
    oSReceiver m_aReceivers[4];
    std::string m_sHeard;
    // Set by the first receiver that is told, so the change is made once per row and not again in
    // the second activation.
    bool m_bActed = false;

    // A receiver is known by its address and its function together. Remove builds an equal pair,
    // so nothing needs to be kept from the Add.
    void Add(oSReceiver& r) { m_pOutput->Add(oSEntityCpntOutputReceiver{&r, &oSReceiver::Heard}); }
    void Remove(oSReceiver& r) { m_pOutput->Remove(oSEntityCpntOutputReceiver{&r, &oSReceiver::Heard}); }
    // Takes the entity out of the scene's list first, since the scene's destructor would otherwise
    // read it after it is gone. Queueing and then running the pending destructions removes it at
    // once, while the output is still telling its receivers. The caller's pointer is passed by
    // reference and ends as null, which later code uses to see what is left.
    void Destroy(oCEntity*& a_rpEntity)
    {
        auto& v = m_pScene->m_vpEntities;
        v.erase(std::remove(v.begin(), v.end(), a_rpEntity), v.end());
        oCSpawner& rSpawner = m_pScene->m_oContext.GetDefaultSpawner();
        rSpawner.QueueDestroy(a_rpEntity);
        rSpawner.DestroyPending();
        a_rpEntity = nullptr;
    }
    void Act()
    {
        switch (m_eAct)
        {
        case oEAct::Nothing: break;
        case oEAct::RemoveNext: Remove(m_aReceivers[1]); break;
        case oEAct::AddNew: Add(m_aReceivers[3]); break;
        case oEAct::RebuildInPlace:
            // The rebuilt receiver has the same address and function as the removed one, so
            // comparing the pairs cannot tell them apart. It must still count as newly added and
            // wait for the next value.
            Remove(m_aReceivers[1]);
            m_aReceivers[1].~oSReceiver();
            new (&m_aReceivers[1]) oSReceiver{this, 'B'};
            Add(m_aReceivers[1]);
            break;
        case oEAct::DestroyTarget: Destroy(m_pTarget); break;
        case oEAct::DestroyAttacker:
            // The output is part of the attack component and goes with the attacker, so the
            // pointer to it is cleared as well.
            Destroy(m_pAttacker);
            m_pOutput = nullptr;
            break;
        }
    }
};

void oSReceiver::Heard(void* a_p, const oCEntityValueUnion&)
{
    auto& r = *static_cast<oSReceiver*>(a_p);
    r.m_pCase->m_sHeard += r.m_cName;
    // The exchange sets the flag before Act runs, so a receiver told during the change cannot
    // start a second one. The letter is added first, so the receiver that acts appears in the list
    // too.
    if (!std::exchange(r.m_pCase->m_bActed, true))
        r.m_pCase->Act();
}
} // namespace oHitEntityReceiversTest

TEST(oCEntityCpntCollisionAttack, HitEntityReceiversChangingTheReceiversTheTargetOrTheAttacker)
{
    using namespace oHitEntityReceiversTest;
    struct oSRow
    {
        const char* m_pName;
        oEAct m_eAct;
        const char* m_pHeard;
        int m_iFeedbacks;
        bool m_bTargetHanded; // the feedback read the target
    };
    // A is told first and makes the change. A receiver added meanwhile is not told in this round,
    // and a removed one is skipped. With the target gone the others still hear the value, and the
    // feedback comes without a target; with the attacker gone both the round and the feedback end.
    const oSRow aRows[] = {
        {"nothing", oEAct::Nothing, "ABC", 1, true},
        {"removes the next", oEAct::RemoveNext, "AC", 1, true},
        {"adds one", oEAct::AddNew, "ABC", 1, true},
        {"rebuilds the next in place", oEAct::RebuildInPlace, "AC", 1, true},
        {"destroys the target", oEAct::DestroyTarget, "ABC", 1, false},
        {"destroys the attacker", oEAct::DestroyAttacker, "A", 0, false},
    };
    for (const oSRow& r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        // The log and the case are declared before the scene and so outlive it: components and
        // outputs that point at them are gone by the time they are destroyed.
        oSFeedbackLog oLog;
        oSCase oCase;
        oSCollisionScene o;
        o.Template("Attacker");
        o.AddVolume("Attacker", 0x1, 0x2, true);
        // Add goes by the static meta class of its type, which this test class merely inherits,
        // and would make plain damage settings. The object is therefore built by hand and given to
        // the template.
        auto* pDamage = oEntityTestKit::Added<oCTargetReadingDamageSettings>(
            o.m_oWorld.Settings("Attacker").AddCpntSettings(new (oAlignedMalloc(
                std::uint32_t(sizeof(oCTargetReadingDamageSettings)),
                std::uint32_t(alignof(oCTargetReadingDamageSettings)))) oCTargetReadingDamageSettings()));
        ASSERT_NE(pDamage, nullptr);
        pDamage->SetUniqueName(oCString("Damage"));
        pDamage->m_bActivatedOnStart = false;
        pDamage->m_fDamage = 10.0f;
        pDamage->m_pLog = &oLog;
        o.Add<oCEntityCpntCollisionAttackSettings>("Attacker", "Attack");
        o.Template("Target");
        o.AddVolume("Target", 0x2, 0x1, false);
        o.Add<oCEntityCpntHittableSettings>("Target", "Body")->m_bActivatedOnStart = true;
        oCase.m_pScene = &o;
        oCase.m_eAct = r.m_eAct;
        oCase.m_pAttacker = &o.Spawn("Attacker", oCVec3());
        oCase.m_pTarget = &o.Spawn("Target", oCVec3(0.9f, 0.0f, 0.0f));
        auto* pAttack = o.Named<oCEntityCpntCollisionAttack>(*oCase.m_pAttacker, "Attack");
        ASSERT_NE(pAttack, nullptr);
        oCase.m_pOutput = pAttack->GetOutput(oCEntityCpntCollisionAttack::HitEntityOutputId);
        // All four receivers get their letter, but only A, B and C are added; D waits for the row
        // that adds one.
        for (int i = 0; i < 4; ++i)
            oCase.m_aReceivers[i] = oSReceiver{&oCase, char('A' + i)};
        for (int i = 0; i < 3; ++i)
            oCase.Add(oCase.m_aReceivers[i]);
        o.Frame();
        pAttack->RequestActivate();
        for (int i = 0; i < 3; ++i)
            o.Frame();
        // Without this check a row in which no hit arrived could pass for the wrong reason.
        EXPECT_TRUE(oCase.m_bActed);
        EXPECT_EQ(oCase.m_sHeard, r.m_pHeard);
        ASSERT_EQ(int(oLog.m_vTargetX.size()), r.m_iFeedbacks);
        if (r.m_iFeedbacks > 0)
            EXPECT_EQ(!std::isnan(oLog.m_vTargetX[0]), r.m_bTargetHanded);
        // With the attacker gone there is neither an attack to activate again nor an output from
        // which to remove the receivers.
        if (oCase.m_pOutput == nullptr)
            continue;
        // The next activation: a receiver added or rebuilt hears it.
        oCase.m_sHeard.clear();
        pAttack->RequestDeactivate();
        pAttack->RequestActivate();
        o.Frame();
        // Takes all four off whatever the row did, so Remove has to accept a receiver that is not
        // there: D is added in one row only.
        for (int i = 0; i < 4; ++i)
            oCase.Remove(oCase.m_aReceivers[i]);
        if (oCase.m_pTarget == nullptr)
            EXPECT_EQ(oCase.m_sHeard, "") << "no target is left";
        else
            EXPECT_EQ(oCase.m_sHeard, r.m_eAct == oEAct::AddNew           ? "ABCD"
                                      : r.m_eAct == oEAct::RemoveNext     ? "AC"
                                      : r.m_eAct == oEAct::RebuildInPlace ? "ACB"
                                                                          : "ABC");
    }
}

TEST(oCEntityCpntCollisionAttackSettings, StoredFormsReadBackAndAVersionZeroFileSetsAutoDeactivate)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntCollisionAttackSettings oSaved;
    oSaved.m_bStopAtFirstHit = true;
    Pick(oSaved.m_oActivateOnHitCpnt, "OnHit");
    Pick(oSaved.m_oDamageSettingsCpnt, "Damage");
    const std::string sText = SaveText(oSaved);
    oCEntityCpntCollisionAttackSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_TRUE(oBack.m_bStopAtFirstHit);
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // After the base come three pickers from B, the stop flag at B + 3 and the hit picker at B +
    // 4. The older layouts keep the front of this row and leave off its end.
    ASSERT_EQ(vs.size(), B + 5);
    const std::uint32_t uId = oCEntityCpntCollisionAttackSettings::ClassId;
    // 1.0: the three pickers, then the auto-deactivate flag.
    {
        // In 1.0 the flag after the pickers means auto-deactivate; later versions have the stop
        // flag in that place. The two checks below show that the value goes to the first and
        // leaves the second alone.
        const std::string sOld = StoredWithVersion(sHead, uId, 3, 0) + StoredJoin(vs, 0, B + 3) + "b|(null)=1\n}\n";
        oCEntityCpntCollisionAttackSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_TRUE(oOld.m_bAutoDeactivate);
        EXPECT_FALSE(oOld.m_bStopAtFirstHit);
    }
    // 1.2: no hit picker.
    {
        const std::string sOld = StoredWithVersion(sHead, uId, 3, 2) + StoredJoin(vs, 0, B + 4) + "}\n";
        oCEntityCpntCollisionAttackSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_TRUE(oOld.m_bStopAtFirstHit);
        // The picker was saved as "OnHit", so a hash of 0 shows that the name was not read from
        // anywhere and stays empty.
        EXPECT_EQ(oOld.m_oActivateOnHitCpnt.GetEffectiveName().GetHash(), 0u);
    }
}

namespace
{
// Counts the groups a detector hands out.
struct oSGroupCounter
{
    static void On(void* a_p, const oSCollisionVolumeContactGroup& a_rGroup)
    {
        auto* p = static_cast<oSGroupCounter*>(a_p);
        ++p->m_iGroups;
        p->m_pLastOwner = a_rGroup.m_pOwner;
    }
    int m_iGroups = 0;
    void* m_pLastOwner = nullptr;
};

float Yaw(const oCQuaternion& a_q) { return oCEntityCpntCollisionVolumeFollowLinker::Yaw(a_q); }
// A turn about y by the given angle, with half of it in the sine and cosine: 0.3 gives about (0,
// 0.149, 0, 0.989). Its y axis matches the yaw that the linker reads back.
oCQuaternion YawQuaternion(float a_fYaw) { return oCQuaternion(0.0f, std::sin(a_fYaw * 0.5f), 0.0f, std::cos(a_fYaw * 0.5f)); }
} // namespace

TEST(oCEntityCpntCollisionVolumeDetector, KeepsItsTargetActiveWhileTouchedAndHandsOutGroups)
{
    oSCollisionScene o;
    o.Template("Sensor");
    o.AddVolume("Sensor", 0x1, 0x2, true);
    auto* pDetector = o.Add<oCEntityCpntCollisionVolumeDetectorSettings>("Sensor", "Detector");
    pDetector->m_bActivatedOnStart = true;
    // The probe begins switched off; the detector starts it through its target picker and stops it
    // again.
    oSWorld::AddCpnt(o.m_oWorld.Go("Sensor"), "Probe")->m_bActivatedOnStart = false;
    PickCpnt(pDetector->m_oTargetPicker, "Probe");
    o.Template("Lonely");
    o.Add<oCEntityCpntCollisionVolumeDetectorSettings>("Lonely", "Detector")->m_bActivatedOnStart = true;
    o.Template("Box");
    o.AddVolume("Box", 0x2, 0x1, false);
    oCEntity& rSensor = o.Spawn("Sensor", oCVec3());
    oCEntity& rBox = o.Spawn("Box", oCVec3(0.8f, 0.0f, 0.0f));
    auto* pRuntime = o.Named<oCEntityCpntCollisionVolumeDetector>(rSensor, "Detector");
    oSGroupCounter oGroups;
    // The listener is a function with its context pointer, and the same pair is used to remove it
    // at the end.
    pRuntime->AddContactListener({&oSGroupCounter::On, &oGroups});
    o.Frame();
    EXPECT_TRUE(o.Named<oIEntityCpnt>(rSensor, "Probe")->IsActive());
    // One other volume in touch gives one group in one frame, however many points the boxes share.
    // Its owner is the volume component of the box, not the box's entity.
    EXPECT_EQ(oGroups.m_iGroups, 1);
    EXPECT_EQ(oGroups.m_pLastOwner, o.Named<oIEntityCpnt>(rBox, "Volume"));
    // With the box 5 away there is no group to hand out, so the count stays at 1 and the probe is
    // switched off in the next frame.
    EXPECT_TRUE(rBox.SetPosition(oCVec3(5.0f, 0.0f, 0.0f)));
    o.Frame();
    EXPECT_FALSE(o.Named<oIEntityCpnt>(rSensor, "Probe")->IsActive());
    EXPECT_EQ(oGroups.m_iGroups, 1);
    pRuntime->RemoveContactListener({&oSGroupCounter::On, &oGroups});
    EXPECT_EQ(pRuntime->GetContactListenerCount(), 0u);
    // Without a volume it goes off again at once.
    oCEntity& rLonely = o.Spawn("Lonely", oCVec3());
    // The detector was set to start with its entity, and is already inactive when the spawn
    // returns, before any frame has run.
    EXPECT_FALSE(o.Named<oIEntityCpnt>(rLonely, "Detector")->IsActive());
}

namespace
{
// "Mover" carries a ghost "Volume" (half extents 0.5, group 1, sees 2 and 4)
// and an extraction; "Wall" carries a collider of group 2.
struct oSExtractionScene : oSCollisionScene
{
    oSExtractionScene()
    {
        Template("Mover");
        // The mover also sees group 0x4, which no wall uses; the test on own volumes needs it for
        // a second volume on the same entity.
        m_pMover = AddVolume("Mover", 0x1, 0x6, true);
        m_pExtraction = Add<oCEntityCpntCollisionVolumeExtractionSettings>("Mover", "Extraction");
        m_pExtraction->m_bActivatedOnStart = true;
        PickCpnt(m_pExtraction->m_oVolumePicker, "Volume");
        Template("Wall");
        m_pWall = AddVolume("Wall", 0x2, 0x1, false);
    }
    oCEntityCpntCollisionVolumeSettings* m_pMover = nullptr;
    oCEntityCpntCollisionVolumeExtractionSettings* m_pExtraction = nullptr;
    oCEntityCpntCollisionVolumeSettings* m_pWall = nullptr;
};
} // namespace

TEST(oCEntityCpntCollisionVolumeExtraction, PushesOutOfAWallNoFurtherThanThePenetration)
{
    // Each wall stands 0.8 away and overlaps the mover by 0.2, so 0.2 is the most it may be
    // pushed. With no iterations nothing moves, and with horizontal-only set the upward push of a
    // floor has no part left that counts.
    struct oSCase
    {
        const char* m_pWhat;
        std::int32_t m_iIterations;
        bool m_bHorizontal;
        oCVec3 m_v3Wall;
        bool m_bMoves;
    } const aCases[] = {
        {"a wall on the right", 4, false, {0.8f, 0.0f, 0.0f}, true},
        {"iterations 0", 0, false, {0.8f, 0.0f, 0.0f}, false},
        {"a floor under, horizontal only", 4, true, {0.0f, -0.8f, 0.0f}, false},
        {"a floor under", 4, false, {0.0f, -0.8f, 0.0f}, true},
    };
    for (const oSCase& r : aCases)
    {
        oSExtractionScene o;
        o.m_pExtraction->m_iIterationCount = r.m_iIterations;
        o.m_pExtraction->m_bHorizontalOnly = r.m_bHorizontal;
        oCEntity& rMover = o.Spawn("Mover", oCVec3());
        o.Spawn("Wall", r.m_v3Wall);
        o.Frame();
        const oCVec3 v3Moved = rMover.GetPosition();
        // The move is measured along the direction towards the wall, so a negative value means
        // away from it. For the floor at (0, -0.8, 0) that direction is (0, -1, 0), and a rise of
        // 0.2 reads as -0.2.
        const float fAlongWall = oCVec3::Dot(v3Moved, r.m_v3Wall * (1.0f / r.m_v3Wall.Length()));
        if (r.m_bMoves)
        {
            EXPECT_LT(fAlongWall, -0.01f) << r.m_pWhat << ": pushed away from it";
            EXPECT_GE(fAlongWall, -0.2f - 1e-3f) << r.m_pWhat << ": never beyond the penetration";
        }
        else
            ExpectVec3(v3Moved, oCVec3(), r.m_pWhat);
        // The volume's object went back to the entity.
        oCMatrix4 m4;
        // Entity and physics object are compared after the push, since a volume left at some other
        // place would give wrong contacts in the next frame.
        o.Named<oCEntityCpntCollisionVolume>(rMover, "Volume")->GetObject()->GetTransform(m4);
        ExpectVec3(m4.GetTranslation(), rMover.GetPosition(), r.m_pWhat);
    }
}

TEST(oCEntityCpntCollisionVolumeExtraction, PrioritiesAndTheOwnEntityDecideWhoPushes)
{
    // The wall pushes if it uses no priority, or if both use one and the wall's is at least as
    // high as the mover's: 2 against 2 pushes, 1 against 2 does not. A wall with a priority does
    // not push a mover that has none.
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bMine;
        std::int32_t m_iMine;
        bool m_bTheirs;
        std::int32_t m_iTheirs;
        bool m_bPushed;
    } const aCases[] = {
        {"no priorities", false, 0, false, 0, true},
        {"mine only", true, 3, false, 0, true},
        {"theirs only", false, 0, true, 3, false},
        {"theirs higher", true, 1, true, 2, true},
        {"theirs equal", true, 2, true, 2, true},
        {"theirs lower", true, 2, true, 1, false},
    };
    for (const oSCase& r : aCases)
    {
        oSExtractionScene o;
        o.m_pMover->m_bUsePushPriority = r.m_bMine;
        o.m_pMover->m_oPushPriorityPicker.m_oDefaultValue.SetInt(r.m_iMine);
        o.m_pWall->m_bUsePushPriority = r.m_bTheirs;
        o.m_pWall->m_oPushPriorityPicker.m_oDefaultValue.SetInt(r.m_iTheirs);
        oCEntity& rMover = o.Spawn("Mover", oCVec3());
        o.Spawn("Wall", oCVec3(0.8f, 0.0f, 0.0f));
        o.Frame();
        EXPECT_EQ(rMover.GetPosition().m_fX < -0.01f, r.m_bPushed) << r.m_pWhat;
    }
    // A second volume of the mover itself, overlapping its first: no push.
    oSExtractionScene o;
    // The second volume is in group 0x4, which the first one sees, and stands 0.6 to the side, so
    // the two overlap by 0.4.
    auto* pOwn = o.Add<oCEntityCpntCollisionVolumeSettings>("Mover", "Own");
    pOwn->m_oColliderFilter = oCPhysicFilter(0x4, 0x1);
    pOwn->m_oShape.m_v3BoxHalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
    pOwn->m_oLocator.m_oLocalTransform.m_oPositionX.m_oDefaultValue.SetFloat(0.6f);
    pOwn->m_bActivatedOnStart = true;
    oCEntity& rMover = o.Spawn("Mover", oCVec3());
    o.Frame();
    // The contact has to be in the list: only then does the unmoved entity show that own volumes
    // are passed over, and not that they never met.
    ASSERT_FALSE(o.Named<oCEntityCpntCollisionVolume>(rMover, "Volume")->GetContactList().IsEmpty());
    ExpectVec3(rMover.GetPosition(), oCVec3(), "own volumes never push");
}

TEST(oCEntityCpntCollisionVolumeExtractionSettings, StoredFormsHoldTheIterationsAndReadOldLayouts)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntCollisionVolumeExtractionSettings oSaved;
    oSaved.m_bHorizontalOnly = true;
    oSaved.m_fCorrectionRatio = 0.25f;
    const std::string sText = SaveText(oSaved);
    oCEntityCpntCollisionVolumeExtractionSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // The four fields after the base are the volume picker, the iteration count, the correction
    // ratio and the horizontal-only flag, in this order.
    ASSERT_EQ(vs.size(), B + 4);
    const std::uint32_t uId = oCEntityCpntCollisionVolumeExtractionSettings::ClassId;
    struct oSCase
    {
        // 7 is the current version. Its two cases show the count being limited on reading: 100000
        // becomes 64 and -5 becomes 0. The tails hold what follows the ratio: the horizontal-only
        // flag stands there from version 5, and the other values are read and dropped, so older
        // files give false although the saved settings had true.
        std::uint32_t m_uVersion;
        const char* m_pIterations;
        const char* m_pTail;
        std::int32_t m_iIterations;
        bool m_bHorizontal;
    } const aCases[] = {
        {7, "i|(null)=100000\n", "b|(null)=1\n", 64, true},
        {7, "i|(null)=-5\n", "b|(null)=1\n", 0, true},
        {5, "i|(null)=3\n", "b|(null)=1\nf|(null)=9\nb|(null)=1\n", 3, true},
        {3, "i|(null)=2\n", "f|(null)=9\nb|(null)=1\nb|(null)=0\n", 2, false},
        {1, "i|(null)=6\n", "f|(null)=9\n", 6, false},
        {0, "i|(null)=5\n", "", 5, false},
    };
    for (const oSCase& r : aCases)
    {
        // The base and the volume picker are kept, the iteration count is replaced, the ratio is
        // kept, and the version's own tail ends the record.
        const std::string sOld = StoredWithVersion(sHead, uId, 7, r.m_uVersion) + StoredJoin(vs, 0, B + 1) +
                                 r.m_pIterations + vs[B + 2] + r.m_pTail + "}\n";
        oCEntityCpntCollisionVolumeExtractionSettings o;
        ASSERT_TRUE(LoadText(sOld, o)) << sOld;
        EXPECT_EQ(o.m_iIterationCount, r.m_iIterations) << r.m_uVersion;
        EXPECT_EQ(o.m_bHorizontalOnly, r.m_bHorizontal) << r.m_uVersion;
        EXPECT_FLOAT_EQ(o.m_fCorrectionRatio, 0.25f);
    }
    // The old class name loads as this class.
    const std::string sRenamed = Replaced(sText, "oCEntityCpntCollisionVolumeExtractionSettings[",
                                          "oCEntityCpntCollisionExtractionSettings[");
    // Makes sure that the class name was found and exchanged; loading the unchanged text would
    // prove nothing.
    ASSERT_NE(sRenamed, sText);
    oCEntityCpntCollisionVolumeExtractionSettings oRenamed;
    EXPECT_TRUE(LoadText(sRenamed, oRenamed));
}

namespace
{
// A rider whose ghost "Volume" reaches below its feet onto a "Platform"
// (a static box, top at y = 0), with a detector and a movement linker.
struct oSRideScene : oSCollisionScene
{
    // Riders are spawned at y = 0.4, so their box reaches down to -0.1, while a platform placed at
    // y = -0.5 has its top at 0. The overlap of 0.1 gives the standing contact that the linker
    // needs.
    oSRideScene()
    {
        Template("Rider");
        AddVolume("Rider", 0x1, 0x2, true);
        Add<oCEntityCpntCollisionVolumeDetectorSettings>("Rider", "Detector")->m_bActivatedOnStart = true;
        Add<oCEntityCpntCollisionVolumeFollowLinkerSettings>("Rider", "Linker")->m_bActivatedOnStart = true;
        Template("Platform");
        AddVolume("Platform", 0x2, 0x1, false)->m_oShape.m_v3BoxHalfExtents = oCVec3(2.0f, 0.5f, 2.0f);
    }
    oCEntityCpntCollisionVolumeFollowLinker* Linker(oCEntity& a_rRider)
    {
        return Named<oCEntityCpntCollisionVolumeFollowLinker>(a_rRider, "Linker");
    }
};
} // namespace

TEST(oCEntityCpntCollisionVolumeFollowLinker, TheRiderFollowsWhatItStandsOn)
{
    oSRideScene o;
    oCEntity& rPlatform = o.Spawn("Platform", oCVec3(0.0f, -0.5f, 0.0f));
    oCEntity& rRider = o.Spawn("Rider", oCVec3(1.0f, 0.4f, 0.0f));
    o.Frame();
    ASSERT_EQ(o.Linker(rRider)->GetCarrier(), &rPlatform);
    // The rider moves within the call itself, with no frame between: it follows the carrier's
    // change directly, not on its own next step.
    EXPECT_TRUE(rPlatform.Translate(oCVec3(0.0f, 0.0f, 1.0f)));
    ExpectVec3(rRider.GetPosition(), oCVec3(1.0f, 0.4f, 1.0f), "moved with the carrier");
    o.Frame();
    ASSERT_EQ(o.Linker(rRider)->GetCarrier(), &rPlatform);
    // Turns: a small one turns the rider too; one past pi/4 only carries it
    // round; one across pi is the short way round.
    struct oSTurn
    {
        // A turn of 0.3 lies under pi/4 (about 0.785) and is passed on. From 0.3 to 1.5 is 1.2, so
        // the rider is moved round but keeps its facing. From 3 to -3 is 0.283 the short way, not
        // -6, and is passed on as well.
        float m_fFrom, m_fTo, m_fRiderTurn;
    } const aTurns[] = {{0.0f, 0.3f, 0.3f}, {0.3f, 1.5f, 0.0f}, {3.0f, -3.0f, 6.2831853f - 6.0f}};
    for (const oSTurn& r : aTurns)
    {
        // Bringing the platform to its starting angle already carries the rider, so the rider's
        // facing is reset and the distance measured only after that; the check then covers the
        // second turn alone.
        EXPECT_TRUE(rPlatform.SetOrientation(YawQuaternion(r.m_fFrom)));
        EXPECT_TRUE(rRider.SetOrientation(oCQuaternion()));
        const oCVec3 v3Before = rRider.GetPosition() - rPlatform.GetPosition();
        EXPECT_TRUE(rPlatform.SetOrientation(YawQuaternion(r.m_fTo)));
        EXPECT_NEAR(Yaw(rRider.GetOrientation()), r.m_fRiderTurn, 1e-4f) << r.m_fFrom << " to " << r.m_fTo;
        const oCVec3 v3After = rRider.GetPosition() - rPlatform.GetPosition();
        EXPECT_NEAR(v3After.Length(), v3Before.Length(), 1e-4f) << "carried round the carrier";
    }
    // A step without standing contact unlinks it.
    EXPECT_TRUE(rRider.SetPosition(oCVec3(10.0f, 5.0f, 0.0f)));
    o.Frame();
    o.Frame();
    EXPECT_EQ(o.Linker(rRider)->GetCarrier(), nullptr);
    // The position is taken after the link has ended, so the platform's next move is the only
    // thing that could still change it.
    const oCVec3 v3Free = rRider.GetPosition();
    EXPECT_TRUE(rPlatform.Translate(oCVec3(1.0f, 0.0f, 0.0f)));
    ExpectVec3(rRider.GetPosition(), v3Free, "no longer carried");
}

TEST(oCEntityCpntCollisionVolumeFollowLinker, ARiderThatDespawnsLeavesTheCarrier)
{
    oSRideScene o;
    oCEntity& rPlatform = o.Spawn("Platform", oCVec3(0.0f, -0.5f, 0.0f));
    // Counted before the rider exists, so the difference is the linker's own listener on the
    // carrier.
    const std::uint32_t uListeners = rPlatform.m_oOrientationListeners.Count();
    oCEntity& rRider = o.Spawn("Rider", oCVec3(1.0f, 0.4f, 0.0f));
    o.Frame();
    ASSERT_EQ(o.Linker(rRider)->GetCarrier(), &rPlatform);
    EXPECT_EQ(rPlatform.m_oOrientationListeners.Count(), uListeners + 1);
    rRider.Despawn();
    EXPECT_EQ(rPlatform.m_oOrientationListeners.Count(), uListeners);
    // Moving and turning the carrier would reach the departed rider if its listener were still
    // connected.
    EXPECT_TRUE(rPlatform.Translate(oCVec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(rPlatform.SetOrientation(YawQuaternion(0.5f)));
}

namespace
{
// An "Archer" whose launcher "Bow" (damage "Damage") spawns the template
// "Arrow" (a projectile "Flight", active at start).
struct oSArcheryScene : oSCollisionScene
{
    // Damping and life time are 0, so speed and gravity alone shape the flight. The arrow checks
    // for colliders of group 0x1 and looks for ground in group 0x8; a test's archer or floor has
    // to be in the matching group to be met.
    oSArcheryScene()
    {
        Template("Arrow");
        m_pFlight = Add<oCEntityCpntProjectileSettings>("Arrow", "Flight");
        m_pFlight->m_bActivatedOnStart = true;
        m_pFlight->m_fDamping = 0.0f;
        m_pFlight->m_fMaxLifeTime = 0.0f;
        m_pFlight->m_oChekColliderFilter = oCPhysicFilter(0xFFFF, 0x1);
        m_pFlight->m_oGroundColliderFilter = oCPhysicFilter(0x8, 0x8);
        Template("Archer");
        Add<oCEntityCpntBasicDamageSettings>("Archer", "Damage");
        m_pBow = Add<oCEntityCpntProjectileAttackSettings>("Archer", "Bow");
        // The launcher finds its arrow by the template's name, so the template has to be called
        // "Arrow" and be registered before the shot.
        m_pBow->m_pProjectileTemplate.SetPath(oSStringRef("Arrow"));
        PickCpnt(m_pBow->m_oDamageSettingsCpnt, "Damage");
    }
    // Fire makes the entity without going through Spawn, so the arrow is entered in the scene's
    // list here for the teardown. Null means that no arrow was made; otherwise the caller gets an
    // arrow already in flight.
    oCEntity* Shoot(oCEntity& a_rArcher)
    {
        auto* pBow = Named<oCEntityCpntProjectileAttack>(a_rArcher, "Bow");
        pBow->RequestDeactivate();
        const std::size_t uBefore = m_vpEntities.size();
        oCEntity* p = pBow->Fire();
        if (p != nullptr && m_vpEntities.size() == uBefore)
            m_vpEntities.push_back(p);
        return p;
    }
    oCEntityCpntProjectileSettings* m_pFlight = nullptr;
    oCEntityCpntProjectileAttackSettings* m_pBow = nullptr;
};
} // namespace

TEST(oCEntityCpntProjectile, AHorizontalShotFollowsTheParabolaAndFacesItsVelocity)
{
    oSArcheryScene o;
    oCEntity& rArcher = o.Spawn("Archer", oCVec3(0.0f, 50.0f, 0.0f));
    // A quarter turn about y takes the archer's forward axis from z to x, so the launch speed of
    // 10 lies along x.
    EXPECT_TRUE(rArcher.SetOrientation(YawQuaternion(1.5707963f)));
    oCEntity* pArrow = o.Shoot(rArcher);
    ASSERT_NE(pArrow, nullptr);
    auto* pFlight = o.Named<oCEntityCpntProjectile>(*pArrow, "Flight");
    ASSERT_NE(pFlight, nullptr);
    EXPECT_TRUE(pFlight->IsActive());
    ExpectVec3(pFlight->GetVelocity(), oCVec3(10.0f, 0.0f, 0.0f), "launched along the archer's axis at 10");
    // Thirty steps of 1/60 make half a second: gravity brings the y speed to -4.9, the x speed
    // stays at 10, and the arrow has come about 5 forward.
    for (int i = 0; i < 30; ++i)
        o.Frame(1.0f / 60.0f);
    EXPECT_NEAR(pFlight->GetVelocity().m_fX, 10.0f, 1e-4f);
    EXPECT_NEAR(pFlight->GetVelocity().m_fY, -9.8f * 0.5f, 1e-3f);
    // The arrow's forward axis is its local z; turned by its orientation it must match the unit
    // vector of the velocity.
    const oCVec3 v3Facing = pArrow->GetOrientation().Rotate(oCVec3(0.0f, 0.0f, 1.0f));
    const oCVec3 v3Along = pFlight->GetVelocity() * (1.0f / pFlight->GetVelocity().Length());
    ExpectVec3(v3Facing, v3Along, "faces along its velocity");
    EXPECT_GT(pArrow->GetPosition().m_fX, 4.0f);
    EXPECT_LT(pArrow->GetPosition().m_fY, 50.0f);
    EXPECT_TRUE(pFlight->IsActive()) << "a life time of 0 never expires";
}

// Each step turns the arrow to face its velocity: an orientation listener
// that destroys the arrow ends the step there (its life time is not counted
// on what went), and the frames go on.
TEST(oCEntityCpntProjectile, AnOrientationListenerThatDestroysTheArrowEndsItsStep)
{
    oSArcheryScene o;
    // A life time above 0 gives the step something to count after the turn, which is the part that
    // must not run once the arrow is gone.
    o.m_pFlight->m_fMaxLifeTime = 5.0f;
    oCEntity& rArcher = o.Spawn("Archer", oCVec3(0.0f, 50.0f, 0.0f));
    EXPECT_TRUE(rArcher.SetOrientation(YawQuaternion(1.5707963f)));
    oCEntity* pArrow = o.Shoot(rArcher);
    ASSERT_NE(pArrow, nullptr);
    // The listener destroys the arrow, so it leaves the scene's list before any frame; the
    // teardown would otherwise read it.
    std::erase(o.m_vpEntities, pArrow);
    struct oSDestroy
    {
        oCEntity* m_pArrow;
        int m_iHeard = 0;
    } oDestroy{pArrow};
    // The arrow is removed inside its own orientation change, while the projectile's step is still
    // running further up the call.
    pArrow->m_oOrientationListeners.Connect(&oDestroy, [](void* a_p, const oCQuaternion&) {
        auto& r = *static_cast<oSDestroy*>(a_p);
        ++r.m_iHeard;
        r.m_pArrow->RemoveFromSpawner();
    });
    // The guard is taken while the arrow lives and can be asked afterwards; pArrow itself is not
    // read again once the frame has run.
    const oCLifeGuard oArrow(pArrow->GetLife());
    o.Frame();
    EXPECT_EQ(oDestroy.m_iHeard, 1);
    EXPECT_FALSE(oArrow.IsAlive());
    o.Frame();
}

TEST(oCEntityCpntProjectile, StuckInTheGroundWithoutDurationItStopsAtOnce)
{
    oSArcheryScene o;
    o.m_pFlight->m_fStuckInGroundDuration = 0.0f;
    // The floor's top lies at y = 0, and its group 0x8 is the one the arrow's ground filter looks
    // for.
    oIStaticBox* pGround = o.m_oBullet.CreateStaticBox(oCPhysicFilter(0x8, 0x8), oCVec3(50.0f, 0.5f, 50.0f), nullptr);
    pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
    pGround->SetEnabled(true);
    oCEntity& rArcher = o.Spawn("Archer", oCVec3(0.0f, 0.3f, 0.0f));
    oCEntity* pArrow = o.Shoot(rArcher);
    ASSERT_NE(pArrow, nullptr);
    auto* pFlight = o.Named<oCEntityCpntProjectile>(*pArrow, "Flight");
    // A fall of 0.3 takes about a quarter of a second, some 15 frames, so 60 are ample; the loop
    // ends as soon as the projectile goes inactive.
    for (int i = 0; i < 60 && pFlight->IsActive(); ++i)
        o.Frame(1.0f / 60.0f);
    EXPECT_TRUE(pFlight->IsStuck());
    EXPECT_FALSE(pFlight->IsActive()) << "deactivated in the move that stuck it";
    EXPECT_NEAR(pArrow->GetPosition().m_fY, 0.0f, 0.15f) << "at the ground";
    const oCVec3 v3Stuck = pArrow->GetPosition();
    o.Frame(1.0f / 60.0f);
    ExpectVec3(pArrow->GetPosition(), v3Stuck, "no longer flying");
    // The arrow goes before the box it stuck in. The box was made directly in the Bullet world and
    // belongs to no entity, so the test hands it back itself.
    pArrow->Despawn();
    o.m_oBullet.DestroyStaticBox(pGround);
}

TEST(oCEntityCpntProjectile, ALauncherThatMayNotBeHitIsSparedAndAZeroDirectionUsesTheAxis)
{
    for (bool bCanHitOwner : {true, false})
    {
        oSArcheryScene o;
        o.m_pBow->m_bCanHitOwner = bCanHitOwner;
        // The arrow starts behind the archer and flies through it.
        o.m_pBow->m_oLocator.m_oLocalTransform.m_oPositionZ.m_oDefaultValue.SetFloat(-2.0f);
        // Without gravity the arrow keeps its height and cannot pass below the archer's body.
        o.m_pFlight->m_fGravity = 0.0f;
        auto* pBody = o.AddVolume("Archer", 0x1, 0xFFFF, false);
        (void)pBody;
        // A linked direction of (0, 0, 0) falls back to the located axis.
        auto* pAim = o.Add<oCEntityCpntConstantValueSettings>("Archer", "Aim");
        pAim->m_oValue = oCEntityValueUnion(0.0f, 0.0f, 0.0f);
        pAim->m_bActivatedOnStart = true;
        // The direction comes from a component that really sends (0, 0, 0), and the picker's own
        // default is zero too, so neither source gives a direction that could be used.
        o.m_pBow->m_oDirection =
            SourcePicker("Aim", oEntityValueOutputIdOf(oCEntityValueUnion::oEType::Vec3), oCEntityValueUnion(0.0f, 0.0f, 0.0f));
        oCEntity& rArcher = o.Spawn("Archer", oCVec3(0.0f, 10.0f, 0.0f));
        oSHitCounter oHits;
        oHits.Follow(rArcher);
        oCEntity* pArrow = o.Shoot(rArcher);
        ASSERT_NE(pArrow, nullptr);
        auto* pFlight = o.Named<oCEntityCpntProjectile>(*pArrow, "Flight");
        ExpectVec3(pFlight->GetVelocity(), oCVec3(0.0f, 0.0f, 10.0f), "along the located axis");
        // A launcher that may not be hit is remembered by the arrow as the entity to ignore; for
        // one that may be hit nothing is stored.
        EXPECT_EQ(pFlight->GetIgnoredEntity(), bCanHitOwner ? nullptr : &rArcher);
        // Half a second at 10 covers 5, which takes the arrow from z = -2 past the archer at 0.
        // The hits are counted on the entity's own signal, so the archer needs no hittable for
        // this.
        for (int i = 0; i < 30; ++i)
            o.Frame(1.0f / 60.0f);
        EXPECT_EQ(oHits.m_iHits > 0, bCanHitOwner) << bCanHitOwner;
        // The spared launcher is forgotten when it despawns.
        rArcher.Despawn();
        EXPECT_EQ(pFlight->GetIgnoredEntity(), nullptr);
    }
}

TEST(oCEntityCpntProjectileAttackSettings, StoredFormsReadBackAndOldFilesTakeTheOldSpeed)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntProjectileAttackSettings oSaved;
    oSaved.m_pProjectileTemplate.SetPath(oSStringRef("Arrow"));
    oSaved.m_bCanHitOwner = false;
    oSaved.m_oSpeed.m_oDefaultValue.SetFloat(25.0f);
    const std::string sText = SaveText(oSaved);
    oCEntityCpntProjectileAttackSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_FALSE(oBack.m_bCanHitOwner);
    // Both settings classes carry the Hidden flag in their meta class; the check keeps it from
    // being lost.
    EXPECT_TRUE(oCEntityCpntProjectileAttackSettings::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Hidden));
    EXPECT_TRUE(oCEntityCpntProjectileSettings::GetStaticMetaClass()->HasFlag(oEMetaItemFlag::Hidden));
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    ASSERT_EQ(vs.size(), B + 8);
    // Before 1.4 a 3D-node locator stands in the locator's place; before
    // 1.3 the old speed is the speed.
    const std::size_t uClass = sHead.find("=oCEntity3dNodeCpntLocatorSettings[");
    ASSERT_NE(uClass, std::string::npos);
    // Finds the number under which the text's head lists the locator class: the search goes back
    // to the last "*Class" before the name, and the 6 skips that word. An entry starting
    // "*Class6=" gives "6", and the locator is then written as "C6". The number depends on the
    // classes listed, so it is looked up and not fixed.
    const std::size_t uIndex = sHead.rfind("*Class", uClass) + 6;
    const std::string sNodeClass = sHead.substr(uIndex, uClass - uIndex);
    std::string sMatrix;
    // An identity matrix whose element 14, the third of the last row, is 3: a move of 3 along z,
    // which the converted locator must show.
    for (int i = 0; i < 16; ++i)
        sMatrix += i == 14 ? "f|value[]=3\n" : (i % 5 == 0 ? "f|value[]=1\n" : "f|value[]=0\n");
    const std::string sOldLocator = "(null)=C" + sNodeClass + "\n{\n" + vs[7] + "s|(null)=\n" + sMatrix + "}\n";
    const std::uint32_t uId = oCEntityCpntProjectileAttackSettings::ClassId;
    for (std::uint32_t uVersion : {3u, 2u, 1u, 0u})
    {
        // The first fields are kept, the old locator and the old speed of 7 take the next two
        // places, and field B + 4 follows. Each later version then adds one more field: B + 5 from
        // 1.1, the owner flag B + 6 from 1.2 and the speed picker B + 7 from 1.3.
        std::string sBody = StoredJoin(vs, 0, B + 2) + sOldLocator + "f|(null)=7\n" + vs[B + 4];
        if (uVersion >= 1)
            sBody += vs[B + 5];
        if (uVersion >= 2)
            sBody += vs[B + 6];
        if (uVersion >= 3)
            sBody += vs[B + 7];
        oCEntityCpntProjectileAttackSettings oOld;
        ASSERT_TRUE(LoadText(StoredWithVersion(sHead, uId, 4, uVersion) + sBody + "}\n", oOld)) << uVersion;
        // A 1.3 file holds both speeds and the picker's 25 wins; in older ones the plain 7 is
        // used. The owner flag was saved as false, so files before 1.2, which lack it, show the
        // default of true.
        EXPECT_EQ(oOld.m_oSpeed.m_oDefaultValue.AsFloat(), uVersion >= 3 ? 25.0f : 7.0f) << uVersion;
        EXPECT_EQ(oOld.m_bCanHitOwner, uVersion < 2) << uVersion;
        EXPECT_EQ(oOld.m_oLocator.m_oLocalTransform.m_oPositionZ.m_oDefaultValue.AsFloat(), 3.0f) << uVersion;
    }
    oCEntityCpntProjectileSettings oFlight;
    oFlight.m_fGravity = 2.0f;
    const std::string sFlight = SaveText(oFlight);
    oCEntityCpntProjectileSettings oFlightBack;
    ASSERT_TRUE(LoadText(sFlight, oFlightBack));
    EXPECT_EQ(SaveText(oFlightBack), sFlight);
}

TEST(oSampleAttackTemplates, TheSpikeTrapHitsAVisitorOnceAndTheArcherLooses)
{
    oSCollisionScene o;
    // The sample builders fill the trap, the archer and the arrow; all the templates are made
    // before the first spawn registers them.
    oSampleBuildSpikeTrapTemplate(o.Template("Trap"));
    o.Template("Visitor");
    o.AddVolume("Visitor", 0x2, 0xFFFF, false);
    o.Add<oCEntityCpntHittableSettings>("Visitor", "Body")->m_bActivatedOnStart = true;
    oSampleBuildArcherTemplate(o.Template("Archer"));
    oSampleBuildArrowTemplate(o.Template("Arrow"));
    o.Spawn("Trap", oCVec3());
    oCEntity& rVisitor = o.Spawn("Visitor", oCVec3(0.5f, 0.6f, 0.0f));
    oSHitCounter oHits;
    oHits.Follow(rVisitor);
    // The visitor touches the trap in all five frames, but it is hit in one of them only.
    for (int i = 0; i < 5; ++i)
        o.Frame();
    EXPECT_EQ(oHits.m_iHits, 1) << "standing on the spikes: hit once";
    oCEntity& rArcher = o.Spawn("Archer", oCVec3(0.0f, 0.0f, -20.0f));
    auto* pBow = o.Named<oCEntityCpntProjectileAttack>(rArcher, "Bow");
    oCEntity* pArrow = pBow->Fire();
    ASSERT_NE(pArrow, nullptr) << "the launcher finds the arrow's template";
    // Fire is called directly here and not through a scene's helper, so the arrow is put in the
    // list by hand for the teardown.
    o.m_vpEntities.push_back(pArrow);
    auto* pFlight = o.Named<oCEntityCpntProjectile>(*pArrow, "Flight");
    ASSERT_NE(pFlight, nullptr);
    EXPECT_EQ(oCEntityCpntProjectile::FindProjectileCpnt(pArrow), pFlight);
    // An entity without a projectile gives null, and so does a null entity: callers may pass
    // whatever they hit.
    EXPECT_EQ(oCEntityCpntProjectile::FindProjectileCpnt(&rArcher), nullptr);
    EXPECT_EQ(oCEntityCpntProjectile::FindProjectileCpnt(nullptr), nullptr);
    ExpectVec3(pFlight->GetVelocity(), oCVec3(0.0f, 0.0f, 15.0f), "loosed along the archer's facing");
    EXPECT_EQ(pFlight->GetIgnoredEntity(), &rArcher);
    ExpectVec3(pArrow->GetPosition(), oCVec3(0.0f, 1.5f, -20.0f), "from above the archer");
}

TEST(oCEntityCpntCollisionVolumeFollowLinker, ItSwitchesCarriersAndAThresholdOfOneNeverLinksOnAFlatTop)
{
    {
        oSRideScene o;
        oCEntity& rFirst = o.Spawn("Platform", oCVec3(0.0f, -0.5f, 0.0f));
        oCEntity& rSecond = o.Spawn("Platform", oCVec3(30.0f, -0.5f, 0.0f));
        const std::uint32_t uListeners = rFirst.m_oOrientationListeners.Count();
        oCEntity& rRider = o.Spawn("Rider", oCVec3(1.0f, 0.4f, 0.0f));
        o.Frame();
        ASSERT_EQ(o.Linker(rRider)->GetCarrier(), &rFirst);
        // SetPosition puts the platform elsewhere without taking the rider along, unlike
        // Translate. The rider therefore stays at x = 1, and the second platform is placed under
        // it.
        EXPECT_TRUE(rFirst.SetPosition(oCVec3(-30.0f, -0.5f, 0.0f)));
        EXPECT_TRUE(rSecond.SetPosition(oCVec3(0.0f, -0.5f, 0.0f)));
        o.Frame();
        EXPECT_EQ(o.Linker(rRider)->GetCarrier(), &rSecond) << "the new carrier";
        // Changing carriers has to disconnect from the old one; otherwise the rider would go on
        // following both.
        EXPECT_EQ(rFirst.m_oOrientationListeners.Count(), uListeners) << "the old one is left";
        EXPECT_TRUE(rSecond.Translate(oCVec3(0.0f, 0.0f, 2.0f)));
        ExpectVec3(rRider.GetPosition(), oCVec3(1.0f, 0.4f, 2.0f), "carried by the new one");
    }
    // Standing needs a normal strictly below minus the threshold: the flat
    // top's (0, -1, 0) is not below -1.
    oSRideScene o;
    // The threshold is changed in the rider's settings before the first spawn, so the linker has
    // it from its first step.
    o.m_oWorld.Settings("Rider").FindCpntSettings<oCEntityCpntCollisionVolumeFollowLinkerSettings>(0)->m_fGroundThreshold =
        1.0f;
    o.Spawn("Platform", oCVec3(0.0f, -0.5f, 0.0f));
    oCEntity& rRider = o.Spawn("Rider", oCVec3(1.0f, 0.4f, 0.0f));
    o.Frame();
    o.Frame();
    EXPECT_EQ(o.Linker(rRider)->GetCarrier(), nullptr);
}

// Contact listeners that change the listeners while told of a group: a
// removed one is not told, one added (also one removed and added again)
// waits for the next group.
TEST(oCEntityCpntCollisionVolumeDetector, ContactListenersChangingTheListenersWhileTold)
{
    // Builds the same pair for the same cell each time: the inner lambda captures nothing and
    // becomes one fixed function, so a pair made for removal equals the one that was added.
    auto fnListener = [](oSListenerActs::oSCell* a_pCell) {
        return oCEntityCpntCollisionVolumeDetector::oSContactListener{
            [](void* a_p, const oSCollisionVolumeContactGroup&) { oSListenerActs::Heard(a_p); }, a_pCell};
    };
    for (const oSListenerActs::oSCase& r : oSListenerActs::Cases)
    {
        SCOPED_TRACE(int(r.m_eAct));
        oSCollisionScene o;
        o.Template("Sensor");
        o.AddVolume("Sensor", 0x1, 0x2, true);
        o.Add<oCEntityCpntCollisionVolumeDetectorSettings>("Sensor", "Detector")->m_bActivatedOnStart = true;
        o.Template("Box");
        o.AddVolume("Box", 0x2, 0x1, false);
        oCEntity& rSensor = o.Spawn("Sensor", oCVec3());
        o.Spawn("Box", oCVec3(0.8f, 0.0f, 0.0f));
        auto* pDetector = o.Named<oCEntityCpntCollisionVolumeDetector>(rSensor, "Detector");
        // The kit adds and removes its listeners through these two functions and so needs to know
        // nothing of the detector.
        oSListenerActs oActs(
            r.m_eAct, [&](oSListenerActs::oSCell* a_p) { pDetector->AddContactListener(fnListener(a_p)); },
            [&](oSListenerActs::oSCell* a_p) { pDetector->RemoveContactListener(fnListener(a_p)); });
        o.Frame();
        EXPECT_EQ(oActs.m_oHeard, r.m_pFirst);
        oActs.m_oHeard.clear();
        // The box stays in touch, so the second frame hands out another group; listeners added
        // during the first are told now.
        o.Frame();
        EXPECT_EQ(oActs.m_oHeard, r.m_pSecond);
        // The cells the listeners point to are destroyed before the scene is, so they are taken
        // off the detector here.
        oActs.RemoveAll();
    }
}

namespace oHitDeliveryTest
{
using oHitEntityReceiversTest::oCTargetReadingDamageSettings;
using oHitEntityReceiversTest::oSFeedbackLog;

enum class oEAct
{
    Nothing,
    DestroyTarget,  // the target's hit handler destroys the target's entity
    DestroyAttacker // it destroys the attacker's entity (the damage component with it)
};

struct oSHandler
{
    oSCollisionScene* m_pScene = nullptr;
    oCEntity* m_pTarget = nullptr;
    oCEntity* m_pAttacker = nullptr;
    oEAct m_eAct = oEAct::Nothing;
    int m_iHits = 0;

    // The entity leaves the scene's list before it is destroyed, and the handler's pointer ends as
    // null, by which the test sees afterwards whether the target is still there.
    void Destroy(oCEntity*& a_rpEntity)
    {
        auto& v = m_pScene->m_vpEntities;
        v.erase(std::remove(v.begin(), v.end(), a_rpEntity), v.end());
        oCSpawner& rSpawner = m_pScene->m_oContext.GetDefaultSpawner();
        rSpawner.QueueDestroy(a_rpEntity);
        rSpawner.DestroyPending();
        a_rpEntity = nullptr;
    }
    static void On(void* a_p, const oSEntityHit&)
    {
        auto& r = *static_cast<oSHandler*>(a_p);
        // Only the first hit acts; the count is raised before anything is destroyed, so the test
        // still sees that the hit arrived.
        if (++r.m_iHits != 1)
            return;
        if (r.m_eAct == oEAct::DestroyTarget)
            r.Destroy(r.m_pTarget);
        else if (r.m_eAct == oEAct::DestroyAttacker)
            r.Destroy(r.m_pAttacker);
    }
};
} // namespace oHitDeliveryTest

// A damage record's hit and a projectile's damage: the target's hit handler
// may destroy the target or the attacker; the feedback is then given with no
// target, or not at all.
TEST(oCEntityDamageRecord, HitHandlersDestroyingTheTargetOrTheAttacker)
{
    using namespace oHitDeliveryTest;
    struct oSRow
    {
        const char* m_pName;
        bool m_bProjectile; // else a damage record's DeliverHit
        oEAct m_eAct;
        int m_iFeedbacks;
        bool m_bTargetHanded;
    };
    // Both ways of dealing damage must behave alike. A target destroyed by its own handler gives a
    // feedback with null in its place; if the attacker is destroyed, the damage component that
    // would give the feedback is gone, and none comes.
    const oSRow aRows[] = {
        {"record, nothing", false, oEAct::Nothing, 1, true},
        {"record, destroys the target", false, oEAct::DestroyTarget, 1, false},
        {"record, destroys the attacker", false, oEAct::DestroyAttacker, 0, false},
        {"projectile, nothing", true, oEAct::Nothing, 1, true},
        {"projectile, destroys the target", true, oEAct::DestroyTarget, 1, false},
        {"projectile, destroys the attacker", true, oEAct::DestroyAttacker, 0, false},
    };
    for (const oSRow& r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        oSFeedbackLog oLog;
        oSCollisionScene o;
        o.Template("Arrow");
        auto* pDamage = oEntityTestKit::Added<oCTargetReadingDamageSettings>(
            o.m_oWorld.Settings("Arrow").AddCpntSettings(new (oAlignedMalloc(
                std::uint32_t(sizeof(oCTargetReadingDamageSettings)),
                std::uint32_t(alignof(oCTargetReadingDamageSettings)))) oCTargetReadingDamageSettings()));
        ASSERT_NE(pDamage, nullptr);
        pDamage->SetUniqueName(oCString("Damage"));
        pDamage->m_bActivatedOnStart = false;
        pDamage->m_fDamage = 10.0f;
        pDamage->m_pLog = &oLog;
        auto* pFlight = o.Add<oCEntityCpntProjectileSettings>("Arrow", "Flight");
        PickCpnt(pFlight->m_oDamageSettingsCpnt, "Damage");
        o.Template("Target");
        o.Add<oCEntityCpntHittableSettings>("Target", "Body")->m_bActivatedOnStart = true;
        oSHandler oHandler;
        oHandler.m_pScene = &o;
        oHandler.m_eAct = r.m_eAct;
        // The attacker and the target have no volumes and stand 2 apart, so no hit comes from
        // touching: the one counted is the one delivered by hand below.
        oHandler.m_pAttacker = &o.Spawn("Arrow", oCVec3());
        oHandler.m_pTarget = &o.Spawn("Target", oCVec3(2.0f, 0.0f, 0.0f));
        o.Frame();
        oHandler.m_pTarget->m_oHitSignal.Connect(&oHandler, &oSHandler::On);
        auto* pDamageCpnt = o.Named<oCEntityCpntBasicDamage>(*oHandler.m_pAttacker, "Damage");
        auto* pProjectile = o.Named<oCEntityCpntProjectile>(*oHandler.m_pAttacker, "Flight");
        ASSERT_NE(pDamageCpnt, nullptr);
        ASSERT_NE(pProjectile, nullptr);
        const oCVec3 v3At(1.5f, 0.0f, 0.0f);
        const oCVec3 v3Normal(-1.0f, 0.0f, 0.0f);
        if (r.m_bProjectile)
            pProjectile->DeliverDamage(oHandler.m_pTarget, v3At, v3Normal);
        else
        {
            // The record is made from the damage component before the hit, and the component is
            // passed along as well. In the last record row it is destroyed during the call, so
            // pDamageCpnt is not used after it.
            const oCEntityDamageRecord oRecord(pDamageCpnt);
            oRecord.DeliverHit(oHandler.m_pTarget, pDamageCpnt, v3At, v3Normal, oCMatrix4());
        }
        EXPECT_EQ(oHandler.m_iHits, 1);
        ASSERT_EQ(int(oLog.m_vTargetX.size()), r.m_iFeedbacks);
        if (r.m_iFeedbacks > 0)
            EXPECT_EQ(!std::isnan(oLog.m_vTargetX[0]), r.m_bTargetHanded);
        // The handler is destroyed before the scene, so a target that is still there must let go
        // of it first; a destroyed one has taken its signal with it.
        if (oHandler.m_pTarget != nullptr)
            oHandler.m_pTarget->m_oHitSignal.Disconnect(&oHandler, &oSHandler::On);
    }
}
