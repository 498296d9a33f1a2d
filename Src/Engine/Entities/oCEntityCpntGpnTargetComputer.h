#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oIEntityTrackedTarget.h"

#include <cstdint>

// How a target computer aims at several targets: at the first one (and
// takes its value), or at their mean position.
enum class oSEntityTargetComputerTargeting : std::int32_t
{
    BestOne = 0,    // "Best One"
    AveragePos = 1, // "Average Pos"
};

// The settings of a position-network target computer (class 0x125A2B05,
// "Gpn Target Computer", filed under GPN): its own origin and how it aims.
// No stored form beyond the base part yet.
class oCEntityCpntGpnTargetComputerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnTargetComputerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x125A2B05;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGpnTargetComputerSettings() { m_oLocator.SetOwner(this); }

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The locator's owner and references follow the settings'.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntity3dLocatorSettings m_oLocator;
    oSEntityTargetComputerTargeting m_eTargeting = oSEntityTargetComputerTargeting::BestOne;
};

// The runtime (class 0x125A2B02). It tracks targets, each with a value
// that goes with it, in the order they were tracked; a target that goes
// away leaves the list through its removal callback. At activation and at
// each step (priority 50) it publishes the number of targets (0x0FD286A6)
// and whether there is one (0x0FA1B260), then aims from its origin (the
// locator's position): at the mean of the targets' positions when
// averaging, else at the first target (taking its value), else at the
// origin itself; the direction is normalised, or the entity's forward
// axis when shorter than the usual threshold. It keeps and publishes the
// target position (0x0FD286B0), the direction (0x0FD286BA), its flat
// direction (0x0FD286BF) and the value (0x0FD286C4; 0 unless a single
// target gave one). Deactivation untracks everything and publishes 0,
// false, the entity's position, its forward axis, the flat forward axis
// and 0.
class oCEntityCpntGpnTargetComputer : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnTargetComputer);

public:
    static constexpr std::uint32_t ClassId = 0x125A2B02;
    static constexpr std::uint32_t TargetCountOutputId = 0x0FD286A6;
    static constexpr std::uint32_t HasTargetOutputId = 0x0FA1B260;
    static constexpr std::uint32_t TargetPositionOutputId = 0x0FD286B0;
    static constexpr std::uint32_t TargetDirectionOutputId = 0x0FD286BA;
    static constexpr std::uint32_t TargetFlatDirectionOutputId = 0x0FD286BF;
    static constexpr std::uint32_t TargetValueOutputId = 0x0FD286C4;
    static constexpr std::int32_t StepPriority = 50;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGpnTargetComputer(const oCEntityCpntGpnTargetComputerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    // Untracks what is still tracked.
    ~oCEntityCpntGpnTargetComputer() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    // Appends the target (registering its removal callback); nothing for
    // null or a target already tracked.
    void TrackTarget(oIEntityTrackedTarget* a_pTarget, float a_fValue);
    // Unregisters its callback and forgets it; nothing for one not tracked.
    void UntrackTarget(oIEntityTrackedTarget* a_pTarget);
    void UntrackAll();
    std::uint32_t GetTargetCount() const { return m_vTargets.Count(); }
    // Publishes the count and the aim.
    void Update();

    const oCVec3& GetTargetPosition() const { return m_v3TargetPosition; }
    const oCVec3& GetTargetDirection() const { return m_v3TargetDirection; }
    float GetTargetValue() const { return m_fTargetValue; }

    oCEntityCpntOutput m_oTargetCountOutput;
    oCEntityCpntOutput m_oHasTargetOutput;
    oCEntityCpntOutput m_oTargetPositionOutput;
    oCEntityCpntOutput m_oTargetDirectionOutput;
    oCEntityCpntOutput m_oTargetFlatDirectionOutput;
    oCEntityCpntOutput m_oTargetValueOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override { m_oLocator.Reset(); }
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnStepUpdate(const oSTime&) override { Update(); }

private:
    struct oSTarget
    {
        oIEntityTrackedTarget* m_pTarget = nullptr;
        float m_fValue = 0.0f;
    };
    const oCEntityCpntGpnTargetComputerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGpnTargetComputerSettings*>(m_pSettings);
    }
    static void OnTargetRemoved(void* a_pThis, oIEntityTrackedTarget& a_rTarget);
    oCVec3 ForwardAxis() const;

    oCEntity3dLocator m_oLocator;
    oCTVector<oSTarget> m_vTargets;
    oCVec3 m_v3TargetPosition;
    oCVec3 m_v3TargetDirection;
    float m_fTargetValue = 0.0f;
};
