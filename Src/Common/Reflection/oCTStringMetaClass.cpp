/*
 * Describes the narrow and 16-bit engine strings to reflection. Each static queue entry at the end
 * holds one width's creation callback, which finds or builds the class and records it in that
 * width's static word.
 */
#include "Common/Reflection/oCTStringMetaClass.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Reflection/oMetaRegistry.h"

template<class S>
oCTStringMetaClass<S>::oCTStringMetaClass()
    : oCStringMetaClass(Id)
{
    SetSizeAlign(sizeof(S), alignof(S));
    SetValueCallbacks(&oMetaConstruct<S>, &oMetaCopyConstruct<S>, &oMetaDestroy<S>);
}

template<class S>
void oCTStringMetaClass<S>::CreateStaticMetaClass()
{
    oCreateKeyedMetaClass(&PushStaticTypeKey, &NewMetaClass, nullptr, nullptr, s_uStaticMetaClass);
}

template<class S>
oIMetaClass* oCTStringMetaClass<S>::NewMetaClass()
{
    return oMetaNew<oCTStringMetaClass>();
}

// The header declares both instances extern, so these definitions supply the member code other
// source files link against.
template class oCTStringMetaClass<oCTString<char>>;
template class oCTStringMetaClass<oCTString<char16_t>>;

namespace
{
const oSMetaClassQueue s_oNarrowStringEntry(&oCTStringMetaClass<oCTString<char>>::CreateStaticMetaClass);
const oSMetaClassQueue s_oWideStringEntry(&oCTStringMetaClass<oCTString<char16_t>>::CreateStaticMetaClass);
} // namespace
