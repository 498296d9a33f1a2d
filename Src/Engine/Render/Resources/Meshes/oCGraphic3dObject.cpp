#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"

void oCGraphic3dObject::SetGeometry(oCGeometry* a_pGeometry)
{
    m_pGeometry.Assign(a_pGeometry);
    UpdateLocalBounds();
}

void oCGraphic3dObject::UpdateLocalBounds()
{
    m_b3LocalBounds = m_pGeometry ? m_pGeometry->m_b3Bounds : oCBox3::Empty();
    m_bBoundsChanged = true;
}
