#pragma once

#include "Engine/Input/oSInputPadState.h"

// The driver that stands for a store controller: it names the controller
// and its buttons (the touch pads take the place of the directional pad as
// buttons 16-23) but reads nothing: Poll always answers that there is no
// device. The pad set never creates one.
class oCSteamInputPadDriver : public oIInputPadDriver
{
public:
    static constexpr uint32_t TypeId = 0x084C93D4;

    oCSteamInputPadDriver();

    // "A", "B", ... "Left pad up" ... "Right pad right"; "-" for 12-15.
    oCString GetButtonLabel(uint32_t a_uButton) const override;
    bool Poll(oSInputPadState& a_rState) override;
};

// A driver for the store's controller interface, null without one: the
// local store has none, so it is always null here.
oCSteamInputPadDriver* oCreateSteamInputPadDriver();
