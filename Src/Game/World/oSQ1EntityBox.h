#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"

class oCEntity;
class oIDebugDrawer;
class oISerializer;
class oCColor;

// The detection box of the detector and checkpoint-area components: a box
// of the settings in the entity's space, taken with the entity's transform
// at one moment. Rows 0 to 2 of the frame are the axes of the entity's
// orientation quaternion (x, y, z, w) as the quaternion gives them (not
// normalised), row 3 its position; the box is the settings box scaled by
// the entity's scale, component by component.
struct oSQ1EntityBox
{
    // The unit box about the origin, the default of the settings.
    static oCBox3 DefaultBox();
    // Six unnamed floats: minimum x, y, z, then maximum x, y, z.
    static bool SerializeBox(oISerializer& a_rSerializer, oCBox3& a_rBox);

    void Take(const oCEntity& a_rEntity, const oCBox3& a_rSettingsBox);
    // Along each axis, c = dot(row, p - origin) / |row|²; inside when the box
    // holds c on all three axes, bounds included. An axis of zero (or not a
    // finite) length holds nothing: such a frame has every point outside.
    bool Contains(const oCVec3& a_rPoint) const;
    // The box in the frame, with the drawer.
    void Draw(oIDebugDrawer& a_rDrawer, const oCColor& a_rColour) const;

    oCMatrix4 m_m4Frame;
    oCBox3 m_oBox = DefaultBox();
};
