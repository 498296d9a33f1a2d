#pragma once

// What the node-effect fuzz targets share: the graphics library started
// with the skin, hierarchy, animation and particle plugins beside the
// scene's; an effect call table whose settings are always found and whose
// entities are counted handles, so that the engine side runs too; and a
// level of the root, an animated node of six bones in a chain and the
// effect record under it, beside one geometry.
#include "KSceneFuzz.h"

#include "Legacy/Graphics/Extensions/GfxParticleEmitter.h"
#include "Legacy/Graphics/Extensions/GfxParticleEx.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/Effects/KFxGameLayer.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"

#include <cstdint>

inline void KSceneFuzzStartFxNodes()
{
    static const bool s_bStarted = [] {
        static int s_iWindow = 0;
        const bool bStarted = GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxParticleTankAttach()
                              && GfxSkinAttach() && GfxHierarchyAttach() && GfxAnimModuleAttach() && GfxParticlesAttach()
                              && GfxParticleExAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
        KSceneFuzzSetUp(false);
        static int s_iSettings = 0;
        static std::uintptr_t s_uEntities = 0;
        KFxGameLayer& r = KGetFxGameLayer();
        r.m_pfnFindSettings = [](const char*) { return reinterpret_cast<KFxEntitySettings*>(&s_iSettings); };
        r.m_pfnHasEffectComponents = [](KFxEntitySettings*) { return true; };
        r.m_pfnCreateEntity = [](KFxEntitySettings*) { return reinterpret_cast<KFxEntity*>(++s_uEntities); };
        r.m_pfnSpawnEntity = [](KFxEntity*, const KSFxSpawnData&) {};
        r.m_pfnRequestRestart = [](KFxEntity*, std::uint8_t) {};
        r.m_pfnRequestActivate = [](KFxEntity*) {};
        r.m_pfnRestartNow = [](KFxEntity*) {};
        r.m_pfnSetFollowStrip = [](KFxEntity*, bool) {};
        r.m_pfnClearParticles = [](KFxEntity*) {};
        r.m_pfnClearOwner = [](KFxEntity*) {};
        r.m_pfnDespawnEntity = [](KFxEntity*) {};
        return bStarted;
    }();
    if (!s_bStarted)
        __builtin_trap();
}

// The level: root (11, 1), the animated node (11, 21) of six bones, the
// effect (11, a_uClassId) of the input bytes under it and the geometry
// record (a_uGeometryClass, 10) at index 0.
inline std::vector<std::uint8_t> KSceneFuzzFxNodeLevel(std::uint16_t a_uClassId, const std::uint8_t* a_pData,
                                                      std::size_t a_uSize, std::uint16_t a_uGeometryClass,
                                                      const std::vector<std::uint8_t>& a_rGeometry)
{
    static const std::vector<std::uint8_t> s_vSkeleton = oLegacyFxChainSkeleton(6);
    oSLegacyAnimatedNodeRecord oNode;
    oNode.m_oNode.m_oLeaf.m_uParent = oLegacyRef(11, 1);
    oNode.m_oNode.m_oLeaf.m_uFlags = 0x18;
    oNode.m_oNode.m_uFirstChild = oLegacyRef(11, a_uClassId);
    oNode.m_oNode.m_sNodeName = "Bones";
    oNode.m_iSkeletonCount = 6;
    oNode.m_vFrameList = s_vSkeleton;
    const std::vector<std::uint8_t> vBones = oLegacyAnimatedNodeData(oNode);
    oSLegacyLeafRecord oRoot;
    return oBuildLegacyLevelFile(1, 0,
                                 {{10, a_uGeometryClass, 1, 2, 0, {a_rGeometry}},
                                  {11, 1, 1, 1, 0, {oLegacyBranchData(oRoot, oLegacyRef(11, 21))}},
                                  {11, 21, 1, 2, 0, {vBones}},
                                  {11, a_uClassId, 1, 2, 0, {std::vector<std::uint8_t>(a_pData, a_pData + a_uSize)}}});
}
