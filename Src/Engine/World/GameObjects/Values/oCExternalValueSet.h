#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oContainerElements.h"
#include "Engine/World/GameObjects/Values/oCExternalValue.h"

#include <cstdint>

class oIMetaField;

// The overrides meant for one target class: the class identifier (0 while
// no target is known), the set's own values (owned, stored) and the nested
// sets of other objects whose values it inherits (not owned, not stored;
// rebuilt by the holder, see oCExternalValuesGo).
//
// A nested set knows the sets that nest it: a set that goes leaves the
// nested lists of those sets, so no set is left holding its address.
//
// The values a set applies (CollectValues): its own valid values in order,
// then the valid values of each nested set's own values, nested-set order;
// the first value for a field wins. Only one level of nesting is consulted,
// so nested sets that name each other stay finite.
//
// Stored form: the class identifier (u32), then the values as an owned
// object vector ("Vector.Length", "Vector[%d]"). Null entries read from a
// file are kept and ignored.
class oCExternalValueSet : public oISerializable
{
    oMETA_CLASS_DECLARE(oCExternalValueSet);

public:
    static constexpr std::uint32_t ClassId = 1869;
    static constexpr std::uint32_t ValuesMemberId = 1871;

    oMETA_CLASS_VIRTUALS()
    // m_vpValues.
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Class identifier 0, no nested set, no value.
    oCExternalValueSet() = default;
    // The class identifier and copies of the values; no nested set, nested
    // in no set.
    oCExternalValueSet(const oCExternalValueSet& a_rOther);
    // Assigned whole: the class identifier and copies of the values (the
    // copies are made before the old values go, so the source may lie in
    // them); the nested sets stay, they belong to the holder's parents, and
    // so do the sets that nest this one.
    oCExternalValueSet& operator=(const oCExternalValueSet& a_rOther);
    // Deletes the values; the nested sets are only forgotten, and this set
    // leaves the nested lists of the sets that nest it.
    ~oCExternalValueSet() override;

    bool Serialize(oISerializer& a_rSerializer) override;

    // The values to apply, in order (see the class comment).
    void CollectValues(oCTVector<const oCExternalValue*>& a_rvpOut) const;
    // Writes the collected values into a_pTarget in collected order, each
    // through its field with the field's constraints (oCExternalValue::Apply:
    // values of fields the target's class lacks are left out). Nothing for a
    // null target.
    void ApplyValues(oISerializable* a_pTarget) const;
    // Every field of the target class (its bases' first, each class in
    // registration order) that no own value names; nothing when the class is
    // unknown.
    void ListMissingMembers(oCTVector<oIMetaField*>& a_rvpOut) const;
    // The own value for the field, else the first one found in the nested
    // sets, depth first in nested-set order; each set is looked at once.
    // Null when none.
    const oCExternalValue* FindValue(std::uint32_t a_uFieldId) const;
    // Appends an own value copying the field and value that FindValue finds
    // in the nested sets for the identifier; null, nothing added, when the
    // nested sets have none.
    oCExternalValue* AddValue(std::uint32_t a_uFieldId);
    // Takes a value (appended).
    void TakeValue(oCExternalValue* a_pValue) { m_vpValues.Add(a_pValue); }
    // Deletes every own value and frees the array.
    void DeleteValues();

    std::uint32_t GetTargetClassId() const { return m_uTargetClassId; }
    void SetTargetClassId(std::uint32_t a_uClassId) { m_uTargetClassId = a_uClassId; }
    const oCTVector<oCExternalValue*>& GetValues() const { return m_vpValues; }
    const oCTVector<oCExternalValueSet*>& GetNestedSets() const { return m_vpNestedSets; }
    // The nested sets: empty (storage freed), and appended to (a null set is
    // kept and ignored).
    void ClearNestedSets();
    void AddNestedSet(oCExternalValueSet* a_pSet);
    // The sets that nest this one, once per time they added it.
    const oCTVector<oCExternalValueSet*>& GetNestingSets() const { return m_vpNestingSets; }

private:
    std::uint32_t m_uTargetClassId = 0;
    oCTVector<oCExternalValueSet*> m_vpNestedSets;
    oCTVector<oCExternalValueSet*> m_vpNestingSets;
    oCTVector<oCExternalValue*> m_vpValues;
};
