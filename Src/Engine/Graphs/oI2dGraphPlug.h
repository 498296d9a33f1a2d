#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oI2dGraphNode;

// A typed connection point of a graph node: its direction (0 input, 1
// output), its name (the parameter name of generated code), a free comment
// and the node whose list holds it (not owned; the node owns the plug and
// keeps direction and owner in step with the list, oI2dGraphNode).
//
// Geometry, in graph units: a 12 x 12 square on the node's border, spread
// evenly down the node's height below its top 16 units (inputs on the left
// edge, outputs on the right); links attach 6 units outside it and leave
// along (+-200, 0). A graph's own plugs lie on its frame with the sides
// swapped, since inside the graph its inputs are sources and its outputs
// destinations.
class oI2dGraphPlug : public oISerializable
{
    oMETA_CLASS_DECLARE(oI2dGraphPlug);

public:
    static constexpr std::uint32_t ClassId = 6045;
    enum : std::uint32_t
    {
        Input = 0,
        Output = 1,
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oI2dGraphPlug() = default;
    ~oI2dGraphPlug() override;

    // Keyless: direction, name, owner (a reference), and the comment from
    // class version 1.1 on. The owner read is not kept: the node that lists
    // the plug sets it.
    bool Serialize(oISerializer& a_rSerializer) override;

    // "<name> <comment>".
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // The value's type text ("float", "bool", ...).
    virtual const char* GetTypeName() const = 0;
    // The value as text, as generated code writes it.
    virtual oCString GetValueText() const = 0;
    // The colour the editor draws the plug and its links in.
    virtual oCColor GetColor() const { return oCColor(0.0f, 0.0f, 0.0f, 1.0f); }
    // Direction links leave or enter along, the point they attach to, the
    // plug's centre and its size. The point a link heads for is accepted for
    // plugs that bend towards it; these do not.
    virtual oCVec2 GetTangent(const oCVec2& a_v2Towards) const;
    virtual oCVec2 GetAnchor(const oCVec2& a_v2Towards) const;
    virtual oCVec2 GetPosition() const;
    virtual oCVec2 GetSize() const { return oCVec2(12.0f, 12.0f); }

    // The editor's accessors. A name is taken only when empty or made of
    // 0-9, A-Z, a-z and '_' (it becomes a parameter name of generated code);
    // any other name leaves the old one.
    const oCString& UiGetName() const { return m_sName; }
    void UiSetName(const oCString& a_rsName);
    const oCString& UiGetComment() const { return m_sComment; }
    void UiSetComment(const oCString& a_rsComment) { m_sComment = a_rsComment; }
    oCString UiGetTypeName() const { return oCString(GetTypeName()); }
    // Whether the text may be a plug name (empty included).
    static bool IsValidName(const char* a_pText, std::uint32_t a_uLength);

    bool IsInput() const { return m_uDirection == Input; }
    bool IsOutput() const { return m_uDirection == Output; }
    // Whether the owner is a graph (or derived).
    bool IsOnGraph() const;

    // Ends with the plug: an editor holding the plug across frames asks it
    // (the node's owner may destroy the plug, or its node, meanwhile).
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

    std::uint32_t m_uDirection = Input;
    oCString m_sName;
    oCString m_sComment;
    oI2dGraphNode* m_pOwner = nullptr;

private:
    oCLifeAnchor m_oLife;
};

oCONTAINER_OBJECT_POINTER(oI2dGraphPlug);
