#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class oC2dGraph;
class oI2dGraphNode;

// What shader-code writers append to while a graph turns into source: the
// code text, the graph whose own function is being written (null while
// other nodes write theirs), the conversion style, the connected-inputs-only
// option, the forced outputs and the unique function name of every node.
// A generation lasts one call; a child context (a nested generation) takes
// its parent's options and asks the root for names, so names are unique
// over the whole generation. A context owns its strings and its table, not
// its parent, its graph or the nodes it names.
struct oSShaderGenContext
{
    // A root context; generated programs read their template from the
    // prefix followed by the template name, in the "shaders" category.
    oSShaderGenContext() = default;
    explicit oSShaderGenContext(const oCString& a_rsTemplatePrefix) : m_sTemplatePrefix(a_rsTemplatePrefix) {}
    // A child: style and option copied, names asked of the parent.
    explicit oSShaderGenContext(oSShaderGenContext& a_rParent);
    oSShaderGenContext(const oSShaderGenContext&) = delete;
    oSShaderGenContext& operator=(const oSShaderGenContext&) = delete;
    // Destroys the graphs the root keeps.
    ~oSShaderGenContext();

    // Takes over a graph that nodes of this generation were read from (a
    // graph file's nodes): the root destroys it when the generation ends,
    // since the table names its nodes until then.
    void KeepGraph(oC2dGraph* a_pGraph);
    // A graph file whose nodes this generation prepares: false (the file is
    // not entered) when it is being prepared further up already, so that a
    // file reaching itself through its file nodes ends. Asked of the root.
    bool EnterGraphFile(const oCString& a_rsPath);
    void LeaveGraphFile(const oCString& a_rsPath);

    // "Node" + the table's entry count (this node included) + the node's name
    // reduced to its ASCII letters and digits, made on the first request and
    // the same ever after: "Sin float" asked first gives "Node1Sinfloat".
    // Nodes are told apart by identity: one built in a destroyed node's
    // storage is another node and gets a name of its own.
    const oCString& GetUniqueName(const oI2dGraphNode* a_pNode);

    // Whether the forced-output list names the plug (an empty list names
    // every plug): the name followed by "," occurs anywhere in the list.
    bool IsOutputForced(const oCString& a_rsName) const;

    // Marks this context and every parent as refused and prints the reason
    // as an error: what was written is not a usable program.
    void Refuse(const char* a_pReason);
    bool IsRefused() const { return m_bRefused; }

    oC2dGraph* m_pGraph = nullptr;
    // 0: no conversions; 1: "(type)(value)"; other values: "type(value)".
    std::uint32_t m_uCastStyle = 0;
    bool m_bDeclareConnectedInputsOnly = false;
    oCString m_sTemplateName;
    oSShaderGenContext* m_pParent = nullptr;
    oCString m_sCode;
    // Given to a root; empty in a child.
    oCString m_sTemplatePrefix;
    // Output names, each followed by ","; empty: every output.
    oCString m_sForcedOutputs;

private:
    struct oSName
    {
        const oI2dGraphNode* m_pNode;
        oCString m_sName;
        // The named node's life (none for the name of no node).
        std::shared_ptr<oCLifeGuard> m_pNodeAlive;
    };
    oCTVector<oSName> m_vNames;
    // Each named node's entry in m_vNames.
    std::unordered_map<const oI2dGraphNode*, std::uint32_t> m_mNameIndex;
    oCTVector<oC2dGraph*> m_vpKeptGraphs;
    oCTVector<oCString> m_vsGraphFilesEntered;
    bool m_bRefused = false;
};

// The macro through which a sampler plug of the type is declared in a
// function head ("O_PARAM_TEX_DECLARE(" for "sampler2D", the shadow and cube
// forms for theirs) or passed in a call ("O_PARAM_TEX(", ...); null for other
// types. The shader source receiving the code defines the macros.
const char* oShaderSamplerMacro(const char* a_pType, bool a_bDeclaration);
