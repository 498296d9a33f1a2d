/*
 * Checks materials from their stored form to their use in drawing: saving, loading older versions,
 * change marks, activation, shadow companions, copies, dependencies and reflection. Hand-written
 * text objects feed the loader, and a recording render module shows which materials were
 * activated. Fixture tests need the main thread id and the resource manager set up first, and
 * release the material and shader libraries afterwards. The override tests and the test of a
 * reflected material reference need none of that and run without the fixture.
 */
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Meshes/oCMeshRecordingRenderModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"
#include "Kernel/Threads/oThread.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A text object file holding one material stored at version VERSION.1 with
// the given value lines (a parameter set, when present, as class 6).
oCString MaterialText(int a_iVersion, const std::string& a_sBody)
{
    // The class table is the same for all versions; only the number in the material's entry
    // changes, so 12 gives "(1.12)". The object is of class 1. The closing brace follows the body
    // directly, so the body must end with a line break.
    const std::string s = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=7\n"
                          "*Class0=oCFloatShaderParam[5819](1.0)<[1941981]\n"
                          "*Class1=oCMaterial[5822](1." +
                          std::to_string(a_iVersion) +
                          ")<[6070]\n"
                          "*Class2=oIResource[6070](1.0)<[126890]\n"
                          "*Class3=oIApiObject[126890](1.0)<[1941868]\n"
                          "*Class4=oISerializable[1941868](1.0)\n"
                          "*Class5=oIShaderParam[1941981](1.1)<[1941868]\n"
                          "*Class6=oCShaderParamSet[40046466](1.0)<[1941868]\n"
                          "*Objects=0\nObject=C1\n{\n" +
                          a_sBody + "}\n";
    return oCString(oSStringRef(s.c_str()));
}

// An empty parameter set; C6 refers to the set's entry in the class table above.
const char* const kMaterialNoParams = "(null)=C6\n{\nu|Vector.Length=0\n}\n";
// Four floats that the old versions tested below store in a row. Their values are not checked.
const char* const kMaterialOldMiddle = "f|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=0\n";
// Eight legacy texture slots, all unused. A slot is a bool, followed by a category and a path only
// when the bool is 1.
const std::string kMaterialEightEmptySlots = "b|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\n";

// Uses the recording module as it is, so a parameter in a material's set comes from the test or
// the material code, not from a declared list.
class oCMaterialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
    }
    // Materials go before the shaders they refer to. Textures are not released here; the test that
    // loads one does it itself.
    void TearDown() override
    {
        m_vpHeld.clear();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
    }
    // The material has no shader name yet; tests that need a shader call SetShaderName. The
    // pointer is valid until TearDown, since m_vpHeld keeps a reference.
    oCMaterial* NewMaterial()
    {
        m_vpHeld.push_back(oCreateDynamicMaterial());
        return m_vpHeld.back().Get();
    }
    // Joins category and path, so one comparison covers both, as in "shaders/Water.px.ot".
    std::string ShaderPath(const oCMaterial* a_pMaterial) const
    {
        return std::string(a_pMaterial->m_rShader.GetCategory().GetText()) + "/" + a_pMaterial->m_rShader.GetPath().GetText();
    }

    oCMeshRecordingRenderModule m_oModule;
    std::vector<oCTResourcePtr<oCMaterial>> m_vpHeld;
};
} // namespace

TEST_F(oCMaterialTest, WritesTheSeventeenValuesInOrder)
{
    oCMaterial* pMaterial = NewMaterial();
    // The changed values differ from their neighbours where possible: atlas columns 3 beside rows
    // 1 shows which of the two is written first.
    pMaterial->m_eBlendMode = 4;
    pMaterial->m_fSpecExponentMul = 2.0f;
    pMaterial->m_uAtlasColumns = 3;
    pMaterial->m_eShadowMode = 1;
    pMaterial->m_bReserved20 = false;
    pMaterial->m_sRenderPass = oCString("Glass");
    oCString sText;
    ASSERT_TRUE(SaveToText(pMaterial, sText));
    const std::string s(sText.GetText());
    // The text is matched in two pieces, because the parameter set in between has its own layout
    // that this test does not fix.
    const std::string sExpected = "{\n"
                                  "u|(null)=4\n"
                                  "(null)=C"; // the set, then the values below
    ASSERT_NE(std::string::npos, s.find(sExpected)) << s;
    // One unbroken run of lines, so a swapped, added or dropped value makes the search fail. The
    // shader reference takes two lines but counts as one value.
    const std::string sTail = "f|(null)=2\nf|(null)=1\n"      // spec multipliers
                              "s|(null)=\ns|(null)=\n"          // empty shader reference
                              "u|(null)=2\nu|(null)=2\n"        // cast, receive
                              "u|(null)=2\n"                    // cull
                              "s|(null)=Glass\n"                // pass
                              "u|(null)=2\n"                    // lighting
                              "b|(null)=1\n"                    // vertex colours
                              "u|(null)=3\nu|(null)=1\n"        // atlas
                              "b|(null)=0\nb|(null)=1\n"        // wireframe, fog
                              "u|(null)=1\n"                    // shadow mode
                              "b|(null)=0\n}\n";                // reserved
    EXPECT_NE(std::string::npos, s.find(sTail)) << s;
    // Saving stamps the current version. A new stored value needs a new number here and a matching
    // step in the loader.
    EXPECT_NE(std::string::npos, s.find("oCMaterial[5822](1.21)")) << s;
}

TEST_F(oCMaterialTest, OldVersionsConvertTheirValues)
{
    // A body in the layout of its version, and the values expected after conversion.
    struct oSCase
    {
        int m_iVersion;
        std::string m_sBody;
        uint32_t m_uBlend, m_uCast, m_uReceive, m_uLighting;
        const char* m_pShader;
    };
    // The start shared by versions 8 and later: blend mode, four floats, two bools, eight slots,
    // an empty set and two multipliers. Versions 6 and earlier have three bools before the slots,
    // the first of which is the cast flag.
    const std::string sPrefix8 = std::string("u|(null)=0\n") + kMaterialOldMiddle + "b|(null)=0\nb|(null)=0\n" +
                                 kMaterialEightEmptySlots + kMaterialNoParams + "f|(null)=1\nf|(null)=1\n";
    // Values are read by position, so a body must match its version exactly. In version 0 the
    // first bool sets cast to 1, while receive is not stored and keeps its default of 2. In
    // version 6 the first bool gives cast 1 and the one after the multipliers gives receive 0.
    // Lighting stays at its default of 2 up to version 10, and the bool of version 12 turns it
    // into 1.
    const oSCase aCases[] = {
        // Version 0: one legacy slot, vertex program name converted.
        {0, std::string("u|(null)=1\ns|(null)=Rock.gl.vx\ns|(null)=Rock.gl.px\n") + kMaterialOldMiddle +
                "b|(null)=1\nb|(null)=0\nb|(null)=0\nb|(null)=0\n",
         1, 1, 2, 2, "shaders/Rock.px.ot"},
        // Version 5: empty program name, a used slot with its reference, a
        // receive bool, a stored 3 read as Opaque.
        {5, std::string("u|(null)=3\ns|(null)=\ns|(null)=\n") + kMaterialOldMiddle +
                "b|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=1\ns|(null)=Textures\ns|(null)=a.tga\n" +
                "b|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\nb|(null)=0\n" +
                kMaterialNoParams + "f|(null)=1\nf|(null)=1\nb|(null)=1\n",
         0, 0, 1, 2, "shaders/u_Diffuse.px.ot"},
        // Version 6: the two shadow bools true and false.
        {6, std::string("u|(null)=0\n") + kMaterialOldMiddle + "b|(null)=1\nb|(null)=0\nb|(null)=0\n" +
                kMaterialEightEmptySlots + kMaterialNoParams + "f|(null)=1\nf|(null)=1\nb|(null)=0\n" +
                "s|(null)=shaders\ns|(null)=Lit.px\n",
         0, 1, 0, 2, "shaders/Lit.px.ot"},
        // Version 8: ".px" path fixed, cast and receive stored, one bool skipped.
        {8, sPrefix8 + "s|(null)=shaders\ns|(null)=Foo.vx.px\nu|(null)=1\nu|(null)=0\nb|(null)=1\n", 0, 1, 0, 2,
         "shaders/Foo.px.ot"},
        // Version 10: lighting keeps its default.
        {10, sPrefix8 + "s|(null)=shaders\ns|(null)=Done.px.ot\nu|(null)=1\nu|(null)=1\nb|(null)=0\nu|(null)=0\ns|(null)=P\n",
         0, 1, 1, 2, "shaders/Done.px.ot"},
        // Version 12: the lighting bool, four skipped words.
        {12, sPrefix8 + "s|(null)=shaders\ns|(null)=Done.px.ot\nu|(null)=2\nu|(null)=1\nb|(null)=0\nu|(null)=0\n"
                        "s|(null)=P\nb|(null)=1\nu|(null)=0\nu|(null)=0\nu|(null)=0\nu|(null)=0\n",
         0, 2, 1, 1, "shaders/Done.px.ot"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iVersion);
        // A new material for each case, so a value that the version does not store shows the
        // default and not the result of an earlier load.
        oCMaterial* pMaterial = NewMaterial();
        ASSERT_TRUE(LoadFromText(MaterialText(rCase.m_iVersion, rCase.m_sBody), pMaterial));
        EXPECT_EQ(rCase.m_uBlend, pMaterial->m_eBlendMode);
        EXPECT_EQ(rCase.m_uCast, pMaterial->m_eCastShadows);
        EXPECT_EQ(rCase.m_uReceive, pMaterial->m_eReceiveShadows);
        EXPECT_EQ(rCase.m_uLighting, pMaterial->m_eLightingMode);
        // One side is a std::string, so this compares the text and not the pointers.
        EXPECT_EQ(rCase.m_pShader, ShaderPath(pMaterial));
    }
}

TEST_F(oCMaterialTest, CurrentVersionRoundTripsInBothFormats)
{
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary);
        oCMaterial* pSource = NewMaterial();
        pSource->SetShaderName(oCString("Water"));
        pSource->m_oParams.AddFloatParam(oCHashId("u_Alpha"))->SetValue(0.25f);
        // These values differ from the defaults, for example cull 0 instead of 2 and fog off
        // instead of on. A value lost on the way would come back as its default and fail the
        // check.
        pSource->m_eBlendMode = 2;
        pSource->m_eCullMode = 0;
        pSource->m_eLightingMode = 1;
        pSource->m_bVertexColors = false;
        pSource->m_uAtlasRows = 4;
        pSource->m_bWireframe = true;
        pSource->m_bFog = false;
        pSource->m_eShadowMode = 1;
        // Loading into a second, untouched material proves that the values came from the saved
        // data.
        oCMaterial* pRead = NewMaterial();
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(pSource, sText));
            ASSERT_TRUE(LoadFromText(sText, pRead));
        }
        EXPECT_EQ("shaders/Water.px.ot", ShaderPath(pRead));
        ASSERT_EQ(1u, pRead->m_oParams.GetCount());
        EXPECT_EQ(2u, pRead->m_eBlendMode);
        EXPECT_EQ(0u, pRead->m_eCullMode);
        EXPECT_EQ(1u, pRead->m_eLightingMode);
        EXPECT_FALSE(pRead->m_bVertexColors);
        EXPECT_EQ(4u, pRead->m_uAtlasRows);
        EXPECT_TRUE(pRead->m_bWireframe);
        EXPECT_FALSE(pRead->m_bFog);
        EXPECT_EQ(1u, pRead->m_eShadowMode);
    }
}

TEST_F(oCMaterialTest, TruncatedFileFailsCleanly)
{
    oCMaterial* pMaterial = NewMaterial();
    // The object closes after the blend mode, where version 21 still expects the parameter set and
    // all that follows. The load must report failure instead of filling in defaults.
    EXPECT_FALSE(LoadFromText(MaterialText(21, "u|(null)=1\n"), pMaterial));
}

TEST_F(oCMaterialTest, SettersMarkOnlyRealChanges)
{
    oCMaterial* pMaterial = NewMaterial();
    // The lock stays open over all the setters, so their marks add up in one mask that can be read
    // before Unlock.
    pMaterial->Lock();
    // The blend mode is already 0, so this call leaves no mark.
    pMaterial->SetBlendMode(0);
    EXPECT_EQ(0u, pMaterial->m_uChangeMask);
    pMaterial->SetBlendMode(2);
    EXPECT_EQ(0x200u, pMaterial->m_uChangeMask);
    pMaterial->SetCullMode(1);
    pMaterial->SetCastShadows(1);
    pMaterial->SetReceiveShadows(0);
    pMaterial->SetShadowMode(1);
    // Five real changes give five separate bits, together 0x2E2. The earlier blend bit is still
    // there, because setters add to the mask and do not replace it.
    EXPECT_EQ(0x200u | 0x020u | 0x002u | 0x080u | 0x040u, pMaterial->m_uChangeMask);
    // Marks everything as changed, whichever setters ran before.
    pMaterial->MarkDirty();
    EXPECT_EQ(0xFFFFFFFFu, pMaterial->m_uChangeMask);
    pMaterial->Unlock();
    EXPECT_FALSE(pMaterial->m_bLocked);
}

TEST_F(oCMaterialTest, ShadowCastingFollowsBlendMode)
{
    oCMaterial* pMaterial = NewMaterial();
    struct oSCase
    {
        // Cast mode 0 never casts and mode 1 casts even with blend mode 2. Mode 2 leaves the
        // choice to the blend mode: 0 casts and 1 does not. The value 5 shows that a number
        // outside these three does not switch casting off.
        uint32_t m_uCast, m_uBlend;
        bool m_bCasts;
    } aCases[] = {{2, 1, false}, {2, 0, true}, {5, 0, true}, {1, 2, true}, {0, 0, false}};
    for (const oSCase& rCase : aCases)
    {
        pMaterial->m_eCastShadows = rCase.m_uCast;
        pMaterial->m_eBlendMode = rCase.m_uBlend;
        EXPECT_EQ(rCase.m_bCasts, pMaterial->CastsShadows()) << rCase.m_uCast << " " << rCase.m_uBlend;
    }
}

TEST_F(oCMaterialTest, InvalidateGivesMagentaWithoutShadows)
{
    oCMaterial* pMaterial = NewMaterial();
    // Replaces the content with a visible error look: an emissive shader with its own colour
    // parameter.
    pMaterial->Invalidate();
    EXPECT_TRUE(pMaterial->m_bDefaultContent);
    EXPECT_EQ("shaders/u_EmissiveColor.px.ot", ShaderPath(pMaterial));
    oIShaderParam* pColor = pMaterial->m_oParams.FindParam(oCHashId("u_color"));
    ASSERT_NE(nullptr, pColor);
    oCString sValue;
    pColor->ValueToText(sValue);
    // Full red and blue, no green, opaque.
    EXPECT_STREQ("[1|0|1|1]", sValue.GetText());
    // Both shadow modes are switched off outright, instead of staying at the default of 2.
    EXPECT_EQ(0u, pMaterial->m_eCastShadows);
    EXPECT_EQ(0u, pMaterial->m_eReceiveShadows);
}

TEST_F(oCMaterialTest, UnlockActivatesOnlyAnActiveMaterial)
{
    oCMaterial* pMaterial = NewMaterial();
    // Zero means the material is not active, so unlocking it must not create anything in the
    // render module.
    pMaterial->m_uApiObjectCreated = 0;
    m_oModule.m_vpMaterials.clear();
    pMaterial->Lock();
    pMaterial->Unlock();
    EXPECT_TRUE(m_oModule.m_vpMaterials.empty());
    // The same pair of calls now activates the material exactly once.
    pMaterial->m_uApiObjectCreated = 1;
    pMaterial->Lock();
    pMaterial->Unlock();
    ASSERT_EQ(1u, m_oModule.m_vpMaterials.size());
    EXPECT_EQ(pMaterial, m_oModule.m_vpMaterials[0]);
}

TEST_F(oCMaterialTest, BinaryShadowMaterialGetsACompanionCopy)
{
    oCMaterial* pMaterial = NewMaterial();
    pMaterial->SetShaderName(oCString("Leaves"));
    ASSERT_NE(nullptr, pMaterial->GetShader());
    // The companion depends on two things: a shader that names a binary shadow shader, and shadow
    // mode 1. The name is set first, so the first creation below lacks only the mode.
    pMaterial->GetShader()->m_sBinaryShadowName = oCString("Leaves_binary_shadow");
    pMaterial->m_oParams.AddFloatParam(oCHashId("u_Cut"))->SetValue(0.5f);
    pMaterial->m_eBlendMode = 1;
    // Opaque shadows: no companion.
    ASSERT_TRUE(pMaterial->CreateApiObject());
    EXPECT_FALSE(pMaterial->m_pBinaryShadowMaterial);
    pMaterial->m_eShadowMode = 1;
    ASSERT_TRUE(pMaterial->CreateApiObject());
    oCMaterial* pFirst = pMaterial->m_pBinaryShadowMaterial.Get();
    ASSERT_NE(nullptr, pFirst);
    EXPECT_EQ("shaders/Leaves_binary_shadow.px.ot", ShaderPath(pFirst));
    EXPECT_EQ(1u, pFirst->m_oParams.GetCount());
    EXPECT_EQ(1u, pFirst->m_eBlendMode);
    EXPECT_EQ(1u, pFirst->m_eShadowMode);
    // The companion copies shadow mode 1 as well, yet gets no companion of its own; otherwise each
    // copy would ask for another.
    EXPECT_FALSE(pFirst->m_pBinaryShadowMaterial);
    // Creating again may replace the companion. pFirst holds no reference, so from here on the
    // checks go through the member.
    ASSERT_TRUE(pMaterial->CreateApiObject());
    EXPECT_NE(nullptr, pMaterial->m_pBinaryShadowMaterial.Get());
    // The member is the only owner, so repeated creation does not leave extra references behind.
    EXPECT_EQ(1u, pMaterial->m_pBinaryShadowMaterial->GetRefCount());
}

TEST_F(oCMaterialTest, CopyCarriesTheStoredForm)
{
    // A null source gives an empty pointer, so callers must check the result.
    EXPECT_FALSE(oCreateMaterialCopy(nullptr));
    oCMaterial* pSource = NewMaterial();
    pSource->SetShaderName(oCString("Glass"));
    pSource->m_eBlendMode = 2;
    pSource->m_sRenderPass = oCString("Transparent");
    oCTResourcePtr<oCMaterial> pCopy = oCreateMaterialCopy(pSource);
    ASSERT_TRUE(pCopy);
    // The copy is a material of its own; later changes to one do not show in the other's members.
    EXPECT_NE(pSource, pCopy.Get());
    EXPECT_EQ("shaders/Glass.px.ot", ShaderPath(pCopy.Get()));
    EXPECT_EQ(2u, pCopy->m_eBlendMode);
    EXPECT_STREQ("Transparent", pCopy->m_sRenderPass.GetText());
}

TEST(oCMaterialOverride, ResetLeavesAnEmptyUsableOverride)
{
    oCMaterialOverride oOverride;
    oOverride.m_oPxParams.AddFloatParam(oCHashId("u_A"));
    // Not a light list, just a non-null address that lets the test see Reset clear the pointer.
    oOverride.m_pLightSet = reinterpret_cast<oSForwardLightList*>(&oOverride);
    oOverride.Reset();
    // A second call on an already empty override must change nothing.
    oOverride.Reset();
    EXPECT_EQ(nullptr, oOverride.m_pLightSet);
    EXPECT_EQ(0u, oOverride.m_oPxParams.GetCount());
    EXPECT_EQ(nullptr, oOverride.GetMaterial());
    EXPECT_EQ(oCMaterialOverride::ClassId, oOverride.GetClassHash());
    // An override can be copied after a reset, and the copy's sets are empty too.
    const oCMaterialOverride oCopy(oOverride);
    EXPECT_EQ(0u, oCopy.m_oVxParams.GetCount());
}

TEST(oCMaterialOverride, ChoosesMaterialAndLights)
{
    // Made-up addresses: the test only compares which pointer comes back, so no real objects are
    // needed.
    oCMaterial* pPart = reinterpret_cast<oCMaterial*>(0x10);
    oCMaterial* pDefault = reinterpret_cast<oCMaterial*>(0x20);
    oSForwardLightList* pLights = reinterpret_cast<oSForwardLightList*>(0x30);
    oCMaterialOverride oEmpty;
    // No override: the part's material and the collector's lights.
    EXPECT_EQ(pPart, oChooseDrawMaterial(nullptr, pPart, pDefault, pLights).m_pMaterial);
    EXPECT_EQ(pLights, oChooseDrawMaterial(nullptr, pPart, pDefault, pLights).m_pLightSet);
    // Without a material on the part, the default takes its place.
    EXPECT_EQ(pDefault, oChooseDrawMaterial(nullptr, nullptr, pDefault, pLights).m_pMaterial);
    // An empty override keeps the part's material but gives no lights.
    EXPECT_EQ(pPart, oChooseDrawMaterial(&oEmpty, pPart, pDefault, pLights).m_pMaterial);
    EXPECT_EQ(nullptr, oChooseDrawMaterial(&oEmpty, pPart, pDefault, pLights).m_pLightSet);
}

TEST(oCMaterialOverride, OnlyGeometryOrPixelParametersForceARebind)
{
    oCMaterialOverride oOverride;
    oOverride.m_oVxParams.AddFloatParam(oCHashId("u_V"));
    // Vertex parameters alone can be applied without binding the material again.
    EXPECT_FALSE(oOverride.NeedsMaterialRebind());
    oOverride.m_oPxParams.AddFloatParam(oCHashId("u_P"));
    EXPECT_TRUE(oOverride.NeedsMaterialRebind());
    // Pixel parameters must go first, or they would still force the rebind and hide the effect of
    // the geometry set.
    oOverride.m_oPxParams.Clear();
    oOverride.m_oGsParams.AddFloatParam(oCHashId("u_G"));
    EXPECT_TRUE(oOverride.NeedsMaterialRebind());
}

TEST_F(oCMaterialTest, TextureParametersAreDependencies)
{
    oCMaterial* pMaterial = NewMaterial();
    oCTResourceRef<oCTexture> rTexture;
    rTexture.Set(oSStringRef("Textures"), oSStringRef("MaterialDependency.png"));
    // The reference only names a texture until it is resolved, so this must come before
    // GetResource.
    rTexture.Resolve();
    ASSERT_NE(nullptr, rTexture.GetResource());
    // Neither this texture parameter without a texture nor the float below adds a dependency,
    // which is why just one is expected from three parameters.
    pMaterial->m_oParams.AddTextureParam(oCHashId("u_empty"));
    pMaterial->m_oParams.AddTextureParam(oCHashId("u_diffuse"));
    pMaterial->m_oParams.SetTextureParam(oCHashId("u_diffuse"), rTexture.GetResource());
    pMaterial->m_oParams.AddFloatParam(oCHashId("u_scale"));
    oCTVector<oCResourceRef> vRefs;
    pMaterial->CollectDependencies(vRefs);
    // The missing file resolves to the library's default texture, whose
    // reference is the one collected (the dynamic material adds none).
    ASSERT_EQ(1u, vRefs.Count());
    EXPECT_TRUE(vRefs[0] == rTexture.GetResource()->GetResourceRef());
    // The fixture does not release textures. The material's parameter and the local reference let
    // go first, then the library is emptied.
    pMaterial->m_oParams.Clear();
    rTexture.ReleaseResource();
    oCTexture::GetLibrary().ReleaseAll();
}

TEST_F(oCMaterialTest, EditorMembersAreReflected)
{
    oIMetaClass* pClass = oCMaterial::GetStaticMetaClass();
    // A read-only property is looked up by its getter alone, and one that can be edited by getter
    // and setter joined with a slash.
    oIMetaProperty* pShader = pClass->FindPropertyByName("UiGetShader");
    ASSERT_NE(nullptr, pShader);
    EXPECT_STREQ("Shader", pShader->GetLabelText());
    EXPECT_FALSE(pShader->HasSetter());
    oIMetaProperty* pExponent = pClass->FindPropertyByName("GetSpecExponentMul/UiSetSpecExponentMul");
    ASSERT_NE(nullptr, pExponent);
    EXPECT_STREQ("Spec exp multiplier", pExponent->GetLabelText());
    oIMetaProperty* pIntensity = pClass->FindPropertyByName("GetSpecIntensityMul/UiSetSpecIntensityMul");
    ASSERT_NE(nullptr, pIntensity);
    EXPECT_STREQ("Spec intensity multiplier", pIntensity->GetLabelText());

    // The editor's setter goes through Lock and Unlock: an active material
    // activates again.
    oCMaterial* pMaterial = NewMaterial();
    // Both steps matter: the material must count as active, and earlier records must go, so that
    // the single entry below comes from the setter.
    pMaterial->m_uApiObjectCreated = 1;
    m_oModule.m_vpMaterials.clear();
    float fValue = 3.5f;
    oCVariant oValue;
    oValue.SetRefTo(fValue);
    pIntensity->SetValue(pMaterial, oValue, 0, 0);
    EXPECT_EQ(3.5f, pMaterial->GetSpecIntensityMul());
    ASSERT_EQ(1u, m_oModule.m_vpMaterials.size());
    EXPECT_EQ(pMaterial, m_oModule.m_vpMaterials[0]);
}

TEST(oCMaterialOverride, OnlyTheThreeSetsAreReflected)
{
    // Attributes are plain members and properties are getters and setters. The light set is
    // neither, so tools that use reflection do not see it.
    const oCTVector<oIMetaAttribute*>& rvAttributes = oCMaterialOverride::GetStaticMetaClass()->GetAttributes();
    ASSERT_EQ(3u, rvAttributes.Count());
    // The two arrays run in parallel and follow the order of registration.
    const char* const apLabels[] = {"Vertex", "Geometry", "Pixel"};
    const char* const apNames[] = {"m_oVxParams", "m_oGsParams", "m_oPxParams"};
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(apLabels[i], rvAttributes[i]->GetLabelText());
        EXPECT_STREQ(apNames[i], rvAttributes[i]->GetNameText());
        EXPECT_EQ(oCShaderParamSet::GetStaticMetaClass(), rvAttributes[i]->GetValueType());
    }
    EXPECT_TRUE(oCMaterialOverride::GetStaticMetaClass()->GetProperties().IsEmpty());
}

// A class holding a material reference as a reflected member, as animated
// mesh settings do.
namespace oMaterialRefTest
{
class oCMaterialRefHolder
{
    oMETA_CLASS_DECLARE(oCMaterialRefHolder);

public:
    // Describes the member by type, name and offset. The offset and the type must belong to the
    // same member, since reflection reaches the value through them.
    static void RegisterMembers(oCMetaClass*)
    {
        oCreateMetaAttribute<oCTResourceRef<oCMaterial>, oCMaterialRefHolder>(
            0, "m_rMaterialRef", oMETA_OFFSETOF(oCMaterialRefHolder, m_rMaterialRef))
            ->SetLabel("Material");
    }
    virtual ~oCMaterialRefHolder() = default;
    // Virtual, so a derived holder reached through this class can report its own meta class.
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    oCTResourceRef<oCMaterial> m_rMaterialRef;
};
oMETA_CLASS_DEFINE_CONCRETE(oCMaterialRefHolder, 0x7E570043, oCNullClass, oEMetaRoute::Virtual)
} // namespace oMaterialRefTest

TEST(oCMaterialRef, MembersRegisterThroughTheReferenceType)
{
    oIMetaClass* pClass = oMaterialRefTest::oCMaterialRefHolder::GetStaticMetaClass();
    ASSERT_EQ(1u, pClass->GetAttributes().Count());
    oIMetaAttribute* pAttribute = pClass->GetAttributes()[0];
    EXPECT_STREQ("Material", pAttribute->GetLabelText());
    oIMetaType* pType = pAttribute->GetValueType();
    // The member's type is the reference's own meta class, not the material's. The material class
    // is reached through it, which tells an editor what kind of resource the reference accepts.
    ASSERT_EQ(oCTResourceRefMetaClass<oCMaterial>::GetStaticMetaClass(), pType);
    EXPECT_STREQ("oCTResourceRef<oCMaterial>", static_cast<oIMetaClass*>(pType)->GetNameText());
    EXPECT_EQ(oCMaterial::GetStaticMetaClass(),
              static_cast<oIResourceRefMetaClass*>(static_cast<oIMetaClass*>(pType))->GetResourceMetaClass());
    // A new reference is empty, of the material class, resolved to nothing.
    oMaterialRefTest::oCMaterialRefHolder oHolder;
    EXPECT_TRUE(oHolder.m_rMaterialRef.IsEmpty());
    EXPECT_EQ(nullptr, oHolder.m_rMaterialRef.GetResource());
}
