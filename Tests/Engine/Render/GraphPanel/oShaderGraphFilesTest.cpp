// Graph plugs, node and graph copies, graph files, shader-node declarations
// and file nodes.
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oC2dGraphPlugFloat3.h"
#include "Engine/Graphs/oC2dGraphPlugInt.h"
#include "Engine/Graphs/oC2dGraphPlugMatrix4.h"
#include "Engine/Graphs/oCNoteGraphNode.h"
#include "Engine/Graphs/oCShaderGraphPlugCubeMapTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugShadowTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Graphs/oIFile2dGraphNode.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Render/Resources/Shaders/oCPixelShaderFxGraph.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oSArchiveManager.h"

#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oICollectionAccess.h"
#include "Common/Reflection/oIMetaAttribute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
// Takes pointer and length together, so the result holds Length() bytes whatever they are. The
// expectations then compare text by value; two raw character pointers would compare addresses.
std::string oText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}

// Reads each entry's name without a null check, so the list must hold no null. Keeps the list
// order, which lets one comparison check count, names and positions at once.
std::vector<std::string> oPlugNames(const oCTVector<oI2dGraphPlug*>& a_rvpPlugs)
{
    std::vector<std::string> vsNames;
    for (const oI2dGraphPlug* pPlug : a_rvpPlugs)
        vsNames.push_back(oText(pPlug->m_sName));
    return vsNames;
}

// A temporary folder serving as the one folder of the archives
// "ShaderBlocks" and "ShaderNodes" (sub-folders Blocks\ and Nodes\).
struct oSShaderFolders
{
    oCFilesTestFolder m_oFolder;
    oCArchive* m_pBlocks = nullptr;
    oCArchive* m_pNodes = nullptr;

    // Puts a placeholder file in each sub-folder and then registers both archives with the
    // process-wide manager. Each archive gets one folder, whose path ends in a backslash, so a
    // file name can follow it directly.
    oSShaderFolders()
    {
        m_oFolder.Write("Blocks/.keep", "");
        m_oFolder.Write("Nodes/.keep", "");
        oSArchiveManager& rManager = oSArchiveManager::Get();
        m_pBlocks = rManager.CreateArchive(oSStringRef("ShaderBlocks"), false);
        m_pBlocks->m_vsFolders.Add(oCString(oSStringRef(m_oFolder.Engine("Blocks\\").c_str())));
        m_pNodes = rManager.CreateArchive(oSStringRef("ShaderNodes"), false);
        m_pNodes->m_vsFolders.Add(oCString(oSStringRef(m_oFolder.Engine("Nodes\\").c_str())));
    }
    // The archives live in the shared manager, not in this struct, so they must be taken out here
    // or the next test would still find them. This body runs before m_oFolder is destroyed, so the
    // archives are gone before their folder is.
    ~oSShaderFolders()
    {
        oSArchiveManager::Get().RemoveArchive(m_pBlocks);
        oSArchiveManager::Get().RemoveArchive(m_pNodes);
    }
    // Adds the .shnode ending itself, so callers pass the bare identifier. Calling it again with
    // the same name replaces the text, which is how tests change a code file after a node has read
    // it.
    void Node(const std::string& a_sName, const std::string& a_sText) const
    {
        m_oFolder.Write("Nodes/" + a_sName + ".shnode", a_sText);
    }
    // Unlike Node(), this takes the file name with its ending, since a block can be .sb.ot or
    // .px.ot. The graph is stored as the object "ShaderGraph", the name a graph file must hold to
    // give plugs. The caller keeps ownership of a_pGraph.
    void Block(const std::string& a_sFile, oISerializable* a_pGraph) const
    {
        m_oFolder.Write("Blocks/" + a_sFile, oSaveText(a_pGraph, "ShaderGraph"));
    }
    // Expects a path relative to the temporary folder, with backslashes, as in
    // "Nodes\\inverse.shnode". The result has the same form as the paths the nodes report, so the
    // two can be compared as text.
    std::string Path(const std::string& a_sName) const { return m_oFolder.Engine(a_sName); }
};

// A pixel graph with inputs u_Tint (colour) and inUV (float2), output
// outDiffuse, and one inner note.
oCPixelShaderFxGraph* oMakeBlockGraph()
{
    // The caller owns the returned graph and ends it with oDestroySerializable, which also ends
    // the note and the plugs inside it.
    oCPixelShaderFxGraph* pGraph = oTCreateSerializable<oCPixelShaderFxGraph>();
    pGraph->AddInputPlug<oC2dGraphPlugColor>("u_Tint")->m_sComment = oCString("Tint colour");
    pGraph->AddInputPlug<oC2dGraphPlugFloat2>("inUV");
    pGraph->AddOutputPlug<oC2dGraphPlugColor>("outDiffuse");
    pGraph->SetDocLink(oCString("doc://block"));
    oCNoteGraphNode* pNote = oTCreateSerializable<oCNoteGraphNode>();
    pNote->AttachInputPlug(oTCreateSerializable<oC2dGraphPlugFloat>(), "NoteIn");
    pGraph->AddNode(pNote);
    // Inside a graph its own input plug is a source, so this connector runs from u_Tint into the
    // note's NoteIn. Tests rely on these positions: input 0 is u_Tint, input 1 is inUV, node 0 is
    // the note.
    pGraph->AddConnector(pGraph->GetInputPlugs()[0], pNote->GetInputPlugs()[0]);
    return pGraph;
}
} // namespace

// --- Plugs ------------------------------------------------------------------------

TEST(oI2dGraphPlug, EachPlugClassHasItsTypeDefaultCodeColourAndLabel)
{
    struct oSRow
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uClassId;
        const char* m_pType;
        const char* m_pDefault;
        oCColor m_cColor;
        const char* m_pLabel;
    };
    // The defaults are not all zero: a colour starts as four ones and a matrix as the identity,
    // while the other numeric plugs start at zero. Float components are written with six decimals,
    // so float2 gives "float2(0.000000, 0.000000)". Sampler plugs have no value and give an empty
    // constructor call.
    const oSRow aRows[] = {
        {oC2dGraphPlugBool::GetStaticMetaClass(), 5791, "bool", "false", {0.5f, 0, 0.5f, 1}, "Bool plug"},
        {oC2dGraphPlugInt::GetStaticMetaClass(), 5793, "int", "0", {0.5f, 0, 0.5f, 1}, "Int plug"},
        {oC2dGraphPlugFloat::GetStaticMetaClass(), 5795, "float", "0.000000", {0, 0, 0.5f, 1}, "Float plug"},
        {oC2dGraphPlugFloat2::GetStaticMetaClass(), 5796, "float2", "float2(0.000000, 0.000000)", {0, 0.5f, 0, 1},
         "Float2 plug"},
        {oC2dGraphPlugFloat3::GetStaticMetaClass(), 5797, "float3", "float3(0.000000, 0.000000, 0.000000)",
         {0.25f, 0.25f, 0.25f, 1}, "Float3 plug"},
        {oC2dGraphPlugColor::GetStaticMetaClass(), 5792, "float4", "float4(1.000000, 1.000000, 1.000000, 1.000000)",
         {0.5f, 0, 0, 1}, "Color plug"},
        {oC2dGraphPlugMatrix4::GetStaticMetaClass(), 210687928, "float4x4",
         "float4x4(float4(1.000000, 0.000000, 0.000000, 0.000000), float4(0.000000, 1.000000, 0.000000, 0.000000), "
         "float4(0.000000, 0.000000, 1.000000, 0.000000), float4(0.000000, 0.000000, 0.000000, 1.000000))",
         {0, 1, 1, 1}, "Matrix4 plug"},
        {oCShaderGraphPlugTexture::GetStaticMetaClass(), 5794, "sampler2D", "sampler2D()", {0.34f, 0.16f, 0, 1},
         "Texture plug"},
        {oCShaderGraphPlugShadowTexture::GetStaticMetaClass(), 329750437, "sampler2DShadow", "sampler2DShadow()",
         {0, 0, 0, 1}, "Comp texture plug"},
        {oCShaderGraphPlugCubeMapTexture::GetStaticMetaClass(), 213449939, "samplerCube", "samplerCube()",
         {1, 0.6f, 0, 1}, "CubeMapTexture plug"},
    };
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pLabel);
        // Creates the plug from its metaclass alone, so the row needs no C++ type. What is created
        // this way has to be ended with oDestroySerializable, not with delete.
        oI2dGraphPlug* pPlug = static_cast<oI2dGraphPlug*>(oCreateSerializable(rRow.m_pClass));
        ASSERT_NE(pPlug, nullptr);
        EXPECT_EQ(pPlug->GetClassId(), rRow.m_uClassId);
        EXPECT_STREQ(pPlug->GetTypeName(), rRow.m_pType);
        EXPECT_EQ(oText(pPlug->UiGetTypeName()), rRow.m_pType);
        EXPECT_EQ(oText(pPlug->GetValueText()), rRow.m_pDefault);
        EXPECT_EQ(pPlug->GetColor(), rRow.m_cColor);
        EXPECT_STREQ(rRow.m_pClass->GetLabelText(), rRow.m_pLabel);
        // A plug that belongs to no node yet counts as an input; being an output is something it
        // gets when it is added as one.
        EXPECT_TRUE(pPlug->IsInput());
        oDestroySerializable(pPlug);
    }
    oC2dGraphPlugFloat3 oFloat3;
    oFloat3.m_tDefaultValue = oCVec3(0.5f, -1.0f, 2.0f);
    EXPECT_EQ(oText(oFloat3.GetValueText()), "float3(0.500000, -1.000000, 2.000000)");
    oC2dGraphPlugInt oInt;
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so a
    // minus sign in front of that literal would not give an int constant. The text must carry all
    // ten digits and the sign.
    oInt.m_tDefaultValue = -2147483647 - 1;
    EXPECT_EQ(oText(oInt.GetValueText()), "-2147483648");
    oC2dGraphPlugMatrix4 oMatrix;
    // Index 1 of the flat array must appear as the second number of the first float4. The 38
    // characters compared end just after the "0." of the third number: 9 for "float4x4(", 7 for
    // "float4(", two numbers of 10 with their separators, then 2.
    oMatrix.m_tDefaultValue.m_afValues[1] = 0.5f;
    EXPECT_EQ(oText(oMatrix.GetValueText()).substr(0, 38), "float4x4(float4(1.000000, 0.500000, 0.");
    oInt.m_sName = oCString("inCount");
    oInt.m_sComment = oCString("how many");
    oCString sLabel;
    oInt.AppendLabel(sLabel);
    EXPECT_EQ(oText(sLabel), "inCount how many");
}

TEST(oI2dGraphPlug, TheEditorSetsOnlyIdentifierNames)
{
    struct oSRow
    {
        const char* m_pName;
        bool m_bTaken;
    };
    // The taken names use only ASCII letters, digits and underscores, and the empty name is taken
    // too. A space, a hyphen, a dot or a byte outside ASCII, as in the UTF-8 row, makes the editor
    // keep the name it had.
    const oSRow aRows[] = {{"inColor_2", true}, {"", true}, {"ABCxyz09", true}, {"in Color", false},
                           {"in-Color", false}, {"in.x", false}, {"\xC3\xA9t\xC3\xA9", false}, {"_", true}};
    for (const oSRow& rRow : aRows)
    {
        oC2dGraphPlugFloat oPlug;
        oPlug.m_sName = oCString("old");
        oPlug.UiSetName(oCString(rRow.m_pName));
        // A refused name changes nothing: after "in Color" the plug still reads "old". Starting
        // each row from a fresh plug named "old" tells a refusal apart from a name that was set to
        // empty.
        EXPECT_EQ(oText(oPlug.UiGetName()), rRow.m_bTaken ? rRow.m_pName : "old") << rRow.m_pName;
    }
    // The reflected property goes through the same rule.
    oIMetaClass* pClass = oI2dGraphPlug::GetStaticMetaClass();
    bool bFound = false;
    for (oIMetaProperty* pProperty : pClass->GetProperties())
        bFound = bFound || std::string(pProperty->GetNameText()) == "UiGetName/UiSetName";
    EXPECT_TRUE(bFound);
}

TEST(oI2dGraphPlug, OldAndNewPlugLayoutsLoad)
{
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    oC2dGraphPlugFloat* pPlug = pGraph->AddInputPlug<oC2dGraphPlugFloat>("inGain");
    pPlug->m_sComment = oCString("gain");
    pPlug->m_tDefaultValue = 0.25f;
    const std::string sSaved = oSaveText(pGraph, "ShaderGraph");
    oDestroySerializable(pGraph);

    // Version 1.0 plugs store no comment: the value follows the owner.
    std::string sOld = oReplaceFirst(sSaved, "oI2dGraphPlug[6045](1.1)", "oI2dGraphPlug[6045](1.0)");
    // Both edits belong together. With only the version lowered, the string "gain" would still
    // stand where the 1.0 layout has the default value. Replacing the first match is enough
    // because the graph has a single plug.
    sOld = oReplaceFirst(sOld, "s|(null)=gain\n", "");
    struct oSRow
    {
        const char* m_pWhat;
        std::string m_sText;
        const char* m_pComment;
    };
    // The default value 0.25 has to survive in both layouts; only the comment differs, and it is
    // empty after loading 1.0. The owner is checked as well, since a loaded plug must point at the
    // loaded graph.
    for (const oSRow& rRow : {oSRow{"1.1", sSaved, "gain"}, oSRow{"1.0", sOld, ""}})
    {
        SCOPED_TRACE(rRow.m_pWhat);
        oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
        ASSERT_TRUE(oLoadText(rRow.m_sText, pLoaded));
        ASSERT_EQ(pLoaded->GetInputPlugs().Count(), 1u);
        auto* pRead = dynamic_cast<oC2dGraphPlugFloat*>(pLoaded->GetInputPlugs()[0]);
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(oText(pRead->m_sComment), rRow.m_pComment);
        EXPECT_EQ(pRead->m_tDefaultValue, 0.25f);
        EXPECT_EQ(pRead->m_pOwner, pLoaded);
        oDestroySerializable(pLoaded);
    }
}

// A stored plug name becomes a parameter name of generated code: a file
// holds it to the editor's rule or is refused.
TEST(oI2dGraphPlug, AStoredNameHoldsToTheEditorsRuleOrTheFileIsRefused)
{
    // One saved text serves all rows, and each row swaps only the name line. A row that fails to
    // load therefore fails because of the name and nothing else in the file.
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    pGraph->AddInputPlug<oC2dGraphPlugFloat>("inGain");
    const std::string sSaved = oSaveText(pGraph, "ShaderGraph");
    oDestroySerializable(pGraph);
    struct oSRow
    {
        const char* m_pName;
        bool m_bLoads;
    };
    const oSRow aRows[] = {{"inGain", true},          {"", true},         {"_9z", true},
                           {"A);discard;//", false},  {"in Color", false}, {"in-Color", false},
                           {"x;}void main(){", false}, {"\xC3\xA9t\xC3\xA9", false}};
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pName);
        const std::string sText =
            oReplaceFirst(sSaved, "s|(null)=inGain\n", std::string("s|(null)=") + rRow.m_pName + "\n");
        oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
        EXPECT_EQ(oLoadText(sText, pLoaded), rRow.m_bLoads);
        // The names are compared only after a successful load; a refused file makes no promise
        // here about what the graph lists. The graph object itself is still valid after a refusal
        // and is destroyed in both cases.
        if (rRow.m_bLoads)
            EXPECT_EQ(oPlugNames(pLoaded->GetInputPlugs()), std::vector<std::string>{rRow.m_pName});
        oDestroySerializable(pLoaded);
    }
}

// A node never lists a missing plug: a stored null in a plug list (a fuzz
// finding, pasted into the panel) refuses the file.
TEST(oI2dGraphNode, AStoredPlugListWithANullIsRefused)
{
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    pGraph->AddInputPlug<oC2dGraphPlugFloat>("inGain");
    pGraph->AddOutputPlug<oC2dGraphPlugFloat>("outGain");
    const std::string sSaved = oSaveText(pGraph, "ShaderGraph");
    oDestroySerializable(pGraph);
    // Guards the edit below: the text must contain a plug list of length one followed by a pointer
    // entry. If the format changed, the replacement would have nothing to work on, and this shows
    // the text instead.
    ASSERT_NE(sSaved.find("u|Vector.Length=1\nVector[0]=&"), std::string::npos) << sSaved;
    const std::size_t uAt = sSaved.find("u|Vector.Length=1\nVector[0]=&");
    std::string sNull = sSaved;
    // Turns a list of one into a list of two whose first entry is null: "Length=1, [0]=&x" becomes
    // "Length=2, [0]=NULL, [1]=&x". The entry is renumbered by the next statement; NULL has no
    // "&", so that search passes over the new entry and finds the real one.
    sNull.replace(uAt, std::strlen("u|Vector.Length=1\n"), "u|Vector.Length=2\nVector[0]=NULL\n");
    sNull = oReplaceFirst(sNull, "Vector[0]=&", "Vector[1]=&");
    oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
    EXPECT_FALSE(oLoadText(sNull, pLoaded)) << sNull;
    // Even after the refusal the graph must not list a null plug, because code such as oPlugNames
    // reads entries without checking them.
    for (const oI2dGraphPlug* pPlug : pLoaded->GetInputPlugs())
        EXPECT_NE(pPlug, nullptr);
    oDestroySerializable(pLoaded);
    // The unedited text must load, which shows that the refusal above comes from the null entry
    // and not from the rest of the file.
    oC2dGraph* pGood = oTCreateSerializable<oC2dGraph>();
    EXPECT_TRUE(oLoadText(sSaved, pGood));
    oDestroySerializable(pGood);
}

TEST(oC2dGraphPlugMatrix4, StoresSixteenValuesEachUnderTheValueKey)
{
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    oC2dGraphPlugMatrix4* pPlug = pGraph->AddInputPlug<oC2dGraphPlugMatrix4>("inWorld");
    // The sixteen values 0, 0.5 up to 7.5 are all different, so a swapped or transposed element
    // shows up after the load. They are exact in binary, so the comparison below can demand
    // equality.
    for (int i = 0; i < 16; ++i)
        pPlug->m_tDefaultValue.m_afValues[i] = float(i) * 0.5f;
    pGraph->AddInputPlug<oC2dGraphPlugInt>("inCount")->m_tDefaultValue = -7;
    pGraph->AddInputPlug<oC2dGraphPlugFloat3>("inDir")->m_tDefaultValue = oCVec3(1, 2, 3);
    const std::string sText = oSaveText(pGraph, "ShaderGraph");
    // Counts the lines that carry the matrix element key. The int and float3 plugs beside the
    // matrix must not add to it, and reading them back correctly shows that the reader took
    // exactly sixteen values before going on.
    std::size_t uCount = 0;
    for (std::size_t u = sText.find("f|value[]="); u != std::string::npos; u = sText.find("f|value[]=", u + 1))
        ++uCount;
    EXPECT_EQ(uCount, 16u);
    oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
    ASSERT_TRUE(oLoadText(sText, pLoaded));
    ASSERT_EQ(pLoaded->GetInputPlugs().Count(), 3u);
    auto* pMatrix = dynamic_cast<oC2dGraphPlugMatrix4*>(pLoaded->GetInputPlugs()[0]);
    ASSERT_NE(pMatrix, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pMatrix->m_tDefaultValue.m_afValues[i], float(i) * 0.5f) << i;
    EXPECT_EQ(static_cast<oC2dGraphPlugInt*>(pLoaded->GetInputPlugs()[1])->m_tDefaultValue, -7);
    EXPECT_EQ(static_cast<oC2dGraphPlugFloat3*>(pLoaded->GetInputPlugs()[2])->m_tDefaultValue, oCVec3(1, 2, 3));
    oDestroySerializable(pLoaded);
    oDestroySerializable(pGraph);
}

TEST(oI2dGraphNode, ReflectsItsNameLinkAndPlugListForTheEditor)
{
    oIMetaClass* pClass = oI2dGraphNode::GetStaticMetaClass();
    // The version keeps the major number in the low 16 bits and the minor number in the high ones:
    // 0x20001 is 1.2, which is how graph files write this class, "oI2dGraphNode[6046](1.2)".
    EXPECT_EQ(pClass->GetVersion(), 0x20001u);
    std::vector<std::string> vsAttributes;
    for (oIMetaAttribute* pAttribute : pClass->GetAttributes())
        vsAttributes.push_back(pAttribute->GetNameText());
    // Compares the whole lists, so adding, renaming or reordering a reflected member of the node
    // fails here. The link appears as a property because it goes through a getter and a setter,
    // not as a plain attribute.
    EXPECT_EQ(vsAttributes, (std::vector<std::string>{"m_sName", "m_vpPlugsIn"}));
    std::vector<std::string> vsProperties;
    for (oIMetaProperty* pProperty : pClass->GetProperties())
        vsProperties.push_back(pProperty->GetNameText());
    EXPECT_EQ(vsProperties, std::vector<std::string>{"GetDocLink/SetDocLink"});

    // Element 3 of a plug list: the fourth pointer, typed as a plug pointer,
    // not owned by the variant.
    using oCPlugListClass = oCTVectorMetaClass<oCTVector<oI2dGraphPlug*>>;
    oCFile2dGraphNode oNode;
    for (const char* pName : {"a", "b", "c", "d"})
        oNode.AddInputPlug<oC2dGraphPlugFloat>(pName);
    oIMetaClass* pListClass = oCPlugListClass::GetStaticMetaClass();
    // The list is reached through an adapter looked up on its metaclass, without naming the
    // element type. A null result would make the calls below unusable, hence the assertion.
    oICollectionAccess* pAccess = oGetAdapterAccess<oICollectionAccess>(
        pListClass->FindAdapter(oICollectionAccess::GetStaticMetaClass(), pListClass->GetDefaultAspect(), true));
    ASSERT_NE(pAccess, nullptr);
    EXPECT_EQ(pAccess->GetElementMetaType(), oGetStaticPointerMetaType<oI2dGraphPlug>());
    oCVariant oElement;
    // The node hands out its list as const, while the variant wants a plain pointer. The cast is
    // only for passing it on; GetElement reads the list here and nothing writes to it.
    pAccess->GetElement(oCVariant(const_cast<oCTVector<oI2dGraphPlug*>*>(&oNode.GetInputPlugs()), pListClass), 3,
                        oElement);
    EXPECT_FALSE(oElement.IsOwned());
    // The variant holds the very pointer from the list, not a copy of the plug. Together with
    // IsOwned() being false, this means that ending the variant leaves the plug to its node.
    EXPECT_EQ(oElement.As<oI2dGraphPlug*>(), oNode.GetInputPlugs()[3]);
}

// --- Nodes and graphs ---------------------------------------------------------------

TEST(oI2dGraphNode, OldNodeAndGraphLayoutsLoad)
{
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    pGraph->m_sName = oCString("G");
    pGraph->SetDocLink(oCString("doc://g"));
    pGraph->AddOutputPlug<oC2dGraphPlugFloat>("outA");
    const std::string sSaved = oSaveText(pGraph, "ShaderGraph");
    oDestroySerializable(pGraph);
    // The node's strings after its size: name, then the link; version 1.0
    // held one more string after the name, 1.1 no link. A graph of version
    // 1.0 has no word before its node list.
    const std::string sNodeTail = "s|(null)=G\ns|(null)=doc://g\nu|(null)=0\n";
    ASSERT_NE(sSaved.find(sNodeTail), std::string::npos) << sSaved;
    struct oSRow
    {
        const char* m_pWhat;
        std::string m_sText;
        const char* m_pLink;
    };
    // Each old layout needs two matching edits, one to the version mark and one to the fields that
    // version had. In the "node 1.0" row the extra string "dropped" sits where 1.2 keeps the link,
    // so an empty link proves that it was read and thrown away, not taken for the link.
    const oSRow aRows[] = {
        {"node 1.2, graph 1.1", sSaved, "doc://g"},
        {"node 1.1", oReplaceFirst(oReplaceFirst(sSaved, "oI2dGraphNode[6046](1.2)", "oI2dGraphNode[6046](1.1)"),
                                   sNodeTail, "s|(null)=G\nu|(null)=0\n"),
         ""},
        {"node 1.0", oReplaceFirst(oReplaceFirst(sSaved, "oI2dGraphNode[6046](1.2)", "oI2dGraphNode[6046](1.0)"),
                                   sNodeTail, "s|(null)=G\ns|(null)=dropped\nu|(null)=0\n"),
         ""},
        {"graph 1.0", oReplaceFirst(oReplaceFirst(sSaved, "oC2dGraph[5800](1.1)", "oC2dGraph[5800](1.0)"), sNodeTail,
                                    "s|(null)=G\ns|(null)=doc://g\n"),
         "doc://g"},
    };
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pWhat);
        oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
        ASSERT_TRUE(oLoadText(rRow.m_sText, pLoaded)) << rRow.m_sText;
        EXPECT_EQ(oText(pLoaded->m_sName), "G");
        EXPECT_EQ(oText(pLoaded->GetDocLink()), rRow.m_pLink);
        EXPECT_EQ(oPlugNames(pLoaded->GetOutputPlugs()), std::vector<std::string>{"outA"});
        oDestroySerializable(pLoaded);
    }
}

TEST(oI2dShaderGraphNode, AGraphStoredBeforeTheShaderNodeBaseReadsItsNodeBlock)
{
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    pGraph->m_sName = oCString("Old");
    pGraph->AddInputPlug<oC2dGraphPlugFloat>("inX");
    std::string sText = oSaveText(pGraph, "ShaderGraph");
    oDestroySerializable(pGraph);
    // Then the graph derived from the node directly.
    const std::string sBase = "*Class5=oI2dShaderGraphNode[103222704](1.0)<[6046]\n";
    ASSERT_NE(sText.find(sBase), std::string::npos) << sText;
    // Three edits describe the older file: the line of the class in between goes, the class count
    // falls from 6 to 5, and the graph names 6046 as its base instead of 103222704. Leaving one
    // out would make the class table contradict itself.
    sText = oReplaceFirst(sText, sBase, "");
    sText = oReplaceFirst(sText, "*Classes=6", "*Classes=5");
    sText = oReplaceFirst(sText, "oC2dGraph[5800](1.1)<[103222704]", "oC2dGraph[5800](1.1)<[6046]");
    oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
    ASSERT_TRUE(oLoadText(sText, pLoaded)) << sText;
    EXPECT_EQ(oText(pLoaded->m_sName), "Old");
    EXPECT_EQ(oPlugNames(pLoaded->GetInputPlugs()), std::vector<std::string>{"inX"});
    oDestroySerializable(pLoaded);
}

// A copy must be complete and separate: same class, names, comments and values, but different plug
// and node objects whose owners point into the copy. A connector is carried over only if both of
// its ends lie in the graph.
TEST(oI2dGraphNode, CopiesOwnTheirOwnPlugsNodesAndConnectors)
{
    oCPixelShaderFxGraph* pSource = oMakeBlockGraph();
    pSource->m_vuValues.Add(7);
    pSource->m_vuValues.Add(9);
    oCNoteGraphNode* pNote = static_cast<oCNoteGraphNode*>(pSource->GetNodes()[0]);
    pNote->m_cDrawColor = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
    // One connector leaves the graph: it has nothing to join in a copy.
    oC2dGraphPlugFloat oStray;
    // The source now has two connectors and the copy must end up with one. The stray plug lives on
    // the stack and outlasts the source graph, which is destroyed further down in this test.
    pSource->AddConnector(&oStray, pNote->GetInputPlugs()[0]);

    auto* pCopy = static_cast<oCPixelShaderFxGraph*>(oI2dGraphNode::CopyObject(pSource));
    ASSERT_NE(pCopy, nullptr);
    // Copying goes through the base class, so this confirms that the result really is a pixel
    // graph before anything relies on the cast above.
    ASSERT_EQ(pCopy->GetMetaClass(), oCPixelShaderFxGraph::GetStaticMetaClass());
    EXPECT_EQ(oPlugNames(pCopy->GetInputPlugs()), (std::vector<std::string>{"u_Tint", "inUV"}));
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(pCopy->GetInputPlugs()[i], pSource->GetInputPlugs()[i]);
        EXPECT_EQ(pCopy->GetInputPlugs()[i]->m_pOwner, pCopy);
    }
    EXPECT_EQ(oText(pCopy->GetInputPlugs()[0]->m_sComment), "Tint colour");
    EXPECT_EQ(pCopy->GetOutputPlugs()[0]->m_uDirection, 1u);
    ASSERT_EQ(pCopy->GetNodes().Count(), 1u);
    auto* pNoteCopy = dynamic_cast<oCNoteGraphNode*>(pCopy->GetNodes()[0]);
    ASSERT_NE(pNoteCopy, nullptr);
    EXPECT_NE(pNoteCopy, pNote);
    EXPECT_EQ(pNoteCopy->GetParentGraph(), pCopy);
    EXPECT_EQ(pNoteCopy->m_cDrawColor, oCColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(pNoteCopy->GetInputPlugs()[0]->m_pOwner, pNoteCopy);
    ASSERT_EQ(pCopy->GetConnectors().Count(), 1u);
    // The connector's ends must be translated, not copied: the source graph joined its own u_Tint
    // and note plug, and the copy has to join the plugs at the same positions in itself and in its
    // own note.
    EXPECT_EQ(pCopy->GetConnectors()[0].m_pSource, pCopy->GetInputPlugs()[0]);
    EXPECT_EQ(pCopy->GetConnectors()[0].m_pTarget, pNoteCopy->GetInputPlugs()[0]);
    EXPECT_TRUE(pCopy->HasConsistentOwnership());
    EXPECT_EQ(pCopy->m_vuValues.Count(), 2u);
    // The source goes first: the copy stands alone (a shared plug or node
    // would be freed twice or read after its free).
    oDestroySerializable(pSource);
    EXPECT_EQ(oText(pCopy->GetInputPlugs()[1]->m_sName), "inUV");
    oSShaderGenContext oContext;
    // The written text is not compared. The call makes the code generation work on the copy once
    // the source's memory has been released, so any pointer left into the source would be used
    // here.
    pCopy->WriteShaderBody(oContext);
    oDestroySerializable(pCopy);

    oCFile2dGraphNode oNode;
    oNode.AddInputPlug<oC2dGraphPlugFloat>("A");
    oNode.m_sFileId = oCString("x");
    auto* pNodeCopy = static_cast<oCFile2dGraphNode*>(oI2dGraphNode::CopyObject(&oNode));
    ASSERT_NE(pNodeCopy, nullptr);
    EXPECT_EQ(oText(pNodeCopy->m_sFileId), "x");
    ASSERT_EQ(pNodeCopy->GetInputPlugs().Count(), 1u);
    EXPECT_NE(pNodeCopy->GetInputPlugs()[0], oNode.GetInputPlugs()[0]);
    EXPECT_EQ(pNodeCopy->GetInputPlugs()[0]->m_pOwner, pNodeCopy);
    // A node that was copied on its own belongs to no graph until somebody adds it, so the test
    // has to destroy it itself.
    EXPECT_EQ(pNodeCopy->GetParentGraph(), nullptr);
    oDestroySerializable(pNodeCopy);
}

TEST(oC2dGraph, LoadFromFileRefusesMissingAndDamagedFiles)
{
    oSShaderFolders oFolders;
    oCPixelShaderFxGraph* pGraph = oMakeBlockGraph();
    oFolders.Block("good.sb.ot", pGraph);
    // A connector to a plug of a node of another graph: the file holds the
    // plug and its node, but no list of the graph does.
    oCPixelShaderFxGraph* pOther = oMakeBlockGraph();
    // The good file was written before this connector was added, so the two files differ only in
    // it. The other graph has to stay alive until the second file is written, because saving
    // follows the pointer into its note.
    pGraph->AddConnector(pGraph->GetInputPlugs()[1], pOther->GetNodes()[0]->GetInputPlugs()[0]);
    oFolders.Block("foreign.sb.ot", pGraph);
    oDestroySerializable(pGraph);
    oDestroySerializable(pOther);

    oCPixelShaderFxGraph oLoaded;
    EXPECT_TRUE(oLoaded.LoadFromFile(oCString(oSStringRef(oFolders.Path("Blocks\\good.sb.ot").c_str()))));
    EXPECT_EQ(oPlugNames(oLoaded.GetInputPlugs()), (std::vector<std::string>{"u_Tint", "inUV"}));
    EXPECT_EQ(oText(oLoaded.GetDocLink()), "doc://block");
    EXPECT_EQ(oLoaded.GetConnectors().Count(), 1u);
    EXPECT_TRUE(oLoaded.HasConsistentOwnership());
    // The same graph object is used again on purpose: it enters this loop holding two inputs, a
    // node and a connector from the good file. A failed load must leave it empty and not keep the
    // earlier content.
    for (const char* pFile : {"Blocks\\foreign.sb.ot", "Blocks\\none.sb.ot"})
    {
        SCOPED_TRACE(pFile);
        EXPECT_FALSE(oLoaded.LoadFromFile(oCString(oSStringRef(oFolders.Path(pFile).c_str()))));
        EXPECT_TRUE(oLoaded.GetInputPlugs().IsEmpty());
        EXPECT_TRUE(oLoaded.GetNodes().IsEmpty());
        EXPECT_TRUE(oLoaded.GetConnectors().IsEmpty());
    }
}

TEST(oC2dGraph, AGraphFileThatReachesItselfIsReadOnce)
{
    oSShaderFolders oFolders;
    // The block "loop" holds a file node of the block "loop".
    oCPixelShaderFxGraph* pGraph = oMakeBlockGraph();
    oCFile2dGraphNode* pNode = oTCreateSerializable<oCFile2dGraphNode>();
    pNode->m_sFileId = oCString("loop");
    // The stored node has one plug while the block has two inputs. That difference later tells
    // whether the node kept its stored list or took its plugs from the file. Setting m_sFileId
    // directly reads no file, unlike SetFileId.
    pNode->AddInputPlug<oC2dGraphPlugColor>("u_Tint");
    pGraph->AddNode(pNode);
    oFolders.Block("loop.sb.ot", pGraph);
    oDestroySerializable(pGraph);

    oCPixelShaderFxGraph oLoaded;
    ASSERT_TRUE(oLoaded.LoadFromFile(oCString(oSStringRef(oFolders.Path("Blocks\\loop.sb.ot").c_str()))));
    // Node 0 is the note from oMakeBlockGraph and node 1 is the file node that was added after it.
    ASSERT_EQ(oLoaded.GetNodes().Count(), 2u);
    auto* pRead = dynamic_cast<oCFile2dGraphNode*>(oLoaded.GetNodes()[1]);
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->IsGraphFile());
    // Its own file could not be read again while it was read: the stored
    // plugs stay as they are.
    EXPECT_EQ(oPlugNames(pRead->GetInputPlugs()), std::vector<std::string>{"u_Tint"});
    // Read from outside, the block gives the node its plugs.
    oCFile2dGraphNode oOutside(oCString("loop"));
    EXPECT_EQ(oPlugNames(oOutside.GetInputPlugs()), (std::vector<std::string>{"u_Tint", "inUV"}));
    oCTVector<oCResourceRef> vDependencies;
    // The resulting list is not checked. What counts is that the walk returns at all, although the
    // block contains a node that leads back to the block.
    oOutside.CollectDependencies(vDependencies);
    // Generating its code reads the block once: the node inside it that
    // names the block again writes an empty body.
    oSShaderGenContext oContext;
    // The three steps belong in this order: preparing reads the graph, writing uses it, and
    // finishing lets go of it.
    oOutside.PrepareShaderCode(oContext);
    oOutside.WriteShaderFunction(oContext);
    oOutside.FinishShaderCode(oContext);
    const std::string sCode = oText(oContext.m_sCode);
    // The inner function comes first and takes number 1, the outer one number 2. A function is
    // called "Node", number, node name: the inner node never got a name, so it is just Node1,
    // while the outer one was constructed from "loop" and becomes Node2loop. Position 0 means that
    // nothing is written before them.
    EXPECT_EQ(sCode.find("void Node1(in float4 u_Tint)\n{\n}\nvoid Node2loop(in float4 u_Tint, in float2 inUV"), 0u) << sCode;
}

// --- Declarations and files ------------------------------------------------------------

TEST(oI2dShaderGraphNode, ReadsPlugDeclarationsFromCodeFileHeaders)
{
    struct oSRow
    {
        const char* m_pWhat;
        std::string m_sText;
        bool m_bResult;
        std::vector<std::string> m_vsIn;
        std::vector<std::string> m_vsOut;
        const char* m_pHeader;
        const char* m_pLink;
    };
    // The prefix has 12 characters, so this line is 1032 long, more than the 1023 that are read at
    // a time. In the header such a line makes the load return false; inA from the line before
    // stays, and inB after it is never reached.
    const std::string sLong = "// IN float " + std::string(1020, 'x') + "\n";
    // A line that cannot be understood is skipped without failing the load. In "skipped lines" the
    // first has no name, the second an unknown keyword and the third an unknown type, yet inW is
    // still read and its extra word ignored. Keywords and types match in any case, a second
    // COMMENT replaces the first, and an empty line or a code line ends the header.
    const oSRow aRows[] = {
        {"typical", "// IN texture inTexture\n// IN float2 inUV\n// OUT float4 outColor\n// DOC_LINK doc://inv\n"
                    "// COMMENT Inverts a colour\n\toutColor = 1 - inTexture;\n",
         true, {"inTexture", "inUV"}, {"outColor"}, "Inverts a colour", "doc://inv"},
        {"case", "// in Float inX\n// Out MATRIX4 outM\n// iN sHaDoWtExTuRe inS\n", true, {"inX", "inS"}, {"outM"}, "",
         ""},
        {"skipped lines", "// IN float\n// SIDEWAYS float inY\n// IN half inZ\n// IN float inW extra\n", true, {"inW"},
         {}, "", ""},
        {"two comments", "// COMMENT first\n// COMMENT second\n", true, {}, {}, "second", ""},
        {"empty line ends", "// IN float inA\n\n// IN float inB\n", true, {"inA"}, {}, "", ""},
        {"code ends", "// IN float inA\nx = 1;\n// IN float inB\n", true, {"inA"}, {}, "", ""},
        {"empty file", "", true, {}, {}, "", ""},
        {"every type",
         "// IN texture a\n// IN shadowTexture b\n// IN cubeMapTexture c\n// IN float d\n// IN float2 e\n"
         "// IN float3 f\n// IN float4 g\n// IN bool h\n// IN int i\n// IN matrix4 j\n",
         true, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, {}, "", ""},
        {"long line", "// IN float inA\n" + sLong + "// IN float inB\n", false, {"inA"}, {}, "", ""},
        {"names outside the plug name rule are skipped",
         "// IN float A);discard;//\n// IN float inOk\n// OUT float4 out-Color\n// OUT float x,y\n", true,
         {"inOk"}, {}, "", ""},
    };
    oSShaderFolders oFolders;
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pWhat);
        oFolders.Node("decl", rRow.m_sText);
        oCFile2dGraphNode oNode;
        // Gives the node a plug that no row declares. It must be gone after every load, also for
        // an empty file and for the one that returns false, so reading replaces the lists instead
        // of adding to them.
        oNode.AddOutputPlug<oC2dGraphPlugFloat>("old");
        EXPECT_EQ(oNode.LoadPlugDeclarations(oCString(oSStringRef(oFolders.Path("Nodes\\decl.shnode").c_str()))),
                  rRow.m_bResult);
        EXPECT_EQ(oPlugNames(oNode.GetInputPlugs()), rRow.m_vsIn);
        EXPECT_EQ(oPlugNames(oNode.GetOutputPlugs()), rRow.m_vsOut);
        EXPECT_EQ(oText(oNode.m_sHeader), rRow.m_pHeader);
        EXPECT_EQ(oText(oNode.GetDocLink()), rRow.m_pLink);
        for (const oI2dGraphPlug* pPlug : oNode.GetInputPlugs())
            EXPECT_EQ(pPlug->m_pOwner, &oNode);
    }
    oCFile2dGraphNode oNode;
    oFolders.Node("kinds", "// IN texture a\n// IN shadowTexture b\n// IN cubeMapTexture c\n// IN float4 d\n");
    ASSERT_TRUE(oNode.LoadPlugDeclarations(oCString(oSStringRef(oFolders.Path("Nodes\\kinds.shnode").c_str()))));
    // The declared type decides the plug class. There is no separate class for float4: it becomes
    // a colour plug.
    EXPECT_EQ(oNode.GetInputPlugs()[0]->GetClassId(), oCShaderGraphPlugTexture::ClassId);
    EXPECT_EQ(oNode.GetInputPlugs()[1]->GetClassId(), oCShaderGraphPlugShadowTexture::ClassId);
    EXPECT_EQ(oNode.GetInputPlugs()[2]->GetClassId(), oCShaderGraphPlugCubeMapTexture::ClassId);
    EXPECT_EQ(oNode.GetInputPlugs()[3]->GetClassId(), oC2dGraphPlugColor::ClassId);
    EXPECT_EQ(oNode.FindInputPlug(oCString("d")), oNode.GetInputPlugs()[3]);
    // The search is case-sensitive and stays within one list: "d" is found among the inputs, "D"
    // is not, and "d" does not turn up among the outputs.
    EXPECT_EQ(oNode.FindInputPlug(oCString("D")), nullptr);
    EXPECT_EQ(oNode.FindOutputPlug(oCString("d")), nullptr);
    EXPECT_FALSE(oNode.LoadPlugDeclarations(oCString(oSStringRef(oFolders.Path("Nodes\\missing.shnode").c_str()))));
    // A graph file without a "ShaderGraph" object gives no plugs.
    oFolders.m_oFolder.Write("Blocks/empty.px.ot", "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=0\n*Objects=0\n");
    // The plug is added so that the failing read has something to remove: after a false result the
    // list must be empty, not left over from before.
    oNode.AddInputPlug<oC2dGraphPlugFloat>("old");
    EXPECT_FALSE(oNode.LoadPlugDeclarations(oCString(oSStringRef(oFolders.Path("Blocks\\empty.px.ot").c_str()))));
    EXPECT_TRUE(oNode.GetInputPlugs().IsEmpty());
}

TEST(oI2dShaderGraphNode, FindsShaderFilesInBlockThenNodeFoldersOnly)
{
    oSShaderFolders oFolders;
    // The content "x" is no valid graph or code. The search goes by folder and name alone and
    // never opens what it finds.
    oFolders.m_oFolder.Write("Blocks/both.sb.ot", "x");
    oFolders.m_oFolder.Write("Blocks/both.px.ot", "x");
    oFolders.m_oFolder.Write("Blocks/desc.px.ot", "x");
    oFolders.Node("both", "x");
    oFolders.Node("code", "x");
    // This file and the one in Nodes\Sub really exist. The names that point at them must still
    // find nothing, so the empty result comes from the form of the name and not from an absent
    // file.
    oFolders.m_oFolder.Write("secret.shnode", "x");
    oFolders.m_oFolder.Write("Nodes/Sub/inner.shnode", "x");
    struct oSRow
    {
        const char* m_pName;
        const char* m_pFound;
    };
    // "both" exists in all three forms and gives the .sb.ot file, so a block hides a code node of
    // the same name. "desc" shows that .px.ot is tried as well, and "code" that the node folder is
    // searched when the blocks have no match.
    const oSRow aRows[] = {
        {"both", "Blocks\\both.sb.ot"}, {"desc", "Blocks\\desc.px.ot"}, {"code", "Nodes\\code.shnode"},
        {"none", nullptr},         {"", nullptr},
        // Names that could leave the folders find nothing.
        {"..\\secret", nullptr}, {"../secret", nullptr}, {"Sub\\inner", nullptr}, {"Sub/inner", nullptr},
        {"..", nullptr},
    };
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pName);
        const oCString sFound = oFindShaderNodeFile(oCString(rRow.m_pName));
        EXPECT_EQ(oText(sFound), rRow.m_pFound ? oFolders.Path(rRow.m_pFound) : std::string());
    }
    struct oSFlag
    {
        const char* m_pPath;
        bool m_bGraph;
    };
    // Only the end of the path counts: ".px.ot" alone is enough, "px.ot" without its dot is not,
    // and "a.px.ot.bak" ends in something else.
    for (const oSFlag& rFlag : {oSFlag{"a.px.ot", true}, oSFlag{"a.sb.ot", true}, oSFlag{".px.ot", true},
                                oSFlag{"a.shnode", false}, oSFlag{"", false}, oSFlag{"px.ot", false},
                                oSFlag{"a.px.ot.bak", false}})
        EXPECT_EQ(oIsShaderGraphFilePath(oCString(rFlag.m_pPath)), rFlag.m_bGraph) << rFlag.m_pPath;
}

TEST(oCFile2dGraphNode, ResolvesReadsAndWritesItsCodeFile)
{
    oSShaderFolders oFolders;
    // The empty line after COMMENT ends the header, so the later comment is no declaration; it is
    // left out of the body, as is the empty line between the code lines. A plug name in braces is
    // replaced by the name itself, even twice in a row: "{A}{R} = A;" comes out as "AR = A;".
    oFolders.Node("inverse", "// IN float4 A\n// OUT float4 R\n// COMMENT Inverse\n\n// a comment further down\n"
                             "R = 1 - {A};\n\n{A}{R} = A;\n");
    oCFile2dGraphNode oNode(oCString("inverse"));
    EXPECT_EQ(oText(oNode.m_sName), "inverse");
    EXPECT_EQ(oText(oNode.GetFilePath()), oFolders.Path("Nodes\\inverse.shnode"));
    EXPECT_FALSE(oNode.IsGraphFile());
    EXPECT_EQ(oNode.GetColor(), oCColor(1, 1, 1, 1));
    EXPECT_EQ(oPlugNames(oNode.GetInputPlugs()), std::vector<std::string>{"A"});
    EXPECT_EQ(oText(oNode.m_sHeader), "Inverse");
    oSShaderGenContext oContext;
    oNode.WriteShaderFunction(oContext);
    EXPECT_EQ(oText(oContext.m_sCode), "void Node1inverse(in float4 A, out float4 R)\n{\n\tR = 1 - A;\n\tAR = A;\n}\n");

    // The current identifier: nothing is read again.
    oFolders.Node("inverse", "// IN float B\n");
    // The file on disk now declares B, but the node still shows A: setting the identifier it
    // already has returns true without reading. To pick up a changed file, the identifier has to
    // change in between.
    EXPECT_TRUE(oNode.SetFileId(oCString("inverse")));
    EXPECT_EQ(oPlugNames(oNode.GetInputPlugs()), std::vector<std::string>{"A"});
    oNode.m_sName = oCString("kept");
    // A name that finds no file returns false and drops both plugs and path, but keeps the name
    // the user gave the node. Because "inverse" is then no longer the current identifier, the next
    // call reads the file again and gets B.
    EXPECT_FALSE(oNode.SetFileId(oCString("missing")));
    EXPECT_TRUE(oNode.GetInputPlugs().IsEmpty());
    EXPECT_TRUE(oNode.GetFilePath().IsEmpty());
    EXPECT_EQ(oText(oNode.m_sName), "kept");
    EXPECT_TRUE(oNode.SetFileId(oCString("inverse")));
    EXPECT_EQ(oPlugNames(oNode.GetInputPlugs()), std::vector<std::string>{"B"});
}

// A code line is read 1023 characters at a time: a 3,000-character line
// gives two body lines of 1023 and a third of 954; a piece that begins with
// "//" is left out as any comment line is.
TEST(oCFile2dGraphNode, ALongCodeLineComesInPiecesOf1023Characters)
{
    oSShaderFolders oFolders;
    const std::string sLong = std::string(1023, 'a') + std::string(1023, 'b') + std::string(954, 'c');
    ASSERT_EQ(sLong.size(), 3000u);
    // The first 1023 characters fill one piece, so the next piece starts exactly at "//" and is
    // dropped as a comment. Only the line of x characters reaches the output.
    const std::string sCommentPiece = std::string(1023, 'x') + "// not code";
    oFolders.Node("long", "// OUT float R\n" + sLong + "\n" + sCommentPiece + "\n");
    oCFile2dGraphNode oNode(oCString("long"));
    oSShaderGenContext oContext;
    oNode.WriteShaderBody(oContext);
    const std::string sExpected = "\t" + std::string(1023, 'a') + "\n\t" + std::string(1023, 'b') + "\n\t" +
                                  std::string(954, 'c') + "\n\t" + std::string(1023, 'x') + "\n";
    EXPECT_EQ(oText(oContext.m_sCode), sExpected);
}

TEST(oCFile2dGraphNode, AfterALoadMatchesItsPlugsWithTheFile)
{
    oSShaderFolders oFolders;
    oFolders.Node("mix", "// IN float A\n// IN float B\n// OUT float R\n// DOC_LINK doc://old\n");
    oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
    oCFile2dGraphNode* pNode = oTCreateSerializable<oCFile2dGraphNode>();
    ASSERT_TRUE(pNode->SetFileId(oCString("mix")));
    pGraph->AddNode(pNode);
    oI2dGraphPlug* pGraphIn = pGraph->AddInputPlug<oC2dGraphPlugFloat>("inX");
    // The connector goes to B, the plug that the changed file no longer declares, so the test can
    // see what happens to a connection whose plug has disappeared.
    pGraph->AddConnector(pGraphIn, pNode->GetInputPlugs()[1]);
    // The code file states no default values, so 0.5 can only come from the saved graph. It must
    // outlive the matching.
    static_cast<oC2dGraphPlugFloat*>(pNode->GetInputPlugs()[0])->m_tDefaultValue = 0.5f;
    const std::string sText = oSaveText(pGraph, "ShaderGraph");
    oDestroySerializable(pGraph);

    // B goes, C and S are new, R stays; twice, so the suffix comes once.
    oFolders.Node("mix", "// IN float A\n// IN float3 C\n// OUT float R\n// OUT bool S\n// DOC_LINK doc://new\n");
    // The second pass loads a graph that was saved after B had already been marked. The name must
    // stay "B_OBSOLETE_" and not gain the ending again with each load.
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        SCOPED_TRACE(iPass);
        oC2dGraph* pLoaded = oTCreateSerializable<oC2dGraph>();
        std::string sPass = sText;
        if (iPass == 1)
            sPass = oReplaceFirst(sPass, "s|(null)=B\n", "s|(null)=B_OBSOLETE_\n");
        ASSERT_TRUE(oLoadText(sPass, pLoaded));
        auto* pRead = dynamic_cast<oCFile2dGraphNode*>(pLoaded->GetNodes()[0]);
        ASSERT_NE(pRead, nullptr);
        // Stored plugs keep their places and new ones are added at the end. B stays in the list
        // under its marked name, so index 1 is still the connector's target; removing it would
        // leave the connector with nothing to join.
        EXPECT_EQ(oPlugNames(pRead->GetInputPlugs()), (std::vector<std::string>{"A", "B_OBSOLETE_", "C"}));
        EXPECT_EQ(oPlugNames(pRead->GetOutputPlugs()), (std::vector<std::string>{"R", "S"}));
        EXPECT_EQ(static_cast<oC2dGraphPlugFloat*>(pRead->GetInputPlugs()[0])->m_tDefaultValue, 0.5f);
        EXPECT_EQ(pRead->GetInputPlugs()[2]->GetClassId(), oC2dGraphPlugFloat3::ClassId);
        EXPECT_EQ(pRead->GetOutputPlugs()[1]->m_pOwner, pRead);
        EXPECT_EQ(oText(pRead->GetDocLink()), "doc://new");
        ASSERT_EQ(pLoaded->GetConnectors().Count(), 1u);
        EXPECT_EQ(pLoaded->GetConnectors()[0].m_pTarget, pRead->GetInputPlugs()[1]);
        oDestroySerializable(pLoaded);
    }
}

TEST(oIFile2dGraphNode, AGraphFileNodeWritesTheGraphAndTheGenerationKeepsItsGraph)
{
    oSShaderFolders oFolders;
    oFolders.Node("half", "// IN float x\n// OUT float y\ny = x * 0.5;\n");
    oC2dGraph* pBlock = oTCreateSerializable<oCPixelShaderFxGraph>();
    oI2dGraphPlug* pIn = pBlock->AddInputPlug<oC2dGraphPlugFloat>("inV");
    oI2dGraphPlug* pOut = pBlock->AddOutputPlug<oC2dGraphPlugFloat>("outV");
    oCFile2dGraphNode* pHalf = oTCreateSerializable<oCFile2dGraphNode>();
    ASSERT_TRUE(pHalf->SetFileId(oCString("half")));
    pBlock->AddNode(pHalf);
    // The path through the block is inV to x of the inner node and y of the inner node to outV.
    // The generated code below follows these two connectors.
    pBlock->AddConnector(pIn, pHalf->GetInputPlugs()[0]);
    pBlock->AddConnector(pHalf->GetOutputPlugs()[0], pOut);
    oFolders.Block("halve.sb.ot", pBlock);
    oDestroySerializable(pBlock);
    // Dependencies name files of the archives.
    oFolders.m_pBlocks->AddEntry(oSStringRef(oFolders.Path("Blocks\\halve.sb.ot").c_str()), oSStringRef("halve.sb.ot"));
    oFolders.m_pNodes->AddEntry(oSStringRef(oFolders.Path("Nodes\\half.shnode").c_str()), oSStringRef("half.shnode"));

    oCFile2dGraphNode oNode(oCString("halve"));
    EXPECT_TRUE(oNode.IsGraphFile());
    EXPECT_EQ(oNode.GetColor(), oCColor(0.9f, 0.9f, 1.0f, 1.0f));
    EXPECT_EQ(oPlugNames(oNode.GetInputPlugs()), std::vector<std::string>{"inV"});
    {
        oSShaderGenContext oContext;
        oNode.PrepareShaderCode(oContext);
        // Preparing loads the block's graph and the node points to it until FinishShaderCode.
        // After that the node's pointer is null, while the graph itself lives on in the context,
        // so the context must outlast the use of anything inside that graph.
        ASSERT_NE(oNode.GetLoadedGraph(), nullptr);
        oNode.WriteShaderFunction(oContext);
        oNode.FinishShaderCode(oContext);
        EXPECT_EQ(oNode.GetLoadedGraph(), nullptr);
        const std::string sCode = oText(oContext.m_sCode);
        // The inner node's function, once, then the block's: its body is the
        // inner graph's.
        EXPECT_EQ(sCode.find("void Node1(in float x, out float y)\n{\n\ty = x * 0.5;\n}\n"), 0u) << sCode;
        EXPECT_EQ(sCode.find("void Node1("), sCode.rfind("void Node1(")) << sCode;
        // The connector from y to outV becomes a local variable: Node1_y is declared with the
        // plug's type and passed as the out argument. The incoming connector puts inV straight
        // into the call.
        EXPECT_NE(sCode.find("void Node2halve(in float inV, out float outV)\n{\nfloat Node1_y;\nNode1(inV, Node1_y);"),
                  std::string::npos)
            << sCode;
        // The context ends here and frees the graph it kept.
    }
    oCTVector<oCResourceRef> vDependencies;
    // Collecting twice into one list must not add anything the second time. The block's file comes
    // first, then the file used inside it. This runs after the node gave up its graph, so it
    // cannot depend on generation still being under way.
    oNode.CollectDependencies(vDependencies);
    oNode.CollectDependencies(vDependencies);
    ASSERT_EQ(vDependencies.Count(), 2u);
    EXPECT_NE(oText(vDependencies[0].GetPath()).find("halve.sb.ot"), std::string::npos);
    EXPECT_NE(oText(vDependencies[1].GetPath()).find("half.shnode"), std::string::npos);
    // An identifier without a file adds no entry, so the count stays at two.
    oCFile2dGraphNode oMissing(oCString("missing"));
    oMissing.CollectDependencies(vDependencies);
    EXPECT_EQ(vDependencies.Count(), 2u);
}

namespace
{
// A node whose dependency walk call removes a later node of its graph,
// adds one, or destroys the graph.
class oCWalkHandlerNode : public oI2dShaderGraphNode
{
public:
    enum class oEAct
    {
        None,
        RemoveNext,
        Add,
        DestroyGraph,
    };
    // The only way to make such a node, as the constructor is private. The object is built in
    // memory from oAlignedMalloc, not with plain new, because the graph that takes the node also
    // ends it. The call list belongs to the test and must outlive the node.
    static oCWalkHandlerNode* Create(oEAct a_eAct, std::vector<int>* a_pvCalls, int a_iId)
    {
        void* pStorage = oAlignedMalloc(sizeof(oCWalkHandlerNode), alignof(oCWalkHandlerNode));
        return ::new (pStorage) oCWalkHandlerNode(a_eAct, a_pvCalls, a_iId);
    }
    void CollectDependencies(oCTVector<oCResourceRef>&) override
    {
        // The id is noted before acting, since the action may end this very node. After
        // DestroyGraph no member may be touched, and the switch leaves straight away.
        m_pvCalls->push_back(m_iId);
        oC2dGraph* pGraph = GetParentGraph();
        switch (m_eAct)
        {
        case oEAct::RemoveNext:
            // Index 1 is the next node only because the acting node is always the first of the
            // graph.
            pGraph->RemoveNode(pGraph->GetNodes()[1]);
            break;
        case oEAct::Add:
            // The added node does nothing but note its id. If the walk went on to visit it, 99
            // would show up in the call list.
            pGraph->AddNode(Create(oEAct::None, m_pvCalls, 99));
            break;
        case oEAct::DestroyGraph:
            oDestroySerializable(pGraph);
            break;
        case oEAct::None:
            break;
        }
    }
    void WriteShaderBody(oSShaderGenContext&) override {}

private:
    oCWalkHandlerNode(oEAct a_eAct, std::vector<int>* a_pvCalls, int a_iId)
        : m_eAct(a_eAct), m_pvCalls(a_pvCalls), m_iId(a_iId)
    {
    }
    oEAct m_eAct;
    std::vector<int>* m_pvCalls;
    int m_iId;
};
} // namespace

TEST(oC2dGraph, ADependencyWalkWhoseNodesRemoveAddOrDestroyEndsWell)
{
    using A = oCWalkHandlerNode::oEAct;
    struct oSRow
    {
        const char* m_pWhat;
        A m_eFirst;
        std::vector<int> m_viCalls;
        int m_iNodesLeft;
    };
    // Node 0 acts during its own visit. Removing node 1 gives the calls 0 and 2 with two nodes
    // left. An added node is not visited in the same walk, so the calls are 0, 1, 2 with four
    // nodes left. Destroying the graph ends the walk after 0; -1 stands for no graph.
    const oSRow aRows[] = {
        {"remove a later node", A::RemoveNext, {0, 2}, 2},
        {"add a node", A::Add, {0, 1, 2}, 4},
        {"destroy the graph", A::DestroyGraph, {0}, -1},
    };
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pWhat);
        std::vector<int> viCalls;
        oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
        pGraph->AddNode(oCWalkHandlerNode::Create(rRow.m_eFirst, &viCalls, 0));
        pGraph->AddNode(oCWalkHandlerNode::Create(A::None, &viCalls, 1));
        pGraph->AddNode(oCWalkHandlerNode::Create(A::None, &viCalls, 2));
        // Taken before the walk, because afterwards pGraph may point to freed memory. The guard
        // can still be asked whether the graph lives when the pointer itself can no longer be
        // used.
        oCLifeGuard oAlive(pGraph->GetLifeAnchor());
        oCTVector<oCResourceRef> vDependencies;
        pGraph->CollectDependencies(vDependencies);
        EXPECT_EQ(viCalls, rRow.m_viCalls);
        EXPECT_EQ(oAlive.IsAlive(), rRow.m_iNodesLeft >= 0);
        // When the graph is gone there is nothing left to count, and destroying it again would
        // free it twice.
        if (!oAlive.IsAlive())
            continue;
        EXPECT_EQ(int(pGraph->GetNodes().Count()), rRow.m_iNodesLeft);
        oDestroySerializable(pGraph);
    }
}

namespace
{
// A node that notes each shader-code call it gets ("P", "W", "F" and its
// id) and, in one chosen pass, removes the next node of its graph, adds a
// node, rebuilds the next node in its own storage or destroys the graph.
class oCCodeHandlerNode : public oI2dShaderGraphNode
{
public:
    enum class oEAct
    {
        None,
        RemoveNext,
        Add,
        RebuildNext,
        DestroyGraph,
    };
    // With the default arguments the node only records: pass 0 equals none of 'P', 'W' and 'F', so
    // Call returns before any action.
    static oCCodeHandlerNode* Create(std::vector<std::string>* a_pvCalls, int a_iId, oEAct a_eAct = oEAct::None,
                                     char a_cPass = 0)
    {
        void* pStorage = oAlignedMalloc(sizeof(oCCodeHandlerNode), alignof(oCCodeHandlerNode));
        return ::new (pStorage) oCCodeHandlerNode(a_pvCalls, a_iId, a_eAct, a_cPass);
    }
    void PrepareShaderCode(oSShaderGenContext&) override { Call('P'); }
    void WriteShaderFunction(oSShaderGenContext&) override { Call('W'); }
    void FinishShaderCode(oSShaderGenContext&) override { Call('F'); }
    void WriteShaderBody(oSShaderGenContext&) override {}

private:
    oCCodeHandlerNode(std::vector<std::string>* a_pvCalls, int a_iId, oEAct a_eAct, char a_cPass)
        : m_pvCalls(a_pvCalls), m_iId(a_iId), m_eAct(a_eAct), m_cPass(a_cPass)
    {
        m_sName = oCString(std::to_string(a_iId).c_str());
    }
    void Call(char a_cPass)
    {
        // The character and the string join to an entry such as "P0" for pass P of node 0. The
        // entry is written before the action, so the call is on record even if the node ends
        // itself.
        m_pvCalls->push_back(a_cPass + std::to_string(m_iId));
        if (a_cPass != m_cPass)
            return;
        oC2dGraph* pGraph = GetParentGraph();
        oI2dGraphNode* pNext = pGraph->GetNodes()[1];
        const oEAct eAct = m_eAct;
        // The action is copied to a local and cleared first, so it happens once and the switch
        // does not depend on a member of an object that may be destroyed within it.
        m_eAct = oEAct::None;
        switch (eAct)
        {
        case oEAct::RemoveNext:
            pGraph->RemoveNode(pNext);
            break;
        case oEAct::Add:
            pGraph->AddNode(Create(m_pvCalls, 9));
            break;
        case oEAct::RebuildNext:
        {
            // Taken out, ended and built again in the same storage, then
            // added: at the old one's address, yet another node.
            pGraph->DetachNode(pNext);
            auto* pOld = static_cast<oCCodeHandlerNode*>(pNext);
            // The list pointer is read out before the destructor runs, since the old object's
            // members may not be read afterwards. The replacement gets id 8, so a call meant for
            // the old node but reaching the new one would be visible.
            std::vector<std::string>* pvCalls = pOld->m_pvCalls;
            pOld->~oCCodeHandlerNode();
            pGraph->AddNode(::new (static_cast<void*>(pOld)) oCCodeHandlerNode(pvCalls, 8, oEAct::None, 0));
            break;
        }
        case oEAct::DestroyGraph:
            oDestroySerializable(pGraph);
            break;
        case oEAct::None:
            break;
        }
    }
    std::vector<std::string>* m_pvCalls;
    int m_iId;
    oEAct m_eAct;
    char m_cPass;
};
} // namespace

TEST(oC2dGraphShaderCode, NodesThatRemoveAddRebuildOrDestroyWhileTheirCodeIsWritten)
{
    using A = oCCodeHandlerNode::oEAct;
    using V = std::vector<std::string>;
    struct oSRow
    {
        const char* m_pWhat;
        A m_eAct;
        char m_cPass;
        V m_vCalls;
        int m_iNodesLeft; // -1: the graph is gone
    };
    // The calls show three passes over all nodes, and the nodes taking part are settled at the
    // start: an added node (id 9) and a rebuilt one (id 8) get no call in any pass. A node removed
    // while writing has had its P1 but gets neither W1 nor F1. Destroying the graph ends
    // everything after the call that did it.
    const oSRow aRows[] = {
        {"remove a later node", A::RemoveNext, 'P', {"P0", "P2", "W0", "W2", "F0", "F2"}, 2},
        {"add a node", A::Add, 'P', {"P0", "P1", "P2", "W0", "W1", "W2", "F0", "F1", "F2"}, 4},
        {"rebuild a later node in its storage", A::RebuildNext, 'P', {"P0", "P2", "W0", "W2", "F0", "F2"}, 3},
        {"remove a later node while writing", A::RemoveNext, 'W', {"P0", "P1", "P2", "W0", "W2", "F0", "F2"}, 2},
        {"destroy the graph while preparing", A::DestroyGraph, 'P', {"P0"}, -1},
        {"destroy the graph while writing", A::DestroyGraph, 'W', {"P0", "P1", "P2", "W0"}, -1},
        {"destroy the graph while finishing", A::DestroyGraph, 'F', {"P0", "P1", "P2", "W0", "W1", "W2", "F0"}, -1},
    };
    for (const oSRow& rRow : aRows)
    {
        SCOPED_TRACE(rRow.m_pWhat);
        V vCalls;
        oC2dGraph* pGraph = oTCreateSerializable<oC2dGraph>();
        pGraph->AddNode(oCCodeHandlerNode::Create(&vCalls, 0, rRow.m_eAct, rRow.m_cPass));
        pGraph->AddNode(oCCodeHandlerNode::Create(&vCalls, 1));
        pGraph->AddNode(oCCodeHandlerNode::Create(&vCalls, 2));
        oCLifeGuard oAlive(pGraph->GetLifeAnchor());
        oSShaderGenContext oContext;
        // A single call on the graph runs preparing, writing and finishing for its nodes. The
        // context is created in this loop pass, outside the graph, so it stays valid when a node
        // destroys the graph in the middle.
        pGraph->WriteShaderFunction(oContext);
        EXPECT_EQ(vCalls, rRow.m_vCalls);
        EXPECT_EQ(oAlive.IsAlive(), rRow.m_iNodesLeft >= 0);
        if (!oAlive.IsAlive())
            continue;
        EXPECT_EQ(int(pGraph->GetNodes().Count()), rRow.m_iNodesLeft);
        oDestroySerializable(pGraph);
    }
}

// Sampler parameters are declared through a macro per sampler kind and carry no "in", while other
// plugs are written as direction, type and name. The node has no file, so its function has an
// empty body.
TEST(oI2dShaderGraphNode, DeclaresSamplerPlugsThroughTheirMacros)
{
    oCFile2dGraphNode oNode;
    oNode.m_sName = oCString("s");
    oNode.AddInputPlug<oCShaderGraphPlugTexture>("inTexture");
    oNode.AddInputPlug<oCShaderGraphPlugShadowTexture>("inShadow");
    oNode.AddInputPlug<oCShaderGraphPlugCubeMapTexture>("inCube");
    oNode.AddInputPlug<oC2dGraphPlugMatrix4>("inM");
    oNode.AddOutputPlug<oC2dGraphPlugInt>("outI");
    oSShaderGenContext oContext;
    oNode.WriteShaderFunction(oContext);
    EXPECT_EQ(oText(oContext.m_sCode), "void Node1s(O_PARAM_TEX_DECLARE(inTexture), O_PARAM_TEX_SHADOW_DECLARE(inShadow), "
                                       "O_PARAM_TEX_CUBE_DECLARE(inCube), in float4x4 inM, out int outI)\n{\n}\n");
}

// --- The sample shader graphs --------------------------------------------------------

#include "Engine/Render/Resources/Materials/oCMaterialDef.h"
#include "oSampleShaderGraphs.h"

TEST(oSampleShaderGraphs, TheSampleNodeBlockAndDescriptionReadAndGenerate)
{
    oSShaderFolders oFolders;
    const std::string sRoot = oFolders.Path("Root\\");
    ASSERT_TRUE(oSampleWriteShaderGraphs(sRoot));
    // The sample files bring their own folders, so the fixture's are taken out and only the
    // samples can be found. The archives themselves stay the fixture's and are removed by its
    // destructor.
    oFolders.m_pBlocks->m_vsFolders.Clear();
    oFolders.m_pBlocks->m_vsFolders.Add(oCString(oSStringRef((sRoot + "ShaderBlocks\\").c_str())));
    oFolders.m_pNodes->m_vsFolders.Clear();
    oFolders.m_pNodes->m_vsFolders.Add(oCString(oSStringRef((sRoot + "ShaderNodes\\").c_str())));

    oCFile2dGraphNode oInverse(oCString("inverse"));
    EXPECT_EQ(oPlugNames(oInverse.GetInputPlugs()), std::vector<std::string>{"inColor"});
    EXPECT_EQ(oPlugNames(oInverse.GetOutputPlugs()), std::vector<std::string>{"outColor"});
    EXPECT_EQ(oText(oInverse.m_sHeader), "Inverts a colour: one minus each component.");
    EXPECT_EQ(oText(oInverse.GetDocLink()), "ShaderNodes/inverse");

    // The description: its "u_" inputs are the material's parameters, and
    // its block node matches the block's plugs after the load.
    const oCString sDescription(oSStringRef((sRoot + "ShaderBlocks\\GraphTint.px.ot").c_str()));
    oCMaterialDef oDef;
    // Reads the graph file by its path and builds the material's parameters from it. The order
    // matters for the checks below: the colour is parameter 0 and the strength parameter 1.
    oDef.RebuildParamsFromGraphFile(sDescription, nullptr);
    ASSERT_EQ(oDef.m_oParams.m_vpParams.Count(), 2u);
    auto* pTint = dynamic_cast<oCMaterialDefParamColor*>(oDef.m_oParams.m_vpParams[0]);
    ASSERT_NE(pTint, nullptr);
    EXPECT_EQ(pTint->m_tValue, oCColor(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(oText(pTint->m_sLabel), "Tint colour");
    auto* pStrength = dynamic_cast<oCMaterialDefParamFloat*>(oDef.m_oParams.m_vpParams[1]);
    ASSERT_NE(pStrength, nullptr);
    EXPECT_EQ(pStrength->m_tValue, 0.75f);

    oCPixelShaderFxGraph oGraph;
    ASSERT_TRUE(oGraph.LoadFromFile(sDescription));
    ASSERT_EQ(oGraph.GetNodes().Count(), 1u);
    auto* pBlock = dynamic_cast<oCFile2dGraphNode*>(oGraph.GetNodes()[0]);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_TRUE(pBlock->IsGraphFile());
    // The block's own input u_Tint appears here as a plug of the node that uses the block, next to
    // inColor. Both names come from the block file.
    EXPECT_EQ(oPlugNames(pBlock->GetInputPlugs()), (std::vector<std::string>{"u_Tint", "inColor"}));
    EXPECT_EQ(oPlugNames(pBlock->GetOutputPlugs()), std::vector<std::string>{"outDiffuse"});
    EXPECT_EQ(oText(pBlock->GetDocLink()), "ShaderBlocks/TintBlock");
    oSShaderGenContext oContext;
    // The same three steps as for any file node. The inverse node's code line must appear in the
    // result, because it is used inside the block.
    pBlock->PrepareShaderCode(oContext);
    pBlock->WriteShaderFunction(oContext);
    pBlock->FinishShaderCode(oContext);
    const std::string sCode = oText(oContext.m_sCode);
    EXPECT_NE(sCode.find("\toutColor = float4(1.0, 1.0, 1.0, 1.0) - inColor;\n"), std::string::npos) << sCode;
    // The search starts at the parameter list and leaves out the function's name, so the check
    // does not depend on the number the node gets.
    EXPECT_NE(sCode.find("(in float4 u_Tint, in float4 inColor, out float4 outDiffuse)"), std::string::npos) << sCode;
}
