#pragma once

#include "Engine/Entities/Perception/oCGpnBestTraversers.h"
#include "Engine/Entities/Perception/oCGpnShapeTraversers.h"
#include "Engine/Entities/Perception/oIEntityGpnTraverser.h"

#include <cstdint>

// The six kinds of entity GPN traversers: each stored kind (after the base
// part, its pickers in the order given; angles are full angles in radians)
// and its runtime, which runs one engine traverser. Each stored kind also
// reads the older class name given.

// Around a position (class 0x1099949A, 1.0, "Gpn Around Position
// Traverser"; old "oCGpnDetectorAroundPositionTraverserSettings"): minimum
// and maximum radius (Float 0).
class oCEntityGpnAroundPositionTraverserSettings : public oIEntityGpnTraverserSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnAroundPositionTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1099949A;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnAroundPositionTraverserSettings();
    oCEntityGpnAroundPositionTraverserSettings(const oCEntityGpnAroundPositionTraverserSettings& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIEntityGpnTraverser* CreateTraverser(oCEntity* a_pEntity,
                                          const oCEntityGpnTraverserCommonSettings* a_pCommon) const override;
    std::uint32_t GetKindPickerCount() const override { return 2; }
    oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) override;

    oCEntityCpntValuePicker m_oMinRadius;
    oCEntityCpntValuePicker m_oMaxRadius;
};

// In a cone along the origin's Z axis (class 0x109A089D, 1.1, "Gpn In Cone
// Traverser"; old "oCGpnDetectorInConeTraverserSettings"): minimum and
// maximum distance, angle (Float 0). A 1.0 file carries a facing after the
// pickers.
class oCEntityGpnInConeTraverserSettings : public oIEntityGpnTraverserSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnInConeTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x109A089D;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnInConeTraverserSettings();
    oCEntityGpnInConeTraverserSettings(const oCEntityGpnInConeTraverserSettings& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIEntityGpnTraverser* CreateTraverser(oCEntity* a_pEntity,
                                          const oCEntityGpnTraverserCommonSettings* a_pCommon) const override;
    std::uint32_t GetKindPickerCount() const override { return 3; }
    oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) override;

    oCEntityCpntValuePicker m_oMinDistance;
    oCEntityCpntValuePicker m_oMaxDistance;
    oCEntityCpntValuePicker m_oAngle;
};

// Along a band ahead of the origin (class 0x109A0FB6, 1.1, "Gpn In Line
// Traverser"; old "oCGpnDetectorInLineTraverserSettings"): width and length
// (Float 0). A 1.0 file carries a facing after the pickers.
class oCEntityGpnInLineTraverserSettings : public oIEntityGpnTraverserSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnInLineTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x109A0FB6;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnInLineTraverserSettings();
    oCEntityGpnInLineTraverserSettings(const oCEntityGpnInLineTraverserSettings& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIEntityGpnTraverser* CreateTraverser(oCEntity* a_pEntity,
                                          const oCEntityGpnTraverserCommonSettings* a_pCommon) const override;
    std::uint32_t GetKindPickerCount() const override { return 2; }
    oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) override;

    oCEntityCpntValuePicker m_oWidth;
    oCEntityCpntValuePicker m_oLength;
};

// In a box that follows the origin's yaw and pitch (class 0x11EA09DB, 1.1,
// "Gpn Detector In Box Traverser"; old "oCGpnDetectorInBoxTraverserSettings"):
// the three half sizes (Float 0.5). A 1.0 file carries a facing after the
// pickers.
class oCEntityGpnInBoxTraverserSettings : public oIEntityGpnTraverserSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnInBoxTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11EA09DB;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnInBoxTraverserSettings();
    oCEntityGpnInBoxTraverserSettings(const oCEntityGpnInBoxTraverserSettings& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIEntityGpnTraverser* CreateTraverser(oCEntity* a_pEntity,
                                          const oCEntityGpnTraverserCommonSettings* a_pCommon) const override;
    std::uint32_t GetKindPickerCount() const override { return 3; }
    oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) override;

    oCEntityCpntValuePicker m_oHalfSizeX;
    oCEntityCpntValuePicker m_oHalfSizeY;
    oCEntityCpntValuePicker m_oHalfSizeZ;

protected:
    bool HasFloatPickers() const override { return false; }
};

// The closest node (class 0x109A144E, 1.0, "Gpn Detector Closest
// Traverser"; old "oCGpnDetectorClosestTraverserSettings"): maximum
// distance (Float 0).
class oCEntityGpnClosestTraverserSettings : public oIEntityGpnTraverserSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnClosestTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x109A144E;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnClosestTraverserSettings();
    oCEntityGpnClosestTraverserSettings(const oCEntityGpnClosestTraverserSettings& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIEntityGpnTraverser* CreateTraverser(oCEntity* a_pEntity,
                                          const oCEntityGpnTraverserCommonSettings* a_pCommon) const override;
    std::uint32_t GetKindPickerCount() const override { return 1; }
    oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) override;

    oCEntityCpntValuePicker m_oMaxDistance;
};

// The node that best faces the origin's facing (class 0x109A144D, 1.1,
// "Gpn Detector Best Facing Traverser"; old
// "oCGpnDetectorFacingTraverserSettings"): maximum distance and angle
// (Float 0), then the angle and distance weights (floats, 1). A 1.0 file
// carries a facing between the pickers and the weights.
class oCEntityGpnBestFacingTraverserSettings : public oIEntityGpnTraverserSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnBestFacingTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x109A144D;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnBestFacingTraverserSettings();
    oCEntityGpnBestFacingTraverserSettings(const oCEntityGpnBestFacingTraverserSettings& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIEntityGpnTraverser* CreateTraverser(oCEntity* a_pEntity,
                                          const oCEntityGpnTraverserCommonSettings* a_pCommon) const override;
    std::uint32_t GetKindPickerCount() const override { return 2; }
    oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) override;

    oCEntityCpntValuePicker m_oMaxDistance;
    oCEntityCpntValuePicker m_oAngle;
    float m_fAngleWeight = 1.0f;
    float m_fDistanceWeight = 1.0f;
};

// --- runtimes ----------------------------------------------------------------

// Inner radius = minimum, outer = maximum radius. Draws a red inner circle
// when the minimum is above 0, then the outer circle.
class oCEntityGpnAroundPositionTraverser : public oIEntityGpnTraverser
{
public:
    oCEntityGpnAroundPositionTraverser() : oIEntityGpnTraverser(new oCGpnAroundPosTraverser()) {}
    bool Prepare() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                   float a_fOffsetZ) override;
};

// The cone frame is the origin transform; half angle = angle / 2.
class oCEntityGpnInConeTraverser : public oIEntityGpnTraverser
{
public:
    oCEntityGpnInConeTraverser() : oIEntityGpnTraverser(new oCGpnInConeTraverser()) {}
    bool Prepare() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                   float a_fOffsetZ) override;
};

// The band from the origin to origin + facing x length (the facing not
// normalised).
class oCEntityGpnInLineTraverser : public oIEntityGpnTraverser
{
public:
    oCEntityGpnInLineTraverser() : oIEntityGpnTraverser(new oCGpnInLineTraverser()) {}
    bool Prepare() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                   float a_fOffsetZ) override;
};

// A box of rows R = normalise(up x facing), U = facing x R, facing; a
// facing within 0.999 of vertical forms no box (Prepare is false and the
// engine traverser keeps its previous box).
class oCEntityGpnInBoxTraverser : public oIEntityGpnTraverser
{
public:
    static constexpr double VerticalLimit = 0.9989999999525025;
    oCEntityGpnInBoxTraverser() : oIEntityGpnTraverser(new oCGpnInExtentTraverser()) {}
    bool Prepare() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                   float a_fOffsetZ) override;
};

class oCEntityGpnClosestTraverser : public oIEntityGpnTraverser
{
public:
    oCEntityGpnClosestTraverser() : oIEntityGpnTraverser(new oCClosestGpnTraverser()) {}
    bool Prepare() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                   float a_fOffsetZ) override;
};

// Also draws, with a distance weight, the iso-score curve: where a node
// scores as one straight ahead at the maximum distance.
class oCEntityGpnBestFacingTraverser : public oIEntityGpnTraverser
{
public:
    oCEntityGpnBestFacingTraverser() : oIEntityGpnTraverser(new oCBestFacingGpnTraverser()) {}
    bool Prepare() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                   float a_fOffsetZ) override;
};
