/*
 * Exercises damage from its source to its target: a damage component builds a record, a hittable
 * passes it on, and a hit point component applies it and writes the outcome into a feedback
 * record. Most runtime tests build a small entity, spawn it, activate its hit points, then send
 * hits and compare the feedback, the outputs and a shared journal of probe activations. That
 * journal outlives a single target, so the tests that compare activations clear it first. The
 * remaining tests save settings or persistent records as text, rebuild older layouts from the
 * pieces and check what a load makes of them.
 */
#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntHitPointPersistentData.h"
#include "Engine/Entities/oCEntityCpntHittable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEntityFlowTestKit::LoadText;
using oEntityFlowTestKit::Replaced;
using oEntityFlowTestKit::SaveText;
using oEntityFlowTestKit::StoredBaseFields;
using oEntityFlowTestKit::StoredFields;
using oEntityFlowTestKit::StoredJoin;
using oEntityFlowTestKit::StoredWithVersion;

namespace
{
// Source of persistent records for a spawn. The spawn data takes a plain function and an untyped
// pointer, so the list sits in an object that the static function can get back to.
struct oSDamageRecords
{
    // The pointer must be the oSDamageRecords stored as the data source in SpawnWith; the cast has
    // no check.
    static const oCEntityCpntPersistentDataList* List(void* a_p)
    {
        return &static_cast<oSDamageRecords*>(a_p)->m_vpRecords;
    }
    oCEntityCpntPersistentDataList m_vpRecords;
};

// A target: a hittable "Body" whose hits reach hit points "Life" (maximum
// a_fMax), probes "Dead", "Hurt" and "Cured" on death, damage and heal.
struct oSTarget : oSComputeEntity
{
    explicit oSTarget(float a_fMax = 100.0f)
    {
        m_pBody = Add<oCEntityCpntHittableSettings>("Body");
        // The body takes hits from the spawn on, but the hit points are left inactive. A test has
        // to set their start flag before spawning or call RequestActivate afterwards.
        m_pBody->m_bActivatedOnStart = true;
        m_pLife = Add<oCEntityCpntHitPointSettings>("Life");
        m_pLife->m_oMaxHitPoint.m_oDefaultValue.SetFloat(a_fMax);
        PickCpnt(m_pLife->m_oHittableCpnt, "Body");
        PickCpnt(m_pLife->m_oActivateOnDeathCpnt, "Dead");
        PickCpnt(m_pLife->m_oActivateOnDamageCpnt, "Hurt");
        PickCpnt(m_pLife->m_oActivateOnHealCpnt, "Cured");
        // The probes switch themselves off again, so a later hit finds them ready for another
        // activation. Without this a second "Hurt" could not be told from a probe that had stayed
        // on.
        for (const char* p : {"Dead", "Hurt", "Cured"})
            AddProbe(p)->m_bAutoDeactivate = true;
    }
    // Spawned with the record (none: without persistent data).
    void SpawnWith(oCEntityCpntPersistentData* a_pRecord, const oCVec3& a_v3Position = oCVec3())
    {
        // Runs at the start of each spawn, before the entity is created from the settings.
        m_oWorld.RegisterAll();
        oCEntitySpawnData oData;
        oData.m_v3Position = a_v3Position;
        if (a_pRecord != nullptr)
        {
            // A target can be spawned twice, as the respawn test does; clearing keeps the record
            // from being listed twice. The list holds a bare pointer, and the test that made the
            // record destroys it.
            m_oRecords.m_vpRecords.Clear();
            m_oRecords.m_vpRecords.Add(a_pRecord);
            oData.m_pPersistentDataSource = &m_oRecords;
            oData.m_pfnPersistentData = &oSDamageRecords::List;
        }
        m_pEntity = m_oContext.CreateEntity(&m_pGo->GetSettings());
        m_oContext.GetDefaultSpawner().AttachSpawned(m_pEntity, &oData);
    }
    oCEntityCpntHitPoint* Life() const { return Named<oCEntityCpntHitPoint>("Life"); }
    // A hit of that damage delivered to the entity; its feedback.
    oCBasicDamageFeedback Hit(float a_fDamage)
    {
        oCBasicDamage oDamage;
        oDamage.m_fDamage = a_fDamage;
        // Starts blank and is filled through the pointer in the hit while EmitHit runs, so it can
        // be returned by value straight afterwards.
        oCBasicDamageFeedback oFeedback;
        oSEntityHit oHit;
        oHit.m_pDamage = &oDamage;
        oHit.m_pFeedback = &oFeedback;
        oHit.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
        m_pEntity->EmitHit(oHit);
        return oFeedback;
    }
    // Names of the activated components in journal order, which lets a test check the order of the
    // follow-ups as well as their presence.
    std::vector<std::string> Activated() const
    {
        std::vector<std::string> v;
        // Searching backwards from position 0 can match only at the start of an entry, so this is
        // a prefix test. The prefix has 9 characters: "activate Hurt" gives "Hurt", while
        // "deactivate Hurt" is passed over.
        for (const std::string& r : Journal())
            if (r.rfind("activate ", 0) == 0)
                v.push_back(r.substr(9));
        return v;
    }

    oCEntityCpntHittableSettings* m_pBody = nullptr;
    oCEntityCpntHitPointSettings* m_pLife = nullptr;
    oSDamageRecords m_oRecords;
};

float Inf() { return std::numeric_limits<float>::infinity(); }
} // namespace

TEST(oCEntityCpntBasicDamage, RecordsComeFromTheSettings)
{
    oCEntityCpntBasicDamageSettings oSettings;
    EXPECT_TRUE(oSettings.m_bAutoDeactivate);
    EXPECT_FALSE(oSettings.m_bActivatedOnStart);
    // The component keeps using the settings it was given: the same object is asked again further
    // down, after the settings have changed, and its new record shows the new values.
    oCEntityCpntBasicDamage oDefault(&oSettings);
    {
        oCBasicDamage* p = oDefault.CreateDamage();
        EXPECT_EQ(p->m_fDamage, 0.0f);
        EXPECT_EQ(p->m_fEjectionForce, 0.0f) << "factor 0 x force 100";
        EXPECT_EQ(p->m_fHitParam1, 5.0f);
        EXPECT_EQ(p->m_fHitParam2, 10.0f);
        EXPECT_EQ(p->m_fHitParam3, 10.0f);
        EXPECT_EQ(p->m_qOrientation.m_fW, 1.0f);
        EXPECT_EQ(p->m_qOrientation.m_fY, 0.0f);
        oDefault.DestroyDamage(p);
    }
    // A negative damage reaches the record unclamped; the hit points treat it as a heal.
    oSettings.m_fDamage = -4.0f;
    oSettings.m_fEjectionFactor = 2.5f;
    oSettings.m_fEjectionDuration = 0.3f;
    oSettings.m_fEjectionAxisBlend = 0.75f;
    oSettings.m_fHitParam1 = 1.0f;
    oSettings.m_fHitParam2 = 2.0f;
    oSettings.m_fHitParam3 = 3.0f;
    oSettings.m_v3OrientationAngles = oCVec3(0.0f, float(M_PI) / 2.0f, 0.0f);
    oCBasicDamage* p = oDefault.CreateDamage();
    EXPECT_EQ(p->m_fDamage, -4.0f);
    // The record carries the product of factor and force: 2.5 x 100, the force being left at its
    // default.
    EXPECT_EQ(p->m_fEjectionForce, 250.0f);
    EXPECT_EQ(p->m_fEjectionDuration, 0.3f);
    EXPECT_EQ(p->m_fEjectionAxisBlend, 0.75f);
    EXPECT_EQ(p->m_fHitParam1, 1.0f);
    EXPECT_EQ(p->m_fHitParam2, 2.0f);
    EXPECT_EQ(p->m_fHitParam3, 3.0f);
    // The angles are in radians and become a quaternion, which holds half angles: a quarter turn
    // about Y gives sin(45°) for Y and cos(45°) for W, both about 0.7071.
    EXPECT_NEAR(p->m_qOrientation.m_fY, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(p->m_qOrientation.m_fW, std::sqrt(0.5f), 1e-6f);
    // The clone belongs to the caller and is deleted by the pointer, whereas records from
    // CreateDamage and CreateFeedback go back to the component that made them.
    std::unique_ptr<oCBasicDamage> pClone(p->Clone());
    EXPECT_EQ(pClone->m_fEjectionForce, 250.0f);
    EXPECT_EQ(pClone->m_qOrientation.m_fY, p->m_qOrientation.m_fY);
    EXPECT_EQ(pClone->GetClassId(), oCBasicDamage::ClassId);
    oDefault.DestroyDamage(p);
    oCBasicDamageFeedback* pFeedback = oDefault.CreateFeedback();
    EXPECT_FALSE(pFeedback->m_bHit || pFeedback->m_bKilled);
    EXPECT_EQ(pFeedback->m_fDamageDealt + pFeedback->m_fHealed, 0.0f);
    oDefault.DestroyFeedback(pFeedback);
}

// The sample crate: 30 hit points, a damage of 10 breaks it on the third
// hit; each hit goes through the hittable, and the damage's follow-ups see
// the feedback (the damage one first).
TEST(oCEntityCpntBasicDamage, SelfDamageReachesTheOwnHittableAndStartsTheFollowUps)
{
    oSTarget o(30.0f);
    auto* pDamage = o.Add<oCEntityCpntBasicDamageSettings>("Damage");
    pDamage->m_fDamage = 10.0f;
    PickCpnt(pDamage->m_oActivateOnDamageCpnt, "Dealt");
    PickCpnt(pDamage->m_oActivateOnKillCpnt, "Killed");
    o.AddProbe("Dealt")->m_bAutoDeactivate = true;
    o.AddProbe("Killed")->m_bAutoDeactivate = true;
    // Makes the hit points count from the first hit, since this test does not activate them by
    // hand. They start full, at 30.
    o.m_pLife->m_bActivatedOnStart = true;
    o.SpawnWith(nullptr, oCVec3(1.0f, 2.0f, 3.0f));
    auto* pBody = o.Named<oCEntityCpntHittable>("Body");
    ASSERT_TRUE(pBody->IsActive());
    oSRecorder oPosition, oDirection, oDamaged;
    oPosition.Listen(pBody->m_oHitPositionOutput);
    oDirection.Listen(pBody->m_oHitDirectionOutput);
    oDamaged.Listen(pBody->m_oHitDamageOutput);
    // The hit point probes come first because they run while the hit is being delivered; the
    // damage component follows up once the feedback is filled. On the fatal hit "Dead" precedes
    // "Hurt", and "Killed" comes last.
    const std::vector<std::vector<std::string>> vExpected = {
        {"Hurt", "Dealt"}, {"Hurt", "Dealt"}, {"Dead", "Hurt", "Dealt", "Killed"}};
    for (std::size_t i = 0; i < vExpected.size(); ++i)
    {
        Journal().clear();
        o.Named("Damage")->RequestActivate();
        // The damage component has already switched itself off when the request returns, which is
        // what allows the next pass to request it again.
        EXPECT_FALSE(o.Named("Damage")->IsActive());
        EXPECT_EQ(o.Activated(), vExpected[i]) << "hit " << i;
        // Left after passes 0, 1 and 2: 20, 10 and 0. These values are exact in a float, so plain
        // equality holds.
        EXPECT_EQ(o.Life()->GetHitPoint(), 20.0f - 10.0f * float(i));
    }
    ASSERT_EQ(oPosition.Count(), 3u);
    // A self-inflicted hit reports the entity's own position, here the one given at spawn, and a
    // direction pointing straight down.
    ExpectVec3(oPosition.Last().AsVec3(), oCVec3(1.0f, 2.0f, 3.0f), "position");
    ExpectVec3(oDirection.Last().AsVec3(), oCVec3(0.0f, -1.0f, 0.0f), "direction");
    EXPECT_EQ(oDamaged.Floats(), (std::vector<float>{10.0f, 10.0f, 10.0f}));
}

TEST(oCEntityCpntHittable, ListenersSeeThePrivateCopyAndAReentrantHitIsDropped)
{
    oSTarget o;
    o.SpawnWith(nullptr);
    auto* pBody = o.Named<oCEntityCpntHittable>("Body");
    // Receives the hits of the body and sends each one back to the entity from inside the call, to
    // provoke the reentrant case.
    struct oSListener
    {
        oCEntity* m_pEntity = nullptr;
        const oCBasicDamage* m_pOriginal = nullptr;
        int m_iCalls = 0;
        static void On(void* a_p, const oSEntityHit& a_rHit)
        {
            auto* p = static_cast<oSListener*>(a_p);
            // Counted before the hit is sent again. If the nested hit were delivered it would call
            // this function again, so a count of 1 proves that it was dropped.
            ++p->m_iCalls;
            EXPECT_NE(a_rHit.m_pDamage, p->m_pOriginal) << "a clone";
            EXPECT_FALSE(a_rHit.m_pFeedback->m_bHit) << "marked after the listeners";
            // A hit sent from inside the entity's hits is dropped.
            p->m_pEntity->EmitHit(a_rHit);
        }
    } oListener;
    oListener.m_pEntity = o.m_pEntity;
    pBody->m_oHitListeners.Connect(&oListener, &oSListener::On);
    oCBasicDamage oDamage;
    oDamage.m_fDamage = 5.0f;
    // Has to be set before the hit is emitted, because the listener compares against it. This is
    // also why the hit is built here and not by Hit(), which keeps its record to itself.
    oListener.m_pOriginal = &oDamage;
    oCBasicDamageFeedback oFeedback;
    oSEntityHit oHit;
    oHit.m_pDamage = &oDamage;
    oHit.m_pFeedback = &oFeedback;
    o.m_pEntity->EmitHit(oHit);
    EXPECT_EQ(oListener.m_iCalls, 1);
    EXPECT_TRUE(oFeedback.m_bHit);
    // The listener is declared after the target and so is destroyed before it; disconnecting
    // leaves no pointer to it in the list.
    pBody->m_oHitListeners.Disconnect(&oListener, &oSListener::On);
    // Inactive hittables get nothing: the feedback stays unmarked.
    pBody->RequestDeactivate();
    const oCBasicDamageFeedback oAfter = o.Hit(5.0f);
    EXPECT_FALSE(oAfter.m_bHit);
}

TEST(oCEntityCpntHitPoint, HitsDamageHealAndKillOnceWithTheirFeedback)
{
    // One hit and its expected effects. The feedback holds what really changed, while the outputs
    // carry the amount that was sent: 150 on 40 deals 40 but publishes 150, and -80 on 50 heals 50
    // but publishes 80.
    struct oSCase
    {
        const char* m_pWhat;
        float m_fStart;
        float m_fDamage;
        float m_fAfter;
        float m_fDealt;
        float m_fHealed;
        // Tells that the hit points stand at 0 after the hit, not that this hit emptied them: "10
        // on 0" and "0 on 0" both set it without activating "Dead".
        bool m_bKilled;
        std::vector<std::string> m_vActivated;
        std::vector<float> m_vDamaged;
        std::vector<float> m_vHealed;
    };
    const oSCase aCases[] = {
        {"30 on 100", 100.0f, 30.0f, 70.0f, 30.0f, 0.0f, false, {"Hurt"}, {30.0f}, {}},
        {"150 on 40", 40.0f, 150.0f, 0.0f, 40.0f, 0.0f, true, {"Dead", "Hurt"}, {150.0f}, {}},
        {"10 on 0", 0.0f, 10.0f, 0.0f, 0.0f, 0.0f, true, {"Hurt"}, {10.0f}, {}},
        {"-25 on 50", 50.0f, -25.0f, 75.0f, 0.0f, 25.0f, false, {"Cured"}, {}, {25.0f}},
        {"-80 on 50", 50.0f, -80.0f, 100.0f, 0.0f, 50.0f, false, {"Cured"}, {}, {80.0f}},
        {"0 on 50", 50.0f, 0.0f, 50.0f, 0.0f, 0.0f, false, {}, {}, {}},
        {"0 on 0", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, true, {}, {}, {}},
    };
    for (const oSCase& r : aCases)
    {
        // A new target per case, so that neither hit points nor connections carry over.
        oSTarget o;
        o.SpawnWith(nullptr);
        oCEntityCpntHitPoint* pLife = o.Life();
        pLife->RequestActivate();
        // Comes after the activation, which sets the hit points itself, and before the callbacks
        // and recorders are connected, so that this setup change is not counted.
        pLife->SetHitPoint(r.m_fStart);
        int iDeaths = 0, iChanges = 0;
        // Adds one to the int whose address was given at the connection, so one function serves
        // both the deaths and the changes.
        struct oSCount
        {
            static void On(void* a_p, oCEntityCpntHitPoint*) { ++*static_cast<int*>(a_p); }
        };
        pLife->m_oDeathCallbacks.Connect(&iDeaths, &oSCount::On);
        pLife->m_oChangeCallbacks.Connect(&iChanges, &oSCount::On);
        oSRecorder oDamaged, oHealed, oText, oRatio;
        oDamaged.Listen(pLife->m_oDamagedOutput);
        oHealed.Listen(pLife->m_oHealedOutput);
        oText.Listen(pLife->m_oHitPointTextOutput);
        oRatio.Listen(pLife->m_oHitPointRatioOutput);
        Journal().clear();
        const oCBasicDamageFeedback oFeedback = o.Hit(r.m_fDamage);
        EXPECT_EQ(pLife->GetHitPoint(), r.m_fAfter) << r.m_pWhat;
        // Holds for a damage of 0 too: the mark says that an active hittable took the hit, not
        // that something changed.
        EXPECT_TRUE(oFeedback.m_bHit) << r.m_pWhat;
        EXPECT_EQ(oFeedback.m_fDamageDealt, r.m_fDealt) << r.m_pWhat;
        EXPECT_EQ(oFeedback.m_fHealed, r.m_fHealed) << r.m_pWhat;
        EXPECT_EQ(oFeedback.m_bKilled, r.m_bKilled) << r.m_pWhat;
        EXPECT_EQ(o.Activated(), r.m_vActivated) << r.m_pWhat;
        EXPECT_EQ(oDamaged.Floats(), r.m_vDamaged) << r.m_pWhat;
        EXPECT_EQ(oHealed.Floats(), r.m_vHealed) << r.m_pWhat;
        const bool bChanged = r.m_fAfter != r.m_fStart;
        EXPECT_EQ(iChanges, bChanged ? 1 : 0) << r.m_pWhat;
        // Death needs a fall from above 0 to 0. A hit on an entity already at 0 calls nothing,
        // although its feedback still says killed.
        EXPECT_EQ(iDeaths, r.m_fStart > 0.0f && r.m_fAfter == 0.0f ? 1 : 0) << r.m_pWhat;
        // A damage or a heal publishes the text and the ratio once, even when the value stays put,
        // as with 10 on 0. The damage of 0 is left out of this check.
        if (!r.m_vDamaged.empty() || !r.m_vHealed.empty())
        {
            ASSERT_EQ(oText.Count(), 1u) << r.m_pWhat;
            EXPECT_EQ(oText.Strings()[0], std::to_string(int(r.m_fAfter)) + "/100") << r.m_pWhat;
            EXPECT_FLOAT_EQ(oRatio.Floats()[0], r.m_fAfter / 100.0f) << r.m_pWhat;
        }
        // The counters are locals of this pass and end before the target does, so they are taken
        // off its lists first.
        pLife->m_oDeathCallbacks.Disconnect(&iDeaths, &oSCount::On);
        pLife->m_oChangeCallbacks.Disconnect(&iChanges, &oSCount::On);
    }
}

TEST(oCEntityCpntHitPoint, DeathHappensOncePerFallAndAgainAfterAHeal)
{
    oSTarget o;
    o.SpawnWith(nullptr);
    oCEntityCpntHitPoint* pLife = o.Life();
    pLife->RequestActivate();
    Journal().clear();
    // From 100 the hits lead to 40, 0, 0, 20 and 0. The third finds nothing left to kill; the heal
    // to 20 makes a second death possible.
    for (float f : {60.0f, 60.0f, 10.0f, -20.0f, 30.0f})
        o.Hit(f);
    std::vector<std::string> vDeaths;
    for (const std::string& r : o.Activated())
        if (r == "Dead")
            vDeaths.push_back(r);
    EXPECT_EQ(vDeaths.size(), 2u);
    EXPECT_EQ(pLife->GetHitPoint(), 0.0f);
}

TEST(oCEntityCpntHitPoint, AChangeOfMaximumFollowsItsRuleAndClamps)
{
    // Each case starts at 50 of 100. For a new maximum of 200, Fix Ratio keeps one half and gives
    // 100, Fix Hit Point keeps 50, and Fill Hit Point adds the gain of 100 and gives 150. Fill
    // does not subtract when the maximum falls: at 30 the result is the clamped 30, not 50 - 70.
    struct oSCase
    {
        oSEntityCpntHitPointChangeMaxBhv m_eRule;
        float m_fNewMax;
        float m_fAfter;
    } const aCases[] = {
        {oSEntityCpntHitPointChangeMaxBhv::FixRatio, 200.0f, 100.0f},
        {oSEntityCpntHitPointChangeMaxBhv::FixHitPoint, 200.0f, 50.0f},
        {oSEntityCpntHitPointChangeMaxBhv::FillHitPoint, 200.0f, 150.0f},
        {oSEntityCpntHitPointChangeMaxBhv::FixRatio, 40.0f, 20.0f},
        {oSEntityCpntHitPointChangeMaxBhv::FixHitPoint, 30.0f, 30.0f},
        {oSEntityCpntHitPointChangeMaxBhv::FillHitPoint, 30.0f, 30.0f},
        {oSEntityCpntHitPointChangeMaxBhv::FixRatio, 0.0f, 0.0f},
        {oSEntityCpntHitPointChangeMaxBhv::FillHitPoint, -5.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oSTarget o;
        // The rule is set in the settings before the spawn that creates the component from them.
        o.m_pLife->m_eChangeMaxBhv = r.m_eRule;
        o.SpawnWith(nullptr);
        oCEntityCpntHitPoint* pLife = o.Life();
        pLife->RequestActivate();
        pLife->SetHitPoint(50.0f);
        pLife->SetMaxHitPoint(r.m_fNewMax);
        EXPECT_EQ(pLife->GetHitPoint(), r.m_fAfter) << int(r.m_eRule) << " " << r.m_fNewMax;
        // The maximum is kept as given, even -5; the clamping touches the hit points alone.
        EXPECT_EQ(pLife->GetMaxHitPoint(), r.m_fNewMax);
        // With no usable maximum the ratio is defined as 0 instead of a division by zero. Written
        // as a negated comparison, the condition would also take in a NaN.
        if (!(r.m_fNewMax > 1e-7f))
        {
            EXPECT_EQ(pLife->GetHitPointRatio(), 0.0f);
        }
    }
    // The maximum follows its picked value while active.
    oSTarget o;
    o.AddConstant("Max", oCEntityValueUnion(80.0f))->m_bActivatedOnStart = true;
    // The fallback of 100 differs from the 80 of the source, so reading 80 shows that the linked
    // value was used.
    o.m_pLife->m_oMaxHitPoint = SourcePicker("Max", oEntityFlowTestKit::FloatOutput, oCEntityValueUnion(100.0f));
    o.SpawnWith(nullptr);
    oCEntityCpntHitPoint* pLife = o.Life();
    pLife->RequestActivate();
    EXPECT_EQ(pLife->GetMaxHitPoint(), 80.0f);
    EXPECT_EQ(pLife->GetHitPoint(), 80.0f);
    // The new value arrives without another activation. The hit points were full, a ratio of 1, so
    // they follow to 160.
    EXPECT_TRUE(o.Named<oCEntityCpntConstantValue>("Max")->PushValue(oCEntityValueUnion(160.0f)));
    EXPECT_EQ(pLife->GetMaxHitPoint(), 160.0f);
    EXPECT_EQ(pLife->GetHitPoint(), 160.0f) << "Fix Ratio";
}

TEST(oCEntityCpntHitPoint, DisplayedValuesRoundTheMaximumAndSaturate)
{
    // The maximum goes to the nearest whole number and a half goes down: 99.7 shows 100, 99.5
    // shows 99 and 2.5 shows 2. Values beyond the int range stop at its ends and NaN shows 0.
    struct oSCase
    {
        float m_fMax;
        float m_fShownMax;
    } const aCases[] = {
        {100.0f, 100.0f}, {99.7f, 100.0f}, {99.5f, 99.0f}, {99.2f, 99.0f}, {2.5f, 2.0f},
        {0.0f, 0.0f},     {-2.7f, -3.0f},  {3e9f, float(INT_MAX)}, {-3e9f, float(INT_MIN)},
        {Inf(), float(INT_MAX)}, {NAN, 0.0f},
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(oCEntityCpntHitPoint::DisplayedMax(r.m_fMax), r.m_fShownMax) << r.m_fMax;
    // Hit points round up, unlike the maximum, so 12.1 shows 13. The result is then capped by the
    // shown maximum: 99.6 would show 100 but stops at 99.
    EXPECT_EQ(oCEntityCpntHitPoint::DisplayedHitPoint(12.1f, 100.0f), 13.0f);
    EXPECT_EQ(oCEntityCpntHitPoint::DisplayedHitPoint(99.6f, 99.0f), 99.0f);

    // Text and values as published.
    struct oSTextCase
    {
        float m_fMax;
        float m_fHitPoint;
        const char* m_pText;
        float m_fShown;
    } const aTexts[] = {
        {100.0f, 12.1f, "13/100", 13.0f},
        {99.5f, 99.5f, "99/99", 99.0f},
        {3e9f, 3e9f, "2147483647/2147483647", float(INT_MAX)},
        {100.0f, 0.0f, "0/100", 0.0f},
    };
    for (const oSTextCase& r : aTexts)
    {
        oSTarget o(r.m_fMax);
        o.SpawnWith(nullptr);
        oCEntityCpntHitPoint* pLife = o.Life();
        pLife->RequestActivate();
        // Connected after the activation, so that the one recorded publication is that of
        // SetHitPoint. It is published even if the value equals the current one, as with 99.5 of
        // 99.5.
        oSRecorder oShown, oText;
        oShown.Listen(pLife->m_oHitPointOutput);
        oText.Listen(pLife->m_oHitPointTextOutput);
        pLife->SetHitPoint(r.m_fHitPoint);
        ASSERT_EQ(oText.Count(), 1u);
        EXPECT_EQ(oText.Strings()[0], r.m_pText) << r.m_fMax;
        EXPECT_EQ(oShown.Floats()[0], r.m_fShown) << r.m_fMax;
    }
}

TEST(oCEntityCpntHitPoint, StartsFromTheInitialValueThenTheSavedRatioAndResetsByScript)
{
    oSTarget o;
    o.m_pLife->m_oInitialHitPoint.m_oDefaultValue.SetFloat(30.0f);
    // The test owns this record. It outlives two spawned entities and is destroyed at the end.
    oCEntityCpntHitPointPersistentData* pRecord =
        static_cast<oCEntityCpntHitPointPersistentData*>(o.m_pLife->CreatePersistentData());
    o.m_pLife->FillPersistentData(*pRecord);
    EXPECT_TRUE(pRecord->m_bFirstUse);
    EXPECT_EQ(pRecord->m_fRatio, 1.0f);
    o.SpawnWith(pRecord);
    oCEntityCpntHitPoint* pLife = o.Life();
    ASSERT_EQ(pLife->GetPersistentData(), pRecord);
    // A reset reaches the hit points through a callback that is in place only while they are
    // active, so here it has no effect.
    pRecord->Sc_ResetHitPoint();
    EXPECT_EQ(pLife->GetHitPoint(), 0.0f) << "inactive: no reset";
    pLife->RequestActivate();
    // The first use takes the initial value of 30 and ignores the record's ratio of 1, which would
    // have given 100. It also writes 0.3 back and clears the flag, so later activations go by the
    // ratio.
    EXPECT_EQ(pLife->GetHitPoint(), 30.0f);
    EXPECT_FLOAT_EQ(pRecord->m_fRatio, 0.3f);
    EXPECT_FALSE(pRecord->m_bFirstUse);
    o.Hit(-20.0f);
    EXPECT_FLOAT_EQ(pRecord->m_fRatio, 0.5f);
    pLife->RequestDeactivate();
    EXPECT_FALSE(pRecord->HasResetCallback());
    // Setting the value on an inactive component still updates the record, which is why the next
    // activation finds 90 and not 50.
    pLife->SetHitPoint(90.0f);
    pLife->RequestActivate();
    EXPECT_FLOAT_EQ(pLife->GetHitPoint(), 90.0f) << "the saved ratio (0.9 after the direct set)";
    pLife->SetHitPoint(50.0f);
    pLife->RequestDeactivate();
    pLife->RequestActivate();
    EXPECT_FLOAT_EQ(pLife->GetHitPoint(), 50.0f) << "a later activation starts at the saved ratio";
    pRecord->Sc_ResetHitPoint();
    // The script reset fills up to the maximum; it does not return to the initial value of 30.
    EXPECT_EQ(pLife->GetHitPoint(), 100.0f);
    // A respawn with the record restarts at its ratio, from a maximum of 0.
    pLife->SetHitPoint(25.0f);
    o.m_pEntity->Despawn();
    // The record lives on after the entity, so a callback left in it would point at a component
    // that is gone.
    EXPECT_FALSE(pRecord->HasResetCallback());
    o.SpawnWith(pRecord);
    // The second spawn made a new component, so it has to be looked up again; pLife belongs to the
    // despawned entity.
    o.Life()->RequestActivate();
    EXPECT_FLOAT_EQ(o.Life()->GetHitPoint(), 25.0f);
    // Despawn before destroying the record, since the component holds a pointer to it.
    o.m_pEntity->Despawn();
    oDestroySerializable(pRecord);
}

TEST(oCEntityCpntHitPointPersistentData, StoredVersionsReadBackAndBadRatiosAreClamped)
{
    oCEntityCpntHitPointPersistentData oSaved;
    oSaved.m_oName = oCHashId(oSStringRef("Life"));
    oSaved.m_fRatio = 0.25f;
    oSaved.m_bFirstUse = true;
    const std::string sText = SaveText(oSaved);
    {
        oCEntityCpntHitPointPersistentData oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        // Comparing the saved texts covers all stored fields at once; the checks on single members
        // then name the ones that matter here.
        EXPECT_EQ(SaveText(oBack), sText);
        EXPECT_EQ(oBack.m_fRatio, 0.25f);
        EXPECT_TRUE(oBack.m_bFirstUse);
        oCEntityCpntHitPointPersistentData oCopy(oBack);
        EXPECT_EQ(oCopy.m_fRatio, 0.25f);
        EXPECT_TRUE(oCopy.m_bFirstUse);
    }
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    // Two leading fields shared by all the versions tested, then the ratio and the first-use flag.
    // The cases below keep the first two and replace the rest.
    ASSERT_EQ(vs.size(), 4u);
    const std::uint32_t uId = oCEntityCpntHitPointPersistentData::ClassId;
    // What follows the shared fields in a given version. Version 3 has ratio and flag, version 2
    // the ratio alone, version 1 hit points and maximum (30 and 60 give 0.5), version 0 hit points
    // taken as out of 100 (40 gives 0.4). Results are clamped to 0..1; a NaN, or a maximum of 0,
    // gives 1.
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::string m_sFields;
        float m_fRatio;
    } const aCases[] = {
        {3, "f|(null)=nan\nb|(null)=0\n", 1.0f},
        {3, "f|(null)=inf\nb|(null)=0\n", 1.0f},
        {3, "f|(null)=-inf\nb|(null)=0\n", 0.0f},
        {3, "f|(null)=-0.5\nb|(null)=0\n", 0.0f},
        {3, "f|(null)=1.5\nb|(null)=0\n", 1.0f},
        {2, "f|(null)=0.75\n", 0.75f},
        {2, "f|(null)=nan\n", 1.0f},
        {1, "f|(null)=30\nf|(null)=60\n", 0.5f},
        {1, "f|(null)=30\nf|(null)=0\n", 1.0f},
        {1, "f|(null)=90\nf|(null)=30\n", 1.0f},
        {1, "f|(null)=inf\nf|(null)=inf\n", 1.0f},
        {1, "f|(null)=-10\nf|(null)=20\n", 0.0f},
        {0, "f|(null)=40\n", 0.4f},
        {0, "f|(null)=150\n", 1.0f},
        {0, "f|(null)=nan\n", 1.0f},
    };
    for (const oSCase& r : aCases)
    {
        // The header gets the older version number, then come the shared fields, the fields of the
        // case and the closing brace. The number decides how many fields the reader expects.
        const std::string sOld =
            StoredWithVersion(sHead, uId, 3, r.m_uVersion) + StoredJoin(vs, 0, 2) + r.m_sFields + "}\n";
        oCEntityCpntHitPointPersistentData oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_FLOAT_EQ(oOld.m_fRatio, r.m_fRatio) << r.m_uVersion << " " << r.m_sFields;
        // Older records have no such flag and count as already used, so an activation goes by
        // their ratio and not by the initial value.
        EXPECT_FALSE(oOld.m_bFirstUse);
    }
    // A truncated record fails.
    oCEntityCpntHitPointPersistentData oShort;
    // Version 1 needs two floats after the shared fields and gets one.
    EXPECT_FALSE(LoadText(StoredWithVersion(sHead, uId, 3, 1) + StoredJoin(vs, 0, 2) + "f|(null)=30\n}\n", oShort));
}

TEST(oCEntityCpntHitPointSettings, StoredFormsReadBackAndOlderVersionsConvert)
{
    oCEntityCpntHitPointSettings oSaved;
    PickCpnt(oSaved.m_oHittableCpnt, "Body");
    PickCpnt(oSaved.m_oActivateOnDeathCpnt, "Dead");
    PickCpnt(oSaved.m_oActivateOnDamageCpnt, "Hurt");
    PickCpnt(oSaved.m_oActivateOnHealCpnt, "Cured");
    oSaved.m_oMaxHitPoint.m_oDefaultValue.SetFloat(30.0f);
    oSaved.m_eChangeMaxBhv = oSEntityCpntHitPointChangeMaxBhv::FillHitPoint;
    oSaved.m_oInitialHitPoint.m_oDefaultValue.SetFloat(12.0f);
    const std::string sText = SaveText(oSaved);
    oCEntityCpntHitPointSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_eChangeMaxBhv, oSEntityCpntHitPointChangeMaxBhv::FillHitPoint);
    EXPECT_EQ(oBack.m_oInitialHitPoint.m_oDefaultValue.AsFloat(), 12.0f);

    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // The component's own fields in stored order: the hittable, death, damage and heal pickers,
    // the maximum, the rule and the initial value. The slices below rely on these positions.
    ASSERT_EQ(vs.size(), B + 7);
    const std::uint32_t uId = oCEntityCpntHitPointSettings::ClassId;
    // Builds the text of an older version: changed version number, unchanged base fields, then the
    // given body. The minor number in the comments below is the version passed here.
    auto Old = [&](std::uint32_t a_uVersion, const std::string& a_rsBody) {
        return StoredWithVersion(sHead, uId, 6, a_uVersion) + StoredJoin(vs, 0, B) + a_rsBody + "}\n";
    };
    // 1.5: no initial value.
    {
        oCEntityCpntHitPointSettings o;
        ASSERT_TRUE(LoadText(Old(5, StoredJoin(vs, B, B + 6)), o));
        EXPECT_EQ(o.m_eChangeMaxBhv, oSEntityCpntHitPointChangeMaxBhv::FillHitPoint);
        EXPECT_EQ(o.m_oInitialHitPoint.m_oDefaultValue.AsFloat(), 0.0f);
    }
    // 1.4: a bare maximum, the rule stays Fix Ratio.
    {
        oCEntityCpntHitPointSettings o;
        // The four pickers are followed by a plain float, which becomes the default value of
        // today's maximum picker.
        ASSERT_TRUE(LoadText(Old(4, StoredJoin(vs, B, B + 4) + "f|(null)=45\n"), o));
        EXPECT_EQ(o.m_oMaxHitPoint.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
        EXPECT_EQ(o.m_oMaxHitPoint.m_oDefaultValue.AsFloat(), 45.0f);
        EXPECT_EQ(o.m_eChangeMaxBhv, oSEntityCpntHitPointChangeMaxBhv::FixRatio);
        EXPECT_STREQ(o.m_oActivateOnHealCpnt.GetEffectiveName().GetNameString().GetText(), "Cured");
    }
    // 1.2: no heal picker; a Bool and a value picker follow, dropped.
    {
        oCEntityCpntHitPointSettings o;
        const std::string sPicker = vs[B + 4];
        // Fields are read by position, so the two dropped ones must still be present and consumed.
        // The stored maximum is used as the trailing value picker because it has the right form.
        ASSERT_TRUE(LoadText(Old(2, StoredJoin(vs, B, B + 3) + "f|(null)=45\nb|(null)=1\n" + sPicker), o));
        EXPECT_EQ(o.m_oMaxHitPoint.m_oDefaultValue.AsFloat(), 45.0f);
        EXPECT_TRUE(o.m_oActivateOnHealCpnt.GetEffectiveName().GetNameString().Length() == 0u);
        EXPECT_STREQ(o.m_oActivateOnDamageCpnt.GetEffectiveName().GetNameString().GetText(), "Hurt");
    }
    // 1.0: hittable and death pickers and the maximum.
    {
        oCEntityCpntHitPointSettings o;
        ASSERT_TRUE(LoadText(Old(0, StoredJoin(vs, B, B + 2) + "f|(null)=7\n"), o));
        EXPECT_EQ(o.m_oMaxHitPoint.m_oDefaultValue.AsFloat(), 7.0f);
        EXPECT_STREQ(o.m_oActivateOnDeathCpnt.GetEffectiveName().GetNameString().GetText(), "Dead");
        EXPECT_TRUE(o.m_oActivateOnDamageCpnt.GetEffectiveName().GetNameString().Length() == 0u);
    }
    // A rule past the last one fails the read.
    {
        oCEntityCpntHitPointSettings o;
        std::vector<std::string> vBad = vs;
        // The stored 2 is Fill Hit Point, the highest rule; 3 names none.
        vBad[B + 5] = Replaced(vBad[B + 5], "=2\n", "=3\n");
        EXPECT_FALSE(LoadText(sHead + StoredJoin(vBad, 0, vBad.size()) + "}\n", o));
    }
}

TEST(oCEntityCpntBasicDamageSettings, StoredFormsReadBackAndOlderVersionsConvert)
{
    oCEntityCpntBasicDamageSettings oSaved;
    // The opposite of the default, so reading back false proves that the flag was really stored.
    oSaved.m_bAutoDeactivate = false;
    oSaved.m_fDamage = 10.0f;
    oSaved.m_fEjectionForce = 50.0f;
    oSaved.m_fEjectionFactor = 2.0f;
    oSaved.m_fEjectionDuration = 0.5f;
    oSaved.m_fEjectionAxisBlend = 0.25f;
    oSaved.m_fHitParam2 = 7.0f;
    oSaved.m_fHitParam3 = 8.0f;
    oSaved.m_fHitParam1 = 6.0f;
    oSaved.m_v3OrientationAngles = oCVec3(0.1f, 0.2f, 0.3f);
    PickCpnt(oSaved.m_oActivateOnDamageCpnt, "Dealt");
    PickCpnt(oSaved.m_oActivateOnKillCpnt, "Killed");
    const std::string sText = SaveText(oSaved);
    {
        oCEntityCpntBasicDamageSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(SaveText(oBack), sText);
        EXPECT_FALSE(oBack.m_bAutoDeactivate);
        EXPECT_EQ(oBack.m_v3OrientationAngles.m_fZ, 0.3f);
    }
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // Stored order after the base: damage, force, factor, duration, axis blend, then parameters 2,
    // 3 and 1, three angles, and the damage and kill pickers. The parameters are not in numeric
    // order, which matters for the slices below.
    ASSERT_EQ(vs.size(), B + 13) << "eight floats, three angles, two pickers";
    const std::uint32_t uId = oCEntityCpntBasicDamageSettings::ClassId;
    auto Old = [&](std::uint32_t a_uVersion, const std::string& a_rsBody) {
        return StoredWithVersion(sHead, uId, 9, a_uVersion) + StoredJoin(vs, 0, B) + a_rsBody + "}\n";
    };
    const std::string sPickers = StoredJoin(vs, B + 11, B + 13);
    // 1.8: no third parameter (it takes the second) and no angles.
    {
        oCEntityCpntBasicDamageSettings o;
        // Takes the fields up to parameter 2, skips parameter 3 and adds parameter 1. The saved
        // third parameter was 8, so reading 7 shows that it was copied from the second.
        ASSERT_TRUE(LoadText(Old(8, StoredJoin(vs, B, B + 6) + vs[B + 7] + sPickers), o));
        EXPECT_EQ(o.m_fHitParam2, 7.0f);
        EXPECT_EQ(o.m_fHitParam3, 7.0f);
        EXPECT_EQ(o.m_fHitParam1, 6.0f);
        EXPECT_EQ(o.m_v3OrientationAngles.m_fX, 0.0f);
        EXPECT_STREQ(o.m_oActivateOnKillCpnt.GetEffectiveName().GetNameString().GetText(), "Killed");
    }
    // 1.6: no parameters; one more picker, read and dropped.
    {
        oCEntityCpntBasicDamageSettings o;
        // The first picker is repeated at the end in the place of the extra one. It has to be
        // there although its content is not used, as the short text below shows.
        ASSERT_TRUE(LoadText(Old(6, StoredJoin(vs, B, B + 5) + sPickers + vs[B + 11]), o));
        EXPECT_EQ(o.m_fEjectionAxisBlend, 0.25f);
        EXPECT_EQ(o.m_fHitParam1, 5.0f);
        EXPECT_EQ(o.m_fHitParam2, 10.0f);
        EXPECT_EQ(o.m_fHitParam3, 10.0f);
        EXPECT_STREQ(o.m_oActivateOnDamageCpnt.GetEffectiveName().GetNameString().GetText(), "Dealt");
        // The same without the dropped picker is short.
        oCEntityCpntBasicDamageSettings oShort;
        EXPECT_FALSE(LoadText(Old(6, StoredJoin(vs, B, B + 5) + sPickers), oShort));
    }
    // 1.3: damage, factor and duration; the force keeps 100.
    {
        oCEntityCpntBasicDamageSettings o;
        // Leaves out the saved force of 50, so the 100 found after the load is the default of the
        // settings.
        ASSERT_TRUE(LoadText(Old(3, vs[B] + vs[B + 2] + vs[B + 3] + sPickers), o));
        EXPECT_EQ(o.m_fEjectionForce, 100.0f);
        EXPECT_EQ(o.m_fEjectionFactor, 2.0f);
        EXPECT_EQ(o.m_fEjectionDuration, 0.5f);
        EXPECT_EQ(o.m_fEjectionAxisBlend, 0.0f);
    }
    // 1.1: the damage alone.
    {
        oCEntityCpntBasicDamageSettings o;
        ASSERT_TRUE(LoadText(Old(1, vs[B]), o));
        EXPECT_EQ(o.m_fDamage, 10.0f);
        EXPECT_TRUE(o.m_oActivateOnDamageCpnt.GetEffectiveName().GetNameString().Length() == 0u);
    }
    // Base parts older than 1.6 take the kind's auto-deactivate, also a
    // 1.5 base that stored the flag.
    {
        const std::string sBase = "[" + std::to_string(oIEntityCpntSettings::ClassId) + "](1.6)";
        oCEntityCpntBasicDamageSettings o;
        // Changes the version of the base part alone. The saved flag was false, yet the load gives
        // true, the default of this kind, and the damage behind it is still read correctly.
        ASSERT_TRUE(LoadText(Replaced(sText, sBase, "[" + std::to_string(oIEntityCpntSettings::ClassId) + "](1.5)"), o));
        EXPECT_TRUE(o.m_bAutoDeactivate);
        EXPECT_EQ(o.m_fDamage, 10.0f);
    }
}

TEST(oCEntityCpntHittableSettings, StoredFormReadsBack)
{
    oCEntityCpntHittableSettings oSaved;
    PickCpnt(oSaved.m_oActivateOnHit, "Flash");
    const std::string sText = SaveText(oSaved);
    oCEntityCpntHittableSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_STREQ(oBack.m_oActivateOnHit.GetEffectiveName().GetNameString().GetText(), "Flash");
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    // One field of its own after the base, the picker; leaving it out under the same version makes
    // the load fail.
    ASSERT_EQ(vs.size(), StoredBaseFields + 1);
    oCEntityCpntHittableSettings oShort;
    EXPECT_FALSE(LoadText(sHead + StoredJoin(vs, 0, StoredBaseFields) + "}\n", oShort));
}
