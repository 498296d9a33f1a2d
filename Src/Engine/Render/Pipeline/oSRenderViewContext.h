#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Math/oSPlaneSet.h"

#include <cstdint>

// The per-view data every pass of a layer shares and the render module reads
// while it draws the pass's items: the frustum of the view-projection, the
// view, camera (inverse view), projection and view-projection matrices, the
// fog and what the layer turns on. The owning layer fills it before each
// frame's collection and copies it into its passes.
//
// Matrices are read as columns (a point maps to M (p, 1)): the view-projection
// is projection times view, and the camera matrix holds the camera's axes in
// elements 0-2, 4-6, 8-10 and its position in 12-14.
struct oSRenderViewContext
{
    // Six planes, normals outwards: inside is n . p <= d.
    oSPlaneSet m_oFrustum;
    oCMatrix4 m_m4View;
    oCMatrix4 m_m4Camera;
    oCMatrix4 m_m4ViewAgain;
    oCMatrix4 m_m4Projection;
    oCMatrix4 m_m4ViewProj;
    oCMatrix4 m_m4InverseView;
    oCVec4 m_v4FogColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFogStart = 200.0f;
    float m_fFogEnd = 400.0f;
    bool m_bFogEnabled = false;
    // Copied from the layer's user flag: non-zero selects the first user
    // flag of every item's shader variant.
    std::int32_t m_iUserFlag = 0;
    bool m_bLightsEnabled = false;
    // The draw loop binds the material again after an item whose override
    // uploaded parameters of its own.
    bool m_bReuseOverride = false;
    bool m_bContextByte = false;
    std::uint32_t m_auWords[2] = {0, 0};

    // What the render module reads beside: the view's size in pixels (the
    // viewport of a layer it begins) and whether items' own parameter sets
    // are uploaded with each object.
    std::int32_t m_iWidth = 0;
    std::int32_t m_iHeight = 0;
    bool m_bPerItemParams = false;

    // The matrices of a view and projection, the derived camera, inverse
    // view and view-projection, the six frustum planes of the
    // view-projection (normalised; a plane of zero normal stays zero), user
    // flag 0 and the three switches on. A view that cannot be inverted
    // leaves the camera and inverse view at identity.
    void Build(const oCMatrix4& a_rm4View, const oCMatrix4& a_rm4Projection);
    // The eye: the camera matrix's translation.
    oCVec3 GetCameraPosition() const { return oCVec3(m_m4Camera[12], m_m4Camera[13], m_m4Camera[14]); }
};

// The six frustum planes (left, right, top, bottom, near, far) of a
// view-projection read as columns, each normalised, count 6.
void oBuildFrustumPlanes(const oCMatrix4& a_rm4ViewProj, oSPlaneSet& a_rOut);
