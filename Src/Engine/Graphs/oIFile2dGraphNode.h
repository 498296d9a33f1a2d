#pragma once

#include "Engine/Graphs/oI2dShaderGraphNode.h"

class oC2dGraph;

// A shader node kept in a file of its own, named by a file identifier (a base
// name without folder or extension, oFindShaderNodeFile). A graph file
// (".px.ot", ".sb.ot") gives the node the graph's own plugs and, while
// shaders are generated, the graph's functions and body; a code file
// (".shnode") declares the plugs in its header lines and its other lines are
// the body of the node's function. Derived shader nodes fix their
// identifier in their constructor; oCFile2dGraphNode stores it.
class oIFile2dGraphNode : public oI2dShaderGraphNode
{
    oMETA_CLASS_DECLARE(oIFile2dGraphNode);

public:
    static constexpr std::uint32_t ClassId = 86439277;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Name and identifier become the identifier; the file is resolved and,
    // for a non-empty identifier, its declarations read.
    explicit oIFile2dGraphNode(const oCString& a_rsFileId = oCString());
    // Every field; a graph loaded for a generation is not carried over.
    oIFile2dGraphNode(const oIFile2dGraphNode& a_rSource);

    // The path becomes the identifier's file (empty when none exists); the
    // graph-file flag follows its extension.
    void ResolveFile();
    // True at once for the current identifier; otherwise the plugs go, the
    // identifier is set and resolved and its declarations read (their
    // result). The display name stays.
    bool SetFileId(const oCString& a_rsFileId);
    const oCString& Ui_GetFileId() const { return m_sFileId; }
    const oCString& GetFilePath() const { return m_sFilePath; }
    bool IsGraphFile() const { return m_bGraphFile; }
    // The graph read by PrepareShaderCode, until FinishShaderCode.
    oC2dGraph* GetLoadedGraph() const { return m_pLoadedGraph; }

    // Graph files: the graph is read (empty when it cannot be) and kept by
    // the context's root until the generation ends, and its nodes are
    // prepared, write their functions and are finished, none skipped. A
    // file being prepared further up (one reaching itself) is not read
    // again: its body stays empty.
    void PrepareShaderCode(oSShaderGenContext& a_rContext) override;
    // Forgets the loaded graph.
    void FinishShaderCode(oSShaderGenContext& a_rContext) override;
    // The loaded graph's body for a graph file, else the code file's body.
    void WriteShaderBody(oSShaderGenContext& a_rContext) override;
    // The file (when it exists and is not empty) as a resource reference,
    // once; for a graph file also the dependencies of its nodes.
    void CollectDependencies(oCTVector<oCResourceRef>& a_rvDependencies) override;

    // Appends the file's lines that are neither empty nor begin with "//",
    // each as a tab, the line and a newline, with "{name}" of every plug
    // replaced by the name; nothing when the file cannot be opened. Lines are
    // read CodeLinePiece characters at a time: a longer line gives several
    // body lines.
    static constexpr int CodeLinePiece = 1023;
    void WriteCodeFileBody(const oCString& a_rsPath, oSShaderGenContext& a_rContext);

    oCString m_sFileId;

protected:
    oCString m_sFilePath;
    bool m_bGraphFile = false;
    oC2dGraph* m_pLoadedGraph = nullptr;
};

// The file node a user places in a graph: its identifier is stored with it,
// and after a load its plugs are matched with the file's declarations.
class oCFile2dGraphNode : public oIFile2dGraphNode
{
    oMETA_CLASS_DECLARE(oCFile2dGraphNode);

public:
    static constexpr std::uint32_t ClassId = 86440971;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCFile2dGraphNode() = default;
    explicit oCFile2dGraphNode(const oCString& a_rsFileId) : oIFile2dGraphNode(a_rsFileId) {}

    // The node part, then the identifier (keyless); resolved after a load.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Once the whole file is read: a plug the file declares and the node
    // lacks is added at the end of its list (default value of its class);
    // a plug the file no longer declares gets the suffix "_OBSOLETE_" once
    // and keeps its connectors; the documentation link is the file's.
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override;
    // Reconciles the plugs with the file's declarations (OnPostLoad's work);
    // false when the file could not be read (nothing changes then).
    bool ReconcileWithFile();
    oCColor GetColor() const override
    {
        return m_bGraphFile ? oCColor(0.9f, 0.9f, 1.0f, 1.0f) : oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
};
