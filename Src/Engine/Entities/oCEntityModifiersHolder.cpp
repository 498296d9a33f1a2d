/*
 * Keeps the permanent and temporary modifiers of one quantity, counts the temporary ones down and
 * tells listeners of changes. The first temporary entry schedules _TempModUpdate through Register,
 * and an expired entry leaves through DropTemporary followed by Notify. ComputeModifiers folds
 * what is held at that moment through the caller's rule. Notify runs foreign code that may change
 * or destroy the holder, so members may be used after it only if it returned true.
 */
#include "Engine/Entities/oCEntityModifiersHolder.h"

#include "Kernel/Diagnostics/oAssertion.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Scheduling/oSScheduler.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityTempModifier, oCEntityTempModifier::ClassId, oCNullClass,
                            oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityModifiersHolder, oCEntityModifiersHolder::StepId, oCNullClass,
                            oEMetaRoute::Static)

namespace
{
using oCTempModStep = oCTArrayScheduleStep<oCEntityModifiersHolder, &oCEntityModifiersHolder::_TempModUpdate>;
} // namespace

oCEntityModifiersHolder::~oCEntityModifiersHolder()
{
    // Owners clear their temporaries when they despawn; one that did not
    // must neither leak its entries nor leave the step calling it.
    for (oSTemporary* p : m_vpTemporary)
        delete p;
    m_vpTemporary.Clear();
    m_iTemporaryCount = 0;
    if (m_bRegistered)
        Unregister();
}

void oCEntityModifiersHolder::Init(oSScheduler* a_pScheduler, oSStringRef a_Name, std::int32_t a_iPriority)
{
    // Unregister passes the scheduler and priority stored here, so changing them while registered
    // would make it look for the holder in the wrong step.
    oASSERT(!m_bRegistered, "A holder is set up before it counts down");
    m_pScheduler = a_pScheduler;
    m_sName = a_Name;
    m_iPriority = a_iPriority;
}

void oCEntityModifiersHolder::AddPermanentModifier(oIEntityModifier* a_pModifier)
{
    // Only the pointer is kept and ComputeModifiers dereferences it, so the caller must remove the
    // modifier before freeing it.
    m_vpPermanent.Add(a_pModifier);
    (void)Notify(); // the last thing done
}

void oCEntityModifiersHolder::RemovePermanentModifier(oIEntityModifier* a_pModifier)
{
    m_vpPermanent.Remove(a_pModifier);
    (void)Notify(); // the last thing done
}

bool oCEntityModifiersHolder::HasPermanentModifier(const oIEntityModifier* a_pModifier) const
{
    // Compares addresses, not values: two modifiers holding the same number are different ones.
    for (const oIEntityModifier* p : m_vpPermanent)
        if (p == a_pModifier)
            return true;
    return false;
}

void oCEntityModifiersHolder::AddTemporaryModifier(oIEntityModifier* a_pModifier, float a_fDuration)
{
    m_vpTemporary.Add(new oSTemporary(a_pModifier, a_fDuration));
    // Tested before the increment, so a count of 0 means the entry just added is the first.
    if (m_iTemporaryCount == 0)
        Register();
    ++m_iTemporaryCount;
    (void)Notify(); // the last thing done
}

void oCEntityModifiersHolder::RemoveTemporaryModifier(oIEntityModifier* a_pModifier)
{
    for (std::uint32_t u = 0; u < m_vpTemporary.Count(); ++u)
    {
        if (m_vpTemporary[u]->m_pModifier != a_pModifier)
            continue;
        DropTemporary(u);
        // On false the holder is gone, so not even the loop condition may be read again.
        if (!Notify())
            return;
        if (m_iTemporaryCount == 0)
        {
            m_vpTemporary.Clear();
            Unregister();
        }
        return;
    }
}

bool oCEntityModifiersHolder::HasTemporaryModifier(const oIEntityModifier* a_pModifier) const
{
    for (const oCEntityTempModifier* p : m_vpTemporary)
        if (p->m_pModifier == a_pModifier)
            return true;
    return false;
}

float oCEntityModifiersHolder::GetTemporaryModifierTime(const oIEntityModifier* a_pModifier) const
{
    for (const oCEntityTempModifier* p : m_vpTemporary)
        if (p->m_pModifier == a_pModifier)
            return p->m_fRemaining;
    return 0.0f;
}

// An entry held twice is folded twice. With the multiply rule, permanent 2 and 0.5 and a temporary
// 0.5 give 1 → 2 → 1 → 0.5.
void oCEntityModifiersHolder::ComputeModifiers(oIEntityModifierComputer& a_rComputer) const
{
    for (const oIEntityModifier* p : m_vpPermanent)
        a_rComputer.Combine(*p);
    for (const oCEntityTempModifier* p : m_vpTemporary)
        a_rComputer.Combine(*p->m_pModifier);
}

void oCEntityModifiersHolder::ClearTemporaryModifiers()
{
    // Dropping from the end leaves the indices of the remaining entries unchanged.
    while (!m_vpTemporary.IsEmpty())
        DropTemporary(m_vpTemporary.Count() - 1);
    m_vpTemporary.Clear();
    if (Notify() && m_bRegistered)
        Unregister();
}

void oCEntityModifiersHolder::AddListener(void* a_pListener, oFnChanged a_pfnChanged)
{
    m_vListeners.Add(oSListener{a_pListener, a_pfnChanged});
}

void oCEntityModifiersHolder::RemoveListener(void* a_pListener, oFnChanged a_pfnChanged)
{
    m_vListeners.Remove(oSListener{a_pListener, a_pfnChanged});
}

void oCEntityModifiersHolder::_TempModUpdate(const oSTime& a_rTime)
{
    // Last to first, each entry held now counted down once: a listener told
    // of an expiry may remove entries (passed over), add some (they wait)
    // or destroy the holder.
    const std::uint32_t uCount = m_vpTemporary.Count();
    // A separate list in walking order, because listeners can change m_vpTemporary during the
    // walk.
    oCTVector<oSTemporary*> vpWalk;
    vpWalk.SetCapacity(uCount);
    for (std::uint32_t u = uCount; u-- > 0;)
        vpWalk.Add(m_vpTemporary[u]);
    (void)oWalkLifeGuarded( // the last step: nothing of the holder follows
        vpWalk.Data(), vpWalk.Count(), m_oLife,
        [](oSTemporary& a_rEntry) -> const oCLifeAnchor& { return a_rEntry.m_oPlace; },
        [this, &a_rTime](oSTemporary& a_rEntry) -> bool {
            // With a frame time of 0.5, an entry with 0.75 left stays at 0.25, while one with 0.5
            // left reaches 0 and goes.
            a_rEntry.m_fRemaining -= a_rTime.m_fDelta;
            if (a_rEntry.m_fRemaining > 0.0f)
                return true;
            // Still held (its guard says so): its place is where it is now.
            for (std::uint32_t u = 0; u < m_vpTemporary.Count(); ++u)
                if (m_vpTemporary[u] == &a_rEntry)
                {
                    // Frees a_rEntry, so nothing after this may read it.
                    DropTemporary(u);
                    break;
                }
            if (!Notify())
                return false;
            if (m_iTemporaryCount != 0)
                return true;
            m_vpTemporary.Clear();
            // A listener may have emptied the holder in a nested call that already unregistered
            // it, hence the check.
            if (m_bRegistered)
                Unregister();
            return false;
        });
}

bool oCEntityModifiersHolder::Notify()
{
    // The list goes with the holder: its answer is the holder's.
    return m_vListeners.ForEach([this](const oSListener& a_rListener) {
        // A copy: the call may remove the pair.
        const oSListener o = a_rListener;
        o.m_pfnChanged(o.m_pListener, *this);
    });
}

// Without a scheduler the flag is set but no step is scheduled, so entries stay until they are
// removed or something calls _TempModUpdate directly.
void oCEntityModifiersHolder::Register()
{
    m_bRegistered = true;
    if (m_pScheduler)
        oCTempModStep::Schedule(*m_pScheduler, this, m_iPriority, StepId);
}

void oCEntityModifiersHolder::Unregister()
{
    m_bRegistered = false;
    if (m_pScheduler)
        oCTempModStep::Unschedule(*m_pScheduler, this, m_iPriority, StepId);
}

// Deleting the entry ends its m_oPlace, which is how a countdown in progress knows to pass it
// over. Notifying and unregistering are left to the caller.
void oCEntityModifiersHolder::DropTemporary(std::uint32_t a_uIndex)
{
    delete m_vpTemporary[a_uIndex];
    m_vpTemporary.RemoveAt(a_uIndex);
    --m_iTemporaryCount;
}
