#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oIEntityModifier;
class oIEntityModifierComputer;
class oSScheduler;

// One temporary entry of a holder: the modifier (not owned) and the seconds
// it has left. A plain value of two words, both 0 when made empty.
struct oCEntityTempModifier
{
    oMETA_CLASS_DECLARE(oCEntityTempModifier);

    static constexpr std::uint32_t ClassId = 0x105F8B01;

    oIEntityModifier* m_pModifier = nullptr;
    float m_fRemaining = 0.0f;
};

// The modifiers laid on one quantity: permanent ones, kept until removed,
// and temporary ones with a remaining time that expire by themselves. The
// holder owns its temporary entries, never the modifiers.
//
// While at least one temporary modifier is held, the holder is in the array
// step of kind StepId at its priority in its scheduler (holders of one
// priority share the step), which counts the entries down with the frame
// time. Destroying a holder that still has temporary entries frees them and
// takes it out of that step, so the step never calls a holder that is gone.
//
// Listeners hear every change: {object; callback(object, holder)}, in the
// order they were added, through the kernel's re-entrant list: a listener
// may remove itself or another (one removed is not told), add one (told
// from the next change on), change the holder again (a nested notification)
// or destroy the holder (the notification ends there).
// Main thread only.
class oCEntityModifiersHolder
{
    oMETA_CLASS_DECLARE(oCEntityModifiersHolder);

public:
    // The class identifier, which also names the countdown step.
    static constexpr std::uint32_t StepId = 0x105F8AF6;
    using oFnChanged = void (*)(void* a_pListener, oCEntityModifiersHolder& a_rHolder);

    oCEntityModifiersHolder() = default;
    oCEntityModifiersHolder(const oCEntityModifiersHolder&) = delete;
    oCEntityModifiersHolder& operator=(const oCEntityModifiersHolder&) = delete;
    ~oCEntityModifiersHolder();

    // Where the countdown runs and under which label; set when the owner
    // spawns. Not while temporaries are held (asserted).
    void Init(oSScheduler* a_pScheduler, oSStringRef a_Name, std::int32_t a_iPriority);

    // Appends, then notifies.
    void AddPermanentModifier(oIEntityModifier* a_pModifier);
    // Removes the first equal pointer (the rest keep their order), then
    // notifies, also when the modifier was not held.
    void RemovePermanentModifier(oIEntityModifier* a_pModifier);
    bool HasPermanentModifier(const oIEntityModifier* a_pModifier) const;
    // Appends an entry {modifier, duration}; the first one registers the
    // countdown. Then notifies. The same modifier twice gives two entries.
    // A duration of 0 or less expires at the next countdown.
    void AddTemporaryModifier(oIEntityModifier* a_pModifier, float a_fDuration);
    // The first entry holding the modifier goes and the listeners are told;
    // the last one unregisters the countdown. Nothing (and no notification)
    // when none holds it.
    void RemoveTemporaryModifier(oIEntityModifier* a_pModifier);
    bool HasTemporaryModifier(const oIEntityModifier* a_pModifier) const;
    // The remaining time of the first entry holding it; 0 when none.
    float GetTemporaryModifierTime(const oIEntityModifier* a_pModifier) const;
    bool HasModifiers() const { return !m_vpPermanent.IsEmpty() || !m_vpTemporary.IsEmpty(); }
    std::int32_t GetTemporaryCount() const { return m_iTemporaryCount; }
    std::uint32_t GetPermanentCount() const { return m_vpPermanent.Count(); }
    // Permanent modifiers in the order added, then temporary ones.
    void ComputeModifiers(oIEntityModifierComputer& a_rComputer) const;
    // Every temporary entry goes (last first), the listeners are told once
    // (also when there was none) and the countdown leaves its step.
    void ClearTemporaryModifiers();

    void AddListener(void* a_pListener, oFnChanged a_pfnChanged);
    // The first equal pair.
    void RemoveListener(void* a_pListener, oFnChanged a_pfnChanged);

    // The countdown: every entry held when it starts, last to first, loses
    // the frame time once; one at 0 or below goes and the listeners are told
    // (one notification each). A listener may remove entries (one not
    // reached yet is passed over), add some (they wait for the next frame,
    // also one built in a removed one's storage) or destroy the holder (the
    // countdown ends there).
    void _TempModUpdate(const oSTime& a_rTime);

    bool IsRegistered() const { return m_bRegistered; }
    const oCString& GetName() const { return m_sName; }

private:
    struct oSListener
    {
        void* m_pListener = nullptr;
        oFnChanged m_pfnChanged = nullptr;
        bool operator==(const oSListener&) const = default;
    };

    // A temporary entry as the holder keeps it: its place ends when it goes.
    struct oSTemporary : oCEntityTempModifier
    {
        oSTemporary(oIEntityModifier* a_pModifier, float a_fRemaining)
            : oCEntityTempModifier{a_pModifier, a_fRemaining}
        {
        }
        oCLifeAnchor m_oPlace;
    };

    // False when a listener destroyed the holder (return at once then).
    [[nodiscard]] bool Notify();
    void Register();
    void Unregister();
    // Frees entry a_uIndex and removes it; the count goes down.
    void DropTemporary(std::uint32_t a_uIndex);

    oCString m_sName;
    oSScheduler* m_pScheduler = nullptr;
    std::int32_t m_iPriority = 0;
    bool m_bRegistered = false;
    oCTReentrantList<oSListener> m_vListeners;
    oCTVector<oSTemporary*> m_vpTemporary;
    std::int32_t m_iTemporaryCount = 0;
    oCTVector<oIEntityModifier*> m_vpPermanent;
    // The countdown calls out, and a listener may destroy the holder.
    oCLifeAnchor m_oLife;
};
