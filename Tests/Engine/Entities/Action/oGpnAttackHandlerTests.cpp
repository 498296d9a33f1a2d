// Attacks that walk a result array of targets (query nodes, selected
// targets) while the targets' hit handlers destroy other targets, the
// attacker's entity or their own entity, or spawn a new target.
#include "oGpnQueryTestKit.h"

#include "Engine/Entities/Action/oCEntityCpntGpnProjectileAttack.h"
#include "Engine/Entities/Action/oCEntityCpntGpnTargetAttack.h"
#include "Engine/Entities/Action/oCEntityCpntZoneAttack.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTargetComputer.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace oAttackHandlerTest
{
enum class oEAct
{
    None,
    DestroyOthersNotHitYet,
    DestroyAttacker,
    DestroyItsOwnEntity,
    SpawnLateTarget, // a new target in reach: not hit by the walk running
};

const char* const s_apTargets[] = {"A", "B", "C"};

// The first hit handler to run acts once; every hit is logged by name.
struct oSHostileTargets
{
    struct oSSlot
    {
        oSHostileTargets* m_pOwner;
        std::string m_sName;
    };
    oSScene* m_pScene = nullptr;
    const char* m_pAttacker = nullptr;
    oEAct m_eAct = oEAct::None;
    bool m_bActed = false;
    std::vector<std::string> m_vsHits;
    std::vector<std::unique_ptr<oSSlot>> m_vpSlots;

    void Destroy(const std::string& a_rsName)
    {
        auto it = m_pScene->m_mEntities.find(a_rsName);
        if (it == m_pScene->m_mEntities.end())
            return;
        it->second->Despawn();
        m_pScene->m_mEntities.erase(it);
    }
    void Follow(const char* a_pName)
    {
        m_vpSlots.push_back(std::make_unique<oSSlot>(oSSlot{this, a_pName}));
        m_pScene->Entity(a_pName).m_oHitSignal.Connect(m_vpSlots.back().get(), &On);
    }
    static void On(void* a_p, const oSEntityHit&)
    {
        oSSlot& rSlot = *static_cast<oSSlot*>(a_p);
        oSHostileTargets& r = *rSlot.m_pOwner;
        r.m_vsHits.push_back(rSlot.m_sName);
        if (r.m_bActed)
            return;
        r.m_bActed = true;
        switch (r.m_eAct)
        {
        case oEAct::None: break;
        case oEAct::DestroyOthersNotHitYet:
            for (const char* p : s_apTargets)
                if (std::find(r.m_vsHits.begin(), r.m_vsHits.end(), p) == r.m_vsHits.end())
                    r.Destroy(p);
            break;
        case oEAct::DestroyAttacker: r.Destroy(r.m_pAttacker); break;
        case oEAct::DestroyItsOwnEntity: r.Destroy(rSlot.m_sName); break; // the slot stays: it is the test's
        case oEAct::SpawnLateTarget: r.m_pScene->Spawn("Late", oCVec3(1.0f, 0.0f, 1.0f)); break;
        }
    }
    // The hits of the one walk, sorted.
    std::vector<std::string> Sorted() const
    {
        std::vector<std::string> v = m_vsHits;
        std::sort(v.begin(), v.end());
        return v;
    }
};

// Three targets A, B, C within reach and a template "Late" spawned only by
// a handler.
void AddTargets(oSScene& a_rScene, float a_fZ)
{
    a_rScene.AddTarget("A", oCVec3(1.0f, 0.0f, a_fZ), 0.5f);
    a_rScene.AddTarget("B", oCVec3(2.0f, 0.0f, a_fZ), 0.5f);
    a_rScene.AddTarget("C", oCVec3(3.0f, 0.0f, a_fZ), 0.5f);
    a_rScene.Template("Late");
    auto* p = a_rScene.Add<oCEntityCpntGpnSettings>("Late", "Node");
    p->m_oRadius.m_oDefaultValue.SetFloat(0.5f);
    p->m_bActivatedOnStart = true;
}

struct oSCase
{
    const char* m_pName;
    oEAct m_eAct;
    std::size_t m_uHits; // in the walk
    bool m_bAttackerStays;
};
const oSCase s_aCases[] = {
    {"nothing", oEAct::None, 3, true},
    {"the first target hit destroys the others", oEAct::DestroyOthersNotHitYet, 1, true},
    {"the first target hit destroys the attacker", oEAct::DestroyAttacker, 1, false},
    {"the first target hit destroys its own entity", oEAct::DestroyItsOwnEntity, 3, true},
    {"the first target hit spawns another", oEAct::SpawnLateTarget, 3, true},
};
} // namespace oAttackHandlerTest

using namespace oAttackHandlerTest;

// A zone attack walks the nodes its traverser found: destroyed nodes are
// skipped, a destroyed attacker ends the walk, a node filed meanwhile waits
// for the next check.
TEST(oCEntityCpntZoneAttack, TargetsWhoseHitHandlersDestroyOrSpawnTargetsOrTheAttacker)
{
    for (const oSCase& r : s_aCases)
    {
        oSHostileTargets oLog; // outlives the scene's entities
        oSScene oScene(false);
        oScene.Template("Zone");
        auto* pTraverser = oScene.Add<oCEntityCpntGpnTraverserSettings>("Zone", "Traverser");
        pTraverser->m_bActivatedOnStart = true;
        AddAround(*pTraverser, 10.0f);
        oScene.Add<oCEntityCpntBasicDamageSettings>("Zone", "Damage");
        auto* pAttack = oScene.Add<oCEntityCpntZoneAttackSettings>("Zone", "Attack");
        pAttack->m_bActivatedOnStart = false;
        pAttack->m_bAutoDeactivate = true; // one check, at activation
        oCEntityGpnAttackSettings* pSource = pAttack->AddGpnAttack();
        PickCpnt(pSource->m_oDamageSettingsCpnt, "Damage");
        PickCpnt(pSource->m_oGpnTraverserCpnt, "Traverser");
        AddTargets(oScene, 0.0f);
        oScene.SpawnAll("Zone", oCVec3());
        oLog.m_pScene = &oScene;
        oLog.m_pAttacker = "Zone";
        oLog.m_eAct = r.m_eAct;
        for (const char* p : s_apTargets)
            oLog.Follow(p);
        oScene.Frame(0.1f);
        oScene.Named("Zone", "Attack")->RequestActivate();
        EXPECT_EQ(oLog.m_vsHits.size(), r.m_uHits) << r.m_pName;
        EXPECT_EQ(oScene.m_mEntities.count("Zone"), r.m_bAttackerStays ? 1u : 0u) << r.m_pName;
        if (r.m_eAct == oEAct::None)
            EXPECT_EQ(oLog.Sorted(), (std::vector<std::string>{"A", "B", "C"}));
        oScene.Frame(0.1f);
    }
}

// A target attack walks the targets its computer selected, with the same
// rules.
TEST(oCEntityCpntGpnTargetAttack, TargetsWhoseHitHandlersDestroyOrSpawnTargetsOrTheAttacker)
{
    for (const oSCase& r : s_aCases)
    {
        oSHostileTargets oLog;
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
        AddTargets(oScene, 4.0f);
        oScene.SpawnAll("Guard", oCVec3());
        oLog.m_pScene = &oScene;
        oLog.m_pAttacker = "Guard";
        oLog.m_eAct = r.m_eAct;
        for (const char* p : s_apTargets)
            oLog.Follow(p);
        oScene.Frame(0.1f);
        oCTVector<oCEntityCpntGpn*> vpSelected;
        oScene.Named<oCEntityCpntGpnTargetComputer>("Guard", "Targets")->GetSelectedTargets(vpSelected);
        ASSERT_EQ(vpSelected.Count(), 3u) << r.m_pName;
        oScene.Named("Guard", "Strike")->RequestActivate();
        EXPECT_EQ(oLog.m_vsHits.size(), r.m_uHits) << r.m_pName;
        EXPECT_EQ(oScene.m_mEntities.count("Guard"), r.m_bAttackerStays ? 1u : 0u) << r.m_pName;
        oScene.Frame(0.1f);
    }
}

// A projectile attack walks the nodes on its path, nearest first, with the
// same rules.
TEST(oCEntityCpntGpnProjectileAttack, TargetsWhoseHitHandlersDestroyOrSpawnTargetsOrTheAttacker)
{
    for (const oSCase& r : s_aCases)
    {
        oSHostileTargets oLog;
        oSScene oScene(false);
        oScene.Template("Arrow");
        oScene.Add<oCEntityCpntBasicDamageSettings>("Arrow", "Damage");
        auto* pAttack = oScene.Add<oCEntityCpntGpnProjectileAttackSettings>("Arrow", "Attack");
        pAttack->m_bActivatedOnStart = false;
        pAttack->m_oAttackWidth.m_oDefaultValue.SetFloat(0.5f);
        pAttack->m_oGpnCollisionFilter.m_iGpnId = 99; // no node stops it
        PickCpnt(pAttack->m_oDamageSettingsCpnt, "Damage");
        AddTargets(oScene, 0.0f);
        oScene.SpawnAll("Arrow", oCVec3());
        oLog.m_pScene = &oScene;
        oLog.m_pAttacker = "Arrow";
        oLog.m_eAct = r.m_eAct;
        for (const char* p : s_apTargets)
            oLog.Follow(p);
        oScene.Frame(0.1f);
        oScene.Named("Arrow", "Attack")->RequestActivate();
        EXPECT_TRUE(oScene.Entity("Arrow").SetPosition(oCVec3(10.0f, 0.0f, 0.0f)));
        oScene.Frame(0.1f);
        EXPECT_EQ(oLog.m_vsHits.size(), r.m_uHits) << r.m_pName;
        EXPECT_EQ(oScene.m_mEntities.count("Arrow"), r.m_bAttackerStays ? 1u : 0u) << r.m_pName;
        if (r.m_eAct == oEAct::None)
            EXPECT_EQ(oLog.m_vsHits, (std::vector<std::string>{"A", "B", "C"})) << "nearest first";
    }
}

namespace oAttackHandlerTest
{
// Destroys the entity of the given name when it hears anything, once.
struct oSDestroyOnHear
{
    oSScene* m_pScene = nullptr;
    const char* m_pVictim = nullptr;
    bool m_bActed = false;
    static void Heard(void* a_p, const oCEntityValueUnion&) { static_cast<oSDestroyOnHear*>(a_p)->Act(); }
    static void Detected(void* a_p, const oCGpnNodeArray&, float) { static_cast<oSDestroyOnHear*>(a_p)->Act(); }
    void Act()
    {
        if (m_bActed)
            return;
        m_bActed = true;
        auto it = m_pScene->m_mEntities.find(m_pVictim);
        if (it == m_pScene->m_mEntities.end())
            return;
        it->second->Despawn();
        m_pScene->m_mEntities.erase(it);
    }
};
} // namespace oAttackHandlerTest

// A target computer's count receiver destroys the only selected target: the
// other outputs of that update still describe the selection (the target's
// place), and no freed node is read.
TEST(oCEntityCpntGpnTargetComputer, ACountReceiverThatDestroysTheSelectedTarget)
{
    oSScene oScene(false);
    oScene.Template("Guard");
    auto* pTraverser = oScene.Add<oCEntityCpntGpnTraverserSettings>("Guard", "Traverser");
    pTraverser->m_bActivatedOnStart = true;
    AddAround(*pTraverser, 50.0f);
    auto* pTargets = oScene.Add<oCEntityCpntGpnTargetComputerSettings>("Guard", "Targets");
    pTargets->m_bActivatedOnStart = false;
    PickCpnt(pTargets->m_oGpnTraverserCpnt, "Traverser");
    oScene.AddTarget("A", oCVec3(0.0f, 0.0f, 4.0f), 1.0f);
    oScene.SpawnAll("Guard", oCVec3());
    oScene.Frame(0.1f);
    auto* pComputer = oScene.Named<oCEntityCpntGpnTargetComputer>("Guard", "Targets");
    oSDestroyOnHear oVictim{&oScene, "A"};
    oSRecorder oPosition;
    pComputer->GetOutput(oCEntityCpntGpnTargetComputer::TargetCountOutputId)
        ->Add(oSEntityCpntOutputReceiver{&oVictim, &oSDestroyOnHear::Heard});
    oPosition.Listen(*pComputer->GetOutput(oCEntityCpntGpnTargetComputer::TargetPositionOutputId));
    pComputer->RequestActivate();
    EXPECT_TRUE(oVictim.m_bActed);
    EXPECT_EQ(oScene.m_mEntities.count("A"), 0u);
    ASSERT_EQ(oPosition.Count(), 1u);
    ExpectVec3(oPosition.Last().AsVec3(), oCVec3(0.0f, 0.0f, 4.0f), "the place of the target selected");
    pComputer->GetOutput(oCEntityCpntGpnTargetComputer::TargetCountOutputId)
        ->Remove(oSEntityCpntOutputReceiver{&oVictim, &oSDestroyOnHear::Heard});
}

// A detector whose detected-nodes listener destroys a detected entity: the
// outputs of that check describe the nodes found (read before the
// listener), and no freed node is read.
TEST(oCEntityCpntGpnDetector, ADetectedNodesListenerThatDestroysADetectedEntity)
{
    oSScene oScene(false);
    oScene.Template("Guard");
    auto* pTraverser = oScene.Add<oCEntityCpntGpnTraverserSettings>("Guard", "Traverser");
    pTraverser->m_bActivatedOnStart = true;
    AddAround(*pTraverser, 50.0f);
    auto* pDetector = oScene.Add<oCEntityCpntGpnDetectorSettings>("Guard", "Detector");
    pDetector->m_bActivatedOnStart = true;
    PickCpnt(pDetector->m_oGpnTraverserCpnt, "Traverser");
    oScene.AddTarget("A", oCVec3(2.0f, 0.0f, 0.0f), 0.5f);
    oScene.AddTarget("B", oCVec3(4.0f, 0.0f, 0.0f), 0.5f);
    oScene.SpawnAll("Guard", oCVec3());
    auto* pCpnt = oScene.Named<oCEntityCpntGpnDetector>("Guard", "Detector");
    oSDestroyOnHear oVictim{&oScene, "B"};
    pCpnt->m_oDetectedNodesListeners.Connect(&oVictim, &oSDestroyOnHear::Detected);
    oSRecorder oPosition;
    oPosition.Listen(*pCpnt->GetOutput(oCEntityCpntGpnDetector::DetectedPositionOutputId));
    oScene.Frame(0.1f);
    EXPECT_TRUE(oVictim.m_bActed);
    ASSERT_GE(oPosition.Count(), 2u);
    ExpectVec3(oPosition.m_vValues[0].AsVec3(), oCVec3(3.0f, 0.0f, 0.0f), "the middle of the two nodes found");
    ExpectVec3(oPosition.Last().AsVec3(), oCVec3(2.0f, 0.0f, 0.0f), "the next checks find A alone");
    pCpnt->m_oDetectedNodesListeners.Disconnect(&oVictim, &oSDestroyOnHear::Detected);
}

namespace oDetectorDeactivationTest
{
enum class oEDeactivationAct
{
    None,
    UnbindSelf,
    BindOnDetected,  // binds a new receiver on the detected output
    RebuildInPlace,  // the second count receiver is rebuilt in its storage and bound again
    DestroyEntity,   // despawns the detector's entity
};

struct oSDeactivationCase;

// A receiver: counts what it hears; the first one acts once.
struct oSCountReceiver
{
    oSDeactivationCase* m_pCase = nullptr;
    int m_iHeard = 0;
    static void Heard(void* a_p, const oCEntityValueUnion&);
};

struct oSDeactivationCase
{
    oSScene* m_pScene = nullptr;
    oCEntityCpntGpnDetector* m_pDetector = nullptr;
    oEDeactivationAct m_eAct = oEDeactivationAct::None;
    bool m_bActed = false;
    oSCountReceiver m_aCount[2];
    oSCountReceiver m_oDetected;
    oSCountReceiver m_oAdded;

    oCEntityCpntOutput& Count() { return *m_pDetector->GetOutput(oCEntityCpntGpnDetector::DetectedCountOutputId); }
    oCEntityCpntOutput& Detected() { return *m_pDetector->GetOutput(oCEntityCpntGpnDetector::DetectedOutputId); }
    void Act()
    {
        if (m_bActed)
            return;
        m_bActed = true;
        switch (m_eAct)
        {
        case oEDeactivationAct::None: break;
        case oEDeactivationAct::UnbindSelf: Count().Remove(oSEntityCpntOutputReceiver{&m_aCount[0], &oSCountReceiver::Heard}); break;
        case oEDeactivationAct::BindOnDetected: Detected().Add(oSEntityCpntOutputReceiver{&m_oAdded, &oSCountReceiver::Heard}); break;
        case oEDeactivationAct::RebuildInPlace:
            Count().Remove(oSEntityCpntOutputReceiver{&m_aCount[1], &oSCountReceiver::Heard});
            m_aCount[1].~oSCountReceiver();
            new (&m_aCount[1]) oSCountReceiver{this};
            Count().Add(oSEntityCpntOutputReceiver{&m_aCount[1], &oSCountReceiver::Heard});
            break;
        case oEDeactivationAct::DestroyEntity:
        {
            auto it = m_pScene->m_mEntities.find("Guard");
            it->second->Despawn();
            m_pScene->m_mEntities.erase(it);
            m_pDetector = nullptr;
            break;
        }
        }
    }
};

void oSCountReceiver::Heard(void* a_p, const oCEntityValueUnion&)
{
    oSCountReceiver& r = *static_cast<oSCountReceiver*>(a_p);
    ++r.m_iHeard;
    if (&r == &r.m_pCase->m_aCount[0])
        r.m_pCase->Act();
}
} // namespace oDetectorDeactivationTest

// A detector going inactive publishes no count, then not detected. The
// first count receiver unbinds itself, binds a receiver on the detected
// output (it hears that publication), rebuilds the second count receiver
// in place (bound meanwhile: it waits for the next count) or despawns the
// detector's entity (nothing more is published on the freed component).
TEST(oCEntityCpntGpnDetector, CountReceiversChangingTheDetectorAsItDeactivates)
{
    using namespace oDetectorDeactivationTest;
    struct oSRow
    {
        const char* m_pName;
        oEDeactivationAct m_eAct;
        int m_iSecondCount; // what the second count receiver heard
        int m_iDetected;
        int m_iAdded;
    };
    const oSRow aRows[] = {
        {"nothing", oEDeactivationAct::None, 1, 1, 0},
        {"unbinds itself", oEDeactivationAct::UnbindSelf, 1, 1, 0},
        {"binds on detected", oEDeactivationAct::BindOnDetected, 1, 1, 1},
        {"rebuilds the next in place", oEDeactivationAct::RebuildInPlace, 0, 1, 0},
        {"despawns the entity", oEDeactivationAct::DestroyEntity, 0, 0, 0},
    };
    for (const oSRow& r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        oSDeactivationCase oCase; // outlives the scene: its receivers hear the last despawn
        oSScene oScene(false);
        oScene.Template("Guard");
        oScene.Add<oCEntityCpntGpnDetectorSettings>("Guard", "Detector")->m_bActivatedOnStart = true;
        oScene.SpawnAll("Guard", oCVec3());
        oCase.m_pScene = &oScene;
        oCase.m_pDetector = oScene.Named<oCEntityCpntGpnDetector>("Guard", "Detector");
        oCase.m_eAct = r.m_eAct;
        ASSERT_NE(oCase.m_pDetector, nullptr);
        ASSERT_TRUE(oCase.m_pDetector->IsActive());
        for (oSCountReceiver* p : {&oCase.m_aCount[0], &oCase.m_aCount[1], &oCase.m_oDetected, &oCase.m_oAdded})
            p->m_pCase = &oCase;
        for (oSCountReceiver& rCount : oCase.m_aCount)
            oCase.Count().Add(oSEntityCpntOutputReceiver{&rCount, &oSCountReceiver::Heard});
        oCase.Detected().Add(oSEntityCpntOutputReceiver{&oCase.m_oDetected, &oSCountReceiver::Heard});
        oCase.m_pDetector->RequestDeactivate();
        EXPECT_TRUE(oCase.m_bActed);
        EXPECT_EQ(oCase.m_aCount[0].m_iHeard, 1);
        EXPECT_EQ(oCase.m_aCount[1].m_iHeard, r.m_iSecondCount);
        EXPECT_EQ(oCase.m_oDetected.m_iHeard, r.m_iDetected);
        EXPECT_EQ(oCase.m_oAdded.m_iHeard, r.m_iAdded);
        if (r.m_eAct == oEDeactivationAct::DestroyEntity)
        {
            EXPECT_EQ(oScene.m_mEntities.count("Guard"), 0u);
            continue;
        }
        EXPECT_FALSE(oCase.m_pDetector->IsActive());
        if (r.m_eAct == oEDeactivationAct::RebuildInPlace)
        {
            // The rebuilt receiver hears the next count.
            oCase.m_pDetector->RequestActivate();
            EXPECT_EQ(oCase.m_aCount[1].m_iHeard, 1);
        }
    }
}
