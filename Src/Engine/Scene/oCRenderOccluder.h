#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec2.h"

// What an occluders culler reads of one occluder: a rectangle of the half
// sizes along the matrix's x and y rows (row 2 its normal, row 3 its centre)
// with its world box. A reversed one is a window: behind it only what is
// seen through it is visible. The two switches say which cullers use it
// (camera views, and the second kind).
class oCRenderOccluder
{
public:
    virtual ~oCRenderOccluder() = default;

    oCVec2 m_v2HalfSize;
    oCBox3 m_b3World;
    oCMatrix4 m_m4World;
    bool m_bReversed = false;
    bool m_bCameraCulling = false;
    bool m_bSecondUse = false;
};
