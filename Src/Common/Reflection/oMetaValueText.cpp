/*
 * Builds the text of typed pointers, type keys and typed value holders. Each public function
 * forwards to a template that serves both narrow and wide strings, so the two outputs cannot drift
 * apart. Text is only ever appended, so what the caller already had in the string stays.
 */
#include "Common/Reflection/oMetaValueText.h"

#include <cstdint>
#include <type_traits>

namespace
{
// An object at address 0x1000 gives "(TypePtr 4096 Type oCTypedPtr)", and a null object prints 0.
// The name at the end is that of oCTypedPtr itself, not of the object's class.
template<class S, class Spec>
void oAppendTypedPtr(const void* a_pValue, S& a_rsOut, const Spec& a_rSpec)
{
    using Char = std::remove_cvref_t<decltype(*a_rsOut.GetText())>;
    const oCTypedPtr& rPointer = *static_cast<const oCTypedPtr*>(a_pValue);
    const std::uint64_t uAddress = reinterpret_cast<std::uintptr_t>(rPointer.m_pObject);
    // Spelled out character by character so that one definition fits whichever character type S
    // uses; a plain string literal would fit only one.
    static const Char s_aOpen[] = {'(', 'T', 'y', 'p', 'e', 'P', 't', 'r', ' ', 0};
    static const Char s_aType[] = {' ', 'T', 'y', 'p', 'e', ' ', 0};
    a_rsOut.Append(oSTStringRef<Char>(s_aOpen));
    // The address always prints as a plain number, whatever the caller's
    // format text says.
    const oSTStringRef<Char> sNoSpec;
    const Spec oPlain = {a_rSpec.m_uReserved, &sNoSpec};
    oFormatArgUInt64(&uAddress, a_rsOut, oPlain);
    a_rsOut.Append(oSTStringRef<Char>(s_aType));
    oIMetaClass* pClass = oCTypedPtr::GetStaticMetaClass();
    // Before its creation callback has run, the static pointer holds the marker, which points at
    // no object and must not be called through. The fixed name below is used instead.
    if (pClass && pClass != oMetaClassNotCreated())
    {
        pClass->AppendName(a_rsOut);
    }
    else
    {
        static const Char s_aName[] = {'o', 'C', 'T', 'y', 'p', 'e', 'd', 'P', 't', 'r', 0};
        a_rsOut.Append(oSTStringRef<Char>(s_aName));
    }
    a_rsOut.AppendChar(Char(')'));
}

template<class S, class Spec>
void oAppendTypeKey(const void* a_pValue, S& a_rsOut, const Spec& a_rSpec)
{
    const oSMetaTypeKey& rKey = *static_cast<const oSMetaTypeKey*>(a_pValue);
    // The first identifier stands outside the loop so that blanks fall only between numbers:
    // identifiers 7 and 12 print as "7 12" under a plain format.
    oFormatUnsigned(&rKey.m_uIds[0], a_rsOut, a_rSpec);
    // The second test keeps the index below MaxCount even if the stored count is larger.
    for (std::uint32_t i = 1; i < rKey.m_u8Count && i < oSMetaTypeKey::MaxCount; ++i)
    {
        a_rsOut.AppendChar(' ');
        oFormatUnsigned(&rKey.m_uIds[i], a_rsOut, a_rSpec);
    }
}
template<class S>
void oAppendHolderText(const oIMetaType* a_pType, const void* a_pValue, S& a_rsOut)
{
    // A null type gives this text as well, because the display name can only be asked of a type.
    const char* szText = "{empty}";
    if (a_pValue && a_pType)
        szText = nullptr;
    // The display name is narrow text, so the wide string takes it through AppendWidened.
    if constexpr (std::is_same_v<S, oCWString>)
    {
        if (szText)
            return a_rsOut.AppendWidened(oSStringRef(szText));
        a_rsOut.AppendChar(u'{');
        a_rsOut.AppendWidened(a_pType->GetDisplayName());
        a_rsOut.AppendChar(u'}');
    }
    else
    {
        if (szText)
            return a_rsOut.Append(oSStringRef(szText));
        a_rsOut.AppendChar('{');
        a_rsOut.Append(a_pType->GetDisplayName());
        a_rsOut.AppendChar('}');
    }
}
} // namespace

void oAppendTypedValueText(const oIMetaType* a_pType, const void* a_pValue, oCString& a_rsOut)
{
    oAppendHolderText(a_pType, a_pValue, a_rsOut);
}

void oAppendTypedValueText(const oIMetaType* a_pType, const void* a_pValue, oCWString& a_rsOut)
{
    oAppendHolderText(a_pType, a_pValue, a_rsOut);
}

void oFormatTypedPtr(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
{
    oAppendTypedPtr(a_pValue, a_rsOut, a_rSpec);
}

void oFormatTypedPtr(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
{
    oAppendTypedPtr(a_pValue, a_rsOut, a_rSpec);
}

void oFormatTypeKey(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
{
    oAppendTypeKey(a_pValue, a_rsOut, a_rSpec);
}

void oFormatTypeKey(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
{
    oAppendTypeKey(a_pValue, a_rsOut, a_rSpec);
}
