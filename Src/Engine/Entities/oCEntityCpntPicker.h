#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Hash/oCHashId.h"

#include <cstdint>

class oCEntity;
class oCEntitySettings;
class oIEntityCpnt;
class oIEntityCpntSettings;
class oIMetaClass;
struct oSCheckReport;

// Names another component of the same entity (class 0x0D97F3E1, "Entity
// Cpnt Picker"): components refer to each other by name, resolved anew each
// time an entity spawns. The owner's constructor sets the owner, the
// settings kind accepted (null: any) and the mandatory flag; none of them
// is saved, and copies of the names leave them as they are.
//
// The effective name is the manual name when the selection is "(Manual
// Name)" and the manual name is set; otherwise the selection.
//
// Stored form (no member names): the selection's text, then the manual
// name's text; each hash is recomputed on load.
class oCEntityCpntPicker : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntPicker);

public:
    static constexpr std::uint32_t ClassId = 0x0D97F3E1;
    static constexpr std::uint16_t VersionMinor = 0;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    // The selection that names a component by the manual name.
    static const oCHashId& GetManualNameId();
    // The selection that asks for the first component found.
    static const oCHashId& GetFirstFoundId();

    oCEntityCpntPicker() = default;
    explicit oCEntityCpntPicker(oIEntityCpntSettings* a_pOwner, oIMetaClass* a_pCpntType = nullptr,
                                bool a_bMandatory = false)
        : m_pOwner(a_pOwner), m_pCpntType(a_pCpntType), m_bMandatory(a_bMandatory)
    {
    }
    oCEntityCpntPicker(const oCEntityCpntPicker& a_rOther) = default;
    // The names only (CopyFrom).
    oCEntityCpntPicker& operator=(const oCEntityCpntPicker& a_rOther)
    {
        CopyFrom(a_rOther);
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;
    // The class label, followed by " (<kind's class name>)" when the picker
    // accepts one kind only.
    void GetDisplayName(oCString& a_rOut) const;

    const oCHashId& GetEffectiveName() const;
    // Without a selection and not mandatory: null. Otherwise the entity's
    // first component (active or not) of the runtime class (any kind for
    // null) whose settings carry the effective name (any name when it is
    // empty); null when none, or without entity.
    oIEntityCpnt* Resolve(const oCEntity* a_pEntity, oIMetaClass* a_pCpntClass = nullptr) const;
    // The same rule over a template: its first settings (own, then
    // inherited) of the class (default: the picker's kind, or any) with the
    // effective name (any name when it is empty); null without a selection
    // when not mandatory.
    oIEntityCpntSettings* FindSettings(oCEntitySettings& a_rTemplate,
                                       oIMetaClass* a_pSettingsClass = nullptr) const;
    // The editor's drop-down setter: "(First found)" and "(None)" clear the
    // selection, any other text becomes it; every text but "(Manual Name)"
    // also becomes the manual name.
    void SetSelectionText(const oCString& a_rsText);
    // Both names (hashes and texts); owner, kind and mandatory flag stay.
    void CopyFrom(const oCEntityCpntPicker& a_rOther);
    // Editor notes at mode 0 (severity 1 or 2, attributed to the template's
    // game object), naming the owner by its full name: a selection or
    // manual name no settings of the template carries, an empty manual
    // name, and for a mandatory picker left unset the number of settings of
    // its kind that it would take the first of.
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCEntitySettings& a_rTemplate) const;

    oIEntityCpntSettings* m_pOwner = nullptr;
    oIMetaClass* m_pCpntType = nullptr;
    bool m_bMandatory = false;
    oCHashId m_sSelection;
    oCHashId m_sManualName;
};

// Fixed arrays of pickers (oTSerializePlainArray): "Array.Length", then each
// picker under "<array>[i]"; surplus stored pickers are read and dropped,
// pickers the stream does not supply keep their names.
oCONTAINER_EMBEDDED_OBJECT(oCEntityCpntPicker);

// The picker rule for one runtime kind T (a class with a meta class):
// Resolve with T's meta class, cast to T.
template <class T> T* oResolveEntityCpntPicker(const oCEntityCpntPicker& a_rPicker, const oCEntity* a_pEntity)
{
    return static_cast<T*>(a_rPicker.Resolve(a_pEntity, T::GetStaticMetaClass()));
}
