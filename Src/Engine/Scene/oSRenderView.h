#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSPlaneSet.h"

#include <cstdint>

// What a render layer knows of the view it draws: the frustum planes of the
// view-projection matrix, the view (kept twice), the camera matrix and the
// inverse view (both the view's inverse), the projection and the
// view-projection (the view applied first). The colour, the two distances and
// the flags are the render layers' own; they start as below.
struct oSRenderView
{
    oSRenderView(const oCMatrix4& a_m4View, const oCMatrix4& a_m4Projection);

    oSPlaneSet m_oPlanes;
    oCMatrix4 m_m4View;
    oCMatrix4 m_m4Camera;
    oCMatrix4 m_m4ViewCopy;
    oCMatrix4 m_m4Projection;
    oCMatrix4 m_m4ViewProjection;
    oCMatrix4 m_m4InverseView;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFirstDistance = 200.0f;
    float m_fSecondDistance = 400.0f;
    bool m_bFlag = false;
    std::uint32_t m_uWord = 0;
    bool m_abFlags[3] = {true, true, true};
    std::uint32_t m_auWords[2] = {0, 0};
};
