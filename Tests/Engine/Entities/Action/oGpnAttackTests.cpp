/*
 * Runs three kinds of attack component in small hand-stepped scenes and compares the hits they
 * deliver with expected names, order, positions and normals. A fixture fills in a template's
 * settings, the test adjusts them and spawns, and a log then connects to the entities' hit signals
 * before the attack is activated. The attacks stay off at spawn, so a test decides from which
 * frame hits can occur. Further tests save settings to text, read them back and rebuild older
 * layouts by hand, and two look at debug drawing through a recording drawer.
 */
#include "oGpnQueryTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/Action/oCEntityCpntGpnProjectileAttack.h"
#include "Engine/Entities/Action/oCEntityCpntGpnTargetAttack.h"
#include "Engine/Entities/Action/oCEntityCpntZoneAttack.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oEntityFlowTestKit.h"
#include "Engine/Physics/oCBulletWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// The order in which entities were hit, by their names in the scene.
struct oSHitLog
{
    // What a hit signal gets as its untyped pointer. The signal keeps the raw address, so slots
    // are held by unique_ptr: growth of the vector moves the pointers but not the slots
    // themselves.
    struct oSSlot
    {
        oSHitLog* m_pLog;
        std::string m_sName;
    };
    // Recovers the slot from the untyped pointer to learn which entity was hit. The three vectors
    // grow together, so index i describes the same hit in all of them.
    static void On(void* a_p, const oSEntityHit& a_rHit)
    {
        auto* p = static_cast<oSSlot*>(a_p);
        p->m_pLog->m_vsHits.push_back(p->m_sName);
        p->m_pLog->m_vNormals.push_back(a_rHit.m_v3Normal);
        p->m_pLog->m_vPositions.push_back(a_rHit.m_v3Position);
    }
    // Needs the entity to be spawned already, as it connects to the live entity's signal. The slot
    // stores the log's own address, so a log must stay where it is once it follows something.
    void Follow(oSScene& a_rScene, const char* a_pName)
    {
        m_vSlots.push_back(std::make_unique<oSSlot>(oSSlot{this, a_pName}));
        a_rScene.Entity(a_pName).m_oHitSignal.Connect(m_vSlots.back().get(), &On);
    }
    std::vector<std::unique_ptr<oSSlot>> m_vSlots;
    std::vector<std::string> m_vsHits;
    std::vector<oCVec3> m_vNormals;
    std::vector<oCVec3> m_vPositions;
};

// "Zone" holds a traverser "Traverser" (around, radius 5), a basic damage
// "Damage", a zone attack "Attack" with one source of both and a probe
// "Missed" it starts when its first check finds nothing.
struct oSZone
{
    // Fills in settings without spawning, so a test can still change m_pAttack or add targets
    // before it calls SpawnAll.
    oSZone()
    {
        m_oScene.Template("Zone");
        auto* pTraverser = m_oScene.Add<oCEntityCpntGpnTraverserSettings>("Zone", "Traverser");
        pTraverser->m_bActivatedOnStart = true;
        AddAround(*pTraverser, 5.0f);
        m_oScene.Add<oCEntityCpntBasicDamageSettings>("Zone", "Damage");
        m_pAttack = m_oScene.Add<oCEntityCpntZoneAttackSettings>("Zone", "Attack");
        // Off at spawn, so the test can connect its log before the first check happens.
        m_pAttack->m_bActivatedOnStart = false;
        oCEntityGpnAttackSettings* pSource = m_pAttack->AddGpnAttack();
        PickCpnt(pSource->m_oDamageSettingsCpnt, "Damage");
        PickCpnt(pSource->m_oGpnTraverserCpnt, "Traverser");
        // Also off at spawn: if it is active later, the attack's miss must have started it.
        oSWorld::AddCpnt(m_oScene.m_oWorld.Go("Zone"), "Missed")->m_bActivatedOnStart = false;
        PickCpnt(m_pAttack->m_oActivateOnMissCpnt, "Missed");
    }
    // Looks the component up on the spawned entity, so it is valid after SpawnAll and not before.
    oCEntityCpntZoneAttack* Attack() { return m_oScene.Named<oCEntityCpntZoneAttack>("Zone", "Attack"); }
    oSScene m_oScene{false};
    oCEntityCpntZoneAttackSettings* m_pAttack = nullptr;
    oSHitLog m_oLog;
};
} // namespace

// With radius 5, the targets at distance 2 and 0 are inside and the one at 20 is outside. Three
// frames run after the activation, yet one hit per inner target is expected, which shows that a
// target standing still is not hit again.
TEST(oCEntityCpntZoneAttack, TargetsInTheZoneAreHitOnceAndOneAtTheOriginFacesBack)
{
    oSZone o;
    o.m_oScene.AddTarget("Near", oCVec3(2.0f, 0.0f, 0.0f), 0.5f);
    o.m_oScene.AddTarget("Centre", oCVec3(0.0f, 0.0f, 0.0f), 0.5f);
    o.m_oScene.AddTarget("Far", oCVec3(20.0f, 0.0f, 0.0f), 0.5f);
    o.m_oScene.SpawnAll("Zone", oCVec3());
    for (const char* p : {"Near", "Centre", "Far"})
        o.m_oLog.Follow(o.m_oScene, p);
    // The traverser has been active since the spawn, so it gets a frame before the attack first
    // relies on it.
    o.m_oScene.Frame(0.1f);
    o.Attack()->RequestActivate();
    for (int i = 0; i < 3; ++i)
        o.m_oScene.Frame(0.1f);
    // A sorted copy, because the order of hits within a zone is not part of the expectation. The
    // log itself stays unsorted, since its normals and positions are matched by index below.
    std::vector<std::string> vsSorted = o.m_oLog.m_vsHits;
    std::sort(vsSorted.begin(), vsSorted.end());
    EXPECT_EQ(vsSorted, (std::vector<std::string>{"Centre", "Near"}));
    // The check at activation found targets, so the component for a miss must not have been
    // started.
    EXPECT_FALSE(o.m_oScene.Named("Zone", "Missed")->IsActive());
    for (std::size_t i = 0; i < o.m_oLog.m_vsHits.size(); ++i)
        if (o.m_oLog.m_vsHits[i] == "Centre")
        {
            // A target at the attack's origin gives no direction to work with, so a fixed normal
            // along -z is expected. The position follows from it: centre (0, 0, 0) plus normal
            // times radius 0.5 gives (0, 0, -0.5).
            ExpectVec3(o.m_oLog.m_vNormals[i], oCVec3(0.0f, 0.0f, -1.0f), "normal at the origin");
            ExpectVec3(o.m_oLog.m_vPositions[i], oCVec3(0.0f, 0.0f, -0.5f), "position at the origin");
        }
        else
        {
            // The normal points from the target back to the origin, and the position lies one
            // radius along it from the centre: 2.0 - 0.5 = 1.5.
            ExpectVec3(o.m_oLog.m_vNormals[i], oCVec3(-1.0f, 0.0f, 0.0f), "toward the origin");
            ExpectVec3(o.m_oLog.m_vPositions[i], oCVec3(1.5f, 0.0f, 0.0f), "the circle's near side");
        }
}

// Without the hit-once rule a target is still not hit on each frame. It must leave the zone and be
// seen outside before a return counts as a new hit.
TEST(oCEntityCpntZoneAttack, WithoutHitOnceATargetIsHitAgainWhenItComesBack)
{
    oSZone o;
    o.m_pAttack->m_bHitOnce = false;
    o.m_oScene.AddTarget("Walker", oCVec3(2.0f, 0.0f, 0.0f), 0.5f);
    o.m_oScene.SpawnAll("Zone", oCVec3());
    o.m_oLog.Follow(o.m_oScene, "Walker");
    o.m_oScene.Frame(0.1f);
    o.Attack()->RequestActivate();
    o.m_oScene.Frame(0.1f);
    o.m_oScene.Frame(0.1f);
    EXPECT_EQ(o.m_oLog.m_vsHits.size(), 1u) << "standing in the zone";
    // At distance 30 the walker is well outside radius 5. The frames that follow matter: without
    // them the two moves would cancel out and the attack would never notice the absence.
    EXPECT_TRUE(o.m_oScene.Entity("Walker").SetPosition(oCVec3(30.0f, 0.0f, 0.0f)));
    o.m_oScene.Frame(0.1f);
    o.m_oScene.Frame(0.1f);
    EXPECT_TRUE(o.m_oScene.Entity("Walker").SetPosition(oCVec3(2.0f, 0.0f, 0.0f)));
    o.m_oScene.Frame(0.1f);
    o.m_oScene.Frame(0.1f);
    EXPECT_EQ(o.m_oLog.m_vsHits.size(), 2u) << "back in the zone";
}

TEST(oCEntityCpntZoneAttack, AnEmptyZoneAtActivationStartsTheMissAndABrokenFirstSourceEndsTheChecks)
{
    {
        oSZone o;
        o.m_oScene.SpawnAll("Zone", oCVec3());
        o.m_oScene.Frame(0.1f);
        o.Attack()->RequestActivate();
        // No frame runs between the request and this check, so the first search and the start of
        // "Missed" both happen inside RequestActivate.
        EXPECT_TRUE(o.m_oScene.Named("Zone", "Missed")->IsActive());
    }
    oSZone o;
    // A first source naming no damage component: the second is not used.
    oCEntityGpnAttackSettings* pBroken = o.m_pAttack->m_vpGpnAttacks[0];
    oCEntityGpnAttackSettings* pSecond = o.m_pAttack->AddGpnAttack();
    PickCpnt(pSecond->m_oDamageSettingsCpnt, "Damage");
    PickCpnt(pSecond->m_oGpnTraverserCpnt, "Traverser");
    // No component of the template is called "Nothing". The traverser picker stays valid, so the
    // damage lookup is the one part of this source that fails.
    PickCpnt(pBroken->m_oDamageSettingsCpnt, "Nothing");
    o.m_oScene.AddTarget("Near", oCVec3(2.0f, 0.0f, 0.0f), 0.5f);
    o.m_oScene.SpawnAll("Zone", oCVec3());
    o.m_oLog.Follow(o.m_oScene, "Near");
    o.m_oScene.Frame(0.1f);
    o.Attack()->RequestActivate();
    o.m_oScene.Frame(0.1f);
    // "Near" is within the radius and the second source is complete, so a hit here would mean the
    // attack had moved on to that source.
    EXPECT_TRUE(o.m_oLog.m_vsHits.empty());
}

// Saves, loads and saves again; equal texts show that no stored member was lost. The older layouts
// are then pieced together from the fields of a current record.
TEST(oCEntityCpntZoneAttackSettings, StoredFormsReadBackAndASingleOldSourceBecomesAnEntry)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntZoneAttackSettings oSaved;
    oSaved.m_bHitOnce = false;
    Pick(oSaved.m_oActivateOnHitCpnt, "Hit");
    oCEntityGpnAttackSettings* p = oSaved.AddGpnAttack();
    Pick(p->m_oDamageSettingsCpnt, "Damage");
    Pick(p->m_oGpnTraverserCpnt, "Traverser");
    const std::string sText = SaveText(oSaved);
    oCEntityCpntZoneAttackSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    ASSERT_EQ(oBack.m_vpGpnAttacks.Count(), 1u);
    // The pickers inside a loaded entry must belong to the object that was loaded, not to a
    // temporary or to oSaved.
    EXPECT_EQ(oBack.m_vpGpnAttacks[0]->m_oDamageSettingsCpnt.m_pOwner, &oBack);
    EXPECT_FALSE(oBack.m_bHitOnce);
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // One source gives five fields after the base ones. The record without sources below has four,
    // so a source takes up one field of its own.
    ASSERT_EQ(vs.size(), B + 5);
    // Older layouts, built from a record without sources.
    oCEntityCpntZoneAttackSettings oEmpty;
    const std::string sEmpty = SaveText(oEmpty);
    const std::vector<std::string> vsEmpty = StoredFields(sEmpty, sHead);
    ASSERT_EQ(vsEmpty.size(), B + 4);
    // The old single source: a damage picker, then a traverser picker.
    const std::string sOldSource = "(null)=C2\n{\ns|(null)=Damage\ns|(null)=Damage\n}\n"
                                   "(null)=C2\n{\ns|(null)=Traverser\ns|(null)=Traverser\n}\n";
    const std::uint32_t uId = oCEntityCpntZoneAttackSettings::ClassId;
    // One row per older layout. Version 5 keeps the first two own fields and appends the old
    // source. Version 3 puts an additional bool of 1 right after the base fields, and that row is
    // the one expected to come back with m_bAutoDeactivate set. Version 1 has no source and must
    // be refused.
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::string m_sBody;
        bool m_bLoads;
        bool m_bAutoDeactivate;
    } const aCases[] = {
        {5, StoredJoin(vsEmpty, 0, B + 2) + sOldSource, true, false},
        {3, StoredJoin(vsEmpty, 0, B) + "b|(null)=1\n" + vsEmpty[B] + sOldSource, true, true},
        {1, StoredJoin(vsEmpty, 0, B + 1), false, false},
    };
    for (const oSCase& r : aCases)
    {
        // The bodies are slices of fields without the record's end, so the closing brace is added
        // here. sHead comes from the latest StoredFields call, the one on sEmpty.
        const std::string sOld = StoredWithVersion(sHead, uId, 7, r.m_uVersion) + r.m_sBody + "}\n";
        oCEntityCpntZoneAttackSettings o;
        ASSERT_EQ(LoadText(sOld, o), r.m_bLoads) << r.m_uVersion << "\n" << sOld;
        if (!r.m_bLoads)
            continue;
        // The pair of old pickers must arrive as exactly one list entry, with the damage name
        // carried over.
        ASSERT_EQ(o.m_vpGpnAttacks.Count(), 1u);
        EXPECT_STREQ(o.m_vpGpnAttacks[0]->m_oDamageSettingsCpnt.GetEffectiveName().GetNameString().GetText(),
                     "Damage");
        EXPECT_TRUE(o.m_bHitOnce);
        EXPECT_EQ(o.m_bAutoDeactivate, r.m_bAutoDeactivate);
    }
}

// The strike works on what the target computer has selected. None of its pickers is set here, so
// the hits are reached with their default values.
TEST(oCEntityCpntGpnTargetAttack, EverySelectedTargetIsHitAtEachActivation)
{
    oSScene oScene(false);
    oScene.Template("Guard");
    auto* pTraverser = oScene.Add<oCEntityCpntGpnTraverserSettings>("Guard", "Traverser");
    pTraverser->m_bActivatedOnStart = true;
    AddAround(*pTraverser, 50.0f);
    auto* pTargets = oScene.Add<oCEntityCpntGpnTargetComputerSettings>("Guard", "Targets");
    pTargets->m_bActivatedOnStart = true;
    PickCpnt(pTargets->m_oGpnTraverserCpnt, "Traverser");
    oScene.Add<oCEntityCpntBasicDamageSettings>("Guard", "Damage");
    auto* pStrike = oScene.Add<oCEntityCpntGpnTargetAttackSettings>("Guard", "Strike");
    pStrike->m_bActivatedOnStart = false;
    EXPECT_TRUE(pStrike->GetDefaultAutoDeactivate());
    oScene.AddTarget("Foe", oCVec3(0.0f, 0.0f, 4.0f), 1.0f);
    oScene.SpawnAll("Guard", oCVec3());
    oSHitLog oLog;
    oLog.Follow(oScene, "Foe");
    oScene.Frame(0.1f);
    oCTVector<oCEntityCpntGpn*> vpSelected;
    oScene.Named<oCEntityCpntGpnTargetComputer>("Guard", "Targets")->GetSelectedTargets(vpSelected);
    // Checked before the strike, so that a missing hit further down can be blamed on the attack
    // and not on an empty selection.
    ASSERT_EQ(vpSelected.Count(), 1u);
    auto* pAttack = oScene.Named<oCEntityCpntGpnTargetAttack>("Guard", "Strike");
    pAttack->RequestActivate();
    // The hit arrives during RequestActivate, with no frame in between. The target's centre is at
    // z = 4 with radius 1, so the near side is at z = 3.
    ASSERT_EQ(oLog.m_vsHits.size(), 1u);
    ExpectVec3(oLog.m_vPositions[0], oCVec3(0.0f, 0.0f, 3.0f), "the circle's side facing the attacker");
    ExpectVec3(oLog.m_vNormals[0], oCVec3(0.0f, 0.0f, -1.0f), "toward the attacker");
    // Ends the first activation, so the next request is a fresh one and not a repeat on an active
    // component.
    pAttack->RequestDeactivate();
    pAttack->RequestActivate();
    EXPECT_EQ(oLog.m_vsHits.size(), 2u) << "no memory of earlier hits";
}

namespace
{
// An "Arrow" with its own GPN node and a GPN projectile attack "Attack"
// (damage "Damage", band 0.5), moved by hand through nodes, in a scene with
// a Bullet world.
struct oSArrow
{
    // The physic world is set before anything can be spawned. Settings are open to changes until
    // the test calls SpawnAll.
    oSArrow()
    {
        m_oScene.m_oScene.m_pPhysicWorld = &m_oBullet;
        m_oScene.Template("Arrow");
        m_oScene.Add<oCEntityCpntBasicDamageSettings>("Arrow", "Damage");
        m_oScene.Add<oCEntityCpntGpnSettings>("Arrow", "Node")->m_bActivatedOnStart = true;
        m_pAttack = m_oScene.Add<oCEntityCpntGpnProjectileAttackSettings>("Arrow", "Attack");
        m_pAttack->m_bActivatedOnStart = false;
        m_pAttack->m_oAttackWidth.m_oDefaultValue.SetFloat(0.5f);
        // AddWall creates its box with the same filter, so the projectile and the wall can meet.
        m_pAttack->m_oPhysicCollisionFilter = oPhysicFilterAll;
        PickCpnt(m_pAttack->m_oDamageSettingsCpnt, "Damage");
        oSWorld::AddCpnt(m_oScene.m_oWorld.Go("Arrow"), "Walled")->m_bActivatedOnStart = false;
        PickCpnt(m_pAttack->m_oActivateOnPhysicCollisionCpnt, "Walled");
    }
    // Runs before the members are destroyed, so the Bullet world still exists when the wall is
    // handed back to it, and the scene is torn down without a pointer to that world.
    ~oSArrow()
    {
        if (m_pWall != nullptr)
            m_oBullet.DestroyStaticBox(m_pWall);
        m_oScene.m_oScene.m_pPhysicWorld = nullptr;
    }
    // The box is 0.1 thick to each side, so its near face is at a_fX - 0.1. Call it at most once
    // per fixture: m_pWall remembers a single box for the destructor.
    void AddWall(float a_fX)
    {
        m_pWall = m_oBullet.CreateStaticBox(oPhysicFilterAll, oCVec3(0.1f, 2.0f, 2.0f), nullptr);
        m_pWall->SetPosition(oCVec3(a_fX, 0.0f, 0.0f));
        m_pWall->SetEnabled(true);
    }
    // One frame at the start point, then activation there, then the move, so the last frame sweeps
    // the whole way from the start to a_v3To. Call it after SpawnAll and after the log follows its
    // entities.
    void Fly(const oCVec3& a_v3To)
    {
        m_oScene.Frame(0.1f);
        m_oScene.Named("Arrow", "Attack")->RequestActivate();
        EXPECT_TRUE(m_oScene.Entity("Arrow").SetPosition(a_v3To));
        m_oScene.Frame(0.1f);
    }
    // Declared before the scene, so it is destroyed after it.
    oCBulletWorld m_oBullet;
    oSScene m_oScene{false};
    oCEntityCpntGpnProjectileAttackSettings* m_pAttack = nullptr;
    oIStaticBox* m_pWall = nullptr;
    oSHitLog m_oLog;
};
} // namespace

// "Second" is added before "First", so the expected order can come from distance along the path
// but not from creation order.
TEST(oCEntityCpntGpnProjectileAttack, NodesOnThePathAreHitNearestFirstAndTheOwnEntityNever)
{
    oSArrow o;
    // A collision world that the targets do not belong to, so the projectile hits their nodes
    // without being stopped by them.
    o.m_pAttack->m_oGpnCollisionFilter.m_iGpnId = 99;
    o.m_oScene.AddTarget("Second", oCVec3(6.0f, 0.0f, 0.0f), 0.5f);
    // Lies 0.2 off the path: still touched, as the band reaches 0.25 to each side and the node has
    // radius 0.5. "Aside", 5 units off, is out of reach.
    o.m_oScene.AddTarget("First", oCVec3(3.0f, 0.0f, 0.2f), 0.5f);
    o.m_oScene.AddTarget("Aside", oCVec3(4.0f, 0.0f, 5.0f), 0.5f);
    o.m_oScene.SpawnAll("Arrow", oCVec3());
    for (const char* p : {"First", "Second", "Aside"})
        o.m_oLog.Follow(o.m_oScene, p);
    // The arrow has a node of its own right on the path, so following it would reveal a hit on
    // itself.
    o.m_oLog.Follow(o.m_oScene, "Arrow");
    o.Fly(oCVec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(o.m_oLog.m_vsHits, (std::vector<std::string>{"First", "Second"}))
        << "another world's collision conditions never stop it";
    ExpectVec3(o.m_oScene.Entity("Arrow").GetPosition(), oCVec3(10.0f, 0.0f, 0.0f), "not stopped");
    // Staying on the path does not hit again.
    o.m_oScene.Frame(0.1f);
    EXPECT_EQ(o.m_oLog.m_vsHits.size(), 2u);
}

TEST(oCEntityCpntGpnProjectileAttack, AWallStopsItBeforeTheNodesBehindAndANodeOfTheSameWorldStopsIt)
{
    {
        oSArrow o;
        o.m_pAttack->m_oGpnCollisionFilter.m_iGpnId = 99;
        o.AddWall(5.0f);
        o.m_oScene.AddTarget("Before", oCVec3(3.0f, 0.0f, 0.0f), 0.5f);
        o.m_oScene.AddTarget("Behind", oCVec3(7.0f, 0.0f, 0.0f), 0.5f);
        o.m_oScene.SpawnAll("Arrow", oCVec3());
        o.m_oLog.Follow(o.m_oScene, "Before");
        o.m_oLog.Follow(o.m_oScene, "Behind");
        o.Fly(oCVec3(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(o.m_oLog.m_vsHits, (std::vector<std::string>{"Before"}));
        // The wall's centre is at 5 and its half thickness is 0.1, so the arrow must end near 4.9
        // and not at the 10 it was moved to.
        EXPECT_NEAR(o.m_oScene.Entity("Arrow").GetPosition().m_fX, 4.9f, 0.05f) << "at the wall's face";
        EXPECT_TRUE(o.m_oScene.Named("Arrow", "Walled")->IsActive());
    }
    // Same world, no conditions: the first node stops the projectile level
    // with its near side, the second is not hit.
    oSArrow o;
    // The collision filter keeps its default here, which is what lets a target's node stop the
    // arrow.
    o.m_oScene.AddTarget("First", oCVec3(3.0f, 0.0f, 0.0f), 0.5f);
    o.m_oScene.AddTarget("Second", oCVec3(6.0f, 0.0f, 0.0f), 0.5f);
    o.m_oScene.SpawnAll("Arrow", oCVec3());
    o.m_oLog.Follow(o.m_oScene, "First");
    o.m_oLog.Follow(o.m_oScene, "Second");
    o.Fly(oCVec3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(o.m_oLog.m_vsHits.empty()) << "the collision damage names nothing";
    // Centre 3 minus radius 0.5 gives 2.5; the width of the band is not subtracted as well.
    ExpectVec3(o.m_oScene.Entity("Arrow").GetPosition(), oCVec3(2.5f, 0.0f, 0.0f), "stopped at the first");
    // The next step starts at the stop: nothing is swept back over.
    o.m_oScene.Frame(0.1f);
    EXPECT_TRUE(o.m_oLog.m_vsHits.empty());
    ExpectVec3(o.m_oScene.Entity("Arrow").GetPosition(), oCVec3(2.5f, 0.0f, 0.0f), "still at the first");
}

TEST(oCEntityCpntGpnProjectileAttackSettings, StoredFormsReadBackAndTheOldNameLoads)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntGpnProjectileAttackSettings oSaved;
    oSaved.m_bIgnoreGpnRadius = true;
    oSaved.m_oGpnFilter.m_iGpnId = 3;
    oSaved.m_oGpnCollisionFilter.m_iGpnId = 4;
    Pick(oSaved.m_oCollisionDamageSettingsCpnt, "Big");
    const std::string sText = SaveText(oSaved);
    oCEntityCpntGpnProjectileAttackSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_oGpnCollisionFilter.m_iGpnId, 4);
    // The opening bracket is part of the pattern, so it matches the class name in a record's head.
    const std::string sRenamed =
        Replaced(sText, "oCEntityCpntGpnProjectileAttackSettings[", "oCEntityCpntGpnRayAttackSettings[");
    // Guards against a replacement that found nothing, which would make the load below pass for
    // the wrong reason.
    ASSERT_NE(sRenamed, sText);
    oCEntityCpntGpnProjectileAttackSettings oRenamed;
    EXPECT_TRUE(LoadText(sRenamed, oRenamed));
    // Its value differs from the default, so it shows that the members were read and not just the
    // name accepted.
    EXPECT_TRUE(oRenamed.m_bIgnoreGpnRadius);
}

TEST(oCEntityCpntGpnProjectileAttack, TheBandIsDrawnOnlyWithTheSettingsSwitch)
{
    oSArrow o;
    o.m_pAttack->m_oGpnCollisionFilter.m_iGpnId = 99;
    o.m_oScene.SpawnAll("Arrow", oCVec3());
    o.Fly(oCVec3(4.0f, 0.0f, 0.0f));
    auto* pAttack = o.m_oScene.Named<oCEntityCpntGpnProjectileAttack>("Arrow", "Attack");
    oCRecordingDrawer oDrawer;
    pAttack->DebugDraw(oDrawer, true, true);
    EXPECT_TRUE(oDrawer.m_vShapes.empty()) << "the options are ignored";
    // Set after the spawn and still effective at the next draw, so the component reads its
    // settings when it draws.
    const_cast<oCEntityCpntGpnProjectileAttackSettings*>(o.m_pAttack)->m_bDebugDraw = true;
    pAttack->DebugDraw(oDrawer, false, false);
    ASSERT_EQ(oDrawer.Kinds(), (std::vector<std::string>{"line", "line", "line", "line"}));
    // The frame's last slice did not move: the band is degenerate at (4, 0, 0)
    // and its start edge runs along x, half the width each side.
    ExpectVec3(oDrawer.m_vShapes[0].m_v3A, oCVec3(3.75f, 0.0f, 0.0f), "start edge");
    EXPECT_EQ(oDrawer.m_vShapes[0].m_cColor, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
}

// The first flag of DebugDraw decides here: without it nothing is recorded, with it a box and
// three axis lines at the entity's position.
TEST(oCEntityCpntCollisionVolume, ItsShapeAndAxesAreDrawnWhenAsked)
{
    oCBulletWorld oBullet;
    oSScene oScene(false);
    oScene.m_oScene.m_pPhysicWorld = &oBullet;
    oScene.Template("Crate");
    auto* pSettings = oScene.Add<oCEntityCpntCollisionVolumeSettings>("Crate", "Volume");
    pSettings->m_bActivatedOnStart = true;
    pSettings->m_oShape.m_v3BoxHalfExtents = oCVec3(1.0f, 2.0f, 3.0f);
    oScene.SpawnAll("Crate", oCVec3(5.0f, 0.0f, 0.0f));
    auto* pVolume = oScene.Named<oCEntityCpntCollisionVolume>("Crate", "Volume");
    oCRecordingDrawer oDrawer;
    pVolume->DebugDraw(oDrawer, false, false);
    EXPECT_TRUE(oDrawer.m_vShapes.empty()) << "nothing asked";
    pVolume->DebugDraw(oDrawer, true, false);
    ASSERT_EQ(oDrawer.Kinds(), (std::vector<std::string>{"box", "line", "line", "line"}));
    ExpectVec3(oDrawer.m_vShapes[0].m_v3A, oCVec3(5.0f, 0.0f, 0.0f), "in the located frame");
    EXPECT_FLOAT_EQ(oDrawer.m_vShapes[0].m_fSize, 1.0f);
    // The entity goes while the scene can still reach the physic world, since the volume was
    // created with it. The pointer is cleared last.
    oScene.Entity("Crate").Despawn();
    oScene.m_mEntities.clear();
    oScene.m_oScene.m_pPhysicWorld = nullptr;
}
