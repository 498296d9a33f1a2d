#pragma once

#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oSMetaTypeKey.h"

// Text forms of the reflection core's own values, as the string-format
// access and the placeholder formatter print them. Each appends to a_rsOut.

// A typed value holder (a meta type and a value pointer) for string
// formatting: "{", the display name of the type (label, else name), "}"
// while the value pointer is set; "{empty}" when it is null.
void oAppendTypedValueText(const oIMetaType* a_pType, const void* a_pValue, oCString& a_rsOut);
void oAppendTypedValueText(const oIMetaType* a_pType, const void* a_pValue, oCWString& a_rsOut);
inline void oAppendTypedValueText(const oCVariant& a_rValue, oCString& a_rsOut)
{
    oAppendTypedValueText(a_rValue.GetType(), a_rValue.GetValue(), a_rsOut);
}
inline void oAppendTypedValueText(const oCVariant& a_rValue, oCWString& a_rsOut)
{
    oAppendTypedValueText(a_rValue.GetType(), a_rValue.GetValue(), a_rsOut);
}
inline void oAppendTypedValueText(const oCTypedPtr& a_rPointer, oCString& a_rsOut)
{
    oAppendTypedValueText(a_rPointer.m_pMetaClass, a_rPointer.m_pObject, a_rsOut);
}
inline void oAppendTypedValueText(const oCTypedPtr& a_rPointer, oCWString& a_rsOut)
{
    oAppendTypedValueText(a_rPointer.m_pMetaClass, a_rPointer.m_pObject, a_rsOut);
}

// A variant as a placeholder argument: the holder text above. (A typed
// pointer argument prints its address instead, see below.)
template<>
struct oTFormatArg<oCVariant>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)
    {
        oAppendTypedValueText(*static_cast<const oCVariant*>(a_pValue), a_rsOut);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec&)
    {
        oAppendTypedValueText(*static_cast<const oCVariant*>(a_pValue), a_rsOut);
    }
};

// "(TypePtr <object address as an unsigned number> Type oCTypedPtr)".
void oFormatTypedPtr(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);
void oFormatTypedPtr(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec);
// The key's identifiers up to its count, separated by single blanks, each
// printed as an unsigned 32-bit number under the caller's format text.
void oFormatTypeKey(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);
void oFormatTypeKey(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec);

template<>
struct oTFormatArg<oCTypedPtr>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        oFormatTypedPtr(a_pValue, a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        oFormatTypedPtr(a_pValue, a_rsOut, a_rSpec);
    }
};

template<>
struct oTFormatArg<oSMetaTypeKey>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        oFormatTypeKey(a_pValue, a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        oFormatTypeKey(a_pValue, a_rsOut, a_rSpec);
    }
};
