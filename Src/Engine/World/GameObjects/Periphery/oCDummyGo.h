#pragma once

#include "Engine/World/GameObjects/Periphery/oCDynPosRotGo.h"

// A placed marker: a dynamic position-rotation object with a small box of
// bounds (0.2 each way about its stored transform) and no drawing. Files of
// minor versions 1 to 3 carry fields this class no longer has; they are read
// and dropped.
class oCDummyGo : public oCDynPosRotGo
{
    oMETA_CLASS_DECLARE(oCDummyGo);

public:
    static constexpr std::uint32_t ClassId = 104859708;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDummyGo() = default;

    // The dynamic position-rotation part; then, when reading a file whose
    // stored minor version of this class is 1, 2 or 3: a resource reference
    // and four floats, at 2 and 3 one more float, at 3 a bool, all dropped.
    // Writing adds nothing.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Dummies stored before the dynamic base existed name "oCPosRotGo" where
    // the current chain has "oCDynPosRotGo": that stored class is read as
    // "oCDynPosRotGo" at version 1.0 and the current "oCPosRotGo" has no
    // stored entry. Any other rename is the base's.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // Nothing, not even the base's drawing.
    void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oSDebugDrawContext& /*a_rOptions*/) override {}
    // The box from -0.2 to 0.2 on each axis placed by GetPosition and
    // GetRotation (the stored transform, not the current one), as a world box.
    void GetBounds(oCBox3& a_rOut) const override;
};
