/*
 * Drives the shader-parameter code of oI3dRenderModule through a test module that records each
 * upload as text instead of sending it to GL. The fixture owns one shader, pass, view and item; a
 * test changes these, calls Draw and compares which sets were uploaded, in what order and with
 * which values. The module's own sets have parameters only between OnRenderingStarted and
 * OnRenderingStopping, so SetUp and TearDown bracket each test with that pair. The last test
 * leaves this fixture and runs the GLSL module on a real GL context.
 */
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oI3dRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSRenderItemParams.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include "Common/Files/oSArchiveEntry.h"

#include "oGlTestContext.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One upload as the module made it: the set and its active values as text.
struct o3dTestUpload
{
    // Serves for identity only: UploadedSets compares this address with those of the known sets.
    // The pointer is borrowed, so the set must outlive the record.
    const oCShaderParamSet* m_pSet;
    // Copied at upload time because the module's sets are filled again by later draws. A parameter
    // without a value has no entry, so count() tells whether it was set.
    std::map<std::string, std::string> m_mValues;
};

class o3dTestModule : public oI3dRenderModule
{
public:
    const char* GetModuleName() const override { return "3D test module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<uint8_t>&) override {}
    oCTVector<uint8_t>& ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }
    // Takes the place of the real upload: appends one record per call, so the order of m_vUploads
    // is the order in which the module sent its sets.
    void ApplyShaderParams(oCShaderVariant* a_pVariant, oCShaderParamSet* a_pSet, const oSShaderParamsContext&) override
    {
        // Uploads must go to the variant of the pass; SetUp stores the same pointer in the pass
        // and here.
        EXPECT_EQ(m_pExpectedVariant, a_pVariant);
        o3dTestUpload oUpload{a_pSet, {}};
        // Parameters the module left unset are skipped, which is what lets the fog and shadow
        // checks look for absent names.
        for (const oIShaderParam* pParam : a_pSet->GetParams())
            if (pParam->m_bValueSet)
            {
                oCString sValue;
                pParam->ValueToText(sValue);
                oUpload.m_mValues[pParam->GetKey().GetNameString().GetText()] = sValue.GetText();
            }
        m_vUploads.push_back(oUpload);
    }

    std::vector<o3dTestUpload> m_vUploads;
    oCShaderVariant* m_pExpectedVariant = nullptr;
};

// Four light records for an item's slots.
struct o3dTestLights
{
    // Each record gets its own x position, 0 to 3.
    o3dTestLights()
    {
        for (uint32_t i = 0; i < 4; ++i)
            m_aLights[i].m_v3Position = oCVec3(float(i), 0, 0);
    }
    // The item's slots point at the records; its state is the given word.
    void AssignTo(oSDrawItem& a_rItem, uint32_t a_uState) const
    {
        // The item only borrows these records, so this object has to live through the draws that
        // follow. All four slots are filled whatever count the state word holds.
        for (uint32_t i = 0; i < 4; ++i)
            a_rItem.m_apLights[i] = &m_aLights[i];
        a_rItem.m_uLightState = a_uState;
    }
    oSForwardLight m_aLights[4];
};

// Formats a matrix through the same parameter class and ValueToText that the recorder uses, so
// expected and uploaded matrices can be compared as plain strings.
std::string o3dTestMatrixText(const oCMatrix4& a_m4)
{
    oCMatrix4ShaderParam oParam;
    oParam.SetValue(a_m4);
    oCString s;
    oParam.ValueToText(s);
    return s.GetText();
}

class o3dRenderModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oModule.OnRenderingStarted();
        // The name has no "_GS" in it, so draws with this shader do not bring in the
        // geometry-shader set.
        m_oEntry.m_sName = oCString("Lit.px.ot");
        m_oShader.m_pEntry = &m_oEntry;
        m_oPass.m_pVariant = &m_oVariant;
        m_oModule.m_pExpectedVariant = &m_oVariant;
        // The three matrices get different translations so that one uploaded in place of another
        // shows up. The camera's (1, 2, 3) is what the tests later read back as "[1|2|3]".
        m_oView.m_m4ViewProj.SetTranslation(oCVec3(0, 0, -5));
        m_oView.m_m4Camera.SetTranslation(oCVec3(1, 2, 3));
        m_oItem.m_m4World.SetTranslation(oCVec3(4, 0, 0));
    }
    void TearDown() override
    {
        m_oModule.OnRenderingStopping();
        // The fog switch does not belong to the module, and the last fog case leaves it off;
        // without this line that setting would reach the tests that follow.
        oSetFogEnabled(true);
    }
    // The sets uploaded, by the module's own names for them.
    std::vector<std::string> UploadedSets() const
    {
        std::vector<std::string> v;
        // Sets are told apart by address. One that is not in the list becomes "other", so an
        // unexpected upload makes the comparison fail instead of going unnoticed.
        for (const o3dTestUpload& r : m_oModule.m_vUploads)
            v.push_back(r.m_pSet == &m_oModule.GetObjectParams()           ? "object"
                        : r.m_pSet == &m_oModule.GetViewParams()           ? "view"
                        : r.m_pSet == &m_oModule.GetGeometryShaderParams() ? "gs"
                        : r.m_pSet == &m_oModule.GetLightParams()          ? "light"
                        : r.m_pSet == &m_oItemParams.m_oObject             ? "item object"
                        : r.m_pSet == &m_oItemParams.m_oGeometryShader     ? "item gs"
                        : r.m_pSet == &m_oItemParams.m_oLighting           ? "item lighting"
                                                                            : "other");
        return v;
    }
    // Null selects the fixture's own shader, so a draw without a shader cannot be made through
    // here; the transform test calls the module directly for that.
    void Draw(const oCShader* a_pShader = nullptr)
    {
        // Starting from an empty list lets tests index the uploads of this draw alone, such as [0]
        // for the object set.
        m_oModule.m_vUploads.clear();
        m_oModule.BeginObjectWithShader(a_pShader != nullptr ? a_pShader : &m_oShader, nullptr, &m_oItem, &m_oView,
                                        &m_oPass);
    }

    o3dTestModule m_oModule;
    oSArchiveEntry m_oEntry;
    oCShader m_oShader;
    oCShaderVariant m_oVariant;
    oSPassContext m_oPass;
    oSRenderViewContext m_oView;
    oSDrawItem m_oItem;
    oSRenderItemParams m_oItemParams;
};
} // namespace

TEST_F(o3dRenderModuleTest, SetsHoldTheirParametersWhileRenderingRuns)
{
    EXPECT_EQ(4u, m_oModule.GetObjectParams().GetCount());
    EXPECT_EQ(3u, m_oModule.GetViewParams().GetCount());
    EXPECT_EQ(2u, m_oModule.GetGeometryShaderParams().GetCount());
    // The light set has no parameters yet at this point, though a draw with four lights later
    // uploads five values from it.
    EXPECT_TRUE(m_oModule.GetLightParams().IsEmpty());
    // Index 2 also pins the order in which the object parameters are created.
    EXPECT_STREQ("modelViewProj", m_oModule.GetObjectParams().GetParams()[2]->GetKey().GetNameString().GetText());
    m_oModule.OnRenderingStopping();
    EXPECT_TRUE(m_oModule.GetObjectParams().IsEmpty());
    // Nothing is filled once they are gone.
    Draw();
    EXPECT_TRUE(m_oModule.m_vUploads.empty());
    // TearDown stops rendering once more, so the module is started again to keep the two calls
    // paired.
    m_oModule.OnRenderingStarted();
}

TEST_F(o3dRenderModuleTest, TransformsOfTheObject)
{
    oCMatrix4 m4Expected;
    m4Expected.Multiply(m_oView.m_m4ViewProj, m_oItem.m_m4World);
    struct Case
    {
        const char* m_pWhat;
        oCVec3 m_v3Scale;
        bool m_bNormalIsWorld;
    };
    // A scale of (1, 0, 1) makes the determinant 0, so the matrix has no inverse to build a normal
    // matrix from; the world matrix is expected in its place. A scale of (2, 2, 2) takes the
    // ordinary path.
    const Case aCases[] = {{"scaled", oCVec3(2, 2, 2), false}, {"flat on one axis", oCVec3(1, 0, 1), true}};
    for (const Case& c : aCases)
    {
        m_oItem.m_m4World.Compose(oCVec3(4, 0, 0), oCQuaternion(), c.m_v3Scale);
        // The world matrix applies first. With scale 2, the point (1, 0, 0) goes to (6, 0, 0) and
        // then to (6, 0, -5); in the other order it would end at (6, 0, -10), so the scale is what
        // exposes a swapped product.
        m4Expected.Multiply(m_oView.m_m4ViewProj, m_oItem.m_m4World);
        Draw();
        // A fatal check, because the next line indexes the first upload.
        ASSERT_EQ(std::vector<std::string>{"object"}, UploadedSets()) << c.m_pWhat;
        const auto& rValues = m_oModule.m_vUploads[0].m_mValues;
        EXPECT_EQ(o3dTestMatrixText(m_oItem.m_m4World), rValues.at("world"));
        EXPECT_EQ(o3dTestMatrixText(m4Expected), rValues.at("modelViewProj"));
        EXPECT_EQ(o3dTestMatrixText(m_oView.m_m4ViewProj), rValues.at("viewProj"));
        oCMatrix4 m4Normal;
        m4Normal.SetNormalMatrix(m_oItem.m_m4World);
        EXPECT_EQ(o3dTestMatrixText(c.m_bNormalIsWorld ? m_oItem.m_m4World : m4Normal), rValues.at("normalWorld"))
            << c.m_pWhat;
    }
    // Without a shader nothing is written or uploaded.
    m_oModule.m_vUploads.clear();
    m_oModule.BeginObjectWithShader(nullptr, nullptr, &m_oItem, &m_oView, &m_oPass);
    m_oModule.BeginObject(nullptr, &m_oItem, &m_oView, &m_oPass);
    EXPECT_TRUE(m_oModule.m_vUploads.empty());
}

TEST_F(o3dRenderModuleTest, WhatEachViewAndShaderAsksFor)
{
    oSArchiveEntry oGsEntry;
    // Only the entry's name sets this shader apart from the fixture's; "_GS" in it is what asks
    // for the geometry-shader set.
    oGsEntry.m_sName = oCString("Grass_GS.px.ot");
    oCShader oGsShader;
    oGsShader.m_pEntry = &oGsEntry;
    o3dTestLights oLights;
    // The count sits in the low bits below the flags, so the module has to mask the word before
    // comparing it with the four slots.
    const uint32_t uFour = 4 | kuLightStateSpecular | kuLightStateDirected; // flags above the count
    const uint32_t uFive = 5;
    // The object and geometry-shader sets of the item get a parameter each. The lighting set gets
    // none here and is still expected in the last case.
    m_oItemParams.m_oObject.AddFloatParam(oCHashId("u_Fade"))->SetValue(0.5f);
    m_oItemParams.m_oGeometryShader.AddFloatParam(oCHashId("u_Height"))->SetValue(1.0f);

    struct Case
    {
        const char* m_pWhat;
        const oCShader* m_pShader;
        bool m_bLit;
        bool m_bItemParams;
        uint32_t m_uLightState;
        // Compared as a vector, so the order of the uploads counts as well as their presence.
        std::vector<std::string> m_vSets;
    };
    // The light set needs both a lit view and a usable count: four lights bring it, while five, or
    // a state of 0, leave only the view set. The unlit case carries four lights and still uploads
    // none of this.
    const Case aCases[] = {
        {"unlit", &m_oShader, false, false, uFour, {"object"}},
        {"_GS shader", &oGsShader, false, false, 0, {"object", "gs"}},
        {"four lights", &m_oShader, true, false, uFour, {"object", "light", "view"}},
        {"five lights", &m_oShader, true, false, uFive, {"object", "view"}},
        {"item sets, unlit", &m_oShader, false, true, 0, {"object", "item object", "item gs"}},
        {"item sets, lit", &m_oShader, true, true, 0, {"object", "view", "item object", "item gs", "item lighting"}},
    };
    for (const Case& c : aCases)
    {
        m_oView.m_bLightsEnabled = c.m_bLit;
        m_oView.m_bPerItemParams = c.m_bItemParams;
        oLights.AssignTo(m_oItem, c.m_uLightState);
        // Attached in each case, so the view's m_bPerItemParams alone decides whether the item's
        // sets are uploaded.
        m_oItem.m_pParams = &m_oItemParams;
        Draw(c.m_pShader);
        EXPECT_EQ(c.m_vSets, UploadedSets()) << c.m_pWhat;
    }
    // The geometry-shader copies are the view's.
    Draw(&oGsShader);
    // The last case left the view lit with item sets on, yet the geometry-shader set still follows
    // directly after the object set, hence index 1.
    EXPECT_EQ("[1|2|3]", m_oModule.m_vUploads[1].m_mValues.at("GsViewPos"));
    EXPECT_EQ(o3dTestMatrixText(m_oView.m_m4ViewProj), m_oModule.m_vUploads[1].m_mValues.at("GsViewProj"));
    // Four lights with specular and directed flags fill the position,
    // colour, two config and direction arrays, their count read without
    // the flags; no shadow parameter is set.
    m_oView.m_bLightsEnabled = true;
    // The last case assigned a state of 0, so the four lights have to be put back before this
    // draw.
    oLights.AssignTo(m_oItem, uFour);
    Draw();
    EXPECT_EQ(5u, m_oModule.m_vUploads[1].m_mValues.size());
    EXPECT_EQ(1u, m_oModule.m_vUploads[1].m_mValues.count("lightsDirArray"));
    EXPECT_EQ(0u, m_oModule.m_vUploads[1].m_mValues.count("shadowMatrix0"));
}

TEST_F(o3dRenderModuleTest, FogOfLitViews)
{
    m_oView.m_bLightsEnabled = true;
    m_oView.m_v4FogColor = oCVec4(0.5f, 0.5f, 0.5f, 1.0f);
    struct Case
    {
        const char* m_pWhat;
        float m_fNear, m_fFar;
        bool m_bViewFog, m_bEngineFog;
        const char* m_pRange; // null: fog not uploaded
    };
    // The second number is 1 / (far - near): 1 / (20 - 10) = 0.1. With near equal to far it is 0
    // instead of a division by zero. Fog needs both switches, and the last two cases turn off one
    // each.
    const Case aCases[] = {
        {"near 10, far 20", 10, 20, true, true, "[10|0.1]"},
        {"near = far", 10, 10, true, true, "[10|0]"},
        {"view without fog", 10, 20, false, true, nullptr},
        {"fog switched off", 10, 20, true, false, nullptr},
    };
    for (const Case& c : aCases)
    {
        m_oView.m_fFogStart = c.m_fNear;
        m_oView.m_fFogEnd = c.m_fFar;
        m_oView.m_bFogEnabled = c.m_bViewFog;
        oSetFogEnabled(c.m_bEngineFog);
        Draw();
        ASSERT_EQ((std::vector<std::string>{"object", "view"}), UploadedSets()) << c.m_pWhat;
        const auto& rValues = m_oModule.m_vUploads[1].m_mValues;
        EXPECT_EQ("[1|2|3]", rValues.at("viewPos")) << c.m_pWhat;
        // The earlier cases have already given the fog parameters values, so their absence here
        // shows that the module unsets them rather than sending the old ones again. The view set
        // itself still goes out with viewPos.
        if (c.m_pRange == nullptr)
        {
            EXPECT_EQ(0u, rValues.count("f2FogNearInvRange")) << c.m_pWhat;
            EXPECT_EQ(0u, rValues.count("f4FogColor")) << c.m_pWhat;
            continue;
        }
        EXPECT_EQ(c.m_pRange, rValues.at("f2FogNearInvRange")) << c.m_pWhat;
        EXPECT_EQ("[0.5|0.5|0.5|1]", rValues.at("f4FogColor")) << c.m_pWhat;
    }
}

TEST_F(o3dRenderModuleTest, MaterialsUploadTheirSetThenTheGlobalAndTheViewSets)
{
    oCShaderParamSetEx& rGlobal = oGetGlobalShaderParams();
    oCShaderParamSetEx oPipeline;
    // Kept so that the previous pipeline set can be published again; oPipeline is a local, and its
    // address must not stay published after the test.
    oCShaderParamSetEx* pOldPipeline = oGetPublishedPipelineParams();
    rGlobal.AddFloatParam(oCHashId("time"))->SetValue(2.0f);
    oPipeline.AddFloatParam(oCHashId("u_Exposure"))->SetValue(1.5f);
    oPublishPipelineParams(&oPipeline);
    oCMaterial oMaterial;
    m_oModule.m_vUploads.clear();
    m_oModule.BeginMaterial(&oMaterial, &m_oPass); // empty material set: skipped
    oMaterial.m_oParams.AddFloatParam(oCHashId("u_Alpha"))->SetValue(0.25f);
    m_oModule.BeginMaterial(&oMaterial, &m_oPass);
    std::vector<const oCShaderParamSet*> vSets;
    for (const o3dTestUpload& r : m_oModule.m_vUploads)
        vSets.push_back(r.m_pSet);
    // The first call skips the empty material set and sends two sets, the second sends three: five
    // uploads in all, with the material's own set ahead of the shared ones.
    EXPECT_EQ((std::vector<const oCShaderParamSet*>{&rGlobal, &oPipeline, &oMaterial.m_oParams, &rGlobal, &oPipeline}),
              vSets);
    oPublishPipelineParams(pOldPipeline);
    // The global set outlives this test, so the time parameter is taken out again.
    rGlobal.Clear();
}

// A layer begun for a view is the layer begun at the view's size: the
// viewport of that size, then the layer's target bound (which may set its own).
TEST_F(oCGlContextTest, LayersOfAViewBeginAtItsSize)
{
    oCGlslRenderModule oModule;
    oSRenderViewContext oView;
    oView.m_iWidth = 32;
    oView.m_iHeight = 16;
    GLint aiSized[4] = {}, aiOfView[4] = {};
    // An odd rectangle that neither call should leave behind. It is set again before the second
    // call so that the result cannot be left over from the first.
    glViewport(1, 2, 3, 4);
    oModule.BeginLayerSized(nullptr, oCInt2(32, 16));
    glGetIntegerv(GL_VIEWPORT, aiSized);
    glViewport(1, 2, 3, 4);
    oModule.BeginLayer(nullptr, &oView);
    glGetIntegerv(GL_VIEWPORT, aiOfView);
    EXPECT_EQ(std::vector<GLint>(aiSized, aiSized + 4), std::vector<GLint>(aiOfView, aiOfView + 4));
    // Without this check, two calls that both left the viewport alone would also compare equal.
    EXPECT_NE(1, aiOfView[0]);
    glViewport(0, 0, 64, 64);
}
