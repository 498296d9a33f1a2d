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
//
// Ownership contract, for every operation that changes the value: the new
// value is taken (copied when it has to be) first, and only then is the old
// owned value released. So the source of an operation may live inside the
// value this variant owns: a variant nested in it, or a member of it read
// back into the variant that holds it. A reference into the owned value's
// own bytes would dangle once that value is released, so such a reference
// is taken as an owned copy instead. A reference elsewhere may still lie in
// memory the owned value owns (a nested variant's value, a string's buffer),
// which the variant cannot tell apart from outside memory: the value owned
// so far is then kept alive, unseen, while the variant refers, and released
// when the variant owns a value again or is emptied. A copy of a referring
// variant shares the reference, not the kept value. The fields are private
// so that no caller can break the contract by writing them.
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
    // A variant that refers and keeps nothing has nothing to release: the
    // common case of a variant made around a value for one call, kept
    // without the call.
    ~oCVariant()
    {
        if (m_bOwned || m_pKeptValue)
            Release();
    }

    // An owned value is destroyed and freed; the variant becomes empty.
    void Release();
    // The three fields take the arguments, then what was owned is released
    // (kept alive while the variant refers, see the contract above).
    // Handing over the value this variant already owns (same address, owned)
    // keeps it and only retypes it. A reference (not owned) into the owned
    // value becomes an owned copy. An owned value must come from a_pType's
    // Allocate and lie outside the value owned so far.
    void Set(void* a_pValue, oIMetaType* a_pType, bool a_bOwned);
    // The other's type and owned flag: an owned value is duplicated, a
    // referenced one shared (copied when it lies in this variant's owned
    // value); then what was owned is released. An empty other empties this
    // one; assigning a variant to itself changes nothing. The other may live
    // inside the value this variant owns.
    void Assign(const oCVariant& a_rOther);
    void CopyTo(oCVariant& a_rOther) const { a_rOther.Assign(*this); }
    // An owned copy of the other's value, whether or not the other owned it
    // (a variant given itself ends owning a copy of its value); then what was
    // owned is released. An empty other empties this one.
    void AssignCopy(const oCVariant& a_rOther);
    // An owned copy of a_rValue typed with T's meta type, or, with
    // a_bDynamic, with the type the meta type reports for a_rValue (the copy
    // is then made as the value's run-time class). The copy is made first and
    // what was owned released after, so a_rValue may lie inside the value
    // this variant owns.
    template<class T>
    void SetCopyOf(const T& a_rValue, bool a_bDynamic = false);
    // A reference to a_rValue typed with T's meta type, through Set: a value
    // inside the one this variant owns becomes an owned copy (made first),
    // and what was owned is released after (kept alive while the variant
    // refers, see Set).
    template<class T>
    void SetRefTo(T& a_rValue)
    {
        Set(const_cast<std::remove_const_t<T>*>(&a_rValue), oGetValueMetaType<T>(), false);
    }
    // An owned copy of the value at a_pValue, made by a_pType, then what was
    // owned is released (a_pValue may lie inside it).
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

private:
    // True when a_pAddress lies inside the value this variant owns.
    bool IsInOwnedValue(const void* a_pAddress) const;
    // Destroys what was owned, then holds the new fields.
    void Replace(void* a_pValue, oIMetaType* a_pType, bool a_bOwned);

    oIMetaType* m_pType = nullptr;
    void* m_pValue = nullptr;
    bool m_bOwned = false;
    // The value owned before the variant took the reference it holds: kept
    // alive while it refers (null while it owns its value or is empty).
    oIMetaType* m_pKeptType = nullptr;
    void* m_pKeptValue = nullptr;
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
