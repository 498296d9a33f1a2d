#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// A timed key of an event track: a time in seconds. Keys are edited and
// stored; nothing in the program plays a track or triggers its events.
class oIEventTrackKey : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEventTrackKey);

public:
    static constexpr std::uint32_t ClassId = 0x06819E60;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The time.
    bool Serialize(oISerializer& a_rSerializer) override;
    // "{time}s : {class label}" (the class name without a label).
    virtual void AppendLabel(oCString& a_rOut) const;
    virtual void OnKeyStart() {}
    virtual void OnKeyStop() {}
    virtual void Trigger(void* a_pArgument) = 0;
    // A new key of the same class holding the same values (null when none
    // can be built); tracks copy their keys with it.
    virtual oIEventTrackKey* Clone() const = 0;

    float m_fTime = 0.0f;

protected:
    // "{time}s : " as the label begins.
    void AppendTime(oCString& a_rOut) const;
};

// A key naming an event.
class oCEventTrackKeyString : public oIEventTrackKey
{
    oMETA_CLASS_DECLARE(oCEventTrackKeyString);

public:
    static constexpr std::uint32_t ClassId = 0x0681AB4D;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The time, then the event's name.
    bool Serialize(oISerializer& a_rSerializer) override;
    // "{time}s : {event name}".
    void AppendLabel(oCString& a_rOut) const override;
    void Trigger(void*) override {}
    oIEventTrackKey* Clone() const override;

    oCString m_sEventName;
};

oCONTAINER_OBJECT_POINTER(oIEventTrackKey);

// A list of timed keys in insertion order, owned by the track. An editor
// adds keys through the "Add new" member (Ui_CreateKey with a key class).
// A copy owns copies of the keys.
class oCEventTrack : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEventTrack);

public:
    static constexpr std::uint32_t ClassId = 0x06819E71;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEventTrack() = default;
    oCEventTrack(const oCEventTrack& a_rOther);
    oCEventTrack& operator=(const oCEventTrack& a_rOther);
    ~oCEventTrack() override;

    // The keys as a vector of stored objects.
    bool Serialize(oISerializer& a_rSerializer) override;

    void StartKeys();
    void StopKeys();
    // The class the editor offers keys of: the key base.
    std::uint32_t Ui_GetKeyBaseClassId() const { return oIEventTrackKey::ClassId; }
    // Adds a new key of that class and starts it, then tells the editor the
    // data changed. An identifier of no class, of a class that is not a key,
    // or of a key class that cannot be built (the abstract base) adds
    // nothing.
    void Ui_CreateKey(std::uint32_t a_uClassId);

    const oCTVector<oIEventTrackKey*>& GetKeys() const { return m_vpKeys; }
    // Takes ownership.
    void AddKey(oIEventTrackKey* a_pKey) { m_vpKeys.Add(a_pKey); }

private:
    void DestroyKeys();

    oCTVector<oIEventTrackKey*> m_vpKeys;
};
