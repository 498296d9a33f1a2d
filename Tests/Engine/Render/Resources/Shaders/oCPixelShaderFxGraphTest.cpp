/*
 * Checks pixel shader graphs: how they save and load, how they order their outputs, how they tell
 * a used input from an idle one, and how a material definition derives its parameters from them.
 * Graphs are built in memory by adding typed plugs, then saved to text where a test needs a file.
 * The load tests edit that saved text to imitate older class versions. The material test writes
 * the text into a temporary folder, because the rebuild takes a path rather than a graph object.
 */
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oC2dGraphPlugInt.h"
#include "Engine/Graphs/oC2dGraphPlugMatrix4.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "Engine/Graphs/oCShaderGraphPlugCubeMapTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugShadowTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Resources/Materials/oCMaterialDef.h"
#include "Engine/Render/Resources/Shaders/oCVertexShaderFxGraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies the output names in plug order, so a whole ordering can be compared with one vector
// equality.
std::vector<std::string> oPixelGraphOutputs(const oC2dGraph& a_rGraph)
{
    std::vector<std::string> vs;
    for (const oI2dGraphPlug* pPlug : a_rGraph.GetOutputPlugs())
        vs.push_back(pPlug->m_sName.GetText());
    return vs;
}
} // namespace

TEST(oCPixelShaderFxGraph, StoresTheGeneratorVersionAndValuesByClassVersion)
{
    oCPixelShaderFxGraph oGraph;
    EXPECT_EQ(oGraph.m_uGeneratorVersion, 0u);
    EXPECT_EQ(oCPixelShaderFxGraph::GetCurrentGeneratorVersion(), 4u);
    // The class version packs two numbers: 4 in the high half and 1 in the low half of 0x40001,
    // which the saved text shows as 1.4.
    EXPECT_EQ(oCPixelShaderFxGraph::GetStaticMetaClass()->GetVersion(), 0x40001u);
    oGraph.m_vuValues.Add(11);
    oGraph.m_vuValues.Add(22);
    const std::string sSaved = oSaveText(&oGraph, "ShaderGraph");
    // Saving records the current version.
    EXPECT_EQ(oGraph.m_uGeneratorVersion, 4u);
    // Has to stop the test on failure: the rows below cut out exactly this run of text, and
    // without it they would load an unchanged tail.
    ASSERT_NE(sSaved.find("u|(null)=4\nu|Vector.Length=2\nu|Vector[0]=11\nu|Vector[1]=22\n"), std::string::npos) << sSaved;

    struct oSRow
    {
        const char* m_pVersion;
        const char* m_pTail;
        std::uint16_t m_uGenerator;
        std::uint32_t m_uValues;
    };
    // What each class version stores: 1.4 has the generator version and the value list, 1.1 to 1.3
    // have the generator version alone, and 1.0 has neither. The 1.1 row holds 65537, which is
    // 65536 + 1, and must read as 1, its low 16 bits.
    const oSRow aRows[] = {
        {"1.4", "u|(null)=4\nu|Vector.Length=2\nu|Vector[0]=11\nu|Vector[1]=22\n", 4, 2},
        {"1.3", "u|(null)=3\n", 3, 0},
        {"1.2", "u|(null)=2\n", 2, 0},
        {"1.1", "u|(null)=65537\n", 1, 0},
        {"1.0", "", 0, 0},
    };
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pVersion);
        // The version in the class header and the fields after it are changed together, since the
        // header's version decides which fields the loader expects.
        std::string sText = oReplaceFirst(sSaved, "oCPixelShaderFxGraph[5829](1.4)",
                                          std::string("oCPixelShaderFxGraph[5829](") + rRow.m_pVersion + ")");
        sText = oReplaceFirst(sText, "u|(null)=4\nu|Vector.Length=2\nu|Vector[0]=11\nu|Vector[1]=22\n", rRow.m_pTail);
        oCPixelShaderFxGraph oRead;
        // A leftover value that the load must drop: the count ends at 2 for version 1.4, not 3,
        // and at 0 for versions that store no list.
        oRead.m_vuValues.Add(99);
        ASSERT_TRUE(oLoadText(sText, &oRead)) << sText;
        EXPECT_EQ(oRead.m_uGeneratorVersion, rRow.m_uGenerator);
        EXPECT_EQ(oRead.m_vuValues.Count(), rRow.m_uValues);
    }
    oCPixelShaderFxGraph oCopy(oGraph);
    ASSERT_EQ(oCopy.m_vuValues.Count(), 2u);
    EXPECT_EQ(oCopy.m_vuValues[1], 22u);
    // The copy needs its own storage; a shared array would let a change in one graph show up in
    // the other.
    EXPECT_NE(oCopy.m_vuValues.Data(), oGraph.m_vuValues.Data());
    EXPECT_EQ(oCopy.m_uGeneratorVersion, 4u);

    oCVertexShaderFxGraph oVertex;
    EXPECT_STREQ(oVertex.m_sName.GetText(), "MaterialVertexShader");
    // The vertex graph adds no code to the context when asked for its function.
    oSShaderGenContext oContext;
    oVertex.WriteShaderFunction(oContext);
    EXPECT_TRUE(oContext.m_sCode.IsEmpty());
}

TEST(oCPixelShaderFxGraph, PutsTheCanonicalOutputsFirstAfterAMove)
{
    struct oSRow
    {
        std::vector<std::string> m_vsBefore;
        std::vector<std::string> m_vsAfter;
    };
    // First row traced: the move gives outDiffuse, outAlpha, myOut, outNormal; then the known
    // names go to the front in their fixed order, and myOut, which is not one of them, ends last.
    // The second row has no known name, so only the swap shows.
    const oSRow aRows[] = {
        {{"outAlpha", "outDiffuse", "myOut", "outNormal"}, {"outDiffuse", "outNormal", "outAlpha", "myOut"}},
        {{"b", "a", "c"}, {"a", "b", "c"}},
        {{"outMrt4", "x", "outMrt1", "specExponent"}, {"specExponent", "outMrt1", "outMrt4", "x"}},
        {{"x", "outDiffuse"}, {"outDiffuse", "x"}},
    };
    for (const oSRow& rRow : aRows)
    {
        oCPixelShaderFxGraph oGraph;
        for (const std::string& rsName : rRow.m_vsBefore)
            oGraph.AddOutputPlug<oC2dGraphPlugColor>(rsName.c_str());
        // A move notifies; the second and first swap, then the order applies
        // (the rows give the order after both).
        ASSERT_TRUE(oGraph.MovePlugUp(oGraph.GetOutputPlugs()[1]));
        EXPECT_EQ(oPixelGraphOutputs(oGraph), rRow.m_vsAfter);
    }
}

TEST(oCPixelShaderFxGraph, UsesAnInputOnlyWhenAConnectorTouchesIt)
{
    oCPixelShaderFxGraph oGraph;
    oI2dGraphPlug* pTangent = oGraph.AddInputPlug<oC2dGraphPlugColor>("inTangent3");
    oI2dGraphPlug* pColor = oGraph.AddInputPlug<oC2dGraphPlugColor>("inColor");
    // Stays unconnected to the end, so its presence alone must not count as use.
    oGraph.AddInputPlug<oC2dGraphPlugColor>("inBinormal3");
    oI2dGraphPlug* pOut = oGraph.AddOutputPlug<oC2dGraphPlugColor>("outDiffuse");
    EXPECT_FALSE(oGraph.UsesTangentInput());
    EXPECT_FALSE(oGraph.UsesColorInput());
    oGraph.AddConnector(pTangent, pOut);
    EXPECT_TRUE(oGraph.UsesTangentInput());
    EXPECT_FALSE(oGraph.UsesBinormalInput());
    // A connector with no source plug still counts as touching the input it ends on.
    oGraph.AddConnector(nullptr, pColor);
    EXPECT_TRUE(oGraph.UsesColorInput());
}

TEST(oCMaterialDef, BuildsItsParametersFromTheShaderGraphInputs)
{
    oCFilesTestFolder oFolder;
    oCPixelShaderFxGraph oGraph;
    auto* pTint = oGraph.AddInputPlug<oC2dGraphPlugColor>("u_Tint");
    pTint->m_tDefaultValue = oCColor(1, 0, 0, 1);
    pTint->m_sComment = oCString("Tint");
    // Has no u_ prefix, so it yields no parameter. The bare "u" plug further down is left out for
    // the same reason.
    oGraph.AddInputPlug<oC2dGraphPlugColor>("Tint");
    oGraph.AddInputPlug<oC2dGraphPlugFloat>("u_Gain")->m_tDefaultValue = 2.0f;
    // Repeats a name with another type. The parameter stays a single float with the first plug's
    // value 2, while its label comes from this second plug's comment.
    oGraph.AddInputPlug<oC2dGraphPlugFloat2>("u_Gain")->m_sComment = oCString("second gain");
    oGraph.AddInputPlug<oC2dGraphPlugInt>("u_Count")->m_tDefaultValue = 3;
    auto* pFrame = oGraph.AddInputPlug<oC2dGraphPlugMatrix4>("u_Frame");
    pFrame->m_tDefaultValue.m_afValues[3] = 5.0f;
    oGraph.AddInputPlug<oCShaderGraphPlugTexture>("u_Diffuse");
    oGraph.AddInputPlug<oCShaderGraphPlugShadowTexture>("u_Shadow");
    oGraph.AddInputPlug<oCShaderGraphPlugCubeMapTexture>("u_Sky");
    oGraph.AddInputPlug<oC2dGraphPlugFloat>("u");
    oFolder.Write("Lit.px.ot", oSaveText(&oGraph, "ShaderGraph"));
    oFolder.Write("Broken.px.ot", "not a graph");

    oCMaterialDef oDef;
    oDef.RebuildParamsFromGraphFile(oCString(oSStringRef(oFolder.Engine("Lit.px.ot").c_str())), nullptr);
    struct oSRow
    {
        const char* m_pName;
        oIMetaClass* m_pClass;
        const char* m_pLabel;
    };
    // Ten plugs give seven parameters, in plug order: Tint, u and the second u_Gain add none. The
    // shadow texture plug becomes an ordinary texture parameter, while the cube map has a class of
    // its own.
    const oSRow aRows[] = {
        {"u_Tint", oCMaterialDefParamColor::GetStaticMetaClass(), "Tint"},
        {"u_Gain", oCMaterialDefParamFloat::GetStaticMetaClass(), "second gain"},
        {"u_Count", oCMaterialDefParamInt::GetStaticMetaClass(), ""},
        {"u_Frame", oCMaterialDefParamMatrix4::GetStaticMetaClass(), ""},
        {"u_Diffuse", oCMaterialDefParamTexture::GetStaticMetaClass(), ""},
        {"u_Shadow", oCMaterialDefParamTexture::GetStaticMetaClass(), ""},
        {"u_Sky", oCMaterialDefParamCubeMapTexture::GetStaticMetaClass(), ""},
    };
    // Guards the indexing below, and the casts after the loop rely on the same order as the rows.
    ASSERT_EQ(oDef.m_oParams.m_vpParams.Count(), std::size(aRows));
    for (std::uint32_t i = 0; i < std::size(aRows); ++i)
    {
        SCOPED_TRACE(aRows[i].m_pName);
        const oCMaterialDefParam* pParam = oDef.m_oParams.m_vpParams[i];
        EXPECT_STREQ(pParam->m_sName.GetText(), aRows[i].m_pName);
        EXPECT_EQ(pParam->GetMetaClass(), aRows[i].m_pClass);
        EXPECT_STREQ(pParam->m_sLabel.GetText(), aRows[i].m_pLabel);
    }
    EXPECT_EQ(static_cast<oCMaterialDefParamColor*>(oDef.m_oParams.m_vpParams[0])->m_tValue, oCColor(1, 0, 0, 1));
    EXPECT_EQ(static_cast<oCMaterialDefParamFloat*>(oDef.m_oParams.m_vpParams[1])->m_tValue, 2.0f);
    EXPECT_EQ(static_cast<oCMaterialDefParamInt*>(oDef.m_oParams.m_vpParams[2])->m_tValue, 3);
    EXPECT_EQ(static_cast<oCMaterialDefParamMatrix4*>(oDef.m_oParams.m_vpParams[3])->m_tValue.m_afValues[3], 5.0f);

    // The rebuild starts from an empty list; no readable graph and no shader
    // leave it empty.
    oDef.RebuildParamsFromGraphFile(oCString(oSStringRef(oFolder.Engine("Broken.px.ot").c_str())), nullptr);
    EXPECT_TRUE(oDef.m_oParams.m_vpParams.IsEmpty());
}
