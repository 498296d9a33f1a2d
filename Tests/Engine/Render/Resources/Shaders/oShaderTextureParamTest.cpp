/*
 * Checks that texture shader parameters hold and give back references correctly, and checks how
 * their values print, save and load. The fixture keeps one reference to each texture it makes, so
 * an expected count includes that one unless the test calls Drop first. Tests put textures into a
 * parameter set, alone or as an array, and then copy, clone, reset or clear, reading the count
 * after each step. A texture whose last reference goes is not destroyed at once: it moves to the
 * library's release queue, which IsQueuedForRelease looks for.
 */
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderGraphPlugs.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Dynamic textures of the texture library; the library is emptied after
// each test.
class oCShaderTextureParamTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The fixture's references go first, so that none of its pointers still refers to a
        // texture when the library is emptied.
        m_vpHeld.clear();
        oCTexture::GetLibrary().ReleaseAll();
    }
    oCTexture* NewTexture()
    {
        oCTResourcePtr<oIResource> pHolder;
        oCTexture::GetLibrary().CreateDynamic(pHolder);
        // The copy in the list keeps the texture alive once pHolder leaves scope. The raw pointer
        // returned below owns nothing.
        m_vpHeld.push_back(pHolder);
        return static_cast<oCTexture*>(pHolder.Get());
    }
    // Lets go of the test's own reference, leaving the texture to its users.
    void Drop(oCTexture* a_pTexture)
    {
        // A released entry stays in the list as null, so dropping does not shift the others.
        for (oCTResourcePtr<oIResource>& rHeld : m_vpHeld)
            if (rHeld.Get() == a_pTexture)
                rHeld.Release();
    }
    static bool IsQueuedForRelease(const oCTexture* a_pTexture)
    {
        return a_pTexture->GetOwningList() == &oCTexture::GetLibrary().GetReleaseQueue();
    }

    std::vector<oCTResourcePtr<oIResource>> m_vpHeld;
};

// Returns a std::string so that EXPECT_EQ compares characters and not pointers.
std::string Text(const oIShaderParam& a_rParam)
{
    oCString sText;
    a_rParam.ValueToText(sText);
    return sText.GetText();
}
} // namespace

TEST_F(oCShaderTextureParamTest, ResettingTheHeldTextureKeepsItAlive)
{
    oCShaderParamSet oSet;
    oCTexture* pTexture = NewTexture();
    oCTextureShaderParam* pParam = oSet.AddTextureParam("u_Tex");
    pParam->SetValue(pParam->GetValue()); // null over null
    oCTResourcePtr<oCTexture> pValue;
    pValue.Assign(pTexture);
    pParam->SetValue(pValue);
    pValue.Release();
    Drop(pTexture);
    // The steps below prove something only when they start from a single reference, so a wrong
    // count stops the test here.
    ASSERT_EQ(1, pTexture->GetRefCount());

    // The parameter holds the only reference: setting the same texture again
    // through each route must not let it reach zero.
    pParam->SetValue(pParam->GetValue());
    EXPECT_TRUE(oSet.SetTextureParam("u_Tex", pTexture));
    oCTextureShaderParamHolder oHolder;
    oHolder.m_pParam = pParam;
    oHolder.SetValue(pParam->GetValue());
    EXPECT_EQ(1, pTexture->GetRefCount());
    EXPECT_FALSE(IsQueuedForRelease(pTexture));
    EXPECT_EQ(0u, oCTexture::GetLibrary().FreeReleaseQueue());

    pParam->ResetValue();
    EXPECT_EQ(nullptr, pParam->GetValue().Get());
    // The pointer may still be read here: losing the last reference queues the texture, and memory
    // goes when the queue is freed.
    EXPECT_TRUE(IsQueuedForRelease(pTexture));
}

TEST_F(oCShaderTextureParamTest, CopiesHoldTheirOwnReference)
{
    oCShaderParamSet oSet;
    oCTexture* pTexture = NewTexture();
    ASSERT_NE(nullptr, oSet.AddTextureParam("u_Tex"));
    EXPECT_TRUE(oSet.SetTextureParam("u_Tex", pTexture));
    // One reference is the fixture's and one the parameter's.
    EXPECT_EQ(2, pTexture->GetRefCount());
    {
        oCShaderParamSet oCopy;
        oCopy.CopyFrom(oSet);
        ASSERT_EQ(1u, oCopy.GetCount());
        EXPECT_EQ(pTexture, static_cast<oCTextureShaderParam*>(oCopy.GetParams()[0])->GetValue().Get());
        EXPECT_EQ(3, pTexture->GetRefCount());
    }
    // The copy died with its block and gave back its own reference, leaving the original set's
    // untouched.
    EXPECT_EQ(2, pTexture->GetRefCount());
    oSet.Clear();
    EXPECT_EQ(1, pTexture->GetRefCount());
}

TEST_F(oCShaderTextureParamTest, TextsNameTheResource)
{
    oCShaderParamSet oSet;
    oCTextureShaderParam* pParam = oSet.AddTextureParam("u_Tex");
    EXPECT_EQ("<NULL>", Text(*pParam));
    EXPECT_TRUE(oSet.SetTextureParam("u_Tex", NewTexture()));
    EXPECT_EQ("[dynamic Texture]", Text(*pParam));

    // The array has room for three, but two values are set below, and the expected text lists just
    // those two.
    oCTextureArrayShaderParam* pArray = oSet.AddTextureArrayParam("u_Texs", 3);
    oCTVector<oCTResourcePtr<oCTexture>> vTextures;
    vTextures.InsertDefault(0, 2);
    vTextures[0].Assign(NewTexture());
    EXPECT_TRUE(oSet.SetTextureArrayParam("u_Texs", vTextures));
    EXPECT_EQ("[[dynamic Texture], <NULL>]", Text(*pArray));
    // The test, the vector and the array each hold one.
    EXPECT_EQ(3, vTextures[0]->GetRefCount());
}

TEST_F(oCShaderTextureParamTest, ArrayResetReleasesEveryTexture)
{
    oCShaderParamSet oSet;
    oCTexture* pTexture = NewTexture();
    oCTextureArrayShaderParam* pArray = oSet.AddTextureArrayParam("u_Texs", 2);
    oCTResourcePtr<oCTexture> aValues[2];
    aValues[0].Assign(pTexture);
    aValues[1].Assign(pTexture);
    pArray->SetValues(aValues, 2);
    aValues[0].Release();
    aValues[1].Release();
    // The same texture in two slots counts twice: 1 for the fixture plus 2 for the array. The
    // clone then adds 2 more, giving 5.
    EXPECT_EQ(3, pTexture->GetRefCount());
    oCTextureArrayShaderParam* pCopy = static_cast<oCTextureArrayShaderParam*>(oCShaderParamSet::CloneParam(pArray));
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(5, pTexture->GetRefCount());
    // The clone belongs to no set, so the test destroys it itself. That takes the count from 5
    // back to 3, and the reset below takes it to 1.
    oDestroyShaderParam(pCopy);
    pArray->ResetValue();
    EXPECT_EQ(1, pTexture->GetRefCount());
    EXPECT_EQ(0u, pArray->GetUsedCount());
}

TEST_F(oCShaderTextureParamTest, KindsAndTheirStoredForm)
{
    oCShaderParamSet oSet;
    oCTextureShaderParam* pTexture = oSet.AddTextureParam("u_Tex");
    oCCubeMapTextureShaderParam* pCube = oSet.AddCubeMapTextureParam("u_Env");
    EXPECT_EQ(0x26349D7u, pTexture->GetClassId());
    EXPECT_EQ(0xCB8FDF0u, pCube->GetClassId());
    EXPECT_EQ(41876267u, oCTextureArrayShaderParam::ClassId);
    // The lookup returns a pointer to the stored pointer, hence the two levels and the null check
    // before it is dereferenced.
    const oIMetaClass* const* ppPlug =
        oFindMetaUserData<const oIMetaClass*>(oCCubeMapTextureShaderParam::GetStaticMetaClass(), oMetaUserDataKinds::ValueMetaClass);
    ASSERT_NE(nullptr, ppPlug);
    EXPECT_EQ(oCShaderGraphPlugCubeMapTexture::GetStaticMetaClass(), *ppPlug);

    // Null values save as empty references and load as null, flagged.
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSet, vBytes));
    oCShaderParamSet oLoaded;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oLoaded));
    ASSERT_EQ(2u, oLoaded.GetCount());
    // The flag tells a loaded null from a value that was not set.
    EXPECT_TRUE(oLoaded.GetParams()[0]->m_bValueSet);
    EXPECT_EQ("<NULL>", Text(*oLoaded.GetParams()[1]));
    EXPECT_EQ(oLoaded.GetParams()[0], oLoaded.FindOrAddTextureParam("u_Tex"));
    // "u_Env" exists as a cube map, so asking for a plain texture of that name gives null and adds
    // no second parameter. The final count of 3 is the two loaded ones plus "u_New".
    EXPECT_EQ(nullptr, oLoaded.FindOrAddTextureParam("u_Env"));
    EXPECT_NE(nullptr, oLoaded.FindOrAddTextureParam("u_New"));
    EXPECT_EQ(3u, oLoaded.GetCount());
}
