/*
 * Publishes a level object's wind to its scene once per frame. GameRegister puts the object into
 * the shared step, the step runs _GameUpdate, and GameUnregister clears the context and leaves the
 * step. m_bUpdating records whether the object is scheduled, which keeps scheduling and
 * unscheduling paired however often they are asked for.
 */
#include "Engine/Terrain/oCWeatherSettingsGo.h"

#include "Engine/Terrain/oCWeatherSceneContext.h"

#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCWeatherSettingsGo, oCWeatherSettingsGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
using oCWeatherStep = oCTGameAtomArrayScheduleStep<oCWeatherSettingsGo, &oCWeatherSettingsGo::_GameUpdate,
                                                   oCWeatherSettingsGo::UpdatePriority, oCWeatherSettingsGo::ClassId,
                                                   false>;
} // namespace

void oCWeatherSettingsGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Weather settings"));
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
    a_pClass->SetVersion(1, VersionMinor);
}

oCWeatherSettingsGo::~oCWeatherSettingsGo()
{
    // Covers an object destroyed while still registered: the step was given this pointer and must
    // not keep it.
    LeaveUpdateStep();
}

bool oCWeatherSettingsGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current layout; reading follows the minor version found in the stream.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Files of 1.0 hold the wind alone.
    if ((bWriting || uMinor >= 1) && !oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    // The stream fills locals, and the members change only after each read and the finite check
    // have passed.
    bool bEnabled = m_bWindEnabled;
    oCVec3 v3Direction = m_v3WindDirection;
    float fForce = m_fWindForce, fFrequency = m_fWindFrequency;
    if (!a_rSerializer.SerializeBool(&bEnabled, nullptr) ||
        !a_rSerializer.SerializeFloat(&v3Direction.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&v3Direction.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&v3Direction.m_fZ, nullptr) || !a_rSerializer.SerializeFloat(&fForce, nullptr) ||
        !a_rSerializer.SerializeFloat(&fFrequency, nullptr))
        return false;
    // The wind ends in shader parameters: a value that is not a number is
    // refused, and the wind stays as it was.
    if (!bWriting && !(std::isfinite(v3Direction.m_fX) && std::isfinite(v3Direction.m_fY) &&
                       std::isfinite(v3Direction.m_fZ) && std::isfinite(fForce) && std::isfinite(fFrequency)))
        return false;
    m_bWindEnabled = bEnabled;
    m_v3WindDirection = v3Direction;
    m_fWindForce = fForce;
    m_fWindFrequency = fFrequency;
    return true;
}

void oCWeatherSettingsGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // A second register must not schedule the object twice, and without a scene there is no
    // scheduler to join.
    if (m_bUpdating || !GetScene())
        return;
    m_bUpdating = true;
    oCWeatherStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCWeatherSettingsGo::LeaveUpdateStep()
{
    if (!m_bUpdating)
        return;
    // The flag drops even when the scene is already gone, so a later call, such as the
    // destructor's, does nothing.
    m_bUpdating = false;
    if (GetScene())
        oCWeatherStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

void oCWeatherSettingsGo::GameUnregister()
{
    // The reset and the leave both need the scene, so they run before the base class unregisters.
    // Another registered object brings its own wind back at its next step.
    if (oCWeatherSceneContext* pContext = oFindWeatherContext(GetScene()))
        pContext->Reset();
    LeaveUpdateStep();
    oIImmaterialGo::GameUnregister();
}

void oCWeatherSettingsGo::GameUpdate(const oSTime& a_rTime)
{
    oIImmaterialGo::GameUpdate(a_rTime);
    _GameUpdate(a_rTime);
}

void oCWeatherSettingsGo::_GameUpdate(const oSTime& /*a_rTime*/)
{
    m_v3RuntimeDirection = m_v3WindDirection;
    // Converts the stored units: a force of 50 percent becomes 0.5, and 0.5 cycles per second
    // becomes about 3.1416 radians per second. The runtime members are set even when the scene has
    // no context.
    m_fRuntimeForce = m_fWindForce / 100.0f;
    m_fRuntimeFrequency = m_fWindFrequency * TwoPi;
    oCWeatherSceneContext* pContext = oFindWeatherContext(GetScene());
    if (!pContext)
        return;
    pContext->m_v3WindDirection = m_v3RuntimeDirection;
    pContext->m_fWindForce = m_fRuntimeForce;
    pContext->m_fWindFrequency = m_fRuntimeFrequency;
    pContext->m_bWindEnabled = m_bWindEnabled;
}
