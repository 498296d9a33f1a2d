#pragma once

#include "Common/Kernel/Text/oFormat.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oSMetaTypeKey.h"

// Text forms of the reflection core's own values, as the string-format
// access and the placeholder formatter print them. Each appends to a_rsOut.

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
