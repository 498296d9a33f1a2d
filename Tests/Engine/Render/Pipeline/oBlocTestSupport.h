#pragma once

#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCPostFxRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"

#include "oCRecordingPipelineModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace oBlocTest
{
// Records the layer calls of the post-effect path.
class oCModule : public oCRecordingPipelineModule
{
public:
    oCModule() : oCRecordingPipelineModule(&m_vSteps) {}
    void BeginLayerSized(oIRenderLayer*, const oCInt2& a_rSize) override
    {
        Step("Begin " + std::to_string(a_rSize.m_iX) + "x" + std::to_string(a_rSize.m_iY));
    }
    void EndLayer(oIRenderLayer*, const oSRenderViewContext*) override { Step("End"); }
    void Clear(const oCColor& a_rColor, bool, bool) override
    {
        Step("Clear " + std::to_string(int(a_rColor.m_fR * 100)) + "," + std::to_string(int(a_rColor.m_fA * 100)));
    }
    void DrawFullScreenQuad(std::uint32_t) override { Step("Draw"); }
    std::vector<std::string> m_vSteps;
};

// The parameter of that name in the set (first in list order), cast to the kind.
template <class T> T* Param(oCShaderParamSet& a_rSet, const char* a_pName)
{
    return dynamic_cast<T*>(a_rSet.FindParamLinear(oCHashId(a_pName)));
}

// A recording module, the resource libraries bound to their classes (layers
// resolve the shaders they name; the files do not exist), a pipeline and a
// view of 1280 x 720.
class oCFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_oView.SetSize(1280, 720);
    }
    void TearDown() override
    {
        m_oPipeline.ClearLayers();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
    }
    // A source layer with a target of the size: one colour texture and depth.
    oCPostFxRenderLayer* AddSource(const char* a_pName, std::uint32_t a_uWidth = 1280, std::uint32_t a_uHeight = 720,
                                   std::uint32_t a_uColors = 1)
    {
        auto* pLayer = new oCPostFxRenderLayer(a_pName);
        pLayer->CreateRenderTarget(oCUInt2(a_uWidth, a_uHeight), oETextureFormat::RGBA8, a_uColors, true);
        m_oPipeline.AddLayer(pLayer);
        return pLayer;
    }
    // The names of the pipeline's layers in the order they were added.
    std::vector<std::string> LayerNames() const
    {
        std::vector<std::string> vNames;
        for (std::uint32_t i = 0; i < m_oPipeline.GetLayerCount(); ++i)
            vNames.push_back(m_oPipeline.GetLayer(i)->GetName().GetText());
        return vNames;
    }
    oCPostFxRenderLayer* Layer(const char* a_pName) const
    {
        return dynamic_cast<oCPostFxRenderLayer*>(m_oPipeline.FindLayer(oSStringRef(a_pName)));
    }
    // The shader path of a post-effect layer's material.
    static std::string ShaderOf(const oCPostFxRenderLayer* a_pLayer)
    {
        const oCMaterial* pMaterial = a_pLayer != nullptr ? a_pLayer->GetMaterial() : nullptr;
        return pMaterial != nullptr ? pMaterial->m_rShader.GetPath().GetText() : "";
    }

    oCModule m_oModule;
    oCRenderPipeline m_oPipeline;
    oCGfxView m_oView;
};
} // namespace oBlocTest
