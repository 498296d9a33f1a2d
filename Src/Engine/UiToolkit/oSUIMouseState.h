#pragma once

#include <cstdint>

// One mouse button for one frame.
struct oSUIMouseButton
{
    bool m_bDown = false;
    bool m_bPressed = false;       // down now, not down the frame before
    bool m_bReleased = false;      // the reverse
    bool m_bDoubleClicked = false; // left and right buttons only
};

// The frame's mouse record that the engine builds once a frame and that the
// routing passes on unchanged.
struct oSUIMouseState
{
    enum : uint32_t
    {
        Left = 0,
        Right = 1,
        Middle = 2,
        Back = 3,
        Forward = 4,
        ButtonCount = 5,
    };
    oSUIMouseButton m_aButtons[ButtonCount];
    int32_t m_iWheel = 0; // 1 wheel up, -1 wheel down, else 0
    // The pointer where the system has it at the routing (screen
    // coordinates), when the window could ask. The routed position comes
    // from the window's events, which may arrive frames late.
    bool m_bHasSystemPointer = false;
    int32_t m_aiSystemPointer[2] = {0, 0};
};
