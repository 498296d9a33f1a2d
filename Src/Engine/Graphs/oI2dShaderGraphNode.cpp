/*
 * Writes the shader function of a graph node and fills a node's plugs from the file that declares
 * them. A name is turned into a path by searching the archives, and the path's ending decides how
 * it is read: a graph file is loaded as a graph that hands over its own plugs, a code file is
 * scanned for its leading comment lines. Writing then turns those plugs into the parameter list
 * and leaves the statements between the braces to WriteShaderBody. The plug names link the two
 * halves, so they are checked both when declared and again before code is written.
 */
#include "Engine/Graphs/oI2dShaderGraphNode.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oFileSystem.h"
#include "Engine/Graphs/oC2dGraphPlugBool.h"
#include "Engine/Graphs/oC2dGraphPlugColor.h"
#include "Engine/Graphs/oC2dGraphPlugFloat.h"
#include "Engine/Graphs/oC2dGraphPlugFloat2.h"
#include "Engine/Graphs/oC2dGraphPlugFloat3.h"
#include "Engine/Graphs/oC2dGraphPlugInt.h"
#include "Engine/Graphs/oC2dGraphPlugMatrix4.h"
#include "Engine/Graphs/oCShaderGraphPlugCubeMapTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugShadowTexture.h"
#include "Engine/Graphs/oCShaderGraphPlugTexture.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <strings.h>

oMETA_CLASS_DEFINE_ABSTRACT(oI2dShaderGraphNode, oI2dShaderGraphNode::ClassId, oI2dGraphNode, oEMetaRoute::Virtual)

bool oI2dShaderGraphNode::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base's own renames are tried first; the alias is looked at only when none of them
    // matched.
    return oI2dGraphNode::FixupClassName(a_rContext) ||
           oSClassAlias{"oI2dGraphNode", "oI2dShaderGraphNode"}.MatchAndResetVersion(a_rContext);
}

bool oI2dShaderGraphNode::RefusesPlugNames(const oI2dGraphNode& a_rNode, oSShaderGenContext& a_rContext)
{
    // Inputs are checked before outputs and the first bad plug ends the search, so one call gives
    // the context at most one reason.
    for (const oCTVector<oI2dGraphPlug*>* pvpList : {&a_rNode.GetInputPlugs(), &a_rNode.GetOutputPlugs()})
        for (const oI2dGraphPlug* pPlug : *pvpList)
        {
            if (!pPlug)
                continue;
            const oCString& rsName = pPlug->m_sName;
            const bool bEmpty = rsName.IsEmpty();
            if (!bEmpty && oI2dGraphPlug::IsValidName(rsName.GetText(), rsName.Length()))
                continue;
            const std::string sReason = std::string("node \"") + a_rNode.m_sName.GetText() + "\" has a plug " +
                                        (bEmpty ? "with no name" : "whose name is not made of 0-9, A-Z, a-z and _");
            a_rContext.Refuse(sReason.c_str());
            return true;
        }
    return false;
}

void oI2dShaderGraphNode::WriteShaderFunction(oSShaderGenContext& a_rContext)
{
    // This comes before the first append, so a refused node leaves no half-written function in the
    // code.
    if (RefusesPlugNames(*this, a_rContext))
        return;
    oCString& rsCode = a_rContext.m_sCode;
    const oC2dGraph* pGraph = a_rContext.m_pGraph;
    // Without a graph in the context the forced-output list is ignored and every output becomes a
    // parameter.
    const bool bForcedOnly = pGraph && !a_rContext.m_sForcedOutputs.IsEmpty();
    rsCode.AppendCStr("void ");
    rsCode.Append(a_rContext.GetUniqueName(this));
    rsCode.AppendChar('(');
    bool bFirst = true;
    // Call this only once a plug is sure to be written: a plug skipped after the call would leave
    // a stray comma in the parameter list.
    auto Separate = [&]() {
        if (!bFirst)
            rsCode.AppendCStr(", ");
        bFirst = false;
    };
    for (const oI2dGraphPlug* pPlug : m_vpPlugsIn)
    {
        if (a_rContext.m_bDeclareConnectedInputsOnly && pGraph && !pGraph->IsPlugConnected(pPlug))
            continue;
        Separate();
        const char* pType = pPlug->GetTypeName();
        // The macro text already holds its opening bracket, so only the name and the closing
        // bracket follow. Types without a macro take the plain "in" form.
        if (const char* pMacro = oShaderSamplerMacro(pType, true))
        {
            rsCode.AppendCStr(pMacro);
            rsCode.Append(pPlug->m_sName);
            rsCode.AppendChar(')');
            continue;
        }
        rsCode.AppendCStr("in ");
        rsCode.AppendCStr(pType);
        rsCode.AppendChar(' ');
        rsCode.Append(pPlug->m_sName);
    }
    for (const oI2dGraphPlug* pPlug : m_vpPlugsOut)
    {
        if (bForcedOnly && !a_rContext.IsOutputForced(pPlug->m_sName))
            continue;
        Separate();
        rsCode.AppendCStr("out ");
        rsCode.AppendCStr(pPlug->GetTypeName());
        rsCode.AppendChar(' ');
        rsCode.Append(pPlug->m_sName);
    }
    rsCode.AppendCStr(")\n{\n");
    // Outputs left out of the parameters are declared as locals ahead of the body, so a body that
    // assigns to them still compiles; the values are simply dropped.
    if (bForcedOnly)
        for (const oI2dGraphPlug* pPlug : m_vpPlugsOut)
            if (!a_rContext.IsOutputForced(pPlug->m_sName))
            {
                rsCode.AppendCStr(pPlug->GetTypeName());
                rsCode.AppendChar(' ');
                rsCode.Append(pPlug->m_sName);
                rsCode.AppendCStr("; // Stub (Not in forced outputs).\n");
            }
    WriteShaderBody(a_rContext);
    rsCode.AppendCStr("}\n");
}

namespace
{
oI2dGraphPlug* oFindPlugNamed(const oCTVector<oI2dGraphPlug*>& a_rvpPlugs, const oCString& a_rsName)
{
    // Lengths are compared before bytes, so "uv" does not match "uv2" and the memcmp stays inside
    // both texts. Case counts, and with duplicate names the first in the list wins.
    for (oI2dGraphPlug* pPlug : a_rvpPlugs)
        if (pPlug && pPlug->m_sName.Length() == a_rsName.Length() &&
            std::memcmp(pPlug->m_sName.GetText(), a_rsName.GetText(), a_rsName.Length()) == 0)
            return pPlug;
    return nullptr;
}

bool oEndsWith(const oCString& a_rsText, const char* a_pSuffix)
{
    const std::size_t uLength = std::strlen(a_pSuffix);
    // The length test has to come first: with a text shorter than the suffix the subtraction would
    // point before its start.
    return a_rsText.Length() >= uLength &&
           std::memcmp(a_rsText.GetText() + a_rsText.Length() - uLength, a_pSuffix, uLength) == 0;
}

// A new plug of the declared type, or null for an unknown type.
oI2dGraphPlug* oCreateDeclaredPlug(const char* a_pType)
{
    // Pairs a type word with the getter of the plug class that stands for it. Whole words are
    // compared, so the order of the rows does not matter and "float" cannot catch "float2". Note
    // that "float4" makes a colour plug.
    struct oSType
    {
        const char* m_pName;
        oIMetaClass* (*m_pfnClass)();
    };
    static const oSType s_aTypes[] = {
        {"texture", &oCShaderGraphPlugTexture::GetStaticMetaClass},
        {"shadowTexture", &oCShaderGraphPlugShadowTexture::GetStaticMetaClass},
        {"cubeMapTexture", &oCShaderGraphPlugCubeMapTexture::GetStaticMetaClass},
        {"float", &oC2dGraphPlugFloat::GetStaticMetaClass},
        {"float2", &oC2dGraphPlugFloat2::GetStaticMetaClass},
        {"float3", &oC2dGraphPlugFloat3::GetStaticMetaClass},
        {"float4", &oC2dGraphPlugColor::GetStaticMetaClass},
        {"bool", &oC2dGraphPlugBool::GetStaticMetaClass},
        {"int", &oC2dGraphPlugInt::GetStaticMetaClass},
        {"matrix4", &oC2dGraphPlugMatrix4::GetStaticMetaClass},
    };
    for (const oSType& rType : s_aTypes)
        if (strcasecmp(a_pType, rType.m_pName) == 0)
            return static_cast<oI2dGraphPlug*>(oCreateSerializable(rType.m_pfnClass()));
    return nullptr;
}
} // namespace

oI2dGraphPlug* oI2dShaderGraphNode::FindInputPlug(const oCString& a_rsName) const
{
    return oFindPlugNamed(m_vpPlugsIn, a_rsName);
}

oI2dGraphPlug* oI2dShaderGraphNode::FindOutputPlug(const oCString& a_rsName) const
{
    return oFindPlugNamed(m_vpPlugsOut, a_rsName);
}

bool oIsShaderGraphFilePath(const oCString& a_rsPath)
{
    // The endings are compared byte by byte, so ".PX.OT" does not count as a graph file.
    return a_rsPath.Length() > 5 && (oEndsWith(a_rsPath, ".px.ot") || oEndsWith(a_rsPath, ".sb.ot"));
}

bool oI2dShaderGraphNode::LoadPlugDeclarations(const oCString& a_rsPath)
{
    // The old plugs go before the file is touched, so a file that cannot be opened leaves the node
    // with none.
    ClearPlugs();
    if (oIsShaderGraphFilePath(a_rsPath))
    {
        oC2dGraph* pGraph = oC2dGraph::CreateShaderFileGraph();
        if (!pGraph)
            return false;
        const bool bRead = pGraph->LoadFromFile(a_rsPath);
        if (bRead)
        {
            // The graph serves only as a carrier: its own plugs move to this node's lists.
            // ForgetPlugs has to run after the moves and before the graph is destroyed, since a
            // node owns its plugs and the graph would otherwise take them along.
            pGraph->Clear();
            for (oI2dGraphPlug* pPlug : pGraph->GetInputPlugs())
                AttachInputPlug(pPlug);
            for (oI2dGraphPlug* pPlug : pGraph->GetOutputPlugs())
                AttachOutputPlug(pPlug);
            pGraph->ForgetPlugs();
            SetDocLink(pGraph->GetDocLink());
        }
        oDestroySerializable(pGraph);
        return bRead;
    }
    oCFileTextStream oStream;
    if (!oStream.Open(a_rsPath.GetText()))
        return false;
    // The cast picks the stream overload, which does the reading for code files.
    return LoadPlugDeclarations(static_cast<oIReadTextStream&>(oStream));
}

bool oI2dShaderGraphNode::LoadPlugDeclarations(oIReadTextStream& a_rStream)
{
    char acLine[1024];
    for (;;)
    {
        const int iLength = a_rStream.ReadLine(acLine, int(sizeof(acLine)));
        if (iLength < 0)
            return false;
        // Length 0 alone does not mean the end, as an empty line has it too. An empty line inside
        // the file fails the "//" test below and so ends the declarations as well.
        if (iLength == 0 && a_rStream.IsEof())
            return true;
        acLine[sizeof(acLine) - 1] = 0;
        if (std::strncmp(acLine, "//", 2) != 0)
            return true;
        oCString sLine(acLine);
        // The word is looked for anywhere in the line and before the other forms, so a line that
        // holds it is never read as a declaration. A later one replaces the header of an earlier
        // one.
        if (std::strstr(acLine, "COMMENT"))
        {
            sLine.ReplaceAll(oSStringRef("// COMMENT "), oSStringRef(""));
            m_sHeader = sLine;
            continue;
        }
        if (std::strncmp(acLine, "// DOC_LINK ", 12) == 0)
        {
            sLine.ReplaceAll(oSStringRef("// DOC_LINK "), oSStringRef(""));
            SetDocLink(sLine);
            continue;
        }
        char acDirection[1024], acType[1024], acName[1024];
        // "// IN float2 uv" gives the three words IN, float2 and uv, and text after the third is
        // ignored. "// some note" gives only two and is skipped. The widths of 1023 leave room for
        // the terminator in each buffer.
        if (std::sscanf(acLine, "// %1023s %1023s %1023s", acDirection, acType, acName) != 3)
            continue;
        // An ordinary comment of three or more words gets this far and is dropped here, because
        // its first word is no direction.
        const bool bIn = strcasecmp(acDirection, "IN") == 0;
        if (!bIn && strcasecmp(acDirection, "OUT") != 0)
            continue;
        // The name becomes a parameter of the generated code: a declaration
        // whose name breaks the plug name rule is skipped, and said.
        if (!oI2dGraphPlug::IsValidName(acName, std::uint32_t(std::strlen(acName))))
        {
            char ac[200];
            std::snprintf(ac, sizeof ac,
                          "%sShader node: a declared plug name of %u characters holds one other than 0-9, A-Z, a-z "
                          "and _: the declaration is skipped\n",
                          oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), unsigned(std::strlen(acName)));
            oConsolePrint(ac);
            continue;
        }
        oI2dGraphPlug* pPlug = oCreateDeclaredPlug(acType);
        if (!pPlug)
            continue;
        if (bIn)
            AttachInputPlug(pPlug, acName);
        else
            AttachOutputPlug(pPlug, acName);
    }
}

oCString oFindShaderNodeFile(const oCString& a_rsName)
{
    const char* pName = a_rsName.GetText();
    // The last test refuses a name with a zero character inside: the searches before it stop at
    // that character and would not see a separator behind it.
    if (a_rsName.IsEmpty() || std::strchr(pName, '/') || std::strchr(pName, '\\') || std::strstr(pName, "..") ||
        std::strlen(pName) != a_rsName.Length())
        return oCString();
    const auto fnFind = [&a_rsName](const char* a_pArchive, std::initializer_list<const char*> a_lExtensions)
    {
        oCArchive* pArchive = oSArchiveManager::Get().FindArchive(oSStringRef(a_pArchive), false);
        if (!pArchive)
            return oCString();
        for (const oCString& rsFolder : pArchive->m_vsFolders)
            for (const char* pExtension : a_lExtensions)
            {
                // The name is joined straight to the folder text; no separator is put between them
                // here.
                oCString sPath(rsFolder);
                sPath.Append(a_rsName);
                sPath.AppendCStr(pExtension);
                if (oFileExists(sPath))
                    return sPath;
            }
        return oCString();
    };
    // Both endings are tried in one folder before the next folder is looked at, so a ".px.ot" in
    // an earlier folder wins over a ".sb.ot" in a later one.
    oCString sPath = fnFind("ShaderBlocks", {".sb.ot", ".px.ot"});
    if (sPath.IsEmpty())
        sPath = fnFind("ShaderNodes", {".shnode"});
    return sPath;
}
