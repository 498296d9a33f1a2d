#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Navigation/oCDetourCrowd.h"
#include "Engine/Navigation/oCDetourCrowdAgentSettings.h"

#include <cstdint>

// The settings of a crowd agent (class 0x7C0D0A01, "Korvel1 Crowd Agent",
// version 1.0): the target the agent is sent to (Vec3 picker) and the
// parameters the scene's crowd moves it with (radius, speed, acceleration
// and the rest, an embedded crowd-agent settings record).
//
// Stored form, after the base part: the target picker, then the agent
// settings (embedded).
class oCQ1EntityCpntCrowdAgentSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntCrowdAgentSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7C0D0A01;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1EntityCpntCrowdAgentSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntValuePicker m_oTargetPicker;
    oCDetourCrowdAgentSettings m_oAgent;
};

// The crowd agent (class 0x7C0D0A02): the entity's place in the crowd of
// its scene's main navigation mesh (the crowd the scene's single-tile mesh
// object drives). While active, each pre-update (priority 1000) joins the
// crowd at the entity's position when it is not in it (a crowd made anew,
// or none before) and sends the agent to the target whenever the target
// moved more than RetargetDistance since it was last sent; each step
// (1000) gives the steering toward the agent on 0x7C0D0A10, in the go-to
// steering's units ((desired - entity velocity) / the agent's top speed),
// where the desired velocity is the agent's own plus a pull back onto the
// agent's place, so that a locomotion that follows it keeps the entity with
// the agent as the crowd walks it round obstacles and the other agents.
// Deactivation leaves the crowd. Main thread only.
class oCQ1EntityCpntCrowdAgent : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCQ1EntityCpntCrowdAgent);

public:
    static constexpr std::uint32_t ClassId = 0x7C0D0A02;
    static constexpr std::uint32_t SteeringOutputId = 0x7C0D0A10;
    static constexpr std::uint32_t InCrowdOutputId = 0x7C0D0A11;
    static constexpr std::int32_t PhasePriority = 1000;
    static constexpr float RetargetDistance = 0.25f;
    // How fast the entity is pulled onto its agent's place (per second).
    static constexpr float PullRate = 2.0f;

    oMETA_CLASS_VIRTUALS()

        explicit oCQ1EntityCpntCrowdAgent(const oCQ1EntityCpntCrowdAgentSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCQ1EntityCpntCrowdAgent() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnPreUpdate(const oSTime& a_rTime) override;
    void OnStepUpdate(const oSTime& a_rTime) override;

    // The crowd the agent is in and its record there; null when it is in
    // none (not active, no crowd in the scene, or the crowd refused it).
    oCDetourCrowd* GetCrowd() const { return m_oHandle.m_pCrowd; }
    const dtCrowdAgent* GetAgent() const;
    const oCVec3& GetSteering() const { return m_v3Steering; }

    oCEntityCpntOutput m_oSteeringOutput;
    oCEntityCpntOutput m_oInCrowdOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCQ1EntityCpntCrowdAgentSettings& Settings() const
    {
        return *static_cast<const oCQ1EntityCpntCrowdAgentSettings*>(m_pSettings);
    }
    // The crowd of the scene's main mesh, or null.
    oCDetourCrowd* FindCrowd() const;
    void LeaveCrowd();
    // False when a receiver destroyed the component.
    [[nodiscard]] bool PublishInCrowd(bool a_bIn);

    oCEntityCpntValueListener m_oTarget;
    oSDetourCrowdAgentHandle m_oHandle;
    bool m_bTargetSent = false;
    bool m_bInCrowd = false;
    oCVec3 m_v3SentTarget;
    oCVec3 m_v3Steering;
};
