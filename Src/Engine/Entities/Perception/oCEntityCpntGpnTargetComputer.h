#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/Perception/oIEntityGpnScoreComputer.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oCEntityCpntGpn;
class oCEntityCpntGpnTraverser;

// How a target computer aims at its selected targets ("Target Computer
// Targeting", stored as a 32-bit unsigned; value ids 0x125A223B + value).
enum class oSEntityTargetComputerTargeting : std::int32_t
{
    BestOne = 0,    // "Best One": the best target
    AveragePos = 1, // "Average Pos": the mean position of all of them
};
oMETA_ENUM_DECLARE(oSEntityTargetComputerTargeting);

// The settings of a GPN target computer (class 0x125A2B05, version 1.3,
// "Gpn Target Computer", filed under GPN), by position after the base part:
// the locator of its own origin (from 1.3); the picker of the GPN traverser
// component of the entity the candidates come from; whether the list is
// computed on activation only (from 1.2); the max target count (Int 0: all)
// and the selected target bonus (Float 0; a 1.0 file holds a bare float,
// taken as the constant); the score computers (owned); the targeting.
class oCEntityCpntGpnTargetComputerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnTargetComputerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x125A2B05;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGpnTargetComputerSettings();
    ~oCEntityCpntGpnTargetComputerSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner and references of the locator, both pickers and every score
    // computer follow the settings'.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // Takes the object (freed with the settings).
    void AddScoreComputer(oIEntityGpnScoreComputerSettings* a_pComputer) { m_vpScoreComputers.Add(a_pComputer); }

    oCEntity3dLocatorSettings m_oLocator;
    oCEntityCpntPicker m_oGpnTraverserCpnt;
    bool m_bComputeOnActivation = false;
    oCEntityCpntValuePicker m_oMaxTargetCount;
    oCEntityCpntValuePicker m_oSelectedTargetBonus;
    oCTVector<oIEntityGpnScoreComputerSettings*> m_vpScoreComputers;
    oSEntityTargetComputerTargeting m_eTargeting = oSEntityTargetComputerTargeting::BestOne;
};

// One scored candidate of a target computer.
class oCEntityGpnTarget : public oCTNodeListNode<oCEntityGpnTarget, 0>
{
public:
    oCEntityCpntGpn* m_pGpnCpnt = nullptr;
    float m_fScore = 0.0f;
    bool m_bSelected = false;
};

// The runtime (class 0x125A2B02). Each step (priority 50) it asks the GPN
// traverser component for the nodes around, scores those of entity GPN
// components (the sum of each score computer's score times its weight, a
// target selected last time starting from the bonus), keeps them best
// first (ties in the order found), selects the first max-count ones and
// publishes: the count (0x0FD286A6), whether there is one (0x0FA1B260),
// the target position (0x0FD286B0; "Best One": the best node's, "Average
// Pos": the mean; none: the own origin), the unit direction to it
// (0x0FD286BA; the entity's forward axis when too short), its flat
// direction (0x0FD286BF) and the radius (0x0FD286C4; the best node's for
// "Best One", else 0). A target whose GPN component deactivates leaves at
// once. Deactivation clears the list and publishes 0, false, the entity
// position, its forward axis, the flat forward axis and 0.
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
    static constexpr std::uint32_t TargetRadiusOutputId = 0x0FD286C4;
    static constexpr std::int32_t StepPriority = 50;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGpnTargetComputer(const oCEntityCpntGpnTargetComputerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntGpnTargetComputer() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // Appends the GPN components of the selected targets, best first.
    void GetSelectedTargets(oCTVector<oCEntityCpntGpn*>& a_rvpOut) const;
    // Recomputes the list when asked (and a traverser component is
    // resolved), then publishes.
    // False when a receiver destroyed the component.
    [[nodiscard]] bool Update(bool a_bRecompute);

    const oCTNodeList<oCEntityGpnTarget, 0>& GetTargets() const { return m_lTargets; }
    oCEntityCpntGpnTraverser* GetTraverserCpnt() const { return m_pTraverser; }
    const oCVec3& GetTargetPosition() const { return m_v3TargetPosition; }
    const oCVec3& GetTargetDirection() const { return m_v3TargetDirection; }
    float GetTargetRadius() const { return m_fTargetRadius; }

    oCEntityCpntOutput m_oTargetCountOutput;
    oCEntityCpntOutput m_oHasTargetOutput;
    oCEntityCpntOutput m_oTargetPositionOutput;
    oCEntityCpntOutput m_oTargetDirectionOutput;
    oCEntityCpntOutput m_oTargetFlatDirectionOutput;
    oCEntityCpntOutput m_oTargetRadiusOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnStepUpdate(const oSTime&) override
    {
        (void)Update(!Settings().m_bComputeOnActivation); // nothing follows
    }

private:
    const oCEntityCpntGpnTargetComputerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGpnTargetComputerSettings*>(m_pSettings);
    }
    void ComputeTargets();
    void DeleteTarget(oCEntityGpnTarget* a_pTarget);
    void Clear();
    void DestroyScoreComputers();
    oCVec3 ForwardAxis() const;
    static void OnTargetDeactivating(void* a_pThis, oIEntityCpnt& a_rCpnt);

    oCEntity3dLocator m_oLocator;
    oCEntityCpntGpnTraverser* m_pTraverser = nullptr;
    oCTVector<oIEntityGpnScoreComputer*> m_vpScoreComputers;
    oCEntityCpntValueListener m_oMaxTargetCountListener;
    oCEntityCpntValueListener m_oBonusListener;
    oCTNodeList<oCEntityGpnTarget, 0> m_lTargets;
    oCVec3 m_v3TargetPosition;
    oCVec3 m_v3TargetDirection{0.0f, 0.0f, 1.0f};
    float m_fTargetRadius = 0.0f;
};
