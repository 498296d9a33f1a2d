#pragma once

#include "Common/Reflection/oCMetaClass.h"

#include <cstdint>

// Class identifiers of the two engine strings.
inline constexpr std::uint32_t oNarrowStringClassId = 0x010CCA8A; // 17615498
inline constexpr std::uint32_t oWideStringClassId = 0x010CCA8B;   // 17615499

// The meta class of an engine string (oCTStringMetaClass fills in the value
// operations of one width). Its name and label follow from the identifier
// and are fixed: "oCTString<oCharA>" / "ASCII string" for the narrow string,
// "oCTString<oCharW>" / "Wide string" for any other identifier. Neither
// Native nor Abstract; no base, members or equality operation, so Equals
// must not be used on string values.
class oCStringMetaClass : public oCMetaClass
{
public:
    explicit oCStringMetaClass(std::uint32_t a_uClassId);

    // Renaming and relabelling a string class is a programming error: both
    // raise the not-implemented trap.
    void SetName(const oSStringRef& a_rName) override;
    void SetLabel(const oSStringRef& a_rLabel) override;
};
