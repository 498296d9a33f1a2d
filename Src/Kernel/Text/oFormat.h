#pragma once

#include <concepts>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <type_traits>

#include "Kernel/Text/oCTString.h"

// The placeholder formatter: "{0}" / "{}" messages ("Texture {0} not found",
// "{} - ({})") appended to an engine string.
//
// Placeholders: '{' then a digit '0'-'9' naming the argument, or nothing (the
// argument whose index equals the running placeholder counter), then either
// '}' or ':' with a format spec of at most 5 characters and '}'. The
// counter grows with every placeholder, explicit or not, so "{1}{}" takes
// argument 1 twice. Anything else after '{', a longer format spec or a
// missing '}' is copied as ordinary text. Braces are never escaped: "{{0}"
// gives '{' and argument 0, a lone '}' is text. At most 7 arguments; a
// placeholder naming a missing argument writes nothing.
//
// Usual entry points:
//   oFormat(sOut, "{} of {}: {0:x}", uIndex, sName);     // narrow, appends
//   oFormatW(sWideOut, u"{0}", fValue);                  // 16-bit wide
// The output is appended to, not cleared.
//
// Specifications of the built-in types (letters are searched anywhere in the
// format spec, in the order given):
//   integers  "%..." printf of the value; 'x' hexadecimal of the bits with
//             the type's width ("%08x", "%04x", "%02x", 64-bit as two
//             "%08x" words); 's' byte size ("1.0512KB", see oFormatByteSize);
//             default decimal
//   float, double  "%..." printf; first letter 'f' "%g"; any other "%a";
//             default "%g"
//   bool      "%..." printf of 0/1; exactly one letter: 'l' "true"/"false",
//             'x' "01"/"00", other "1"/"0"; default "true"/"false"
//   texts     "%..." printf of the text; 'f' wraps in single quotes; 'U'
//             upper-cases, else 'u' lower-cases; a null C string is "NULL"
//             ("null" under 'u')
//   pointers  "%..." printf; default "0x" and at least 8 hex digits
//
// Extension point: to format a type V, specialise oTFormatArg for it (in
// V's own header, so that every user sees it):
//
//   template<> struct oTFormatArg<oCVec3>
//   {
//       // narrow output; required
//       static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);
//       // 16-bit output; only needed when V is formatted with oFormatW
//       static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec);
//   };
//
// a_pValue is the address of the argument (a const V*). The routine appends
// to a_rsOut, reads its format spec from a_rSpec (a_rSpec.GetText(),
// HasX(), ...) and may call the routines below for its parts. Types derived
// from a type with a specialisation need their own (a constrained partial
// specialisation covers a family: template<class V> requires ... struct
// oTFormatArg<V>).

// Format-spec record handed to every routine: a reserved word (0) and the
// address of the format spec text's descriptor (empty when none).
template<typename T>
struct oSTFormatSpec
{
    std::uint32_t m_uReserved;
    const oSTStringRef<T>* m_pSpec;

    const oSTStringRef<T>& GetText() const { return *m_pSpec; }
    bool IsEmpty() const { return m_pSpec->Length() == 0; }
    bool IsPrintf() const { return m_pSpec->Length() && m_pSpec->m_pText[0] == T('%'); }
    bool Contains(T a_c) const
    {
        for (std::uint32_t i = 0; i < m_pSpec->Length(); ++i)
            if (m_pSpec->m_pText[i] == a_c)
                return true;
        return false;
    }
    bool HasN() const { return Contains(T('n')); }
    bool HasL() const { return Contains(T('l')); }
    bool HasNOrL() const { return HasN() || HasL(); }
    bool HasI() const { return Contains(T('i')); }
    bool HasX() const { return Contains(T('x')); }
};

using oSFormatSpec = oSTFormatSpec<char>;
using oSWFormatSpec = oSTFormatSpec<char16_t>;

// The records holding the empty format spec, made on first use.
const oSFormatSpec& oGetDefaultFormatSpec();
const oSWFormatSpec& oGetDefaultFormatSpecW();

using oFormatRoutine = void (*)(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);
using oFormatRoutineW = void (*)(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec);

// Called with true before each argument is formatted and with false after.
struct oSFormatHook
{
    void* m_pContext;
    void (*m_fnHook)(void* a_pContext, bool a_bBefore);
};

// The process-wide hook record; empty (both words null) for the whole run.
extern const oSFormatHook g_oFormatHook;

constexpr std::uint32_t oFormatMaxArgs = 7;
// Value slot of a missing argument.
inline const void* const oFormatNoArg = reinterpret_cast<const void*>(std::uintptr_t(255));

// Appends a_pFormat to a_rsOut, replacing placeholders. a_ppValues and
// a_pRoutines hold 7 slots each; unused value slots hold oFormatNoArg.
void oFormatString(oCString& a_rsOut, const char* a_pFormat, const void* const* a_ppValues,
                   const oFormatRoutine* a_pRoutines, const oSFormatHook& a_rHook);
// The same over 16-bit text; always uses g_oFormatHook.
void oFormatStringW(oCWString& a_rsOut, const char16_t* a_pFormat, const void* const* a_ppValues,
                    const oFormatRoutineW* a_pRoutines);

// a_pAt is just after '{' (and its digit). Copies a format spec of at most
// 5 characters into a_pSpec (6 characters of room) and its length into
// *a_puLength; returns the position after the closing '}', or null when the
// text there is no placeholder.
const char* oParseFormatSpec(const char* a_pAt, char* a_pSpec, std::uint32_t* a_puLength);
const char16_t* oParseFormatSpec(const char16_t* a_pAt, char16_t* a_pSpec, std::uint32_t* a_puLength);

// Argument pack: the slots of one call, built by the caller.
struct oSFormatArgs
{
    std::uint32_t m_uHeader = 0;
    const void* m_apValues[oFormatMaxArgs] = {oFormatNoArg, oFormatNoArg, oFormatNoArg, oFormatNoArg,
                                               oFormatNoArg, oFormatNoArg, oFormatNoArg};
    oFormatRoutine m_afnRoutines[oFormatMaxArgs] = {};

    void Format(oCString& a_rsOut, const char* a_pFormat, const oSFormatHook& a_rHook = g_oFormatHook) const
    {
        oFormatString(a_rsOut, a_pFormat, m_apValues, m_afnRoutines, a_rHook);
    }
    // Formats argument a_uIndex alone; nothing for a missing argument.
    void FormatArg(std::uint32_t a_uIndex, oCString& a_rsOut, const oSFormatSpec& a_rSpec) const;
    const void* GetValue(std::uint32_t a_uIndex) const { return m_apValues[a_uIndex]; }
    oFormatRoutine GetRoutine(std::uint32_t a_uIndex) const { return m_afnRoutines[a_uIndex]; }
};

// --- Routines of the built-in types (narrow and wide outputs) -------------------------
#define O_FORMAT_ROUTINE(NAME)                                                                       \
    void NAME(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec);                 \
    void NAME(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec);
O_FORMAT_ROUTINE(oFormatUnsigned)         // uint32_t
O_FORMAT_ROUTINE(oFormatArgInt32)         // int32_t
O_FORMAT_ROUTINE(oFormatArgUInt64)        // uint64_t
O_FORMAT_ROUTINE(oFormatArgInt64)         // int64_t
O_FORMAT_ROUTINE(oFormatArgUInt16)        // uint16_t
O_FORMAT_ROUTINE(oFormatArgInt16)         // int16_t
O_FORMAT_ROUTINE(oFormatArgUInt8)         // uint8_t
O_FORMAT_ROUTINE(oFormatArgInt8)          // int8_t or char, formatted as a number
O_FORMAT_ROUTINE(oFormatArgFloat)         // float
O_FORMAT_ROUTINE(oFormatArgDouble)        // double
O_FORMAT_ROUTINE(oFormatBool)             // bool
O_FORMAT_ROUTINE(oFormatArgStringRef)     // oSStringRef or oCString (any descriptor)
O_FORMAT_ROUTINE(oFormatArgWideStringRef) // oSWStringRef or oCWString
O_FORMAT_ROUTINE(oFormatArgCString)       // const char* (may be null)
O_FORMAT_ROUTINE(oFormatArgCharArray)     // char[N]: the value is the first character
O_FORMAT_ROUTINE(oFormatArgWideCString)   // const char16_t* (may be null)
O_FORMAT_ROUTINE(oFormatArgWideCharArray) // char16_t[N]
O_FORMAT_ROUTINE(oFormatArgPointer)       // const void*
O_FORMAT_ROUTINE(oFormatArgGfxId)         // oSFormatGfxId
#undef O_FORMAT_ROUTINE

// Identifier record of graphics objects as oFormatArgGfxId reads it: id 0
// prints "<empty GfxId>", any other "name(id)".
struct oSFormatGfxId
{
    std::uint32_t m_uId;
    oSStringRef m_sName;
};

// --- Routines built on the above, for engine object types ----------------------------
// Each is a routine (value address, output, format spec) that an
// oTFormatArg specialisation of the owning type forwards to.

// The value is a const TObject* (may be null); TAppend appends the object's
// own text to a string. Null gives "Null"; otherwise the text is built in a
// temporary string and appended.
template<class TObject, void (TObject::*TAppend)(oCString&) const>
void oFormatArgObject(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)
{
    const TObject* pObject = *static_cast<const TObject* const*>(a_pValue);
    if (!pObject)
    {
        a_rsOut.Append("Null");
        return;
    }
    oCString oText;
    (pObject->*TAppend)(oText);
    a_rsOut.Append(oText);
}

// The same, writing "<NULL>" for null and letting the object append directly.
template<class TObject, void (TObject::*TAppend)(oCString&) const>
void oFormatArgObjectDirect(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)
{
    const TObject* pObject = *static_cast<const TObject* const*>(a_pValue);
    if (!pObject)
    {
        a_rsOut.Append("<NULL>");
        return;
    }
    (pObject->*TAppend)(a_rsOut);
}

// A reflected description read letter by letter from the format spec (an
// empty one stands for "l(i)"): 'i' the identifier, 'n' the name, 'l' the
// label or, when it is empty, the name, 'x' a_pAddress as "%08x", and any
// other character as it is. The description routines of the reflection call
// this with their fields.
void oFormatDescription(oCString& a_rsOut, const oSFormatSpec& a_rSpec, std::uint32_t a_uId, const oSStringRef& a_Name,
                        const oSStringRef& a_Label, const void* a_pAddress);

// The value is a 32-bit enumerator; TNames a global array of its names
// (anything a descriptor is made from). Gives the name at the value's index
// (nothing for an index past the array), then "(value)".
template<auto& TNames>
void oFormatArgEnumName(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec&)
{
    const std::uint32_t uValue = *static_cast<const std::uint32_t*>(a_pValue);
    if (uValue < std::size(TNames))
        a_rsOut.Append(oSStringRef(TNames[uValue]));
    a_rsOut.AppendChar('(');
    a_rsOut.AppendUInt(uValue);
    a_rsOut.AppendChar(')');
}

// As oFormatArgEnumName, with "_Count" for the enumeration's count value.
template<auto& TNames, std::uint32_t TCount>
void oFormatArgEnum(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
{
    const std::uint32_t uValue = *static_cast<const std::uint32_t*>(a_pValue);
    if (uValue == TCount)
    {
        a_rsOut.Append("_Count(");
        a_rsOut.AppendUInt(uValue);
        a_rsOut.AppendChar(')');
        return;
    }
    oFormatArgEnumName<TNames>(a_pValue, a_rsOut, a_rSpec);
}

// Byte count with its unit: below 1024 "nB"; otherwise the whole count of
// KB, MB or GB, and when the remainder in the next smaller unit is not 0 a
// "." and that remainder with four digits (1536 gives "1.0512KB": the part
// after the point is not a decimal fraction).
void oFormatByteSize(std::uint64_t a_uBytes, oCString& a_rsOut);
void oFormatByteSize(std::uint64_t a_uBytes, oCWString& a_rsOut);

// The value with a_iDecimals decimals, cut rather than rounded (2.75 with 1
// gives "2.7", -2.5 with 3 gives "-2.500"). Values whose integer part or
// scaled value reaches 2^32 are out of range.
oCString oFormatFloatDecimals(float a_fValue, std::int32_t a_iDecimals);

// printf conversions of the value types, for callers that format one value
// directly (text conversions as oPrintf.h reads them).
template<typename TChar>
const TChar* oPickPrintfFormat(const char* a_pNarrow, const char16_t* a_pWide)
{
    if constexpr (sizeof(TChar) == 1)
        return a_pNarrow;
    else
        return a_pWide;
}

template<typename V, typename TChar = char>
const TChar* oGetPrintfFormat()
{
#define O_PF(TEXT) oPickPrintfFormat<TChar>(TEXT, u##TEXT)
    using U = std::remove_cv_t<V>;
    if constexpr (std::is_same_v<U, std::int32_t>)
        return O_PF("%d");
    else if constexpr (std::is_same_v<U, std::uint32_t>)
        return O_PF("%u");
    else if constexpr (std::is_same_v<U, std::int16_t>)
        return O_PF("%hd");
    else if constexpr (std::is_same_v<U, std::uint16_t>)
        return O_PF("%hu");
    else if constexpr (std::is_same_v<U, long>)
        return O_PF("%ld");
    else if constexpr (std::is_same_v<U, unsigned long>)
        return O_PF("%lu");
    else if constexpr (std::is_same_v<U, long long>)
        return O_PF("%lld");
    else if constexpr (std::is_same_v<U, unsigned long long>)
        return O_PF("%llu");
    else if constexpr (std::is_pointer_v<U> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char>)
        return sizeof(TChar) == 1 ? O_PF("%s") : O_PF("%S");
    else if constexpr (std::is_pointer_v<U> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<U>>, char16_t>)
        return sizeof(TChar) == 1 ? O_PF("%S") : O_PF("%s");
    else if constexpr (std::is_pointer_v<U>)
        return O_PF("0x%08llx");
    else
        static_assert(sizeof(V) == 0, "no printf conversion for this type");
#undef O_PF
}
// "%02x", "%04x" or "%08x" for 1, 2 or 4 bytes.
const char* oGetPrintfHexFormat(std::uint32_t a_uBytes);
const char16_t* oGetPrintfHexFormatW(std::uint32_t a_uBytes);

// --- Type to routine --------------------------------------------------------------------

template<class V>
struct oTFormatArg; // specialise for each formatted type (see above)

#define O_FORMAT_ARG(TYPE, NAME)                                                                                       \
    template<>                                                                                                         \
    struct oTFormatArg<TYPE>                                                                                           \
    {                                                                                                                  \
        static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)                       \
        {                                                                                                              \
            NAME(a_pValue, a_rsOut, a_rSpec);                                                                          \
        }                                                                                                              \
        static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)                    \
        {                                                                                                              \
            NAME(a_pValue, a_rsOut, a_rSpec);                                                                          \
        }                                                                                                              \
    };
O_FORMAT_ARG(unsigned int, oFormatUnsigned)
O_FORMAT_ARG(int, oFormatArgInt32)
O_FORMAT_ARG(unsigned long, oFormatArgUInt64)
O_FORMAT_ARG(unsigned long long, oFormatArgUInt64)
O_FORMAT_ARG(long, oFormatArgInt64)
O_FORMAT_ARG(long long, oFormatArgInt64)
O_FORMAT_ARG(unsigned short, oFormatArgUInt16)
O_FORMAT_ARG(short, oFormatArgInt16)
O_FORMAT_ARG(unsigned char, oFormatArgUInt8)
O_FORMAT_ARG(signed char, oFormatArgInt8)
O_FORMAT_ARG(char, oFormatArgInt8)
O_FORMAT_ARG(float, oFormatArgFloat)
O_FORMAT_ARG(double, oFormatArgDouble)
O_FORMAT_ARG(bool, oFormatBool)
O_FORMAT_ARG(const char*, oFormatArgCString)
O_FORMAT_ARG(char*, oFormatArgCString)
O_FORMAT_ARG(const char16_t*, oFormatArgWideCString)
O_FORMAT_ARG(char16_t*, oFormatArgWideCString)
O_FORMAT_ARG(oSFormatGfxId, oFormatArgGfxId)
#undef O_FORMAT_ARG

static_assert(sizeof(long) == 8, "the 64-bit routines take long");

template<class V>
    requires std::derived_from<V, oSStringRef>
struct oTFormatArg<V>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        oFormatArgStringRef(static_cast<const oSStringRef*>(static_cast<const V*>(a_pValue)), a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        oFormatArgStringRef(static_cast<const oSStringRef*>(static_cast<const V*>(a_pValue)), a_rsOut, a_rSpec);
    }
};

template<class V>
    requires std::derived_from<V, oSWStringRef>
struct oTFormatArg<V>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        oFormatArgWideStringRef(static_cast<const oSWStringRef*>(static_cast<const V*>(a_pValue)), a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        oFormatArgWideStringRef(static_cast<const oSWStringRef*>(static_cast<const V*>(a_pValue)), a_rsOut, a_rSpec);
    }
};

template<std::size_t N>
struct oTFormatArg<char[N]>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        oFormatArgCharArray(a_pValue, a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        oFormatArgCharArray(a_pValue, a_rsOut, a_rSpec);
    }
};

template<std::size_t N>
struct oTFormatArg<char16_t[N]>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        oFormatArgWideCharArray(a_pValue, a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        oFormatArgWideCharArray(a_pValue, a_rsOut, a_rSpec);
    }
};

// Other pointers print their address.
template<class V>
    requires(std::is_pointer_v<V> && !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<V>>, char> &&
             !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<V>>, char16_t>)
struct oTFormatArg<V>
{
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        const void* p = *static_cast<const V*>(a_pValue);
        oFormatArgPointer(&p, a_rsOut, a_rSpec);
    }
    static void FormatW(const void* a_pValue, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        const void* p = *static_cast<const V*>(a_pValue);
        oFormatArgPointer(&p, a_rsOut, a_rSpec);
    }
};

template<>
struct oTFormatArg<std::nullptr_t>
{
    static void Format(const void*, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        const void* p = nullptr;
        oFormatArgPointer(&p, a_rsOut, a_rSpec);
    }
    static void FormatW(const void*, oCWString& a_rsOut, const oSWFormatSpec& a_rSpec)
    {
        const void* p = nullptr;
        oFormatArgPointer(&p, a_rsOut, a_rSpec);
    }
};

// --- Typed front ends -----------------------------------------------------------------------

// Appends a_pFormat to a_rsOut with up to 7 arguments of any type that has an
// oTFormatArg specialisation.
template<class... A>
void oFormat(oCString& a_rsOut, const char* a_pFormat, const A&... a_Args)
{
    static_assert(sizeof...(A) <= oFormatMaxArgs, "at most 7 arguments");
    const void* apValues[oFormatMaxArgs] = {static_cast<const void*>(&a_Args)...};
    for (std::size_t i = sizeof...(A); i < oFormatMaxArgs; ++i)
        apValues[i] = oFormatNoArg;
    static constexpr oFormatRoutine s_afnRoutines[oFormatMaxArgs] = {
        &oTFormatArg<std::remove_cvref_t<A>>::Format...};
    oFormatString(a_rsOut, a_pFormat, apValues, s_afnRoutines, g_oFormatHook);
}

// Appends a_Value as a bare "{}" placeholder writes it, without a format to
// read: the same routine and hook, for callers that format one value often.
template<class V>
void oAppendFormatted(oCString& a_rsOut, const V& a_Value)
{
    static const oSStringRef s_oNoSpec("", 0, false, true);
    const oSFormatSpec oSpec = {0, &s_oNoSpec};
    if (g_oFormatHook.m_fnHook)
        g_oFormatHook.m_fnHook(g_oFormatHook.m_pContext, true);
    oTFormatArg<std::remove_cvref_t<V>>::Format(&a_Value, a_rsOut, oSpec);
    if (g_oFormatHook.m_fnHook)
        g_oFormatHook.m_fnHook(g_oFormatHook.m_pContext, false);
}

template<class... A>
void oFormatW(oCWString& a_rsOut, const char16_t* a_pFormat, const A&... a_Args)
{
    static_assert(sizeof...(A) <= oFormatMaxArgs, "at most 7 arguments");
    const void* apValues[oFormatMaxArgs] = {static_cast<const void*>(&a_Args)...};
    for (std::size_t i = sizeof...(A); i < oFormatMaxArgs; ++i)
        apValues[i] = oFormatNoArg;
    static constexpr oFormatRoutineW s_afnRoutines[oFormatMaxArgs] = {
        &oTFormatArg<std::remove_cvref_t<A>>::FormatW...};
    oFormatStringW(a_rsOut, a_pFormat, apValues, s_afnRoutines);
}

// Fills a pack for later formatting; the arguments must outlive it.
template<class... A>
oSFormatArgs oMakeFormatArgs(const A&... a_Args)
{
    static_assert(sizeof...(A) <= oFormatMaxArgs, "at most 7 arguments");
    oSFormatArgs oArgs;
    std::size_t i = 0;
    ((oArgs.m_apValues[i] = static_cast<const void*>(&a_Args),
      oArgs.m_afnRoutines[i] = &oTFormatArg<std::remove_cvref_t<A>>::Format, ++i),
     ...);
    return oArgs;
}
