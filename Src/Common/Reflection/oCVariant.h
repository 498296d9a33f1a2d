#pragma once

#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Reflection/oTMetaTypeOf.h"

// A reflected value on the move between members, editors, serialisers and
// scripts: the value's meta type, a pointer to the value, and whether the
// variant owns it.
//
// States: empty (no type, no value); referencing (type and value, not
// owned: the value belongs to someone else and outlives the variant);
// owning (the value was made by the type's Allocate and Construct or
// CopyConstruct, and the variant releases it with Destruct and Free).
// Every operation that changes the value releases the old one first.
class oCVariant
{
    oMETA_CLASS_DECLARE(oCVariant);

public:
    oCVariant() = default;
    // A referencing variant (not owned).
    oCVariant(void* a_pValue, oIMetaType* a_pType) : m_pType(a_pType), m_pValue(a_pValue) {}
    // Duplicates an owned value, shares a referenced one (see Assign).
    oCVariant(const oCVariant& a_rOther) { Assign(a_rOther); }
    oCVariant& operator=(const oCVariant& a_rOther)
    {
        Assign(a_rOther);
        return *this;
    }
    ~oCVariant() { Release(); }

    // An owned value is destroyed and freed; the variant becomes empty.
    void Release();
    // Release, then the three fields take the arguments.
    void Set(void* a_pValue, oIMetaType* a_pType, bool a_bOwned);
    // Release, then the other's type and owned flag: an owned value is
    // duplicated, a referenced one shared. An empty other empties this one;
    // assigning a variant to itself changes nothing.
    void Assign(const oCVariant& a_rOther);
    void CopyTo(oCVariant& a_rOther) const { a_rOther.Assign(*this); }
    // Release, then an owned copy of the other's value, whether or not the
    // other owned it. An empty other empties this one; assigning a variant
    // to itself changes nothing.
    void AssignCopy(const oCVariant& a_rOther);
    // Release, then an owned copy of a_rValue typed with T's meta type, or,
    // with a_bDynamic, with the type the meta type reports for a_rValue
    // (the copy is then made as the value's run-time class).
    template<class T>
    void SetCopyOf(const T& a_rValue, bool a_bDynamic = false);
    // Release, then a reference to a_rValue typed with T's meta type.
    template<class T>
    void SetRefTo(T& a_rValue)
    {
        Set(const_cast<std::remove_const_t<T>*>(&a_rValue), oGetValueMetaType<T>(), false);
    }
    // Release, then an owned copy of the value at a_pValue, made by a_pType.
    void SetCopy(const void* a_pValue, oIMetaType* a_pType);

    bool HasValue() const { return m_pValue != nullptr; }
    bool IsEmpty() const { return m_pValue == nullptr; }
    bool IsOwned() const { return m_bOwned; }
    oIMetaType* GetType() const { return m_pType; }
    void* GetValue() const { return m_pValue; }
    // The value as a T; the caller knows the type.
    template<class T>
    T& As() const
    {
        return *static_cast<T*>(m_pValue);
    }

    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaType* m_pType = nullptr;
    void* m_pValue = nullptr;
    bool m_bOwned = false;
};

// Destruct, then Free, of a value a_pType made.
void oDeleteMetaValue(oIMetaType* a_pType, void* a_pValue);

template<class T>
void oCVariant::SetCopyOf(const T& a_rValue, bool a_bDynamic)
{
    oIMetaType* pType = oGetValueMetaType<T>();
    if (a_bDynamic)
        pType = pType->GetDynamicType(&a_rValue);
    SetCopy(&a_rValue, pType);
}
