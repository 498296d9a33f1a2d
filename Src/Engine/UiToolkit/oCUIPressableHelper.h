#pragma once

#include "Engine/UiToolkit/oSUIMouseState.h"

#include <climits>
#include <cstdint>

// Turns the mouse steps a button sees into clicks: a press that goes down
// on the button and comes up on it clicks once; one released outside does
// not; one that leaves and comes back while held clicks. The left button
// counts by default, the right one when enabled.
class oCUIPressableHelper
{
public:
    virtual ~oCUIPressableHelper() = default;

    // One mouse step at the point (the owner's coordinates): true exactly
    // when a click completes. A step that neither holds nor releases a
    // counted button at the last point is ignored.
    virtual bool Update(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse);
    // The mouse left the owner: a press is no longer inside.
    virtual void Leave()
    {
        m_bPressedInside = false;
        m_bMoved = false;
    }

    bool m_bLeftEnabled = true;
    bool m_bRightEnabled = false;
    bool m_bArmed = false;
    bool m_bPressedInside = false;
    bool m_bMoved = false;
    // So that the first step always counts as a move.
    int32_t m_iLastX = INT32_MAX;
    int32_t m_iLastY = INT32_MAX;
};
