#pragma once

#include "Common/Reflection/oITargetMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Resources/oCResourceRef.h"

#include <new>

// The meta type of a typed resource reference (oCTResourceRef<T>): every
// instance has the class id 0x10CCA91 and is told apart by its key {0x10CCA91,
// T's class id}. It answers kind checks as the oCResourceRef meta class does
// (so code that handles references of any class recognises it), forwards
// aspects and adapters to it (see oITargetMetaClass), and after start-up is
// named "oCTResourceRef<" + T's name + ">", labelled "Reference to " + T's
// label.
class oIResourceRefMetaClass : public oITargetMetaClass
{
public:
    static constexpr std::uint32_t ClassId = 0x10CCA91;

    explicit oIResourceRefMetaClass(std::uint32_t a_uResourceClassId)
        : oITargetMetaClass(s_oFamily, a_uResourceClassId, &oCResourceRef::GetStaticMetaClass)
    {
    }

    std::uint32_t GetResourceClassId() const { return GetTargetClassId(); }
    oIMetaClass* GetResourceMetaClass() const { return GetTargetMetaClass(); }

private:
    static constexpr oSFamily s_oFamily = {ClassId, "oCTResourceRef", "Reference to resource", "oCTResourceRef<",
                                           "Reference to "};
};

// The meta type of oCTResourceRef<T>: size, alignment and the value
// operations of the typed reference. One instance per T, queued with
// oMETA_RESOURCE_REF_DEFINE(T).
template <class T>
class oCTResourceRefMetaClass : public oIResourceRefMetaClass
{
public:
    using Value = oCTResourceRef<T>;

    oCTResourceRefMetaClass() : oIResourceRefMetaClass(T::StaticClassId) {}

    std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) override { return PushStaticTypeKey(a_rKey); }
    const oSMetaSizeAlign* GetSizeAlign() override
    {
        static const oSMetaSizeAlign s_oSizeAlign = {static_cast<std::uint32_t>(sizeof(Value)),
                                                     static_cast<std::uint32_t>(alignof(Value))};
        return &s_oSizeAlign;
    }
    void* Construct(void* a_pStorage) override { return oMetaConstruct<Value>(a_pStorage); }
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override
    {
        oMetaCopyConstruct<Value>(a_pDestination, a_pSource);
    }
    void Destruct(void* a_pValue) override { oMetaDestroy<Value>(a_pValue); }

    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey)
    {
        a_rKey.Push(ClassId, false);
        return a_rKey.Push(T::StaticClassId, false);
    }
    // Find by key, or create (the oCResourceRef meta class is created too)
    // and register with the naming step.
    static void CreateStaticMetaClass()
    {
        oCreateKeyedMetaClass(&PushStaticTypeKey, &NewMetaClass, &oCResourceRef::CreateStaticMetaClass,
                              &oIResourceRefMetaClass::InitStep, s_uStaticMetaClass);
    }

private:
    static oIMetaClass* NewMetaClass() { return oMetaNew<oCTResourceRefMetaClass>(); }

    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

// Members of type oCTResourceRef<T> are registered through its meta type
// (oCreateMetaAttribute<oCTResourceRef<T>, C>): the type must be queued with
// oMETA_RESOURCE_REF_DEFINE(T) in one source file.
template <class T>
struct oTMetaClassOf<oCTResourceRef<T>> : oTMetaClassRoute<oCTResourceRefMetaClass<T>>
{
};

// Queues the creation of the meta type of oCTResourceRef<T> at static
// initialisation. In one source file per T, at namespace scope.
#define oMETA_RESOURCE_REF_DEFINE(T)                                                                                   \
    template class oCTResourceRefMetaClass<T>;                                                                         \
    namespace                                                                                                          \
    {                                                                                                                  \
    const oSMetaClassQueue oMETA_CONCAT(oMetaResourceRefQueueEntry_, __COUNTER__)(                               \
        &oCTResourceRefMetaClass<T>::CreateStaticMetaClass);                                                           \
    }
