// Fuzzes a visual-effect list (particle, trail, beam and camera-shake kinds)
// through the binary and text object-file loaders (the first byte's low bit
// picks the format; its second bit gives the shakes a fade). A
// file that loads must save, load back and save again to the same bytes;
// the list is then applied to a runtime pool on a node of a scene graph and
// played for 120 frames while the node and the target move to positions
// taken from the input (NaN and infinities included): paused and resumed,
// stopped gracefully, started again, applied again, then stopped at once,
// detached and cleared. Its bounds are asked for at a moving transform. The
// pool plays in a game scene with a camera context, whose frames run the
// shakes' noise on the scene's camera. Every particle effect's tank is held to
// a few thousand particles, so stored rates and bursts of any size run.
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectors.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Effects/oCVisualEffectCameraShake.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Effects/oCVisualEffectSettings.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorDamping.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "../../../Common/Files/oObjectFileFuzz.h"
#include "oVfxEffectsFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using namespace oObjectFileFuzz;

// Positions read from the input, cycling; any bit pattern, NaN included,
// finite values kept within a scene's reach.
struct oSPositions
{
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uAt = 0;
    float Next()
    {
        uint8_t ab[4];
        for (uint8_t& r : ab)
            r = m_pData[m_uAt++ % m_uSize];
        float f;
        std::memcpy(&f, ab, 4);
        return std::isfinite(f) && std::fabs(f) > 100.0f ? std::fmod(f, 100.0f) : f;
    }
    oCVec3 NextVec() { return oCVec3(Next(), Next(), Next()); }
};

// Every runtime a traversal reaches, counted.
struct oSCounter : oIRsRuntimeTraverser
{
    bool Visit(oIRsRuntime*) override
    {
        ++m_uCount;
        return true;
    }
    uint32_t m_uCount = 0;
};

uint32_t CountEntries(const oCVisualEffectSettings& a_rList)
{
    uint32_t uCount = 0;
    for (uint32_t i = 0; i < a_rList.GetCount(); ++i)
    {
        const oIMetaClass* pClass = a_rList.Get(i)->GetMetaClass();
        if (pClass == oCVisualEffectParticleSetting::GetStaticMetaClass())
        {
            const auto& r = static_cast<oCVisualEffectParticleSetting*>(a_rList.Get(i))->m_oEffectSetting;
            uCount += r.m_oEmitters.GetCount() + r.m_oModifiers.GetCount() + r.m_oRenderers.GetCount();
        }
        else if (pClass == oCVisualEffectTrailSetting::GetStaticMetaClass())
        {
            const auto& r = static_cast<oCVisualEffectTrailSetting*>(a_rList.Get(i))->m_oEffectSetting;
            uCount += r.m_oEmitters.GetCount() + r.m_oModifiers.GetCount();
        }
        else if (pClass == oCVisualEffectBeamSetting::GetStaticMetaClass())
        {
            const auto& r = static_cast<oCVisualEffectBeamSetting*>(a_rList.Get(i))->m_oEffectSetting;
            uCount += r.m_oEmitters.GetCount() + r.m_oEffectors.GetCount() + r.m_oRenderers.GetCount();
        }
        ++uCount;
    }
    return uCount;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals.
    oCrashHandlerHook(false);
    // Seeds: an empty list, one particle effect, a list of the three
    // wrapped kinds with content, and a shake, in both formats.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        for (int iSeed = 0; iSeed < 4; ++iSeed)
        {
            oCVisualEffectSettings oList;
            if (iSeed == 1 || iSeed == 2)
            {
                auto* pParticle = oTCreateSerializable<oCVisualEffectParticleSetting>();
                pParticle->m_sName = "Torch";
                auto* pEmitter = oTCreateSerializable<oC3dParticleEmitterPointSettings>();
                pEmitter->m_fEmissionRate = 20.0f;
                pEmitter->m_uBurst = 20;
                pParticle->m_oEffectSetting.m_oEmitters.AddSettings(pEmitter);
                pParticle->m_oEffectSetting.m_oModifiers.AddSettings(oTCreateSerializable<oC3dParticleEffectorDampingSettings>());
                oList.AddSettings(pParticle);
            }
            if (iSeed == 2)
            {
                auto* pTrail = oTCreateSerializable<oCVisualEffectTrailSetting>();
                pTrail->m_sName = "Sparks";
                oList.AddSettings(pTrail);
                auto* pBeam = oTCreateSerializable<oCVisualEffectBeamSetting>();
                pBeam->m_sName = "Beam";
                pBeam->m_oEffectSetting.m_oEmitters.AddSettings(oTCreateSerializable<oC3dBeamEmitterSettings>());
                pBeam->m_oEffectSetting.m_oEffectors.AddSettings(oTCreateSerializable<oC3dBeamEffectorColorRampSetting>());
                pBeam->m_oEffectSetting.m_oRenderers.AddSettings(oTCreateSerializable<oC3dBillboardBeamRendererSetting>());
                pBeam->m_oEffectSetting.m_v3TargetPosition = oCVec3(0, 2, 4);
                oList.AddSettings(pBeam);
            }
            if (iSeed == 3)
            {
                auto* pShake = oTCreateSerializable<oCVisualEffectCameraShakeSetting>();
                pShake->m_sName = "Rumble";
                pShake->m_oNoise.m_v3MoveAmount = oCVec3(0.1f, 0.2f, 0.05f);
                pShake->m_oNoise.m_v3MoveFrequency = oCVec3(8.0f, 9.0f, 10.0f);
                pShake->m_oNoise.m_v3RollAmount = oCVec3(0.01f, 0.0f, 0.02f);
                pShake->m_oNoise.m_v3RollFrequency = oCVec3(3.0f, 0.0f, 4.0f);
                oList.AddSettings(pShake);
            }
            const std::string sName = iSeed == 0   ? "empty"
                                      : iSeed == 1 ? "particle"
                                      : iSeed == 2 ? "three_kinds"
                                                   : "shake";
            WriteSeed(pFolder, sName + "_binary", std::string(1, '\0') + Save(oList, false));
            WriteSeed(pFolder, sName + "_text", std::string(1, '\1') + Save(oList, true));
            if (iSeed == 3)
                WriteSeed(pFolder, sName + "_fading_binary", std::string(1, '\2') + Save(oList, false));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    oCVisualEffectSettings oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return 0;
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCVisualEffectSettings oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    // Large lists are valid but only slow every run down (large rates and
    // bursts stop at the tanks' limit).
    if (CountEntries(oLoaded) > 64)
        return 0;

    // Fading shakes: what code gives a setting (the fade is not stored).
    if ((a_pData[0] & 2) != 0)
        for (uint32_t i = 0; i < oLoaded.GetCount(); ++i)
            if (oLoaded.Get(i)->GetMetaClass() == oCVisualEffectCameraShakeSetting::GetStaticMetaClass())
            {
                auto* pShake = static_cast<oCVisualEffectCameraShakeSetting*>(oLoaded.Get(i));
                pShake->m_oNoise.m_eBlend = oCCameraModifier::BlendEaseInOut;
                pShake->m_oNoise.m_fBlendTime = 0.5f;
            }

    oCGameScene oScene;
    oCCameraSceneContext oCameras;
    oScene.AddContext(&oCameras);
    oSScheduler oHost;
    oCSceneGraph oGraph;
    oGraph.SetStepHost(&oHost);
    auto* pNode = new oCBasic3dGraphNode();
    if (!oGraph.AddNode(pNode))
        __builtin_trap(); // no handler here may refuse it
    oSPositions oPositions{a_pData, a_uSize};
    {
        oCVisualEffectRtPool oPool;
        oPool.AttachToNode(pNode);
        oPool.SetScene(&oScene);
        if (!oLoaded.UpdateRuntimePool(oPool))
            __builtin_trap(); // no hook here destroys the pool
        oVfxEffectsFuzz::LimitTanks(oPool);
        if (oPool.GetCount() != oLoaded.GetCount())
            __builtin_trap();
        oSTime oTime;
        oPool.SetTarget(oPositions.NextVec());
        oPool.Start(oTime);
        for (int i = 0; i < 120; ++i)
        {
            pNode->SetTranslation(oPositions.NextVec());
            oPool.SetTarget(oPositions.NextVec());
            if (i == 40)
                oPool.SetPaused(true);
            if (i == 50)
                oPool.SetPaused(false);
            if (i == 60)
                oPool.Stop(false);
            if (i == 90)
            {
                if (!oLoaded.UpdateRuntimePool(oPool))
                    __builtin_trap(); // no hook here destroys the pool
                oVfxEffectsFuzz::LimitTanks(oPool);
                oPool.Start(oTime);
            }
            oTime.m_fDelta = 1.0f / 30.0f;
            oTime.m_fTotal += oTime.m_fDelta;
            if (!oHost.Run(oTime))
                __builtin_trap();
            oScene.Frame(oTime);
            oVfxEffectsFuzz::CheckTanks(oPool);
            if (i % 30 == 0)
            {
                oCMatrix4 m4At;
                m4At.SetTranslation(oPositions.NextVec());
                oSVfxBounds oBounds;
                oLoaded.ComputeBounds(m4At, oBounds);
                oSCounter oCounter;
                if (oPool.Traverse(oCounter) && oCounter.m_uCount < oPool.GetCount())
                    __builtin_trap();
            }
        }
        oPool.Stop(true);
        oPool.DetachFromNode();
        oPool.Clear();
        if (oPool.GetCount() != 0 || oPool.IsAlive() || oCameras.GetRootModifier().GetChildCount() != 0)
            __builtin_trap();
    }
    oScene.RemoveContext(&oCameras);
    return 0;
}
