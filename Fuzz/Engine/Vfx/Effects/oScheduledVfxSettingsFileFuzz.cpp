// Fuzzes a scheduled-effect description (its effect list, its cinematic
// with VFX control and event blocs, the loop flag and the randomisation)
// through the binary and text object-file loaders (the first byte picks the
// format). A file that loads must save, load back and save again to the
// same bytes; it is then checked, its list applied to a runtime pool on a
// node of a scene graph, its control blocs given the effects they name (as a
// played copy sets them up), its event blocs a receiver, and its timeline
// played for 120 frames, looping as stored, before everything is stopped.
// Every particle effect's tank is held to a few thousand particles, so
// stored rates and bursts of any size run.
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSettings.h"
#include "Engine/Vfx/Effects/oCVfxCineBlocs.h"
#include "Engine/Vfx/Effects/oCVisualEffectKinds.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"
#include "Engine/Vfx/oI3dParticleEmitter.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include "../../../Common/Files/oObjectFileFuzz.h"
#include "oVfxEffectsFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using namespace oObjectFileFuzz;

struct oSReceiver : oIGameNamedEventReceiver
{
    void ReceiveNamedEvent(const oCGameNamedEvent&) override { ++m_uCount; }
    uint32_t m_uCount = 0;
};

uint32_t CountEntries(const oCScheduledVfxSettings& a_rSettings)
{
    uint32_t uCount = a_rSettings.m_oCine.GetBlocs().Count();
    for (uint32_t i = 0; i < a_rSettings.m_oSetting.GetCount(); ++i)
    {
        ++uCount;
        const oIVisualEffectSetting* p = a_rSettings.m_oSetting.Get(i);
        if (p->GetMetaClass() == oCVisualEffectParticleSetting::GetStaticMetaClass())
        {
            const auto& r = static_cast<const oCVisualEffectParticleSetting*>(p)->m_oEffectSetting;
            uCount += r.m_oEmitters.GetCount() + r.m_oModifiers.GetCount() + r.m_oRenderers.GetCount();
        }
        else if (p->GetMetaClass() == oCVisualEffectTrailSetting::GetStaticMetaClass())
        {
            const auto& r = static_cast<const oCVisualEffectTrailSetting*>(p)->m_oEffectSetting;
            uCount += r.m_oEmitters.GetCount() + r.m_oModifiers.GetCount();
        }
        else if (p->GetMetaClass() == oCVisualEffectBeamSetting::GetStaticMetaClass())
        {
            const auto& r = static_cast<const oCVisualEffectBeamSetting*>(p)->m_oEffectSetting;
            uCount += r.m_oEmitters.GetCount() + r.m_oEffectors.GetCount() + r.m_oRenderers.GetCount();
        }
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
    // Seeds: the default content; a torch with sparks, two control blocs, an
    // event bloc, looping and randomised; each in both formats and, in
    // binary, at the description's older versions.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        for (int iSeed = 0; iSeed < 2; ++iSeed)
        {
            oCScheduledVfxSettings oSettings;
            if (iSeed == 0)
                oSettings.InitDefault();
            else
            {
                auto* pTorch = oTCreateSerializable<oCVisualEffectParticleSetting>();
                pTorch->m_sName = "Torch";
                auto* pEmitter = oTCreateSerializable<oC3dParticleEmitterPointSettings>();
                pEmitter->m_fEmissionRate = 30.0f;
                pTorch->m_oEffectSetting.m_oEmitters.AddSettings(pEmitter);
                oSettings.m_oSetting.AddSettings(pTorch);
                auto* pSparks = oTCreateSerializable<oCVisualEffectTrailSetting>();
                pSparks->m_sName = "Sparks";
                oSettings.m_oSetting.AddSettings(pSparks);
                auto* pTorchBloc = oTCreateSerializable<oCVfxControlCineBloc>();
                pTorchBloc->m_sVfxName = "Torch";
                pTorchBloc->m_fDuration = 2.0f;
                oSettings.m_oCine.AddBloc(pTorchBloc);
                auto* pSparkBloc = oTCreateSerializable<oCVfxControlCineBloc>();
                pSparkBloc->m_sVfxName = "Sparks";
                pSparkBloc->SetStartTime(0.5f);
                pSparkBloc->m_bFlag = true;
                oSettings.m_oCine.AddBloc(pSparkBloc);
                auto* pEvent = oTCreateSerializable<oCVfxEventCineBloc>();
                pEvent->m_sBlocName = "Boom";
                pEvent->SetStartTime(1.0f);
                oSettings.m_oCine.AddBloc(pEvent);
                oSettings.m_oCine.SetDuration(2.5f);
                oSettings.m_bLoop = true;
                oSettings.m_fRandBetweenLoop = 0.5f;
            }
            const std::string sName = iSeed == 0 ? "default" : "torch_and_sparks";
            const std::string sBinary = Save(oSettings, false);
            WriteSeed(pFolder, sName + "_binary", std::string(1, '\0') + sBinary);
            WriteSeed(pFolder, sName + "_text", std::string(1, '\1') + Save(oSettings, true));
            for (uint32_t uMinor : {0u, 1u})
                WriteSeed(pFolder, sName + "_binary_minor" + std::to_string(uMinor),
                          std::string(1, '\0') + WithMinor(sBinary, "oCScheduledVfxSettings", uMinor));
            WriteSeed(pFolder, sName + "_binary_bloc_minor0",
                      std::string(1, '\0') + WithMinor(WithMinor(sBinary, "oCVfxControlCineBloc", 0),
                                                       "oCVfxEventCineBloc", 0));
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
    oCScheduledVfxSettings oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return 0;
    if (!std::isfinite(oLoaded.m_fRandBetweenLoop) || oLoaded.m_fRandBetweenLoop < 0.0f)
        __builtin_trap();
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCScheduledVfxSettings oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    oSCheckReport oReport;
    oLoaded.CheckData(oReport, nullptr);
    if (CountEntries(oLoaded) > 64)
        return 0;

    oSScheduler oHost;
    oCSceneGraph oGraph;
    oGraph.SetStepHost(&oHost);
    auto* pNode = new oCBasic3dGraphNode();
    if (!oGraph.AddNode(pNode))
        __builtin_trap(); // no handler here may refuse it
    oSReceiver oReceiver;
    {
        oCVisualEffectRtPool oPool;
        oPool.AttachToNode(pNode);
        if (!oLoaded.m_oSetting.UpdateRuntimePool(oPool))
            __builtin_trap(); // no hook here destroys the pool
        oVfxEffectsFuzz::LimitTanks(oPool);
        oCCinematic& rCine = oLoaded.m_oCine;
        rCine.RegisterAll();
        for (oICineBloc* pBloc : rCine.GetBlocs())
        {
            if (!pBloc)
                continue;
            if (pBloc->GetMetaClass() == oCVfxEventCineBloc::GetStaticMetaClass())
                static_cast<oCVfxEventCineBloc*>(pBloc)->m_pReceiver = &oReceiver;
            else if (pBloc->GetMetaClass() == oCVfxControlCineBloc::GetStaticMetaClass())
            {
                auto* pControl = static_cast<oCVfxControlCineBloc*>(pBloc);
                const std::int32_t iAt = pControl->m_sVfxName.Length() ? oLoaded.m_oSetting.FindByName(pControl->m_sVfxName)
                                                                      : -1;
                pControl->m_pEffect = iAt >= 0 && uint32_t(iAt) < oPool.GetCount() ? oPool.Get(uint32_t(iAt)) : nullptr;
            }
        }
        rCine.GetPlayer().Play(0.0f, oLoaded.m_bLoop);
        oSTime oTime;
        for (int i = 0; i < 120; ++i)
        {
            oTime.m_fDelta = 1.0f / 30.0f;
            oTime.m_fTotal += oTime.m_fDelta;
            rCine.GetPlayer().Update(oTime.m_fDelta);
            if (!oHost.Run(oTime))
                __builtin_trap();
            oVfxEffectsFuzz::CheckTanks(oPool);
        }
        // The stops of these blocs reach effects and the receiver only: a
        // cinematic that went with them is a finding.
        if (!rCine.GetPlayer().Reset())
            __builtin_trap();
        rCine.UnregisterAll();
        for (oICineBloc* pBloc : rCine.GetBlocs())
            if (pBloc && pBloc->GetMetaClass() == oCVfxControlCineBloc::GetStaticMetaClass())
                static_cast<oCVfxControlCineBloc*>(pBloc)->m_pEffect = nullptr;
        oPool.Stop(true);
        oPool.DetachFromNode();
        oPool.Clear();
    }
    return 0;
}
