/*
 * Reflects the crowd agent parameters to the editor and moves them to and from a serializer. One
 * set of range constants serves both paths: RegisterMembers turns each range into a constraint on
 * its property, and Serialize clamps the values it reads to the same limits. The inline setters do
 * not clamp, so a value set from code can lie outside its range until it has been stored and read
 * back. All of this works on the single dtCrowdAgentParams record that GetParams hands out.
 */
#include "Engine/Navigation/oCDetourCrowdAgentSettings.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The ranges of the edited members, shared by their constraints and by
// the read of a stored record.
struct oSCrowdAgentRange
{
    float m_fMin;
    float m_fMax;
};
// Marks a range with an open upper end. RegisterMembers compares against it to pick a minimum-only
// constraint, and as a clamp limit it lets through every finite float above the minimum.
constexpr float CrowdAgentNoMax = std::numeric_limits<float>::max();
constexpr oSCrowdAgentRange CrowdAgentAcceleration = {0.01f, 100.0f};
constexpr oSCrowdAgentRange CrowdAgentSpeed = {0.01f, 50.0f};
constexpr oSCrowdAgentRange CrowdAgentRadius = {0.01f, 10.0f};
constexpr oSCrowdAgentRange CrowdAgentCollisionRange = {0.01f, CrowdAgentNoMax};
constexpr oSCrowdAgentRange CrowdAgentOptimizationRange = {0.01f, 100.0f};
constexpr oSCrowdAgentRange CrowdAgentSeparation = {0.0f, CrowdAgentNoMax};

// A radius of 25 becomes 10 and a radius of 0 becomes 0.01. NaN passes through unchanged, because
// both comparisons with it are false, so callers must reject it beforehand.
float CrowdAgentClamp(float a_f, const oSCrowdAgentRange& a_rRange)
{
    return std::min(std::max(a_f, a_rRange.m_fMin), a_rRange.m_fMax);
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCDetourCrowdAgentSettings, oCDetourCrowdAgentSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCDetourCrowdAgentSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDetourCrowdAgentSettings;
    a_pClass->SetLabel(oSStringRef("Detour crowd agent settings"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pMetres = oSUnit::Find("Distance", "m");
    const oSUnit* pSpeed = oSUnit::Find("Speed", "m/s");
    const oSUnit* pAcceleration = oSUnit::Find("Acceleration", "m/s2");
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_szName;
        const char* m_szLabel;
        float (C::*m_pfnGet)() const;
        void (C::*m_pfnSet)(float);
        const oSUnit* m_pUnit;
        oSCrowdAgentRange m_oRange;
    };
    // Each row becomes one property, read and written through the accessor pair. Height, update
    // flags and avoidance preset have no row: they are stored by Serialize but are not reflected
    // here.
    const oSRow aRows[] = {
        {0x03C1F735, "GetAccelerationMax/SetAccelerationMax", "Maximum acceleration", &C::GetAccelerationMax,
         &C::SetAccelerationMax, pAcceleration, CrowdAgentAcceleration},
        {0x03C1F734, "GetSpeedMax/SetSpeedMax", "Maximum speed", &C::GetSpeedMax, &C::SetSpeedMax, pSpeed,
         CrowdAgentSpeed},
        {0x0E41E6E2, "GetRadius/SetRadius", "Radius", &C::GetRadius, &C::SetRadius, pMetres, CrowdAgentRadius},
        {0x0E41E6E3, "GetCollisionQueryRange/SetCollisionQueryRange", "Collision query range",
         &C::GetCollisionQueryRange, &C::SetCollisionQueryRange, pMetres, CrowdAgentCollisionRange},
        {0x0E41E6E4, "GetPathOptimizationRange/SetPathOptimizationRange", "Path optimization range",
         &C::GetPathOptimizationRange, &C::SetPathOptimizationRange, pMetres, CrowdAgentOptimizationRange},
        {0x0E41E6E5, "GetSeparationWeight/SetSeparationWeight", "Separation weight", &C::GetSeparationWeight,
         &C::SetSeparationWeight, nullptr, CrowdAgentSeparation},
    };
    for (const oSRow& rRow : aRows)
    {
        auto* pProperty = oCreateMetaProperty<C>(rRow.m_uId, oSStringRef(rRow.m_szName), rRow.m_pfnGet, rRow.m_pfnSet);
        pProperty->SetLabel(oSStringRef(rRow.m_szLabel));
        // The separation weight has a null unit in its row, so its property gets none.
        if (rRow.m_pUnit)
            oSetMetaFieldUnit(pProperty, rRow.m_pUnit);
        // Exact float comparison holds here because an open range carries a copy of this very
        // constant. Collision range and separation weight take this branch; the other four get
        // both limits.
        if (rRow.m_oRange.m_fMax == CrowdAgentNoMax)
            oAddMetaConstraint<oCTMinMetaConstraint<float>>(pProperty, rRow.m_oRange.m_fMin);
        else
            oAddMetaConstraint<oCTClampMetaConstraint<float>>(pProperty, rRow.m_oRange.m_fMin, rRow.m_oRange.m_fMax);
    }
}

oCDetourCrowdAgentSettings::oCDetourCrowdAgentSettings()
{
    // Value-initialising first zeroes the whole record, so a field not assigned below still has a
    // defined value.
    m_oParams = dtCrowdAgentParams();
    m_oParams.radius = 1.0f;
    m_oParams.height = 2.0f;
    m_oParams.maxAcceleration = 8.0f;
    m_oParams.maxSpeed = 3.5f;
    m_oParams.collisionQueryRange = 5.0f;
    m_oParams.pathOptimizationRange = 30.0f;
    m_oParams.separationWeight = 2.0f;
    m_oParams.updateFlags = 0;
    m_oParams.obstacleAvoidanceType = 3;
    m_oParams.queryFilterType = 0;
    m_oParams.userData = nullptr;
}

// The parameter record is copied member by member, so userData ends up as the same pointer in both
// objects.
oCDetourCrowdAgentSettings::oCDetourCrowdAgentSettings(const oCDetourCrowdAgentSettings& a_rOther)
    : oISerializable(a_rOther), oCTNodeListNode<oCDetourCrowdAgentSettings, 0>(a_rOther),
      m_oParams(a_rOther.m_oParams)
{
}

oCDetourCrowdAgentSettings& oCDetourCrowdAgentSettings::operator=(const oCDetourCrowdAgentSettings& a_rOther)
{
    // Only the parameters are assigned. The list node base is left alone, so the target keeps its
    // own place in a list.
    m_oParams = a_rOther.m_oParams;
    return *this;
}

bool oCDetourCrowdAgentSettings::Serialize(oISerializer& a_rSerializer)
{
    // The array serves both directions: a write sends these current values, a read overwrites
    // them. Its order is the stored order, and the indices used further down depend on it. Nothing
    // reaches m_oParams until every check has passed.
    float afValues[7] = {m_oParams.radius,
                         m_oParams.height,
                         m_oParams.maxAcceleration,
                         m_oParams.maxSpeed,
                         m_oParams.collisionQueryRange,
                         m_oParams.pathOptimizationRange,
                         m_oParams.separationWeight};
    for (float& rf : afValues)
        if (!a_rSerializer.SerializeFloat(&rf, nullptr))
            return false;
    std::uint8_t au8Bytes[2] = {m_oParams.updateFlags, m_oParams.obstacleAvoidanceType};
    for (std::uint8_t& ru8 : au8Bytes)
        if (!a_rSerializer.SerializeUInt8(&ru8, nullptr))
            return false;
    // Values are written as they stand, without clamping: a radius of 25 given to SetRadius is
    // stored as 25 and comes back as 10.
    if (a_rSerializer.IsWriting())
        return true;
    // This has to come before the clamps, which would let NaN through and turn an infinity into an
    // ordinary limit.
    for (float f : afValues)
        if (!std::isfinite(f))
            return false;
    if (au8Bytes[1] >= DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS)
        return false;
    m_oParams.radius = CrowdAgentClamp(afValues[0], CrowdAgentRadius);
    // Height has no edited range, so any finite value is taken as read.
    m_oParams.height = afValues[1];
    m_oParams.maxAcceleration = CrowdAgentClamp(afValues[2], CrowdAgentAcceleration);
    m_oParams.maxSpeed = CrowdAgentClamp(afValues[3], CrowdAgentSpeed);
    // The range itself is open upwards, so the second limit supplies the cap: a stored 250 becomes
    // 100.
    m_oParams.collisionQueryRange = std::min(CrowdAgentClamp(afValues[4], CrowdAgentCollisionRange),
                                             MaxCollisionQueryRange);
    m_oParams.pathOptimizationRange = CrowdAgentClamp(afValues[5], CrowdAgentOptimizationRange);
    m_oParams.separationWeight = CrowdAgentClamp(afValues[6], CrowdAgentSeparation);
    m_oParams.updateFlags = au8Bytes[0];
    m_oParams.obstacleAvoidanceType = au8Bytes[1];
    return true;
}
