#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oCBox3;
class oCMatrix4;
class oCVec3;
struct oSPlaneSet;

// Decides what a view certainly does not see. Every test answers true when
// the volume is certainly invisible (culled); false means "maybe visible".
// Views and shadow layers hold one made by their pipeline and set it from
// their camera each frame; cullers are filled and read on the rendering
// thread only.
class oIRenderCuller
{
    oMETA_CLASS_DECLARE(oIRenderCuller);

public:
    static constexpr uint32_t ClassId = 0x135B35C2;

    virtual ~oIRenderCuller() = default;
    uint32_t GetClassHash() const { return ClassId; }
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassId() const { return StaticClassId; }

    // The camera of the frame: world-to-view matrix, frustum planes (outward
    // normals), eye position, near and far distances.
    virtual void SetFromSource(const oCMatrix4& a_rView, const oSPlaneSet& a_rFrustum, const oCVec3& a_rEye, float a_fNear,
                               float a_fFar) = 0;
    // True when the world box is certainly invisible.
    virtual bool IsBoxCulled(const oCBox3& a_rBox) const = 0;
    // The cone from the apex along a unit axis, of that length and half angle
    // (radians).
    virtual bool IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength, float a_fHalfAngle) const = 0;
    virtual bool IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const = 0;
};
