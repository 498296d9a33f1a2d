#pragma once

#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

// A placed object of test levels (class 951, "Audio listener test"): at game
// start it puts the audio listener at its position, facing its forward
// direction (the rotation applied to (0, 0, 1)), up (0, 1, 0), at rest. Moving
// it later does not move the listener, and nothing restores the previous
// listener. Stored form: the position-rotation object's.
class oCAudioListenerTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCAudioListenerTestGo);

public:
    static constexpr std::uint32_t ClassId = 951;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void GameStart() override;
    // The base drawing, then a segment from the position three units along
    // the forward direction (width 0.3) in the options' colour.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // (2(xz + yw), 2(yz - xw), 1 - 2(x² + y²)) of the rotation (x, y, z, w).
    oCVec3 GetForward() const;
};
