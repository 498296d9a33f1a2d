#pragma once

class oCBox3;

// Decides what a view certainly does not see. Tests answer true when the
// volume is certainly invisible (culled).
class oIRenderCuller
{
public:
    virtual ~oIRenderCuller() = default;
    // True when the world box is certainly invisible.
    virtual bool IsBoxCulled(const oCBox3& a_rBox) const = 0;
};
