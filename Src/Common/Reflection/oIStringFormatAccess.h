#pragma once

#include "Kernel/Text/oSStringRef.h"
#include "Common/Reflection/oIAccess.h"

class oCSubject;
template<typename T>
class oCTString;

// Appends a reflected value to a text for display and messages, under a
// short format text (the placeholder formatter's: "%..." printf,
// letters such as "x", "l", "f"; empty selects the default form).
class oIStringFormatAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oIStringFormatAccess);

public:
    oMETA_CLASS_VIRTUALS()

    // Appends the text of the subject's value to a_rsOut; nothing for a
    // subject without value.
    virtual void Format(oCSubject& a_rSubject, oCTString<char>& a_rsOut, const oSStringRef& a_rSpec) = 0;
};
