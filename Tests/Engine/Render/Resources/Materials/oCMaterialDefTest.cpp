/*
 * Attaches material definitions to dynamic materials and checks what passes between them:
 * parameters, render states, colour edits, the stored text and binary forms, and the entries of an
 * edition list in a level. The fixture owns a render module that gives shader variants a fixed
 * parameter list, so the expected names and their order are known in advance. Set-up names the
 * main thread and starts the resource manager before a test makes materials. Tear-down drops the
 * held materials before it releases the libraries.
 */
#include "Engine/Render/Resources/Materials/oCMaterialDef.h"
#include "Engine/Render/Resources/Materials/oCMaterialEditionList.h"
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Meshes/oCMeshRecordingRenderModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oThread.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every shader variant declares the same parameters.
class oCMaterialDefRenderModule : public oCMeshRecordingRenderModule
{
public:
    // Fills the variant by hand, so no shader source is needed. The entries cover the cases a
    // definition tells apart: with and without the "u_" prefix, integer, array, and the kinds it
    // accepts. Tests compare names in this order, so adding or moving a line changes their
    // expected lists.
    bool CreateShaderVariant(oCShaderVariant* a_pVariant) override
    {
        oCShaderParamSet& rSet = a_pVariant->m_oParams;
        // A second call for the same variant must not pile new entries on the earlier ones.
        rSet.Clear();
        // The only entry given a value. A gloss of 0.25 in a material therefore came from the
        // variant, while a test that sets its own uses 0.75.
        rSet.AddFloatParam("u_Gloss")->SetValue(0.25f);
        rSet.AddTextureParam("u_Diffuse");
        rSet.AddVec4Param("u_Tint");
        rSet.AddMatrix4Param("u_Frame");
        // Without the "u_" prefix a definition takes this one only when m_bAllParams is set.
        rSet.AddFloatParam("Internal");
        // The integer and the array stay out even with m_bAllParams, so these seven entries give
        // at most five definition parameters.
        rSet.AddIntParam("u_Count");
        rSet.AddFloatArrayParam("u_Weights", 2);
        return true;
    }
};

class oCMaterialDefTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
    }
    // Runs while m_oModule still exists, because the fixture's members are destroyed only after
    // TearDown returns. The held references go first, then the materials, then the shaders and
    // textures that materials refer to.
    void TearDown() override
    {
        m_vpHeld.clear();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().ReleaseAll();
    }
    // The returned raw pointer stays valid until TearDown because m_vpHeld keeps a reference.
    // Materials made here share one shader name, so they all see the parameter list of the module
    // above.
    oCMaterial* NewMaterial()
    {
        m_vpHeld.push_back(oCreateDynamicMaterial());
        oCMaterial* pMaterial = m_vpHeld.back().Get();
        pMaterial->SetShaderName(oCString("DefinitionTest"));
        return pMaterial;
    }
    // Keeps the order of the set, so one vector comparison checks count, names and order together.
    static std::vector<std::string> Names(const oCShaderParamSet& a_rSet)
    {
        std::vector<std::string> vs;
        for (const oIShaderParam* pParam : a_rSet.GetParams())
            vs.push_back(pParam->GetKey().GetNameString().GetText());
        return vs;
    }

    oCMaterialDefRenderModule m_oModule;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpHeld;
};
} // namespace

TEST_F(oCMaterialDefTest, AttachingRewritesTheSetToTheDeclaredParameters)
{
    // The material starts with one parameter that must survive and two that must go: u_Undeclared
    // is unknown to the shader, and u_Count is declared but is an integer.
    oCMaterial* pMaterial = NewMaterial();
    pMaterial->m_oParams.AddFloatParam("u_Gloss")->SetValue(0.75f);
    pMaterial->m_oParams.AddVec3Param("u_Undeclared")->SetValue(oCVec3(1.0f, 2.0f, 3.0f));
    pMaterial->m_oParams.AddIntParam("u_Count")->SetValue(4);
    pMaterial->m_eCullMode = 1;
    pMaterial->m_eBlendMode = 2;
    oCMaterialDef oDef;
    // Attaching changes both sides: the definition gets its list and the states, and the
    // material's own set is rewritten.
    oDef.SetMaterial(pMaterial);
    // Declared, "u_", not integer, not array: four parameters; the material
    // keeps its own value of the one it had.
    EXPECT_EQ((std::vector<std::string>{"u_Gloss", "u_Diffuse", "u_Tint", "u_Frame"}), Names(pMaterial->m_oParams));
    auto* pGloss = static_cast<oCFloatShaderParam*>(pMaterial->m_oParams.FindParam("u_Gloss"));
    ASSERT_NE(nullptr, pGloss);
    EXPECT_EQ(0.75f, pGloss->GetValue());
    EXPECT_TRUE(pGloss->m_bValueSet);
    ASSERT_EQ(4u, oDef.m_oParams.m_vpParams.Count());
    // Index 2 is u_Tint: a four-component vector is presented as a colour.
    EXPECT_EQ(oCMaterialDefParamColor::GetStaticMetaClass(), oDef.m_oParams.m_vpParams[2]->GetMetaClass());
    // States mirrored: front culling, blend 2.
    EXPECT_TRUE(oDef.m_bCullFront);
    // Cull mode 1 turns into the front flag alone; the back flag is cleared rather than left at
    // its default of true.
    EXPECT_FALSE(oDef.m_bCullBack);
    EXPECT_EQ(2u, oDef.m_eBlendMode);

    // Every parameter with m_bAllParams.
    oCMaterial* pOther = NewMaterial();
    oCMaterialDef oAll;
    // Set before SetMaterial, because attaching is the step that picks the parameters.
    oAll.m_bAllParams = true;
    oAll.SetMaterial(pOther);
    EXPECT_EQ((std::vector<std::string>{"u_Gloss", "u_Diffuse", "u_Tint", "u_Frame", "Internal"}), Names(pOther->m_oParams));
    // The variant's value of a parameter the material did not hold.
    EXPECT_EQ(0.25f, static_cast<oCFloatShaderParam*>(pOther->m_oParams.FindParam("u_Gloss"))->GetValue());
}

TEST_F(oCMaterialDefTest, ColourEditReachesTheActiveMaterial)
{
    oCMaterial* pMaterial = NewMaterial();
    // Marks the material as active. Unlocking an inactive one does not reach the render module,
    // and the edit below would leave no record.
    pMaterial->m_uApiObjectCreated = 1;
    oCMaterialDef oDef;
    oDef.SetMaterial(pMaterial);
    auto* pTint = static_cast<oCMaterialDefParamColor*>(oDef.m_oParams.Find(oCString("u_Tint")));
    ASSERT_NE(nullptr, pTint);
    // A property made of a getter and a setter is looked up by both names, joined with a slash.
    oIMetaProperty* pValue = oCMaterialDefParamColor::GetStaticMetaClass()->FindPropertyByName("UiGetValue/UiSetValue");
    ASSERT_NE(nullptr, pValue);
    EXPECT_STREQ("#", pValue->GetLabelText());
    // Drops whatever attaching recorded, so the count below belongs to the edit alone.
    m_oModule.m_vpMaterials.clear();
    oCColor cColor(0.5f, 0.25f, 1.0f, 0.75f);
    oCVariant oIn;
    oIn.SetRefTo(cColor);
    pValue->SetValue(pTint, oIn, 0, 0);
    auto* pVec4 = dynamic_cast<oCVec4ShaderParam*>(pMaterial->m_oParams.FindParam("u_Tint"));
    ASSERT_NE(nullptr, pVec4);
    // The second and fourth colour components land in Y and W: 0.25 and 0.75 out of (0.5, 0.25,
    // 1.0, 0.75).
    EXPECT_EQ(0.25f, pVec4->GetValue().m_fY);
    EXPECT_EQ(0.75f, pVec4->GetValue().m_fW);
    // One edit activates the material once, not once per component.
    ASSERT_EQ(1u, m_oModule.m_vpMaterials.size());
    EXPECT_EQ(pMaterial, m_oModule.m_vpMaterials[0]);
    // Float, Bool and Int kinds have no editor value property.
    EXPECT_EQ(nullptr, oCMaterialDefParamFloat::GetStaticMetaClass()->FindPropertyByName("UiGetValue/UiSetValue"));
}

TEST_F(oCMaterialDefTest, CullBoolsApplyInOrder)
{
    // The flags are tested in the order none, front, back, and the first one set decides. None
    // with front gives 0, front with back gives 1, back alone gives 2, and no flag at all also
    // gives 2.
    struct oSCase
    {
        bool m_bNone, m_bFront, m_bBack;
        uint32_t m_uMode;
    } aCases[] = {{true, true, false, 0}, {false, false, false, 2}, {false, true, true, 1}, {false, false, true, 2}};
    oCMaterial* pMaterial = NewMaterial();
    oCMaterialDef oDef;
    oDef.SetMaterial(pMaterial);
    for (const oSCase& rCase : aCases)
    {
        // All three flags are written in each round, so nothing carries over from the previous
        // case.
        oDef.m_bCullNone = rCase.m_bNone;
        oDef.m_bCullFront = rCase.m_bFront;
        oDef.m_bCullBack = rCase.m_bBack;
        oDef.ApplyToMaterial();
        EXPECT_EQ(rCase.m_uMode, pMaterial->m_eCullMode);
    }
    // A definition without a material makes one and applies itself.
    oCMaterialDef oFresh;
    oFresh.m_eBlendMode = 4;
    oCTResourcePtr<oCMaterial> pMade;
    // GetMaterial is the call that makes the material; the pointer keeps it alive for the checks.
    pMade.Assign(oFresh.GetMaterial());
    ASSERT_TRUE(pMade);
    EXPECT_EQ(4u, pMade->m_eBlendMode);
}

TEST_F(oCMaterialDefTest, StoredFormRoundTripsAndReadsVersionEight)
{
    oCMaterialDef oSource;
    oSource.m_eLightingMode = 1;
    oSource.m_bCullNone = true;
    oSource.m_sRenderPass = oCString("Glass");
    auto* pMatrix = static_cast<oCMaterialDefParamMatrix4*>(oCreateSerializable(oCMaterialDefParamMatrix4::GetStaticMetaClass()));
    pMatrix->m_sName = oCString("u_Frame");
    // Only element 13 is changed, which lets the checks after loading tell a stored value from a
    // default one.
    pMatrix->m_tValue.m_afValues[13] = 7.5f;
    oSource.m_oParams.Add(pMatrix);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    const std::string s(sText.GetText());
    // Counts the stored elements, one line for each of the 16 in a 4x4 matrix. The search resumes
    // one character further on, or it would find the same match forever.
    size_t uValues = 0;
    for (size_t u = s.find("f|value[]="); u != std::string::npos; u = s.find("f|value[]=", u + 1))
        ++uValues;
    EXPECT_EQ(16u, uValues) << s;
    for (bool bBinary : {false, true})
    {
        oCMaterialDef oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        ASSERT_EQ(1u, oRead.m_oParams.m_vpParams.Count());
        // The cast succeeds only if loading created the matrix class again and not just some
        // parameter.
        auto* pRead = dynamic_cast<oCMaterialDefParamMatrix4*>(oRead.m_oParams.m_vpParams[0]);
        ASSERT_NE(nullptr, pRead);
        EXPECT_EQ(7.5f, pRead->m_tValue.m_afValues[13]);
        // The test never wrote element 15, so this 1 comes from the default matrix.
        EXPECT_EQ(1.0f, pRead->m_tValue.m_afValues[15]);
        // The loaded parameter must report to the list it now belongs to, not to the source's
        // list.
        EXPECT_EQ(&oRead.m_oParams, pRead->m_pNotify);
        EXPECT_EQ(1u, oRead.m_eLightingMode);
        EXPECT_TRUE(oRead.m_bCullNone);
        EXPECT_STREQ("Glass", oRead.m_sRenderPass.GetText());
    }
}

TEST_F(oCMaterialDefTest, VersionEightReadsTheLightingBool)
{
    for (bool bUnlit : {true, false})
    {
        // Values in this form carry no names and are read by position, so the order of these lines
        // is the format. The last bool is the lighting flag: 1 gives lighting mode 1, and 0 gives
        // mode 2.
        const std::string s = std::string("//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=3\n"
                                          "*Class0=oISerializable[1941868](1.0)\n"
                                          "*Class1=oCMaterialDef[68047478](1.8)<[1941868]\n"
                                          "*Class2=oCMaterialDefParamList[210615467](1.0)<[1941868]\n"
                                          "*Objects=0\nObject=C1\n{\n"
                                          "s|(null)=\ns|(null)=\n"         // retired reference
                                          "(null)=C2\n{\nu|Vector.Length=0\n}\n" // parameters
                                          "b|(null)=1\n"                      // all parameters
                                          "s|(null)=shaders\ns|(null)=Old.px.ot\n"
                                          "u|(null)=1\nu|(null)=0\n" // cast, receive
                                          "b|(null)=0\n"               // retired
                                          "b|(null)=1\n"               // cull none
                                          "s|(null)=Pass\nb|(null)=") +
                              (bUnlit ? "1" : "0") + "\n}\n";
        oCMaterialDef oRead;
        ASSERT_TRUE(LoadFromText(oCString(oSStringRef(s.c_str())), &oRead));
        EXPECT_EQ(bUnlit ? 1u : 2u, oRead.m_eLightingMode);
        EXPECT_TRUE(oRead.m_bAllParams);
        EXPECT_STREQ("Old.px.ot", oRead.m_rShader.GetPath().GetText());
        EXPECT_EQ(1u, oRead.m_eCastShadows);
        EXPECT_EQ(0u, oRead.m_eReceiveShadows);
        EXPECT_TRUE(oRead.m_bCullNone);
        EXPECT_STREQ("Pass", oRead.m_sRenderPass.GetText());
        // Not stored before their versions: defaults.
        EXPECT_TRUE(oRead.m_bFog);
        EXPECT_TRUE(oRead.m_bCullBack);
        // Cut short: fails.
        oCMaterialDef oCut;
        // The text ends in a 10-character lighting value, a line break, a brace and another line
        // break, 13 characters in all. Cutting 12 leaves just the "b" of that value, so the read
        // fails inside the object.
        EXPECT_FALSE(LoadFromText(oCString(oSStringRef(s.substr(0, s.size() - 12).c_str())), &oCut));
    }
}

TEST_F(oCMaterialDefTest, EditionListInALevelBindsItsEntries)
{
    oCGameLevel oLevel;
    auto* pList = static_cast<oCMaterialEditionListGo*>(oCreateSerializable(oCMaterialEditionListGo::GetStaticMetaClass()));
    pList->SetName(oCString("Materials"));
    // The first and third entries name the same material, and the middle one has neither category
    // nor path.
    for (const char* pPath : {"Rock.mat.ot", "", "Rock.mat.ot"})
    {
        auto* pEntry = static_cast<oCMaterialEditionListEntry*>(oCreateSerializable(oCMaterialEditionListEntry::GetStaticMetaClass()));
        oCTResourceRef<oCMaterial> rRef;
        rRef.Set(oSStringRef(*pPath ? "Materials" : ""), oSStringRef(pPath));
        pEntry->m_rMaterial = rRef;
        pList->m_vpMaterials.Add(pEntry);
    }
    oLevel.AddObject(pList);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oLevel, sText));
    const std::string s(sText.GetText());
    // The game object's name, then the entries, each only its reference.
    EXPECT_NE(std::string::npos, s.find("s|(null)=Materials\n")) << s;
    // The list stores references to three separate objects, numbered 2 to 4, instead of the
    // entries themselves.
    EXPECT_NE(std::string::npos, s.find("u|Vector.Length=3\nVector[0]=&2\nVector[1]=&3\nVector[2]=&4\n}")) << s;
    // The closing brace right after the path shows that the entry's definition is not stored; it
    // is bound again on loading.
    EXPECT_NE(std::string::npos, s.find("{\ns|(null)=Materials\ns|(null)=Rock.mat.ot\n}")) << s;

    oCGameLevel oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    auto* pReadList = static_cast<oCMaterialEditionListGo*>(oRead.FindObjectByClassHash(oCMaterialEditionListGo::ClassId));
    ASSERT_NE(nullptr, pReadList);
    ASSERT_EQ(3u, pReadList->m_vpMaterials.Count());
    oCMaterialEditionListEntry* pFirst = pReadList->m_vpMaterials[0];
    oCMaterialEditionListEntry* pEmpty = pReadList->m_vpMaterials[1];
    oCMaterialEditionListEntry* pThird = pReadList->m_vpMaterials[2];
    // The empty reference leaves its definition unbound.
    EXPECT_FALSE(pEmpty->m_oDef.m_pMaterial);
    // Two entries naming one material: one shared material, the last change wins.
    ASSERT_TRUE(pFirst->m_oDef.m_pMaterial);
    EXPECT_EQ(pFirst->m_oDef.m_pMaterial.Get(), pThird->m_oDef.m_pMaterial.Get());
    oCMaterial* pRock = pFirst->m_oDef.m_pMaterial.Get();
    pFirst->m_oDef.m_eBlendMode = 2;
    // Pushes the edited members to the shared material. The third entry then does the same, so
    // blend mode 2 is replaced by 4.
    pFirst->m_oDef.OnDefChanged();
    pThird->m_oDef.m_eBlendMode = 4;
    pThird->m_oDef.OnDefChanged();
    EXPECT_EQ(4u, pRock->m_eBlendMode);
    oCString sOut;
    // The label is the path alone, without the category.
    pFirst->AppendLabel(sOut);
    EXPECT_STREQ("Rock.mat.ot", sOut.GetText());
}

TEST_F(oCMaterialDefTest, ShaderParametersAreFoundByNameInTheDefaultVariant)
{
    oCMaterial* pMaterial = NewMaterial();
    oCShader* pShader = pMaterial->GetShader();
    ASSERT_NE(nullptr, pShader);
    oCTResourceRef<oCShader> rShader;
    rShader.HoldResource(pShader);
    oIShaderParam* pGloss = oFindShaderParamByName(rShader, oCString("u_Gloss"));
    ASSERT_NE(nullptr, pGloss);
    EXPECT_STREQ("u_Gloss", pGloss->GetKey().GetNameString().GetText());
    // The lookup does not filter by kind: it finds the array parameter that a definition leaves
    // out.
    EXPECT_NE(nullptr, oFindShaderParamByName(rShader, oCString("u_Weights")));
    // Names are case-sensitive, and an empty shader reference gives null.
    EXPECT_EQ(nullptr, oFindShaderParamByName(rShader, oCString("u_gloss")));
    EXPECT_EQ(nullptr, oFindShaderParamByName(oCTResourceRef<oCShader>(), oCString("u_Gloss")));
    // Its file holds no readable graph: the definition's parameters come
    // from that variant.
    oCMaterialDef oDef;
    // Works without an attached material and applies the same filter as attaching, hence four of
    // the seven.
    oDef.RebuildParamsFromShaderGraph(pShader);
    EXPECT_EQ(4u, oDef.m_oParams.m_vpParams.Count());
}
