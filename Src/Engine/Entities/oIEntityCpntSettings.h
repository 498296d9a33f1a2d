#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Hash/oCHashId.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwnerRelay.h"

#include <cstdint>

class oCEntity3dLocatorSettings;
class oCEntityCpntPersistentData;
class oCEntitySettings;
class oCGameObject;
class oIEntityCpnt;
struct oSCheckReport;

// The base of the settings of one component of an entity template (class
// 0xC608329, "Entity component settings", 1.6, filed under Basic). Each
// component kind is a settings class derived from it, held by a template
// and saved with it, and a runtime class derived from oIEntityCpnt that the
// settings create for every entity spawned from the template.
//
// Stored form (no member names; the version is the minor stored for class
// 0xC608329):
//   the name's text (its hash recomputed);
//   m_bEnabled, m_bActivatedOnStart;
//   m_bAutoDeactivate from 5 on; a file of 5 or older takes the kind's
//     default (GetDefaultAutoDeactivate) instead;
//   up to 2 one dropped flag, before 2 a second one;
//   m_bPersistent, m_bSpareFlag;
//   m_sFolder from 1 on;
//   the three pickers (embedded), in declaration order;
//   m_v4Aux (four floats) from 4 on.
// A field that fails ends the read with failure; what was read stays.
//
// Naming within a template: SetUniqueName gives the settings a name no
// other own settings of its template has (see there); the template keeps
// its own settings sorted by SortsBefore. Pointers the settings hold ask
// the game object of the template's owner (the relay base), which the
// template hands over.
class oIEntityCpntSettings : public oISerializable, public oCGoPtrOwnerGoRelay
{
    oMETA_CLASS_DECLARE(oIEntityCpntSettings);

public:
    static constexpr std::uint32_t ClassId = 0xC608329;
    static constexpr std::uint16_t VersionMinor = 6;
    // The longest manual name.
    static constexpr std::uint32_t MaxNameLength = 1024;
    // The longest trailing digit run SetUniqueName counts on; a longer run
    // is part of the stem (its value would not fit the counter).
    static constexpr std::uint32_t MaxCounterDigits = 9;
    // Severities of the edition notes.
    static constexpr std::uint32_t DisabledNoteSeverity = 0;
    static constexpr std::uint32_t UnresolvedNoteSeverity = 2;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityCpntSettings();
    oIEntityCpntSettings(const oIEntityCpntSettings&) = delete;
    oIEntityCpntSettings& operator=(const oIEntityCpntSettings&) = delete;
    ~oIEntityCpntSettings() override = default;

    bool Serialize(oISerializer& a_rSerializer) override;

    // The manual name when it is set, else the class label.
    virtual void GetDisplayName(oCString& a_rOut) const;
    // The meta class of the runtime kind (oIEntityCpnt's in the base).
    virtual oIMetaClass* GetCpntMetaClass() const;
    // A component of the runtime kind, not yet spawned, given these
    // settings and owned by the caller (freed with delete); null for
    // settings without a runtime kind (the base).
    virtual oIEntityCpnt* CreateCpnt() const { return nullptr; }
    // The template that holds the settings.
    virtual void SetOwner(oCEntitySettings* a_pOwner) { m_pOwner = a_pOwner; }
    // Right after SetOwner when the template belongs to a game object:
    // kinds that hold game-object pointers resolve them here.
    virtual void ResolveOwnerLinks(oCEntitySettings* /*a_pOwner*/) {}
    virtual void ClearOwner(oCEntitySettings* /*a_pOwner*/) { m_pOwner = nullptr; }
    // The template's post-registration: links that need every object of
    // the level registered.
    virtual void LateResolveLinks() {}
    // Editor notes at mode 0: "<name> is disabled" (severity 0) and
    // "<name> is not resolved!" (severity 2), attributed to the game object;
    // then the three pickers' notes against the owner template.
    virtual void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                     oCGameObject* a_pObject) const;
    // A new record of the saved state (kinds with more state return their
    // subclass), owned by the caller.
    virtual oCEntityCpntPersistentData* CreatePersistentData() const;
    // The record takes the name and the activated-on-start flag.
    virtual void FillPersistentData(oCEntityCpntPersistentData& a_rData) const;
    // Larger first in a template's own list.
    virtual std::int32_t GetSortPriority() const { return 0; }
    // The class's label, or its name when it has none.
    virtual void GetClassLabel(oCString& a_rOut) const;
    // A disabled settings creates no component when an entity spawns.
    virtual bool IsEnabled() const { return m_bEnabled; }
    // The values new settings of the kind take.
    virtual bool GetDefaultActivatedOnStart() const { return false; }
    virtual bool GetDefaultAutoDeactivate() const { return false; }
    virtual bool GetKindFlag() const { return false; }
    virtual bool GetDefaultPersistent() const { return false; }
    virtual oCQuaternion GetDefaultAux() const { return oCQuaternion(); }
    // Both have the same manual name; unnamed settings never do.
    virtual bool HasSameName(const oIEntityCpntSettings& a_rOther) const
    {
        return GetNameId() != 0 && GetNameId() == a_rOther.GetNameId();
    }
    // Whether everything the settings point at is found; an entity waits
    // for every settings of its template to be resolved.
    virtual bool IsResolved() const { return true; }
    // Kinds that hang a scene node below a reference (3D nodes) take the
    // locator's position reference (component and name) and local transform
    // as theirs, attached locally: an entity spawner's older files placed
    // their entities so, and the spawner hands that placement to a node it
    // adds. Nothing for the other kinds.
    virtual void TakeNodePlacement(const oCEntity3dLocatorSettings& /*a_rLocator*/) {}

    // The kind's defaults of the activated-on-start, auto-deactivate and
    // persistent flags and of the auxiliary quaternion.
    void TakeClassDefaults();
    // Messages name a component by it: with the flag the owner template's
    // label and "\", then the folder and "\" when there is one, then the
    // name.
    void GetFullName(oCString& a_rOut, bool a_bWithOwner) const;
    // The stored quaternion; the shared identity when it is the identity.
    const oCQuaternion& GetAux() const;

    // Sets the manual name and its id (the string hash; 0 for the empty
    // name) as given. A name longer than MaxNameLength is refused (false)
    // and the old one stays.
    bool SetName(const oCString& a_rsName);
    // The requested name (the class label when empty) made unique among
    // the other own settings of the template: a trailing run of at most
    // MaxCounterDigits digits is a counter raised until the name is free,
    // written back with the run's width (Light07 -> Light08); without one,
    // "_<n>" is appended from 1 on ("_" left out after a trailing "_":
    // Timer -> Timer_1). Without template the name is taken as it is. A
    // request longer than MaxNameLength is refused (false), nothing changed.
    bool SetUniqueName(const oCString& a_rsRequested);
    const oCString& GetName() const { return m_sName.GetNameString(); }
    std::uint32_t GetNameId() const { return m_sName.GetHash(); }
    // The order of a template's own settings: higher sort priority first,
    // then higher class id, then display names in ascending byte order.
    static bool SortsBefore(const oIEntityCpntSettings& a_rA, const oIEntityCpntSettings& a_rB);

    // The template that holds the settings.
    oCEntitySettings* GetOwner() const { return m_pOwner; }
    // Ends with these settings, which leave their template only by being
    // destroyed: the template's walks of its components stand on it, and so
    // does the template's AddCpntSettings across the new settings' calls.
    const oCLifeAnchor& GetPlace() const { return m_oPlace; }

    // Draws the component's debug shapes even when its kind's switch is
    // off. Not saved.
    bool m_bDebugDraw = false;
    // Saved; nothing reads it.
    bool m_bSpareFlag = true;
    oCQuaternion m_v4Aux;
    bool m_bEnabled = true;
    // The entity's start activates the component.
    bool m_bActivatedOnStart = false;
    // Every activation is followed at once by a deactivation.
    bool m_bAutoDeactivate = false;
    // The activation state lives in a persistent-data record.
    bool m_bPersistent = false;
    // Shown between the owner's name and the component's in the full name.
    oCString m_sFolder;
    // Link A (activated when this one activates), link B (activated when
    // it deactivates), link C (follows both switches).
    oCEntityCpntPicker m_oActivateOnActivationPicker;
    oCEntityCpntPicker m_oActivateOnDeactivationPicker;
    oCEntityCpntPicker m_oLinkedActivationPicker;

private:
    oCEntitySettings* m_pOwner = nullptr;
    oCHashId m_sName;
    oCLifeAnchor m_oPlace;
};
oCONTAINER_OBJECT_POINTER(oIEntityCpntSettings);
