#pragma once

#include "Kernel/Math/oCColor.h"

// One textured, coloured rectangle of 2D drawing, in window pixels (y grows
// downwards) with normalised texture coordinates. The unit of the 2D render
// module's batches, of the text layout's glyphs and of the render module's
// textured quad.
//
// A default quad shows the whole texture upright: texture corners (0, 0),
// (1, 0), (1, 1), (0, 1) for top-left, top-right, bottom-right, bottom-left,
// an empty rectangle at the origin and opaque white.
struct oS2dQuad
{
    // u, v of the top-left, top-right, bottom-right and bottom-left corners.
    float m_afUv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
    oCColor m_cColor;

    // Texture corners of an upright source rectangle (u0, v0) - (u1, v1).
    void SetUvRect(float a_fU0, float a_fV0, float a_fU1, float a_fV1)
    {
        m_afUv[0] = a_fU0;
        m_afUv[1] = a_fV0;
        m_afUv[2] = a_fU1;
        m_afUv[3] = a_fV0;
        m_afUv[4] = a_fU1;
        m_afUv[5] = a_fV1;
        m_afUv[6] = a_fU0;
        m_afUv[7] = a_fV1;
    }
    void SetRect(float a_fLeft, float a_fTop, float a_fRight, float a_fBottom)
    {
        m_fLeft = a_fLeft;
        m_fTop = a_fTop;
        m_fRight = a_fRight;
        m_fBottom = a_fBottom;
    }
};
