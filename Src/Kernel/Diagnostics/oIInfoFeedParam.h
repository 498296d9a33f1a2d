#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// What an information feed writes its entries through. Names and values are
// engine strings.
class oIInfoFeedParam
{
public:
    // An entry whose value is text to be shown quoted.
    virtual void WriteQuoted(const oCString& a_sName, const oCString& a_sValue) = 0;
    // An entry whose value is shown unchanged.
    virtual void Write(const oCString& a_sName, const oCString& a_sValue) = 0;
    virtual ~oIInfoFeedParam() = default;
};

// Typed entries, all written with Write: "true"/"false", decimal, and floats
// as "%g".
void WriteBool(oIInfoFeedParam& a_rParam, const oCString& a_sName, bool a_bValue);
void WriteInt(oIInfoFeedParam& a_rParam, const oCString& a_sName, int32_t a_iValue);
void WriteUInt(oIInfoFeedParam& a_rParam, const oCString& a_sName, uint32_t a_uValue);
void WriteFloat(oIInfoFeedParam& a_rParam, const oCString& a_sName, float a_fValue);
