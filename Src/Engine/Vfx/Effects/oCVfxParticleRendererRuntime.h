#pragma once

#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"

#include <cstdint>

// How a scheduled effect's particles are drawn: the material (a handle the
// render side handed out; null draws plain rectangles), the texture its
// "u_diffuse" parameter binds and the atlas the texture is cut into, in
// columns and rows. Nothing to play: it only describes.
class oCVfxParticleRendererRuntime : public oIScheduledVfxRuntime
{
    oMETA_CLASS_DECLARE(oCVfxParticleRendererRuntime);

public:
    static constexpr std::uint32_t ClassId = 0x7A5F0C02;

    void AttachToNode(oCBasic3dGraphNode* /*a_pNode*/) override {}
    void DetachFromNode() override {}
    void Start() override {}
    void Stop(bool /*a_bImmediate*/) override {}
    oIMetaClass* GetRuntimeMetaClass() const override { return GetStaticMetaClass(); }

    void* m_pMaterial = nullptr;
    void* m_pDiffuseTexture = nullptr;
    std::uint32_t m_uAtlasColumns = 1;
    std::uint32_t m_uAtlasRows = 1;
};
