// Fuzzes a beam effect setting through the binary and text object-file
// loaders (the first byte picks the format). A file that loads must save,
// load back and save again to the same bytes; its setting then runs as an
// effect in a scene for 60 frames while the node and the target move to
// positions taken from the input (NaN and infinities included), with a
// graceful stop halfway and the parser's visits of the graphic object.
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"

#include "../../Common/Files/oObjectFileFuzz.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace oBeamEffectFuzz
{
// A beam of the setting's size and colour from the node to the target.
class oCFuzzBeamEmitter : public oI3dBeamEmitter
{
    oMETA_CLASS_DECLARE(oCFuzzBeamEmitter);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    void StartBeam(const oSBeamUpdateContext& a_rContext) override
    {
        // A current beam's offsets are read first, as the real emitter does.
        if (m_pBeam && !(m_pBeam->m_v3StartOffset == m_pBeam->m_v3StartOffset))
            m_iNaNSeen++;
        m_pBeam = &a_rContext.m_pGraphicObject->AddBeam();
        oCBeamGraphic3dObject::ResizePoints(*m_pBeam, 3);
    }
    void BuildPath(const oSBeamUpdateContext& a_rContext) override
    {
        if (!m_pBeam)
            return;
        const auto* pSetting = static_cast<const oI3dBeamEmitterSetting*>(m_pSettings);
        const oCVec3 v3From = a_rContext.m_pWorldTransform->GetTranslation();
        const oCVec3 v3To = *a_rContext.m_pTargetPosition;
        for (uint32_t u = 0; u < m_pBeam->m_voPoints.Count(); ++u)
        {
            oCBeamPoint& r = m_pBeam->m_voPoints[u];
            r.m_v3Position = v3From + (v3To - v3From) * (0.5f * float(u));
            r.m_fSize = pSetting->m_fSize;
            r.m_fDistance = float(u);
        }
        m_pBeam->m_bTileUv = pSetting->m_iUvMode == 1;
        m_pBeam->m_fUvLength = pSetting->m_fUvLength;
    }
    int m_iNaNSeen = 0;
};

class oCFuzzBeamEmitterSetting : public oI3dBeamEmitterSetting
{
    oMETA_CLASS_DECLARE(oCFuzzBeamEmitterSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCFuzzBeamEmitter::GetStaticMetaClass(); }
};

// Moves the offsets, finished a few applies after a stop request.
class oCFuzzBeamEffector : public oI3dBeamEffector
{
    oMETA_CLASS_DECLARE(oCFuzzBeamEffector);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    void Apply(const oSBeamUpdateContext& a_rContext) override
    {
        uint32_t& ru = *GetRandomState();
        ru = ru * 214013u + 2531011u;
        for (uint32_t u = 0; u < a_rContext.m_pGraphicObject->GetBeamCount(); ++u)
            a_rContext.m_pGraphicObject->GetBeam(u).m_v3EndOffset.m_fY += float((ru >> 16) & 0x7FFF) / 32767.0f;
        if (m_iLeft > 0)
            --m_iLeft;
    }
    void RequestStop() override { m_iLeft = 3; }
    bool IsFinished() const override { return m_iLeft == 0; }
    int m_iLeft = -1;
};

class oCFuzzBeamEffectorSetting : public oI3dBeamEffectorSetting
{
    oMETA_CLASS_DECLARE(oCFuzzBeamEffectorSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCFuzzBeamEffector::GetStaticMetaClass(); }
};

// Merges the box of every point.
class oCFuzzBeamRenderer : public oI3dBeamRenderer
{
    oMETA_CLASS_DECLARE(oCFuzzBeamRenderer);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    bool Draw(oIDrawPrimitiveHandler&, oCBeamGraphic3dObject& a_rObject, oSBeamBoundsAccumulator& a_rBounds) override
    {
        for (uint32_t u = 0; u < a_rObject.GetBeamCount(); ++u)
            for (const oCBeamPoint& r : a_rObject.GetBeam(u).m_voPoints)
                a_rBounds.Merge(oCBox3(r.m_v3Position, r.m_v3Position));
        return true;
    }
};

class oCFuzzBeamRendererSetting : public oI3dBeamRendererSetting
{
    oMETA_CLASS_DECLARE(oCFuzzBeamRendererSetting);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCFuzzBeamRenderer::GetStaticMetaClass(); }
};

struct oSNullView : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
};
} // namespace oBeamEffectFuzz

using namespace oBeamEffectFuzz;

oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectFuzz::oCFuzzBeamEmitter, 0x7E5A2321, oI3dBeamEmitter, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectFuzz::oCFuzzBeamEmitterSetting, 0x7E5A2322, oI3dBeamEmitterSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectFuzz::oCFuzzBeamEffector, 0x7E5A2323, oI3dBeamEffector, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectFuzz::oCFuzzBeamEffectorSetting, 0x7E5A2324, oI3dBeamEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectFuzz::oCFuzzBeamRenderer, 0x7E5A2325, oI3dBeamRenderer, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oBeamEffectFuzz::oCFuzzBeamRendererSetting, 0x7E5A2326, oI3dBeamRendererSetting,
                            oEMetaRoute::Virtual)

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
        return f;
    }
    oCVec3 NextVec() { return oCVec3(Next(), Next(), Next()); }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check would leave a report instead of a reproducer.
    oCrashHandlerHook(false);
    // Seeds: a setting with two emitters (one inactive, one tiled), an
    // effector and a renderer, seeded and not, in both formats.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        for (const uint32_t uSeed : {0u, 7u})
        {
            oC3dBeamEffectSetting oSetting;
            for (int i = 0; i < 2; ++i)
            {
                auto* pEmitter = static_cast<oCFuzzBeamEmitterSetting*>(
                    oCreateSerializable(oCFuzzBeamEmitterSetting::GetStaticMetaClass()));
                pEmitter->m_bActive = i == 0;
                pEmitter->m_iUvMode = i;
                pEmitter->m_fUvLength = 2.0f;
                pEmitter->m_fSize = 0.5f;
                oSetting.m_oEmitters.AddSettings(pEmitter);
            }
            oSetting.m_oEffectors.AddSettings(static_cast<oCFuzzBeamEffectorSetting*>(
                oCreateSerializable(oCFuzzBeamEffectorSetting::GetStaticMetaClass())));
            oSetting.m_oRenderers.AddSettings(static_cast<oCFuzzBeamRendererSetting*>(
                oCreateSerializable(oCFuzzBeamRendererSetting::GetStaticMetaClass())));
            oSetting.m_uRandomSeed = uSeed;
            oSetting.m_v3TargetPosition = oCVec3(0, 5, 10);
            const std::string sSuffix = uSeed ? "_seeded" : "";
            WriteSeed(pFolder, "beam_binary" + sSuffix, std::string(1, '\0') + Save(oSetting, false));
            WriteSeed(pFolder, "beam_text" + sSuffix, std::string(1, '\1') + Save(oSetting, true));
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
    oGraph.AddNode(pNode);
    oSPositions oPositions{a_pData, a_uSize};
    oSNullView oView;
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
            oHost.Run(oTime);
            oEffect.GetGraphicObject().Render(oView);
        }
        oEffect.Stop(true);
        if (oEffect.GetGraphicObject().GetBeamCount() != 0 || oEffect.IsScheduled())
            __builtin_trap();
        oEffect.Detach();
    }
    return 0;
}
