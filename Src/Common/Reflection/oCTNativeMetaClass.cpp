/*
 * Compiles the native meta classes and lists the callbacks that create them at run time. Each
 * class pointer, like the one for void kept here, starts as an all-ones marker and becomes usable
 * when its queued callback runs. Queueing itself creates nothing, so the getters still return the
 * marker right after it.
 */
#include "Common/Reflection/oCTNativeMetaClass.h"

// A type added here also needs its traits entry and a queue entry below: the creation callback is
// what replaces the marker in its static pointer.
template class oCTNativeMetaClass<oCNullClass>;
template class oCTNativeMetaClass<unsigned char>;
template class oCTNativeMetaClass<signed char>;
template class oCTNativeMetaClass<unsigned short>;
template class oCTNativeMetaClass<short>;
template class oCTNativeMetaClass<unsigned int>;
template class oCTNativeMetaClass<int>;
template class oCTNativeMetaClass<bool>;
template class oCTNativeMetaClass<char>;
template class oCTNativeMetaClass<const char*>;
template class oCTNativeMetaClass<const char16_t*>;
template class oCTNativeMetaClass<void*>;
template class oCTNativeMetaClass<float>;
template class oCTNativeMetaClass<double>;
template class oCTNativeMetaClass<char16_t>;
template class oCTNativeMetaClass<unsigned long long>;
template class oCTNativeMetaClass<long long>;

namespace
{
// Constant initialisation sets the marker before any run-time initialiser, so it can't overwrite a
// pointer stored by an early callback.
constinit std::uintptr_t s_uVoidStaticMetaClass = ~static_cast<std::uintptr_t>(0);

void oCreateVoidStaticMetaClass()
{
    s_uVoidStaticMetaClass = reinterpret_cast<std::uintptr_t>(oGetVoidMetaClass());
}
} // namespace

// Compare the result with the marker before use; a null test doesn't detect a class that is still
// to be created.
oIMetaClass* oGetVoidStaticMetaClass()
{
    return reinterpret_cast<oIMetaClass*>(s_uVoidStaticMetaClass);
}

// The order is not that of the identifiers: double (16) precedes float (15). Moving a line changes
// the creation order but no identifier, since those are fixed in the traits.
void oQueueBuiltinMetaClassCreations()
{
    oQueueMetaClassCreation(&oCreateVoidStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<oCNullClass>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<double>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<float>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<signed char>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<unsigned char>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<short>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<unsigned short>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<int>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<unsigned int>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<long long>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<unsigned long long>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<bool>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<char>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<char16_t>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<const char*>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<const char16_t*>::CreateStaticMetaClass);
    oQueueMetaClassCreation(&oCTNativeMetaClass<void*>::CreateStaticMetaClass);
}
