#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"

#include <cstdint>

// The settings of a game call (class 0xF811B67, version 1, "Game Call",
// filed under Scripting): a game-call signal whose calls each activation
// fires, with the game object that owns the template as the sender. New
// settings auto-deactivate. Sort priority 980.
//
// The signal belongs to the scene of that game object while the settings
// have an owner; clearing the owner cancels what it still has queued. A
// template without an owning game object has no sender: activation fires
// nothing, and the edition notes say so.
//
// Stored form (no member names): the base part, then the signal; version 0
// files carry a component picker before it and a second signal after it,
// both read and dropped.
class oCEntityCpntGameCallSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGameCallSettings);

public:
    static constexpr std::uint32_t ClassId = 0xF811B67;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::uint32_t NoOwnerNoteSeverity = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGameCallSettings();
    ~oCEntityCpntGameCallSettings() override { (void)m_oCallSignal.CancelPending(); } // a teardown goes on

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner; the signal joins the owning game object's scene (when there
    // is one), its calls told.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // Every call's post-registration step (their game-object pointers).
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    // Queued calls cancelled, then the owner forgotten.
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The base notes, a note when no game object owns the template, then
    // the calls' notes.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport, oCGameObject* a_pObject) const override;
    std::int32_t GetSortPriority() const override { return 980; }
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetKindFlag() const override { return true; }

    // Fires the calls with the owning game object's context; false (nothing
    // fired) without one.
    bool Trigger();

    oCGameCallSignal m_oCallSignal;
};

// The runtime (class 0xF811B69): each activation fires the settings'
// signal; deactivation does nothing (queued calls still run).
class oCEntityCpntGameCall : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGameCall);

public:
    static constexpr std::uint32_t ClassId = 0xF811B69;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGameCall(const oCEntityCpntGameCallSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

protected:
    void _OnActivate() override;
};
