#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oSContainerElement.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCVec2.h"
#include "Common/Kernel/Text/oCTString.h"

#include <cstdint>

class oC2dGraph;

// One node of a 2D node graph: two plug lists (inputs first), a position,
// a size, a display name and a documentation link. The node owns its plugs
// (stored objects of their own classes) and destroys them with itself. A node
// belongs to at most one graph, which owns it (oC2dGraph).
class oI2dGraphNode : public oISerializable
{
    oMETA_CLASS_DECLARE(oI2dGraphNode);

public:
    static constexpr std::uint32_t ClassId = 6046;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oI2dGraphNode() = default;
    oI2dGraphNode(const oI2dGraphNode&) = delete;
    oI2dGraphNode& operator=(const oI2dGraphNode&) = delete;
    // Destroys every plug of both lists.
    ~oI2dGraphNode() override;

    // Keyless, in order: input plugs, output plugs (object-pointer vectors),
    // position, size, name, and the documentation link from class version
    // 1.2 on (1.0 data holds one more string, read and dropped).
    bool Serialize(oISerializer& a_rSerializer) override;

    virtual void SetPosition(const oCVec2& a_v2Position) { m_v2Position = a_v2Position; }
    virtual void SetSize(const oCVec2& a_v2Size) { m_v2Size = a_v2Size; }

    // Destroys every plug of both lists and empties them.
    void ClearPlugs();
    // Appends a plug (taken over: the node destroys it) to the input or the
    // output list.
    void AttachInputPlug(oISerializable* a_pPlug) { m_vpPlugsIn.Add(a_pPlug); }
    void AttachOutputPlug(oISerializable* a_pPlug) { m_vpPlugsOut.Add(a_pPlug); }

    const oCTVector<oISerializable*>& GetInputPlugs() const { return m_vpPlugsIn; }
    const oCTVector<oISerializable*>& GetOutputPlugs() const { return m_vpPlugsOut; }
    const oCVec2& GetPosition() const { return m_v2Position; }
    const oCVec2& GetSize() const { return m_v2Size; }
    const oCString& GetDocLink() const { return m_sDocLink; }
    void SetDocLink(const oCString& a_rsLink) { m_sDocLink = a_rsLink; }
    oC2dGraph* GetParentGraph() const { return m_pParentGraph; }
    void SetParentGraph(oC2dGraph* a_pGraph) { m_pParentGraph = a_pGraph; }

    oCString m_sName;

protected:
    oCTVector<oISerializable*> m_vpPlugsIn;
    oCTVector<oISerializable*> m_vpPlugsOut;
    oCVec2 m_v2Position{0.0f, 0.0f};
    oCVec2 m_v2Size{160.0f, 100.0f};
    oCString m_sDocLink;
    oC2dGraph* m_pParentGraph = nullptr;
};

oCONTAINER_OBJECT_POINTER(oI2dGraphNode);
