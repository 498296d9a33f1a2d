#pragma once

#include "Common/Reflection/oIGoPtrMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <new>

// The meta class of a game-object pointer value type P: the operations that
// depend on P. P declares
//   TargetType   the reflected class it points to;
//   BaseType     the reflected pointer base (oIGoPtr), whose meta class
//                answers kind checks, aspects and adapters and is the base;
// and reaches its meta class through static GetStaticMetaClass and
// PushStaticTypeKey that forward to this template. Values are constructed,
// copied and destroyed in place with P's own constructors and destructor.
//
// One instance per target class, queued with oMETA_GOPTR_DEFINE.
template<class P>
class oCTGoPtrMetaClass : public oIGoPtrMetaClass
{
public:
    using Target = typename P::TargetType;
    using Base = typename P::BaseType;

    oCTGoPtrMetaClass() : oIGoPtrMetaClass(Target::StaticClassId, &Base::GetStaticMetaClass) {}

    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override { return PushStaticTypeKey(a_rKey); }
    const oSMetaSizeAlign* GetSizeAlign() override
    {
        static const oSMetaSizeAlign s_oSizeAlign = {static_cast<std::uint32_t>(sizeof(P)),
                                                     static_cast<std::uint32_t>(alignof(P))};
        return &s_oSizeAlign;
    }
    void* Construct(void* a_pStorage) override { return oMetaConstruct<P>(a_pStorage); }
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override
    {
        oMetaCopyConstruct<P>(a_pDestination, a_pSource);
    }
    void Destruct(void* a_pValue) override { oMetaDestroy<P>(a_pValue); }

    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey)
    {
        a_rKey.Push(ClassId, false);
        return a_rKey.Push(Target::StaticClassId, false);
    }
    // Find by key, or create (the pointer base is created too) and register
    // with the naming init step.
    static void CreateStaticMetaClass()
    {
        oCreateKeyedMetaClass(&PushStaticTypeKey, &NewMetaClass, &Base::CreateStaticMetaClass,
                              &oIGoPtrMetaClass::InitStep, s_uStaticMetaClass);
    }
    // Builds the meta class in given storage; nothing for none.
    static oCTGoPtrMetaClass* ConstructAt(void* a_pStorage)
    {
        return a_pStorage ? new (a_pStorage) oCTGoPtrMetaClass() : nullptr;
    }

private:
    static oIMetaClass* NewMetaClass() { return oMetaNew<oCTGoPtrMetaClass>(); }

    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

// Queues the creation of the meta class of pointer type P at static
// initialisation. In one source file per pointer type, at namespace scope.
#define oMETA_GOPTR_DEFINE(P)                                                                                          \
    template class oCTGoPtrMetaClass<P>;                                                                               \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassQueue oMETA_UNIQUE_NAME(oMetaGoPtrQueueEntry_)(&oCTGoPtrMetaClass<P>::CreateStaticMetaClass); \
    }
