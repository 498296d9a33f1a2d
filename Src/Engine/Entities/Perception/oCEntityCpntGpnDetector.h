#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Entities/Perception/oIGpnTraverser.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oCEntityCpntGpnTraverser;

// The settings of a GPN detector (class 0x10306BE1, version 1.2, "Gpn
// Detector", filed under GPN), by position after the base part: the
// component activated each time detection starts, the component kept
// active while something is detected (any kind, of the same entity), and
// from 1.1 the GPN traverser component queried. Older files name it
// "oCEntityCpntGpnAutoDetectSettings".
class oCEntityCpntGpnDetectorSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnDetectorSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10306BE1;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGpnDetectorSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCEntityCpntPicker m_oActivateOnDetectionCpnt;
    oCEntityCpntPicker m_oActiveWhileDetectedCpnt;
    oCEntityCpntPicker m_oGpnTraverserCpnt;
};

// Watches what the GPN traverser component finds, each step (priority 50,
// nothing without one): detected (0x0FD28685), the count (0x0FD28686, sent
// when it changes), the mean node position (0x0FD286B0; the entity
// position when nothing), the unit direction to it (0x0FD286BA; the
// entity's forward axis when too short), the radius of the only node
// (0x0FD286C4; 0 unless exactly one) and the horizontal distance
// (0x0FD286CE). When the count crosses 0 the detection listeners hear it,
// detected is sent, the activate-on-detection component is asked to
// activate (on a start) and the active-while-detected one follows.
// Listeners must not destroy the detector.
class oCEntityCpntGpnDetector : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnDetector);

public:
    static constexpr std::uint32_t ClassId = 0x10306BE7;
    static constexpr std::uint32_t DetectedOutputId = 0x0FD28685;
    static constexpr std::uint32_t DetectedCountOutputId = 0x0FD28686;
    static constexpr std::uint32_t DetectedPositionOutputId = 0x0FD286B0;
    static constexpr std::uint32_t DetectedDirectionOutputId = 0x0FD286BA;
    static constexpr std::uint32_t DetectedRadiusOutputId = 0x0FD286C4;
    static constexpr std::uint32_t DetectedDistanceOutputId = 0x0FD286CE;
    static constexpr std::int32_t StepPriority = 50;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGpnDetector(const oCEntityCpntGpnDetectorSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // The traverser component's regions in blue.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    std::uint32_t GetDetectedCount() const { return m_uDetectedCount; }
    oCEntityCpntGpnTraverser* GetTraverserCpnt() const { return m_pTraverser; }

    // Code listeners: the detection switch, and the nodes found each step
    // something is (with the step duration).
    oCTEntitySignal<bool> m_oDetectionListeners;
    oCTEntitySignal<const oCGpnNodeArray&, float> m_oDetectedNodesListeners;

    oCEntityCpntOutput m_oDetectedCountOutput;
    oCEntityCpntOutput m_oDetectedOutput;
    oCEntityCpntOutput m_oDetectedPositionOutput;
    oCEntityCpntOutput m_oDetectedDirectionOutput;
    oCEntityCpntOutput m_oDetectedRadiusOutput;
    oCEntityCpntOutput m_oDetectedDistanceOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnStepUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntGpnDetectorSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGpnDetectorSettings*>(m_pSettings);
    }
    oCVec3 ForwardAxis() const;

    std::uint32_t m_uDetectedCount = 0;
    oCEntityCpntGpnTraverser* m_pTraverser = nullptr;
    oIEntityCpnt* m_pActiveWhileDetected = nullptr;
    oIEntityCpnt* m_pActivateOnDetection = nullptr;
};
