#pragma once

#include "Engine/Camera/oCFogSettings.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oSPlaneSet.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

// A view-projection and its inverse with the viewport's size.
struct oSViewProjectionInfo
{
    oCMatrix4 m_m4ViewProjection;
    oCMatrix4 m_m4InverseViewProjection;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    float m_fInverseWidth = 0.0f;
    float m_fInverseHeight = 0.0f;
};

// A view-projection and its inverse.
struct oSViewProjectionPair
{
    oCMatrix4 m_m4ViewProjection;
    oCMatrix4 m_m4Inverse;
};

// Where a view looks from and how it projects: eye, target, up, vertical
// field of view in degrees, clip distances, an optional orthographic mode,
// an optional explicit world-to-view matrix and an aspect override (0: the
// viewport's width over height). A plain value, copied freely.
//
// Matrices share oCMatrix4's storage (translation in elements 12-14). Read
// as columns, a point maps to M (p, 1) and the view-projection is P V; the
// world is right-handed, y up by default, and the camera looks along its
// negative z axis. The perspective maps view depths -near..-far to clip
// depths -1..1, the orthographic projection to 0..1.
//
// A viewport of height 0 with no aspect override (a minimised window) uses
// the aspect 1.
class oCCamera
{
    oMETA_CLASS_DECLARE(oCCamera);

public:
    static constexpr std::uint32_t ClassId = 5775;
    static void RegisterMembers(oCMetaClass*) {}

    oCCamera() = default;
    oCCamera(const oCCamera&) = default;
    oCCamera& operator=(const oCCamera&) = default;
    virtual ~oCCamera() = default;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassHash() const { return ClassId; }

    // A camera with the defaults on the aligned heap (free it with oAlignedFree
    // after destroying it).
    static oCCamera* Create();

    // Each clears the explicit view matrix; the position keeps the target
    // distance, the target sets it to |eye - target| (at least 1e-7).
    void SetPosition(const oCVec3& a_v3Position);
    void SetTarget(const oCVec3& a_v3Target);
    void SetUp(const oCVec3& a_v3Up);
    void SetFieldOfView(float a_fDegrees) { m_fFieldOfView = a_fDegrees; }
    void SetNear(float a_fNear) { m_fNear = a_fNear; }
    void SetFar(float a_fFar) { m_fFar = a_fFar; }
    // SetPosition then SetTarget.
    void SetPositionTarget(const oCVec3& a_v3Position, const oCVec3& a_v3Target);
    // Copies the position, target, distance and lens (field of view, near,
    // far), not the free-camera controller's start values.
    void CopySettings(const oCCamera& a_rSource);

    // Camera space to world space; writes the computed up (its y column).
    void GetPlacementMatrix(oCMatrix4& a_rOut) const;
    // World to camera space.
    void GetWorldToViewMatrix(oCMatrix4& a_rOut) const;
    // With a_bUseLimitedFar and limit far both set, the far distance is
    // min(limited far, far).
    void GetProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut, bool a_bUseLimitedFar = false) const;
    void GetInverseProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut) const;
    // Projection (never the limited far) times world-to-view.
    void GetViewProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut) const;
    void GetInverseViewProjection(const oCUInt2& a_rViewport, oCMatrix4& a_rOut) const;
    // False when the view-projection cannot be inverted.
    bool GetViewProjectionPair(const oCUInt2& a_rViewport, oSViewProjectionPair& a_rOut) const;
    // False, with the four sizes unwritten, when it cannot be inverted.
    bool GetViewProjectionInfo(oSViewProjectionInfo& a_rOut, const oCUInt2& a_rViewport) const;
    // The six planes of the view-projection, normals outwards.
    void GetFrustum(const oCUInt2& a_rViewport, oSPlaneSet& a_rOut) const;
    // The unit left direction of the view (from the up, or from the computed
    // up when the up is parallel to the view); (1, 0, 0) when undefined.
    void GetLeft(oCVec3& a_rOut) const;
    void GetHorizontalLeft(oCVec3& a_rOut) const;
    void GetHorizontalForward(oCVec3& a_rOut) const;
    // The up vector of a view along a_v3Direction rolled by a_fRoll radians:
    // the world up (0, 1, 0) turned about the direction (normalised first),
    // counter-clockwise seen from behind the eye. The world up itself for a
    // roll of 0, a non-finite roll or a direction shorter than 1e-7.
    static oCVec3 GetRollUp(const oCVec3& a_v3Direction, float a_fRoll);

    // The view-projection for a screen of that size in pixels (floats).
    oCMatrix4 GetViewProjection(float a_fScreenWidth, float a_fScreenHeight) const;
    // The aspect for a viewport: the override, else width / height; 1 when
    // a side is 0 (a minimised window) or the quotient is not a finite
    // positive number, so every matrix made from it stays finite.
    float GetAspect(float a_fWidth, float a_fHeight) const;

    oCVec3 m_v3Target{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3Position{10.0f, 10.0f, 10.0f};
    oCVec3 m_v3Up{0.0f, 1.0f, 0.0f};
    // The y axis of the last placement computed: a cache read by GetLeft.
    mutable oCVec3 m_v3ComputedUp{0.0f, 0.0f, 0.0f};
    float m_fTargetDistance = 1.0f;
    float m_fFieldOfView = 70.0f; // vertical, degrees
    float m_fNear = 0.1f;
    float m_fFar = 5000.0f;
    // Fog carried with the camera; its far is the limited far that the
    // projections asking for it use while it is enabled.
    oCFogSettings m_oFog;
    // Filled by the cube capture of the render pipeline; not read here.
    float m_afCapture[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    oCMatrix4 m_m4View;
    bool m_bUseViewMatrix = false;
    bool m_bOrthographic = false;
    float m_fOrthographicHeight = 50.0f;
    float m_fAspect = 0.0f;
    // The free-camera controller's start position and target.
    oCVec3 m_v3ControllerStartPosition{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3ControllerStartTarget{0.0f, 0.0f, 0.0f};

private:
    void ViewProjectionFor(float a_fWidth, float a_fHeight, oCMatrix4& a_rOut) const;
    // The unit direction from the eye to the target, (0, 0, 1) when they
    // are nearer than the square root of 1e-7; false, leaving the difference
    // (zero), when the eye is exactly on the target.
    bool GetForward(oCVec3& a_rOut) const;
    void ProjectionFor(float a_fWidth, float a_fHeight, oCMatrix4& a_rOut, bool a_bUseLimitedFar) const;
    // cos(h) / sin(h) for h = half the field of view in radians, as
    // oCMatrix4::SetPerspective computes it; kept for the field of view it
    // was computed for (compared bit for bit), as the lens rarely changes
    // between the frames' projections.
    float HalfFovCotangent() const;

    mutable float m_fCotangentFov = 0.0f;
    mutable float m_fCotangent = 0.0f;
    mutable bool m_bCotangentKnown = false;
    void InverseProjectionFor(float a_fWidth, float a_fHeight, oCMatrix4& a_rOut) const;
};
