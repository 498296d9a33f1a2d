/*
 * Recognises short codes entered one character at a time and fires signals for the start, each
 * element, a match and an abort. AddElement and GameUpdateSignal drive it: the first extends
 * m_sCollected and compares it through Match, the second counts m_fTimeLeft down and settles the
 * sequence when the time is up. Those two fields are the whole running state. The remaining
 * methods keep the signals registered, checked and cancelled through ForEachSignal, and the owned
 * elements attached to this object. Calls made on the way may destroy elements or the object
 * itself, hence the life guards and early returns.
 */
#include "Engine/World/GameObjects/Standard/oCBasicSequenceGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicSequenceElement, oCBasicSequenceElement::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBasicSequenceGo, oCBasicSequenceGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
using oCBasicSequenceStep =
    oCTGameAtomArrayScheduleStep<oCBasicSequenceGo, &oCBasicSequenceGo::GameUpdateSignal,
                                 oCBasicSequenceGo::UpdatePriority, oCBasicSequenceGo::ClassId, false>;
} // namespace

// --- Elements --------------------------------------------------------------------------------

void oCBasicSequenceElement::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicSequenceElement;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCString, C>(pRow, "m_sSequence", oMETA_OFFSETOF(C, m_sSequence));
    oAddGoTableAttribute<oCGameCallSignal, C>(pRow, "m_oSequenceValid", oMETA_OFFSETOF(C, m_oSequenceValid));
}

bool oCBasicSequenceElement::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeString(&m_sSequence, nullptr) && m_oSequenceValid.SerializeMember(a_rSerializer);
}

// --- The sequence object ---------------------------------------------------------------------

void oCBasicSequenceGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
    RegisterMethods(a_pClass);
}

void oCBasicSequenceGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCBasicSequenceGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCBasicSequenceGo");
    oMethods.Add<C, void>(&C::Sc_AddElement1);
    oMethods.Add<C, void>(&C::Sc_AddElement2);
    oMethods.Add<C, void>(&C::Sc_AddElement3);
    oMethods.Add<C, void>(&C::Sc_AddElement4);
    oMethods.Add<C, void>(&C::Sc_StartSequence);
    oMethods.Add<C, void>(&C::Sc_AbortSequence);
    oMethods.Add<C, bool>(&C::Sc_IsSequenceStarted);
}

// Each signal gets this object as the owner its calls' pointers resolve through; a larger
// m_aoElementSignals would need further entries here to have an owner too.
oCBasicSequenceGo::oCBasicSequenceGo()
    : m_oSequenceValidSignal(this), m_oStartSignal(this), m_aoElementSignals{oCGameCallSignal(this), oCGameCallSignal(this), oCGameCallSignal(this), oCGameCallSignal(this)},
      m_oAbortSignal(this)
{
}

oCBasicSequenceGo::~oCBasicSequenceGo()
{
    (void)DestroyElements(); // a teardown goes on
}

bool oCBasicSequenceGo::DestroyElements()
{
    const oCLifeGuard oAlive(GetObjectLife());
    while (m_vpElements.Count() != 0)
    {
        const oCTVector<oCBasicSequenceElement*> vpTaken(std::move(m_vpElements));
        // The taken elements are this walk's own: it goes on to the last one
        // whatever the destructors do.
        const oCLifeAnchor oTaken;
        (void)oWalkLifeGuarded(
            vpTaken.Data(), vpTaken.Count(), oTaken,
            [](oCBasicSequenceElement& a_rElement) -> const oCLifeAnchor& { return a_rElement.GetLife(); },
            [](oCBasicSequenceElement& a_rElement) { oDestroySerializable(&a_rElement); });
        // Must come before the loop condition, which reads m_vpElements, a member that is gone
        // once this object is.
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

// Until this has run, a new element has no relay target, and look-ups by its signal's calls find
// nothing. Null entries in the array are passed over.
void oCBasicSequenceGo::AdoptElements()
{
    for (oCBasicSequenceElement* pElement : m_vpElements)
        if (pElement)
            pElement->SetRelayTarget(this);
}

bool oCBasicSequenceGo::Serialize(oISerializer& a_rSerializer)
{
    // The order of these calls is the stored layout for both directions; moving one would read
    // existing data into the wrong members.
    if (!oIImmaterialGo::Serialize(a_rSerializer) || !m_oStartSignal.SerializeMember(a_rSerializer) ||
        !m_oSequenceValidSignal.SerializeMember(a_rSerializer))
        return false;
    for (oCGameCallSignal& rSignal : m_aoElementSignals)
        if (!rSignal.SerializeMember(a_rSerializer))
            return false;
    if (!m_oAbortSignal.SerializeMember(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bStartOnElement, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bCheckEveryElement, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bRestartTimeoutOnElement, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fTimeout, nullptr) || !a_rSerializer.SerializeUInt32(&m_uSequenceLength, nullptr))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // Reading replaces the elements, so the old ones go first. Writing must leave them alone.
    if (!bWriting && !DestroyElements())
        return false; // an element's destructor destroyed this object
    const bool bRead = oTSerializeOwnedVector(a_rSerializer, m_vpElements, nullptr);
    // Done even when the read failed, so whatever elements the array now holds point at this
    // object.
    if (!bWriting)
        AdoptElements();
    return bRead;
}

// Adopts once more after loading; an element that already relays here is just given the same
// target again.
void oCBasicSequenceGo::OnPostLoad(oISerializerPostLoad& a_rSerializer)
{
    oIImmaterialGo::OnPostLoad(a_rSerializer);
    AdoptElements();
}

// The visitor answers true to go on and false when the signal it was given went. A visitor that
// answers true every time, as in GameUnregister, reaches all of the object's own signals as long
// as the walk over the elements ends with this object alive.
template <class F>
bool oCBasicSequenceGo::ForEachSignal(F&& a_Visit)
{
    if (!oWalkLifeGuarded(
            m_vpElements.Data(), m_vpElements.Count(), GetObjectLife(),
            [](oCBasicSequenceElement& a_rElement) -> const oCLifeAnchor& { return a_rElement.GetLife(); },
            [&a_Visit](oCBasicSequenceElement& a_rElement) {
                // The walk's guard on this object tells whether it went.
                (void)a_Visit(a_rElement.m_oSequenceValid);
            }))
        return false;
    // The short circuit matters: after a false answer the next signal, a member of the same
    // object, must not be touched.
    if (!a_Visit(m_oSequenceValidSignal) || !a_Visit(m_oStartSignal))
        return false;
    for (oCGameCallSignal& rSignal : m_aoElementSignals)
        if (!a_Visit(rSignal))
            return false;
    return a_Visit(m_oAbortSignal);
}

void oCBasicSequenceGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // Anything added after the walk must stay behind this test, because a false answer means the
    // members can no longer be used.
    if (!ForEachSignal([this](oCGameCallSignal& r) { return r.Register(GetScene()); }))
        return; // a signal went, and this object with it
}

void oCBasicSequenceGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    if (!ForEachSignal([](oCGameCallSignal& r) { return r.OnSignalPostRegister(); }))
        return; // a signal went, and this object with it
}

void oCBasicSequenceGo::GameUnregister()
{
    // A teardown goes on: every signal is told.
    (void)ForEachSignal([](oCGameCallSignal& r) {
        (void)r.CancelPending();
        return true;
    });
    // An object unregistered without a stop must not stay in the step.
    if (m_bUpdating && GetScene())
        oCBasicSequenceStep::Unschedule(GetScene()->GetMainScheduler(), this);
    m_bUpdating = false;
    // The base comes last here, the reverse of GameRegister, where it comes first.
    oIImmaterialGo::GameUnregister();
}

void oCBasicSequenceGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oIImmaterialGo::CheckData(a_uLevel, a_rReport);
    if (!ForEachSignal([&](oCGameCallSignal& r) { return r.CheckData(a_uLevel, a_rReport, this); }))
        return; // a signal went, and this object with it
}

void oCBasicSequenceGo::GameStart()
{
    oIImmaterialGo::GameStart();
    m_fTimeLeft = 0.0f;
    // The flag keeps the object from being scheduled twice. Without a scene it joins no step, so
    // its time does not count down.
    if (!m_bUpdating && GetScene())
    {
        m_bUpdating = true;
        oCBasicSequenceStep::Schedule(GetScene()->GetMainScheduler(), this);
    }
}

void oCBasicSequenceGo::GameStop()
{
    oIImmaterialGo::GameStop();
    m_sCollected.Reset();
    if (m_bUpdating && GetScene())
        oCBasicSequenceStep::Unschedule(GetScene()->GetMainScheduler(), this);
    m_bUpdating = false;
}

void oCBasicSequenceGo::Fire(oCGameCallSignal& a_rSignal)
{
    a_rSignal.Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}

void oCBasicSequenceGo::Sc_StartSequence()
{
    Fire(m_oStartSignal);
    // Started means time left above 0, so a timeout of 0 or less leaves the object idle although
    // the start signal fired.
    m_fTimeLeft = m_fTimeout;
}

void oCBasicSequenceGo::Sc_AbortSequence()
{
    Fire(m_oAbortSignal);
    m_sCollected.Reset();
    m_fTimeLeft = 0.0f;
}

bool oCBasicSequenceGo::Match()
{
    // The element is found first; the array is not read again once a signal
    // fired. A firing only queues the calls (they run in the game-call step,
    // after this returned), so nothing here can go meanwhile; the guards say
    // it where the code stands on the element and on this object.
    oCBasicSequenceElement* pMatched = nullptr;
    // The comparison is for the whole string, and the first equal entry in array order wins: of
    // two elements that both list "1234", only the earlier one fires its signal.
    for (oCBasicSequenceElement* pElement : m_vpElements)
        if (pElement && pElement->m_sSequence.Equals(m_sCollected))
        {
            pMatched = pElement;
            break;
        }
    if (!pMatched)
        return false;
    const oCLifeGuard oAlive(GetObjectLife());
    const oCLifeGuard oMatchedAlive(pMatched->GetLife());
    // The object's general signal is fired before the matched element's own, so its calls are
    // queued first.
    Fire(m_oSequenceValidSignal);
    if (!oAlive.IsAlive())
        return true;
    if (oMatchedAlive.IsAlive())
        Fire(pMatched->m_oSequenceValid);
    if (!oAlive.IsAlive())
        return true;
    // A match ends the sequence: the next element begins a new string and needs a new start.
    m_sCollected.Reset();
    m_fTimeLeft = 0.0f;
    return true;
}

void oCBasicSequenceGo::AddElement(char a_cElement)
{
    // Idle is tested as "not above 0". With the option off, a script has to call Sc_StartSequence
    // before elements count.
    if (m_bStartOnElement && !(m_fTimeLeft > 0.0f))
        Sc_StartSequence();
    // Maps '1' to index 0 and '4' to index 3; other characters would index outside the array, and
    // the four script methods pass no others. The signal fires even when the element is then
    // ignored because no sequence runs.
    Fire(m_aoElementSignals[a_cElement - '1']);
    if (!(m_fTimeLeft > 0.0f))
    {
        oCString sDiagnostic;
        const char acElement[2] = {a_cElement, 0};
        oFormat(sDiagnostic, "Adding element {0} to a sequence not started. Ignoring.", acElement);
        return;
    }
    m_sCollected.AppendChar(a_cElement);
    if (m_bRestartTimeoutOnElement)
        m_fTimeLeft = m_fTimeout;
    // At the full length the string has to match. With a length of 4, "1", "12" and "123" pass
    // without a comparison here, and a fourth element making "1234" either matches or aborts.
    if (m_sCollected.Length() == m_uSequenceLength && !Match())
    {
        Sc_AbortSequence();
        return;
    }
    // A failed comparison is no error here, the string just goes on growing. A listed "12" fires
    // at its second element and empties the string, so a listed "1234" is not reached by entering
    // 1, 2, 3, 4.
    if (m_bCheckEveryElement)
        Match();
}

void oCBasicSequenceGo::GameUpdateSignal(const oSTime& a_rTime)
{
    if (!(m_fTimeLeft > 0.0f))
        return;
    m_fTimeLeft -= a_rTime.m_fDelta;
    // Sequences shorter than the set length are recognised here: with a length of 4 and "12"
    // collected, a listed "12" fires once the time is up. From 1.0 with updates of 0.4 the time
    // left goes 0.6, 0.2, -0.2, so the third update decides.
    if (m_fTimeLeft <= 0.0f && !m_bCheckEveryElement && !Match())
        Sc_AbortSequence();
}
