#pragma once

// The render module of the pipeline fuzz targets: it makes no device object
// and counts the layers begun and not yet ended (0 after every frame).
#include "Engine/Render/Module/oIRenderModule.h"

#include <cstdint>

class oCPipelineFuzzModule : public oIRenderModule
{
public:
    const char* GetModuleName() const override { return "Fuzz render module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<uint8_t>&) override {}
    oCTVector<uint8_t>& ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }
    void BeginLayerSized(oIRenderLayer*, const oCInt2&) override { ++m_uLayers; }
    void BeginLayer(oIRenderLayer*, const oSRenderViewContext*) override { ++m_uLayers; }
    void EndLayer(oIRenderLayer*, const oSRenderViewContext*) override { --m_uLayers; }
    std::int32_t m_uLayers = 0;
};
