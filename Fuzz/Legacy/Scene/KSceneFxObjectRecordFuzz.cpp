// Effect-object records of arbitrary bytes: the first byte picks the class,
// the second the owner's flags, the rest is the record of that effect object
// beside a level of the nodes it may name: the root, an animated node with a
// pre-lit geometry, an animation dictionary, a node with a particle geometry
// of 32 sprites, two nodes with the sample atomic and a particle emitter
// node (no collision service: explosions play without a blast). A level
// that loads is prepared, started, updated for a few frames, paused,
// resumed and stopped; a level that fails leaves nothing.
#include "KSceneFuzz.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Scene/Effects/CKElectricArcNodeFx.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

namespace
{
// The same pair is written into the level as the record's class and later used to resolve the
// loaded object, so both uses must read the same entry.
struct SFxObjectFuzzClass
{
    std::uint8_t m_uCategory;
    std::uint16_t m_uClassId;
};
// The input's first byte picks an entry modulo the table size: byte 5 gives 5 % 3 = 2, so (12,
// 105). Adding or reordering entries changes which class an existing input reaches.
constexpr SFxObjectFuzzClass s_aFxObjectFuzzClasses[] = {{12, 101}, {12, 89}, {12, 105}};

// Runs one effect through its whole life. All three parameter blocks are filled from the flags
// byte, but the object's dynamic type decides which one it is given.
void FxObjectFuzzPlay(IKFx* a_pFx, std::uint8_t a_uFlags)
{
    // A constant step keeps the frame time the same from run to run. The lambda captures nothing,
    // so it can stay installed after this function returns.
    KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.05f; };
    CKTime oTime;
    oTime.Init(nullptr);
    CKLightningRecord oLightning;
    oLightning.m_fDuration = 0.2f;
    oLightning.m_fLength = 5.0f;
    oLightning.m_fRandomRange = 3.0f;
    oLightning.m_afOffsetDirection[1] = 1.0f;
    oLightning.m_uFlags = a_uFlags;
    CSElectricArcFxParams oArc;
    oArc.m_fDuration = 0.2f;
    // The product wraps to eight bits: flags 40 give 280, stored as 24. Flags 0 give no arcs, and
    // the frame count below can be zero as well.
    oArc.m_uArcCount = std::uint8_t(a_uFlags * 7);
    oArc.m_uFrameCount = std::uint8_t(a_uFlags & 7);
    oArc.m_uAlphaReset = 200;
    oArc.m_uAlphaThreshold = 50;
    oArc.m_uAlphaDecrement = 70;
    oArc.m_fHeight = 2.0f;
    // The z component is always 1, so the axis is never zero, but with odd flags it is (1, 0, 1)
    // and not of unit length.
    oArc.m_afAxis[0] = float(a_uFlags & 1);
    oArc.m_afAxis[1] = 0.0f;
    oArc.m_afAxis[2] = 1.0f;
    oArc.m_uFlags = a_uFlags;
    CSExplosionFxParams oExplosion;
    // The low four bits set the growth rate and the high four the fade margin, both 0 to 15. Flags
    // 0x35 give growth 5, margin 3 and fade speed 5300.
    oExplosion.m_fGrowthRate = float(a_uFlags & 15);
    oExplosion.m_fTargetSize = 4.0f;
    oExplosion.m_fFadeMargin = float(a_uFlags >> 4);
    oExplosion.m_fFadeSpeed = float(a_uFlags) * 100.0f;
    oExplosion.m_fSpinFactor = 0.3f;
    // SetParams is called through the common interface with a different structure for each class,
    // so the cast must match the block passed.
    if (auto* pExplosion = dynamic_cast<CKExplosionNodeFx*>(a_pFx))
    {
        a_pFx->SetParams(&oExplosion);
        pExplosion->SetPosition(GfxVector3{1.0f, 2.0f, 3.0f});
    }
    else if (dynamic_cast<CKLightningObjectNodeFx*>(a_pFx))
        a_pFx->SetParams(&oLightning);
    else if (dynamic_cast<CKElectricArcNodeFx*>(a_pFx))
        a_pFx->SetParams(&oArc);
    a_pFx->Start();
    for (int i = 0; i < 4; ++i)
    {
        oTime.Update();
        a_pFx->Update(&oTime);
        // Pausing after the second update leaves two more updates to run on the resumed effect.
        if (i == 1)
        {
            a_pFx->Pause();
            a_pFx->Resume();
        }
    }
    a_pFx->Stop();
    // The parameter blocks are locals of this function, while the effect lives on in the loader,
    // so the pointer is replaced with null before they go out of scope.
    a_pFx->SetParams(nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    // Two selector bytes are read below, so shorter inputs are rejected first. An input of exactly
    // two bytes is accepted and gives an empty effect record.
    if (a_uSize < 2 || a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp();
    // These records don't depend on the input, so they are built once and reused.
    static const std::vector<std::vector<std::uint8_t>> s_vObjects = [] {
        oSLegacyAnimatedNodeRecord oNode;
        oNode.m_oNode.m_uFirstGeometry = oLegacyRef(10, 1);
        oNode.m_oNode.m_sNodeName = "Bolt";
        oNode.m_oNode.m_oLeaf.m_uParent = oLegacyRef(11, 1);
        // The root's first child is the animated node, and this link leads on from it to the first
        // (11, 3) node, "Spark".
        oNode.m_oNode.m_oLeaf.m_uNext = oLegacyRef(11, 3);
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_vAtomics = {oGfxSampleAtomic()};
        const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        oSLegacyGeometryRecord oSprites;
        oSprites.m_uFlags = 0x80;
        oSprites.m_vBlock = oLegacyParticleBlock(GfxTankMatrix | GfxTankColour | GfxTankTexRect, 0, 32, afSphere, {});
        oSLegacyParticlesRecord oDebris;
        oDebris.m_sNodeName = "Debris";
        oDebris.m_sFxName = "Debris";
        oSLegacyLeafRecord oSpark;
        oSpark.m_uParent = oLegacyRef(11, 1);
        // The level below picks these records by position, and not in this order: entry 4, the
        // sprites, becomes the second (10, 1) object, which "Spark" names as oLegacyRef(10, 1, 1).
        return std::vector<std::vector<std::uint8_t>>{
            oLegacyAnimationDictionaryData({{-1, -1}}),
            oLegacyGeometryData(oGeometry),
            oLegacyBranchData(oSLegacyLeafRecord{}, oLegacyRef(11, 21)),
            oLegacyAnimatedNodeData(oNode),
            oLegacyGeometryData(oSprites),
            oLegacyNodeData(oSpark, oLegacyNoRef, oLegacyRef(10, 1, 1), "Spark"),
            oLegacyNodeData(oSLegacyLeafRecord{}, oLegacyNoRef, oLegacyRef(10, 1), "Fireball"),
            oLegacyNodeData(oSLegacyLeafRecord{}, oLegacyNoRef, oLegacyRef(10, 1), "Shock"),
            oLegacyParticlesData(oDebris)};
    }();
    const SFxObjectFuzzClass& rClass =
        s_aFxObjectFuzzClasses[a_pData[0] % (sizeof(s_aFxObjectFuzzClasses) / sizeof(s_aFxObjectFuzzClasses[0]))];
    const std::uint8_t uFlags = a_pData[1];
    const std::vector<std::uint8_t> vLevel =
        oBuildLegacyLevelFile(1, 0,
                              {{9, 1, 1, 1, 0, {s_vObjects[0]}},
                               {10, 1, 2, 2, 0, {s_vObjects[1], s_vObjects[4]}},
                               {11, 1, 1, 1, 0, {s_vObjects[2]}},
                               {11, 3, 3, 2, 0, {s_vObjects[5], s_vObjects[6], s_vObjects[7]}},
                               {11, 19, 1, 2, 0, {s_vObjects[8]}},
                               {11, 21, 1, 2, 0, {s_vObjects[3]}},
                               {rClass.m_uCategory, rClass.m_uClassId, 1, 1, 0,
                                {std::vector<std::uint8_t>(a_pData + 2, a_pData + a_uSize)}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    // The loader outlives this call, so the effect is stopped and its parameters cleared before
    // the level goes.
    if (auto* pFx = dynamic_cast<IKFx*>(oLoader.ResolveObjectRef(oLegacyRef(rClass.m_uCategory, rClass.m_uClassId))))
        FxObjectFuzzPlay(pFx, uFlags);
    return 0;
}
