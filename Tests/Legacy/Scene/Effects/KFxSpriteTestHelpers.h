#pragma once

#include "../KSceneTestHelpers.h"
#include "KFxTestHelpers.h"

#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Extensions/GfxParticleTank.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Scene/CParticleGeometry.h"
#include "Tools/LegacyRecords/oLegacyFxRecords.h"

#include <string>

// The effect objects drawn as sprites of their node's particle geometry:
// the root, a node (11, 3) with a particle geometry (10, 1) of the format
// and capacity, and the effect object of class (12, a_uClassId) on it;
// legacy frames of 0.05 s; the fake engine behind the effect call table.
class KFxSpriteTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        oGetLegacyYellowPages()->SetGameManager(&m_oManager);
        m_oTime.Init(nullptr);
        KGetLegacyGameLayer().m_pfnFrameTime = []() { return 0.05f; };
    }
    void TearDown() override
    {
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        KSceneTest::TearDown();
    }
    // The level; the effect object, or null when it does not load.
    template<class T>
    T* LoadSprites(std::uint16_t a_uClassId, const std::string& a_sNode, std::uint32_t a_uFormat, std::int32_t a_iCapacity)
    {
        const float afSphere[4] = {0.0f, 0.0f, 0.0f, 2.0f};
        oSLegacyGeometryRecord oGeometry;
        oGeometry.m_uFlags = 0x80 | 0x10;
        oGeometry.m_vBlock = oLegacyParticleBlock(a_uFormat, 0, a_iCapacity, afSphere, {});
        const std::vector<oSLegacyClassRecords> vLevel{
            {11, 1, 1, 1, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), oLegacyRef(11, 3))}},
            {11, 3, 1, 2, 0, {oLegacyNodeData(KSceneLeaf(oLegacyRef(11, 1)), oLegacyNoRef, oLegacyRef(10, 1), a_sNode)}},
            {10, 1, 1, 2, 0, {oLegacyGeometryData(oGeometry)}},
            {12, a_uClassId, 1, 1, 0, {oLegacyNodeFxData(oLegacyRef(11, 3))}}};
        if (LoadLevel(vLevel) != 1)
            return nullptr;
        m_pGeometry = Object<CParticleGeometry>(10, 1);
        return m_pGeometry ? Object<T>(12, a_uClassId) : nullptr;
    }
    GfxParticleTank* Tank() const { return GfxParticleTankGet(m_pGeometry->GetAtomic()); }
    template<class T>
    T* Channel(std::uint32_t a_uChannel) const
    {
        GfxTankChannel o{nullptr, 0};
        GfxGetTypedArray(m_pGeometry->GetAtomic(), &o, a_uChannel, 0);
        return static_cast<T*>(o.m_pData);
    }

    CDefaultGameManager m_oManager;
    CParticleGeometry* m_pGeometry = nullptr;
    CKTime m_oTime;
    KFxFakeEngine m_oEngine;
};
