/*
 * Tests the point light component from two sides: its settings as stored text and bytes, and the
 * running component that drives an oC3dOmniLight. The runtime tests give an oSVisualEntity its
 * settings first, then call Spawn, look the component up by name and read the light it holds.
 * Pickers supply range, colour and intensity, either from their own default value or from another
 * component's output. The last test joins both sides by loading a whole sample template from text
 * and checking where its parts end up.
 */
#include "oVisualTestEntity.h"
#include "oSampleVisualTemplates.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/oLocatorStoredForm.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/Visual/oCEntityCpntOmniLight.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntPointLight.h"
#include "Engine/Entities/Visual/oCEntityCpntShaderParam.h"
#include "Engine/Render/Pipeline/oSLightRecord.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Entities/oCEntitySettings.h"

#include <gtest/gtest.h>

#include <string>

using namespace oVisualTest;

TEST(oCEntityCpntPointLightSettings, EveryStoredVersionReads)
{
    oCEntityCpntPointLightSettings oOut;
    // The index and intensity differ from what a file without them yields (0 and 1), so the
    // version cases below can tell a value that was read from one left at its default.
    oOut.m_uLightTypeIndex = 7;
    oOut.m_oRangePicker.m_oDefaultValue.SetFloat(3.0f);
    oOut.m_oIntensityPicker.m_oDefaultValue.SetFloat(0.5f);
    const std::string sText = oSaveText(&oOut);
    {
        oCEntityCpntPointLightSettings oText, oBinary;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
        // Comparing the saved text again covers whatever the saver writes, not just the three
        // values set above.
        EXPECT_EQ(oSaveText(&oText), sText);
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
        EXPECT_EQ(oSaveText(&oBinary), sText);
    }
    // Up to 1.2 the locator is the older node-component locator; before
    // 1.2 there is no intensity picker (the last object), before 1.1 no
    // light-type index.
    const std::string sClass = "oCEntityCpntPointLightSettings[261823390](1.3)";
    // The older forms are made by plain text replacement, so the current class entry has to be
    // there first. When the stored version moves on, the test stops here and prints the text.
    ASSERT_NE(sText.find(sClass), std::string::npos) << sText;
    std::string s2 = oReplaceFirst(sText, sClass, "oCEntityCpntPointLightSettings[261823390](1.2)");
    // The forms are built backwards, each from the next newer one. This one keeps its intensity
    // picker, which is why its case still expects 0.5.
    s2 = oLocatorStoredForm::WithNodeLocator(s2);
    const std::size_t uIndex = s2.find("u|(null)=7\n");
    ASSERT_NE(uIndex, std::string::npos) << s2;
    std::string s1 = oReplaceFirst(s2, "[261823390](1.2)", "[261823390](1.1)");
    // Keeps the text up to and including the index line, which cuts off the intensity picker along
    // with the closing brace, so the brace is added again. uIndex was found in s2 but holds for s1
    // too, because "(1.2)" and "(1.1)" are equally long.
    s1 = s1.substr(0, uIndex + std::string("u|(null)=7\n").size()) + "}\n";
    std::string s0 = oReplaceFirst(oReplaceFirst(s1, "[261823390](1.1)", "[261823390](1.0)"), "u|(null)=7\n", "");
    struct oSCase
    {
        const std::string* m_ps;
        std::uint32_t m_uIndex;
        float m_fIntensity;
    };
    for (const oSCase& c : {oSCase{&s2, 7, 0.5f}, oSCase{&s1, 7, 1.0f}, oSCase{&s0, 0, 1.0f}})
    {
        // A fresh object for each form, so nothing read in one case can stand in for a missing
        // value in the next.
        oCEntityCpntPointLightSettings oIn;
        ASSERT_TRUE(oLoadTextBothForms(*c.m_ps, &oIn)) << *c.m_ps;
        EXPECT_EQ(oIn.m_uLightTypeIndex, c.m_uIndex) << *c.m_ps;
        EXPECT_EQ(oIn.m_oIntensityPicker.m_oDefaultValue.AsFloat(), c.m_fIntensity) << *c.m_ps;
        EXPECT_EQ(oIn.m_oRangePicker.m_oDefaultValue.AsFloat(), 3.0f) << *c.m_ps;
    }
    EXPECT_EQ(oOut.GetSortPriority(), 500);
    EXPECT_EQ(oOut.m_oColorPicker.m_pOwner, &oOut);
}

TEST(oCEntityCpntPointLight, RangeAndColourTimesIntensityFeedTheLight)
{
    struct oSCase
    {
        const char* m_pWhat;
        float m_fRange;
        oCColor m_cColor;
        float m_fIntensity;
        oCColor m_cExpected;
    };
    // Intensity multiplies all four channels, alpha included, and the result is not clamped at 1:
    // (1, 0.5, 0.25, 1) times 2 gives (2, 1, 0.5, 2).
    const oSCase aCases[] = {
        {"defaults", 1.0f, oCColor(1, 1, 1, 1), 1.0f, oCColor(1, 1, 1, 1)},
        {"scaled", 5.0f, oCColor(1.0f, 0.5f, 0.25f, 1.0f), 2.0f, oCColor(2.0f, 1.0f, 0.5f, 2.0f)},
        {"intensity 0", 4.0f, oCColor(1.0f, 0.5f, 0.25f, 1.0f), 0.0f, oCColor(0, 0, 0, 0)},
        {"range 0", 0.0f, oCColor(1, 1, 1, 1), 1.0f, oCColor(1, 1, 1, 1)},
    };
    for (const oSCase& c : aCases)
    {
        oSVisualEntity e;
        auto* p = e.Add<oCEntityCpntPointLightSettings>("Light");
        p->m_oRangePicker.m_oDefaultValue.SetFloat(c.m_fRange);
        p->m_oColorPicker.m_oDefaultValue.SetColor(c.m_cColor);
        p->m_oIntensityPicker.m_oDefaultValue.SetFloat(c.m_fIntensity);
        p->m_uLightTypeIndex = 4;
        e.Spawn();
        auto* pLight = e.Named<oCEntityCpntPointLight>("Light");
        ASSERT_NE(pLight, nullptr);
        const oC3dOmniLight& rLight = pLight->GetLight();
        EXPECT_EQ(rLight.GetParent(), e.m_oEntities.GetRootNode()) << c.m_pWhat;
        // After Spawn the light already hangs below the root node with its mask and type index
        // set, but it stays disabled until activation.
        EXPECT_FALSE(rLight.IsEnabled()) << c.m_pWhat;
        EXPECT_EQ(rLight.m_uPipelineMask, 2u) << c.m_pWhat;
        EXPECT_EQ(rLight.m_uLightTypeIndex, 4u) << c.m_pWhat;
        pLight->RequestActivate();
        // Intensity 0 gives a black light, not a hidden one.
        EXPECT_TRUE(rLight.IsEnabled()) << c.m_pWhat;
        // The one picked range goes into both the radius and the far distance, and a range of 0
        // passes through unchanged.
        EXPECT_EQ(rLight.m_fRadius, c.m_fRange) << c.m_pWhat;
        EXPECT_EQ(rLight.m_fDistMax, c.m_fRange) << c.m_pWhat;
        EXPECT_EQ(rLight.m_fDistMin, 0.0f) << c.m_pWhat;
        // The deferred light layers light the sphere of the record's range.
        oSLightRecord oRecord;
        oRecord.FillFrom(rLight);
        EXPECT_EQ(oRecord.m_fRange, c.m_fRange) << c.m_pWhat;
        ExpectColor(rLight.m_cColor, c.m_cExpected, c.m_pWhat);
    }
}

TEST(oCEntityCpntPointLight, TheLightFollowsItsEntityInTheSameFrameWhileActive)
{
    oSVisualEntity e;
    e.AddConstant("Range", oCEntityValueUnion(2.0f));
    auto* p = e.Add<oCEntityCpntPointLightSettings>("Light");
    // The picker is bound to the "Range" constant and its own default is 1, so the 2 expected
    // after activation shows that the bound value wins.
    p->m_oRangePicker = NodePicker("Range", oCEntityValueUnion(1.0f));
    e.Spawn();
    EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(1.0f, 2.0f, 3.0f)));
    auto* pLight = e.Named<oCEntityCpntPointLight>("Light");
    // The second round shows that a light which was detached by deactivation can be activated
    // again and takes up the entity's position anew.
    for (int i = 0; i < 2; ++i)
    {
        pLight->RequestActivate();
        EXPECT_TRUE(pLight->IsInPhase(oIEntityCpnt::oEPhase::Last)) << i;
        ExpectNear(pLight->GetLight().GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f), "activated");
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(5.0f, 0.0f, 0.0f)));
        // In round 0 the light keeps the 2 it read on activation until Frame runs. In round 1 the
        // constant has been at 6 since the first round, so activation has already read 6.
        e.Push("Range", oCEntityValueUnion(6.0f));
        // The range is read when applied: in the frame, not at the change.
        EXPECT_EQ(pLight->GetLight().m_fDistMax, i == 0 ? 2.0f : 6.0f) << i;
        e.Frame(0.1f);
        ExpectNear(pLight->GetLight().GetTranslation(), oCVec3(5.0f, 0.0f, 0.0f), "after a frame");
        EXPECT_EQ(pLight->GetLight().m_fDistMax, 6.0f) << i;
        pLight->RequestDeactivate();
        EXPECT_FALSE(pLight->IsInLastUpdate()) << i;
        EXPECT_FALSE(pLight->GetLight().IsEnabled()) << i;
        EXPECT_EQ(pLight->GetLight().GetParent(), nullptr) << i;
        // Moves the entity while the light is detached. No frame runs before the next activation,
        // so activation itself has to fetch this position.
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(1.0f, 2.0f, 3.0f)));
    }
}

TEST(oCEntityCpntPointLight, TheSampleShownTemplateReadsBackAndLightsWhereItsEntityStands)
{
    // The post's geometry is looked up in its library, as in the program.
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    oCEntitySettings oWritten;
    oSampleBuildVisualTemplate(oWritten);
    const std::string sText = oSaveText(&oWritten);
    oSVisualEntity e;
    ASSERT_TRUE(oLoadTextBothForms(sText, &e.m_pGo->GetSettings())) << sText;
    // These settings came from text and not through Add, so the owner is set by hand before Spawn.
    e.m_pGo->GetSettings().SetOwner(e.m_pGo);
    e.Spawn();
    EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(3.0f, 0.0f, 4.0f)));
    e.Frame(0.1f);
    auto* pNode = e.Named<oCEntityCpnt3dNode>("Node");
    auto* pLight = e.Named<oCEntityCpntPointLight>("Light");
    ASSERT_NE(pNode, nullptr);
    ASSERT_NE(pLight, nullptr);
    // No RequestActivate is made in this test: the template itself has to bring its components to
    // life by the end of the first frame.
    ASSERT_TRUE(pNode->IsActive());
    ASSERT_TRUE(pLight->IsActive());
    EXPECT_TRUE(pNode->GetNode().IsEnabled());
    ExpectNear(pNode->GetWorldMatrix().GetTranslation(), oCVec3(3.0f, 0.0f, 4.0f), "node");
    ExpectNear(pLight->GetLight().GetTranslation(), oCVec3(3.0f, 0.0f, 4.0f), "light");
    EXPECT_EQ(pLight->GetLight().m_fDistMax, 4.0f);
    ExpectColor(pLight->GetLight().m_cColor, oCColor(2.0f, 1.6f, 1.2f, 2.0f), "sample colour");
    // The omni light hangs below the entity's node, half a metre up.
    auto* pOmni = e.Named<oCEntityCpntOmniLight>("Omni");
    ASSERT_NE(pOmni, nullptr);
    ASSERT_TRUE(pOmni->IsActive());
    // The point light's parent is the root node, but this light is a child of its component's own
    // node. That is why the world transform is compared below: the entity at (3, 0, 4) plus 0.5 in
    // height gives (3, 0.5, 4).
    EXPECT_EQ(pOmni->GetLight().GetParent(), &pOmni->GetNode());
    EXPECT_TRUE(pOmni->GetNode().IsEnabled());
    ExpectNear(pOmni->GetLight().GetWorldTransform().GetTranslation(), oCVec3(3.0f, 0.5f, 4.0f), "omni");
    EXPECT_EQ(pOmni->GetLight().m_fDistMax, 3.0f);
    EXPECT_EQ(pOmni->GetLight().m_fDistMin, 2.0f);
    ExpectColor(pOmni->GetLight().m_cColor, oCColor(0.6f, 0.7f, 1.0f, 1.0f), "omni colour");
    // The post and its tint (the test has no mesh archive: the post shows
    // no mesh, the tint exists all the same).
    auto* pBody = e.Named<oCEntityCpnt3dGraphicObject>("Body");
    auto* pTint = e.Named<oCEntityCpntShaderParam>("Tint");
    ASSERT_NE(pBody, nullptr);
    ASSERT_NE(pTint, nullptr);
    // The path is read from the settings, so it can be checked with no mesh loaded. The cast is
    // unchecked and relies on "Body" being a graphic object component.
    const auto& rBody = static_cast<const oCEntityCpnt3dGraphicObjectSettings&>(*pBody->GetSettings());
    EXPECT_STREQ(rBody.m_rGeometry.GetPath().GetText(), "Samples\\TwoBones.ogeo");
    EXPECT_EQ(pBody->GetMeshNode().GetParent(), &pBody->GetNode());
    EXPECT_EQ(pTint->GetGraphicObject(), pBody);
    ASSERT_NE(pTint->GetColorParam(), nullptr);
    EXPECT_STREQ(pTint->GetColorParam()->GetKey().GetNameString().GetText(), "u_tint");
    EXPECT_EQ(pTint->GetColorParam()->GetValue().m_fY, 0.5f);
}
