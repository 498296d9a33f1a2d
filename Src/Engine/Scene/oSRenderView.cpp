/*
 * Derives a view's remaining matrices and its frustum planes from the view and projection
 * matrices.
 */
#include "Engine/Scene/oSRenderView.h"

oSRenderView::oSRenderView(const oCMatrix4& a_m4View, const oCMatrix4& a_m4Projection)
    : m_m4View(a_m4View), m_m4ViewCopy(a_m4View), m_m4Projection(a_m4Projection)
{
    m_m4ViewProjection.Multiply(a_m4Projection, a_m4View);
    // Needs the product computed just before.
    m_oPlanes.FromMatrix(m_m4ViewProjection);
    m_m4InverseView.Invert(a_m4View);
    m_m4Camera = m_m4InverseView;
}
