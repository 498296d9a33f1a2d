// Fuzzes a trail effect setting (its emitters at every stored minor and
// every kind of effector), a trail tank and a trail particle renderer's
// settings through the binary and text object-file loaders (the first byte
// picks the format, the second how the tank's trails are drawn). A file
// that loads must save, load back and save again to the same bytes; the
// loaded tank then ages and is meshed for 60 frames, the setting runs as an
// effect on a moving node for 60 frames, with a graceful stop halfway, and
// the renderer follows 60 frames of particles that move, turn, shrink, die
// and leave.
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Trails/oC3dTrailEffect.h"
#include "Engine/Vfx/Trails/oC3dTrailEffectSetting.h"
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"
#include "Engine/Vfx/Trails/oTrailForceEffectors.h"
#include "Engine/Vfx/Trails/oTrailLookEffectors.h"
#include "Engine/Vfx/Trails/oTrailMeshBuilder.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Scene/oSDrawPrimitive.h"

#include "../../Common/Files/oObjectFileFuzz.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace oTrailEffectFuzz
{
// The file root: one setting, one tank and one renderer setting.
class oCTrailFuzzRoot : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTrailFuzzRoot);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& s) override
    {
        return s.SerializeObject(&m_oSetting, "m_oSetting") && m_oTank.Serialize(s) &&
               s.SerializeObject(&m_oRenderer, "m_oRenderer");
    }
    oC3dTrailEffectSetting m_oSetting;
    oCTrailTank m_oTank;
    oC3dTrailParticleRendererSettings m_oRenderer;
};

struct oSFuzzDrawHandler : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
};
} // namespace oTrailEffectFuzz

using namespace oTrailEffectFuzz;

oMETA_CLASS_DEFINE_CONCRETE(oTrailEffectFuzz::oCTrailFuzzRoot, 0x7E5A2241, oISerializable, oEMetaRoute::Virtual)

namespace
{
using namespace oObjectFileFuzz;

// The mesh of a tank stays within what its trails may draw.
void CheckMesh(const oCTrailTank& a_rTank, const oSTriangleMesh& a_rMesh)
{
    uint64_t uMax = 0;
    for (const oSTrail* p : a_rTank.GetTrails())
        uMax += 2ull * (p->m_vNodes.Count() > oTRAIL_MAX_SMOOTH_POINTS ? p->m_vNodes.Count() : oTRAIL_MAX_SMOOTH_POINTS);
    if (a_rMesh.GetNbVertices() > uMax)
        __builtin_trap();
    for (const oSTriangle& r : a_rMesh.m_vTriangles)
        for (uint32_t u : r.m_au32)
            if (u >= a_rMesh.GetNbVertices())
                __builtin_trap();
}

// Nodes' speeds and places stay finite: the stored forces are bounded so
// that none makes them overflow.
void TrapOnUnboundedNodes(const oCTrailTank& a_rTank)
{
    for (const oSTrail* p : a_rTank.GetTrails())
        for (uint32_t u = 0; u < p->m_vNodes.Count(); ++u)
        {
            const oCVec3 v3Speed = p->m_vNodes[u].GetVelocity(), v3At = p->m_vNodes[u].GetPosition();
            for (float f : {v3Speed.m_fX, v3Speed.m_fY, v3Speed.m_fZ, v3At.m_fX, v3At.m_fY, v3At.m_fZ})
                if (!std::isfinite(f))
                    __builtin_trap();
        }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check would leave a report instead of a reproducer.
    oCrashHandlerHook(false);
    // Seeds: a setting with a point and a stick emitter and a tank with two
    // trails, in both formats, and the binary form at every minor of the
    // setting and of the emitter classes.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCTrailFuzzRoot oRoot;
        auto* pPoint = static_cast<oC3dTrailEmitterPointSettings*>(
            oCreateSerializable(oC3dTrailEmitterPointSettings::GetStaticMetaClass()));
        pPoint->m_bInterpolate = true;
        pPoint->m_fSegmentLength = 0.25f;
        pPoint->m_v3LocalOffset = oCVec3(0.5f, 0, 0);
        oRoot.m_oSetting.m_oEmitters.AddSettings(pPoint);
        auto* pStick = static_cast<oC3dTrailEmitterStickSettings*>(
            oCreateSerializable(oC3dTrailEmitterStickSettings::GetStaticMetaClass()));
        pStick->m_eUvMode = oS3dTrailUvMode::Repeat;
        pStick->m_fUvRepeatLength = 0.5f;
        oRoot.m_oSetting.m_oEmitters.AddSettings(pStick);
        oRoot.m_oSetting.m_uRandomSeed = 7;
        // Every kind of effector, with values that move and colour the nodes.
        auto Add = [&](auto* a_pSetting) { oRoot.m_oSetting.m_oModifiers.AddSettings(a_pSetting); return a_pSetting; };
        auto New = [](auto* a_pType) {
            using T = std::remove_pointer_t<decltype(a_pType)>;
            return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
        };
        Add(New((oC3dTrailEffectorGravityPointSettings*)nullptr))->m_v3Point = oCVec3(0, 1, 0);
        Add(New((oC3dTrailEffectorGravityAxisSettings*)nullptr))->m_fForce = -0.5f;
        Add(New((oC3dTrailEffectorForceFieldSettings*)nullptr))->m_v3Force = oCVec3(0, -1, 0);
        auto* pRandom = Add(New((oC3dTrailEffectorRandomForceSettings*)nullptr));
        pRandom->m_v3ForceSpread = oCVec3(1, 1, 1);
        Add(New((oC3dTrailEffectorNoiseSettings*)nullptr))->m_fAmplitude = 0.5f;
        Add(New((oC3dTrailEffectorConstantSpeedSetting*)nullptr))->m_bUseEmitMatrix = true;
        Add(New((oC3dTrailEffectorSpeedNormSetting*)nullptr))->m_fNorm = 2.0f;
        Add(New((oC3dTrailEffectorColorRampSettings*)nullptr));
        Add(New((oC3dTrailEffectorColorConstantSettings*)nullptr));
        Add(New((oC3dTrailEffectorAlphaRampSettings*)nullptr));
        Add(New((oC3dTrailEffectorSizeRampSettings*)nullptr))->m_fSizeFactor = 2.0f;
        Add(New((oC3dTrailEffectorFadeWithAgeSettings*)nullptr))->m_fFadeDuration = 0.25f;
        Add(New((oC3dTrailEffectorUvRampSettings*)nullptr))->m_bRandomOffset = true;
        Add(New((oC3dTrailEffectorSplineDrawSettings*)nullptr))->m_uMaxPoints = 40;
        oRoot.m_oRenderer.m_fSegmentLengthMax = 0.2f;
        oRoot.m_oRenderer.m_fSizeFactor = 2.0f;
        oRoot.m_oSetting.m_v2SpeedThresholds = oCVec2(0.5f, 2.0f);
        for (int t = 0; t < 2; ++t)
        {
            oSTrail& rTrail = *oRoot.m_oTank.CreateTrail();
            for (int i = 0; i < 4; ++i)
            {
                oSTrailNode oNode;
                oNode.SetPosition(oCVec3(float(i), float(t), 0));
                oNode.SetLife(0.25f * float(i) - 0.1f);
                oCTrailTank::AppendNode(rTrail, oNode);
            }
        }
        const std::string sBinary = Save(oRoot, false);
        for (char cDraw : {'\0', '\2'})
        {
            const std::string sTag = cDraw ? "_smooth" : "";
            WriteSeed(pFolder, "trail_binary" + sTag, std::string(1, cDraw) + sBinary);
            WriteSeed(pFolder, "trail_text" + sTag, std::string(1, char(cDraw | 1)) + Save(oRoot, true));
        }
        for (uint32_t u = 0; u <= oC3dTrailEffectSetting::VersionMinor; ++u)
            WriteSeed(pFolder, "setting_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dTrailEffectSetting", u));
        for (uint32_t u = 0; u <= oI3dTrailEmitterSetting::VersionMinor; ++u)
            WriteSeed(pFolder, "emitter_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oI3dTrailEmitterSetting", u));
        WriteSeed(pFolder, "speed_minor_0",
                  std::string(1, '\0') + WithMinor(sBinary, "oC3dTrailEffectorConstantSpeedSetting", 0));
        WriteSeed(pFolder, "renderer_minor_0",
                  std::string(1, '\0') + WithMinor(sBinary, "oC3dTrailParticleRendererSettings", 0));
        {
            // The constant speed setting under its former name (text: the
            // binary table's names are counted).
            std::string sText = Save(oRoot, true);
            const std::string sNew = "oC3dTrailEffectorConstantSpeedSetting";
            const std::size_t uAt = sText.find(sNew);
            if (uAt != std::string::npos)
                sText.replace(uAt, sNew.size(), oC3dTrailEffectorConstantSpeedSetting::FormerName);
            WriteSeed(pFolder, "speed_former_name_text", std::string(1, '\1') + sText);
        }
        WriteSeed(pFolder, "point_minor_0",
                  std::string(1, '\0') + WithMinor(sBinary, "oC3dTrailEmitterPointSettings", 0));
        WriteSeed(pFolder, "stick_minor_0",
                  std::string(1, '\0') + WithMinor(sBinary, "oC3dTrailEmitterStickSettings", 0));
        // Forces a damaged file may hold that are finite but overflow a
        // node's speed: a pull of 1e30 over a curve of 1e30, a random kick
        // of 3e38 spread by 3e38, on a point emitter's trails (no speed
        // effector after them). No record past the bound saves, so the
        // records are saved with markers that are then replaced.
        oCTrailFuzzRoot oHostile;
        auto* pHostilePoint = static_cast<oC3dTrailEmitterPointSettings*>(
            oCreateSerializable(oC3dTrailEmitterPointSettings::GetStaticMetaClass()));
        pHostilePoint->m_fSegmentLength = 0.25f;
        oHostile.m_oSetting.m_oEmitters.AddSettings(pHostilePoint);
        const float afFrom[2] = {1234567.0f, 7654321.0f}, afTo[2] = {1e30f, 3e38f};
        auto* pHostileGravity = New((oC3dTrailEffectorGravityPointSettings*)nullptr);
        pHostileGravity->m_fForce = afFrom[0];
        const oCVec2 av2Flat[2] = {oCVec2(0.0f, afFrom[0]), oCVec2(1.0f, afFrom[0])};
        pHostileGravity->m_oForceOverAge.SetFromPoints(av2Flat, 2);
        oHostile.m_oSetting.m_oModifiers.AddSettings(pHostileGravity);
        auto* pHostileRandom = New((oC3dTrailEffectorRandomForceSettings*)nullptr);
        pHostileRandom->m_v3Force = oCVec3(afFrom[1], afFrom[1], afFrom[1]);
        pHostileRandom->m_v3ForceSpread = oCVec3(afFrom[1], afFrom[1], afFrom[1]);
        oHostile.m_oSetting.m_oModifiers.AddSettings(pHostileRandom);
        std::string sHostile = Save(oHostile, false);
        for (int i = 0; i < 2; ++i)
            ReplaceFloat(sHostile, afFrom[i], afTo[i]);
        WriteSeed(pFolder, "hostile_forces_past_the_bound", std::string(1, '\0') + sHostile);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    const bool bSmooth = (a_pData[0] & 2) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    oCTrailFuzzRoot oLoaded;
    if (!LoadBytes(sInput, bText, oLoaded))
        return 0;
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCTrailFuzzRoot oAgain;
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    // The loaded tank ages and is meshed on its own.
    oCTrailTank& rTank = oLoaded.m_oTank;
    for (oSTrail* p : rTank.GetTrails())
    {
        p->m_bSmoothDraw = bSmooth;
        p->m_uSmoothSubdivisions = a_pData[0] >> 2;
        p->m_fLifeTime = float(a_pData[0] >> 4) * 0.25f;
    }
    oSTriangleMesh oMesh;
    for (int i = 0; i < 60; ++i)
    {
        rTank.Age(1.0f / 30.0f);
        oBuildTrailMesh(rTank, oMesh);
        CheckMesh(rTank, oMesh);
    }
    // The setting runs as an effect on a moving node (a material held when
    // the stored one did not resolve, so that it starts).
    if (oLoaded.m_oSetting.m_oEmitters.GetCount() > 8)
        return 0;
    oCTResourcePtr<oCMaterial> pMaterial = oNewDynamicResource(oCMaterial::GetLibrary(), 0);
    if (!oLoaded.m_oSetting.m_oMaterial.GetResource())
        oLoaded.m_oSetting.m_oMaterial.HoldResource(pMaterial.Get());
    oSScheduler oHost;
    oCSceneGraph oGraph;
    oGraph.SetStepHost(&oHost);
    auto* pNode = new oCBasic3dGraphNode();
    if (!oGraph.AddNode(pNode))
        __builtin_trap(); // no handler here may refuse it
    {
        oC3dTrailEffect oEffect;
        oEffect.ApplySettings(&oLoaded.m_oSetting);
        oEffect.AttachToNode(pNode);
        oSTime oTime;
        oEffect.Start(oTime);
        for (int i = 0; i < 60; ++i)
        {
            // Fast, slow and turning, so that trails stop, start and bend.
            const float fT = float(i) / 30.0f;
            pNode->SetTranslation(oCVec3(std::sin(fT * 3.0f) * float(i % 20), float(i / 20), std::cos(fT * 5.0f)));
            oTime.m_fDelta = 1.0f / 30.0f;
            oTime.m_fTotal += oTime.m_fDelta;
            if (i == 30)
                oEffect.Stop(false);
            if (!oHost.Run(oTime))
                __builtin_trap();
            const oCTrailGraphic3dObject& rObject = oEffect.GetTrailObject();
            TrapOnUnboundedNodes(rObject.GetTank());
            if (rObject.GetMeshBuffer() && !rObject.GetMeshBuffer()->m_oParts.m_vpMeshes.IsEmpty())
                CheckMesh(rObject.GetTank(), *rObject.GetMeshBuffer()->m_oParts.m_vpMeshes[0]);
        }
        oEffect.Stop(true);
        oEffect.Detach();
    }
    // The renderer follows particles for 60 frames.
    if (!oLoaded.m_oRenderer.m_rMaterial.GetResource())
        oLoaded.m_oRenderer.m_rMaterial.HoldResource(pMaterial.Get());
    auto* pHolderNode = new oCBasic3dGraphNode();
    auto* pHolder = new oCPartHolder3dObject();
    if (!oGraph.AddNode(pHolderNode) || !pHolderNode->AttachObject(pHolder))
        __builtin_trap(); // no handler here may refuse it
    {
        oIRsRuntime* pRuntime = oLoaded.m_oRenderer.CreateRuntime();
        if (!pRuntime)
            __builtin_trap();
        auto& rRenderer = *static_cast<oC3dTrailParticleRenderer*>(pRuntime);
        oSFuzzDrawHandler oHandler;
        oCParticleTank& rParticles = pHolder->GetTank();
        oSTime oTime;
        oTime.m_fDelta = 1.0f / 30.0f;
        for (int i = 0; i < 60; ++i)
        {
            const uint8_t uByte = a_pData[(size_t(i) + 1) % a_uSize];
            if (i < 40 && (uByte & 1) != 0)
                pHolder->AddParticleAt(oCVec3(float(i), 0, 0), float(uByte & 6) * 0.25f);
            if ((uByte & 8) != 0 && rParticles.GetLiveCount() > 0)
                rParticles.KillParticle(uByte % rParticles.GetLiveCount());
            for (uint32_t u = 0; u < rParticles.GetLiveCount(); ++u)
            {
                oSParticle& r = rParticles.GetParticle(u);
                r.m_v3Position += oCVec3(0.1f, std::sin(float(i + int(u))), 0.05f);
                r.m_fAngle += 0.3f;
                r.m_v3AxisZ = oCVec3(float(uByte & 16), 0, 1);
            }
            oTime.m_fTotal += oTime.m_fDelta;
            rRenderer.Render(oHandler, *pHolder);
            rRenderer.OnStep(rParticles, oTime);
            rRenderer.OnStepDone(*pHolder);
            if (rRenderer.GetTrailedCount() > rParticles.GetSlotCount())
                __builtin_trap();
            const oCTrailGraphic3dObject& rObject = rRenderer.GetTrailObject();
            if (rObject.GetMeshBuffer() && !rObject.GetMeshBuffer()->m_oParts.m_vpMeshes.IsEmpty())
                CheckMesh(rObject.GetTank(), *rObject.GetMeshBuffer()->m_oParts.m_vpMeshes[0]);
            rParticles.Update(oTime.m_fDelta);
        }
        oDestroyRsRuntime(pRuntime);
    }
    return 0;
}
