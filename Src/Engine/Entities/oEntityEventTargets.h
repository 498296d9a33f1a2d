#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityRetriever.h"

#include <cstdint>

class oCEntity;
class oCEntityCpntPicker;
class oCGameNamedEvent;
class oIEntityCpntSettings;
class oIEntityEventTarget;

// Where a named event a component sends goes: the settings the level holds
// inside the sending component's settings (class 0x12CCCF23, "Event Target
// Settings"), each kind naming its run-time target class. Every kind carries
// a value picker whose default value is the Bool true; its owner is the
// settings' owner.
//
// Stored form: the value picker, then the kind's extra member, each as a
// sub-object.
class oIEntityEventTargetSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEntityEventTargetSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12CCCF23;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityEventTargetSettings();
    oIEntityEventTargetSettings(const oIEntityEventTargetSettings& a_rOther);
    oIEntityEventTargetSettings& operator=(const oIEntityEventTargetSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The owner of the settings and of the value picker.
    virtual void SetOwner(oIEntityCpntSettings* a_pOwner);
    virtual void ResolveRefs() { m_oValue.ResolveRefs(); }
    virtual void OnRefsResolved() {}
    virtual void ReleaseRefs() { m_oValue.ReleaseRefs(); }
    // The run-time class of the kind.
    virtual oIMetaClass* GetTargetMetaClass() const = 0;
    // The component picker of the kinds that name a component of the
    // sending entity; null for the others.
    virtual oCEntityCpntPicker* GetCpntPicker() { return nullptr; }

    oIEntityCpntSettings* GetOwner() const { return m_pOwner; }

    oIEntityCpntSettings* m_pOwner = nullptr;
    oCEntityCpntValuePicker m_oValue;
};
oCONTAINER_OBJECT_POINTER(oIEntityEventTargetSettings);

// A target bound to the sending entity (class 0x12D201BB, "Event Target").
// Send hands each receiver a new event of the same name (through the
// receiver's queue), so the caller keeps its event; a missing receiver
// receives nothing.
class oIEntityEventTarget
{
    oMETA_CLASS_DECLARE(oIEntityEventTarget);

public:
    static constexpr std::uint32_t ClassId = 0x12D201BB;

    static void RegisterMembers(oCMetaClass* a_pClass);
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }

    oIEntityEventTarget() = default;
    oIEntityEventTarget(const oIEntityEventTarget&) = default;
    oIEntityEventTarget& operator=(const oIEntityEventTarget&) = delete;
    virtual ~oIEntityEventTarget() = default;

    // Stores both and binds the value listener to the settings' picker.
    virtual void Bind(oCEntity* a_pEntity, const oIEntityEventTargetSettings* a_pSettings);
    virtual void Unbind();
    // True when some receiver got the event.
    virtual bool Send(const oCGameNamedEvent& a_rEvent) = 0;

    oCEntity* GetEntity() const { return m_pEntity; }
    const oIEntityEventTargetSettings* GetSettings() const { return m_pSettings; }

protected:
    oCEntity* m_pEntity = nullptr;
    const oIEntityEventTargetSettings* m_pSettings = nullptr;
    oCEntityCpntValueListener m_oListener;
};

// Declares a settings kind and its target; the targets' Send is written out.
#define oENTITY_EVENT_TARGET_KIND(Settings, SettingsId, Target, TargetId)                                      \
    class Settings : public oIEntityEventTargetSettings                                                          \
    {                                                                                                            \
        oMETA_CLASS_DECLARE(Settings);                                                                           \
                                                                                                                 \
    public:                                                                                                      \
        static constexpr std::uint32_t ClassId = SettingsId;                                                     \
        oMETA_CLASS_VIRTUALS()                                                                                   \
        static void RegisterMembers(oCMetaClass* a_pClass);                                                      \
        oIMetaClass* GetTargetMetaClass() const override;                                                        \
    };                                                                                                           \
    class Target : public oIEntityEventTarget                                                                    \
    {                                                                                                            \
        oMETA_CLASS_DECLARE(Target);                                                                             \
                                                                                                                 \
    public:                                                                                                      \
        static constexpr std::uint32_t ClassId = TargetId;                                                       \
        static void RegisterMembers(oCMetaClass* a_pClass);                                                      \
        oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }                              \
        bool Send(const oCGameNamedEvent& a_rEvent) override;                                                    \
    };

// The scene's entity context of the bound entity ("Scene Event").
oENTITY_EVENT_TARGET_KIND(oCEntityEventTargetSceneSettings, 0x12D202AF, oCEntityEventTargetScene, 0x12D202DB)
// The bound entity itself ("Entity Event").
oENTITY_EVENT_TARGET_KIND(oCEntityEventTargetEntitySettings, 0x12D209BE, oCEntityEventTargetEntity, 0x12D209BF)
// The bound entity's parent entity, when it has one ("Entity Owner Event").
oENTITY_EVENT_TARGET_KIND(oCEntityEventTargetOwnerSettings, 0x13262C93, oCEntityEventTargetOwner, 0x13262CAA)

#undef oENTITY_EVENT_TARGET_KIND

// The entity the selector retrieves when the event is sent ("Retrieved
// Entity Event"). Resolving the references points the selector at the
// owner (the sending component's settings, which relay look-ups to their
// template's game object) and resolves it (a spawner retriever is installed
// when there is none).
//
// Stored form: the value picker, then the selector.
class oCEntityEventTargetRetrievedEntitySettings : public oIEntityEventTargetSettings
{
    oMETA_CLASS_DECLARE(oCEntityEventTargetRetrievedEntitySettings);

public:
    static constexpr std::uint32_t ClassId = 0x12D20FE4;
    // The reflected member of the retriever (the member id the traverser and
    // spawner pickers of the other kinds share).
    static constexpr std::uint32_t TargetMemberId = 0x0DC46843;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityEventTargetRetrievedEntitySettings() = default;
    oCEntityEventTargetRetrievedEntitySettings(const oCEntityEventTargetRetrievedEntitySettings&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void ResolveRefs() override;
    void OnRefsResolved() override { m_oEntityRetriever.Refresh(); }
    void ReleaseRefs() override;
    oIMetaClass* GetTargetMetaClass() const override;

    oCEntityRetrieverSelector m_oEntityRetriever;
};

class oCEntityEventTargetRetrievedEntity : public oIEntityEventTarget
{
    oMETA_CLASS_DECLARE(oCEntityEventTargetRetrievedEntity);

public:
    static constexpr std::uint32_t ClassId = 0x12D20FE5;
    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    bool Send(const oCGameNamedEvent& a_rEvent) override;
};
