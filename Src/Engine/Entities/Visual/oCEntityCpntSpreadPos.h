#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <cstdint>

class oCEntityCpntPathfindingProfile;

// How the positions of a spread lie (stored as a 32-bit integer; a value
// above 2 fails the read): at the spread locator, on an arc around its up
// axis, along its forward axis.
enum class oSEntityCpntSpreadShape : std::int32_t
{
    Point = 0,
    CircleUp = 1,
    LineAt = 2,
};

// How the directions of a spread point (a value above 3 fails the read):
// the direction locator's forward axis, away from its position, fanned in
// its horizontal plane, on a cone around its forward axis.
enum class oSEntityCpntSpreadDir : std::int32_t
{
    Fix = 0,
    Epicenter = 1,
    ArcAroundUp = 2,
    ConeAlongZ = 3,
};

// The settings of a spread position component (class 0x121BDCA1, version
// 4, "Spread Pos"). Stored form (no member names), after the base part: the
// count picker (Int 1), the shape, the spread locator, the radius picker
// (Float 1); from 4 the radius's random width (0); from 3 the arc angle
// (2 pi); from 4 its random width (0); the volume, its scale picker (1);
// from 2 the regular switch (true); the direction mode, the direction
// locator, the direction angle picker (degrees, 0), the random rotation
// widths (three floats), the random cone angle; the activated component's
// picker; from 1 the path-finding profile's picker. A member not stored
// keeps its default; files older than the base's auto-deactivate flag
// auto-deactivate.
class oCEntityCpntSpreadPosSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSpreadPosSettings);

public:
    static constexpr std::uint32_t ClassId = 0x121BDCA1;
    static constexpr std::uint16_t VersionMinor = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSpreadPosSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultAutoDeactivate() const override { return true; }

    oCEntityCpntValuePicker m_oCountPicker;
    oSEntityCpntSpreadShape m_eShape = oSEntityCpntSpreadShape::Point;
    oCEntity3dLocatorSettings m_oLocator;
    oCEntityCpntValuePicker m_oRadiusPicker;
    oCEntityCpntValuePicker m_oRadiusRandomPicker;
    oCEntityCpntValuePicker m_oArcAnglePicker;
    oCEntityCpntValuePicker m_oArcAngleRandomPicker;
    bool m_bRegular = true;
    // A sphere of radius 0 (no jitter); the box's half extents (1, 1, 1),
    // the other kinds' sizes 0.
    oSVolumeShape m_oVolume;
    oCEntityCpntValuePicker m_oVolumeScalePicker;
    oSEntityCpntSpreadDir m_eDirection = oSEntityCpntSpreadDir::Fix;
    oCEntity3dLocatorSettings m_oDirectionLocator;
    oCEntityCpntValuePicker m_oDirectionAnglePicker;
    oCVec3 m_v3RandomRotation;
    float m_fRandomConeAngle = 0.0f;
    oCEntityCpntPicker m_oActivatedCpnt;
    oCEntityCpntPicker m_oPathfindingProfile;

private:
    void SetPickerOwners();
};

// The runtime (class 0x121BDCF9). Each activation spreads the count's
// positions: for each, the position (Vec3, 0x121C103D) and the direction
// (Vec3, 0x121C104F) are published, then the activated component is asked
// to activate. With a path-finding profile whose mesh exists, each position
// is pulled back to the end of the path the entity can walk toward it (the
// entity's own position when there is none). Counts above 4,096 are cut
// there (with a log line). It joins no update phase.
class oCEntityCpntSpreadPos : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntSpreadPos);

public:
    static constexpr std::uint32_t ClassId = 0x121BDCF9;
    static constexpr std::uint32_t PositionOutputId = 0x121C103D;
    static constexpr std::uint32_t DirectionOutputId = 0x121C104F;
    static constexpr std::uint32_t PathFindersDebugFlagId = 0x10441E57;
    static constexpr std::int32_t MaxCount = 4096;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntSpreadPos(const oCEntityCpntSpreadPosSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntSpreadPos() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // Position and direction i of n for the spread and direction
    // transforms (rows X, Y, Z, then the position).
    void Spread(std::int32_t a_iIndex, std::int32_t a_iCount, const oCMatrix4& a_m4Spread,
                const oCMatrix4& a_m4Direction, oCVec3& a_rv3Position, oCVec3& a_rv3Direction) const;
    // The position pulled back onto where the entity can walk (see above).
    oCVec3 ProjectReachable(const oCVec3& a_v3Position);
    // A random point inside the volume: three draws of the state; a box,
    // a sphere, any other kind read as a cylinder.
    static oCVec3 SampleVolume(const oSVolumeShape& a_rVolume, std::uint32_t& a_ruState);
    // The state every spread position component draws from (initially 1,
    // never seeded again).
    static std::uint32_t& SharedState();

    const oCDetourRequest& GetRequest() const { return m_oRequest; }

    oCEntityCpntOutput m_oPositionOutput;
    oCEntityCpntOutput m_oDirectionOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

private:
    const oCEntityCpntSpreadPosSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntSpreadPosSettings*>(m_pSettings);
    }

    oCEntityCpntValueListener m_oCount;
    oCEntityCpntValueListener m_oRadius;
    oCEntityCpntValueListener m_oRadiusRandom;
    oCEntityCpntValueListener m_oArcAngle;
    oCEntityCpntValueListener m_oArcAngleRandom;
    oCEntityCpntValueListener m_oVolumeScale;
    oCEntityCpntValueListener m_oDirectionAngle;
    oCEntity3dLocator m_oLocator;
    oCEntity3dLocator m_oDirectionLocator;
    oIEntityCpnt* m_pActivated = nullptr;
    oCEntityCpntPathfindingProfile* m_pProfile = nullptr;
    oCDetourRequest m_oRequest;
    bool m_bAttached = false;
};
