#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

// The records the 3D gizmo accesses exchange with the gizmo front end. The
// front end owns and fills them; the accesses read only the fields below.

// What is being edited: the reflected object whose member the gizmo moves,
// and the handle word (which end of an angle arc: 0 the lower end, any other
// value the upper one). The position and rotation writers pass the handle
// word on as the last argument of the property setter.
struct oS3dAccessTarget
{
    void* m_pInstance = nullptr;
    std::uint32_t m_uHandle = 0;
};

// An oriented box: a transform (row vectors, translation in the last row)
// followed by an axis-aligned local box. Callers start from identity and six
// zeros; min above max on any axis is an empty box.
struct oSPickBox
{
    oCMatrix4 m_m4Transform;
    oCBox3 m_b3Box;

    oSPickBox() { m_m4Transform.SetIdentity(); }
};

// The world axes a gizmo may move or rotate along.
struct oSAxisMask
{
    bool m_bX = true;
    bool m_bY = true;
    bool m_bZ = true;
};

// A rectangle in viewport pixels.
struct oSPickRect
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};

// The front end's view: the view-projection matrix (row vectors) and the
// viewport size in pixels.
struct oSPickView
{
    oCMatrix4 m_m4ViewProjection;
    float m_fViewportWidth = 0.0f;
    float m_fViewportHeight = 0.0f;

    oSPickView() { m_m4ViewProjection.SetIdentity(); }
};

// How a gizmo is to be drawn: the front end's two state flags (its selection
// and highlight states) and the colour it draws in by default.
struct oS3dDrawState
{
    bool m_bFirst = false;
    bool m_bSecond = false;
    oCColor m_cDefault;
};
