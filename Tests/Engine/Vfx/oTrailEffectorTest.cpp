/*
 * Checks the trail effectors: what they take from their records, what they write to nodes, trails
 * and new heads, and which stored values are refused. The first fixture makes a record, creates
 * its runtime, fills a tank with trails and calls Apply directly, so forces change velocities but
 * nodes travel only where a test moves them. The second fixture runs effectors inside a scheduled
 * effect, where their order and active flag count. Some values are copied when a record is applied
 * and others are read at each Apply, so a test that edits a record in place depends on which kind
 * it touches.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"
#include "Engine/Vfx/Trails/oTrailForceEffectors.h"
#include "Engine/Vfx/Trails/oTrailLookEffectors.h"
#include "oEffectorFieldWrites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
struct oSDestroyEffectorSetting
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};
// Runtimes have a destroy call of their own, apart from that of the records that made them.
struct oSDestroyEffectorRuntime
{
    void operator()(oIRsRuntime* a_p) const { oDestroyRsRuntime(a_p); }
};

// Total and delta are the same, as each Apply is looked at by itself.
oSTime EffectorFrame(float a_fDt)
{
    oSTime o;
    o.m_fDelta = a_fDt;
    o.m_fTotal = a_fDt;
    return o;
}

// Effector records and their runtimes, and a tank of trails to apply them to.
class TrailEffectors : public ::testing::Test
{
protected:
    // The fixture owns the record until the test ends. Records meant for a settings list are
    // created directly with oCreateSerializable in the tests below, so that they do not end up
    // with two owners.
    template <class T> T* Setting()
    {
        T* p = static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
        m_vSettings.emplace_back(p);
        return p;
    }
    // Each call creates a new runtime with the record already applied, so what a runtime copies
    // (the active flag, the constant colour, the smooth draw counts) is taken at this moment.
    oI3dTrailEffector* Runtime(oI3dTrailEffectorSetting* a_pSetting)
    {
        auto* p = static_cast<oI3dTrailEffector*>(a_pSetting->CreateRuntime());
        m_vRuntimes.emplace_back(p);
        return p;
    }
    // A trail of that life time in the tank; its nodes come with NodeAt.
    oSTrail& Trail(float a_fLifeTime = 1.0f)
    {
        // The tank owns the trail, so after m_oTank.Clear() a test has to ask for a new one.
        oSTrail& r = *m_oTank.CreateTrail();
        r.m_fLifeTime = a_fLifeTime;
        return r;
    }
    static oSTrailNode& NodeAt(oSTrail& a_rTrail, const oCVec3& a_v3, float a_fLife)
    {
        oSTrailNode oNode;
        oNode.SetPosition(a_v3);
        oNode.SetLife(a_fLife);
        // The node is copied into the trail and the reference returned points into its array. The
        // tests are done with it before the next append, or index the array again.
        oCTrailTank::AppendNode(a_rTrail, oNode);
        return a_rTrail.m_vNodes[a_rTrail.m_vNodes.Count() - 1];
    }
    // Takes the place of the effect's walk. It fills in the time and the emit matrix and does not
    // ask IsEnabled, which is why the disabled case is tested through a real effect further down.
    void Apply(oI3dTrailEffector* a_p, float a_fDt, const oCMatrix4& a_m4 = oCMatrix4())
    {
        oSTrailEffectorContext o;
        o.m_oTime = EffectorFrame(a_fDt);
        o.m_m4Emit = a_m4;
        a_p->Apply(m_oTank, o);
    }
    // The matrix scales and does nothing else, so the expected velocities can be worked out by
    // hand.
    static oCMatrix4 Scaled(float a_fScale)
    {
        oCMatrix4 m4;
        for (int i = 0; i < 3; ++i)
            m4.At(i, i) = a_fScale;
        return m4;
    }

    // Members are destroyed from the last to the first: the runtimes go before the records they
    // were made from, and the tank goes after both.
    oCTrailTank m_oTank;
    std::vector<std::unique_ptr<oISerializable, oSDestroyEffectorSetting>> m_vSettings;
    std::vector<std::unique_ptr<oIRsRuntime, oSDestroyEffectorRuntime>> m_vRuntimes;
};

void ExpectNear(const oCVec3& a_v3, const oCVec3& a_v3Expected, const char* a_szWhat)
{
    // Compared within 1e-5 for each component, since many expected values come from normalised
    // vectors and are rounded.
    EXPECT_NEAR(a_v3.m_fX, a_v3Expected.m_fX, 1e-5f) << a_szWhat;
    EXPECT_NEAR(a_v3.m_fY, a_v3Expected.m_fY, 1e-5f) << a_szWhat;
    EXPECT_NEAR(a_v3.m_fZ, a_v3Expected.m_fZ, 1e-5f) << a_szWhat;
}
} // namespace

// --- the base: ages, activity, random states

TEST(TrailEffectorAge, CurvesAreSampledAtOneMinusTheClampedLifeFraction)
{
    struct oSCase
    {
        float m_fLife, m_fLifeTime, m_fAge;
    };
    // The age is 1 - life / life time, with the fraction held to 0..1: 0.5 of 2 gives 1 - 0.25 =
    // 0.75, while 3 of 2 is held to 1 and gives 0. A life time of 0 or below, or a life that is
    // not a number, gives 1, the end of the curve. The comparison is exact, so a NaN result would
    // fail.
    const oSCase aCases[] = {
        {2.0f, 2.0f, 0.0f},   // just laid
        {3.0f, 2.0f, 0.0f},   // above its life time: clamped
        {0.5f, 2.0f, 0.75f},  // under it
        {0.0f, 2.0f, 1.0f},   // dead
        {-0.5f, 2.0f, 1.0f},  // past its death
        {0.5f, 0.0f, 1.0f},   // a life time of 0 samples at 1 (it divided by 0 and gave 0)
        {0.5f, -1.0f, 1.0f},  // so does a negative one
        {0.0f, 0.0f, 1.0f},
        {NAN, 1.0f, 1.0f},
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(oI3dTrailEffector::NodeAge(r.m_fLife, r.m_fLifeTime), r.m_fAge) << r.m_fLife << " / " << r.m_fLifeTime;
}

TEST_F(TrailEffectors, ALifeTimeOfZeroColoursEveryNodeAsAtTheEndOfItsLife)
{
    // With a life time of 0 both nodes have age 1 whatever their life, and the default ramp ends
    // in transparent black there.
    auto* pSetting = Setting<oC3dTrailEffectorColorRampSettings>();
    oI3dTrailEffector* p = Runtime(pSetting);
    oSTrail& rTrail = Trail(0.0f);
    NodeAt(rTrail, oCVec3(), 0.5f);
    NodeAt(rTrail, oCVec3(1, 0, 0), 0.25f);
    Apply(p, 0.1f);
    for (const oSTrailNode& r : rTrail.m_vNodes)
    {
        EXPECT_EQ(r.GetColour()[0], 0.0f) << "transparent black, not the new node's red";
        EXPECT_EQ(r.GetColour()[3], 0.0f);
    }
}

TEST_F(TrailEffectors, ARecordsActiveFlagCountsOnlyWhenADifferentRecordIsApplied)
{
    // The runtime copies the flag when it takes a record it does not hold yet, so the first record
    // decides until another one is applied.
    auto* pOff = Setting<oC3dTrailEffectorColorConstantSettings>();
    pOff->m_bActive = false;
    oI3dTrailEffector* p = Runtime(pOff);
    EXPECT_FALSE(p->IsEnabled());
    // An edit in place of the record held changes nothing.
    pOff->m_bActive = true;
    p->ApplySettings(pOff);
    EXPECT_FALSE(p->IsEnabled());
    auto* pOn = Setting<oC3dTrailEffectorColorConstantSettings>();
    p->ApplySettings(pOn);
    EXPECT_TRUE(p->IsEnabled());
    // The noise and the smooth draw store no flag: a loaded one is active.
    auto* pNoise = Setting<oC3dTrailEffectorNoiseSettings>();
    auto* pSmooth = Setting<oC3dTrailEffectorSplineDrawSettings>();
    for (oI3dTrailEffectorSetting* pSaved : std::vector<oI3dTrailEffectorSetting*>{pNoise, pSmooth})
    {
        // Switched off before the save: if the flag were stored, the read would bring back false.
        pSaved->m_bActive = false;
        oISerializable* pRead = oCreateSerializable(pSaved->GetMetaClass());
        ASSERT_TRUE(oLoadBinary(oSaveBinary(pSaved), pRead));
        EXPECT_TRUE(static_cast<oI3dTrailEffectorSetting*>(pRead)->m_bActive) << pSaved->GetMetaClass()->GetNameText();
        oDestroySerializable(pRead);
    }
}

TEST_F(TrailEffectors, TheRegisteredClassesCarryTheirIdentifiersLabelsAndVersions)
{
    struct oSCase
    {
        // Each row pairs a record class with the runtime class that it names.
        oIMetaClass* m_pSetting;
        uint32_t m_uSettingId;
        oIMetaClass* m_pRuntime;
        uint32_t m_uRuntimeId;
        const char* m_szLabel;
        uint16_t m_uMajor, m_uMinor;
    };
    const oSCase aCases[] = {
        {oC3dTrailEffectorGravityPointSettings::GetStaticMetaClass(), 290416823,
         oC3dTrailEffectorGravityPoint::GetStaticMetaClass(), 290416815, "Gravity point", 0, 0},
        {oC3dTrailEffectorGravityAxisSettings::GetStaticMetaClass(), 290416833,
         oC3dTrailEffectorGravityAxis::GetStaticMetaClass(), 290421559, "Gravity axis", 0, 0},
        {oC3dTrailEffectorForceFieldSettings::GetStaticMetaClass(), 290416851,
         oC3dTrailEffectorForceField::GetStaticMetaClass(), 290416846, "Force field", 1, 0},
        {oC3dTrailEffectorRandomForceSettings::GetStaticMetaClass(), 290416841,
         oC3dTrailEffectorRandomForce::GetStaticMetaClass(), 290416838, "Random force", 1, 0},
        {oC3dTrailEffectorNoiseSettings::GetStaticMetaClass(), 290416905, oC3dTrailEffectorNoise::GetStaticMetaClass(),
         290416901, "Noise", 1, 0},
        {oC3dTrailEffectorConstantSpeedSetting::GetStaticMetaClass(), 297251408,
         oC3dTrailEffectorConstantSpeed::GetStaticMetaClass(), 297251412, "Constant speed", 1, 1},
        {oC3dTrailEffectorSpeedNormSetting::GetStaticMetaClass(), 297702587,
         oC3dTrailEffectorSpeedNorm::GetStaticMetaClass(), 297702594, "Speed norm", 1, 0},
        {oC3dTrailEffectorColorRampSettings::GetStaticMetaClass(), 290416858,
         oC3dTrailEffectorColorRamp::GetStaticMetaClass(), 290416855, "Color ramp", 0, 0},
        {oC3dTrailEffectorColorConstantSettings::GetStaticMetaClass(), 290416897,
         oC3dTrailEffectorColorConstant::GetStaticMetaClass(), 290416891, "Color constant", 0, 0},
        {oC3dTrailEffectorAlphaRampSettings::GetStaticMetaClass(), 290416874,
         oC3dTrailEffectorAlphaRamp::GetStaticMetaClass(), 290416871, "Alpha ramp", 1, 0},
        {oC3dTrailEffectorSizeRampSettings::GetStaticMetaClass(), 290416866,
         oC3dTrailEffectorSizeRamp::GetStaticMetaClass(), 290416862, "Size ramp", 1, 0},
        {oC3dTrailEffectorFadeWithAgeSettings::GetStaticMetaClass(), 293644220,
         oC3dTrailEffectorFadeWithAge::GetStaticMetaClass(), 293644203, "Fade with age", 1, 0},
        {oC3dTrailEffectorUvRampSettings::GetStaticMetaClass(), 290416914, oC3dTrailEffectorUvRamp::GetStaticMetaClass(),
         290416910, "UV ramp", 1, 0},
        {oC3dTrailEffectorSplineDrawSettings::GetStaticMetaClass(), 318328491,
         oC3dTrailEffectorSplineDraw::GetStaticMetaClass(), 318328490, "Smooth Draw (De Casteljau)", 1, 0},
    };
    for (const oSCase& r : aCases)
    {
        EXPECT_EQ(r.m_pSetting->GetId(), r.m_uSettingId) << r.m_szLabel;
        EXPECT_EQ(r.m_pRuntime->GetId(), r.m_uRuntimeId) << r.m_szLabel;
        EXPECT_STREQ(r.m_pSetting->GetLabelText(), r.m_szLabel);
        // The version packs the minor into the upper 16 bits: constant speed, at major 1 and minor
        // 1, gives 1 + 65536 = 65537.
        EXPECT_EQ(r.m_pSetting->GetVersion(), uint32_t(r.m_uMajor) | (uint32_t(r.m_uMinor) << 16)) << r.m_szLabel;
        EXPECT_EQ(r.m_pSetting->GetBase(), oI3dTrailEffectorSetting::GetStaticMetaClass()) << r.m_szLabel;
        EXPECT_EQ(r.m_pRuntime->GetBase(), oI3dTrailEffector::GetStaticMetaClass()) << r.m_szLabel;
        // GetRuntimeMetaClass is asked of a record, not of its class object, so one has to be
        // created for the check.
        auto* pSetting = static_cast<oI3dTrailEffectorSetting*>(oCreateSerializable(r.m_pSetting));
        ASSERT_NE(pSetting, nullptr) << r.m_szLabel;
        EXPECT_EQ(pSetting->GetRuntimeMetaClass(), r.m_pRuntime) << r.m_szLabel;
        oDestroySerializable(pSetting);
    }
    EXPECT_EQ(oI3dTrailEffectorSetting::GetStaticMetaClass()->GetId(), 290416923u);
    EXPECT_EQ(oI3dTrailEffector::GetStaticMetaClass()->GetId(), 290416928u);
    oIMetaClass* pBase = oI3dTrailEffectorSetting::GetStaticMetaClass();
    // The active flag belongs to the base class, so its property is checked once there and not for
    // each effector.
    ASSERT_GE(pBase->GetProperties().Count(), 1u);
    EXPECT_STREQ(pBase->GetProperties()[0]->GetName().GetText(), "GetActive/UiSetActive");
    EXPECT_STREQ(pBase->GetProperties()[0]->GetLabelText(), "Active");
}

// --- storage

TEST_F(TrailEffectors, EveryRecordSavesAndLoadsItsValuesThroughBothLoaders)
{
    auto* pGravity = Setting<oC3dTrailEffectorGravityPointSettings>();
    pGravity->m_fForce = 3.0f;
    pGravity->m_v3Point = oCVec3(1, 2, 3);
    // Reset leaves a rising curve, 0 at age 0 and 1 at age 1, in place of the default one that is
    // 1 throughout.
    pGravity->m_oForceOverAge.Reset();
    auto* pAxis = Setting<oC3dTrailEffectorGravityAxisSettings>();
    pAxis->m_v3AxisDirection = oCVec3(0, 0, 2);
    pAxis->m_v3AxisPoint = oCVec3(4, 0, 0);
    auto* pField = Setting<oC3dTrailEffectorForceFieldSettings>();
    pField->m_v3Force = oCVec3(0, -9.8f, 0);
    pField->m_bUseEmitMatrix = true;
    auto* pRandom = Setting<oC3dTrailEffectorRandomForceSettings>();
    pRandom->m_fAverageTime = 0.5f;
    pRandom->m_v3ForceSpread = oCVec3(1, 2, 3);
    auto* pNoise = Setting<oC3dTrailEffectorNoiseSettings>();
    pNoise->m_fAmplitude = 0.25f;
    auto* pSpeed = Setting<oC3dTrailEffectorConstantSpeedSetting>();
    pSpeed->m_v3Speed = oCVec3(1, 0, 0);
    pSpeed->m_bUseEmitMatrix = true;
    // This record does store its active flag, unlike the noise and the smooth draw, so false has
    // to survive the trip.
    pSpeed->m_bActive = false;
    auto* pNorm = Setting<oC3dTrailEffectorSpeedNormSetting>();
    pNorm->m_fNorm = 7.0f;
    auto* pColour = Setting<oC3dTrailEffectorColorRampSettings>();
    pColour->m_oColorOverAge.SetKey(0.5f, oCColor(0, 1, 0, 1));
    pColour->m_oColorOverAge.UpdateEvaluator();
    auto* pConstant = Setting<oC3dTrailEffectorColorConstantSettings>();
    pConstant->m_oColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    auto* pAlpha = Setting<oC3dTrailEffectorAlphaRampSettings>();
    pAlpha->m_oAlphaOverAge.Reset();
    auto* pSize = Setting<oC3dTrailEffectorSizeRampSettings>();
    pSize->m_fSizeFactor = 2.0f;
    auto* pFade = Setting<oC3dTrailEffectorFadeWithAgeSettings>();
    pFade->m_fFadeDuration = 0.5f;
    auto* pUv = Setting<oC3dTrailEffectorUvRampSettings>();
    pUv->m_v2Offset = oCVec2(0.25f, 0.75f);
    pUv->m_bRandomOffset = true;
    auto* pSmooth = Setting<oC3dTrailEffectorSplineDrawSettings>();
    // 0 is a value of its own here and has to come back as 0, not be replaced by a default.
    pSmooth->m_uMaxPoints = 0;
    pSmooth->m_uSubdivisions = 9;
    const std::vector<oI3dTrailEffectorSetting*> vAll = {pGravity, pAxis,   pField, pRandom, pNoise,
                                                         pSpeed,   pNorm,   pColour, pConstant, pAlpha,
                                                         pSize,    pFade,   pUv,    pSmooth};
    // The records are held as base pointers, so one loop can save, read and compare all of them.
    for (oI3dTrailEffectorSetting* pSaved : vAll)
    {
        const char* szName = pSaved->GetMetaClass()->GetNameText();
        // Comparing saved text covers the stored fields without naming them: a value changed on
        // the way would alter the second text.
        const std::string sText = oSaveText(pSaved);
        for (bool bText : {false, true})
        {
            // A new object for each format, so nothing is left over from the read before.
            oISerializable* pRead = oCreateSerializable(pSaved->GetMetaClass());
            const bool bLoaded = bText ? oLoadText(sText, pRead) : oLoadBinary(oSaveBinary(pSaved), pRead);
            EXPECT_TRUE(bLoaded) << szName << (bText ? " text" : " binary");
            if (bLoaded)
                EXPECT_EQ(oSaveText(pRead), sText) << szName << (bText ? " text" : " binary");
            oDestroySerializable(pRead);
        }
    }
    // Spot checks that the values are the stored ones, not defaults.
    oC3dTrailEffectorSplineDrawSettings oSmooth;
    // The text comparison cannot notice a field that is missing from both texts, so these values
    // are taken from the loaded objects themselves.
    ASSERT_TRUE(oLoadBinary(oSaveBinary(pSmooth), &oSmooth));
    EXPECT_EQ(oSmooth.m_uMaxPoints, 0u);
    EXPECT_EQ(oSmooth.m_uSubdivisions, 9u);
    oC3dTrailEffectorConstantSpeedSetting oSpeed;
    ASSERT_TRUE(oLoadText(oSaveText(pSpeed), &oSpeed));
    EXPECT_FALSE(oSpeed.m_bActive);
    EXPECT_TRUE(oSpeed.m_bUseEmitMatrix);
    EXPECT_EQ(oSpeed.m_v3Speed, oCVec3(1, 0, 0));
}

TEST_F(TrailEffectors, ConstantSpeedLoadsUnderItsFormerNameOnlyExactlyAndWithoutTheFlagAtMinorZero)
{
    oC3dTrailEffectorConstantSpeedSetting oCurrent;
    struct oSCase
    {
        const char* m_szName;
        uint32_t m_uMinor;
        bool m_bFlagStored;
        bool m_bLoads;
        bool m_bFlag;
    };
    // Two names load, the present one and the former one, and both follow the stored minor: minor
    // 1 ends with a flag byte, minor 0 has none and the flag reads false. The last two rows differ
    // from the former name by the case of one letter and by one added letter, and are refused.
    const oSCase aCases[] = {
        {"oC3dTrailEffectorConstantSpeedSetting", 1, true, true, true},
        {"oC3dTrailEffectorConstantSpeedSetting", 0, false, true, false},
        {"oC3dTrailEffectorForceSpeedNormSetting", 1, true, true, true},
        {"oC3dTrailEffectorForceSpeedNormSetting", 0, false, true, false},
        {"oc3dTrailEffectorForceSpeedNormSetting", 1, true, false, false},   // other case
        {"oC3dTrailEffectorForceSpeedNormSettings", 1, true, false, false},  // other length
    };
    for (const oSCase& r : aCases)
    {
        oCCpntLayoutFile oFile(oCurrent);
        ASSERT_TRUE(oFile.IsValid());
        oFile.Version(oC3dTrailEffectorConstantSpeedSetting::ClassId, r.m_uMinor);
        oFile.Rename(oC3dTrailEffectorConstantSpeedSetting::ClassId, r.m_szName);
        // The order of the stored fields: the active byte, then x, y and z of the speed. The byte
        // for the emit matrix comes after them, at minor 1.
        oFile.Fields().Byte(1).Float(0.5f).Float(0).Float(2.0f);
        if (r.m_bFlagStored)
            oFile.Fields().Byte(1);
        oC3dTrailEffectorConstantSpeedSetting oRead;
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), &oRead), r.m_bLoads) << r.m_szName << " minor " << r.m_uMinor;
        // After a refused read there are no values to compare.
        if (!r.m_bLoads)
            continue;
        EXPECT_EQ(oRead.m_v3Speed, oCVec3(0.5f, 0, 2.0f)) << r.m_szName;
        EXPECT_EQ(oRead.m_bUseEmitMatrix, r.m_bFlag) << r.m_szName << " minor " << r.m_uMinor;
    }
    // The text loader renames alike.
    oCurrent.m_bUseEmitMatrix = true;
    const std::string sText = oSaveText(&oCurrent);
    oC3dTrailEffectorConstantSpeedSetting oFromFormer;
    ASSERT_TRUE(oLoadText(oReplaceFirst(sText, "oC3dTrailEffectorConstantSpeedSetting",
                                        "oC3dTrailEffectorForceSpeedNormSetting"),
                          &oFromFormer));
    EXPECT_TRUE(oFromFormer.m_bUseEmitMatrix);
    oC3dTrailEffectorConstantSpeedSetting oFromOtherCase;
    // The former name in capitals fails too, so the text loader also compares names with their
    // case.
    EXPECT_FALSE(oLoadText(oReplaceFirst(sText, "oC3dTrailEffectorConstantSpeedSetting",
                                         "OC3DTRAILEFFECTORFORCESPEEDNORMSETTING"),
                           &oFromOtherCase));
}

TEST_F(TrailEffectors, StoredValuesThatAreNoNumbersFailTheRead)
{
    struct oSCase
    {
        const char* m_szWhat;
        oI3dTrailEffectorSetting* m_pCurrent;
        // Writes the record's fields in stored order. The reader takes them by position, so the
        // values before the bad one have to be there.
        std::function<void(oCBinaryFileBuilder&)> m_fnFields;
    };
    // The leading byte is the active flag. The noise row has none, as that record does not store
    // it.
    const oSCase aCases[] = {
        {"gravity force", Setting<oC3dTrailEffectorGravityPointSettings>(),
         [](oCBinaryFileBuilder& b) { b.Byte(1).Float(NAN); }},
        {"field force", Setting<oC3dTrailEffectorForceFieldSettings>(),
         [](oCBinaryFileBuilder& b) { b.Byte(1).Float(0).Float(INFINITY).Float(0).Byte(0); }},
        {"random average time", Setting<oC3dTrailEffectorRandomForceSettings>(),
         [](oCBinaryFileBuilder& b) { b.Byte(1).Float(NAN).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0); }},
        {"noise amplitude", Setting<oC3dTrailEffectorNoiseSettings>(), [](oCBinaryFileBuilder& b) { b.Float(-INFINITY); }},
        {"speed norm", Setting<oC3dTrailEffectorSpeedNormSetting>(), [](oCBinaryFileBuilder& b) { b.Byte(1).Float(NAN); }},
        {"constant colour", Setting<oC3dTrailEffectorColorConstantSettings>(),
         [](oCBinaryFileBuilder& b) { b.Byte(1).Float(1).Float(NAN).Float(1).Float(1); }},
    };
    for (const oSCase& r : aCases)
    {
        oCCpntLayoutFile oFile(*r.m_pCurrent);
        ASSERT_TRUE(oFile.IsValid());
        r.m_fnFields(oFile.Fields());
        oISerializable* pRead = oCreateSerializable(r.m_pCurrent->GetMetaClass());
        EXPECT_FALSE(oLoadBinary(oFile.Bytes(), pRead)) << r.m_szWhat;
        oDestroySerializable(pRead);
    }
}

// Values a damaged file may hold that are finite but overflow what the
// force effectors compute (a force of 1e30 times a curve of 1e30, a random
// kick between -3e38 and 3e38): past +/- 1e7 the record is refused; at the
// bound, many steps keep every node's speed and place finite.
TEST_F(TrailEffectors, StoredForcesPastTheBoundAreRefusedAndForcesAtItStayFinite)
{
    using Point = oC3dTrailEffectorGravityPointSettings;
    using Axis = oC3dTrailEffectorGravityAxisSettings;
    using Field = oC3dTrailEffectorForceFieldSettings;
    using Random = oC3dTrailEffectorRandomForceSettings;
    using Noise = oC3dTrailEffectorNoiseSettings;
    using Constant = oC3dTrailEffectorConstantSpeedSetting;
    using Norm = oC3dTrailEffectorSpeedNormSetting;
    // Two points of equal height make the curve a_f at every age, so it does not matter how old
    // the nodes are.
    auto fnFlat = [](oCControlPointCurve& a_rCurve, float a_f)
    {
        const oCVec2 av2[2] = {oCVec2(0.0f, a_f), oCVec2(1.0f, a_f)};
        a_rCurve.SetFromPoints(av2, 2);
    };
    struct oSHostile
    {
        const char* m_szWhat;
        oIMetaClass* m_pClass;
        // Used for the marker as well, so a setter has to put the plain value into at least one
        // stored float, where the byte search can find it.
        std::function<void(oISerializable&, float)> m_fnSet;
    };
    // The axis row puts force and curve at the bound together: a pull of 1e7 * 1e7 = 1e14, times
    // the emit scale of 2 and 0.1 s, over 200 steps adds up to at most about 4e15, far below the
    // float limit of about 3.4e38.
    const oSHostile aRows[] = {
        {"gravity point force", Point::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Point&>(o).m_fForce = f; }},
        {"gravity point curve", Point::GetStaticMetaClass(),
         [fnFlat](oISerializable& o, float f) { fnFlat(static_cast<Point&>(o).m_oForceOverAge, f); }},
        {"gravity axis force and curve", Axis::GetStaticMetaClass(),
         [fnFlat](oISerializable& o, float f)
         {
             static_cast<Axis&>(o).m_fForce = f;
             fnFlat(static_cast<Axis&>(o).m_oForceOverAge, f);
         }},
        {"field", Field::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Field&>(o).m_v3Force = oCVec3(f, -f, f); }},
        {"random force and spread", Random::GetStaticMetaClass(),
         [](oISerializable& o, float f)
         {
             // An average time of 0 kicks every node at every step, so luck in the draws cannot
             // hide an overflow.
             static_cast<Random&>(o).m_fAverageTime = 0.0f;
             static_cast<Random&>(o).m_v3Force = oCVec3(f, f, f);
             // A negative spread counts as 0, so the absolute value is used to keep the spread
             // wide for the negative bound too.
             static_cast<Random&>(o).m_v3ForceSpread = oCVec3(std::fabs(f), std::fabs(f), std::fabs(f));
         }},
        {"noise amplitude", Noise::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Noise&>(o).m_fAmplitude = f; }},
        {"constant speed", Constant::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Constant&>(o).m_v3Speed = oCVec3(f, 0, f); }},
        {"speed norm", Norm::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Norm&>(o).m_fNorm = f; }},
    };
    // A record is saved with a marker value (no record past the bound is
    // saved), then the marker's bytes are replaced by the hostile value.
    const float fMarker = 1234567.0f;
    for (const oSHostile& r : aRows)
    {
        std::unique_ptr<oISerializable, oSDestroyEffectorSetting> pMarked(oCreateSerializable(r.m_pClass));
        // The marker is below 1e7, so the save and the control read accept it, and it is a whole
        // number that a float holds exactly, so its bytes can be searched for.
        r.m_fnSet(*pMarked, fMarker);
        const std::vector<uint8_t> vMarked = oSaveBinary(pMarked.get());
        {
            // The unedited bytes have to load; otherwise a refusal further down could have another
            // cause than the value.
            std::unique_ptr<oISerializable, oSDestroyEffectorSetting> pRead(oCreateSerializable(r.m_pClass));
            ASSERT_TRUE(oLoadBinary(vMarked, pRead.get())) << r.m_szWhat;
        }
        // 1.0000001e7 is 10000001, the next float after 1e7, since floats are 1 apart there, so
        // the bound is tested right at its edge. NaN is in the list because a test such as value >
        // 1e7 is false for it.
        for (float fValue : {1e30f, -3e38f, 3.4028235e38f, 1.0000001e7f, -2e7f, std::nanf(""),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        {
            std::vector<uint8_t> vHostile = vMarked;
            // If the marker were not found, the bytes would be unchanged and the check after it
            // would say nothing about the value.
            ASSERT_GT(oReplaceFloatBytes(vHostile, fMarker, fValue), 0) << r.m_szWhat;
            std::unique_ptr<oISerializable, oSDestroyEffectorSetting> pRead(oCreateSerializable(r.m_pClass));
            EXPECT_FALSE(oLoadBinary(vHostile, pRead.get())) << r.m_szWhat << " " << fValue;
        }
        for (float fValue : {1e7f, -1e7f})
        {
            std::unique_ptr<oISerializable, oSDestroyEffectorSetting> pBound(oCreateSerializable(r.m_pClass));
            // The bound itself belongs to the accepted range, with either sign.
            r.m_fnSet(*pBound, fValue);
            auto* pRead = static_cast<oI3dTrailEffectorSetting*>(oCreateSerializable(r.m_pClass));
            // Handed to the fixture because the runtime made from it lives until the fixture ends,
            // and its record should be there as long.
            m_vSettings.emplace_back(pRead);
            ASSERT_TRUE(oLoadBinary(oSaveBinary(pBound.get()), pRead)) << r.m_szWhat << " " << fValue;
            oI3dTrailEffector* pEffector = Runtime(pRead);
            uint32_t uState = 3;
            pEffector->SetRandomState(&uState);
            m_oTank.Clear();
            // Lives of 30 and 15 out of 30 give the ages 0 and 0.5, so the curve is sampled at two
            // places.
            oSTrail& rTrail = Trail(30.0f);
            NodeAt(rTrail, oCVec3(1, 2, 3), 30.0f);
            NodeAt(rTrail, oCVec3(0, 0, 0), 15.0f);
            // Two hundred steps at ten a second.
            bool bFinite = true;
            // The loop ends at the first bad step, so one failure is reported instead of up to two
            // hundred.
            for (int iStep = 0; iStep < 200 && bFinite; ++iStep)
            {
                Apply(pEffector, 0.1f, Scaled(2.0f));
                for (uint32_t u = 0; u < rTrail.m_vNodes.Count(); ++u)
                {
                    oSTrailNode& rNode = rTrail.m_vNodes[u];
                    // Nothing else moves the nodes here, so the test adds speed times 0.1 s
                    // itself. The new place then decides the direction of the next gravity step.
                    rNode.SetPosition(rNode.GetPosition() + rNode.GetVelocity() * 0.1f);
                    const oCVec3 v3Speed = rNode.GetVelocity(), v3At = rNode.GetPosition();
                    for (float f : {v3Speed.m_fX, v3Speed.m_fY, v3Speed.m_fZ, v3At.m_fX, v3At.m_fY, v3At.m_fZ})
                        bFinite = bFinite && std::isfinite(f);
                }
                EXPECT_TRUE(bFinite) << r.m_szWhat << " " << fValue << " at step " << iStep;
            }
        }
    }
}

TEST_F(TrailEffectors, AColourRampIsStoredAndLoadedWithTheRangeZeroToOne)
{
    auto* pSaved = Setting<oC3dTrailEffectorColorRampSettings>();
    EXPECT_EQ(pSaved->m_oColorOverAge.GetXMin(), 0.0f);
    EXPECT_EQ(pSaved->m_oColorOverAge.GetXMax(), 1.0f);
    const std::string sText = oSaveText(pSaved);
    // The ramp's stored range (a zero word, then x min and x max) edited to -2 .. 5.
    const std::string sWide = oReplaceFirst(sText, "u|(null)=0\nf|(null)=0\nf|(null)=1\nu|Vector.Length=2",
                                            "u|(null)=0\nf|(null)=-2\nf|(null)=5\nu|Vector.Length=2");
    // Loading puts the range back to 0 to 1 instead of failing, and the text saved from the result
    // equals the first one, so the edited range does not survive a round trip.
    oC3dTrailEffectorColorRampSettings oRead;
    ASSERT_TRUE(oLoadText(sWide, &oRead));
    EXPECT_EQ(oRead.m_oColorOverAge.GetXMin(), 0.0f);
    EXPECT_EQ(oRead.m_oColorOverAge.GetXMax(), 1.0f);
    EXPECT_EQ(oSaveText(&oRead), sText);
}

// --- forces

TEST_F(TrailEffectors, GravityPullsTowardsItsPointOrAxisScaledByTheEmitMatrix)
{
    struct oSCase
    {
        const char* m_szWhat;
        bool m_bAxis;
        oCVec3 m_v3Node;
        float m_fScale;
        oCVec3 m_v3Velocity;
    };
    // The size of the pull is dt * force * curve, here 0.1 * 1 * 1, and it doubles with an emit
    // scale of 2. A node on the point or the axis has no direction towards it and is pulled along
    // -z. In the last row the perpendicular (6, -30, 0) is about 30.59 long, so the velocity is
    // -0.2 * (6, -30, 0) / 30.59, about (-0.0392, 0.196, 0).
    const oSCase aCases[] = {
        {"point, node above", false, oCVec3(0, 2, 0), 1.0f, oCVec3(0, -0.1f, 0)},
        {"point, node on it", false, oCVec3(0, 0, 0), 1.0f, oCVec3(0, 0, -0.1f)},
        {"point, emit scale 2", false, oCVec3(0, 2, 0), 2.0f, oCVec3(0, -0.2f, 0)},
        {"axis, node aside", true, oCVec3(3, 5, 0), 1.0f, oCVec3(-0.1f, 0, 0)},
        {"axis, node on it", true, oCVec3(0, 5, 0), 1.0f, oCVec3(0, 0, -0.1f)},
        // The scaled direction (0, 2, 0) is not normalised: the pull leaves the
        // perpendicular, along (6, 10, 0) - (0, 2, 0) x 20 = (6, -30, 0).
        {"axis, emit scale 2", true, oCVec3(3, 5, 0), 2.0f, oCVec3(-0.0392232f, 0.196116f, 0)},
    };
    for (const oSCase& r : aCases)
    {
        // Emptied for each row, so that index 0 is this row's node.
        m_oTank.Clear();
        oSTrail& rTrail = Trail(2.0f);
        // Half its life: the constant-1 curve gives 1 anyway.
        NodeAt(rTrail, r.m_v3Node, 1.0f);
        oI3dTrailEffector* p = r.m_bAxis ? Runtime(Setting<oC3dTrailEffectorGravityAxisSettings>())
                                         : Runtime(Setting<oC3dTrailEffectorGravityPointSettings>());
        // In the effect's space the node lies at the same place whatever the scale.
        oCMatrix4 m4 = Scaled(r.m_fScale);
        // The row gives the node in unscaled space, and the matrix scales the point or axis, so
        // the node is scaled with it: (3, 5, 0) becomes (6, 10, 0).
        if (r.m_fScale != 1.0f)
            rTrail.m_vNodes[0].SetPosition(r.m_v3Node * r.m_fScale);
        Apply(p, 0.1f, m4);
        ExpectNear(rTrail.m_vNodes[0].GetVelocity(), r.m_v3Velocity, r.m_szWhat);
    }
}

TEST_F(TrailEffectors, TheForceOverAgeScalesThePullAndTheAxisDirectionIsNotNormalised)
{
    auto* pPoint = Setting<oC3dTrailEffectorGravityPointSettings>();
    pPoint->m_oForceOverAge.Reset(); // rising: 0 for a new node, 1 at its end
    auto* pAxis = Setting<oC3dTrailEffectorGravityAxisSettings>();
    pAxis->m_v3AxisDirection = oCVec3(0, 2, 0);
    oSTrail& rTrail = Trail(2.0f);
    // Life 2 of 2 is age 0, where the rising curve is 0 and nothing pulls. Life 0.5 of 2 is age
    // 0.75, so the second node gets 0.1 * 0.75 = 0.075.
    NodeAt(rTrail, oCVec3(0, 2, 0), 2.0f);
    NodeAt(rTrail, oCVec3(0, 2, 0), 0.5f);
    Apply(Runtime(pPoint), 0.1f);
    ExpectNear(rTrail.m_vNodes[0].GetVelocity(), oCVec3(), "new node");
    ExpectNear(rTrail.m_vNodes[1].GetVelocity(), oCVec3(0, -0.075f, 0), "three quarters through its life");
    // Direction (0, 2, 0): w = v - D (v.D) = (3, 5, 0) - (0, 20, 0), pulled along +y.
    oSTrail& rOther = Trail(1.0f);
    NodeAt(rOther, oCVec3(3, 5, 0), 1.0f);
    Apply(Runtime(pAxis), 0.1f);
    // The division by the length keeps the size of the pull at 0.1. What a direction of length 2
    // changes is where the pull points: about (-0.0196, 0.0981, 0), mostly along the axis, where a
    // unit direction would give (-0.1, 0, 0).
    const oCVec3 w(3, -15, 0);
    ExpectNear(rOther.m_vNodes[0].GetVelocity(), w / w.Length() * -0.1f, "a direction of length 2");
}

TEST_F(TrailEffectors, FieldAndConstantSpeedFollowTheEmitMatrixOnlyWithTheirFlag)
{
    struct oSCase
    {
        bool m_bSpeed;
        bool m_bFlag;
        oCVec3 m_v3Velocity;
    };
    // Field (0, 1, 0) over dt 0.5 under a matrix that scales by 2; speed (0, 0, 1).
    const oSCase aCases[] = {
        {false, false, oCVec3(1, 0.5f, 0)},
        {false, true, oCVec3(1, 1.0f, 0)},
        {true, false, oCVec3(0, 0, 1)},
        {true, true, oCVec3(0, 0, 2)},
    };
    for (const oSCase& r : aCases)
    {
        m_oTank.Clear();
        oSTrail& rTrail = Trail();
        // The start velocity shows the difference in kind. A field adds force * dt to it, (1, 0,
        // 0) + (0, 1, 0) * 0.5 = (1, 0.5, 0), while a constant speed replaces it and does not
        // depend on dt. With the flag, the scale of 2 doubles the force or the speed.
        NodeAt(rTrail, oCVec3(), 1.0f).SetVelocity(oCVec3(1, 0, 0));
        oI3dTrailEffector* p;
        if (r.m_bSpeed)
        {
            auto* pSetting = Setting<oC3dTrailEffectorConstantSpeedSetting>();
            pSetting->m_bUseEmitMatrix = r.m_bFlag;
            p = Runtime(pSetting);
        }
        else
        {
            auto* pSetting = Setting<oC3dTrailEffectorForceFieldSettings>();
            pSetting->m_v3Force = oCVec3(0, 1, 0);
            pSetting->m_bUseEmitMatrix = r.m_bFlag;
            p = Runtime(pSetting);
        }
        Apply(p, 0.5f, Scaled(2.0f));
        ExpectNear(rTrail.m_vNodes[0].GetVelocity(), r.m_v3Velocity, r.m_bSpeed ? "speed" : "field");
    }
}

TEST_F(TrailEffectors, ConstantSpeedOverridesForcesBeforeItAndForcesAfterItAddToIt)
{
    // Both records keep their defaults: a pull of 1 towards the origin and a speed of (0, 0, 1).
    auto* pGravity = Setting<oC3dTrailEffectorGravityPointSettings>();
    auto* pSpeed = Setting<oC3dTrailEffectorConstantSpeedSetting>();
    oI3dTrailEffector* pG = Runtime(pGravity);
    oI3dTrailEffector* pS = Runtime(pSpeed);
    oSTrail& rTrail = Trail();
    NodeAt(rTrail, oCVec3(0, 2, 0), 1.0f);
    Apply(pG, 0.1f);
    Apply(pS, 0.1f);
    // The speed is written, not added, so the gravity step before it leaves no trace. In the other
    // order the pull of 0.1 stays on top. This is why the order of the effectors in a setting
    // matters.
    ExpectNear(rTrail.m_vNodes[0].GetVelocity(), oCVec3(0, 0, 1), "gravity first");
    Apply(pS, 0.1f);
    Apply(pG, 0.1f);
    ExpectNear(rTrail.m_vNodes[0].GetVelocity(), oCVec3(0, -0.1f, 1), "gravity after");
}

TEST_F(TrailEffectors, SpeedNormRescalesMovingNodesOnly)
{
    auto* pSetting = Setting<oC3dTrailEffectorSpeedNormSetting>();
    pSetting->m_fNorm = 3.0f;
    oSTrail& rTrail = Trail();
    // The direction is kept and the length becomes 3. A node almost at rest is left alone, as its
    // direction would come from dividing by a length close to 0.
    NodeAt(rTrail, oCVec3(), 1.0f).SetVelocity(oCVec3(0, 4, 0));
    NodeAt(rTrail, oCVec3(), 1.0f).SetVelocity(oCVec3(0.001f, 0.001f, 0)); // squared 2e-6: not above 3e-6
    NodeAt(rTrail, oCVec3(), 1.0f).SetVelocity(oCVec3(-2, 0, 0));
    Apply(Runtime(pSetting), 0.1f);
    ExpectNear(rTrail.m_vNodes[0].GetVelocity(), oCVec3(0, 3, 0), "fast");
    ExpectNear(rTrail.m_vNodes[1].GetVelocity(), oCVec3(0.001f, 0.001f, 0), "slow");
    ExpectNear(rTrail.m_vNodes[2].GetVelocity(), oCVec3(-3, 0, 0), "fast backwards");
}

TEST(TrailRandomForce, TheKickThresholdIsTheChanceInDrawsEveryNodePastOneAndNoneBelowZero)
{
    struct oSCase
    {
        float m_fDt, m_fAverageTime;
        int32_t m_iThreshold;
    };
    // The chance dt / average time is turned into a count of draws: 0.05 / 0.25 = 0.2, times 32767
    // is 6553.4, cut to 6553. A node is kicked when its draw is below that count, so 0 kicks none.
    // -1 is not a count but the mark for every node, used when the chance passes 1. With no time
    // passed the result is 0, even for an average time of 0.
    const oSCase aCases[] = {
        {0.05f, 0.25f, 6553}, {0.25f, 0.25f, 32767}, {0.0f, 0.25f, 0}, {0.0f, 0.0f, 0},
        {0.05f, 0.0f, -1},   // 0 divided by zero: every node
        {0.05f, -1.0f, 0},   // a negative average time: a negative chance, no node
        {0.05f, 1e-9f, -1},  // far past 32767 (the 32-bit truncation was undefined)
        {0.5f, 0.25f, -1},   // a chance of 2
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(oTrailRandomKickThreshold(r.m_fDt, r.m_fAverageTime), r.m_iThreshold)
            << r.m_fDt << " / " << r.m_fAverageTime;
}

TEST_F(TrailEffectors, RandomForceKicksAboutOneNodeInFiveWithinItsSpreadAndDrawsFromItsState)
{
    auto* pSetting = Setting<oC3dTrailEffectorRandomForceSettings>();
    // The average time stays at its default, which at 0.05 s gives the threshold 6553 used below.
    // That is about 6553 / 32768 = 0.2 of the nodes, so around 200 of 1000, with 150 and 250 as
    // wide limits.
    pSetting->m_v3ForceSpread = oCVec3(1, -1, 0);
    oI3dTrailEffector* p = Runtime(pSetting);
    // The runtime keeps the pointer and advances the number in place, so the variable has to live
    // as long as Apply is called.
    uint32_t uState = 12345;
    p->SetRandomState(&uState);
    oSTrail& rTrail = Trail();
    for (int i = 0; i < 1000; ++i)
        NodeAt(rTrail, oCVec3(float(i), 0, 0), 0.5f);
    Apply(p, 0.05f);
    // The same draws by hand: one per node, three more for a kicked one (z, y, x).
    uint32_t uMine = 12345;
    // The generator steps first and then gives bits 16 to 30, a number from 0 to 32767. It has to
    // match the effector's draws one for one, or the later nodes would be compared with the wrong
    // numbers.
    const auto Draw = [&] {
        uMine = uMine * 214013u + 2531011u;
        return (uMine >> 16) & 0x7FFFu;
    };
    int iKicked = 0;
    for (const oSTrailNode& r : rTrail.m_vNodes)
    {
        const bool bKick = Draw() < 6553u;
        const oCVec3 v = r.GetVelocity();
        if (!bKick)
        {
            EXPECT_EQ(v, oCVec3());
            continue;
        }
        ++iKicked;
        // The draws for z and y are thrown away but have to be made: the effector takes them even
        // when those spreads come to 0, and leaving them out would shift the sequence for the
        // nodes that follow.
        Draw();
        Draw();
        // 3.0518509e-5 is about 1 / 32767, so the draw becomes 0..1 and then -1..1 for a spread of
        // 1. The kick is not multiplied by the 0.05 s.
        const float fX = -1.0f + float(Draw()) * 3.0518509e-5f * 2.0f;
        EXPECT_NEAR(v.m_fX, fX, 1e-5f);
        EXPECT_EQ(v.m_fY, 0.0f) << "a negative spread counts as 0";
        EXPECT_EQ(v.m_fZ, 0.0f);
    }
    // Equal end states show that the number of draws agrees as well, not just the kicks.
    EXPECT_EQ(uState, uMine);
    EXPECT_GT(iKicked, 150);
    EXPECT_LT(iKicked, 250);
}

TEST_F(TrailEffectors, RandomForceWithNoAverageTimeOrAChancePastOneKicksEveryNodeAndANegativeOneNone)
{
    for (float fAverage : {0.0f, -0.5f, 1e-9f})
    {
        // A negative mean time, as a file may store it, gives a negative
        // chance: no node is kicked.
        const oCVec3 v3Expected = fAverage < 0.0f ? oCVec3(0, 0, 0) : oCVec3(0, 1, 0);
        m_oTank.Clear();
        auto* pSetting = Setting<oC3dTrailEffectorRandomForceSettings>();
        // 0.05 / 1e-9 is a chance of 50 million, which is past 1 like the division by 0 and so
        // kicks every node.
        pSetting->m_fAverageTime = fAverage;
        // The spread is left at its default, so each kick is the force as it stands, not times dt.
        // That allows the exact comparison below.
        pSetting->m_v3Force = oCVec3(0, 1, 0);
        oSTrail& rTrail = Trail();
        for (int i = 0; i < 50; ++i)
            NodeAt(rTrail, oCVec3(float(i), 0, 0), 0.5f);
        Apply(Runtime(pSetting), 0.05f);
        for (const oSTrailNode& r : rTrail.m_vNodes)
            EXPECT_EQ(r.GetVelocity(), v3Expected) << fAverage;
    }
}

TEST_F(TrailEffectors, NoiseDriftsNodesByAmplitudeAndTime)
{
    struct oSCase
    {
        float m_fAmplitude, m_fDt;
        bool m_bMoves;
    };
    // Either factor at 0, the amplitude or the time, has to leave the position exactly as it was.
    const oSCase aCases[] = {{0.0f, 0.1f, false}, {1.0f, 0.0f, false}, {1.0f, 0.1f, true}};
    for (const oSCase& r : aCases)
    {
        m_oTank.Clear();
        auto* pSetting = Setting<oC3dTrailEffectorNoiseSettings>();
        pSetting->m_fAmplitude = r.m_fAmplitude;
        oSTrail& rTrail = Trail();
        // The velocity is set to show that noise moves the position directly and does not go
        // through the velocity.
        NodeAt(rTrail, oCVec3(0.3f, 0.7f, 1.1f), 0.5f).SetVelocity(oCVec3(1, 2, 3));
        NodeAt(rTrail, oCVec3(2.5f, -1.2f, 0.4f), 0.5f);
        Apply(Runtime(pSetting), r.m_fDt);
        const oCVec3 p = rTrail.m_vNodes[0].GetPosition();
        EXPECT_EQ(!(p == oCVec3(0.3f, 0.7f, 1.1f)), r.m_bMoves) << r.m_fAmplitude << " " << r.m_fDt;
        EXPECT_EQ(rTrail.m_vNodes[0].GetVelocity(), oCVec3(1, 2, 3)) << "noise leaves velocities";
        // The limit is 0.1 * 3 * 1.8 = 0.54 units, for an amplitude of 1 over 0.1 s.
        if (r.m_bMoves)
            EXPECT_LT((p - oCVec3(0.3f, 0.7f, 1.1f)).Length(), 0.1f * 3.0f * 1.8f);
    }
}

// --- looks

TEST_F(TrailEffectors, TheColourRampColoursNodesByAgeAndNewHeadsAtZero)
{
    // The default ramp runs from opaque red to transparent black. With a life time of 2 the lives
    // 2, 1 and 0 are the ages 0, 0.5 and 1, so the middle node gets half of the red and half of
    // the alpha.
    oI3dTrailEffector* p = Runtime(Setting<oC3dTrailEffectorColorRampSettings>());
    oSTrail& rTrail = Trail(2.0f);
    NodeAt(rTrail, oCVec3(), 2.0f);
    NodeAt(rTrail, oCVec3(), 1.0f);
    NodeAt(rTrail, oCVec3(), 0.0f);
    Apply(p, 0.1f);
    const float afExpected[3][4] = {{1, 0, 0, 1}, {0.5f, 0, 0, 0.5f}, {0, 0, 0, 0}};
    for (uint32_t u = 0; u < 3; ++u)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(rTrail.m_vNodes[u].GetColour()[c], afExpected[u][c], 1e-5f) << u << " " << c;
    oCTrailEmitPoint oHead;
    // Green is set beforehand to show that the head's old colour is overwritten, not added to or
    // kept.
    oHead.GetColour()[1] = 0.5f;
    // A head has just begun, so it takes the ramp's colour at age 0.
    p->OnEmitPointStarted(oHead);
    EXPECT_EQ(oHead.GetColour()[0], 1.0f);
    EXPECT_EQ(oHead.GetColour()[1], 0.0f);
    EXPECT_EQ(oHead.GetColour()[3], 1.0f);
}

TEST_F(TrailEffectors, TheColourConstantColoursNewHeadsOnlyWithTheColourOfTheRecordAppliedLast)
{
    auto* pRecord = Setting<oC3dTrailEffectorColorConstantSettings>();
    pRecord->m_oColor = oCColor(0, 1, 0, 1);
    auto* p = static_cast<oC3dTrailEffectorColorConstant*>(Runtime(pRecord));
    oSTrail& rTrail = Trail();
    NodeAt(rTrail, oCVec3(), 0.5f);
    Apply(p, 0.1f);
    // The record is green and a new node is red: red still being 1 shows that Apply left the node
    // alone. Nodes get the constant colour through the head they are laid from.
    EXPECT_EQ(rTrail.m_vNodes[0].GetColour()[0], 1.0f) << "Apply does nothing";
    oCTrailEmitPoint oHead;
    p->OnEmitPointStarted(oHead);
    EXPECT_EQ(oHead.GetColour()[0], 0.0f);
    EXPECT_EQ(oHead.GetColour()[1], 1.0f);
    // An edit in place is not seen; another record is.
    pRecord->m_oColor = oCColor(0, 0, 1, 1);
    p->ApplySettings(pRecord);
    // The runtime works from a cached colour and does not reread a record it already holds, so
    // blue stays 0. The next record is a different one with the default colour, whose red is 1.
    EXPECT_EQ(p->GetCachedColour().m_fB, 0.0f);
    auto* pOther = Setting<oC3dTrailEffectorColorConstantSettings>();
    p->ApplySettings(pOther);
    EXPECT_EQ(p->GetCachedColour().m_fR, 1.0f);
}

TEST_F(TrailEffectors, AlphaAndSizeRampsWriteTheirChannelFromTheNodesAgeAndBaseWidth)
{
    auto* pAlpha = Setting<oC3dTrailEffectorAlphaRampSettings>();
    pAlpha->m_oAlphaOverAge.Reset(); // rising
    auto* pSize = Setting<oC3dTrailEffectorSizeRampSettings>();
    // The width is base width * factor * curve at the node's age. The default curve gives 1 at
    // both ages, so the results are 0.5 * 2 = 1 and 3 * 2 = 6.
    pSize->m_fSizeFactor = 2.0f;
    oSTrail& rTrail = Trail(1.0f);
    oSTrailNode& rNew = NodeAt(rTrail, oCVec3(), 1.0f);
    rNew.SetBaseWidth(0.5f);
    rNew.GetColour()[0] = 0.25f;
    NodeAt(rTrail, oCVec3(), 0.25f).SetBaseWidth(3.0f);
    Apply(Runtime(pAlpha), 0.1f);
    Apply(Runtime(pSize), 0.1f);
    EXPECT_EQ(rTrail.m_vNodes[0].GetColour()[3], 0.0f);
    EXPECT_EQ(rTrail.m_vNodes[0].GetColour()[0], 0.25f) << "only the alpha";
    EXPECT_NEAR(rTrail.m_vNodes[1].GetColour()[3], 0.75f, 1e-5f);
    EXPECT_EQ(rTrail.m_vNodes[0].GetWidth(), 1.0f) << "twice the base width";
    EXPECT_EQ(rTrail.m_vNodes[1].GetWidth(), 6.0f);
    // A curve that ends at 0 narrows nodes to nothing at their end.
    const oCVec2 av2Falling[] = {oCVec2(0, 1), oCVec2(1, 0)};
    pSize->m_oSizeOverAge.SetFromPoints(av2Falling, 2);
    auto* pFalling = Setting<oC3dTrailEffectorSizeRampSettings>();
    pFalling->m_oSizeOverAge.SetFromPoints(av2Falling, 2);
    oI3dTrailEffector* pNarrow = Runtime(pFalling);
    // Life 0 is age 1, where the falling curve is 0, so even a base width of 3 gives a width of 0.
    NodeAt(rTrail, oCVec3(), 0.0f).SetBaseWidth(3.0f);
    Apply(pNarrow, 0.1f);
    EXPECT_EQ(rTrail.m_vNodes[2].GetWidth(), 0.0f);
    oCTrailEmitPoint oHead;
    oHead.SetBaseWidth(0.75f);
    // A head counts as age 0. The falling size curve gives 1 there and keeps the width at 0.75,
    // while the rising alpha curve gives 0, so the same head ends up with no alpha.
    pNarrow->OnEmitPointStarted(oHead);
    EXPECT_EQ(oHead.GetWidth(), 0.75f);
    Runtime(pAlpha)->OnEmitPointStarted(oHead);
    EXPECT_EQ(oHead.GetColour()[3], 0.0f);
}

TEST(TrailFade, TheFractionRunsOverTheDurationAfterTheStartAndBackAfterTheRelease)
{
    struct oSCase
    {
        float m_fAge, m_fDuration, m_fFraction;
    };
    // A trail's age is 0 or more before its release and counts down from -1 after it. So -1.25
    // means released 0.25 s ago, and 1 - 0.25 / 1 = 0.75 is left; -2.5 means 1.5 s ago, past the
    // duration, and gives 0. With a duration of 0 or below there is nothing to divide by, and the
    // sign of the age alone picks 1 or 0.
    const oSCase aCases[] = {
        {0.25f, 1.0f, 0.25f},
        {-1.25f, 1.0f, 0.75f}, // released 0.25 s ago
        {-2.5f, 1.0f, 0.0f},   // released more than the duration ago
        {3.0f, 1.0f, 1.0f},
        {-1.0f, 1.0f, 1.0f},   // just released
        {0.5f, 2.0f, 0.25f},
        // A duration of 0 or below switches at once (it divided by it).
        {0.3f, 0.0f, 1.0f},
        {0.0f, 0.0f, 1.0f},
        {-1.2f, 0.0f, 0.0f},
        {0.3f, -1.0f, 1.0f},
        {-1.0f, -1.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
        EXPECT_NEAR(oTrailFadeFraction(r.m_fAge, r.m_fDuration), r.m_fFraction, 1e-6f)
            << r.m_fAge << " over " << r.m_fDuration;
}

TEST_F(TrailEffectors, FadeWithAgeSetsEachTrailsAlphaFromTheCurve)
{
    auto* pSetting = Setting<oC3dTrailEffectorFadeWithAgeSettings>();
    oI3dTrailEffector* p = Runtime(pSetting);
    oSTrail& rYoung = Trail();
    // The ages are set by hand, as no effect runs to advance them. With the default duration and
    // curve the alpha equals the fade fraction.
    rYoung.m_fAge = 0.25f;
    oSTrail& rReleased = Trail();
    rReleased.m_fAge = -1.25f;
    Apply(p, 0.1f);
    EXPECT_NEAR(rYoung.m_fAlpha, 0.25f, 1e-5f);
    EXPECT_NEAR(rReleased.m_fAlpha, 0.75f, 1e-5f);
    // This edit in place does count: the duration is read from the record at each Apply, unlike
    // the active flag or the constant colour, which are copied when a record is applied.
    pSetting->m_fFadeDuration = -1.0f;
    Apply(p, 0.1f);
    EXPECT_EQ(rYoung.m_fAlpha, 1.0f);
    EXPECT_EQ(rReleased.m_fAlpha, 0.0f);
}

TEST_F(TrailEffectors, UvRampAddsFixedOrRandomOffsetsToTheCurves)
{
    struct oSCase
    {
        oCVec2 m_v2Offset;
        bool m_bRandom;
        float m_fULo, m_fUHi, m_fVLo, m_fVHi;
    };
    // The default curves give 1, so a fixed offset of (0.25, 0.75) means 1.25 for U and 1.75 for
    // V. With the random flag the two numbers are the ends of one range used for both: (0, 1) puts
    // U and V between 1 and 2.
    const oSCase aCases[] = {
        {oCVec2(0.25f, 0.75f), false, 1.25f, 1.25f, 1.75f, 1.75f},
        {oCVec2(0.0f, 1.0f), true, 1.0f, 2.0f, 1.0f, 2.0f},
        {oCVec2(0.5f, 0.5f), true, 1.5f, 1.5f, 1.5f, 1.5f},
    };
    for (const oSCase& r : aCases)
    {
        m_oTank.Clear();
        auto* pSetting = Setting<oC3dTrailEffectorUvRampSettings>();
        pSetting->m_v2Offset = r.m_v2Offset;
        pSetting->m_bRandomOffset = r.m_bRandom;
        oI3dTrailEffector* p = Runtime(pSetting);
        uint32_t uState = 99;
        p->SetRandomState(&uState);
        oSTrail& rTrail = Trail();
        for (int i = 0; i < 20; ++i)
            NodeAt(rTrail, oCVec3(), 0.05f * float(i));
        Apply(p, 0.1f);
        bool bVaries = false;
        for (const oSTrailNode& rNode : rTrail.m_vNodes)
        {
            EXPECT_GE(rNode.GetUvOffsetX(), r.m_fULo - 1e-5f);
            EXPECT_LE(rNode.GetUvOffsetX(), r.m_fUHi + 1e-5f);
            EXPECT_GE(rNode.GetUvOffsetY(), r.m_fVLo - 1e-5f);
            EXPECT_LE(rNode.GetUvOffsetY(), r.m_fVHi + 1e-5f);
            bVaries = bVaries || rNode.GetUvOffsetX() != rTrail.m_vNodes[0].GetUvOffsetX();
        }
        // A range of no width cannot vary but still draws, so in the third row the offsets are
        // equal and the random state moves all the same.
        EXPECT_EQ(bVaries, r.m_bRandom && r.m_fUHi != r.m_fULo);
        EXPECT_EQ(uState != 99u, r.m_bRandom) << "draws only for random offsets";
    }
}

TEST_F(TrailEffectors, SmoothDrawFlagsEveryTrailWithTheCountsOfTheRecordAppliedLast)
{
    auto* pSetting = Setting<oC3dTrailEffectorSplineDrawSettings>();
    // 0 has to reach the trails as 0, for both counts.
    pSetting->m_uSubdivisions = 0;
    pSetting->m_uMaxPoints = 0;
    oI3dTrailEffector* p = Runtime(pSetting);
    oSTrail& rLive = Trail();
    oSTrail& rReleased = Trail();
    // A released trail goes on fading in the pool, so Apply has to reach it as well as the live
    // one.
    m_oTank.ReleaseTrail(&rReleased);
    // An edit in place is not seen.
    pSetting->m_uSubdivisions = 7;
    Apply(p, 0.1f);
    for (oSTrail* pTrail : {&rLive, &rReleased})
    {
        EXPECT_TRUE(pTrail->m_bSmoothDraw);
        EXPECT_EQ(pTrail->m_uSmoothSubdivisions, 0u);
        EXPECT_EQ(pTrail->m_uSmoothMaxPoints, 0u);
    }
}

// --- gizmos

namespace
{
// Keeps what the gizmos draw so that places and sizes can be measured. Line strips are ignored, as
// no check below looks at them.
class oCGizmoDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3& a_v3At, float a_fRadius, const oCColor&) override
    {
        // The radius is kept in x of the second vector, so spheres fit the same list type as
        // lines.
        m_vSpheres.push_back({a_v3At, oCVec3(a_fRadius, 0, 0)});
    }
    // Overridden so that an arrow is recorded as one entry with its two ends and head size, apart
    // from the plain lines.
    void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fHead, const oCColor& a_c,
                         float) override
    {
        m_vArrows.push_back({a_v3From, a_v3To});
        m_fHead = a_fHead;
        m_cArrow = a_c;
    }
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines, m_vSpheres, m_vArrows;
    float m_fHead = 0.0f;
    oCColor m_cArrow{0, 0, 0, 0};
};
} // namespace

TEST_F(TrailEffectors, GravityGizmosArePlacedByTheNodeThenTheEmitMatrix)
{
    oCBasic3dGraphNode oNode;
    oNode.SetTranslation(oCVec3(0, 5, 0));
    // The node is in no graph that would refresh it, so its matrix is computed here before the
    // gizmos read it.
    oNode.RecomputeNow(true);
    oCMatrix4 m4Emit;
    m4Emit.SetTranslationPart(oCVec3(10, 0, 0));
    auto* pPoint = Setting<oC3dTrailEffectorGravityPointSettings>();
    pPoint->m_v3Point = oCVec3(1, 0, 0);
    oCGizmoDrawer oDrawer;
    Runtime(pPoint)->DebugDraw(oDrawer, 0, &oNode, m4Emit);
    ASSERT_EQ(oDrawer.m_vSpheres.size(), 1u);
    // The point (1, 0, 0) plus the emit translation (10, 0, 0) plus the node's (0, 5, 0).
    ExpectNear(oDrawer.m_vSpheres[0].first, oCVec3(11, 5, 0), "marker");
    EXPECT_EQ(oDrawer.m_vSpheres[0].second.m_fX, 0.1f);
    ASSERT_EQ(oDrawer.m_vLines.size(), 3u);
    // The length is twice the sphere's radius of 0.1.
    EXPECT_NEAR((oDrawer.m_vLines[0].second - oDrawer.m_vLines[0].first).Length(), 0.2f, 1e-6f);
    auto* pAxis = Setting<oC3dTrailEffectorGravityAxisSettings>();
    pAxis->m_v3AxisPoint = oCVec3(0, 0, 1);
    pAxis->m_v3AxisDirection = oCVec3(0, 3, 0);
    // The same drawer is used again; arrows have a list of their own, so the sphere and lines from
    // above do not disturb the count.
    Runtime(pAxis)->DebugDraw(oDrawer, 0, &oNode, m4Emit);
    ASSERT_EQ(oDrawer.m_vArrows.size(), 1u);
    ExpectNear(oDrawer.m_vArrows[0].first, oCVec3(10, 5, 1), "arrow start");
    // The arrow ends at its start plus the direction at full length, (10, 5, 1) + (0, 3, 0); the
    // direction is not shortened to a unit.
    ExpectNear(oDrawer.m_vArrows[0].second, oCVec3(10, 8, 1), "arrow end");
    EXPECT_EQ(oDrawer.m_fHead, 0.3f);
    EXPECT_EQ(oDrawer.m_cArrow.m_fR, 1.0f);
}

// --- through the trail effect

namespace
{
class TrailEffectorsInAnEffect : public TrailEffectors
{
protected:
    void SetUp() override
    {
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
        m_pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
        m_pSetting = Setting<oC3dTrailEffectSetting>();
        auto* pEmitter = static_cast<oC3dTrailEmitterPointSettings*>(
            oCreateSerializable(oC3dTrailEmitterPointSettings::GetStaticMetaClass()));
        // A segment length of 0.1 is less than the 0.2 the node moves in a frame, so the trail
        // soon has several nodes to check. The emitter goes to the setting's list and so is not
        // made with Setting.
        pEmitter->m_fSegmentLength = 0.1f;
        m_pSetting->m_oEmitters.AddSettings(pEmitter);
        m_pSetting->m_oMaterial.HoldResource(m_pMaterial.Get());
    }
    void Run(oC3dTrailEffect& a_rEffect, int a_iFrames)
    {
        for (int i = 0; i < a_iFrames; ++i)
        {
            // 0.2 in 0.05 s is 4 units a second, between the default speed thresholds of 1 and 5,
            // so the trail that Start began is not stopped. Here the node moves, not the emitter's
            // offset.
            m_pNode->SetTranslation(m_pNode->GetTranslation() + oCVec3(0.2f, 0, 0));
            EXPECT_TRUE(m_oHost.Run(EffectorFrame(0.05f)));
        }
        (void)a_rEffect;
    }
    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oC3dTrailEffectSetting* m_pSetting = nullptr;
};
} // namespace

TEST_F(TrailEffectorsInAnEffect, ADisabledEffectorIsNotCalledAndAColourRampAfterAConstantWins)
{
    auto* pConstant = static_cast<oC3dTrailEffectorColorConstantSettings*>(
        oCreateSerializable(oC3dTrailEffectorColorConstantSettings::GetStaticMetaClass()));
    pConstant->m_oColor = oCColor(0, 0, 1, 1);
    auto* pFade = static_cast<oC3dTrailEffectorFadeWithAgeSettings*>(
        oCreateSerializable(oC3dTrailEffectorFadeWithAgeSettings::GetStaticMetaClass()));
    // Switched off before the effect applies the setting, as the flag is copied at that point.
    pFade->m_bActive = false;
    m_pSetting->m_oModifiers.AddSettings(pConstant);
    m_pSetting->m_oModifiers.AddSettings(pFade);
    {
        // The effect lives in a block of its own, so it is gone before the setting gets another
        // effector.
        oC3dTrailEffect oEffect;
        oEffect.ApplySettings(m_pSetting);
        oEffect.AttachToNode(m_pNode);
        oEffect.Start(EffectorFrame(0.0f));
        Run(oEffect, 5);
        const oCTrailTank& rTank = oEffect.GetTrailObject().GetTank();
        ASSERT_EQ(rTank.GetTrailCount(), 1u);
        const oSTrail& rTrail = *rTank.GetTrail(0);
        ASSERT_GE(rTrail.m_vNodes.Count(), 2u);
        for (const oSTrailNode& r : rTrail.m_vNodes)
        {
            // New nodes take over the colour of the head, so the constant turns them blue although
            // its Apply writes to no node.
            EXPECT_EQ(r.GetColour()[0], 0.0f);
            EXPECT_EQ(r.GetColour()[2], 1.0f);
        }
        // Five frames of 0.05 s make the trail 0.25 s old, which is where the default fade would
        // put the alpha.
        EXPECT_EQ(rTrail.m_fAlpha, 1.0f) << "the disabled fade did not run (it would give 0.25)";
        oEffect.Stop(true);
        oEffect.Detach();
    }
    // A colour ramp placed after it recolours every node each frame.
    m_pSetting->m_oModifiers.AddSettings(static_cast<oC3dTrailEffectorColorRampSettings*>(
        oCreateSerializable(oC3dTrailEffectorColorRampSettings::GetStaticMetaClass())));
    // The ramp was added last and writes the nodes' colours from their age, so it replaces the
    // blue they got from the head.
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(m_pSetting);
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(EffectorFrame(0.0f));
    Run(oEffect, 5);
    const oSTrail& rTrail = *oEffect.GetTrailObject().GetTank().GetTrail(0);
    ASSERT_GE(rTrail.m_vNodes.Count(), 2u);
    // The last node is the newest and close to age 0, where the ramp is red; the first node is the
    // oldest and has lost the blue as well.
    EXPECT_GT(rTrail.m_vNodes[rTrail.m_vNodes.Count() - 1].GetColour()[0], 0.5f) << "red from the ramp";
    EXPECT_EQ(rTrail.m_vNodes[0].GetColour()[2], 0.0f);
    oEffect.Stop(true);
    oEffect.Detach();
}

TEST_F(TrailEffectorsInAnEffect, EffectsWithOneSeedKickAlikeAndUnseededOnesShareTheSequence)
{
    auto* pRandom = static_cast<oC3dTrailEffectorRandomForceSettings*>(
        oCreateSerializable(oC3dTrailEffectorRandomForceSettings::GetStaticMetaClass()));
    // 0.05 / 0.1 gives each node an even chance of a kick in each frame, so two runs would soon
    // differ if their draws did.
    pRandom->m_fAverageTime = 0.1f;
    pRandom->m_v3ForceSpread = oCVec3(1, 1, 1);
    m_pSetting->m_oModifiers.AddSettings(pRandom);
    m_pSetting->m_uRandomSeed = 5;
    std::vector<std::vector<float>> vvRuns;
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        // Both runs start from the same place and move alike, which leaves the random draws as the
        // thing compared.
        m_pNode->SetTranslation(oCVec3());
        oC3dTrailEffect oEffect;
        oEffect.ApplySettings(m_pSetting);
        oEffect.AttachToNode(m_pNode);
        oEffect.Start(EffectorFrame(0.0f));
        Run(oEffect, 8);
        std::vector<float> v;
        // x is enough: a kick draws z, y and then x, so a shift in the sequence reaches x too.
        for (const oSTrailNode& r : oEffect.GetTrailObject().GetTank().GetTrail(0)->m_vNodes)
            v.push_back(r.GetVelocity().m_fX);
        vvRuns.push_back(v);
        oEffect.Stop(true);
        oEffect.Detach();
    }
    // The floats have to be equal to the last bit, and the number of nodes as well, since the
    // sizes of the vectors are compared too.
    EXPECT_EQ(vvRuns[0], vvRuns[1]);
    // Without a seed the effectors draw from the shared state.
    m_pSetting->m_uRandomSeed = 0;
    oC3dTrailEffect oEffect;
    oEffect.ApplySettings(m_pSetting);
    oEffect.AttachToNode(m_pNode);
    oEffect.Start(EffectorFrame(0.0f));
    // Read after Start, so the change seen below comes from the two frames.
    const uint32_t uBefore = *oI3dTrailEffector::GetSharedRandomState();
    Run(oEffect, 2);
    EXPECT_NE(*oI3dTrailEffector::GetSharedRandomState(), uBefore);
    // The same address, not just an equal number: the effector really draws from the shared state.
    EXPECT_EQ(oEffect.GetEffectors().Get(0)->GetRandomState(), oI3dTrailEffector::GetSharedRandomState());
    oEffect.Stop(true);
    oEffect.Detach();
}

// The reflected fields of every trail effector are the tools' way in: a
// value written there through the fields' own write path that is finite but
// huge, or not finite, leaves every value of every node finite over a long
// life, as a file's value does.
TEST_F(TrailEffectors, HostileValuesWrittenThroughTheFieldsKeepEveryNodeValueFinite)
{
    // Counts the writes, so that a walk that finds no class or no field cannot pass unnoticed.
    uint32_t uWritten = 0;
    for (oIMetaClass* pClass : oEngineClassesBelow(oI3dTrailEffectorSetting::GetStaticMetaClass(), "oC3dTrailEffector"))
    {
        oCTVector<oIMetaField*> vpFields;
        pClass->CollectFields(vpFields, true);
        for (oIMetaField* pField : vpFields)
        {
            // A field that cannot be written gives no way in and is left out.
            if (!pField->IsWritable())
                continue;
            for (float fValue : g_afHostileFieldValues)
            {
                // A new record for each value, so the field under test is the one thing set away
                // from its default and a fault can be traced to it.
                auto* pSetting = static_cast<oI3dTrailEffectorSetting*>(oCreateSerializable(pClass));
                m_vSettings.emplace_back(pSetting);
                oCVariant oCurrent;
                // Read first to learn the field's type, so that the hostile value can be built in
                // that type.
                pField->GetValue(pSetting, oCurrent, -1, 0);
                oCVariant oHostile;
                // A type that takes no such value ends the loop for this field, since the type
                // stays the same for the other values.
                if (!HostileValueOfType(oCurrent.GetType(), fValue, oHostile))
                    break;
                // The constrained write is the path under test; storing into the member directly
                // would skip whatever limits the field applies.
                pField->SetValueConstrained(pSetting, oHostile, -1, 0);
                ++uWritten;
                const std::string sCase = std::string(pClass->GetNameText()) + "." + pField->GetNameText() + " = " +
                                          std::to_string(fValue);
                // Created after the write, since a runtime copies some values when its record is
                // applied.
                oI3dTrailEffector* pEffector = Runtime(pSetting);
                uint32_t uState = 3;
                pEffector->SetRandomState(&uState);
                m_oTank.Clear();
                oSTrail& rTrail = Trail(30.0f);
                NodeAt(rTrail, oCVec3(1, 2, 3), 30.0f);
                NodeAt(rTrail, oCVec3(0, 0, 0), 15.0f);
                // Holds the first value found that is not finite. Once set it ends the loops, so
                // the report names where the trouble began and not what followed from it.
                std::string sFault;
                // A new trail's head takes its first values from the
                // effectors.
                oCTrailEmitPoint oHead;
                pEffector->OnEmitPointStarted(oHead);
                // The raw words are checked instead of named values, so a bad number is found
                // without knowing which value it belongs to.
                for (uint32_t w = 0; w < 20; ++w)
                    if (!std::isfinite(oHead.m_afWords[w]) && sFault.empty())
                        sFault = "head word " + std::to_string(w) + " " + std::to_string(oHead.m_afWords[w]);
                // Two hundred steps of 0.1 s are 20 s, enough for a value that grows with each
                // step to show itself.
                for (int iStep = 0; iStep < 200 && sFault.empty(); ++iStep)
                {
                    Apply(pEffector, 0.1f, Scaled(2.0f));
                    for (uint32_t u = 0; u < rTrail.m_vNodes.Count() && sFault.empty(); ++u)
                    {
                        // Moved by hand, as no effect runs here, so that a huge speed also reaches
                        // the position and comes back through the next step.
                        oSTrailNode& rNode = rTrail.m_vNodes[u];
                        rNode.SetPosition(rNode.GetPosition() + rNode.GetVelocity() * 0.1f);
                        for (uint32_t w = 0; w < 20; ++w)
                            if (!std::isfinite(rNode.m_afWords[w]) && sFault.empty())
                                sFault = "node " + std::to_string(u) + " word " + std::to_string(w) + " " +
                                         std::to_string(rNode.m_afWords[w]) + " at step " + std::to_string(iStep);
                    }
                }
                EXPECT_EQ(sFault, "") << sCase;
            }
        }
    }
    // The walk reached the fields.
    EXPECT_GT(uWritten, 0u);
}
