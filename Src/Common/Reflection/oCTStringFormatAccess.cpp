/*
 * Turns a reflected value into text by passing the address held in the subject's variant to the
 * kernel formatter for T. The formatter is chosen at compile time, so each instance contains a
 * single formatter call.
 */
#include "Common/Reflection/oCTStringFormatAccess.h"

#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCSubject.h"

#include <type_traits>

template<class T>
void oCTStringFormatAccess<T>::Format(oCSubject& a_rSubject, oCTString<char>& a_rsOut, const oSStringRef& a_rSpec)
{
    const void* pValue = a_rSubject.m_oValue.GetValue();
    // A subject without a value leaves a_rsOut untouched. A null void* or const char* value still
    // gets past this test, because pValue is the address of that pointer, not the pointer itself.
    if (!pValue)
        return;
    const oSFormatSpec oSpec{0, &a_rSpec};
    if constexpr (std::is_same_v<T, bool>)
        oFormatBool(pValue, a_rsOut, oSpec);
    else if constexpr (std::is_same_v<T, int>)
        oFormatArgInt32(pValue, a_rsOut, oSpec);
    else if constexpr (std::is_same_v<T, unsigned int>)
        oFormatUnsigned(pValue, a_rsOut, oSpec);
    else if constexpr (std::is_same_v<T, float>)
        oFormatArgFloat(pValue, a_rsOut, oSpec);
    else if constexpr (std::is_same_v<T, void*>)
        oFormatArgPointer(pValue, a_rsOut, oSpec);
    else
    {
        // A T without a branch above stops the build here instead of being read as a const char*.
        static_assert(std::is_same_v<T, const char*>, "no string format for this type");
        oFormatArgCString(pValue, a_rsOut, oSpec);
    }
}

template class oCTStringFormatAccess<bool>;
template class oCTStringFormatAccess<int>;
template class oCTStringFormatAccess<unsigned int>;
template class oCTStringFormatAccess<float>;
template class oCTStringFormatAccess<void*>;
template class oCTStringFormatAccess<const char*>;
