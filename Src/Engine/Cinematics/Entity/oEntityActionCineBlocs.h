#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallback.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Cinematics/Entity/oCCineEntityRetrieverSelector.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

#include <cstdint>
#include <optional>

class oIEntityCpnt;

// What an activation bloc asks of its component ("Activate EntityCpnt
// CineBloc Mode", class 0x128BE260; value v has the identifier
// 0x128BE261 + v).
enum oSActivateEntityCpntCineBlocMode : std::uint32_t
{
    oSActivateEntityCpntCineBlocMode_Activate = 0,
    oSActivateEntityCpntCineBlocMode_Deactivate = 1,
    // Activated at the start, deactivated at the stop: the bloc has a
    // duration.
    oSActivateEntityCpntCineBlocMode_Link = 2,
};
oMETA_ENUM_DECLARE(oSActivateEntityCpntCineBlocMode);
// "Activate", "Deactivate", "Link"; empty for another value.
const char* oGetActivateEntityCpntCineBlocModeName(std::uint32_t a_uMode);

// Activates or deactivates one component of an entity (class 0x0FC5942C,
// version 1.2, "Activate entity cpnt"). The start only queues the request
// on the scene's deferred calls (a "Link" bloc's stop queues the
// deactivation); the component is found when the call runs: the picker's
// on the entity with "This entity", else the entity's first component
// whose settings carry the component name (none for an empty name).
// Unregistering takes the bloc's queued calls off the scene, so none runs
// after it. Without a scene nothing is queued.
//
// Stored form (keyless): the bloc's; files of 1.0 hold a bool (true:
// "Activate", false: "Link"), later ones the mode (a value above 2 fails);
// the duration; the picker (embedded); from 1.2 the selector (embedded) and
// the component name's text.
class oCActivateEntityCpntCineBloc : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCActivateEntityCpntCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x0FC5942C;
    static constexpr std::uint16_t VersionMinor = 2;
    static const std::uint32_t EmptyPickerMessageId;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCActivateEntityCpntCineBloc() = default;
    oCActivateEntityCpntCineBloc(const oCActivateEntityCpntCineBloc&) = delete;
    ~oCActivateEntityCpntCineBloc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    const char* GetEditorIcon() const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;

    bool HasDuration() const override { return m_eMode == oSActivateEntityCpntCineBlocMode_Link; }
    void SetDuration(float a_fDuration) override { m_fDuration = a_fDuration; }
    float GetDuration() const override { return HasDuration() ? m_fDuration : 0.0f; }

    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // The component a queued call acts on now, or null.
    oIEntityCpnt* FindCpnt() const;

    std::uint32_t m_eMode = oSActivateEntityCpntCineBlocMode_Activate;
    float m_fDuration = 1.0f;
    oCCineEntityRetrieverSelector m_oSelector;
    oCEntityCpntPicker m_oCpntPicker;
    oCHashId m_oCpntName;

private:
    static void RunReceiver(void* a_pReceiver, const std::uint8_t* a_pu8Args);
    static intptr_t OnActivate(void* a_pThis, void* a_pArgument);
    static intptr_t OnDeactivate(void* a_pThis, void* a_pArgument);
    void Queue(oSCallback& a_rReceiver);
    void CancelQueued();

    // What a queued call runs; set while the bloc is registered.
    oSCallback m_oActivateReceiver;
    oSCallback m_oDeactivateReceiver;
    // The scene the calls wait in, while some may, held with a guard on its
    // life: a scene that ended (its calls went with it), or another built in
    // its storage, is not touched.
    oCGameScene* m_pQueueScene = nullptr;
    std::optional<oCLifeGuard> m_oQueueSceneAlive;
};

// Sends a named event to an entity at its start (class 0x12C22CDB, version
// 1.0, "Entity named event sender"); nothing without an entity. The event
// waits behind one its entity is delivering.
//
// Stored form (keyless): the bloc's; the selector (embedded); the name.
class oCEntityNamedEventSenderCineBloc : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCEntityNamedEventSenderCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x12C22CDB;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityNamedEventSenderCineBloc() = default;
    oCEntityNamedEventSenderCineBloc(const oCEntityNamedEventSenderCineBloc&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // "Send <name> event to <selector's label>", the class label for an
    // empty name.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;
    float GetDuration() const override { return 0.0f; }

    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;

    oCString m_sEventName;
    oCCineEntityRetrieverSelector m_oSelector;
    oCGameNamedEvent m_oEvent;
};

// Moves an entity at its start to the current place and rotation of a
// game object (class 0x12C387DB, version 1.0, "Entity teleport"); nothing
// without either.
//
// Stored form (keyless): the bloc's; the selector (embedded); the target
// pointer.
class oCEntityTeleportCineBloc : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCEntityTeleportCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x12C387DB;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityTeleportCineBloc() : m_pTarget(this) {}
    oCEntityTeleportCineBloc(const oCEntityTeleportCineBloc&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // "Teleport '<selector's label>' to '<target's name>'", the class label
    // while the target is not linked.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;
    float GetDuration() const override { return 0.0f; }

    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;

    oCTGoPtrImpl<oCPosRotGo> m_pTarget;
    oCCineEntityRetrieverSelector m_oSelector;
};

// Switches the entity sectorisation of its scene off for its span (class
// 0x11BBD782, version 1.0, "Disable sectorization"): every spawner acts as
// if its sector were active. Blocs that overlap share the cinematic's
// request: the first start switches it off, the first stop back on (unless
// the game's request keeps it off).
//
// Stored form: the duration bloc's.
class oCDisableEntitySectorizationCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCDisableEntitySectorizationCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x11BBD782;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
};
