#pragma once

#include "Engine/Scene/oIRenderCuller.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oSPlaneSet.h"

// The render cullers. The box tests choose one corner per plane (the one of
// smallest projection to cull, of largest projection to hide) instead of
// testing eight corners.

// Culls against the camera's frustum planes. A frustum test culls when one
// plane has the whole volume in front of it: a sphere farther than its radius,
// a box's nearest corner more than 0.001 in front, a cone whose apex and base
// disc are both in front. An empty plane set culls nothing.
class oCFrustumRenderCuller : public oIRenderCuller
{
public:
    void SetFromSource(const oCMatrix4& a_rView, const oSPlaneSet& a_rFrustum, const oCVec3& a_rEye, float a_fNear,
                       float a_fFar) override;
    bool IsBoxCulled(const oCBox3& a_rBox) const override;
    bool IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength, float a_fHalfAngle) const override;
    bool IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const override;

    oSPlaneSet m_oPlanes;
};

// What a plane-set culler hands its fill delegate when it is set from a camera.
struct oSRenderCullerSource
{
    const oCMatrix4* m_pView;
    const oSPlaneSet* m_pFrustum;
    oCVec3 m_v3Eye;
    float m_fNear;
    float m_fFar;
};

// A frustum culler that also hides what lies wholly inside one of its
// occluder plane sets (the volumes behind occluders). Its delegate, called
// after the frustum is copied, refills the occluder sets; without one the
// culler is a frustum culler. An occluder set of count 0 hides everything.
class oCPlanesetsRenderCuller : public oCFrustumRenderCuller
{
public:
    using FillFunction = void (*)(void* a_pObject, oCPlanesetsRenderCuller& a_rCuller, const oSRenderCullerSource& a_rSource);

    void SetFromSource(const oCMatrix4& a_rView, const oSPlaneSet& a_rFrustum, const oCVec3& a_rEye, float a_fNear,
                       float a_fFar) override;
    bool IsBoxCulled(const oCBox3& a_rBox) const override;
    bool IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength, float a_fHalfAngle) const override;
    bool IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const override;

    oCTVector<oSPlaneSet> m_vOccluders;
    // Called when the object or the function is set.
    void* m_pFillObject = nullptr;
    FillFunction m_pFillFunction = nullptr;
};

// Culls what does not meet a sphere; the owner sets the centre and radius.
// The camera is ignored.
class oCSphereRenderCuller : public oIRenderCuller
{
public:
    void SetFromSource(const oCMatrix4&, const oSPlaneSet&, const oCVec3&, float, float) override {}
    bool IsBoxCulled(const oCBox3& a_rBox) const override;
    bool IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength, float a_fHalfAngle) const override;
    bool IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const override;

    oCVec3 m_v3Centre;
    float m_fRadius = 0.0f;
};

// Culls what does not meet a cone; the owner sets the cone. Cones are never
// culled. A box is first tested against the sphere through the apex and the
// base rim, then its own bounding sphere against the cone.
class oCConeRenderCuller : public oIRenderCuller
{
public:
    void SetFromSource(const oCMatrix4&, const oSPlaneSet&, const oCVec3&, float, float) override {}
    bool IsBoxCulled(const oCBox3& a_rBox) const override;
    bool IsConeCulled(const oCVec3&, const oCVec3&, float, float) const override { return false; }
    bool IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const override;

    oCCone m_oCone;
};
