#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oCEntityCpntFilterSettings;
class oCEntityCpntFilterSettingsGroup;
class oCEntityCpntFilterPersistentData;

// The choice a group record holds (stored as an i32; above 3 the record's
// load fails): 0 none made yet, 1 no item of the group, 3 the record's
// item; 2 is stored and read but chooses nothing.
enum oEEntityCpntFilterChoice : std::int32_t
{
    oEEntityCpntFilterChoice_Undefined = 0,
    oEEntityCpntFilterChoice_None = 1,
    oEEntityCpntFilterChoice_Random = 2,
    oEEntityCpntFilterChoice_Item = 3,
};

// The reflection's value type of a dependency's text (class 0x10EC8514,
// "oCEntityCpntFilterSettingsItemDependency", "Dependency"): a native value
// that is one engine string, built as the shared empty text (nothing
// allocated), copied as strings copy (a shared text shared again, an owned
// one into a buffer of its own) and destroyed as a string. Null storage is
// left alone. Its meta class is made once at start-up; the getter makes
// none.
struct oCEntityCpntFilterSettingsItemDependency
{
    static constexpr std::uint32_t ClassId = 0x10EC8514;
    static void* Construct(void* a_pStorage);
    static void CopyConstruct(void* a_pDestination, const void* a_pSource);
    static void Destroy(void* a_pValue);
    // Null before the start-up hooks ran.
    static oIMetaClass* GetStaticMetaClass();
};

// Another item an item depends on, by name ("Dependency"). Stored as a u32
// (written 0, ignored on reading) and the name.
struct oSEntityCpntFilterDependency
{
    oCString m_sItem;
};
bool oSerializeEntityCpntFilterDependency(oISerializer& a_rSerializer, oSEntityCpntFilterDependency& a_rDependency);
oCONTAINER_RECORD(oSEntityCpntFilterDependency, oSerializeEntityCpntFilterDependency);

// An item of a component filter (class 0x10EC853C, "Item", 1.2): the
// components of the template it governs, named "<group>|<item>" (a name
// without "|" has no group and never filters). Its label is its name.
//
// Stored form: the filter (reference), the group (reference), the name;
// before 1.2 a reference container read and dropped; the weight (Float);
// the pickers (embedded, from 1.1); the dependencies (from 1.2). A filter
// or group reference to an object of another class fails the read.
class oCEntityCpntFilterSettingsItem : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntFilterSettingsItem);

public:
    static constexpr std::uint32_t ClassId = 0x10EC853C;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override { a_rOut.Append(m_sName); }
    // The text before the last "|" of the name; false without one.
    bool GetGroupName(oCString& a_rOut) const;

    oCEntityCpntFilterSettings* m_pFilter = nullptr;
    oCEntityCpntFilterSettingsGroup* m_pGroup = nullptr;
    oCString m_sName;
    float m_fWeight = 1.0f;
    oCTVector<oCEntityCpntPicker> m_voCpnts;
    oCTVector<oSEntityCpntFilterDependency> m_vDependencies;
};
oCONTAINER_OBJECT_POINTER(oCEntityCpntFilterSettingsItem);

// A group of items of a component filter (class 0x10EC8532, "Cpnt filter
// group", 1.2); its label is its name.
//
// Stored form: the filter (reference, of that class or the read fails),
// the name, the items (references, not owned), the group data (u32, from
// 1.1), the group mode (i32, from 1.2).
class oCEntityCpntFilterSettingsGroup : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntFilterSettingsGroup);

public:
    static constexpr std::uint32_t ClassId = 0x10EC8532;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override { a_rOut.Append(m_sName); }

    oCEntityCpntFilterSettings* m_pFilter = nullptr;
    oCString m_sName;
    oCTVector<oCEntityCpntFilterSettingsItem*> m_vpItems;
    std::uint32_t m_uGroupData = 0;
    std::int32_t m_eGroupMode = oEEntityCpntFilterChoice_Undefined;
};
oCONTAINER_OBJECT_POINTER(oCEntityCpntFilterSettingsGroup);

// One choice of an entity's filter (class 0x10EC851E, 1.2): the group and
// the full name of its chosen item. Its label is "<group> >> <item>".
//
// Stored form: the owner (reference), the group, the item, the choice
// (i32, from 1.1, 0 to 3), the choice data (u32, from 1.2). Records of 1.0
// spelt the choice in the item: "Undefined" is choice 0 and "<None>"
// choice 1, both with an empty item; any other item is choice 3.
class oCEntityCpntFilterGroupPersistentData : public oISerializable
{
    oMETA_CLASS_DECLARE(oCEntityCpntFilterGroupPersistentData);

public:
    static constexpr std::uint32_t ClassId = 0x10EC851E;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;

    oCEntityCpntFilterPersistentData* m_pOwner = nullptr;
    oCString m_sGroup;
    oCString m_sItem;
    std::int32_t m_eChoice = oEEntityCpntFilterChoice_Undefined;
    std::uint32_t m_uChoiceData = 0;
};
oCONTAINER_OBJECT_POINTER(oCEntityCpntFilterGroupPersistentData);

// The saved choices of one entity's component filter (class 0x10EC8528,
// 1.1): one record per group.
//
// Stored form: the base record; a Bool dropped in 1.0 files; the filter
// data (u32); the records (owned references). The records are the
// reflected member m_vpGroupData (id 0x10EC852C) that editors set.
class oCEntityCpntFilterPersistentData : public oCEntityCpntPersistentData
{
    oMETA_CLASS_DECLARE(oCEntityCpntFilterPersistentData);

public:
    static constexpr std::uint32_t ClassId = 0x10EC8528;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::uint32_t GroupDataMemberId = 0x10EC852C;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntFilterPersistentData() = default;
    oCEntityCpntFilterPersistentData(const oCEntityCpntFilterPersistentData&) = delete;
    oCEntityCpntFilterPersistentData& operator=(const oCEntityCpntFilterPersistentData&) = delete;
    ~oCEntityCpntFilterPersistentData() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base record, then copies of the other's records when it is one
    // of these.
    void CopyFrom(const oCEntityCpntPersistentData& a_rOther) override;
    // A new record of the group choosing the item (by its full name); null
    // without memory.
    oCEntityCpntFilterGroupPersistentData* AddChoice(const oCString& a_rsGroup, const oCString& a_rsItem,
                                                     std::int32_t a_eChoice = oEEntityCpntFilterChoice_Item);

    // The first record of the item's group (with a_pFilter, the first one
    // that filter still knows: records naming a group or an item the
    // filter no longer has are passed over, logged once per record
    // holder) names the item.
    bool IsItemChosen(const oCEntityCpntFilterSettingsItem& a_rItem,
                      const oCEntityCpntFilterSettings* a_pFilter = nullptr) const;

    oCTVector<oCEntityCpntFilterGroupPersistentData*> m_vpGroupData;
    std::uint32_t m_uFilterData = 0;

private:
    void Clear();
    mutable bool m_bStaleLogged = false;
};

// The settings of a component filter (class 0x10EC854C, version 1.5, "Cpnt
// filter"): items in groups, each naming components of the template; for
// every entity spawned, a component an item names is created only when the
// entity's filter record chooses that item for its group. No runtime
// component is created (the empty meta type). Sort priority 990.
//
// Stored form: the base part; before 1.5 a reference container read and
// dropped; the items (owned, from 1.1); the groups (owned, from 1.2); the
// filter data (u32, from 1.3); before 1.5 a Bool dropped. An item's group
// or a group's item that the lists lack joins them.
class oCEntityCpntFilterSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntFilterSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10EC854C;
    static constexpr std::uint16_t VersionMinor = 5;
    static constexpr std::int32_t SortPriority = 990;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntFilterSettings() = default;
    ~oCEntityCpntFilterSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    // The owner; every item's pickers owned by these settings; the filter
    // joins the template's creation filters (leaving them when cleared).
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    oCEntityCpntPersistentData* CreatePersistentData() const override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    // The creation filter: with a filter record of the entity (this
    // filter's name, or unnamed), the first grouped item naming the
    // component decides (true, a_rbCreate written); otherwise false.
    bool ShouldCreateCpnt(const oIEntityCpntSettings& a_rSettings, oCEntity& a_rEntity, bool& a_rbCreate) const;
    // An item and its group (made when missing) as the filter's own; the
    // item's name is "<group>|<name>". Null without memory.
    oCEntityCpntFilterSettingsItem* AddItem(const oCString& a_rsGroup, const oCString& a_rsName);
    // The group of that name, or null.
    oCEntityCpntFilterSettingsGroup* FindGroup(const oCString& a_rsName) const;

    oCTVector<oCEntityCpntFilterSettingsItem*> m_vpItems;
    oCTVector<oCEntityCpntFilterSettingsGroup*> m_vpGroups;
    std::uint32_t m_uFilterData = 0;

private:
    static void OnCreation(void* a_pThis, const oIEntityCpntSettings& a_rSettings, oCEntity& a_rEntity,
                           bool& a_rbCreate);
    void Clear();
    void KeepOwnLinks(oISerializer& a_rSerializer);
    oCEntitySettings* m_pTemplate = nullptr;
};

// The runtime class of the filter, registered but never created.
class oCEntityCpntFilter : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntFilter);

public:
    static constexpr std::uint32_t ClassId = 0x10EC855A;
    oMETA_CLASS_VIRTUALS()
};
