#pragma once

#include "Kernel/Threads/oCMessageRelay.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCHeldMessageList.h"

#include <cstdint>
#include <optional>

// Where a named event listener listens.
enum oEEntityNamedEventScope : std::uint32_t
{
    oEEntityNamedEventScope_Entity = 0,             // "Entity": events sent to the owner entity
    oEEntityNamedEventScope_EntitySceneContext = 1, // "Entity Scene Context": events sent to the scene
};
// The scope's label; "" for a value of neither scope.
const char* oGetEntityNamedEventScopeLabel(std::uint32_t a_uScope);

// The settings of a named event listener (class 0x10A03913, version 1.2,
// "Named Event Listener", filed under Scripting): the awaited name, the
// scope, and the components activated and deactivated when it arrives. New
// settings are activated on start.
//
// Stored form (no member names): the base part; the event name; from 1.1 on
// the scope (u32) and the activate picker; from 1.2 on the deactivate
// picker.
class oCEntityCpntNamedEventListenerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntNamedEventListenerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10A03913;
    static constexpr std::uint16_t VersionMinor = 2;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntNamedEventListenerSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base name, then " (<scope label>:<event name>)".
    void GetDisplayName(oCString& a_rOut) const override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The base notes; then at mode 0 "<name> : EventName is empty"
    // (severity 1) when there is no event name.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;
    bool GetDefaultActivatedOnStart() const override { return true; }

    oCString m_sEventName;
    std::uint32_t m_eScope = oEEntityNamedEventScope_Entity;
    oCEntityCpntPicker m_oActivateOnEvent;
    oCEntityCpntPicker m_oDeactivateOnEvent;
};

// The runtime (class 0x10A03916). While active it is a handler of its
// scope's named events (the entity's, or its scene context's; another
// scope value listens to nothing). An event of exactly its name (bytes and
// length) posts a message to its relay in the scene context's deferred
// queue; the delivery, after the running phase or step slice, asks the
// activate component to activate, then the deactivate component to
// deactivate. So the reaction never runs inside an event's delivery, and
// the queue's per-run bound holds for a listener that keeps posting
// itself. A message delivered after deactivation does nothing; unresolving
// the links withdraws those still queued. Without a scene context the
// reaction runs at once.
class oCEntityCpntNamedEventListener : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntNamedEventListener);

public:
    static constexpr std::uint32_t ClassId = 0x10A03916;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntNamedEventListener(const oCEntityCpntNamedEventListenerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntNamedEventListener() override;

    void OnNamedEvent(const oCGameNamedEvent& a_rEvent);
    void OnRelayMessage();

    const oCMessageRelay& GetRelay() const { return m_oRelay; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntNamedEventListenerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntNamedEventListenerSettings*>(m_pSettings);
    }
    static void OnNamedEventThunk(void* a_pListener, const oCGameNamedEvent& a_rEvent);
    static intptr_t OnRelayThunk(void* a_pListener, void* a_pArguments);
    void Unregister();
    void ForgetQueue();

    oIEntityCpnt* m_pActivateOnEvent = nullptr;
    oIEntityCpnt* m_pDeactivateOnEvent = nullptr;
    oCMessageRelay m_oRelay;
    // The queue the relay's messages wait in (the entity's scene context's),
    // none once it went.
    oCHeldMessageList m_oQueue;
    // The handler list it is in: the entity's, the scene context's, or none.
    // The scene context is held by a guard on its life: once it went first
    // there is no list left to leave.
    oCEntity* m_pListenedEntity = nullptr;
    oCEntitySceneContext* m_pListenedContext = nullptr;
    std::optional<oCLifeGuard> m_oListenedContextLife;
};
