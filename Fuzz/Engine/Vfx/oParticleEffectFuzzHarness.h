#pragma once

// The particle effect file harness, shared by the engine's target and the
// game's (which adds emitter classes of its own). It fuzzes a particle effect
// setting and a particle holder with its tank through the binary and text
// object-file loaders (the first byte picks the format). A file that loads
// must save, load back and save again to the same bytes; its setting then
// runs as an effect in a scene for 60 frames (burst, emission over time,
// ageing, the general and single-shape emitters and whatever other emitter
// classes the program holds), and the loaded tank ages for 60 frames too,
// with live counts that stay within the slots and the cap. The effect's tank
// is held to FuzzTankLimit particles, so rates and bursts of any size run
// (their particles stop at that limit as they would at the tank's cap).
// Each run ends with the engine's release pass and must leave no tank behind.
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterBox.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterCylinder.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterSphere.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include "../../Common/Files/oObjectFileFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace oParticleEffectFuzz
{
// An emitter with the common values at the effect's origin, so that the
// stored emitter settings drive real particles.
class oCFuzzEmitter : public oI3dParticleEmitter
{
    oMETA_CLASS_DECLARE(oCFuzzEmitter);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t Emit(oSParticleEmission&) override { return NoParticle; }
    oCBox3 GetBounds(const oCMatrix4&) const override { return oCBox3(oCVec3(), oCVec3()); }
    uint32_t SpawnOne(const oSParticleEmitContext& a_rContext, const oSParticleSpawnRecord*) override
    {
        const uint32_t u = a_rContext.m_pHolder->AddParticle();
        if (u == oCParticleTank::NoParticle)
            return u;
        oSParticle& r = *a_rContext.m_pHolder->GetParticle(u);
        SetupParticle(r, a_rContext.m_m4World);
        r.m_v3Position = a_rContext.m_m4World.GetTranslation();
        r.m_v3Speed = oCVec3(1, 2, 3);
        return u;
    }
};

class oCFuzzEmitterSettings : public oI3dParticleEmitterSetting
{
    oMETA_CLASS_DECLARE(oCFuzzEmitterSettings);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCFuzzEmitter::GetStaticMetaClass(); }
};

// The file root: one setting and one holder.
class oCFuzzRoot : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzRoot);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& s) override
    {
        return s.SerializeObject(&m_oSetting, "m_oSetting") && m_oHolder.Serialize(s);
    }
    oC3dParticleEffectSetting m_oSetting;
    oCPartHolder3dObject m_oHolder;
};
} // namespace oParticleEffectFuzz

oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectFuzz::oCFuzzEmitter, 0x7E5A2221, oI3dParticleEmitter, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectFuzz::oCFuzzEmitterSettings, 0x7E5A2222, oI3dParticleEmitterSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oParticleEffectFuzz::oCFuzzRoot, 0x7E5A2223, oISerializable, oEMetaRoute::Virtual)

namespace oParticleEffectFuzz
{
using namespace oObjectFileFuzz;

// What the effect's tank may hold in a fuzz run: what a burst of 2000 with
// a bias of 2000 could make, so a frame costs what the rates and bursts of
// an ordinary effect cost however large the stored ones are.
constexpr uint32_t FuzzTankLimit = 4096;

inline void CheckTank(const oCParticleTank& a_rTank)
{
    // Finite stored values may still overflow as they move (a huge speed):
    // the counts are what must hold.
    if (a_rTank.GetLiveCount() > a_rTank.GetSlotCount() || a_rTank.GetLiveCount() > oCParticleTank::MaxParticles)
        __builtin_trap();
}

// The effect's tank: every add past its limit is refused.
inline void CheckEffectTank(const oCParticleTank& a_rTank)
{
    CheckTank(a_rTank);
    if (a_rTank.GetLiveCount() > FuzzTankLimit || a_rTank.GetSlotCount() > FuzzTankLimit)
        __builtin_trap();
}

// Settings of more emitters than a fuzz run can afford are left to the unit
// tests.
inline bool Affordable(const oC3dParticleEffectSetting& a_rSetting)
{
    return a_rSetting.m_oEmitters.GetCount() <= 8;
}


// The process set-up and, with KORVEL_FUZZ_SEED_FOLDER set, the seeds:
// a_pfnMoreEmitters (may be null) adds emitter settings of the caller's
// classes to the seed setting.
inline void Initialize(void (*a_pfnMoreEmitters)(oC3dParticleEffectSetting&))
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The libraries, for the release pass that ends each run.
    oSResourceManager::Get().Start();
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check would leave a report instead of a reproducer.
    oCrashHandlerHook(false);
    // Seeds: a setting with two emitters and a holder with three particles,
    // in both formats, and the binary form at every minor of the setting
    // (0 to 7), of the emitter settings (0 to 14) and of the general, point
    // and sphere emitters' own parts.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCFuzzRoot oRoot;
        for (int i = 0; i < 2; ++i)
        {
            auto* pEmitter = static_cast<oCFuzzEmitterSettings*>(
                oCreateSerializable(oCFuzzEmitterSettings::GetStaticMetaClass()));
            pEmitter->m_uBurst = 3;
            pEmitter->m_uBurstBias = 2;
            pEmitter->m_fEmissionRate = 20.0f;
            pEmitter->m_oLifeTime.Set(0.5f, 1.5f);
            pEmitter->m_fEmissionDuration = i == 1 ? 1.0f : 0.0f;
            oRoot.m_oSetting.m_oEmitters.AddSettings(pEmitter);
        }
        // The general emitter, one of each shape across the seeds' mutations.
        auto* pShape = static_cast<oC3dParticleEmitterSettings*>(
            oCreateSerializable(oC3dParticleEmitterSettings::GetStaticMetaClass()));
        pShape->m_eShapeType = oEParticleEmitterShape::Cone;
        pShape->m_fRadius = 0.5f;
        pShape->m_fEmissionRate = 30.0f;
        pShape->m_v3SpeedMean = oCVec3(1, 2, 1);
        pShape->m_v3SpeedBias = oCVec3(0.5f, 0.5f, 0.5f);
        oRoot.m_oSetting.m_oEmitters.AddSettings(pShape);
        // One of each single-shape emitter.
        auto* pPoint = static_cast<oC3dParticleEmitterPointSettings*>(
            oCreateSerializable(oC3dParticleEmitterPointSettings::GetStaticMetaClass()));
        pPoint->m_fRandomRadius = 0.25f;
        pPoint->m_v3SpeedMean = oCVec3(0, 1, 0);
        pPoint->m_v3SpeedBias = oCVec3(0.5f, 0, 0.5f);
        pPoint->m_v3LocalOffset = oCVec3(0, 0.5f, 0);
        pPoint->m_bInterpolateBetweenFrames = true;
        pPoint->m_fEmissionRate = 10.0f;
        oRoot.m_oSetting.m_oEmitters.AddSettings(pPoint);
        auto* pBox = static_cast<oC3dParticleEmitterBoxSettings*>(
            oCreateSerializable(oC3dParticleEmitterBoxSettings::GetStaticMetaClass()));
        pBox->m_v3SpeedBias = oCVec3(1, 1, 1);
        oRoot.m_oSetting.m_oEmitters.AddSettings(pBox);
        auto* pSphere = static_cast<oC3dParticleEmitterSphereSettings*>(
            oCreateSerializable(oC3dParticleEmitterSphereSettings::GetStaticMetaClass()));
        pSphere->m_v3SpeedFactors = oCVec3(1, 0.5f, 0.25f);
        pSphere->m_bOnSurface = false;
        oRoot.m_oSetting.m_oEmitters.AddSettings(pSphere);
        auto* pCylinder = static_cast<oC3dParticleEmitterCylinderSettings*>(
            oCreateSerializable(oC3dParticleEmitterCylinderSettings::GetStaticMetaClass()));
        pCylinder->m_v3SpeedFactors = oCVec3(2, 1, 0);
        pCylinder->m_bCorrolarPosition = true;
        oRoot.m_oSetting.m_oEmitters.AddSettings(pCylinder);
        if (a_pfnMoreEmitters)
            a_pfnMoreEmitters(oRoot.m_oSetting);
        oRoot.m_oSetting.m_bOnlyWhenVisible = true;
        oRoot.m_oSetting.m_uRandomSeed = 7;
        oRoot.m_oHolder.GetTank().SetParticleExtent(0.5f);
        for (int i = 0; i < 3; ++i)
            oRoot.m_oHolder.AddParticleAt(oCVec3(float(i), 0, 1), 0.25f);
        const std::string sBinary = Save(oRoot, false);
        WriteSeed(pFolder, "effect_binary", std::string(1, '\0') + sBinary);
        WriteSeed(pFolder, "effect_text", std::string(1, '\1') + Save(oRoot, true));
        for (uint32_t u = 0; u <= oC3dParticleEffectSetting::VersionMinor; ++u)
            WriteSeed(pFolder, "effect_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectSetting", u));
        WriteSeed(pFolder, "shape_minor_0",
                  std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEmitterSettings", 0));
        for (uint32_t u = 0; u < oC3dParticleEmitterPointSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "point_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEmitterPointSettings", u));
        WriteSeed(pFolder, "sphere_minor_0",
                  std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEmitterSphereSettings", 0));
        for (uint32_t u = 0; u <= oI3dParticleEmitterSetting::VersionMinor; ++u)
            WriteSeed(pFolder, "emitter_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oI3dParticleEmitterSetting", u));
        // Rates and bursts far past what an effect asks for: the tank's limit
        // stops them.
        auto* pFirst = static_cast<oI3dParticleEmitterSetting*>(oRoot.m_oSetting.m_oEmitters.GetSettingsList()[0]);
        pFirst->m_fEmissionRate = 1e30f;
        WriteSeed(pFolder, "huge_rate_binary", std::string(1, '\0') + Save(oRoot, false));
        WriteSeed(pFolder, "huge_rate_text", std::string(1, '\1') + Save(oRoot, true));
        pFirst->m_fEmissionRate = 2001.0f;
        pFirst->m_uBurst = 0xFFFFFFFFu;
        pFirst->m_uBurstBias = 0xFFFFFFFFu;
        WriteSeed(pFolder, "huge_burst_binary", std::string(1, '\0') + Save(oRoot, false));
        WriteSeed(pFolder, "huge_burst_text", std::string(1, '\1') + Save(oRoot, true));
    }
}

// The tanks made or still waiting to be freed: a released tank waits in its
// library's release queue until a release pass.
inline size_t HeldTanks()
{
    const oILibrary& rTanks = oCParticleTank::GetLibrary();
    return rTanks.GetDynamic().GetCount() + rTanks.GetReleaseQueue().GetCount();
}

inline void RunOnce(const uint8_t* a_pData, size_t a_uSize);

// Each run ends with a release pass, as the engine's frame does: without
// it every run's tanks (32 MB each for a file's reserve of a million slots)
// would stay until the process ends. Nothing of the input stays.
inline int Run(const uint8_t* a_pData, size_t a_uSize)
{
    const size_t uBefore = HeldTanks();
    RunOnce(a_pData, a_uSize);
    oSResourceManager::Get().ReleaseAllUnused();
    if (HeldTanks() != uBefore)
        __builtin_trap();
    return 0;
}

inline void RunOnce(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return;
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    oCFuzzRoot oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return;
    CheckTank(oLoaded.m_oHolder.GetTank());
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCFuzzRoot oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }

    // The loaded tank ages on its own.
    oCParticleTank& rTank = oLoaded.m_oHolder.GetTank();
    for (int i = 0; i < 60; ++i)
    {
        rTank.Update(1.0f / 30.0f);
        CheckTank(rTank);
    }

    // The setting runs as an effect.
    if (!Affordable(oLoaded.m_oSetting))
        return;
    oSScheduler oHost;
    oCSceneGraph oGraph;
    oGraph.SetStepHost(&oHost);
    auto* pNode = new oCBasic3dGraphNode();
    if (!oGraph.AddNode(pNode))
        __builtin_trap(); // no handler here may refuse it
    {
        oC3dParticleEffect oEffect;
        oEffect.GetHolder().GetTank().SetParticleLimit(FuzzTankLimit);
        oEffect.ApplySettings(&oLoaded.m_oSetting);
        oEffect.Attach(pNode);
        oEffect.SetEmitting(true);
        oSTime oTime;
        oEffect.Start(oTime);
        for (int i = 0; i < 60; ++i)
        {
            oTime.m_fDelta = 1.0f / 30.0f;
            oTime.m_fTotal += oTime.m_fDelta;
            if (!oHost.Run(oTime))
                __builtin_trap();
            CheckEffectTank(oEffect.GetHolder().GetTank());
        }
        oEffect.Stop(true);
        oEffect.Detach();
    }
}
} // namespace oParticleEffectFuzz
