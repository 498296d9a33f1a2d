#pragma once

#include "Kernel/Time/oSTime.h"

class oIAnimNode;

// The interface through which a graphic object drives the tree of
// animation-node components that poses it (and a cinematic bloc plays an
// animation on an entity). Each node forwards the calls to the children it
// uses, from the root to the leaves. A second base of every animation-node
// component; never deleted through it.
class oIEntityCpntBlendable
{
public:
    // The engine node this component contributes to the tree.
    virtual oIAnimNode* GetAnimNode() = 0;
    // The node starts being used: the enabled flag set (kinds then blend
    // their children in).
    virtual void BlendIn() { m_bEnabled = true; }
    // The node stops being used: the flag cleared (kinds then blend their
    // children out).
    virtual void BlendOut() { m_bEnabled = false; }
    // Once a frame after the engine tree was evaluated, with the frame
    // time; kinds pass it to the children in use. Nothing here.
    virtual void OnAnimUpdated(const oSTime& /*a_rTime*/) {}

    bool IsEnabled() const { return m_bEnabled; }

protected:
    oIEntityCpntBlendable() = default;
    oIEntityCpntBlendable(const oIEntityCpntBlendable&) = default;
    oIEntityCpntBlendable& operator=(const oIEntityCpntBlendable&) = default;
    ~oIEntityCpntBlendable() = default;

    bool m_bEnabled = false;
};
