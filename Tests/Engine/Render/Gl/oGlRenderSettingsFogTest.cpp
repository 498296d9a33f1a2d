#include "Engine/Render/Pipeline/oCFogShaderParamHolders.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oRenderSettingsRecords.h"

#include "oGlslTestSupport.h"

#include <functional>

namespace
{
// Fog over the distance from the eye: the far cube sits 100 units ahead
// (its faces 95 to 105 away), projected without a depth test.
constexpr const char* kpFogTestVertex =
    "in vec3 position;\nout float vDistance2;\n"
    "void main()\n{\n    vec3 p = position + vec3(0.0, 0.0, -100.0);\n    vDistance2 = dot(p, p);\n"
    "    gl_Position = vec4(p.x * 10.0, p.y * 10.0, 0.0, -p.z);\n}\n";
constexpr const char* kpFogTestFragment =
    "uniform vec4 s_FogColor;\nuniform vec2 s_FogRange;\nin float vDistance2;\nout vec4 fragColor;\n"
    "void main()\n{\n    float f = clamp((vDistance2 - s_FogRange.x) * s_FogRange.y, 0.0, 1.0);\n"
    "    fragColor = mix(vec4(1.0, 1.0, 1.0, 1.0), s_FogColor, f);\n}\n";

// A view layer that draws its scene (the cube, drawn by the test) through
// the fog program with the depth fog parameters of its own set.
class oCFogTestLayer : public oCViewRenderLayer
{
public:
    oCFogTestLayer() : oCViewRenderLayer("fog") { m_bInUse = true; m_oFog.Bind(m_oParams); }
    ~oCFogTestLayer() override { m_oFog.Unbind(m_oParams); }
    void Prepare(oCRenderPipeline&, oCGfxView&) override {}
    void Parse() override {}
    void Render(oCRenderPipeline&, oCGfxView&) override
    {
        m_pModule->UseShaderVariant(m_pVariant);
        m_pModule->ApplyShaderParams(m_pVariant, &m_oParams, oSShaderParamsContext());
        m_fnDrawScene();
        m_pModule->UnuseShaderVariant(m_pVariant);
    }
    void Finish(oCRenderPipeline&, oCGfxView&) override {}

    oCShaderParamSet m_oParams;
    oCDepthFogShaderParamHolder m_oFog;
    oCGlslRenderModule* m_pModule = nullptr;
    oCShaderVariant* m_pVariant = nullptr;
    std::function<void()> m_fnDrawScene;
};

// Hands the blended depth fog to its view layer.
class oCFogTestPipeline : public oCRenderPipeline
{
public:
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override
    {
        if (auto* pFog = dynamic_cast<oCDepthFogSettings*>(&a_rSettings))
            m_pLayer->m_oFog.Apply(*pFog);
    }
    oCFogTestLayer* m_pLayer = nullptr;
};

class oCFogTestOwner : public oIRenderPipelineSettingsOwner
{
public:
    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpRecords; }
    oCTVector<oIRenderPipelineSettings*> m_vpRecords;
};
} // namespace

TEST_F(oCGlslModuleTest, TheBlendedDepthFogTurnsAFarCubeToTheFogColour)
{
    WriteShader("Fog", kpFogTestFragment, kpFogTestVertex);
    oCShaderVariant* pVariant = MakeVariant("Fog");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    oCGfxView oView;
    oView.SetSize(64, 64);
    auto* pPipeline = new oCFogTestPipeline;
    oView.SetPipeline(pPipeline);
    pPipeline->m_pLayer = new oCFogTestLayer;
    pPipeline->m_pLayer->m_pModule = m_pModule.get();
    pPipeline->m_pLayer->m_pVariant = pVariant;
    const oSGlslProgram& rProgram = *pVariant->m_pDeviceProgram;
    pPipeline->m_pLayer->m_fnDrawScene = [&rProgram]()
    {
        // The six faces of the cube of side 10 about the origin.
        const float h = 5.0f;
        const float aafFaces[6][12] = {
            {-h, -h, h, h, -h, h, h, h, h, -h, h, h},     {-h, -h, -h, -h, h, -h, h, h, -h, h, -h, -h},
            {-h, -h, -h, -h, -h, h, -h, h, h, -h, h, -h}, {h, -h, -h, h, h, -h, h, h, h, h, -h, h},
            {-h, h, -h, -h, h, h, h, h, h, h, h, -h},     {-h, -h, -h, h, -h, -h, h, -h, h, -h, -h, h},
        };
        for (const auto& rafFace : aafFaces)
            DrawQuad(rProgram, rafFace);
    };
    pPipeline->AddLayer(pPipeline->m_pLayer);
    ASSERT_TRUE(pPipeline->BuildRenderOrder());

    oCFogTestOwner oOwner;
    oCDepthFogSettings oFog;
    oFog.m_oValues.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    oFog.m_oValues.m_fFirst = 10.0f;
    oFog.m_oValues.m_fSecond = 20.0f;
    oOwner.m_vpRecords.Add(&oFog);
    oCTVector<oCRenderPipelineSettingsUser> vUsers;
    vUsers.Add(oCRenderPipelineSettingsUser());
    vUsers[0].m_pOwner = &oOwner;
    pPipeline->SetSettingsUsers(vUsers, true, 1.0f);

    ClearTarget();
    pPipeline->Render(oView);
    const uint32_t uFogged = ReadPixel(32, 32);
    EXPECT_NEAR(int(uFogged >> 24), 64, 1);
    EXPECT_NEAR(int((uFogged >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(int((uFogged >> 8) & 0xFF), 191, 1);
    // Outside the cube the target keeps its clear colour.
    EXPECT_EQ(ReadPixel(2, 2), 0x000000FFu);

    // The fog's owner leaves: the class defaults (fog from 5,000 on) leave
    // the cube as it is.
    pPipeline->DetachSettingsUsers(vUsers);
    ClearTarget();
    pPipeline->Render(oView);
    EXPECT_EQ(ReadPixel(32, 32), 0xFFFFFFFFu);
    oView.SetPipeline(nullptr);
}
