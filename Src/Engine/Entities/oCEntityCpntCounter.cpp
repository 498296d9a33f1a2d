/*
 * Counts named events of an entity between 0 and a maximum and publishes the result. Resolving
 * binds the listeners for the maximum and the initial value and looks up the two end components;
 * activation then takes the start value, publishes and joins the entity's event list. From there
 * events and maximum changes both edit m_iValue and end in EmitValues. Publishing or activating an
 * end component can destroy the counter, so code that follows either must check for that before it
 * touches a member.
 */
#include "Engine/Entities/oCEntityCpntCounter.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCounterSettings, oCEntityCpntCounterSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCounter, oCEntityCpntCounter::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntCounterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Counter"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntCounterSettings::oCEntityCpntCounterSettings()
    : m_oInitialValue(this), m_oMaxReachedCpnt(this), m_oZeroReachedCpnt(this), m_oMaxValue(this),
      m_sIncrementEvent("COUNTER_INC"), m_sDecrementEvent("COUNTER_DEC")
{
    m_oInitialValue.m_oDefaultValue.SetInt(0);
    m_oMaxValue.m_oDefaultValue.SetInt(3);
}

bool oCEntityCpntCounterSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bLoop, nullptr))
        return false;
    // Fields an older file lacks keep what they hold, which in a new object is the constructor's
    // values: a 1.1 file leaves the initial value at 0.
    if (uVersion >= 2 && !a_rSerializer.SerializeObject(&m_oInitialValue, nullptr))
        return false;
    if (uVersion == 0)
    {
        std::uint32_t uMax = 0;
        if (!a_rSerializer.SerializeUInt32(&uMax, nullptr))
            return false;
        // A constant: no source, the stored number as the Int default (a
        // number past the Int range keeps its bits).
        m_oMaxValue.m_sCpntName = oCHashId();
        m_oMaxValue.m_iOutputId = oCEntityCpntValuePicker::NoOutput;
        m_oMaxValue.m_oDefaultValue.SetInt(static_cast<std::int32_t>(uMax));
    }
    // The order of these calls is the file layout, and the chain stops at the first failure. A 1.0
    // file skips the maximum picker because its number was taken above.
    return a_rSerializer.SerializeObject(&m_oMaxReachedCpnt, nullptr) &&
           (uVersion < 2 || a_rSerializer.SerializeObject(&m_oZeroReachedCpnt, nullptr)) &&
           (uVersion < 1 || a_rSerializer.SerializeObject(&m_oMaxValue, nullptr)) &&
           (uVersion < 2 || (a_rSerializer.SerializeString(&m_sIncrementEvent, nullptr) &&
                             a_rSerializer.SerializeString(&m_sDecrementEvent, nullptr)));
}

oIMetaClass* oCEntityCpntCounterSettings::GetCpntMetaClass() const { return oCEntityCpntCounter::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntCounterSettings::CreateCpnt() const { return new oCEntityCpntCounter(this); }

void oCEntityCpntCounterSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oInitialValue.ResolveRefs();
    m_oMaxValue.ResolveRefs();
}

void oCEntityCpntCounterSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oInitialValue.ReleaseRefs();
    m_oMaxValue.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

namespace
{
bool SameName(const oCString& a_rsA, const oCString& a_rsB)
{
    // Lengths are compared first, so memcmp stays inside both texts; the match is exact, case
    // included.
    return a_rsA.Length() == a_rsB.Length() && std::memcmp(a_rsA.GetText(), a_rsB.GetText(), a_rsA.Length()) == 0;
}
} // namespace

oCEntityCpntCounter::~oCEntityCpntCounter() { Unregister(); }

void oCEntityCpntCounter::Unregister()
{
    // Removal goes through the entity that was joined, with the same pointer and thunk as the
    // registration. Clearing the pointer makes a second call do nothing.
    if (m_pListened != nullptr)
        m_pListened->RemoveNamedEventReceiver(this, &OnNamedEventThunk);
    m_pListened = nullptr;
}

oCEntityCpntOutput* oCEntityCpntCounter::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case ValueOutputId:
        return &m_oValueOutput;
    case MaxOutputId:
        return &m_oMaxOutput;
    case RatioOutputId:
        return &m_oRatioOutput;
    case TextOutputId:
        return &m_oTextOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntCounter::_ResolveLinks()
{
    const oCEntityCpntCounterSettings& rSettings = Settings();
    // No handler is set here: until activation the maximum can be read, but its changes do not
    // reach OnMaxChanged.
    m_oMaxListener.Bind(m_pEntity, rSettings.m_oMaxValue);
    m_oInitialListener.Bind(m_pEntity, rSettings.m_oInitialValue);
    m_pMaxReached = rSettings.m_oMaxReachedCpnt.Resolve(m_pEntity);
    m_pZeroReached = rSettings.m_oZeroReachedCpnt.Resolve(m_pEntity);
}

void oCEntityCpntCounter::_UnresolveLinks()
{
    m_oMaxListener.ClearHandler();
    m_oMaxListener.Unbind();
    m_oInitialListener.Unbind();
    m_pMaxReached = m_pZeroReached = nullptr;
}

void oCEntityCpntCounter::_OnActivate()
{
    m_oMaxListener.SetHandler(this, &OnMaxChangedThunk);
    const std::int32_t iInitial = m_oInitialListener.GetInt();
    // With a maximum of 3, an initial 5 starts at 3 and an initial -2 at 0.
    m_iValue = iInitial <= 0 ? 0 : std::min(iInitial, GetMax());
    // EmitValues must be tested first: after false this object is gone and m_pEntity may not be
    // read.
    if (!EmitValues() || m_pEntity == nullptr)
        return;
    // Leaving an earlier list first keeps a single registration when activation runs twice in a
    // row; otherwise one event could count twice.
    Unregister();
    m_pListened = m_pEntity;
    m_pEntity->AddNamedEventReceiver(this, &OnNamedEventThunk);
}

void oCEntityCpntCounter::_OnDeactivate()
{
    Unregister();
    m_oMaxListener.ClearHandler();
}

bool oCEntityCpntCounter::EmitValues()
{
    const std::int32_t iMax = GetMax();
    // The value can exceed a maximum that fell while no handler was set: 5 with a maximum of 3
    // publishes 5 as the value, but ratio 1 and text 3/3.
    const std::int32_t iShown = std::min(m_iValue, iMax);
    if (!m_oValueOutput.PublishInt(m_iValue) || !m_oMaxOutput.PublishInt(iMax) ||
        !m_oRatioOutput.PublishFloat(iMax > 0 ? static_cast<float>(iShown) / static_cast<float>(iMax) : 0.0f))
        return false;
    if (m_oTextOutput.Count() == 0)
        return true;
    oCString sText;
    oFormat(sText, "{}/{}", iShown, iMax);
    return m_oTextOutput.Publish(oCEntityValueUnion{oSStringRef(sText)});
}

void oCEntityCpntCounter::OnNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    const oCEntityCpntCounterSettings& rSettings = Settings();
    const std::int32_t iMax = GetMax();
    // The end components' activation may destroy this one (its entity
    // despawned): nothing is published then.
    const oCLifeGuard oAlive(GetLife());
    if (SameName(a_rEvent.GetName(), rSettings.m_sIncrementEvent))
    {
        // The wrap takes an event of its own. With maximum 3 and looping, increments from 2 give 3
        // (maximum component asked), then 0 (zero component asked), then 1. Without looping the
        // value rests at 3 and nothing more is asked.
        if (m_iValue < iMax)
        {
            if (++m_iValue == iMax)
                oRequestEntityCpntActivate(m_pMaxReached);
        }
        else if (rSettings.m_bLoop)
        {
            m_iValue = 0;
            oRequestEntityCpntActivate(m_pZeroReached);
        }
    }
    else if (SameName(a_rEvent.GetName(), rSettings.m_sDecrementEvent))
    {
        // The mirror case: with the same maximum, looping decrements from 1 give 0, then 3, then
        // 2.
        if (m_iValue > 0)
        {
            if (--m_iValue == 0)
                oRequestEntityCpntActivate(m_pZeroReached);
        }
        else if (rSettings.m_bLoop)
        {
            m_iValue = iMax;
            oRequestEntityCpntActivate(m_pMaxReached);
        }
    }
    else
        return;
    if (oAlive.IsAlive())
        (void)EmitValues(); // nothing follows
}

void oCEntityCpntCounter::OnMaxChanged(const oCEntityValueUnion& a_rValue)
{
    // Lowering the maximum from 3 to 2 takes a value of 3 down to 2; raising it leaves the value
    // alone. Neither end component is asked, even when the clamp lands on an end.
    m_iValue = m_iValue > 0 ? std::min(m_iValue, a_rValue.AsInt()) : 0;
    (void)EmitValues(); // nothing follows
}

void oCEntityCpntCounter::OnNamedEventThunk(void* a_pCounter, const oCGameNamedEvent& a_rEvent)
{
    static_cast<oCEntityCpntCounter*>(a_pCounter)->OnNamedEvent(a_rEvent);
}

void oCEntityCpntCounter::OnMaxChangedThunk(void* a_pCounter, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntCounter*>(a_pCounter)->OnMaxChanged(a_rValue);
}
