#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oSPlaneSet.h"
#include "Engine/Scene/oIRenderCuller.h"

#include <cstdint>

class oCBox3;
class oCRenderOccluder;

// A window kept by an occluders culler: the volume seen through it from the
// eye, its separating plane (the quad's normal, through the centre of its
// world box) and the eye's side of that plane (1: on it or behind it).
struct oSOccluderWindow
{
    oSPlaneSet m_oVolume;
    oSPlane m_oPlane;
    std::uint32_t m_uEyeSide = 0;
};

// A culler that adds the occluders of its owner (GetOccluders) to the
// frustum. Each SetFromSource turns the occluders into plane sets seen from
// the eye and keeps a selection without redundancy: an ordinary quad whose
// box a kept set already hides is dropped, and one that hides a kept set's
// box removes that set; a window removes the sets whose boxes lie wholly
// outside it and is dropped when a set hides it; an ordinary quad wholly
// outside a window's volume is not used. The tests are then, in order: the
// frustum, the windows (a shape wholly on the far side of a window's plane
// and wholly outside its volume is invisible), the hiding sets (a shape a
// set contains is invisible).
//
// The filters drop occluders: the camera-culling one those without their
// camera-culling switch, the second one those without their second-use
// switch. Main thread; the tests only read.
class oIOccludersRenderCuller : public oIRenderCuller
{
    oMETA_CLASS_DECLARE(oIOccludersRenderCuller);

public:
    static constexpr std::uint32_t ClassId = 0x13A8F7F9;
    oMETA_CLASS_VIRTUALS()

    oIOccludersRenderCuller() = default;
    oIOccludersRenderCuller(const oIOccludersRenderCuller&) = default;
    ~oIOccludersRenderCuller() override = default;
    std::uint32_t GetClassHash() const { return ClassId; }

    // The view matrix, near and far are not used.
    void SetFromSource(const oCMatrix4& a_rView, const oSPlaneSet& a_rFrustum, const oCVec3& a_rEye, float a_fNear,
                       float a_fFar) override;
    bool IsBoxCulled(const oCBox3& a_rBox) const override;
    bool IsConeCulled(const oCVec3& a_rApex, const oCVec3& a_rAxis, float a_fLength, float a_fHalfAngle) const override;
    bool IsSphereCulled(const oCVec3& a_rCentre, float a_fRadius) const override;

    // The occluders to use (not owned).
    virtual const oCTVector<oCRenderOccluder*>& GetOccluders() = 0;

    const oCTVector<oSPlaneSet>& GetHidingSets() const { return m_vHidingSets; }
    const oCTVector<oSOccluderWindow>& GetWindows() const { return m_vWindows; }

    oSPlaneSet m_oFrustum;
    bool m_bCameraCullingFilter = false;
    bool m_bSecondFilter = false;

private:
    oCTVector<oSPlaneSet> m_vHidingSets;
    oCTVector<oSOccluderWindow> m_vWindows;
    // In step with the sets and the windows: their occluders' world boxes.
    oCTVector<const oCBox3*> m_vpHidingBoxes;
    oCTVector<const oCBox3*> m_vpWindowBoxes;
};
