// Fuzzes a beam effect setting through the binary and text object-file
// loaders (the first byte picks the format). A file that loads must save,
// load back and save again to the same bytes; its setting then runs as an
// effect in a scene for 60 frames while the node and the target move to
// positions taken from the input (NaN and infinities included), with a
// graceful stop halfway and the parser's visits of the graphic object from
// a camera that moves too (its renderers draw with a material the harness
// gives them).
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectors.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include "../../Common/Files/oObjectFileFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
struct oSCameraView : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return m_pCamera; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
    oCCamera* m_pCamera = nullptr;
};

} // namespace

namespace
{
using namespace oObjectFileFuzz;

// Positions read from the input, cycling; any bit pattern, NaN included.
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
        // Finite values are kept within a scene's reach (a path thousands
        // of chords long is valid but only slows every run down); NaN and
        // the infinities come through.
        return std::isfinite(f) && std::fabs(f) > 100.0f ? std::fmod(f, 100.0f) : f;
    }
    oCVec3 NextVec() { return oCVec3(Next(), Next(), Next()); }
};
bool IsFiniteVec(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

// Every offset and point value of every beam is finite: the emitters drop
// the points of a path through a non-finite place, and every stored value
// is held to +/- 1e7, so nothing the file holds makes one infinite or NaN.
void CheckBeamsFinite(oCBeamGraphic3dObject& a_rObject)
{
    for (uint32_t b = 0; b < a_rObject.GetBeamCount(); ++b)
    {
        const oSBeam& rBeam = a_rObject.GetBeam(b);
        if (!IsFiniteVec(rBeam.m_v3StartOffset) || !IsFiniteVec(rBeam.m_v3EndOffset))
            __builtin_trap();
        for (const oCBeamPoint& r : rBeam.m_voPoints)
        {
            if (!IsFiniteVec(r.m_v3Position) || !IsFiniteVec(r.m_v3Direction) || !std::isfinite(r.m_fSize) ||
                !std::isfinite(r.m_v2UvOffset.m_fX) || !std::isfinite(r.m_v2UvOffset.m_fY) ||
                !std::isfinite(r.m_fDistance))
                __builtin_trap();
            for (float f : r.m_afColour)
                if (!std::isfinite(f))
                    __builtin_trap();
        }
    }
}

// Values at the bound every stored float is held to, and past it (a file
// no save writes: saved with marker values, 1234567 then replaced by
// a_fPast and 7654321 by -a_fPast), in one effect of every effector kind.
std::string HostileBeamFile(float a_fPast)
{
    oC3dBeamEffectSetting oSetting;
    oSetting.m_v3TargetPosition = oCVec3(0, 5, 10);
    auto* pEmitter = oTCreateSerializable<oC3dBeamEmitterSettings>();
    pEmitter->m_fSize = 1234567.0f;
    pEmitter->m_v3EndOffset = oCVec3(1234567.0f, 0, 0);
    pEmitter->m_fStiffness = 1234567.0f;
    pEmitter->m_fDamping = 1234567.0f;
    pEmitter->m_fMaxSegmentLength = 0.5f;
    oSetting.m_oEmitters.AddSettings(pEmitter);
    auto* pSize = oTCreateSerializable<oC3dBeamEffectorSizeRampSetting>();
    oI3dParticleEffectorSetting::SetFlatCurve(pSize->m_oSizeAlongBeam, 1234567.0f);
    oSetting.m_oEffectors.AddSettings(pSize);
    auto* pUv = oTCreateSerializable<oC3dBeamEffectorUvOffsetSetting>();
    oI3dParticleEffectorSetting::SetFlatCurve(pUv->m_oUAlongBeam, 7654321.0f);
    oSetting.m_oEffectors.AddSettings(pUv);
    auto* pRandom = oTCreateSerializable<oC3dBeamEffectorRandomOffsetSetting>();
    pRandom->m_v3StartOffsetRange = oCVec3(1234567.0f, 1234567.0f, 1234567.0f);
    pRandom->m_v3EndOffsetRange = oCVec3(7654321.0f, 1.0f, 1.0f);
    pRandom->m_v2RedrawDelay = oCVec2(0.0f, 0.1f);
    oSetting.m_oEffectors.AddSettings(pRandom);
    auto* pOscillation = oTCreateSerializable<oC3dBeamEffectorOscillationSetting>();
    oI3dParticleEffectorSetting::SetFlatCurve(pOscillation->m_oOffsetOverPeriod, 1234567.0f);
    pOscillation->m_fPeriod = 1234567.0f;
    oSetting.m_oEffectors.AddSettings(pOscillation);
    auto* pFade = oTCreateSerializable<oC3dBeamEffectorFadeSetting>();
    pFade->m_fFadeInTime = 1234567.0f;
    pFade->m_fFadeOutTime = 7654321.0f;
    pFade->m_eFadeType = oBEAM_FADE_SLIDE;
    oSetting.m_oEffectors.AddSettings(pFade);
    std::string sBytes = Save(oSetting, false);
    ReplaceFloat(sBytes, 1234567.0f, a_fPast);
    ReplaceFloat(sBytes, 7654321.0f, -a_fPast);
    return std::string(1, '\0') + sBytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check would leave a report instead of a reproducer.
    oCrashHandlerHook(false);
    // Seeds: a setting with two "Direct" emitters (one inactive, one tiled,
    // one following the node's rotation), every effector kind and both
    // renderers, seeded and not, in both formats.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        for (const uint32_t uSeed : {0u, 7u})
        {
            oC3dBeamEffectSetting oSetting;
            for (int i = 0; i < 2; ++i)
            {
                auto* pEmitter = oTCreateSerializable<oC3dBeamEmitterSettings>();
                pEmitter->m_bActive = i == 0;
                pEmitter->m_iUvMode = i;
                pEmitter->m_fUvLength = 2.0f;
                pEmitter->m_fSize = 0.5f;
                pEmitter->m_bUseNodeOrientation = uSeed != 0;
                pEmitter->m_fMaxSegmentLength = 0.5f * float(i + 1);
                oSetting.m_oEmitters.AddSettings(pEmitter);
            }
            oSetting.m_oEffectors.AddSettings(oTCreateSerializable<oC3dBeamEffectorColorRampSetting>());
            oSetting.m_oEffectors.AddSettings(oTCreateSerializable<oC3dBeamEffectorAlphaRampSetting>());
            oSetting.m_oEffectors.AddSettings(oTCreateSerializable<oC3dBeamEffectorSizeRampSetting>());
            oSetting.m_oEffectors.AddSettings(oTCreateSerializable<oC3dBeamEffectorUvOffsetSetting>());
            auto* pFade = oTCreateSerializable<oC3dBeamEffectorFadeSetting>();
            pFade->m_fFadeInTime = 0.5f;
            pFade->m_fFadeOutTime = 0.25f;
            pFade->m_eFadeType = int32_t(uSeed != 0);
            oSetting.m_oEffectors.AddSettings(pFade);
            auto* pRandom = oTCreateSerializable<oC3dBeamEffectorRandomOffsetSetting>();
            pRandom->m_v3StartOffsetRange = oCVec3(0.1f, 0.2f, 0.0f);
            pRandom->m_v2RedrawDelay = oCVec2(0.1f, 0.3f);
            oSetting.m_oEffectors.AddSettings(pRandom);
            auto* pOscillation = oTCreateSerializable<oC3dBeamEffectorOscillationSetting>();
            pOscillation->m_oOffsetOverPeriod.Reset();
            pOscillation->m_eAxis = 1;
            oSetting.m_oEffectors.AddSettings(pOscillation);
            oSetting.m_oRenderers.AddSettings(oTCreateSerializable<oC3dBillboardBeamRendererSetting>());
            auto* pTube = oTCreateSerializable<oC3dMeshBeamRendererSetting>();
            pTube->m_uSegmentCount = 5;
            oSetting.m_oRenderers.AddSettings(pTube);
            oSetting.m_uRandomSeed = uSeed;
            oSetting.m_v3TargetPosition = oCVec3(0, 5, 10);
            const std::string sSuffix = uSeed ? "_seeded" : "";
            WriteSeed(pFolder, "direct_binary" + sSuffix, std::string(1, '\0') + Save(oSetting, false));
            WriteSeed(pFolder, "direct_text" + sSuffix, std::string(1, '\1') + Save(oSetting, true));
        }
        WriteSeed(pFolder, "hostile_every_kind_at_the_bound", HostileBeamFile(1e7f));
        WriteSeed(pFolder, "hostile_every_kind_1e30", HostileBeamFile(1e30f));
        WriteSeed(pFolder, "hostile_every_kind_3e38", HostileBeamFile(3.4028235e38f));
        WriteSeed(pFolder, "hostile_every_kind_inf", HostileBeamFile(std::numeric_limits<float>::infinity()));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    oC3dBeamEffectSetting oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return 0;
    const std::string sFirst = Save(oLoaded, bText);
    {
        oC3dBeamEffectSetting oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    if (oLoaded.m_oEmitters.GetCount() + oLoaded.m_oEffectors.GetCount() + oLoaded.m_oRenderers.GetCount() > 64)
        return 0;

    oSScheduler oHost;
    oCSceneGraph oGraph;
    oGraph.SetStepHost(&oHost);
    auto* pNode = new oCBasic3dGraphNode();
    if (!oGraph.AddNode(pNode))
        __builtin_trap(); // no handler here may refuse it
    oSPositions oPositions{a_pData, a_uSize};
    // The renderers draw only with a material: every one gets the same.
    oCTResourcePtr<oCMaterial> pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    for (oIRsSettings* p : oLoaded.m_oRenderers.GetSettingsList())
    {
        if (p->GetMetaClass() == oC3dBillboardBeamRendererSetting::GetStaticMetaClass())
            static_cast<oC3dBillboardBeamRendererSetting*>(p)->m_rMaterial.HoldResource(pMaterial.Get());
        else if (p->GetMetaClass() == oC3dMeshBeamRendererSetting::GetStaticMetaClass())
            static_cast<oC3dMeshBeamRendererSetting*>(p)->m_rMaterial.HoldResource(pMaterial.Get());
    }
    oCCamera oCamera;
    oSCameraView oView;
    oView.m_pCamera = &oCamera;
    {
        oC3dBeamEffect oEffect;
        oEffect.ApplySettings(&oLoaded);
        oEffect.AttachToNode(pNode);
        oSTime oTime;
        oEffect.Start(oTime);
        for (int i = 0; i < 60; ++i)
        {
            pNode->SetTranslation(oPositions.NextVec());
            oEffect.SetTarget(oPositions.NextVec());
            if (i == 30)
                oEffect.Stop(false);
            if (i == 45 && !oEffect.IsScheduled())
                oEffect.Start(oTime);
            oTime.m_fDelta = 1.0f / 30.0f;
            oTime.m_fTotal += oTime.m_fDelta;
            if (!oHost.Run(oTime))
                __builtin_trap();
            oCamera.SetPositionTarget(oPositions.NextVec(), oPositions.NextVec());
            CheckBeamsFinite(oEffect.GetGraphicObject());
            oEffect.GetGraphicObject().Render(oView);
            oView.m_vPrimitives.Clear();
        }
        oEffect.Stop(true);
        if (oEffect.GetGraphicObject().GetBeamCount() != 0 || oEffect.IsScheduled())
            __builtin_trap();
        oEffect.Detach();
    }
    return 0;
}
