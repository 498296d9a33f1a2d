#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oEntityEventTargets.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <cstdint>

struct oSClassRenameContext;

// The settings of a named event sender (class 0x0FD3C5EE, version 1.3,
// "Named Event Sender", filed under Scripting): the name of the event and
// the targets it goes to, in order. New settings auto-deactivate, so one
// activation sends once. Files that name the class
// "oCEntityCpntNamedEventSettings" load as this class.
//
// Stored form (no member names): the base part; the event name; the
// targets as a vector of owned objects. Files up to 1.2 hold one target
// instead: from 1.1 on a u32 kind (0 when absent), from 1.2 on a component
// picker; kind 1 becomes a scene target, any other kind but 2 a target of
// the sending entity. Kind 2 becomes a detected-entity target (class
// DetectedEntityTargetClassId, of the perception components) taking the
// picker; in a program without that class such a file fails to load, with
// one log line, rather than sending to the wrong receivers.
class oCEntityCpntNamedEventSenderSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntNamedEventSenderSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FD3C5EE;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr const char* OldClassName = "oCEntityCpntNamedEventSettings";
    static constexpr std::uint32_t DetectedEntityTargetClassId = 0x12D2096F;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntNamedEventSenderSettings();
    ~oCEntityCpntNamedEventSenderSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The base name, then " (<event name>)".
    void GetDisplayName(oCString& a_rOut) const override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The owner, then every target (in order) owned by these settings and
    // its references resolved; clearing releases them first.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    // The base notes; then at mode 0 "<name> : EventName is empty"
    // (severity 1) when there is no event name.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetKindFlag() const override { return true; }

    // Takes the target (owned from now on).
    void AddTarget(oIEntityEventTargetSettings* a_pTarget) { m_vpTargets.Add(a_pTarget); }
    void ClearTargets();

    oCString m_sEventName;
    oCTVector<oIEntityEventTargetSettings*> m_vpTargets;

private:
    bool SerializeLegacyTarget(oISerializer& a_rSerializer, std::uint32_t a_uVersion);
};

// The runtime (class 0x0FD3C5F1). The event takes its name at spawn; link
// resolution creates one runtime target per target settings, bound to the
// entity. Each activation hands the event to every target in order
// (nothing for an empty name); the receivers queue their own copies.
class oCEntityCpntNamedEventSender : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntNamedEventSender);

public:
    static constexpr std::uint32_t ClassId = 0x0FD3C5F1;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntNamedEventSender(const oCEntityCpntNamedEventSenderSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntNamedEventSender() override;

    void SendToTargets();

    const oCGameNamedEvent& GetEvent() const { return m_oEvent; }
    const oCTVector<oIEntityEventTarget*>& GetTargets() const { return m_vpTargets; }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override { SendToTargets(); }

private:
    const oCEntityCpntNamedEventSenderSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntNamedEventSenderSettings*>(m_pSettings);
    }
    void DestroyTargets();

    oCGameNamedEvent m_oEvent;
    oCTVector<oIEntityEventTarget*> m_vpTargets;
};
