#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Common/Reflection/oIMetaItem.h"
#include "Common/Reflection/oSMetaTypeKey.h"

#include <cstdint>

class oIMetaAdapter;
class oIMetaAspect;
class oIMetaClass;

// Size and alignment of a value of a meta type, in bytes.
struct oSMetaSizeAlign
{
    std::uint32_t m_uSize;
    std::uint32_t m_uAlign;
};

// A value type as the reflection system handles it: size and alignment, how
// a value is allocated, constructed, copied, destroyed and compared in raw
// memory, how the type names itself and which type key identifies it.
//
// Every meta type (meta classes included) is in the process-wide list of all
// meta types, newest first (GetGlobalList of the list node).
//
// Operations documented as "unsupported here" trap (oMetaNotImplemented);
// every concrete type that can reach one overrides it.
class oIMetaType : public oIMetaItem, public oCTGlobalListNode<oIMetaType>
{
public:
    // Builds the item with the options (UiVisible, not ScriptExposed) and the
    // id, and sets the Const flag from a_bConst.
    oIMetaType(std::uint32_t a_uId, bool a_bConst);
    ~oIMetaType() override;

    // Pushes its own id, not const; returns the index of the component.
    virtual std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey);
    // Append the stored name, or the display name, to a string.
    virtual void AppendName(oCTString<char16_t>& a_rOut);
    virtual void AppendName(oCTString<char>& a_rOut);
    virtual void AppendLabel(oCTString<char16_t>& a_rOut);
    virtual void AppendLabel(oCTString<char>& a_rOut);
    // Types whose names are generated (pointer and collection types) compute
    // and store them here; the base does nothing.
    virtual void BuildNames();
    // Name and label become the shared empty text.
    virtual void ClearNames();
    // True when a value of this type can be used where a_pOther is expected.
    virtual bool IsKindOf(oIMetaType* a_pOther) = 0;
    virtual bool IsSame(oIMetaType* a_pOther) = 0;
    // Unsupported here.
    virtual const oSMetaSizeAlign* GetSizeAlign();
    // Unsupported here.
    virtual oIMetaAspect* GetDefaultAspect();
    // The adapter of an access interface under an aspect; null here.
    virtual oIMetaAdapter* FindAdapter(oIMetaClass* a_pInterface, oIMetaAspect* a_pAspect, bool a_bWithBases);
    // The type of the value at a_pObject; the base answers itself.
    virtual oIMetaType* GetDynamicType(const void* a_pObject);
    // Aligned storage for one value (size and alignment of GetSizeAlign).
    virtual void* Allocate();
    virtual void Free(void* a_pValue);
    // Unsupported here.
    virtual void* Construct(void* a_pStorage);
    // Unsupported here.
    virtual void CopyConstruct(void* a_pDestination, const void* a_pSource);
    // Does nothing here.
    virtual void Destruct(void* a_pValue);
    // Whether a value of the type is its bytes alone: copied by copying
    // them, destroyed by doing nothing (a variant then copies such a value
    // over the one it owns instead of making a new one). False here.
    virtual bool CopiesAsBytes();
    // Byte equality over the size of the type.
    virtual bool Equals(const void* a_pA, const void* a_pB);
    // The version word (major in the low half, minor in the high half); 0 here.
    virtual std::uint32_t GetTypeVersion();
    // The icon record (user-data kind 14860) of the type, or null.
    virtual oIMetaItemUserData* GetIconUserData();

    bool IsConst() const { return HasFlag(oEMetaItemFlag::Const); }

    // A new value copy-constructed from a_pValue.
    void* Clone(const void* a_pValue);
};

// User-data kind of the icon record.
inline constexpr std::uint32_t oMetaIconUserDataKind = 14860;

// The script bindings' name of a type name: every '&' and '*' removed, then
// the whole text "oSz" becomes "string", "oInt" and "oUInt" "int", "oFloat"
// "float" and "oBool" "bool"; any other name stays as it is.
void oScriptTypeName(oCTString<char>& a_rName);
