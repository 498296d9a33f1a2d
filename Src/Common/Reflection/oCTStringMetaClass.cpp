#include "Common/Reflection/oCTStringMetaClass.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <new>

namespace
{
template<class S>
void* oStringConstruct(void* a_pStorage)
{
    if (a_pStorage)
        ::new (a_pStorage) S();
    return a_pStorage;
}

template<class S>
void oStringCopyConstruct(void* a_pDestination, const void* a_pSource)
{
    if (a_pDestination)
        ::new (a_pDestination) S(*static_cast<const S*>(a_pSource));
}

template<class S>
void oStringDestroy(void* a_pValue)
{
    static_cast<S*>(a_pValue)->~S();
}
} // namespace

template<class S>
oCTStringMetaClass<S>::oCTStringMetaClass()
    : oCStringMetaClass(Id)
{
    SetSizeAlign(sizeof(S), alignof(S));
    SetValueCallbacks(&oStringConstruct<S>, &oStringCopyConstruct<S>, &oStringDestroy<S>);
}

template<class S>
void oCTStringMetaClass<S>::CreateStaticMetaClass()
{
    oEnsureMetaRegistries();
    oSMetaTypeKey oKey;
    oKey.Push(Id, false);
    if (oIMetaClass* pFound = oFindMetaClassByKey(oKey))
    {
        s_uStaticMetaClass = reinterpret_cast<std::uintptr_t>(pFound);
        return;
    }
    oCTStringMetaClass* pClass = oMetaNew<oCTStringMetaClass>();
    s_uStaticMetaClass = reinterpret_cast<std::uintptr_t>(static_cast<oIMetaClass*>(pClass));
    oEnsureMetaRegistries();
    oRegisterMetaClass(pClass, nullptr);
    oCompleteLateMetaClass(pClass, nullptr);
}

template class oCTStringMetaClass<oCTString<char>>;
template class oCTStringMetaClass<oCTString<char16_t>>;

namespace
{
const oSMetaClassQueueEntry s_oNarrowStringEntry(&oCTStringMetaClass<oCTString<char>>::CreateStaticMetaClass);
const oSMetaClassQueueEntry s_oWideStringEntry(&oCTStringMetaClass<oCTString<char16_t>>::CreateStaticMetaClass);
} // namespace
