#pragma once

#include "Engine/Entities/Perception/oIEntityGpnScoreComputer.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"

#include <cstdint>

// The stored distance score (class 0x1254E410, "Gpn Distance Score
// Computer", 1.0): the weight, the full-score distance (Float 10), the
// zero-score distance (Float 0), then the locator distances are measured
// from.
class oCEntityGpnDistanceScoreComputerSettings : public oIEntityGpnScoreComputerSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnDistanceScoreComputerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1254E410;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnDistanceScoreComputerSettings();
    oCEntityGpnDistanceScoreComputerSettings(const oCEntityGpnDistanceScoreComputerSettings& a_rOther)
        : oIEntityGpnScoreComputerSettings(a_rOther), m_oFullScoreDistance(a_rOther.m_oFullScoreDistance),
          m_oZeroScoreDistance(a_rOther.m_oZeroScoreDistance), m_oLocator(a_rOther.m_oLocator)
    {
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    void SetOwner(oIEntityCpntSettings* a_pOwner) override;
    void ResolveRefs() override;
    void ReleaseRefs() override;
    oIEntityGpnScoreComputer* CreateScoreComputer(oCEntity* a_pEntity) const override;

    oCEntityCpntValuePicker m_oFullScoreDistance;
    oCEntityCpntValuePicker m_oZeroScoreDistance;
    oCEntity3dLocatorSettings m_oLocator;
};

// Scores by the horizontal distance d from the origin captured by the last
// Prepare: (d - B) / (A - B) clamped to [0, 1] with A the full-score and B
// the zero-score distance; 0 when the two are within 1e-7 of each other.
class oCEntityGpnDistanceScoreComputer : public oIEntityGpnScoreComputer
{
public:
    ~oCEntityGpnDistanceScoreComputer() override { Unbind(); }

    void Bind(oCEntity* a_pEntity, const oIEntityGpnScoreComputerSettings* a_pSettings) override;
    void Unbind() override;
    void Prepare() override;
    float ComputeScore(oCEntityCpntGpn* a_pCandidate) override;

    const oCVec3& GetOrigin() const { return m_v3Origin; }

private:
    oCEntityCpntValueListener m_oFullScoreListener;
    oCEntityCpntValueListener m_oZeroScoreListener;
    oCEntity3dLocator m_oLocator;
    oCVec3 m_v3Origin{0.0f, 0.0f, 0.0f};
};
