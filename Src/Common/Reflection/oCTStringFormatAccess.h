#pragma once

#include "Common/Reflection/oIStringFormatAccess.h"

// The string-format access of one native value type T, formatting as the
// kernel's placeholder formatter formats a T argument. Instances: bool,
// int, unsigned int, float, void * and char const * (a null text prints
// "NULL"). Pointers print their full address ("0x" and at least eight hex
// digits).
template<class T>
class oCTStringFormatAccess : public oIStringFormatAccess
{
public:
    void Format(oCSubject& a_rSubject, oCTString<char>& a_rsOut, const oSStringRef& a_rSpec) override;
};

extern template class oCTStringFormatAccess<bool>;
extern template class oCTStringFormatAccess<int>;
extern template class oCTStringFormatAccess<unsigned int>;
extern template class oCTStringFormatAccess<float>;
extern template class oCTStringFormatAccess<void*>;
extern template class oCTStringFormatAccess<const char*>;
