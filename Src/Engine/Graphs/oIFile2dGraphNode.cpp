/*
 * Implements graph nodes whose plugs and code come from a file found by an identifier. The
 * identifier is resolved to a path and a flag for graph files, and each later step branches on
 * that flag. During generation PrepareShaderCode loads a graph file and writes its nodes'
 * functions, WriteShaderBody writes the body from that loaded graph, and FinishShaderCode lets go
 * of it, so they must run in that order; a code file needs only the body step. After loading, the
 * stored plugs are compared with the file's present declarations, so a node keeps up with a file
 * that has changed.
 */
#include "Engine/Graphs/oIFile2dGraphNode.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Graphs/oC2dGraph.h"
#include "Engine/Graphs/oI2dGraphPlug.h"
#include "Engine/Graphs/oSShaderGenContext.h"
#include "Engine/Resources/oCResourceRef.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_ABSTRACT(oIFile2dGraphNode, oIFile2dGraphNode::ClassId, oI2dShaderGraphNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCFile2dGraphNode, oCFile2dGraphNode::ClassId, oIFile2dGraphNode, oEMetaRoute::Virtual)

void oIFile2dGraphNode::RegisterMembers(oCMetaClass*)
{
    using C = oIFile2dGraphNode;
    oCreateMetaAttribute<oCString, C>(102515929, oSStringRef("m_sFileId"), oMETA_OFFSETOF(C, m_sFileId))
        ->SetLabel(oSStringRef("FileId"));
    oCreateMetaProperty<C>(102515928, oSStringRef("Ui_GetFileId"), &C::Ui_GetFileId)
        ->SetLabel(oSStringRef("File Identifier"));
    auto* pHeader = oCreateMetaAttribute<oCString, C>(85234511, oSStringRef("m_sHeader"), oMETA_OFFSETOF(C, m_sHeader));
    pHeader->SetLabel(oSStringRef("Header"));
    // The header comes out of the code file's comment line, so the editor shows it without letting
    // it be changed.
    pHeader->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
}

void oCFile2dGraphNode::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Graph File Node"));
}

oIFile2dGraphNode::oIFile2dGraphNode(const oCString& a_rsFileId) : m_sFileId(a_rsFileId)
{
    // The result of the load below is not checked: an identifier whose file cannot be read still
    // gives a node with that name.
    m_sName = a_rsFileId;
    ResolveFile();
    if (!a_rsFileId.IsEmpty())
        LoadPlugDeclarations(m_sFilePath);
}

// The loaded graph is not among the copied members, as it belongs to a single generation of the
// source node.
oIFile2dGraphNode::oIFile2dGraphNode(const oIFile2dGraphNode& a_rSource)
    : oI2dShaderGraphNode(a_rSource), m_sFileId(a_rSource.m_sFileId), m_sFilePath(a_rSource.m_sFilePath),
      m_bGraphFile(a_rSource.m_bGraphFile)
{
}

void oIFile2dGraphNode::ResolveFile()
{
    // Path and flag both follow from the identifier, so this has to run after each change of
    // m_sFileId. An identifier that finds nothing gives an empty path and a false flag.
    m_sFilePath = oFindShaderNodeFile(m_sFileId);
    m_bGraphFile = oIsShaderGraphFilePath(m_sFilePath);
}

bool oIFile2dGraphNode::SetFileId(const oCString& a_rsFileId)
{
    // Setting the same identifier again does not reread the file.
    if (a_rsFileId.Equals(m_sFileId))
        return true;
    ClearPlugs();
    m_sFileId = a_rsFileId;
    ResolveFile();
    // When this gives false the new identifier is kept all the same.
    return LoadPlugDeclarations(m_sFilePath);
}

void oIFile2dGraphNode::PrepareShaderCode(oSShaderGenContext& a_rContext)
{
    if (!m_bGraphFile)
        return;
    // A file already being entered further up the chain is turned away here, which stops endless
    // recursion. Only a successful entry is matched by LeaveGraphFile, on both ways out below; the
    // refused one must not undo the outer entry.
    if (!a_rContext.EnterGraphFile(m_sFilePath))
    {
        oResourceWarning("The graph file %s reaches itself through its nodes, its body is left empty",
                         m_sFilePath.GetText());
        return;
    }
    oC2dGraph* pGraph = oC2dGraph::CreateShaderFileGraph();
    if (!pGraph)
    {
        a_rContext.LeaveGraphFile(m_sFilePath);
        return;
    }
    // The generation's name table refers to the graph's nodes until the
    // generation ends: the root context keeps the graph until then.
    a_rContext.KeepGraph(pGraph);
    m_pLoadedGraph = pGraph;
    // The nodes are needed by the three passes that follow. Every node prepares before any
    // function is written, so a nested graph file puts its inner functions into the code ahead of
    // the function that uses them.
    pGraph->LoadFromFile(m_sFilePath);
    // The graph's nodes are the file's: the walks stand guard in case a
    // node's code changes the graph. The root context owns the graph, so it
    // outlives the walks.
    // Each walk answers false when the graph went: the next is not started.
    (void)(pGraph->WalkNodesGuarded([&a_rContext](oI2dGraphNode* a_pNode) { a_pNode->PrepareShaderCode(a_rContext); }) &&
           pGraph->WalkNodesGuarded([&a_rContext](oI2dGraphNode* a_pNode) { a_pNode->WriteShaderFunction(a_rContext); }) &&
           pGraph->WalkNodesGuarded([&a_rContext](oI2dGraphNode* a_pNode) { a_pNode->FinishShaderCode(a_rContext); }));
    a_rContext.LeaveGraphFile(m_sFilePath);
}

void oIFile2dGraphNode::FinishShaderCode(oSShaderGenContext&)
{
    // Only the pointer is dropped; the context still keeps the graph.
    m_pLoadedGraph = nullptr;
}

void oIFile2dGraphNode::WriteShaderBody(oSShaderGenContext& a_rContext)
{
    if (m_bGraphFile)
    {
        // The pointer is null when preparing gave up, on a file that reaches itself for example,
        // and the function then gets an empty body.
        if (m_pLoadedGraph)
            m_pLoadedGraph->WriteShaderBody(a_rContext);
        return;
    }
    WriteCodeFileBody(m_sFilePath, a_rContext);
}

void oIFile2dGraphNode::WriteCodeFileBody(const oCString& a_rsPath, oSShaderGenContext& a_rContext)
{
    oCFileTextStream oStream;
    if (a_rsPath.IsEmpty() || !oStream.Open(a_rsPath.GetText()))
        return;
    oCString sBody;
    oCString sBuffer;
    for (;;)
    {
        const char* pLine = nullptr;
        const int iLength = oStream.ReadWholeLine(&pLine, sBuffer);
        // A read error ends the loop like the end of the file, and the lines read so far are still
        // used. An empty line has no pieces, so it does not reach the body.
        if (iLength < 0 || (iLength == 0 && oStream.IsEof()))
            break;
        // A line is read CodeLinePiece characters at a time: a longer one
        // comes in pieces, each a body line of its own (and a piece that
        // begins with "//" is a comment line like any other).
        for (int iAt = 0; iAt < iLength; iAt += CodeLinePiece)
        {
            const char* pPiece = pLine + iAt;
            const int iPiece = std::min(CodeLinePiece, iLength - iAt);
            // This drops the declaration lines from the shader. Only a "//" at the very start
            // counts: an indented comment is copied.
            if (iPiece >= 2 && pPiece[0] == '/' && pPiece[1] == '/')
                continue;
            sBody.AppendChar('\t');
            sBody.Append(oSStringRef(pPiece, std::uint32_t(iPiece), false, false));
            sBody.AppendChar('\n');
        }
    }
    // Placeholders are the plug names in braces: with a plug named uv, "{uv}" becomes "uv". Braces
    // around other text stay as they are, so the shader's own blocks survive.
    for (const oCTVector<oI2dGraphPlug*>* pList : {&m_vpPlugsIn, &m_vpPlugsOut})
        for (const oI2dGraphPlug* pPlug : *pList)
        {
            if (!pPlug)
                continue;
            oCString sPattern("{");
            sPattern.Append(pPlug->m_sName);
            sPattern.AppendChar('}');
            sBody.ReplaceAll(sPattern,
                             pPlug->m_sName);
        }
    // The body is appended only now, so the replacements above cannot reach code that other nodes
    // have written.
    a_rContext.m_sCode.Append(sBody);
}

void oIFile2dGraphNode::CollectDependencies(oCTVector<oCResourceRef>& a_rvDependencies)
{
    if (m_sFilePath.IsEmpty() || !oFileExists(m_sFilePath) || oGetFileSizeByName(m_sFilePath) == 0)
        return;
    // The separators are turned round in a copy, because m_sFilePath is still needed with its own
    // slashes for the load below.
    oCString sPath(m_sFilePath);
    char* pPath = sPath.GetWritableData();
    for (std::uint32_t i = 0; i < sPath.Length(); ++i)
        if (pPath[i] == '/')
            pPath[i] = '\\';
    oCResourceRef oRef;
    if (!oRef.SetFromFilePath(sPath))
        return;
    for (const oCResourceRef& rKnown : a_rvDependencies)
        if (rKnown == oRef)
            return;
    // The file is listed before its graph is opened, so a nested node naming the same file finds
    // it in the list and stops.
    a_rvDependencies.Add(oRef);
    if (!m_bGraphFile)
        return;
    oC2dGraph* pGraph = oC2dGraph::CreateShaderFileGraph();
    if (!pGraph)
        return;
    // A graph file that reaches itself is refused by the load, and a file
    // already collected stops above, so the walk ends.
    if (pGraph->LoadFromFile(m_sFilePath))
        pGraph->CollectDependencies(a_rvDependencies);
    // Nothing refers to this graph after the walk, so it is destroyed here instead of being handed
    // to a context as in PrepareShaderCode.
    oDestroySerializable(pGraph);
}

bool oCFile2dGraphNode::Serialize(oISerializer& a_rSerializer)
{
    // The node's block comes first and the identifier after it; swapping them would break stored
    // files. Path and flag are not stored but worked out again on reading.
    if (!oI2dGraphNode::Serialize(a_rSerializer) || !a_rSerializer.SerializeString(&m_sFileId, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
        ResolveFile();
    return true;
}

void oCFile2dGraphNode::OnPostLoad(oISerializerPostLoad&)
{
    // The result is not needed: when the file cannot be read, the node keeps the plugs it was
    // stored with.
    ReconcileWithFile();
}

bool oCFile2dGraphNode::ReconcileWithFile()
{
    if (m_sFileId.IsEmpty())
        return false;
    // A scratch node receives the file's declarations, so this node's plugs and their links stay
    // untouched while the two sets are compared.
    oCFile2dGraphNode* pFile = oTCreateSerializable<oCFile2dGraphNode>();
    if (!pFile)
        return false;
    if (!pFile->LoadPlugDeclarations(m_sFilePath))
    {
        oDestroySerializable(pFile);
        return false;
    }
    static const char s_acObsolete[] = "_OBSOLETE_";
    const auto fnReconcile = [this, pFile](bool a_bInputs)
    {
        const oCTVector<oI2dGraphPlug*>& rvpDeclared = a_bInputs ? pFile->GetInputPlugs() : pFile->GetOutputPlugs();
        for (const oI2dGraphPlug* pDeclared : rvpDeclared)
        {
            // Plugs are matched by name alone, so one whose declared type has changed keeps its
            // stored class.
            if (!pDeclared || (a_bInputs ? FindInputPlug(pDeclared->m_sName) : FindOutputPlug(pDeclared->m_sName)))
                continue;
            // The scratch node owns the declared plug and takes it along when destroyed, so this
            // node gets a new one of the same class.
            oI2dGraphPlug* pNew = static_cast<oI2dGraphPlug*>(oCreateSerializable(pDeclared->GetMetaClass()));
            if (!pNew)
                continue;
            if (a_bInputs)
                AttachInputPlug(pNew, pDeclared->m_sName.GetText());
            else
                AttachOutputPlug(pNew, pDeclared->m_sName.GetText());
        }
        // Plugs added just above are found in the file and pass. One the file no longer declares
        // is renamed, not removed: "uv" becomes "uv_OBSOLETE_", which is still a valid plug name.
        for (oI2dGraphPlug* pPlug : a_bInputs ? m_vpPlugsIn : m_vpPlugsOut)
        {
            if (!pPlug || (a_bInputs ? pFile->FindInputPlug(pPlug->m_sName) : pFile->FindOutputPlug(pPlug->m_sName)))
                continue;
            // Without this test the suffix would be added once more each time the node is loaded.
            if (!std::strstr(pPlug->m_sName.GetText(), s_acObsolete))
                pPlug->m_sName.AppendCStr(s_acObsolete);
        }
    };
    fnReconcile(true);
    fnReconcile(false);
    SetDocLink(pFile->GetDocLink());
    oDestroySerializable(pFile);
    return true;
}
