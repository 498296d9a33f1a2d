#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

// The settings of a state (class 0x0F80BD46, version 1.2, "State", filed
// under Scripting): seven lists of components of its entity switched when
// the state activates or deactivates. Sort priority 990.
//
// Stored form: the base part, then the lists as containers of embedded
// pickers in the order activate-on-activation, deactivate-on-activation,
// activate-on-initial-activation, activate-on-later-activation,
// activate-on-deactivation, deactivate-on-deactivation, active-while-
// active. Version 0 holds a Bool after the base part, which becomes the
// auto-deactivate flag; versions before 2 have no active-while-active list.
class oCEntityCpntStateSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntStateSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F80BD46;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr std::int32_t SortPriority = 990;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner, and these settings as the owner of every picker.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    // Activated whenever the state activates.
    oCTVector<oCEntityCpntPicker> m_voActivateOnActivation;
    // Activated when it activates in its entity's start (resume) pass.
    oCTVector<oCEntityCpntPicker> m_voActivateOnInitialActivation;
    // Activated when it activates at any other time.
    oCTVector<oCEntityCpntPicker> m_voActivateOnLaterActivation;
    oCTVector<oCEntityCpntPicker> m_voDeactivateOnActivation;
    // Activated when it deactivates, unless the entity is being destroyed.
    oCTVector<oCEntityCpntPicker> m_voActivateOnDeactivation;
    oCTVector<oCEntityCpntPicker> m_voDeactivateOnDeactivation;
    // Activated with the state, deactivated with it.
    oCTVector<oCEntityCpntPicker> m_voActiveWhileActive;
};

// The runtime of a state (class 0x0F80BD4B): the components of each list
// that resolved, in picker order. Activating: the deactivate-on-activation
// list is asked to deactivate, then the activate-on-activation list, the
// initial or later list and the active-while-active list to activate.
// Deactivating: active-while-active and deactivate-on-deactivation are
// asked to deactivate, then activate-on-deactivation to activate (not
// while the entity is being destroyed). No phase.
class oCEntityCpntState : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntState);

public:
    static constexpr std::uint32_t ClassId = 0x0F80BD4B;
    static constexpr std::uint32_t ListCount = 7;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntState(const oCEntityCpntStateSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    // The lists in the settings' declaration order.
    enum oEList : std::uint32_t
    {
        ActivateOnActivation,
        ActivateOnInitialActivation,
        ActivateOnLaterActivation,
        DeactivateOnActivation,
        ActivateOnDeactivation,
        DeactivateOnDeactivation,
        ActiveWhileActive,
    };
    const oCTVector<oIEntityCpnt*>& GetList(oEList a_eList) const { return m_avpLists[a_eList]; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    oCTVector<oIEntityCpnt*> m_avpLists[ListCount];
};

// The settings of a state machine (class 0x10906222, version 1.0, "State
// Machine", filed under Scripting): states of which, while the machine is
// active, at most one stays active; the first is the default. Sort
// priority 990.
//
// Stored form: the base part, then the states (embedded pickers).
class oCEntityCpntStateMachineSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntStateMachineSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10906222;
    static constexpr std::uint16_t VersionMinor = 0;
    static constexpr std::int32_t SortPriority = 990;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCTVector<oCEntityCpntPicker> m_voStates;
};

// The runtime of a state machine (class 0x10906223). While active it hears
// every state start activating, whoever activates it, and asks the other
// states to deactivate; its activation activates the first resolved state.
// Its deactivation leaves the active state as it is. No phase.
class oCEntityCpntStateMachine : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntStateMachine);

public:
    static constexpr std::uint32_t ClassId = 0x10906223;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntStateMachine(const oCEntityCpntStateMachineSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }

    void OnStateActivating(oIEntityCpnt& a_rState);
    const oCTVector<oIEntityCpnt*>& GetStates() const { return m_vpStates; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    static void OnStateActivatingThunk(void* a_pThis, oIEntityCpnt& a_rState);
    void LeaveStates();

    oCTVector<oIEntityCpnt*> m_vpStates;
};
