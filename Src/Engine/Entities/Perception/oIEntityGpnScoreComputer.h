#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntity;
class oCEntityCpntGpn;
class oIEntityCpntSettings;
class oIEntityGpnScoreComputer;

// The stored part of a rating of the candidates of a GPN target computer
// (class 0x1254DF82, "Gpn Score Computer", 1.0, abstract): the weight
// picker (Float 1.0) that multiplies the score.
class oIEntityGpnScoreComputerSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEntityGpnScoreComputerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1254DF82;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityGpnScoreComputerSettings() { m_oWeight.m_oDefaultValue.SetFloat(1.0f); }
    oIEntityGpnScoreComputerSettings(const oIEntityGpnScoreComputerSettings& a_rOther)
        : oISerializable(), m_oWeight(a_rOther.m_oWeight)
    {
    }
    oIEntityGpnScoreComputerSettings& operator=(const oIEntityGpnScoreComputerSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    virtual void SetOwner(oIEntityCpntSettings* a_pOwner);
    virtual void ResolveRefs();
    virtual void ReleaseRefs();
    // A new runtime score computer bound to the entity; the caller owns it
    // (Unbind, then delete).
    virtual oIEntityGpnScoreComputer* CreateScoreComputer(oCEntity* a_pEntity) const = 0;

    oCEntityCpntValuePicker m_oWeight;
};
oCONTAINER_OBJECT_POINTER(oIEntityGpnScoreComputerSettings);

// A score computer bound to one spawned entity.
class oIEntityGpnScoreComputer
{
public:
    oIEntityGpnScoreComputer() = default;
    oIEntityGpnScoreComputer(const oIEntityGpnScoreComputer&) = delete;
    oIEntityGpnScoreComputer& operator=(const oIEntityGpnScoreComputer&) = delete;
    virtual ~oIEntityGpnScoreComputer() { m_oWeightListener.Unbind(); }

    virtual void Bind(oCEntity* a_pEntity, const oIEntityGpnScoreComputerSettings* a_pSettings);
    virtual void Unbind() { m_oWeightListener.Unbind(); }
    // Once before a series of ComputeScore calls.
    virtual void Prepare() {}
    virtual float ComputeScore(oCEntityCpntGpn* a_pCandidate) = 0;

    float GetWeight() const { return m_oWeightListener.GetFloat(); }
    float ComputeWeightedScore(oCEntityCpntGpn* a_pCandidate) { return ComputeScore(a_pCandidate) * GetWeight(); }

protected:
    oCEntity* m_pEntity = nullptr;
    const oIEntityGpnScoreComputerSettings* m_pSettings = nullptr;
    oCEntityCpntValueListener m_oWeightListener;
};
