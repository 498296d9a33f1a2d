#pragma once

#include "Engine/Graphs/oI2dGraphNode.h"

// A coloured comment box of a graph: writes no code, is picked after the
// ordinary nodes, and carries along the nodes lying wholly inside it when it
// moves.
class oCNoteGraphNode : public oI2dGraphNode
{
    oMETA_CLASS_DECLARE(oCNoteGraphNode);

public:
    static constexpr std::uint32_t ClassId = 0x092CB325;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The node part, then (class version 1.1 on) the colour as four floats.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Every node of the parent graph strictly inside the note moves by the
    // same offset (assigned directly, so a note inside does not drag its own
    // contents), then the note moves.
    void SetPosition(const oCVec2& a_v2Position) override;
    int32_t GetLayer() const override { return -1; }
    oCColor GetColor() const override { return m_cDrawColor; }

    oCColor m_cDrawColor{0.7f, 0.7f, 1.0f, 0.2f};
};
