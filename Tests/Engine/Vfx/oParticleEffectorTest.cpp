#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorApplyParentSpeed.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorDamping.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceField.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForcePosition.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceSpeedNorm.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityAxis.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityPoint.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorMoveToOrigin.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorNoise.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorOrientWithSpeed.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomForce.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSelfRotate.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorWind.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "oEffectorFieldWrites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace oParticleEffectorTest
{
// What the recording effectors saw, in call order.
std::vector<std::string> g_vLog;

// Places its particles at the effect's origin, each with a life of 1 s.
class oCPlainEmitterSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oCPlainEmitterSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
};

class oCPlainEmitter : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oCPlainEmitter);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t Emit(oSParticleEmission&) override { return NoParticle; }
    oCBox3 GetBounds(const oCMatrix4&) const override { return oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)); }
    uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord*) override
    {
        const uint32_t u = a_rContext.m_pHolder->AddParticle();
        if (u == oCParticleTank::NoParticle)
            return u;
        oSParticle& r = *a_rContext.m_pHolder->GetParticle(u);
        SetupParticle(r, a_rContext.m_m4World);
        r.m_v3Position = a_rContext.m_m4World.GetTranslation();
        return u;
    }
};

// Logs "<name> init <id>" and "<name> apply <id> age=<a> fx=<size factor x>
// vx=<speed x>", then sets the size factor x to 5 and adds 1 to the X speed:
// the next effector and the next step show whether the effect reset and
// passed them on.
class oCRecordingEffectorSettings : public oI3dParticleEffectorSetting
{
    oMETA_CLASS_DECLARE(oCRecordingEffectorSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override;
    std::string m_sName = "A";
};

class oCRecordingEffector : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oCRecordingEffector);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    const std::string& Name() const
    {
        return static_cast<const oCRecordingEffectorSettings*>(m_pSettings)->m_sName;
    }
    void InitParticle(oSParticle& a_rParticle) override
    {
        g_vLog.push_back(Name() + " init " + std::to_string(a_rParticle.m_uId));
    }
    void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&) override
    {
        for (uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
        {
            oSParticle& r = a_rStorage.m_pParticles[i];
            char ac[160];
            std::snprintf(ac, sizeof(ac), "%s apply %u age=%g fx=%g vx=%g", Name().c_str(), r.m_uId,
                          double(oParticleAge(r)), double(r.m_v2SizeFactor.m_fX), double(r.m_v3Speed.m_fX));
            g_vLog.push_back(ac);
            r.m_v2SizeFactor.m_fX = 5.0f;
            r.m_v3Speed.m_fX += 1.0f;
        }
    }
};

// A runtime that answers the colour-constant class identifier and keeps the
// colour it is given (the traverser recognises runtimes by that answer).
class oCColorKeeper : public oI3dParticleEffector
{
    oMETA_CLASS_DECLARE(oCColorKeeper);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return m_uAnswer; }
    void Apply(oSParticleStorage&, const oSParticleUpdateContext&) override {}
    void OverrideConstantColor(const oCColor& a_oColor) override { m_oColor = a_oColor; }
    std::uint32_t m_uAnswer = oC3dParticleEffectorConstantColorTraverser::ColorConstantClassId;
    oCColor m_oColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// Saves a float ramp or a curve alone: the bytes an older record stored in
// its place.
class oCValueCarrier : public oISerializable
{
    oMETA_CLASS_DECLARE(oCValueCarrier);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        return m_bRamp ? m_oRamp.Serialize(a_rSerializer) : m_oCurve.Serialize(a_rSerializer);
    }
    bool m_bRamp = true;
    oCFloatRamp m_oRamp;
    oCControlPointCurve m_oCurve;
};

oIMetaClass* oCPlainEmitterSettings::GetRuntimeMetaClass() const
{
    return oCPlainEmitter::GetStaticMetaClass();
}
oIMetaClass* oCRecordingEffectorSettings::GetRuntimeMetaClass() const
{
    return oCRecordingEffector::GetStaticMetaClass();
}
} // namespace oParticleEffectorTest

oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectorTest::oCPlainEmitterSettings, 0x7E5A2261,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectorTest::oCPlainEmitter, 0x7E5A2262, oI3dParticleEmitter,
                                oEMetaRoute::Virtual)
        oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectorTest::oCRecordingEffectorSettings, 0x7E5A2263,
                                    oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
            oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectorTest::oCRecordingEffector, 0x7E5A2264,
                                        oI3dParticleEffector, oEMetaRoute::Virtual)
                oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectorTest::oCColorKeeper, 0x7E5A2265,
                                            oI3dParticleEffector, oEMetaRoute::Virtual)
                    oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectorTest::oCValueCarrier, 0x7E5A2266,
                                                oISerializable, oEMetaRoute::Virtual)

                        namespace oParticleEffectorTest
{
    template <class T> T* Create()
    {
        return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
    }

    struct oSDestroyRecord
    {
        void operator()(oISerializable* p) const { oDestroySerializable(p); }
    };
    template <class T> using oTOwned = std::unique_ptr<T, oSDestroyRecord>;

    oSTime Tick(float a_fDelta, float a_fTotal = 0.0f)
    {
        oSTime o;
        o.m_fDelta = a_fDelta;
        o.m_fTotal = a_fTotal;
        return o;
    }

    // A particle at a place with a speed and a whole life of 1 s left.
    oSParticle MakeParticle(const oCVec3& a_v3Position, const oCVec3& a_v3Speed = oCVec3(),
                            float a_fLife = 1.0f)
    {
        oSParticle o;
        o.m_v3Position = a_v3Position;
        o.m_v3Speed = a_v3Speed;
        o.m_fLife = a_fLife;
        o.m_fLifeTime = 1.0f;
        return o;
    }

    oSParticleUpdateContext Context(float a_fDelta, const oCMatrix4& a_m4World = oCMatrix4())
    {
        oSParticleUpdateContext o;
        o.m_oTime = Tick(a_fDelta);
        o.m_m4World = a_m4World;
        return o;
    }

    oCMatrix4 Scaled(float a_fScale)
    {
        oCMatrix4 m4;
        for (int i = 0; i < 3; ++i)
            m4.At(i, i) = a_fScale;
        return m4;
    }

    // Runs one effector of settings a_pSettings over the particles.
    template <class R>
    void RunEffector(oIRsSettings * a_pSettings, std::vector<oSParticle> & a_rvParticles,
                     const oSParticleUpdateContext& a_rContext, std::uint32_t* a_puState = nullptr)
    {
        R oRuntime;
        oRuntime.ApplySettings(a_pSettings);
        oRuntime.SetRandomState(a_puState);
        oSParticleStorage oStorage{a_rvParticles.data(), std::uint32_t(a_rvParticles.size())};
        oRuntime.Apply(oStorage, a_rContext);
    }

    void ExpectNear(const oCVec3& a_v3Actual, const oCVec3& a_v3Expected, const std::string& a_sWhat)
    {
        EXPECT_NEAR(a_v3Actual.m_fX, a_v3Expected.m_fX, 1e-5f) << a_sWhat;
        EXPECT_NEAR(a_v3Actual.m_fY, a_v3Expected.m_fY, 1e-5f) << a_sWhat;
        EXPECT_NEAR(a_v3Actual.m_fZ, a_v3Expected.m_fZ, 1e-5f) << a_sWhat;
    }

    // The fields of the root record of a binary save (the record runs to the
    // end of the file, after its begin word and class index, before its end
    // word).
    std::vector<uint8_t> RootFields(const std::vector<uint8_t>& a_vBytes)
    {
        const uint32_t uBegin = oCCpntLayoutFile::kBegin;
        for (std::size_t u = a_vBytes.size() - 4; u-- > 0;)
            if (std::memcmp(a_vBytes.data() + u, &uBegin, 4) == 0)
                return std::vector<uint8_t>(a_vBytes.begin() + std::ptrdiff_t(u + 8), a_vBytes.end() - 4);
        ADD_FAILURE() << "no record";
        return {};
    }

    // The stored form of a float ramp with keys (0, a) and (1, b).
    std::vector<uint8_t> RampBytes(float a_fA, float a_fB)
    {
        oCValueCarrier oCarrier;
        oCarrier.m_oRamp.SetKey(0.0f, a_fA);
        oCarrier.m_oRamp.SetKey(1.0f, a_fB);
        return RootFields(oSaveBinary(&oCarrier));
    }

    // The stored form of a curve with keys (0, a) and (1, b).
    std::vector<uint8_t> CurveBytes(float a_fA, float a_fB)
    {
        oCValueCarrier oCarrier;
        oCarrier.m_bRamp = false;
        const oCVec2 av2[2] = {oCVec2(0.0f, a_fA), oCVec2(1.0f, a_fB)};
        oCarrier.m_oCurve.SetFromPoints(av2, 2);
        return RootFields(oSaveBinary(&oCarrier));
    }

    float CurveAt(const oCControlPointCurve& a_rCurve, float a_fX)
    {
        return a_rCurve.Evaluate(a_fX).m_fY;
    }
} // namespace oParticleEffectorTest

using namespace oParticleEffectorTest;

// --- the base: the step order an effect drives

class ParticleEffectorStep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_vLog.clear();
        m_oGraph.SetStepHost(&m_oHost);
        m_pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(m_oGraph.AddNode(m_pNode));
    }
    void TearDown() override { g_vLog.clear(); }

    oC3dParticleEffectSetting* Setting(uint32_t a_uBurst, std::uint32_t a_uSeed = 0)
    {
        auto* pSetting = Create<oC3dParticleEffectSetting>();
        m_vSettings.emplace_back(pSetting);
        auto* pEmitter = Create<oCPlainEmitterSettings>();
        pEmitter->m_uBurst = a_uBurst;
        pEmitter->m_uBurstBias = 0;
        pEmitter->m_oLifeTime.Set(1.0f, 1.0f);
        pEmitter->m_fEmissionRate = 0.0f;
        pSetting->m_oEmitters.AddSettings(pEmitter);
        pSetting->m_uRandomSeed = a_uSeed;
        return pSetting;
    }
    oCRecordingEffectorSettings* Recorder(oC3dParticleEffectSetting* a_pSetting, const char* a_szName,
                                          bool a_bActive)
    {
        auto* p = Create<oCRecordingEffectorSettings>();
        p->m_sName = a_szName;
        p->m_bActive = a_bActive;
        a_pSetting->m_oModifiers.AddSettings(p);
        return p;
    }

    oSScheduler m_oHost;
    oCSceneGraph m_oGraph;
    oCBasic3dGraphNode* m_pNode = nullptr;
    std::vector<oTOwned<oC3dParticleEffectSetting>> m_vSettings;
};

TEST_F(ParticleEffectorStep, NewParticlesAreInitialisedThenEveryEffectorAppliesInGroupOrderAfterTheSizeReset)
{
    oC3dParticleEffectSetting* pSetting = Setting(1);
    Recorder(pSetting, "A", true);
    Recorder(pSetting, "off", false);
    Recorder(pSetting, "B", true);
    oC3dParticleEffect oEffect;
    oEffect.ApplySettings(pSetting);
    oEffect.Attach(m_pNode);
    oEffect.Start(Tick(0.0f));
    ASSERT_EQ(oEffect.GetHolder().GetLiveCount(), 1u);
    const std::string sId = std::to_string(oEffect.GetHolder().GetParticle(0)->m_uId);
    EXPECT_TRUE(m_oHost.Run(Tick(0.5f, 0.5f)));
    EXPECT_TRUE(m_oHost.Run(Tick(0.25f, 0.75f)));
    // Birth: A and B see the new particle once; the inactive one never runs.
    // Step 1: the particle is new (age 0), A sees the reset factor 1, B sees
    // A's factor and speed of the same step. Step 2: aged by the tank only
    // after the effectors (0.5), the factor reset again, the speed kept.
    const std::vector<std::string> vExpected = {
        "A init " + sId,
        "B init " + sId,
        "A apply " + sId + " age=0 fx=1 vx=0",
        "B apply " + sId + " age=0 fx=5 vx=1",
        "A apply " + sId + " age=0.5 fx=1 vx=2",
        "B apply " + sId + " age=0.5 fx=5 vx=3",
    };
    EXPECT_EQ(g_vLog, vExpected);
}

TEST_F(ParticleEffectorStep, ANonCommutingPairGivesAnotherResultWhenSwapped)
{
    // Speed norm 3 then a force field of (0, 0, 2) per second at dt 0.5
    // ends at (3, 0, 1) from a speed (4, 0, 0); the other order at (3, 0, 1)
    // normalised to 3.
    std::vector<oSParticle> vFirst = {MakeParticle(oCVec3(), oCVec3(4, 0, 0))};
    std::vector<oSParticle> vSecond = vFirst;
    oTOwned<oC3dParticleEffectorForceSpeedNormSettings> pNorm(
        Create<oC3dParticleEffectorForceSpeedNormSettings>());
    pNorm->m_fNorm = 3.0f;
    oTOwned<oC3dParticleEffectorForceFieldSettings> pField(Create<oC3dParticleEffectorForceFieldSettings>());
    pField->m_v3ForceDir = oCVec3(0, 0, 2);
    RunEffector<oC3dParticleEffectorForceSpeedNorm>(pNorm.get(), vFirst, Context(0.5f));
    RunEffector<oC3dParticleEffectorForceField>(pField.get(), vFirst, Context(0.5f));
    RunEffector<oC3dParticleEffectorForceField>(pField.get(), vSecond, Context(0.5f));
    RunEffector<oC3dParticleEffectorForceSpeedNorm>(pNorm.get(), vSecond, Context(0.5f));
    ExpectNear(vFirst[0].m_v3Speed, oCVec3(3, 0, 1), "norm, then field");
    const float f = 3.0f / std::sqrt(17.0f);
    ExpectNear(vSecond[0].m_v3Speed, oCVec3(4 * f, 0, f), "field, then norm");
}

TEST_F(ParticleEffectorStep, SeededEffectsDrawTheSameRandomForcesAndOrientations)
{
    auto RunSeeded = [&](std::uint32_t a_uSeed)
    {
        oC3dParticleEffectSetting* pSetting = Setting(8, a_uSeed);
        auto* pForce = Create<oC3dParticleEffectorRandomForceSettings>();
        pForce->m_fAverageTime = 0.1f;
        pForce->m_v3Force = oCVec3(1, 2, 3);
        pForce->m_v3ForceBias = oCVec3(1, 1, 1);
        pSetting->m_oModifiers.AddSettings(pForce);
        auto* pOrient = Create<oC3dParticleEffectorRandomOrientSettings>();
        pOrient->m_v3AngleMax = oCVec3(3, 3, 3);
        pOrient->m_bOnStartOnly = false;
        pSetting->m_oModifiers.AddSettings(pOrient);
        auto pEffect = std::make_unique<oC3dParticleEffect>();
        pEffect->ApplySettings(pSetting);
        pEffect->Attach(m_pNode);
        pEffect->Start(Tick(0.0f));
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(m_oHost.Run(Tick(0.05f, 0.05f * float(i + 1))));
        std::vector<float> v;
        for (uint32_t u = 0; u < pEffect->GetHolder().GetLiveCount(); ++u)
        {
            const oSParticle& r = *pEffect->GetHolder().GetParticle(u);
            for (float f :
                 {r.m_v3Speed.m_fX, r.m_v3Speed.m_fY, r.m_v3Speed.m_fZ, r.m_v3AxisY.m_fX, r.m_v3AxisZ.m_fY})
                v.push_back(f);
        }
        pEffect->Detach();
        return v;
    };
    const std::vector<float> vFirst = RunSeeded(77);
    ASSERT_EQ(vFirst.size(), 40u);
    // Another effect drawing from the shared state in between changes nothing.
    RunSeeded(0);
    EXPECT_EQ(RunSeeded(77), vFirst);
    EXPECT_NE(RunSeeded(78), vFirst);
}

TEST(ParticleEffectorBase, AgeSubsetAndTheColourTraverser)
{
    // Age: new 0, half way 0.5, a life time of 0 counts as at its end.
    EXPECT_EQ(oParticleAge(MakeParticle(oCVec3(), oCVec3(), 1.0f)), 0.0f);
    EXPECT_EQ(oParticleAge(MakeParticle(oCVec3(), oCVec3(), 0.5f)), 0.5f);
    oSParticle oNoLife = MakeParticle(oCVec3(), oCVec3(), 0.0f);
    oNoLife.m_fLifeTime = 0.0f;
    EXPECT_EQ(oParticleAge(oNoLife), 1.0f);

    // 1 of every 4: identifiers 0, 4, 8, 12; a modulo of 0 selects nothing
    // (no division by zero).
    struct oSCase
    {
        std::uint32_t m_uCount, m_uModulo;
        std::vector<std::uint32_t> m_vSelected;
    };
    const oSCase aCases[] = {
        {1, 4, {0, 4, 8, 12}}, {3, 4, {0, 1, 2, 4, 5, 6, 8, 9, 10, 12}}, {1, 0, {}}, {5, 0, {}}};
    for (const oSCase& r : aCases)
    {
        std::vector<std::uint32_t> vSelected;
        for (std::uint32_t u = 0; u < 13; ++u)
            if (oParticleInIdSubset(u, r.m_uCount, r.m_uModulo))
                vSelected.push_back(u);
        EXPECT_EQ(vSelected, r.m_vSelected) << r.m_uCount << " of " << r.m_uModulo;
    }

    oCColorKeeper oConstant;
    oCColorKeeper oOther;
    oOther.m_uAnswer = 0x1234;
    oC3dParticleEffectorConstantColorTraverser oTraverser(oCColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(oTraverser.Visit(&oConstant));
    EXPECT_TRUE(oTraverser.Visit(&oOther));
    EXPECT_EQ(oConstant.m_oColor, oCColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(oOther.m_oColor, oCColor(0.0f, 0.0f, 0.0f, 0.0f));
}

// --- forces and motion

TEST(ParticleForceEffectors, GravityPullsTowardsThePointOrAcrossTheAxis)
{
    struct oSCase
    {
        const char* m_szWhat;
        bool m_bAxis;
        oCMatrix4 m_m4World;
        oCVec3 m_v3Position;
        oCVec3 m_v3Speed; // after one step of dt 0.5, factor 2, curve 1
    };
    const oSCase aCases[] = {
        {"point: 1.0 of X speed lost", false, oCMatrix4(), oCVec3(3, 0, 0), oCVec3(-1, 0, 0)},
        {"point: on the point, along -Z", false, oCMatrix4(), oCVec3(0, 0, 0), oCVec3(0, 0, -1)},
        {"point: a placement scaled by 2 pulls twice", false, Scaled(2.0f), oCVec3(3, 0, 0),
         oCVec3(-2, 0, 0)},
        {"point: the pull does not weaken with distance", false, oCMatrix4(), oCVec3(0, 300, 0),
         oCVec3(0, -1, 0)},
        {"axis Y: only across it", true, oCMatrix4(), oCVec3(0, 5, 2), oCVec3(0, 0, -1)},
        {"axis Y: on the axis, along -Z", true, oCMatrix4(), oCVec3(0, 5, 0), oCVec3(0, 0, -1)},
    };
    for (const oSCase& r : aCases)
    {
        std::vector<oSParticle> v = {MakeParticle(r.m_v3Position)};
        if (r.m_bAxis)
        {
            oTOwned<oC3dParticleEffectorGravityAxisSettings> p(
                Create<oC3dParticleEffectorGravityAxisSettings>());
            p->m_fForceFactor = 2.0f;
            RunEffector<oC3dParticleEffectorGravityAxis>(p.get(), v, Context(0.5f, r.m_m4World));
        }
        else
        {
            oTOwned<oC3dParticleEffectorGravityPointSettings> p(
                Create<oC3dParticleEffectorGravityPointSettings>());
            p->m_fForceFactor = 2.0f;
            RunEffector<oC3dParticleEffectorGravityPoint>(p.get(), v, Context(0.5f, r.m_m4World));
        }
        ExpectNear(v[0].m_v3Speed, r.m_v3Speed, r.m_szWhat);
    }

    // The curve is read at the particle's age; the target replaces the point.
    oTOwned<oC3dParticleEffectorGravityPointSettings> p(Create<oC3dParticleEffectorGravityPointSettings>());
    const oCVec2 av2[2] = {oCVec2(0, 0), oCVec2(1, 4)};
    p->m_oForceOverTime.SetFromPoints(av2, 2);
    p->m_bUseTargetPosition = true;
    std::vector<oSParticle> v = {MakeParticle(oCVec3(0, 0, 0), oCVec3(), 0.5f)};
    oSParticleUpdateContext oContext = Context(1.0f);
    oContext.m_v3TargetPosition = oCVec3(0, 10, 0);
    RunEffector<oC3dParticleEffectorGravityPoint>(p.get(), v, oContext);
    ExpectNear(v[0].m_v3Speed, oCVec3(0, 2, 0), "curve 2 at age 0.5, towards the target");
}

TEST(ParticleForceEffectors, PinnedParticlesStayAliveOnlyWithoutHealing)
{
    for (bool bHeal : {false, true})
    {
        oTOwned<oC3dParticleEffectorForcePositionSettings> p(
            Create<oC3dParticleEffectorForcePositionSettings>());
        p->m_bHealWhileUpdated = bHeal;
        p->m_v3PointPosition = oCVec3(1, 2, 3);
        oCMatrix4 m4World;
        m4World.SetTranslation(oCVec3(10, 0, 0));
        oCPartHolder3dObject oHolder;
        const uint32_t u = oHolder.AddParticle();
        ASSERT_NE(u, oCParticleTank::NoParticle);
        *oHolder.GetParticle(u) = MakeParticle(oCVec3(), oCVec3(0, 0, 1), 0.3f);
        oC3dParticleEffectorForcePosition oRuntime;
        oRuntime.ApplySettings(p.get());
        for (int i = 0; i < 5 && oHolder.GetLiveCount(); ++i)
        {
            oSParticleStorage oStorage{oHolder.GetTank().GetParticles(), oHolder.GetLiveCount()};
            oRuntime.Apply(oStorage, Context(0.1f, m4World));
            ExpectNear(oHolder.GetParticle(0)->m_v3Position, oCVec3(11, 2, 3), "pinned");
            oHolder.GetTank().Update(0.1f);
        }
        EXPECT_EQ(oHolder.GetLiveCount(), bHeal ? 0u : 1u) << bHeal;
    }
}

TEST(ParticleForceEffectors, FieldNormDampingNoiseAndOriginChangeWhatTheySay)
{
    // Force field, plain and in the effect's frame.
    oCMatrix4 m4Turned; // X becomes Y
    m4Turned.At(0, 0) = 0.0f;
    m4Turned.At(0, 1) = 1.0f;
    m4Turned.At(1, 0) = -1.0f;
    m4Turned.At(1, 1) = 0.0f;
    for (bool bRelative : {false, true})
    {
        oTOwned<oC3dParticleEffectorForceFieldSettings> p(Create<oC3dParticleEffectorForceFieldSettings>());
        p->UiSetForceDir(oCVec3(2, 0, 0));
        p->m_bRelativeToEmitMatrix = bRelative;
        std::vector<oSParticle> v = {MakeParticle(oCVec3(), oCVec3(0, 0, 1))};
        RunEffector<oC3dParticleEffectorForceField>(p.get(), v, Context(0.5f, m4Turned));
        ExpectNear(v[0].m_v3Speed, bRelative ? oCVec3(0, 1, 1) : oCVec3(1, 0, 1), "field");
    }

    // Speed norm 3: a resting particle goes along +Z.
    {
        oTOwned<oC3dParticleEffectorForceSpeedNormSettings> p(
            Create<oC3dParticleEffectorForceSpeedNormSettings>());
        p->m_fNorm = 3.0f;
        std::vector<oSParticle> v = {MakeParticle(oCVec3()), MakeParticle(oCVec3(), oCVec3(4, 0, 0))};
        RunEffector<oC3dParticleEffectorForceSpeedNorm>(p.get(), v, Context(0.5f));
        ExpectNear(v[0].m_v3Speed, oCVec3(0, 0, 3), "norm at rest");
        ExpectNear(v[1].m_v3Speed, oCVec3(3, 0, 0), "norm");
    }

    // Damping: curve 2 at dt 0.5 stops the chosen components; curve 0.5
    // keeps three quarters; an axis left out keeps its speed.
    struct oSDamp
    {
        float m_fCurve;
        bool m_bApplyY;
        oCVec3 m_v3Speed;
    };
    for (const oSDamp& r : {oSDamp{2.0f, true, oCVec3(0, 0, 0)}, oSDamp{2.0f, false, oCVec3(0, 4, 0)},
                            oSDamp{0.5f, true, oCVec3(3, 3, 3)}, oSDamp{0.0f, true, oCVec3(4, 4, 4)}})
    {
        oTOwned<oC3dParticleEffectorDampingSettings> p(Create<oC3dParticleEffectorDampingSettings>());
        oI3dParticleEffectorSetting::SetFlatCurve(p->m_oForceOverTime, r.m_fCurve);
        p->m_bApplyY = r.m_bApplyY;
        std::vector<oSParticle> v = {MakeParticle(oCVec3(), oCVec3(4, 4, 4))};
        RunEffector<oC3dParticleEffectorDamping>(p.get(), v, Context(0.5f));
        ExpectNear(v[0].m_v3Speed, r.m_v3Speed, "damping " + std::to_string(r.m_fCurve));
    }

    // Noise: strength 0 moves nothing; strength 1 moves the position, not the speed.
    for (float fStrength : {0.0f, 1.0f})
    {
        oTOwned<oC3dParticleEffectorNoiseSettings> p(Create<oC3dParticleEffectorNoiseSettings>());
        p->m_fStrength = fStrength;
        std::vector<oSParticle> v = {MakeParticle(oCVec3(0.3f, 0.7f, 1.1f), oCVec3(1, 0, 0))};
        RunEffector<oC3dParticleEffectorNoise>(p.get(), v, Context(0.5f));
        const float fMoved = (v[0].m_v3Position - oCVec3(0.3f, 0.7f, 1.1f)).Length();
        if (fStrength == 0.0f)
            EXPECT_EQ(fMoved, 0.0f);
        else
            EXPECT_GT(fMoved, 1e-4f);
        EXPECT_EQ(v[0].m_v3Speed, oCVec3(1, 0, 0));
    }

    // Move to origin: (0, 0, 0) until the origin is set from a matrix.
    {
        oTOwned<oC3dParticleEffectorMoveToOriginSettings> p(
            Create<oC3dParticleEffectorMoveToOriginSettings>());
        oC3dParticleEffectorMoveToOrigin oRuntime;
        oRuntime.ApplySettings(p.get());
        std::vector<oSParticle> v = {MakeParticle(oCVec3(5, 5, 5))};
        oSParticleStorage oStorage{v.data(), 1};
        oRuntime.Apply(oStorage, Context(0.1f));
        EXPECT_EQ(v[0].m_v3Position, oCVec3(0, 0, 0));
        oCMatrix4 m4;
        m4.SetTranslation(oCVec3(1, 2, 3));
        oRuntime.SetOrigin(m4);
        oRuntime.Apply(oStorage, Context(0.1f));
        EXPECT_EQ(v[0].m_v3Position, oCVec3(1, 2, 3));
    }
}

TEST(ParticleForceEffectors, RandomForceKicksAtItsRateAndNeverOverflowsItsThreshold)
{
    struct oSCase
    {
        float m_fDelta, m_fAverage;
        std::uint32_t m_uThreshold;
    };
    const oSCase aCases[] = {
        {0.5f, 1.0f, 16383}, {1.0f, 1.0f, 32767},   // equal: only a draw of 32767 misses
        {2.0f, 1.0f, 32768}, {1.0f, 1e-30f, 32768}, // past the average time: every draw
        {0.1f, 0.0f, 32768}, {0.1f, -1.0f, 32768},  // no positive average time: every draw
        {0.0f, 1.0f, 0},     {-1.0f, 1.0f, 0},
    };
    for (const oSCase& r : aCases)
        EXPECT_EQ(oC3dParticleEffectorRandomForce::KickThreshold(r.m_fDelta, r.m_fAverage), r.m_uThreshold)
            << r.m_fDelta << " / " << r.m_fAverage;

    // Kicked particles get force ± bias (z, y, x draws, then the turn); with
    // no bias the kick is exact. dt above the average time kicks all.
    for (float fAverage : {0.25f, 0.0f})
    {
        oTOwned<oC3dParticleEffectorRandomForceSettings> p(Create<oC3dParticleEffectorRandomForceSettings>());
        p->m_fAverageTime = fAverage;
        p->m_v3Force = oCVec3(1, 2, 3);
        p->m_fRotationSpeed = 0.5f;
        std::vector<oSParticle> v(64, MakeParticle(oCVec3()));
        std::uint32_t uState = 1;
        RunEffector<oC3dParticleEffectorRandomForce>(p.get(), v, Context(0.5f), &uState);
        for (const oSParticle& rParticle : v)
        {
            ExpectNear(rParticle.m_v3Speed, oCVec3(1, 2, 3), "kicked");
            EXPECT_EQ(rParticle.m_fAngleSpeed, 0.5f);
        }
        // Five draws per particle.
        std::uint32_t uExpected = 1;
        for (int i = 0; i < 64 * 5; ++i)
            uExpected = uExpected * 214013u + 2531011u;
        EXPECT_EQ(uState, uExpected);
    }

    // At dt / average 0.25 about a quarter of the particles are kicked; the
    // bias is kept within its range; the setter keeps it at least 0.
    oTOwned<oC3dParticleEffectorRandomForceSettings> p(Create<oC3dParticleEffectorRandomForceSettings>());
    p->m_fAverageTime = 1.0f;
    p->_UiSetForceBias(oCVec3(1, -1, 0));
    EXPECT_EQ(p->_UiGetForceBias(), oCVec3(1, 0, 0));
    std::vector<oSParticle> v(4000, MakeParticle(oCVec3()));
    std::uint32_t uState = 5;
    RunEffector<oC3dParticleEffectorRandomForce>(p.get(), v, Context(0.25f), &uState);
    int iKicked = 0;
    for (const oSParticle& r : v)
        if (r.m_v3Speed.m_fX != 0.0f)
        {
            ++iKicked;
            EXPECT_LE(std::fabs(r.m_v3Speed.m_fX), 1.0f);
            EXPECT_EQ(r.m_v3Speed.m_fY, 0.0f);
        }
    EXPECT_GT(iKicked, 850);
    EXPECT_LT(iKicked, 1150);
}

TEST(ParticleForceEffectors, WindFollowsTheScenesWeatherAndNeedsIt)
{
    oTOwned<oC3dParticleEffectorWindSettings> p(Create<oC3dParticleEffectorWindSettings>());
    p->m_fFactor = 2.0f;
    oCGameScene oScene;
    oCWeatherSceneContext oWeather;
    oWeather.m_bWindEnabled = true;
    oWeather.m_v3WindDirection = oCVec3(3, 0, 0);
    oWeather.m_fWindForce = 0.5f;
    oWeather.m_fWindFrequency = 1.0f;
    struct oSCase
    {
        const char* m_szWhat;
        bool m_bScene, m_bContext, m_bEnabled;
        oCVec3 m_v3Direction;
        oCVec3 m_v3Position; // from (0, 0, 0) at total time 0
    };
    // Direction X at (0, 0, 0), phase 0: wx = ((sin 0 + 1) / 2 + (sin 0 + 1) / 2) / 2 = 0.5, times 1
    // (normalised) x force 0.5 x factor 2.
    const oSCase aCases[] = {
        {"no scene", false, true, true, oCVec3(3, 0, 0), oCVec3()},
        {"no weather", true, false, true, oCVec3(3, 0, 0), oCVec3()},
        {"calm", true, true, false, oCVec3(3, 0, 0), oCVec3()},
        {"height only moves nothing", true, true, true, oCVec3(0, 1, 0), oCVec3()},
        {"along X", true, true, true, oCVec3(3, 0, 0), oCVec3(0.5f, 0, 0)},
        {"along Z", true, true, true, oCVec3(0, 0, 1), oCVec3(0, 0, 1)},
    };
    for (const oSCase& r : aCases)
    {
        if (r.m_bContext)
            ASSERT_TRUE(oScene.AddContext(&oWeather));
        oWeather.m_bWindEnabled = r.m_bEnabled;
        oWeather.m_v3WindDirection = r.m_v3Direction;
        std::vector<oSParticle> v = {MakeParticle(oCVec3())};
        oSParticleUpdateContext oContext = Context(0.1f);
        oContext.m_pScene = r.m_bScene ? &oScene : nullptr;
        RunEffector<oC3dParticleEffectorWind>(p.get(), v, oContext);
        ExpectNear(v[0].m_v3Position, r.m_v3Position, r.m_szWhat);
        if (r.m_bContext)
            oScene.RemoveContext(&oWeather);
    }
}

// Values a damaged file may hold that are finite but overflow what the
// effectors compute (a force of 1e30 times a curve of 1e30 is infinite at
// once): past +/- 1e7 the record is refused; at the bound, many steps keep
// every speed, position and turn finite.
TEST(ParticleForceEffectors, StoredValuesPastTheBoundAreRefusedAndValuesAtItStayFinite)
{
    using Point = oC3dParticleEffectorGravityPointSettings;
    using Axis = oC3dParticleEffectorGravityAxisSettings;
    using Field = oC3dParticleEffectorForceFieldSettings;
    using Random = oC3dParticleEffectorRandomForceSettings;
    using Damping = oC3dParticleEffectorDampingSettings;
    using Norm = oC3dParticleEffectorForceSpeedNormSettings;
    using Noise = oC3dParticleEffectorNoiseSettings;
    using Parent = oC3dParticleEffectorApplyParentSpeedSettings;
    using Rotate = oC3dParticleEffectorSelfRotateSettings;
    struct oSHostile
    {
        const char* m_szWhat;
        oIMetaClass* m_pClass;
        std::function<void(oISerializable&, float)> m_fnSet;
    };
    const oSHostile aRows[] = {
        {"gravity point factor", Point::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Point&>(o).m_fForceFactor = f; }},
        {"gravity point curve", Point::GetStaticMetaClass(), [](oISerializable& o, float f)
         { oI3dParticleEffectorSetting::SetFlatCurve(static_cast<Point&>(o).m_oForceOverTime, f); }},
        {"gravity point place", Point::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Point&>(o).m_v3PointPosition = oCVec3(f, 0, 0); }},
        {"gravity axis factor and curve", Axis::GetStaticMetaClass(),
         [](oISerializable& o, float f)
         {
             static_cast<Axis&>(o).m_fForceFactor = f;
             oI3dParticleEffectorSetting::SetFlatCurve(static_cast<Axis&>(o).m_oForceOverTime, f);
         }},
        {"gravity axis axis", Axis::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Axis&>(o).m_v3Axis = oCVec3(0, f, 0); }},
        {"force field", Field::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Field&>(o).m_v3ForceDir = oCVec3(f, -f, f); }},
        {"random force and bias", Random::GetStaticMetaClass(),
         [](oISerializable& o, float f)
         {
             auto& r = static_cast<Random&>(o);
             r.m_fAverageTime = 0.1f;
             r.m_v3Force = oCVec3(f, f, f);
             r.m_v3ForceBias = oCVec3(std::fabs(f), std::fabs(f), std::fabs(f));
         }},
        {"random turn and bias", Random::GetStaticMetaClass(),
         [](oISerializable& o, float f)
         {
             auto& r = static_cast<Random&>(o);
             r.m_fAverageTime = 0.1f;
             r.m_fRotationSpeed = f;
             r.m_fRotationSpeedBias = std::fabs(f);
         }},
        {"damping curve", Damping::GetStaticMetaClass(), [](oISerializable& o, float f)
         { oI3dParticleEffectorSetting::SetFlatCurve(static_cast<Damping&>(o).m_oForceOverTime, f); }},
        {"speed norm", Norm::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Norm&>(o).m_fNorm = f; }},
        {"noise strength", Noise::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Noise&>(o).m_fStrength = f; }},
        {"parent speed factor", Parent::GetStaticMetaClass(),
         [](oISerializable& o, float f) { static_cast<Parent&>(o).m_fFactor = f; }},
        {"self rotation", Rotate::GetStaticMetaClass(),
         [](oISerializable& o, float f)
         {
             static_cast<Rotate&>(o).m_fSpeed = f;
             static_cast<Rotate&>(o).m_fAcceleration = f;
         }},
    };
    oSParticle oParent = MakeParticle(oCVec3(), oCVec3(3e4f, -3e4f, 3e4f));
    // A record is saved with a marker value (no record past the bound is
    // saved), then the marker's bytes are replaced by the hostile value.
    const float fMarker = 1234567.0f;
    for (const oSHostile& r : aRows)
    {
        oTOwned<oISerializable> pMarked(oCreateSerializable(r.m_pClass));
        r.m_fnSet(*pMarked, fMarker);
        const std::vector<uint8_t> vMarked = oSaveBinary(pMarked.get());
        {
            oTOwned<oISerializable> pRead(oCreateSerializable(r.m_pClass));
            ASSERT_TRUE(oLoadBinary(vMarked, pRead.get())) << r.m_szWhat;
        }
        for (float fValue : {1e30f, -3e38f, 3.4028235e38f, 1.0000001e7f, -2e7f})
        {
            std::vector<uint8_t> vHostile = vMarked;
            ASSERT_GT(oReplaceFloatBytes(vHostile, fMarker, fValue), 0) << r.m_szWhat;
            oTOwned<oISerializable> pRead(oCreateSerializable(r.m_pClass));
            EXPECT_FALSE(oLoadBinary(vHostile, pRead.get())) << r.m_szWhat << " " << fValue;
        }
        for (float fValue : {1e7f, -1e7f})
        {
            oTOwned<oISerializable> pBound(oCreateSerializable(r.m_pClass));
            r.m_fnSet(*pBound, fValue);
            oTOwned<oISerializable> pRead(oCreateSerializable(r.m_pClass));
            ASSERT_TRUE(oLoadBinary(oSaveBinary(pBound.get()), pRead.get())) << r.m_szWhat << " " << fValue;
            auto* pSetting = static_cast<oI3dParticleEffectorSetting*>(pRead.get());
            auto* pEffector = static_cast<oI3dParticleEffector*>(pSetting->CreateRuntime());
            ASSERT_NE(pEffector, nullptr) << r.m_szWhat;
            std::uint32_t uState = 7;
            pEffector->SetRandomState(&uState);
            std::vector<oSParticle> v = {MakeParticle(oCVec3(1, 2, 3), oCVec3(2, -1, 0.5f)),
                                         MakeParticle(oCVec3(), oCVec3(), 0.5f)};
            oSParticleUpdateContext oContext = Context(0.1f, Scaled(2.0f));
            oContext.m_pParentParticle = &oParent;
            oSParticleStorage oStorage{v.data(), std::uint32_t(v.size())};
            // Two hundred steps at ten a second: a life of 20 s.
            bool bFinite = true;
            for (int iStep = 0; iStep < 200 && bFinite; ++iStep)
            {
                pEffector->Apply(oStorage, oContext);
                for (oSParticle& rParticle : v)
                {
                    rParticle.m_v3Position += rParticle.m_v3Speed * 0.1f;
                    rParticle.m_fAngle += rParticle.m_fAngleSpeed * 0.1f;
                    for (float f : {rParticle.m_v3Speed.m_fX, rParticle.m_v3Speed.m_fY, rParticle.m_v3Speed.m_fZ,
                                    rParticle.m_v3Position.m_fX, rParticle.m_v3Position.m_fY,
                                    rParticle.m_v3Position.m_fZ, rParticle.m_fAngle, rParticle.m_fAngleSpeed})
                        bFinite = bFinite && std::isfinite(f);
                }
                EXPECT_TRUE(bFinite) << r.m_szWhat << " " << fValue << " at step " << iStep << ": speed "
                                     << v[0].m_v3Speed.m_fX << ", position " << v[0].m_v3Position.m_fX;
            }
            oDestroyRsRuntime(pEffector);
        }
    }
}

// Damping slows and never speeds up: a negative curve value left the speed
// growing by a factor at every step, infinite within a long life.
TEST(ParticleForceEffectors, NegativeDampingNeverSpeedsAParticleUp)
{
    for (float fCurve : {-0.5f, -10.0f, -1e7f})
    {
        oTOwned<oC3dParticleEffectorDampingSettings> p(Create<oC3dParticleEffectorDampingSettings>());
        oI3dParticleEffectorSetting::SetFlatCurve(p->m_oForceOverTime, fCurve);
        p->m_bApplyX = p->m_bApplyY = p->m_bApplyZ = true;
        std::vector<oSParticle> v = {MakeParticle(oCVec3(), oCVec3(4, -4, 4))};
        for (int iStep = 0; iStep < 1200; ++iStep)
            RunEffector<oC3dParticleEffectorDamping>(p.get(), v, Context(1.0f / 60.0f));
        ExpectNear(v[0].m_v3Speed, oCVec3(4, -4, 4), "damping " + std::to_string(fCurve));
    }
}

// The setters keep what they store within the bound, so a record they
// changed saves a file that loads again.
TEST(ParticleForceEffectors, SettersHoldTheirValuesToTheBound)
{
    oTOwned<oC3dParticleEffectorForceFieldSettings> pField(Create<oC3dParticleEffectorForceFieldSettings>());
    pField->UiSetForceDir(oCVec3(1e30f, -3e38f, std::nanf("")));
    EXPECT_EQ(pField->GetForceDir(), oCVec3(1e7f, -1e7f, 0.0f));
    oTOwned<oC3dParticleEffectorRandomForceSettings> pRandom(Create<oC3dParticleEffectorRandomForceSettings>());
    pRandom->_UiSetForceBias(oCVec3(1e30f, -5.0f, 2.0f));
    EXPECT_EQ(pRandom->_UiGetForceBias(), oCVec3(1e7f, 0.0f, 2.0f));
    oTOwned<oC3dParticleEffectorSelfRotateSettings> pRotate(Create<oC3dParticleEffectorSelfRotateSettings>());
    pRotate->UiSetSpeed(-1e30f);
    pRotate->UiSetAcceleration(3e38f);
    EXPECT_EQ(pRotate->GetSpeed(), -1e7f);
    EXPECT_EQ(pRotate->GetAcceleration(), 1e7f);
    for (oISerializable* p : {static_cast<oISerializable*>(pField.get()), static_cast<oISerializable*>(pRandom.get()),
                              static_cast<oISerializable*>(pRotate.get())})
    {
        oTOwned<oISerializable> pRead(oCreateSerializable(p->GetMetaClass()));
        EXPECT_TRUE(oLoadBinary(oSaveBinary(p), pRead.get()));
    }
}

TEST(ParticleForceEffectors, ParentSpeedReachesOnlyNewParticlesAndOnlyWithAParent)
{
    oSParticle oParent = MakeParticle(oCVec3(), oCVec3(0, 4, 0));
    for (bool bAdd : {false, true})
    {
        oTOwned<oC3dParticleEffectorApplyParentSpeedSettings> p(
            Create<oC3dParticleEffectorApplyParentSpeedSettings>());
        p->m_bAdd = bAdd;
        p->m_fFactor = 0.5f;
        std::vector<oSParticle> v = {MakeParticle(oCVec3(), oCVec3(1, 0, 0)),
                                     MakeParticle(oCVec3(), oCVec3(1, 0, 0), 0.5f)};
        oSParticleUpdateContext oContext = Context(0.1f);
        RunEffector<oC3dParticleEffectorApplyParentSpeed>(p.get(), v, oContext);
        EXPECT_EQ(v[0].m_v3Speed, oCVec3(1, 0, 0)) << "no parent";
        oContext.m_pParentParticle = &oParent;
        RunEffector<oC3dParticleEffectorApplyParentSpeed>(p.get(), v, oContext);
        EXPECT_EQ(v[0].m_v3Speed, bAdd ? oCVec3(1, 2, 0) : oCVec3(0, 2, 0)) << bAdd;
        EXPECT_EQ(v[1].m_v3Speed, oCVec3(1, 0, 0)) << "an older particle";
    }
}

// --- orientation and rotation

TEST(ParticleOrientEffectors, ForcedAndRandomOrientationsGiveTheirAxes)
{
    struct oSCase
    {
        const char* m_szWhat;
        oCQuaternion m_q;
        oCMatrix4 m_m4World;
        oCVec3 m_v3AxisY, m_v3AxisZ;
    };
    oCMatrix4 m4Turned; // X becomes Y, Y becomes -X
    m4Turned.At(0, 0) = 0.0f;
    m4Turned.At(0, 1) = 1.0f;
    m4Turned.At(1, 0) = -1.0f;
    m4Turned.At(1, 1) = 0.0f;
    const float fHalf = std::sqrt(0.5f);
    const oSCase aCases[] = {
        {"identity", oCQuaternion(), oCMatrix4(), oCVec3(0, 1, 0), oCVec3(0, 0, 1)},
        {"a quarter turn about X", oCQuaternion(fHalf, 0, 0, fHalf), oCMatrix4(), oCVec3(0, 0, 1),
         oCVec3(0, -1, 0)},
        {"identity in a turned frame", oCQuaternion(), m4Turned, oCVec3(-1, 0, 0), oCVec3(0, 0, 1)},
    };
    for (const oSCase& r : aCases)
    {
        oTOwned<oC3dParticleEffectorForceOrientSettings> p(Create<oC3dParticleEffectorForceOrientSettings>());
        p->UiSetOrientation(r.m_q);
        std::vector<oSParticle> v = {MakeParticle(oCVec3()), MakeParticle(oCVec3(), oCVec3(), 0.5f)};
        RunEffector<oC3dParticleEffectorForceOrient>(p.get(), v, Context(0.1f, r.m_m4World));
        for (const oSParticle& rParticle : v)
        {
            ExpectNear(rParticle.m_v3AxisY, r.m_v3AxisY, r.m_szWhat);
            ExpectNear(rParticle.m_v3AxisZ, r.m_v3AxisZ, r.m_szWhat);
        }
    }

    // Start only: the older particle keeps its axes.
    oTOwned<oC3dParticleEffectorForceOrientSettings> pStart(
        Create<oC3dParticleEffectorForceOrientSettings>());
    pStart->m_bOnStartOnly = true;
    std::vector<oSParticle> v = {MakeParticle(oCVec3()), MakeParticle(oCVec3(), oCVec3(), 0.5f)};
    RunEffector<oC3dParticleEffectorForceOrient>(pStart.get(), v, Context(0.1f));
    EXPECT_EQ(v[0].m_v3AxisZ, oCVec3(0, 0, 1));
    EXPECT_EQ(v[1].m_v3AxisZ, oCVec3(0, 0, 0));

    // Random: (0, 0, 0) to (0, 0, 0) gives Z = -X and Y; a minimum above
    // the maximum always gives the minimum: π/2 about Z turns X to Y.
    struct oSRandom
    {
        oCVec3 m_v3Min, m_v3Max;
        oCVec3 m_v3AxisY, m_v3AxisZ;
    };
    const float fPi = 3.14159265f;
    for (const oSRandom& r :
         {oSRandom{oCVec3(), oCVec3(), oCVec3(0, 1, 0), oCVec3(-1, 0, 0)},
          oSRandom{oCVec3(0, 0, fPi / 2), oCVec3(0, 0, -1), oCVec3(-1, 0, 0), oCVec3(0, -1, 0)},
          oSRandom{oCVec3(fPi / 2, 0, 0), oCVec3(0, 0, 0), oCVec3(0, 0, 1), oCVec3(-1, 0, 0)}})
    {
        oTOwned<oC3dParticleEffectorRandomOrientSettings> p(
            Create<oC3dParticleEffectorRandomOrientSettings>());
        p->m_v3AngleMin = r.m_v3Min;
        p->m_v3AngleMax = r.m_v3Max;
        std::vector<oSParticle> vRandom = {MakeParticle(oCVec3()), MakeParticle(oCVec3(), oCVec3(), 0.5f)};
        std::uint32_t uState = 1;
        RunEffector<oC3dParticleEffectorRandomOrient>(p.get(), vRandom, Context(0.1f), &uState);
        ExpectNear(vRandom[0].m_v3AxisY, r.m_v3AxisY, "random Y");
        ExpectNear(vRandom[0].m_v3AxisZ, r.m_v3AxisZ, "random Z");
        EXPECT_EQ(vRandom[1].m_v3AxisZ, oCVec3(0, 0, 0)) << "start only: the older particle is left";
        EXPECT_EQ(uState, 1u * 214013u * 214013u * 214013u + 2531011u * (214013u * 214013u + 214013u + 1u))
            << "three draws for the one new particle";
    }

    // Random ranges: each draw lands within them and gives unit axes.
    oTOwned<oC3dParticleEffectorRandomOrientSettings> p(Create<oC3dParticleEffectorRandomOrientSettings>());
    p->m_v3AngleMax = oCVec3(fPi, fPi, fPi);
    p->m_bOnStartOnly = false;
    std::vector<oSParticle> vMany(50, MakeParticle(oCVec3(), oCVec3(), 0.5f));
    RunEffector<oC3dParticleEffectorRandomOrient>(p.get(), vMany, Context(0.1f));
    for (const oSParticle& r : vMany)
    {
        EXPECT_NEAR(r.m_v3AxisY.Length(), 1.0f, 1e-4f);
        EXPECT_NEAR(r.m_v3AxisZ.Length(), 1.0f, 1e-4f);
        EXPECT_NEAR(oCVec3::Dot(r.m_v3AxisY, r.m_v3AxisZ), 0.0f, 1e-4f);
    }
}

TEST(ParticleOrientEffectors, SpeedStretchesAndSelfRotationTurns)
{
    struct oSCase
    {
        bool m_bStatic;
        oCVec3 m_v3Speed;
        oCVec3 m_v3AxisZ;
        oCVec2 m_v2Factor;
    };
    const oSCase aCases[] = {
        {false, oCVec3(0, 2, 0), oCVec3(0, 1, 0), oCVec2(1, 3)},
        {false, oCVec3(0, 0, 0), oCVec3(7, 0, 0), oCVec2(0, 3)}, // at rest: the axis stays, factor x 0
        {true, oCVec3(0, 2, 0), oCVec3(0, 1, 0), oCVec2(1, 1)},
    };
    for (const oSCase& r : aCases)
    {
        oTOwned<oC3dParticleEffectorOrientWithSpeedSettings> p(
            Create<oC3dParticleEffectorOrientWithSpeedSettings>());
        p->m_fSpeedRatio = 0.5f;
        p->m_fWidth = 3.0f;
        p->m_bStaticSize = r.m_bStatic;
        std::vector<oSParticle> v = {MakeParticle(oCVec3(), r.m_v3Speed)};
        v[0].m_v3AxisZ = oCVec3(7, 0, 0);
        RunEffector<oC3dParticleEffectorOrientWithSpeed>(p.get(), v, Context(0.1f));
        ExpectNear(v[0].m_v3AxisZ, r.m_v3AxisZ, "axis");
        EXPECT_FLOAT_EQ(v[0].m_v2SizeFactor.m_fX, r.m_v2Factor.m_fX);
        EXPECT_FLOAT_EQ(v[0].m_v2SizeFactor.m_fY, r.m_v2Factor.m_fY);
    }
    // A ratio of 0 leaves everything.
    oTOwned<oC3dParticleEffectorOrientWithSpeedSettings> pOff(
        Create<oC3dParticleEffectorOrientWithSpeedSettings>());
    pOff->m_fSpeedRatio = 0.0f;
    std::vector<oSParticle> vOff = {MakeParticle(oCVec3(), oCVec3(0, 2, 0))};
    RunEffector<oC3dParticleEffectorOrientWithSpeed>(pOff.get(), vOff, Context(0.1f));
    EXPECT_EQ(vOff[0].m_v3AxisZ, oCVec3(0, 0, 0));
    EXPECT_EQ(vOff[0].m_v2SizeFactor, oCVec2(1, 1));

    // Defaults: π per second; with an acceleration of 2 the tank's own turn
    // grows: after 1 s in steps of 0.25 the angle speed is 2 and the tank
    // turned by 0.25 (0.5 + 1 + 1.5 + 2) = 1.25 beside the π.
    oTOwned<oC3dParticleEffectorSelfRotateSettings> p(Create<oC3dParticleEffectorSelfRotateSettings>());
    EXPECT_FLOAT_EQ(p->GetSpeed(), 3.14159274f);
    oCPartHolder3dObject oHolder;
    oC3dParticleEffectorSelfRotate oRuntime;
    oRuntime.ApplySettings(p.get());
    for (float fAcceleration : {0.0f, 2.0f})
    {
        p->UiSetAcceleration(fAcceleration);
        oHolder.GetTank().Clear();
        const uint32_t u = oHolder.AddParticle();
        *oHolder.GetParticle(u) = MakeParticle(oCVec3(), oCVec3(), 10.0f);
        for (int i = 0; i < 4; ++i)
        {
            oSParticleStorage oStorage{oHolder.GetTank().GetParticles(), oHolder.GetLiveCount()};
            oRuntime.Apply(oStorage, Context(0.25f));
            oHolder.GetTank().Update(0.25f);
        }
        EXPECT_NEAR(oHolder.GetParticle(0)->m_fAngle, 3.14159274f + (fAcceleration > 0 ? 1.25f : 0.0f),
                    1e-5f);
        EXPECT_NEAR(oHolder.GetParticle(0)->m_fAngleSpeed, fAcceleration, 1e-5f);
    }
}

// --- stored forms

namespace oParticleEffectorTest
{
// One stored record: the class at a minor, the fields after the active
// flag, whether it loads and what the loaded record holds.
struct oSStoredCase
{
    const char* m_szWhat;
    oIMetaClass* m_pClass;
    std::uint32_t m_uClassId;
    std::uint32_t m_uMinor;
    std::function<void(oCBinaryFileBuilder&)> m_fnFields;
    bool m_bLoads;
    std::function<void(oISerializable&)> m_fnCheck;
};

void AppendBytes(oCBinaryFileBuilder& a_rBuilder, const std::vector<uint8_t>& a_vBytes)
{
    a_rBuilder.Raw(a_vBytes.data(), a_vBytes.size());
}
} // namespace oParticleEffectorTest

TEST(ParticleEffectorSettings, OlderMinorsReadAndConvertTheirLayouts)
{
    using Damping = oC3dParticleEffectorDampingSettings;
    using Field = oC3dParticleEffectorForceFieldSettings;
    using Gravity = oC3dParticleEffectorGravityPointSettings;
    using Axis = oC3dParticleEffectorGravityAxisSettings;
    using Random = oC3dParticleEffectorRandomForceSettings;
    using Orient = oC3dParticleEffectorForceOrientSettings;
    using RandomOrient = oC3dParticleEffectorRandomOrientSettings;
    using Pin = oC3dParticleEffectorForcePositionSettings;
    using Parent = oC3dParticleEffectorApplyParentSpeedSettings;
    using Stretch = oC3dParticleEffectorOrientWithSpeedSettings;
    using Noise = oC3dParticleEffectorNoiseSettings;
    const float fNan = std::nanf("");
    const oSStoredCase aCases[] = {
        {"damping 0: a constant, every axis", Damping::GetStaticMetaClass(), Damping::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(0.25f); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Damping&>(o);
             EXPECT_FLOAT_EQ(CurveAt(r.m_oForceOverTime, 0.0f), 0.25f);
             EXPECT_FLOAT_EQ(CurveAt(r.m_oForceOverTime, 1.0f), 0.25f);
             EXPECT_TRUE(r.m_bApplyX && r.m_bApplyY && r.m_bApplyZ);
         }},
        {"damping 1: a constant, then the flags", Damping::GetStaticMetaClass(), Damping::ClassId, 1,
         [](oCBinaryFileBuilder& b) { b.Float(3.0f).Byte(1).Byte(0).Byte(1); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Damping&>(o);
             EXPECT_FLOAT_EQ(CurveAt(r.m_oForceOverTime, 0.5f), 3.0f);
             EXPECT_TRUE(r.m_bApplyX && !r.m_bApplyY && r.m_bApplyZ);
         }},
        {"damping 2: the flags, then a ramp", Damping::GetStaticMetaClass(), Damping::ClassId, 2,
         [](oCBinaryFileBuilder& b)
         {
             b.Byte(0).Byte(1).Byte(1);
             AppendBytes(b, RampBytes(0.0f, 2.0f));
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Damping&>(o);
             EXPECT_FLOAT_EQ(CurveAt(r.m_oForceOverTime, 0.5f), 1.0f);
             EXPECT_FLOAT_EQ(CurveAt(r.m_oForceOverTime, 1.0f), 2.0f);
             EXPECT_TRUE(!r.m_bApplyX && r.m_bApplyY && r.m_bApplyZ);
         }},
        {"damping 0: no number is refused", Damping::GetStaticMetaClass(), Damping::ClassId, 0,
         [fNan](oCBinaryFileBuilder& b) { b.Float(fNan); }, false, nullptr},
        {"force field 0: a ramp dropped", Field::GetStaticMetaClass(), Field::ClassId, 0,
         [](oCBinaryFileBuilder& b)
         {
             b.Float(1).Float(2).Float(3);
             AppendBytes(b, RampBytes(5.0f, 6.0f));
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Field&>(o);
             EXPECT_EQ(r.GetForceDir(), oCVec3(1, 2, 3));
             EXPECT_FALSE(r.m_bRelativeToEmitMatrix);
         }},
        {"force field 1: a flag dropped", Field::GetStaticMetaClass(), Field::ClassId, 1,
         [](oCBinaryFileBuilder& b) { b.Float(1).Float(2).Float(3).Byte(1); }, true,
         [](oISerializable& o) { EXPECT_FALSE(static_cast<Field&>(o).m_bRelativeToEmitMatrix); }},
        {"force field 2: the force alone", Field::GetStaticMetaClass(), Field::ClassId, 2,
         [](oCBinaryFileBuilder& b) { b.Float(1).Float(2).Float(3); }, true,
         [](oISerializable& o) { EXPECT_EQ(static_cast<Field&>(o).GetForceDir(), oCVec3(1, 2, 3)); }},
        {"gravity point 0: no curve, no target", Gravity::GetStaticMetaClass(), Gravity::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(2).Float(1).Float(2).Float(3); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Gravity&>(o);
             EXPECT_EQ(r.m_fForceFactor, 2.0f);
             EXPECT_EQ(r.m_v3PointPosition, oCVec3(1, 2, 3));
             EXPECT_FLOAT_EQ(CurveAt(r.m_oForceOverTime, 0.5f), 1.0f);
             EXPECT_FALSE(r.m_bUseTargetPosition);
         }},
        {"gravity point 1: a curve", Gravity::GetStaticMetaClass(), Gravity::ClassId, 1,
         [](oCBinaryFileBuilder& b)
         {
             b.Float(2).Float(1).Float(2).Float(3);
             AppendBytes(b, CurveBytes(4.0f, 4.0f));
         },
         true,
         [](oISerializable& o)
         { EXPECT_FLOAT_EQ(CurveAt(static_cast<Gravity&>(o).m_oForceOverTime, 0.5f), 4.0f); }},
        {"gravity axis 0", Axis::GetStaticMetaClass(), Axis::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(2).Float(1).Float(0).Float(0).Float(0).Float(5).Float(0); },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Axis&>(o);
             EXPECT_EQ(r.m_v3Axis, oCVec3(1, 0, 0));
             EXPECT_EQ(r.m_v3AxisPosition, oCVec3(0, 5, 0));
         }},
        {"random force 0: no rotation", Random::GetStaticMetaClass(), Random::ClassId, 0,
         [](oCBinaryFileBuilder& b)
         { b.Float(0.5f).Float(1).Float(2).Float(3).Float(0.1f).Float(0.2f).Float(0.3f); },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Random&>(o);
             EXPECT_EQ(r.m_fAverageTime, 0.5f);
             EXPECT_EQ(r.m_v3ForceBias, oCVec3(0.1f, 0.2f, 0.3f));
             EXPECT_EQ(r.m_fRotationSpeed, 0.0f);
         }},
        {"random force: infinity is refused", Random::GetStaticMetaClass(), Random::ClassId, 1,
         [](oCBinaryFileBuilder& b)
         { b.Float(0.5f).Float(1).Float(2).Float(3).Float(0).Float(0).Float(0).Float(INFINITY).Float(0); },
         false, nullptr},
        {"force orientation 1: a flag dropped", Orient::GetStaticMetaClass(), Orient::ClassId, 1,
         [](oCBinaryFileBuilder& b) { b.Float(0).Float(0).Float(1).Float(0).Byte(1); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Orient&>(o);
             EXPECT_EQ(r.GetOrientation().m_fZ, 1.0f);
             EXPECT_EQ(r.GetOrientation().m_fW, 0.0f);
             EXPECT_FALSE(r.m_bOnStartOnly);
         }},
        {"force orientation 2: nothing after", Orient::GetStaticMetaClass(), Orient::ClassId, 2,
         [](oCBinaryFileBuilder& b) { b.Float(0).Float(1).Float(0).Float(0); }, true,
         [](oISerializable& o) { EXPECT_EQ(static_cast<Orient&>(o).GetOrientation().m_fY, 1.0f); }},
        {"random orientation 0: start only by default", RandomOrient::GetStaticMetaClass(),
         RandomOrient::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(1).Float(2).Float(3).Float(4).Float(5).Float(6); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<RandomOrient&>(o);
             EXPECT_EQ(r.m_v3AngleMax, oCVec3(4, 5, 6));
             EXPECT_TRUE(r.m_bOnStartOnly);
         }},
        {"force position 0: heals", Pin::GetStaticMetaClass(), Pin::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(1).Float(2).Float(3); }, true,
         [](oISerializable& o) { EXPECT_TRUE(static_cast<Pin&>(o).m_bHealWhileUpdated); }},
        {"parent speed 0: set, factor 1", Parent::GetStaticMetaClass(), Parent::ClassId, 0,
         [](oCBinaryFileBuilder&) {}, true,
         [](oISerializable& o)
         {
             EXPECT_FALSE(static_cast<Parent&>(o).m_bAdd);
             EXPECT_EQ(static_cast<Parent&>(o).m_fFactor, 1.0f);
         }},
        {"orient with speed 0: not static", Stretch::GetStaticMetaClass(), Stretch::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(2).Float(0.5f); }, true,
         [](oISerializable& o) { EXPECT_FALSE(static_cast<Stretch&>(o).m_bStaticSize); }},
        {"noise 0: strength 1", Noise::GetStaticMetaClass(), Noise::ClassId, 0, [](oCBinaryFileBuilder&) {},
         true, [](oISerializable& o) { EXPECT_EQ(static_cast<Noise&>(o).m_fStrength, 1.0f); }},
        {"noise: a record cut short is refused", Noise::GetStaticMetaClass(), Noise::ClassId, 1,
         [](oCBinaryFileBuilder&) {}, false, nullptr},
    };
    for (const oSStoredCase& r : aCases)
    {
        oTOwned<oISerializable> pCurrent(oCreateSerializable(r.m_pClass));
        oCCpntLayoutFile oFile(*pCurrent);
        ASSERT_TRUE(oFile.IsValid()) << r.m_szWhat;
        oFile.Version(r.m_uClassId, r.m_uMinor);
        oFile.Fields().Byte(1);
        r.m_fnFields(oFile.Fields());
        oTOwned<oISerializable> pRead(oCreateSerializable(r.m_pClass));
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), pRead.get()), r.m_bLoads) << r.m_szWhat;
        if (r.m_bLoads && r.m_fnCheck)
        {
            SCOPED_TRACE(r.m_szWhat);
            r.m_fnCheck(*pRead);
        }
    }
}

TEST(ParticleEffectorSettings, EveryClassSavesAndReadsItsValuesBackInBothForms)
{
    using Wind = oC3dParticleEffectorWindSettings;
    std::vector<std::pair<oIMetaClass*, std::function<void(oISerializable&)>>> vClasses = {
        {oC3dParticleEffectorGravityPointSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             auto& r = static_cast<oC3dParticleEffectorGravityPointSettings&>(o);
             r.m_fForceFactor = -3.0f;
             r.m_v3PointPosition = oCVec3(1, 2, 3);
             r.m_bUseTargetPosition = true;
             oI3dParticleEffectorSetting::SetFlatCurve(r.m_oForceOverTime, 0.5f);
         }},
        {oC3dParticleEffectorGravityAxisSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorGravityAxisSettings&>(o).m_v3Axis = oCVec3(0, 0, 1); }},
        {oC3dParticleEffectorForcePositionSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorForcePositionSettings&>(o).m_bHealWhileUpdated = false; }},
        {oC3dParticleEffectorForceFieldSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorForceFieldSettings&>(o).m_bRelativeToEmitMatrix = true; }},
        {oC3dParticleEffectorForceSpeedNormSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorForceSpeedNormSettings&>(o).m_fNorm = 7.0f; }},
        {oC3dParticleEffectorRandomForceSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorRandomForceSettings&>(o).m_fRotationSpeedBias = 2.0f; }},
        {oC3dParticleEffectorDampingSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oC3dParticleEffectorDampingSettings&>(o).m_bApplyZ = false; }},
        {oC3dParticleEffectorNoiseSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oC3dParticleEffectorNoiseSettings&>(o).m_fStrength = 0.25f; }},
        {Wind::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             static_cast<Wind&>(o).m_fFactor = 4.0f;
             static_cast<Wind&>(o).m_bActive = false; // not stored: read back active
         }},
        {oC3dParticleEffectorMoveToOriginSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oI3dParticleEffectorSetting&>(o).m_bActive = false; }},
        {oC3dParticleEffectorApplyParentSpeedSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorApplyParentSpeedSettings&>(o).m_bAdd = true; }},
        {oC3dParticleEffectorForceOrientSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             static_cast<oC3dParticleEffectorForceOrientSettings&>(o).UiSetOrientation(
                 oCQuaternion(0, 1, 0, 0));
             static_cast<oC3dParticleEffectorForceOrientSettings&>(o).m_bOnStartOnly = true;
         }},
        {oC3dParticleEffectorRandomOrientSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorRandomOrientSettings&>(o).m_v3AngleMin = oCVec3(1, 2, 3); }},
        {oC3dParticleEffectorOrientWithSpeedSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorOrientWithSpeedSettings&>(o).m_bStaticSize = true; }},
        {oC3dParticleEffectorSelfRotateSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorSelfRotateSettings&>(o).UiSetAcceleration(1.5f); }},
    };
    for (const auto& [pClass, fnChange] : vClasses)
    {
        SCOPED_TRACE(pClass->GetNameText());
        oTOwned<oISerializable> pSaved(oCreateSerializable(pClass));
        fnChange(*pSaved);
        const std::string sText = oSaveText(pSaved.get());
        oTOwned<oISerializable> pDefault(oCreateSerializable(pClass));
        EXPECT_NE(sText, oSaveText(pDefault.get())) << "the change is stored";
        oTOwned<oISerializable> pFromText(oCreateSerializable(pClass));
        ASSERT_TRUE(oLoadText(sText, pFromText.get()));
        EXPECT_EQ(oSaveText(pFromText.get()), sText);
        oTOwned<oISerializable> pFromBinary(oCreateSerializable(pClass));
        ASSERT_TRUE(oLoadBinary(oSaveBinary(pSaved.get()), pFromBinary.get()));
        EXPECT_EQ(oSaveText(pFromBinary.get()), sText);
        if (pClass == oC3dParticleEffectorWindSettings::GetStaticMetaClass())
        {
            EXPECT_TRUE(static_cast<Wind&>(*pFromBinary).m_bActive);
            EXPECT_EQ(static_cast<Wind&>(*pFromBinary).m_fFactor, 4.0f);
        }
    }
    // New damping records damp every axis.
    oTOwned<oC3dParticleEffectorDampingSettings> pDamping(Create<oC3dParticleEffectorDampingSettings>());
    EXPECT_TRUE(pDamping->m_bApplyX && pDamping->m_bApplyY && pDamping->m_bApplyZ);
}

// --- guides

namespace oParticleEffectorTest
{
// Keeps what the guides draw.
struct oSGuideRecorder : oIDebugDrawer
{
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float) override
    {
        m_vLines.push_back({a_v3From, a_v3To});
    }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override {}
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor&) override
    {
        m_vSpheres.push_back({a_v3Centre, oCVec3(a_fRadius, 0, 0)});
    }
    std::vector<std::pair<oCVec3, oCVec3>> m_vLines;
    std::vector<std::pair<oCVec3, oCVec3>> m_vSpheres;
};
} // namespace oParticleEffectorTest

TEST(ParticleForceEffectors, GuidesSitWhereThePointsAreThroughTheNodeThenThePlacement)
{
    oCBasic3dGraphNode oNode;
    oNode.SetTranslation(oCVec3(0, 0, 5));
    oNode.UpdateWorldTransform();
    oCMatrix4 m4World;
    m4World.SetTranslation(oCVec3(1, 0, 0));
    const oCVec3 v3Expected(1, 2, 5);
    {
        oTOwned<oC3dParticleEffectorGravityPointSettings> p(
            Create<oC3dParticleEffectorGravityPointSettings>());
        p->m_v3PointPosition = oCVec3(0, 2, 0);
        oC3dParticleEffectorGravityPoint oRuntime;
        oRuntime.ApplySettings(p.get());
        oSGuideRecorder oDrawer;
        oRuntime.DebugDraw(oDrawer, 0, &oNode, m4World);
        ASSERT_EQ(oDrawer.m_vSpheres.size(), 1u);
        ExpectNear(oDrawer.m_vSpheres[0].first, v3Expected, "gravity point cross");
        ASSERT_EQ(oDrawer.m_vLines.size(), 3u);
        ExpectNear(oDrawer.m_vLines[0].first, v3Expected - oCVec3(0.2f, 0, 0), "arm");
    }
    {
        oTOwned<oC3dParticleEffectorForcePositionSettings> p(
            Create<oC3dParticleEffectorForcePositionSettings>());
        p->m_v3PointPosition = oCVec3(0, 2, 0);
        oC3dParticleEffectorForcePosition oRuntime;
        oRuntime.ApplySettings(p.get());
        oSGuideRecorder oDrawer;
        oRuntime.DebugDraw(oDrawer, 0, &oNode, m4World);
        ASSERT_EQ(oDrawer.m_vSpheres.size(), 1u);
        ExpectNear(oDrawer.m_vSpheres[0].first, v3Expected, "force position cross");
    }
    {
        oTOwned<oC3dParticleEffectorGravityAxisSettings> p(Create<oC3dParticleEffectorGravityAxisSettings>());
        p->m_v3AxisPosition = oCVec3(0, 2, 0);
        oC3dParticleEffectorGravityAxis oRuntime;
        oRuntime.ApplySettings(p.get());
        oSGuideRecorder oDrawer;
        oRuntime.DebugDraw(oDrawer, 0, nullptr, m4World);
        // The base drawer draws an arrow's shaft as a line.
        ASSERT_FALSE(oDrawer.m_vLines.empty());
        ExpectNear(oDrawer.m_vLines[0].first, oCVec3(1, 2, 0), "axis from");
        ExpectNear(oDrawer.m_vLines[0].second, oCVec3(1, 3, 0), "axis to");
    }
}

namespace oParticleEffectorTest
{
// The first value of a particle that is not finite, named; empty when all
// are (the life time is left out: FLT_MAX is "no life time").
std::string FirstNonFiniteParticleValue(const oSParticle& a_r)
{
    const struct
    {
        const char* m_szName;
        float m_f;
    } aValues[] = {
        {"position x", a_r.m_v3Position.m_fX}, {"position y", a_r.m_v3Position.m_fY},
        {"position z", a_r.m_v3Position.m_fZ}, {"speed x", a_r.m_v3Speed.m_fX},
        {"speed y", a_r.m_v3Speed.m_fY},       {"speed z", a_r.m_v3Speed.m_fZ},
        {"axis y x", a_r.m_v3AxisY.m_fX},      {"axis y y", a_r.m_v3AxisY.m_fY},
        {"axis y z", a_r.m_v3AxisY.m_fZ},      {"axis z x", a_r.m_v3AxisZ.m_fX},
        {"axis z y", a_r.m_v3AxisZ.m_fY},      {"axis z z", a_r.m_v3AxisZ.m_fZ},
        {"red", a_r.m_oColor.m_fR},            {"green", a_r.m_oColor.m_fG},
        {"blue", a_r.m_oColor.m_fB},           {"alpha", a_r.m_oColor.m_fA},
        {"size x", a_r.m_v2Size.m_fX},         {"size y", a_r.m_v2Size.m_fY},
        {"size factor x", a_r.m_v2SizeFactor.m_fX}, {"size factor y", a_r.m_v2SizeFactor.m_fY},
        {"param x", a_r.m_v2Param.m_fX},       {"param y", a_r.m_v2Param.m_fY},
        {"uv x", a_r.m_v2UvOffset.m_fX},       {"uv y", a_r.m_v2UvOffset.m_fY},
        {"life", a_r.m_fLife},                 {"angle", a_r.m_fAngle},
        {"angle speed", a_r.m_fAngleSpeed},    {"sub image", a_r.m_fSubImage},
        {"random", a_r.m_fRandom},
    };
    for (const auto& r : aValues)
        if (!std::isfinite(r.m_f))
            return std::string(r.m_szName) + " " + std::to_string(r.m_f);
    return std::string();
}

} // namespace oParticleEffectorTest

// The reflected fields of every particle effector are the tools' way in: a
// value written there through the fields' own write path (a setter, a
// constraint or none) that is finite but huge, or not finite, must leave
// every particle value finite over a long life, as a file's value does.
TEST(ParticleForceEffectors, HostileValuesWrittenThroughTheFieldsKeepEveryParticleValueFinite)
{
    const oCTVector<oIMetaClass*> vpClasses =
        oEngineClassesBelow(oI3dParticleEffectorSetting::GetStaticMetaClass(), "oC3dParticleEffector");
    oSParticle oParent = MakeParticle(oCVec3(), oCVec3(3e4f, -3e4f, 3e4f));
    uint32_t uWritten = 0;
    for (oIMetaClass* pClass : vpClasses)
    {
        oCTVector<oIMetaField*> vpFields;
        pClass->CollectFields(vpFields, true);
        for (oIMetaField* pField : vpFields)
        {
            if (!pField->IsWritable())
                continue;
            for (float fValue : g_afHostileFieldValues)
            {
                oTOwned<oISerializable> pSetting(oCreateSerializable(pClass));
                ASSERT_NE(pSetting, nullptr) << pClass->GetNameText();
                oCVariant oCurrent;
                pField->GetValue(pSetting.get(), oCurrent, -1, 0);
                oCVariant oHostile;
                if (!HostileValueOfType(oCurrent.GetType(), fValue, oHostile))
                    break;
                pField->SetValueConstrained(pSetting.get(), oHostile, -1, 0);
                ++uWritten;
                const std::string sCase = std::string(pClass->GetNameText()) + "." + pField->GetNameText() + " = " +
                                          std::to_string(fValue);
                auto* pTyped = static_cast<oI3dParticleEffectorSetting*>(pSetting.get());
                // The reach the effect bounds its particles with.
                const float fExtent = pTyped->AdjustMaxParticleExtent(1.0f);
                EXPECT_TRUE(std::isfinite(fExtent)) << sCase << ": extent " << fExtent;
                auto* pEffector = static_cast<oI3dParticleEffector*>(pTyped->CreateRuntime());
                ASSERT_NE(pEffector, nullptr) << sCase;
                std::uint32_t uState = 7;
                pEffector->SetRandomState(&uState);
                std::vector<oSParticle> v = {MakeParticle(oCVec3(1, 2, 3), oCVec3(2, -1, 0.5f), 20.0f),
                                             MakeParticle(oCVec3(), oCVec3(), 10.0f)};
                // Born now: the effect gives each new particle its first
                // values through the effector.
                for (oSParticle& r : v)
                {
                    r.m_fLifeTime = 20.0f;
                    pEffector->InitParticle(r);
                }
                oSParticleUpdateContext oContext = Context(0.1f, Scaled(2.0f));
                oContext.m_pParentParticle = &oParent;
                oSParticleStorage oStorage{v.data(), std::uint32_t(v.size())};
                std::string sFault;
                for (int iStep = 0; iStep < 200 && sFault.empty(); ++iStep)
                {
                    oContext.m_oTime = Tick(0.1f, 0.1f * float(iStep));
                    // The effect starts every update's size factors at 1.
                    for (oSParticle& r : v)
                        r.m_v2SizeFactor = oCVec2(1.0f, 1.0f);
                    pEffector->Apply(oStorage, oContext);
                    for (oSParticle& r : v)
                    {
                        r.m_v3Position += r.m_v3Speed * 0.1f;
                        r.m_fAngle += r.m_fAngleSpeed * 0.1f;
                        r.m_fLife -= 0.1f;
                        if (sFault.empty())
                            sFault = FirstNonFiniteParticleValue(r);
                    }
                    if (!sFault.empty())
                        sFault += " at step " + std::to_string(iStep);
                }
                EXPECT_EQ(sFault, "") << sCase;
                oDestroyRsRuntime(pEffector);
            }
        }
    }
    // The walk reached the fields (a registration change that hid them
    // would leave the test empty).
    EXPECT_GT(uWritten, 100u);
}
