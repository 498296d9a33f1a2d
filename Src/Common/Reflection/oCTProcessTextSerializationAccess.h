#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oITextSerializationAccess.h"

// The text-serialisation access of one native value type T: Process hands
// the subject's value to the serializer operation for T and answers its
// result unchanged. Instances: bool, int, unsigned int, long long,
// unsigned long long, float and the narrow and 16-bit engine strings (the
// latter through the wide-string operation).
template<class T>
class oCTProcessTextSerializationAccess : public oITextSerializationAccess
{
public:
    bool Process(oISerializer& a_rSerializer, oCSubject& a_rSubject, const char* a_pName) override;
};

extern template class oCTProcessTextSerializationAccess<bool>;
extern template class oCTProcessTextSerializationAccess<int>;
extern template class oCTProcessTextSerializationAccess<unsigned int>;
extern template class oCTProcessTextSerializationAccess<long long>;
extern template class oCTProcessTextSerializationAccess<unsigned long long>;
extern template class oCTProcessTextSerializationAccess<float>;
extern template class oCTProcessTextSerializationAccess<oCTString<char>>;
extern template class oCTProcessTextSerializationAccess<oCTString<char16_t>>;
