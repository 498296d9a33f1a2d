#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oCStringMetaClass.h"
#include "Common/Reflection/oCTNativeMetaClass.h"

#include <cstdint>
#include <type_traits>

// The string meta class of one width: S is oCTString<char> or
// oCTString<char16_t>. Values are built, copied and destroyed in place as
// engine strings are: construct gives the shared empty text (nothing
// allocated), copy shares a shared text and copies an owned one, destroy
// frees an owned buffer. Null storage is left alone.
template<class S>
class oCTStringMetaClass : public oCStringMetaClass
{
public:
    static constexpr std::uint32_t Id = std::is_same_v<S, oCTString<char>> ? oNarrowStringClassId : oWideStringClassId;

    oCTStringMetaClass();

    // The meta class, or oMetaClassNotCreated() before the creation callback.
    static oIMetaClass* GetStaticMetaClass() { return reinterpret_cast<oIMetaClass*>(s_uStaticMetaClass); }
    // Finds the registered class by its one-component key, or creates and
    // registers it (no member registration).
    static void CreateStaticMetaClass();
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey) { return a_rKey.Push(Id, false); }

private:
    static oIMetaClass* NewMetaClass();

    static inline constinit std::uintptr_t s_uStaticMetaClass = ~static_cast<std::uintptr_t>(0);
};

extern template class oCTStringMetaClass<oCTString<char>>;
extern template class oCTStringMetaClass<oCTString<char16_t>>;

template<>
struct oTMetaClassOf<oCTString<char>> : oTMetaClassRoute<oCTStringMetaClass<oCTString<char>>>
{
};

template<>
struct oTMetaClassOf<oCTString<char16_t>> : oTMetaClassRoute<oCTStringMetaClass<oCTString<char16_t>>>
{
};
