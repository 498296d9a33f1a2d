#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oCMetaEnumValue.h"
#include "Common/Reflection/oIMetaClass.h"

#include <cstdint>

// The meta class of a reflected enumeration: the size and alignment of its
// values and its enumerators in registration order (owned). A lean sibling of
// oCMetaClass: no members, adapters or derived classes; Native and UiVisible
// set. Its base is the abstract class oIEnumSuperType, whose default aspect
// it borrows, yet it is a kind of nothing but itself.
//
// Values are integers of the enumeration's size (1, 2 or 4 bytes); any
// other size is handled as 4. Enumerator values need not be unique or
// ordered: lookups walk the list from the first entry.
class oCEnumMetaClass : public oIMetaClass
{
public:
    // Name and label empty, size and alignment 0, no enumerators.
    explicit oCEnumMetaClass(std::uint32_t a_uClassId);
    // Deletes the enumerators (a Static one included).
    ~oCEnumMetaClass() override;

    // The item reset, then each enumerator is reset and deleted unless it
    // carries Static; the list is emptied.
    void Reset() override;
    // Identity: oIEnumSuperType is not walked.
    bool IsKindOf(oIMetaType* a_pOther) override;
    bool IsSame(oIMetaType* a_pOther) override;
    const oSMetaSizeAlign* GetSizeAlign() override;
    // The default aspect of oIEnumSuperType (null before it exists).
    oIMetaAspect* GetDefaultAspect() override;
    // Nothing of its own; with bases, oIEnumSuperType's answer.
    oIMetaAdapter* FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases) override;
    // A zero value of the size; nothing for null storage.
    void* Construct(void* a_pStorage) override;
    // Copies one value of the size; nothing for a null destination.
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override;
    void Destruct(void* a_pValue) override;
    // Only marks the default aspect ready: an enumeration has none of its own.
    void SetupDefaultAspect() override;
    void SetSizeAlign(std::uint32_t a_uSize, std::uint32_t a_uAlign) override;
    // The meta class of oIEnumSuperType, null before it exists.
    oIMetaClass* GetBase() override;

    // Creates an enumerator, names it, appends it and labels it (an empty
    // label leaves it without one). Returns it.
    oCMetaEnumValue* AddValue(std::uint32_t a_uId, std::int32_t a_iValue, const oSStringRef& a_rName,
                              const oSStringRef& a_rLabel = oSStringRef());

    const oCTVector<oCMetaEnumValue*>& GetValues() const { return m_vpValues; }
    std::uint32_t GetValueCount() const { return m_vpValues.Count(); }
    // The enumerator at a position, null past the end.
    oCMetaEnumValue* GetValueAt(std::uint32_t a_uIndex) const;
    // The first enumerator with that value, null when none has it.
    oCMetaEnumValue* FindValue(std::int32_t a_iValue) const;

    // Stores the low 1, 2 or 4 bytes of a_iValue at a_pDestination.
    void WriteValue(void* a_pDestination, std::int32_t a_iValue) const;
    // The value at a_pSource, sign-extended from 1 or 2 bytes.
    std::int32_t ReadValue(const void* a_pSource) const;

private:
    oSMetaSizeAlign m_oSizeAlign = {0, 0};
    oCTVector<oCMetaEnumValue*> m_vpValues;
};
