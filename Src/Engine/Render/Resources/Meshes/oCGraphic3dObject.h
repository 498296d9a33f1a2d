#pragma once

#include "Engine/Render/Resources/Meshes/oCGeometry.h"

#include "Common/Kernel/Math/oCBox3.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oI3dGraphNode.h"

// A drawn object on a scene node: one geometry and its bounds. This holds
// what the manual mesh needs: the geometry (counted), the local box taken
// from the geometry's bounds and the mark that the bounds changed.
class oCGraphic3dObject : public oI3dGraphObject
{
public:
    ~oCGraphic3dObject() override { m_pGeometry.Release(); }

    // Replaces the drawn geometry (the new one referenced before the old one
    // is dropped), then UpdateLocalBounds.
    void SetGeometry(oCGeometry* a_pGeometry);
    oCGeometry* GetGeometry() const { return m_pGeometry.Get(); }
    // The local box from the geometry's bounds (empty without a geometry);
    // marks the bounds changed.
    void UpdateLocalBounds();

    oCTResourcePtr<oCGeometry> m_pGeometry;
    oCBox3 m_b3LocalBounds = oCBox3::Empty();
    bool m_bBoundsChanged = false;
};
