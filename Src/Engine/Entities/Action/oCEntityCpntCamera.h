#pragma once

#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCEntity.h"

#include <cstdint>

// The settings of a camera holder (class 0x1115BDBF, version 0, "Camera",
// filed under Camera): the lens of a camera object the component owns.
// Stored form (no member names), after the base part: near plane, far
// plane, field of view (degrees), aspect override (0: the viewport's), the
// orthographic flag.
class oCEntityCpntCameraSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCameraSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1115BDBF;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCameraSettings() = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    float m_fNearPlane = 1.0f;
    float m_fFarPlane = 100.0f;
    float m_fFieldOfView = 59.0f;
    float m_fAspectOverride = 0.0f;
    bool m_bOrthographic = false;
};

// The camera holder (class 0x1115BDC0): while active, every post-update
// (priority 92) hands the settings' lens to its camera object. Nothing is
// drawn for it.
class oCEntityCpntCamera : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCamera);

public:
    static constexpr std::uint32_t ClassId = 0x1115BDC0;
    static constexpr std::int32_t PostPriority = 92;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCamera(const oCEntityCpntCameraSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCCamera& GetCamera() { return m_oCamera; }
    void OnPostUpdate(const oSTime& a_rTime) override;

protected:
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCameraSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCameraSettings*>(m_pSettings);
    }
    void RefreshLens();

    oCCamera m_oCamera;
};
