#pragma once

#include "Kernel/Text/oSStringRef.h"
#include "Common/Reflection/oCNullClass.h"
#include "Common/Reflection/oINativeMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Common/Reflection/oMetaTrap.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// Fixed class identifier and registered name of each built-in type. Object
// files store the identifiers; the names are the types' names in files and
// scripts.
template<class T>
struct oTNativeMetaTraits;

#define oNATIVE_META_TRAITS(T, ID, NAME)                                                                               \
    template<>                                                                                                         \
    struct oTNativeMetaTraits<T>                                                                                       \
    {                                                                                                                  \
        static constexpr std::uint32_t Id = ID;                                                                        \
        static constexpr const char Name[] = NAME;                                                                     \
    }

oNATIVE_META_TRAITS(oCNullClass, 1, "oCNullClass");
oNATIVE_META_TRAITS(unsigned char, 3, "oUInt8");
oNATIVE_META_TRAITS(signed char, 4, "oInt8");
oNATIVE_META_TRAITS(unsigned short, 5, "oUInt16");
oNATIVE_META_TRAITS(short, 6, "oInt16");
oNATIVE_META_TRAITS(unsigned int, 7, "oUInt");
oNATIVE_META_TRAITS(int, 8, "oInt");
oNATIVE_META_TRAITS(bool, 9, "oBool");
oNATIVE_META_TRAITS(char, 10, "oChar");
oNATIVE_META_TRAITS(const char*, 11, "oSz");
oNATIVE_META_TRAITS(const char16_t*, 12, "oSzW");
oNATIVE_META_TRAITS(void*, 13, "oPtr");
oNATIVE_META_TRAITS(float, 15, "oFloat");
oNATIVE_META_TRAITS(double, 16, "oDouble");
oNATIVE_META_TRAITS(char16_t, 21, "oCharW");
oNATIVE_META_TRAITS(unsigned long long, 22, "oUInt64");
oNATIVE_META_TRAITS(long long, 23, "oInt64");

#undef oNATIVE_META_TRAITS

// The meta class of the built-in type T. Values are built, copied and
// compared in place: construct writes the zero value, copy copies the bytes,
// destroy does nothing; Equals compares the bytes (floating-point types use
// IEEE equality, so NaN is unequal to itself and +0 equals -0; pointer types
// compare addresses, never texts). The null class has no values.
template<class T, std::uint32_t Id = oTNativeMetaTraits<T>::Id>
class oCTNativeMetaClass : public oINativeMetaClass
{
public:
    oCTNativeMetaClass() : oINativeMetaClass(Id) {}

    void* Construct(void* a_pStorage) override
    {
        if constexpr (!std::is_same_v<T, oCNullClass>)
        {
            if (a_pStorage)
                *static_cast<T*>(a_pStorage) = T{};
        }
        return a_pStorage;
    }
    void CopyConstruct(void* a_pDestination, const void* a_pSource) override
    {
        if constexpr (!std::is_same_v<T, oCNullClass>)
        {
            if (a_pDestination)
                std::memcpy(a_pDestination, a_pSource, sizeof(T));
        }
    }
    void Destruct(void*) override {}
    // The null class has no values to copy.
    bool CopiesAsBytes() override { return !std::is_same_v<T, oCNullClass>; }
    bool Equals(const void* a_pA, const void* a_pB) override;

    // The registered name as a literal descriptor.
    static const oSStringRef& GetStaticTypeName()
    {
        static const oSStringRef s_oName(oTNativeMetaTraits<T>::Name);
        return s_oName;
    }
    // The meta class, or oMetaClassNotCreated() before the creation callback.
    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }
    // The creation callback: finds the registered class by identifier or
    // creates, names, sizes and registers it (no registration function).
    static void CreateStaticMetaClass();
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey) { return a_rKey.Push(Id, false); }

private:
    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

template<class T, std::uint32_t Id>
bool oCTNativeMetaClass<T, Id>::Equals(const void* a_pA, const void* a_pB)
{
    if constexpr (std::is_same_v<T, oCNullClass>)
    {
        oMetaNotImplemented("Equals of oCNullClass");
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        T a, b;
        std::memcpy(&a, a_pA, sizeof(T));
        std::memcpy(&b, a_pB, sizeof(T));
        return a == b;
    }
    else
    {
        return std::memcmp(a_pA, a_pB, sizeof(T)) == 0;
    }
}

template<class T, std::uint32_t Id>
void oCTNativeMetaClass<T, Id>::CreateStaticMetaClass()
{
    oEnsureMetaRegistries();
    if (oIMetaClass* pFound = oFindMetaClassById(Id))
    {
        s_uStaticMetaClass = reinterpret_cast<std::uintptr_t>(pFound);
        return;
    }
    oCTNativeMetaClass* pClass = oMetaNew<oCTNativeMetaClass>();
    s_uStaticMetaClass = reinterpret_cast<std::uintptr_t>(static_cast<oIMetaClass*>(pClass));
    pClass->SetName(GetStaticTypeName());
    pClass->SetSizeAlign(sizeof(T), alignof(T));
    oRegisterMetaClass(pClass, nullptr);
}

using oCNullMetaClass = oCTNativeMetaClass<oCNullClass>;

// The route to the meta class that H keeps: its static GetStaticMetaClass
// and PushStaticTypeKey. H is the reflected class itself, or the meta class
// template or glue record that stands for a type that cannot carry them.
template<class H>
struct oTMetaClassRoute
{
    static oIMetaClass* Get() { return H::GetStaticMetaClass(); }
    static std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) { return H::PushStaticTypeKey(a_rKey); }
};

// The meta class of a type: T::GetStaticMetaClass for reflected classes, the
// native meta class for built-in types, the "void" class for void. Other
// types specialise it on the route of their holder.
template<class T>
struct oTMetaClassOf : oTMetaClassRoute<T>
{
};

#define oNATIVE_META_CLASS_OF(T, NATIVE)                                                                               \
    template<>                                                                                                         \
    struct oTMetaClassOf<T> : oTMetaClassRoute<oCTNativeMetaClass<NATIVE>>                                             \
    {                                                                                                                  \
    }

oNATIVE_META_CLASS_OF(oCNullClass, oCNullClass);
oNATIVE_META_CLASS_OF(unsigned char, unsigned char);
oNATIVE_META_CLASS_OF(signed char, signed char);
oNATIVE_META_CLASS_OF(unsigned short, unsigned short);
oNATIVE_META_CLASS_OF(short, short);
oNATIVE_META_CLASS_OF(unsigned int, unsigned int);
oNATIVE_META_CLASS_OF(int, int);
oNATIVE_META_CLASS_OF(bool, bool);
oNATIVE_META_CLASS_OF(char, char);
oNATIVE_META_CLASS_OF(const char*, const char*);
oNATIVE_META_CLASS_OF(const char16_t*, const char16_t*);
oNATIVE_META_CLASS_OF(void*, void*);
oNATIVE_META_CLASS_OF(float, float);
oNATIVE_META_CLASS_OF(double, double);
oNATIVE_META_CLASS_OF(char16_t, char16_t);
oNATIVE_META_CLASS_OF(unsigned long long, unsigned long long);
oNATIVE_META_CLASS_OF(long long, long long);
// The fixed-width 64-bit types are long here; they share the 64-bit classes.
oNATIVE_META_CLASS_OF(unsigned long, unsigned long long);
oNATIVE_META_CLASS_OF(long, long long);

#undef oNATIVE_META_CLASS_OF

// The static meta-class pointer of "void" (oMetaClassNotCreated() before its
// creation callback).
oIMetaClass* oGetVoidStaticMetaClass();

template<>
struct oTMetaClassOf<void>
{
    static oIMetaClass* Get() { return oGetVoidStaticMetaClass(); }
    static std::uint8_t PushTypeKey(oSMetaTypeKey& a_rKey) { return a_rKey.Push(2, false); }
};

extern template class oCTNativeMetaClass<oCNullClass>;
extern template class oCTNativeMetaClass<unsigned char>;
extern template class oCTNativeMetaClass<signed char>;
extern template class oCTNativeMetaClass<unsigned short>;
extern template class oCTNativeMetaClass<short>;
extern template class oCTNativeMetaClass<unsigned int>;
extern template class oCTNativeMetaClass<int>;
extern template class oCTNativeMetaClass<bool>;
extern template class oCTNativeMetaClass<char>;
extern template class oCTNativeMetaClass<const char*>;
extern template class oCTNativeMetaClass<const char16_t*>;
extern template class oCTNativeMetaClass<void*>;
extern template class oCTNativeMetaClass<float>;
extern template class oCTNativeMetaClass<double>;
extern template class oCTNativeMetaClass<char16_t>;
extern template class oCTNativeMetaClass<unsigned long long>;
extern template class oCTNativeMetaClass<long long>;

// Queues the creation callbacks of "void", the null class and the sixteen
// native types, in the order in which they open the class registry. Called
// once, by the registries' first creation.
void oQueueBuiltinMetaClassCreations();
