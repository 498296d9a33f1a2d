// Shader code of graphs: node functions, graph bodies and the post-effect
// entry point, compared as text.
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Pipeline/oCPostFxGraph.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A shader node whose body copies its first input to its first output.
class oCCodeTestNode : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oCCodeTestNode);

public:
    oMETA_CLASS_VIRTUALS()

    void WriteShaderBody(oSShaderGenContext& a_rContext) override
    {
        // A node lacking inputs or outputs writes nothing, which leaves an empty function body
        // between the braces.
        if (!m_vpPlugsIn.IsEmpty() && !m_vpPlugsOut.IsEmpty())
        {
            // For the plugs "f|f" this writes "o0 = i0;".
            a_rContext.m_sCode.Append(m_vpPlugsOut[0]->m_sName);
            a_rContext.m_sCode.AppendCStr(" = ");
            a_rContext.m_sCode.Append(m_vpPlugsIn[0]->m_sName);
            a_rContext.m_sCode.AppendCStr(";\n");
        }
    }
};

// Makes a plug of the given type and attaches it. A graph is accepted as well as a node; a plug on
// the graph itself becomes a parameter of the function written for that graph. The cast back
// relies on the attach call returning the plug it was given.
template <class TPlug>
TPlug* AddInput(oI2dGraphNode& a_rNode, const char* a_pName)
{
    return static_cast<TPlug*>(a_rNode.AttachInputPlug(oTCreateSerializable<TPlug>(), a_pName));
}
template <class TPlug>
TPlug* AddOutput(oI2dGraphNode& a_rNode, const char* a_pName)
{
    return static_cast<TPlug*>(a_rNode.AttachOutputPlug(oTCreateSerializable<TPlug>(), a_pName));
}

// A node of the graph, named, with the given plugs (type per letter: f
// float, 2 float2, t texture; inputs before the bar).
oCCodeTestNode* AddNode(oC2dGraph& a_rGraph, const char* a_pName, const char* a_pPlugs)
{
    // The order of these calls matters to the tests: node functions are written in the order the
    // nodes were added, and the expected numbers such as Node1C follow from it.
    auto* pNode = oTCreateSerializable<oCCodeTestNode>();
    a_rGraph.AddNode(pNode, oCString(a_pName));
    bool bOutputs = false;
    uint32_t uIn = 0, uOut = 0;
    for (const char* p = a_pPlugs; *p; ++p)
    {
        if (*p == '|')
        {
            bOutputs = true;
            continue;
        }
        // Inputs and outputs count separately from 0: "ft|2" gives the float i0, the texture i1
        // and the float2 output o0.
        const std::string sName = (bOutputs ? "o" + std::to_string(uOut++) : "i" + std::to_string(uIn++));
        // Any letter other than f and 2 makes a texture plug. The casts give the three branches
        // one common type.
        oI2dGraphPlug* pPlug = *p == 'f'   ? static_cast<oI2dGraphPlug*>(oTCreateSerializable<oC2dGraphPlugFloat>())
                               : *p == '2' ? static_cast<oI2dGraphPlug*>(oTCreateSerializable<oC2dGraphPlugFloat2>())
                                           : static_cast<oI2dGraphPlug*>(oTCreateSerializable<oCShaderGraphPlugTexture>());
        if (bOutputs)
            pNode->AttachOutputPlug(pPlug, sName.c_str());
        else
            pNode->AttachInputPlug(pPlug, sName.c_str());
    }
    return pNode;
}

// Generates the code of a graph with a fresh context, so numbering starts at Node1 on every call.
// Style 0 writes no conversions, 1 writes (float)(x) and 2 writes float(x). A non-empty a_pForced
// limits the outputs to the names in it, each followed by a comma, as in "S,".
std::string Code(oC2dGraph& a_rGraph, uint32_t a_uStyle = 0, const char* a_pForced = "")
{
    oSShaderGenContext oContext;
    oContext.m_uCastStyle = a_uStyle;
    oContext.m_sForcedOutputs = oCString(a_pForced);
    a_rGraph.WriteShaderFunction(oContext);
    return oContext.m_sCode.GetText();
}

// The entry point up to its last fixed parameter. It stops before the closing bracket because
// uniforms for extra graph inputs are inserted between this text and the prologue.
const std::string s_sPostFxHead = "\n\nvoid main(\n\t\tfloat4 inTexCoord:TEXCOORD0\n\t\t, out float4 outColor:COLOR\n"
                                  "\t\t, uniform sampler2D oBackBuffer\n\t\t, uniform sampler2D oGlowBuffer\n"
                                  "\t\t, uniform sampler2D oZBuffer\n\t\t, uniform float2 oPixelSize\n";
// Closes the parameter list and gives the entry point's parameters the names of the graph's
// standard inputs, so the call that follows can pass plugs by name.
const std::string s_sPostFxPrologue = "\t)\n{\nfloat2 inUVs = inTexCoord.xy;\nfloat2 inPixSize = oPixelSize;\n"
                                      "sampler2D inTexture = oBackBuffer;\nsampler2D inBlurTexture = oGlowBuffer;\n"
                                      "sampler2D inZBuff = oZBuffer;\n";
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCCodeTestNode, 0x7E5A0500, oI2dShaderGraphNode, oEMetaRoute::Virtual)

TEST(PostFxGraph, StartsWithTheStandardPlugs)
{
    oCPostFxGraph oGraph;
    EXPECT_STREQ(oGraph.m_sName.GetText(), "PostFx");
    const char* apInputs[] = {"inTexture", "inBlurTexture", "inZBuff", "inUVs", "inPixSize"};
    const char* apTypes[] = {"sampler2D", "sampler2D", "sampler2D", "float2", "float2"};
    ASSERT_EQ(oGraph.GetInputPlugs().Count(), 5u);
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_STREQ(oGraph.GetInputPlugs()[i]->m_sName.GetText(), apInputs[i]);
        EXPECT_STREQ(oGraph.GetInputPlugs()[i]->GetTypeName(), apTypes[i]);
        EXPECT_EQ(oGraph.GetInputPlugs()[i]->m_pOwner, &oGraph);
    }
    // The pixel size defaults to 1 and not 0, unlike the texture coordinates checked next.
    EXPECT_STREQ(oGraph.GetInputPlugs()[4]->GetValueText().GetText(), "float2(1.000000, 1.000000)");
    EXPECT_STREQ(oGraph.GetInputPlugs()[3]->GetValueText().GetText(), "float2(0.000000, 0.000000)");
    ASSERT_EQ(oGraph.GetOutputPlugs().Count(), 1u);
    EXPECT_STREQ(oGraph.GetOutputPlugs()[0]->m_sName.GetText(), "outClr");
    EXPECT_STREQ(oGraph.GetOutputPlugs()[0]->GetTypeName(), "float4");
    EXPECT_EQ(oGraph.GetOutputPlugs()[0]->m_uDirection, oI2dGraphPlug::Output);
}

TEST(PostFxGraph, EntryPointForNoneAndOneExtraPlug)
{
    // The signature up to the standard inputs. An extra input is written after them and before the
    // output, so both cases below can continue from here.
    const std::string sFunction = "void Node1PostFx(O_PARAM_TEX_DECLARE(inTexture), O_PARAM_TEX_DECLARE(inBlurTexture), "
                                  "O_PARAM_TEX_DECLARE(inZBuff), in float2 inUVs, in float2 inPixSize";
    {
        oCPostFxGraph oGraph;
        // Nothing feeds outClr, so the body assigns its default, opaque white. The entry point
        // passes its own outColor in the place of that output.
        EXPECT_EQ(Code(oGraph), sFunction +
                                    ", out float4 outClr)\n{\noutClr = float4(1.000000, 1.000000, 1.000000, "
                                    "1.000000);\n}\n" +
                                    s_sPostFxHead + s_sPostFxPrologue +
                                    "Node1PostFx(inTexture, inBlurTexture, inZBuff, inUVs, inPixSize, outColor);\n}\n");
    }
    {
        // One extra float input: a uniform after the fixed parameters and the
        // sixth argument of the call.
        oCPostFxGraph oGraph;
        AddInput<oC2dGraphPlugFloat>(oGraph, "inGain");
        // The added plug must appear in three places that agree: the function's parameters, the
        // uniforms of main and the arguments of the call.
        EXPECT_EQ(Code(oGraph), sFunction +
                                    ", in float inGain, out float4 outClr)\n{\noutClr = float4(1.000000, 1.000000, "
                                    "1.000000, 1.000000);\n}\n" +
                                    s_sPostFxHead + "\t, uniform float inGain\n" + s_sPostFxPrologue +
                                    "Node1PostFx(inTexture, inBlurTexture, inZBuff, inUVs, inPixSize, inGain, "
                                    "outColor);\n}\n");
    }
}

TEST(ShaderGraphCode, UniqueNamesAndNodeHeads)
{
    oC2dGraph oGraph;
    oSShaderGenContext oRoot;
    oCCodeTestNode* pSin = AddNode(oGraph, "Sin float", "f|f");
    oCCodeTestNode* pAdd = AddNode(oGraph, "Add", "");
    // The number comes from the order in which names are first asked for, and the space in "Sin
    // float" is dropped.
    EXPECT_STREQ(oRoot.GetUniqueName(pSin).GetText(), "Node1Sinfloat");
    EXPECT_STREQ(oRoot.GetUniqueName(pAdd).GetText(), "Node2Add");
    // Asking again returns the stored name. A new number here would make calls and definitions
    // disagree.
    EXPECT_STREQ(oRoot.GetUniqueName(pSin).GetText(), "Node1Sinfloat");
    // A child that counted for itself would name this node Node1Add.
    oSShaderGenContext oChild(oRoot);
    EXPECT_STREQ(oChild.GetUniqueName(pAdd).GetText(), "Node2Add") << "children ask the root";

    // A node without plugs: "(" straight followed by ")".
    pAdd->WriteShaderFunction(oRoot);
    // The function is written under the name already given to the node, and its body is empty
    // because the node has no plugs to copy.
    EXPECT_EQ(std::string(oRoot.m_sCode.GetText()), "void Node2Add()\n{\n}\n");
}

TEST(ShaderGraphCode, BodiesCallFeedersFirstWithDefaultsCastsAndTextures)
{
    // Graph input A (float) and T (texture), output R (float) and S (float2).
    // Nodes listed C, A, B; chain A -> B -> C -> R; C's second input open.
    oC2dGraph oGraph;
    oGraph.m_sName = oCString("G");
    oI2dGraphPlug* pA = AddInput<oC2dGraphPlugFloat>(oGraph, "A");
    oI2dGraphPlug* pT = AddInput<oCShaderGraphPlugTexture>(oGraph, "T");
    oI2dGraphPlug* pR = AddOutput<oC2dGraphPlugFloat>(oGraph, "R");
    oI2dGraphPlug* pS = AddOutput<oC2dGraphPlugFloat2>(oGraph, "S");
    // C is added first though it is called last, so the order of the list and the order of the
    // calls can be told apart in the output.
    oCCodeTestNode* pC = AddNode(oGraph, "C", "ff|f");
    oCCodeTestNode* pNodeA = AddNode(oGraph, "A", "ft|2");
    oCCodeTestNode* pB = AddNode(oGraph, "B", "f|f");
    oGraph.AddConnector(pA, pNodeA->GetInputPlugs()[0]);
    oGraph.AddConnector(pT, pNodeA->GetInputPlugs()[1]);
    // The one connection between different types in the chain; the conversion checks below depend
    // on it.
    oGraph.AddConnector(pNodeA->GetOutputPlugs()[0], pB->GetInputPlugs()[0]); // float2 into float
    oGraph.AddConnector(pB->GetOutputPlugs()[0], pC->GetInputPlugs()[0]);
    oGraph.AddConnector(pC->GetOutputPlugs()[0], pR);
    oGraph.AddConnector(pNodeA->GetOutputPlugs()[0], pS);

    // The definitions follow the list order C, A, B, while the calls in the graph's body follow
    // the chain A, B, C. Each call needs the variables filled by the nodes before it.
    const std::string sFunctions = "void Node1C(in float i0, in float i1, out float o0)\n{\no0 = i0;\n}\n\n"
                                   "void Node2A(in float i0, O_PARAM_TEX_DECLARE(i1), out float2 o0)\n{\no0 = i0;\n}\n\n"
                                   "void Node3B(in float i0, out float o0)\n{\no0 = i0;\n}\n\n";
    const std::string sCalls = "float2 Node2A_o0;\nNode2A(A, O_PARAM_TEX(T), Node2A_o0);\n\n";
    // With style 0 the float2 result goes into B's float input as it is. C's open second input
    // receives the literal default 0.000000, and A's result is used twice, for B and for S, from a
    // single call.
    EXPECT_EQ(Code(oGraph, 0),
              sFunctions + "void Node4G(in float A, O_PARAM_TEX_DECLARE(T), out float R, out float2 S)\n{\n" + sCalls +
                  "float Node3B_o0;\nNode3B(Node2A_o0, Node3B_o0);\n\n"
                  "float Node1C_o0;\nNode1C(Node3B_o0, 0.000000, Node1C_o0);\n\n"
                  "R = Node1C_o0;\nS = Node2A_o0;\n}\n");
    // The float2 result of A enters a float input, so this argument is wrapped.
    EXPECT_NE(Code(oGraph, 1).find("Node3B((float)(Node2A_o0), Node3B_o0);\n\n"), std::string::npos);
    EXPECT_NE(Code(oGraph, 1).find("Node1C(Node3B_o0, (float)(0.000000), Node1C_o0);"), std::string::npos)
        << "same types get no conversion, defaults do";
    // Assigning to a graph output is wrapped even between two floats, unlike a call argument of
    // equal type.
    EXPECT_NE(Code(oGraph, 1).find("R = (float)(Node1C_o0);"), std::string::npos);
    EXPECT_NE(Code(oGraph, 2).find("Node3B(float(Node2A_o0), Node3B_o0);"), std::string::npos);
    EXPECT_NE(Code(oGraph, 2).find("O_PARAM_TEX(T)"), std::string::npos) << "textures are never converted";

    // Forced to S only: the nodes feeding S, R a stub.
    EXPECT_EQ(Code(oGraph, 0, "S,"), "void Node1A(in float i0, O_PARAM_TEX_DECLARE(i1), out float2 o0)\n{\no0 = i0;\n}\n\n"
                                     "void Node2G(in float A, O_PARAM_TEX_DECLARE(T), out float2 S)\n{\n"
                                     "float R; // Stub (Not in forced outputs).\n"
                                     "float2 Node1A_o0;\nNode1A(A, O_PARAM_TEX(T), Node1A_o0);\n\nS = Node1A_o0;\n}\n");
}

TEST(ShaderGraphCode, OpenOutputsCyclesAndPassThroughs)
{
    // No inner nodes: only the default of the open output.
    oC2dGraph oEmpty;
    oEmpty.m_sName = oCString("E");
    AddOutput<oC2dGraphPlugFloat>(oEmpty, "R");
    // The graph itself takes the first number, as there are no nodes to name before it.
    EXPECT_EQ(Code(oEmpty), "void Node1E(out float R)\n{\nR = 0.000000;\n}\n");

    // Two nodes feeding each other have no call order: the body is refused
    // (no call written, the generation marked), and the walk ends.
    oC2dGraph oLoop;
    oLoop.m_sName = oCString("L");
    oI2dGraphPlug* pR = AddOutput<oC2dGraphPlugFloat>(oLoop, "R");
    oI2dGraphPlug* pIn = AddInput<oC2dGraphPlugFloat>(oLoop, "X");
    oCCodeTestNode* pP = AddNode(oLoop, "P", "f|f");
    oCCodeTestNode* pQ = AddNode(oLoop, "Q", "f|f");
    // P feeds Q and Q feeds P, and R hangs on Q, so the walk back from R runs into the loop. These
    // are connectors 0, 1 and 2 in the order added.
    oLoop.AddConnector(pP->GetOutputPlugs()[0], pQ->GetInputPlugs()[0]);
    oLoop.AddConnector(pQ->GetOutputPlugs()[0], pP->GetInputPlugs()[0]);
    oLoop.AddConnector(pQ->GetOutputPlugs()[0], pR);
    {
        // The context is built here instead of through Code because the refused mark has to be
        // read from it afterwards.
        oSShaderGenContext oContext;
        oLoop.WriteShaderFunction(oContext);
        const std::string sLoop = oContext.m_sCode.GetText();
        EXPECT_TRUE(oContext.IsRefused());
        EXPECT_EQ(sLoop.find("Node1P(Node2Q_o0"), std::string::npos) << sLoop;
        // The signature is still written, with an empty body. P and Q have taken the numbers 1 and
        // 2, so the graph is Node3.
        EXPECT_NE(sLoop.find("void Node3L(in float X, out float R)\n{\n}\n"), std::string::npos) << sLoop;
    }
    // An output fed straight by an input of the graph names the input.
    oLoop.RemoveConnectorAt(2);
    // Connector 2, from Q to R, is gone and X now feeds R. P and Q still form a loop, but no
    // output depends on them, so the body is written normally.
    oLoop.AddConnector(pIn, pR);
    EXPECT_NE(Code(oLoop).find("{\nR = X;\n}"), std::string::npos) << Code(oLoop);
}
