// Fuzzes the stored pad and render-settings component settings through
// both object-file loaders: the first byte picks the binary loader (bit
// 0x80) or the text one and, in its low two bits, the root read: 0 pad
// steering settings, 1 basic pad controller settings, 2 render settings
// settings, 3 reflection probe settings. The rest is the file. Loaded
// settings go into a template whose entity is spawned and its component
// run: the pad steering steps three times while its entity moves (with
// finite, bounded values the steering stays finite), the pad controller
// reads the pads and sticks twice (a neutral pad gives zero directions),
// the render settings are activated with a main view published (the weight
// lies in [0, 1], the user is on no stack after deactivation; a path that
// finds nothing leaves it unresolved). Then the object is written again in
// both forms.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntBasicPadController.h"
#include "Engine/Entities/Visual/oCEntityCpntReflectionProbe.h"
#include "Engine/Entities/Visual/oCEntityCpntRenderSettings.h"
#include "Engine/Entities/oCEntityCpntPadSteering.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
bool PadFuzzModerate(float a_f) { return std::isfinite(a_f) && std::fabs(a_f) < 1e6f; }

void PadFuzzTakeVec3(void* a_pOut, const oCEntityValueUnion& a_rValue)
{
    *static_cast<oCVec3*>(a_pOut) = a_rValue.AsVec3();
}

// The settings' component in a spawned entity of a template that holds
// them, handed to a_fnRun, then despawned.
template <class TCpnt, class TSettings, class TRun> void PadFuzzSpawn(const TSettings& a_rSettings, TRun a_fnRun)
{
    oCEntitySettings oTemplate;
    if (oTemplate.AddCpntSettingsCopy(a_rSettings) == nullptr)
        return;
    oTemplate.Register();
    oTemplate.LateRegister();
    {
        oCEntitySceneContext oContext;
        oCEntity oEntity(&oTemplate);
        oEntity.m_pSceneContext = &oContext;
        oEntity.Spawn(nullptr);
        if (auto* pCpnt = oEntity.FindCpnt<TCpnt>())
        {
            pCpnt->RequestActivate();
            a_fnRun(oEntity, *pCpnt);
            pCpnt->RequestDeactivate();
        }
        if (!oContext.RunDeferredCalls())
            __builtin_trap();
        oEntity.Despawn();
    }
    oTemplate.Unregister();
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const uint8_t* pFile = a_pData + 1;
    const size_t uFile = a_uSize - 1;
    oSTime oFrame;
    oFrame.m_fDelta = 1.0f / 60.0f;
    switch (a_pData[0] & 3)
    {
    case 0:
    {
        oCEntityCpntPadSteeringSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        const oCVec3 v3Stick = oSettings.m_oInputDirection.m_oDefaultValue.AsVec3();
        const bool bModerate =
            PadFuzzModerate(v3Stick.m_fX) && PadFuzzModerate(v3Stick.m_fY) && PadFuzzModerate(v3Stick.m_fZ) &&
            PadFuzzModerate(oSettings.m_oSlowSpeed.m_oDefaultValue.AsFloat()) &&
            PadFuzzModerate(oSettings.m_oFastSpeed.m_oDefaultValue.AsFloat()) &&
            PadFuzzModerate(oSettings.m_fLowThreshold) && PadFuzzModerate(oSettings.m_fHighThreshold);
        PadFuzzSpawn<oCEntityCpntPadSteering>(oSettings, [&](oCEntity& a_rEntity, oCEntityCpntPadSteering& a_rPad) {
            for (int i = 0; i < 3 && a_rPad.IsActive(); ++i)
            {
                a_rEntity.m_v3Velocity = oCVec3(float(i), 0.0f, -1.0f);
                a_rPad.Step();
                const oCVec3& v3 = a_rPad.GetSteering();
                // Unpicked inputs keep their defaults, so the stored ones
                // are what the steering reads.
                if (bModerate && a_rPad.IsActive() &&
                    !(std::isfinite(v3.m_fX) && std::isfinite(v3.m_fZ) && v3.m_fY == 0.0f))
                    __builtin_trap();
            }
        });
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    case 1:
    {
        oCEntityCpntBasicPadControllerSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        PadFuzzSpawn<oCEntityCpntBasicPadController>(
            oSettings, [&](oCEntity&, oCEntityCpntBasicPadController& a_rPad) {
                for (int i = 0; i < 2 && a_rPad.IsActive(); ++i)
                {
                    oCVec3 v3First(1.0f, 1.0f, 1.0f);
                    const oSEntityCpntOutputReceiver oReceiver{&v3First, &PadFuzzTakeVec3};
                    a_rPad.m_oFirstStickOutput.Add(oReceiver);
                    a_rPad.OnPreUpdate(oFrame);
                    a_rPad.m_oFirstStickOutput.Remove(oReceiver);
                    // No pad is read here: the neutral stick is centred.
                    if (!(v3First == oCVec3()))
                        __builtin_trap();
                }
            });
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    case 2:
    {
        oCEntityCpntRenderSettingsSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        oCGfxView* pView = nullptr;
        oCreateGfxViewRef(pView);
        oSetMainRenderView(pView);
        oSettings.SetOwner(nullptr);
        oSettings.LateResolveLinks();
        // Nothing can be found without a scope: a set path stays unresolved.
        if (oSettings.m_oRenderSettings.IsSet() && oSettings.IsResolved())
            __builtin_trap();
        oSettings.ClearOwner(nullptr);
        PadFuzzSpawn<oCEntityCpntRenderSettings>(oSettings, [&](oCEntity&, oCEntityCpntRenderSettings& a_rCpnt) {
            const float fWeight = a_rCpnt.GetUser().m_fWeight;
            if (!(fWeight >= 0.0f && fWeight <= 1.0f))
                __builtin_trap();
            a_rCpnt.RequestDeactivate();
            if (a_rCpnt.GetUser().GetStack() != nullptr)
                __builtin_trap();
        });
        if (pView != nullptr && pView->GetPipeline() != nullptr &&
            pView->GetPipeline()->GetSettingsStack().GetUsers().Count() != 0)
            __builtin_trap();
        oSetMainRenderView(nullptr);
        oCRefCountObject::ReleaseAndClear(&pView);
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    default:
    {
        oCEntityCpntReflectionProbeSettings oSettings;
        if (!oFuzzLoadObject(bBinary, pFile, uFile, oSettings))
            return 0;
        PadFuzzSpawn<oCEntityCpntReflectionProbe>(oSettings, [](oCEntity&, oCEntityCpntReflectionProbe&) {});
        oFuzzSaveBothForms(oSettings);
        return 0;
    }
    }
}
