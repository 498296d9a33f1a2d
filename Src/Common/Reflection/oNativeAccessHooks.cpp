#include "Common/Reflection/oNativeAccessHooks.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oCTNativeMetaClass.h"
#include "Common/Reflection/oCTProcessTextSerializationAccess.h"
#include "Common/Reflection/oCTStringFormatAccess.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oTMetaTypeOf.h"

namespace
{
template<class I, class C>
void oAddNativeAdapter(oIMetaClass* a_pClass)
{
    static_cast<oCMetaClass*>(a_pClass)->AddAdapter(oCTMetaAdapterImpl<I, C>::Create(), nullptr, 0, oSStringRef());
}

template<class T>
void oAddTextSerialization()
{
    oAddNativeAdapter<oITextSerializationAccess, oCTProcessTextSerializationAccess<T>>(oTMetaClassOf<T>::Get());
}

template<class T>
void oAddStringFormat()
{
    oAddNativeAdapter<oIStringFormatAccess, oCTStringFormatAccess<T>>(oTMetaClassOf<T>::Get());
}

oSInitHook s_oTextSerializationHook(&oMetaHookTextSerializationAccess, oMetaHookPriorityNativeAccess);
oSInitHook s_oStringFormatHook(&oMetaHookStringFormatAccess, oMetaHookPriorityNativeAccess);
} // namespace

void oMetaHookTextSerializationAccess(bool a_bStart)
{
    if (!a_bStart)
        return;
    oAddTextSerialization<bool>();
    oAddTextSerialization<int>();
    oAddTextSerialization<unsigned int>();
    oAddTextSerialization<long long>();
    oAddTextSerialization<unsigned long long>();
    oAddTextSerialization<float>();
    oAddTextSerialization<oCTString<char>>();
    oAddTextSerialization<oCTString<char16_t>>();
    oAddNativeAdapter<oITextSerializationAccess, oCMetaFieldsTextSerializationAccess>(oTMetaClassOf<oCColor>::Get());
}

void oMetaHookStringFormatAccess(bool a_bStart)
{
    if (!a_bStart)
        return;
    oAddStringFormat<float>();
    oAddStringFormat<unsigned int>();
    oAddStringFormat<int>();
    oAddStringFormat<bool>();
    oAddStringFormat<void*>();
    oAddStringFormat<const char*>();
}
