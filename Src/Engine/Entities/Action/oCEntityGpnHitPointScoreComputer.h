#pragma once

#include "Engine/Entities/Perception/oIEntityGpnScoreComputer.h"

#include <cstdint>

// The stored hit-point score (class 0x12645D92, "Hit Point Score
// Computer", 1.0): the weight, then the ratio that scores 1 (Float 1) and
// the one that scores 0 (Float 0).
class oCEntityGpnHitPointScoreComputerSettings : public oIEntityGpnScoreComputerSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnHitPointScoreComputerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12645D92;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnHitPointScoreComputerSettings();
    oCEntityGpnHitPointScoreComputerSettings(const oCEntityGpnHitPointScoreComputerSettings& a_rOther)
        : oIEntityGpnScoreComputerSettings(a_rOther), m_oFullScoreRatio(a_rOther.m_oFullScoreRatio),
          m_oZeroScoreRatio(a_rOther.m_oZeroScoreRatio)
    {
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    void SetOwner(oIEntityCpntSettings* a_pOwner) override;
    void ResolveRefs() override;
    void ReleaseRefs() override;
    oIEntityGpnScoreComputer* CreateScoreComputer(oCEntity* a_pEntity) const override;

    oCEntityCpntValuePicker m_oFullScoreRatio;
    oCEntityCpntValuePicker m_oZeroScoreRatio;
};

// Scores a candidate by its entity's hit-point ratio r: (r - B) / (A - B)
// held in [0, 1], A the full-score and B the zero-score ratio; 0 when the
// two are within 1e-7 of each other or the entity has no active hit-point
// component.
class oCEntityGpnHitPointScoreComputer : public oIEntityGpnScoreComputer
{
public:
    ~oCEntityGpnHitPointScoreComputer() override { Unbind(); }

    void Bind(oCEntity* a_pEntity, const oIEntityGpnScoreComputerSettings* a_pSettings) override;
    void Unbind() override;
    float ComputeScore(oCEntityCpntGpn* a_pCandidate) override;

private:
    oCEntityCpntValueListener m_oFullListener;
    oCEntityCpntValueListener m_oZeroListener;
};
