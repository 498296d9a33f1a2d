#pragma once

#include "Engine/Entities/Perception/oIEntityGpnFilter.h"

#include <cstdint>

class oCEntity;

// The hit-point ratio of an entity: current / maximum of its first active
// hit-point component (0 for a maximum not above 1e-7); false without one.
bool oEntityHitPointRatio(const oCEntity* a_pEntity, float& a_rfRatio);

// The stored hit-point filter (class 0x124B9E1D, "Gpn Detector HitPoint
// Filter", 1.1): the enabled picker, whether each bound passes itself
// (Bools, true), then the lower and upper ratio pickers (Float 0 and 1).
// Older files name it "oCGpnDetectorHitPointFilterSettings".
class oCEntityGpnHitPointFilterSettings : public oIEntityGpnFilterSettings
{
    oMETA_CLASS_DECLARE(oCEntityGpnHitPointFilterSettings);

public:
    static constexpr std::uint32_t ClassId = 0x124B9E1D;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityGpnHitPointFilterSettings();
    oCEntityGpnHitPointFilterSettings(const oCEntityGpnHitPointFilterSettings& a_rOther)
        : oIEntityGpnFilterSettings(a_rOther), m_bIncludeMin(a_rOther.m_bIncludeMin),
          m_bIncludeMax(a_rOther.m_bIncludeMax), m_oMinRatio(a_rOther.m_oMinRatio), m_oMaxRatio(a_rOther.m_oMaxRatio)
    {
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // Owner of the three pickers; the bounds' defaults typed Float.
    void SetOwner(oIEntityCpntSettings* a_pOwner) override;
    void ResolveRefs() override;
    void ReleaseRefs() override;
    oIEntityGpnFilter* CreateFilter(oCEntity* a_pEntity) const override;

    bool m_bIncludeMin = true;
    bool m_bIncludeMax = true;
    oCEntityCpntValuePicker m_oMinRatio;
    oCEntityCpntValuePicker m_oMaxRatio;
};

// Keeps a candidate whose entity's hit-point ratio lies within the bounds
// (each inclusive or not); refuses one without an active hit-point
// component. Disabled (its enabled value false), it keeps every candidate.
class oCEntityGpnHitPointFilter : public oIEntityGpnFilter
{
public:
    ~oCEntityGpnHitPointFilter() override { Unbind(); }

    void Bind(oCEntity* a_pEntity, const oIEntityGpnFilterSettings* a_pSettings) override;
    void Unbind() override;
    bool Accept(oCEntityCpntGpn* a_pCandidate) override;

private:
    oCEntityCpntValueListener m_oMinListener;
    oCEntityCpntValueListener m_oMaxListener;
};
