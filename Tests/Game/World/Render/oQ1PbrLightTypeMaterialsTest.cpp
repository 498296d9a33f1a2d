// The remaster look's light kinds: what each writes for a light, and the
// shadow inputs a light gets when it has no map or keeps its inputs.
#include "../../../Engine/Render/Pipeline/oCRecordingPassModule.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Pipeline/oSRenderSwitches.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oC3dLights.h"
#include "Game/World/Render/oQ1PbrLightTypeMaterials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace oQ1PbrLightsTest
{
// Gives null both when no parameter has the name and when it has another type than TParam. Apart
// from the null check in the first test, callers dereference the result at once, so name and type
// must match exactly, letter case included: the sun has "p_lightDirection", the spot light
// "p_LightDirection".
template<class TParam> TParam* Param(oILightTypeMaterial& a_rMaterial, const char* a_pName)
{
    return dynamic_cast<TParam*>(a_rMaterial.GetParams().FindParam(oCHashId(oSStringRef(a_pName))));
}

// A recording module with a white default texture, a shadow map and a
// view layer's light list holding the lights' entries.
class oCFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        // Two separate textures, so that comparing pointers tells a light's shadow map from the
        // white default.
        m_rWhite = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        m_rMap = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        m_oModule.m_pDefaultTexture = m_rWhite.Get();
        m_oData.m_pShadowMap = m_rMap.Get();
        // Moves the last row away from that of a default oCMatrix4. With equal matrices the matrix
        // check in ExpectShadow would pass with or without a map.
        m_oData.m_m4Shadow.SetRow(3, oCVec3(7, 7, 7));
        // The switches outlive the fixture and a test may turn shadows off, so TearDown puts this
        // copy back for the next test.
        m_oSavedSwitches = oGetRenderSwitches();
    }
    void TearDown() override
    {
        oGetRenderSwitches() = m_oSavedSwitches;
        // The module holds the pointer that m_rWhite gave out, so it is cleared before that
        // reference is released.
        m_oModule.m_pDefaultTexture = nullptr;
        m_rWhite.Release();
        m_rMap.Release();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
    }
    // The light's entry in the list, with this frame's map or without.
    void AddEntry(const oC3dLightBase& a_rLight, std::uint32_t a_uArray, bool a_bMap)
    {
        // Takes the slot at the current count and raises the count, so two spot lights end up in
        // neighbouring slots. Nothing here checks the array's size; callers must stay within it.
        oSForwardLight& rEntry = m_pList->m_aaLights[a_uArray][m_pList->m_auCounts[a_uArray]++];
        rEntry.m_uLightId = oLightIdentity(a_rLight);
        rEntry.m_bHasShadowMap = a_bMap;
        // The flag and the pointer change together. Mapped entries all share m_oData, so
        // ExpectShadow can tell a map from no map, but not whose map it is.
        rEntry.m_pShadowData = a_bMap ? &m_oData : nullptr;
    }
    // Built afresh for each ApplyLight, so a flag just changed on the light reaches the material.
    // The record only points at the fixture's list and must not outlive it.
    oSLightRecord Record(const oC3dLightBase& a_rLight) const
    {
        oSLightRecord oRecord;
        oRecord.FillFrom(a_rLight);
        oRecord.m_pShadowLights = m_pList.get();
        return oRecord;
    }
    // Whether the material's shadow inputs are the map's (true) or none.
    template<class TMaterial>
    void ExpectShadow(TMaterial& a_rMaterial, const char* a_pMap, const char* a_pMatrix, bool a_bMap,
                      const std::string& a_rsWhat)
    {
        // The three inputs are checked as one set: on with the map and its matrix, or off with the
        // white texture and a default matrix. The names are passed in because the spot light and
        // the sun spell them differently.
        EXPECT_EQ(Param<oCBoolShaderParam>(a_rMaterial, "p_computeShadow")->GetValue(), a_bMap) << a_rsWhat;
        EXPECT_EQ(Param<oCTextureShaderParam>(a_rMaterial, a_pMap)->GetValue().Get(),
                  a_bMap ? m_rMap.Get() : m_rWhite.Get())
            << a_rsWhat;
        EXPECT_TRUE(Param<oCMatrix4ShaderParam>(a_rMaterial, a_pMatrix)->GetValue() ==
                    (a_bMap ? m_oData.m_m4Shadow : oCMatrix4()))
            << a_rsWhat;
    }

    oCRecordingPassModule m_oModule{nullptr};
    oCTResourcePtr<oCTexture> m_rWhite, m_rMap;
    oSForwardShadowData m_oData;
    std::unique_ptr<oSForwardLightList> m_pList = std::make_unique<oSForwardLightList>();
    oSRenderSwitches m_oSavedSwitches;
};
} // namespace oQ1PbrLightsTest

using oQ1PbrLightTypeMaterials = oQ1PbrLightsTest::oCFixture;
using oQ1PbrLightsTest::Param;

TEST_F(oQ1PbrLightTypeMaterials, EachKindDrawsWithItsRemasterShaderAndItsOwnParameters)
{
    struct oSCase
    {
        std::unique_ptr<oILightTypeMaterial> m_pMaterial;
        std::uint32_t m_uClassId;
        const char* m_pShader;
        // Counted on top of the eight shared parameters, so the totals are 10 for the ambient
        // light, 20 for the directional, 15 for the omni and 18 for the spot.
        std::uint32_t m_uOwnParams;
    };
    oSCase aCases[] = {
        {std::make_unique<oCQ1PbrAmbLightTypeMaterial>(), 0x12996476, "Lights\\Q1_PBR_AmbLight", 2},
        {std::make_unique<oCQ1PbrDirLightTypeMaterial>(), 0x12996473, "Lights\\Q1_PBR_DirectionnalLight", 12},
        {std::make_unique<oCQ1PbrOmniLightTypeMaterial>(), 0x12996474, "Lights\\Q1_PBR_OmniLight", 7},
        {std::make_unique<oCQ1PbrSpotLightTypeMaterial>(), 0x12996475, "Lights\\Q1_PBR_SpotLight", 10},
    };
    for (oSCase& rCase : aCases)
    {
        oILightTypeMaterial& rMaterial = *rCase.m_pMaterial;
        rMaterial.SetupProgram();
        EXPECT_EQ(rMaterial.GetClassHash(), rCase.m_uClassId);
        // Fatal, because the next check dereferences the material.
        ASSERT_NE(rMaterial.GetMaterial(), nullptr);
        EXPECT_EQ(std::string(rMaterial.GetMaterial()->m_rShader.GetPath().GetText()), std::string(rCase.m_pShader) + ".px.ot");
        // The four view parameters, the four geometry-buffer textures, then
        // the kind's own.
        EXPECT_EQ(rMaterial.GetParams().GetCount(), 8u + rCase.m_uOwnParams) << rCase.m_pShader;
        for (const char* pName : {"MaterialAlbedo", "MaterialSpec", "MaterialNormals", "RawDepth"})
            EXPECT_NE(Param<oCTextureShaderParam>(rMaterial, pName), nullptr) << pName;
    }
}

TEST_F(oQ1PbrLightTypeMaterials, DirectionsPassUnnormalisedWhenZeroAndExtentsFallBackBelowATenth)
{
    oC3dDirectionalLight oSun;
    oSLightRecord oRecord = Record(oSun);
    // Row 2 of the world matrix is where the direction comes from. Dividing a zero row by its
    // length would give NaN, so the zero must arrive untouched.
    oRecord.m_m4World.SetRow(2, oCVec3(0, 0, 0));
    oCQ1PbrDirLightTypeMaterial oDirectional;
    oDirectional.SetupProgram();
    oDirectional.ApplyLight(oRecord);
    EXPECT_EQ(Param<oCVec3ShaderParam>(oDirectional, "p_lightDirection")->GetValue(), oCVec3(0, 0, 0));
    // The box falls back to 0.1 x 0.1 unless both extents exceed 0.1.
    auto fnLightMatrix = [&](float a_fWidth, float a_fHeight) {
        // Starts from a fresh record each time, so only the two extents differ between the
        // matrices compared below.
        oSLightRecord oBox = Record(oSun);
        oBox.m_fShadowWidth = a_fWidth;
        oBox.m_fShadowHeight = a_fHeight;
        oDirectional.ApplyLight(oBox);
        return Param<oCMatrix4ShaderParam>(oDirectional, "p_lightMatrix")->GetValue();
    };
    const oCMatrix4 m4Tenth = fnLightMatrix(0.1f, 0.1f);
    // The 5 is dropped too: one extent at the limit sends both back to 0.1, which gives the same
    // matrix as the reference.
    EXPECT_TRUE(fnLightMatrix(0.1f, 5.0f) == m4Tenth) << "exactly 0.1 falls back";
    EXPECT_FALSE(fnLightMatrix(0.11f, 5.0f) == m4Tenth);

    oC3dSpotLight oSpotLight;
    oSLightRecord oSpotRecord = Record(oSpotLight);
    oSpotRecord.m_m4World.SetRow(2, oCVec3(0, 0, 0));
    oCQ1PbrSpotLightTypeMaterial oSpot;
    oSpot.SetupProgram();
    oSpot.ApplyLight(oSpotRecord);
    EXPECT_EQ(Param<oCVec3ShaderParam>(oSpot, "p_LightDirection")->GetValue(), oCVec3(0, 0, 0));
    // The test changes nothing but the world row, so this and the distance below are what a
    // default oC3dSpotLight yields.
    EXPECT_FLOAT_EQ(Param<oCFloatShaderParam>(oSpot, "p_LightConeRadius")->GetValue(), 0.98174775f);
    EXPECT_FLOAT_EQ(Param<oCFloatShaderParam>(oSpot, "p_LightMaxDist")->GetValue(), 20.0f);
}

TEST_F(oQ1PbrLightTypeMaterials, ShadowsFollowTheLightsOwnEntryAndTheGlobalSwitchForTheSunOnly)
{
    oC3dSpotLight oMapped, oUnmapped;
    // Both lights cast shadows, so a difference between them can only come from their entries.
    oMapped.m_bCastsShadows = oUnmapped.m_bCastsShadows = true;
    AddEntry(oMapped, oSForwardLightList::ArraySpot, true);
    AddEntry(oUnmapped, oSForwardLightList::ArraySpot, false);
    oC3dDirectionalLight oSun;
    oSun.m_bCastsShadows = true;
    AddEntry(oSun, oSForwardLightList::ArrayDirectional, true);

    oCQ1PbrSpotLightTypeMaterial oSpot;
    oSpot.SetupProgram();
    oCQ1PbrDirLightTypeMaterial oDirectional;
    oDirectional.SetupProgram();
    // Stays off for the rest of the test. The sun casts shadows and has a mapped entry, so the
    // switch alone takes its shadow away.
    oGetRenderSwitches().m_bShadows = false;
    oSpot.ApplyLight(Record(oMapped));
    ExpectShadow(oSpot, "ShadowMap", "ShadowMatrix", true, "a spot light ignores the global switch");
    EXPECT_EQ(Param<oCIntShaderParam>(oSpot, "p_shadowFilteringLevel")->GetValue(), 3);
    oDirectional.ApplyLight(Record(oSun));
    ExpectShadow(oDirectional, "shadowMap", "shadowMatrix", false, "the sun follows it");

    // A light without a map this frame: none, never the previous light's.
    oSpot.ApplyLight(Record(oUnmapped));
    ExpectShadow(oSpot, "ShadowMap", "ShadowMatrix", false, "no entry map");
    oC3dSpotLight oUnlisted;
    oUnlisted.m_bCastsShadows = true;
    // Puts the map back into the material first. Without this step the inputs would still be empty
    // from the unmapped light, and the next check would pass even if an unlisted light left them
    // alone.
    oSpot.ApplyLight(Record(oMapped));
    oSpot.ApplyLight(Record(oUnlisted));
    ExpectShadow(oSpot, "ShadowMap", "ShadowMatrix", false, "no entry at all");
}

TEST_F(oQ1PbrLightTypeMaterials, ASunKeepingItsShadowInputsKeepsOnlyItsOwn)
{
    oC3dDirectionalLight oShadowed, oKeeper;
    oShadowed.m_bCastsShadows = true;
    oKeeper.m_bKeepShadowInputs = true;
    AddEntry(oShadowed, oSForwardLightList::ArrayDirectional, true);
    oCQ1PbrDirLightTypeMaterial oDirectional;
    oDirectional.SetupProgram();

    // Fills the material with another sun's inputs before the keeper comes. This needs the global
    // shadow switch on, which the test leaves as SetUp found it.
    oDirectional.ApplyLight(Record(oShadowed));
    ExpectShadow(oDirectional, "shadowMap", "shadowMatrix", true, "the shadowed sun");
    // Drawn right after another sun: its inputs are not the keeper's.
    oDirectional.ApplyLight(Record(oKeeper));
    ExpectShadow(oDirectional, "shadowMap", "shadowMatrix", false, "another light's inputs");

    // The keeper's own inputs stay while it is drawn again.
    oKeeper.m_bCastsShadows = true;
    AddEntry(oKeeper, oSForwardLightList::ArrayDirectional, true);
    // Gives the keeper inputs of its own. The material has to remember which light its inputs came
    // from, since the same keep flag led to empty inputs a moment ago.
    oDirectional.ApplyLight(Record(oKeeper));
    oKeeper.m_bCastsShadows = false;
    oDirectional.ApplyLight(Record(oKeeper));
    // ExpectShadow doesn't fit here, because it pairs a shadow that is off with the white texture.
    // A keeper that stops casting turns the computation off but leaves its map bound.
    EXPECT_FALSE(Param<oCBoolShaderParam>(oDirectional, "p_computeShadow")->GetValue());
    EXPECT_EQ(Param<oCTextureShaderParam>(oDirectional, "shadowMap")->GetValue().Get(), m_rMap.Get())
        << "its own map kept";
}
