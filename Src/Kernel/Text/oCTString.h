#pragma once

#include <cstdarg>
#include <cstdint>

#include "Kernel/Text/oSStringRef.h"

// The engine string, for narrow (oCTString<char>, alias oCString) and 16-bit
// wide text (oCTString<char16_t>, alias oCWString).
//
// Layout: {text; length word; reserved; capacity; flag}. The first two fields
// are an oSTStringRef, so a string is passed wherever a descriptor is taken.
//
// Sharing: a string assigned a shared text (a literal, the static empty text,
// or a copy of a string that holds one) keeps only the pointer, with bit 30 of
// the length word set and capacity 0; nothing is allocated and the text is
// never written. The first operation that must write copies it into an owned
// buffer of at least 15 characters.
//
// Invariants:
// - bit 30 clear: owned buffer on the aligned heap (alignment = character
//   size) of capacity + 1 characters, capacity >= 15;
// - bit 30 set: not owned, capacity reads 0;
// - the character at index length is always zero, so GetText() can be handed
//   to C functions at any time.
// Owned buffers grow to max(2 x capacity, need), at most 0x3FFFFFFF
// characters, and shrink only when released (Reset, Reserve(0), an empty or
// shared assignment). An operation whose text would pass 0x3FFFFFFF
// characters stops the process with a message (oStringTooLong), as the
// growable array does: nothing is truncated or written past the block.
// Format arguments may point into the string's own buffer.
//
// Lengths and counts are 32-bit unsigned. A string is not synchronised.
// Operations taking a descriptor accept a text that lies inside this string's
// own buffer.
// Reports a text of a_uLength characters as too long and aborts.
[[noreturn]] void oStringTooLong(std::uint64_t a_uLength);

template<typename T>
class oCTString : public oSTStringRef<T>
{
public:
    using Ref = oSTStringRef<T>;
    using Ref::DescriptorBit;
    using Ref::LengthMask;
    using Ref::SharedBit;
    using Ref::m_pText;
    using Ref::m_uLength;

    // Matches positions of RemoveAll: true when the a_uCount characters at
    // a_pAt equal a_pPattern's.
    using Comparer = bool (*)(const T* a_pAt, const T* a_pPattern, std::uint32_t a_uCount);

    static constexpr std::uint32_t MinCapacity = 15;
    static constexpr std::uint32_t MaxCapacity = 0x3FFFFFFF;

    // --- Construction ---------------------------------------------------------
    oCTString() { InitEmpty(); }
    // Shares a shared source (literal, shared string), copies any other.
    oCTString(const oCTString& a_rSource) : Ref() { CopyConstruct(a_rSource); }
    oCTString(const Ref& a_Source) { CopyConstruct(a_Source); }
    template<std::size_t N>
    oCTString(const T (&a_Literal)[N])
    {
        CopyConstruct(Ref(a_Literal));
    }
    // A C string is always copied (never shared); an empty one allocates nothing.
    template<typename P>
        requires(std::same_as<P, const T*> || std::same_as<P, T*>)
    oCTString(P a_pText)
    {
        ConstructFromCStr(a_pText);
    }
    template<std::size_t N>
    oCTString(T (&a_Buffer)[N])
    {
        ConstructFromCStr(static_cast<const T*>(a_Buffer));
    }
    // Takes the buffer; the source is left empty and unowned.
    oCTString(oCTString&& a_rSource) noexcept;
    oCTString(const Ref& a_A, const Ref& a_B);
    oCTString(const Ref& a_A, const Ref& a_B, const Ref& a_C, const Ref& a_D = Ref(), const Ref& a_E = Ref(),
              const Ref& a_F = Ref());
    explicit oCTString(std::uint32_t a_uValue);
    // Narrow string from 16-bit text: each character keeps its low byte.
    explicit oCTString(const char16_t* a_pWide)
        requires(sizeof(T) == 1)
    {
        // Guarded again: clang 14 instantiates constrained members in explicit
        // instantiations of the other width.
        if constexpr (sizeof(T) == 1)
            ConstructNarrowed(a_pWide);
    }
    ~oCTString();

    oCTString& operator=(const oCTString& a_rSource)
    {
        Assign(a_rSource);
        return *this;
    }
    oCTString& operator=(const Ref& a_Source)
    {
        Assign(a_Source);
        return *this;
    }
    template<std::size_t N>
    oCTString& operator=(const T (&a_Literal)[N])
    {
        Assign(Ref(a_Literal));
        return *this;
    }
    // A writable array is a buffer: copied, as by the constructor.
    template<std::size_t N>
    oCTString& operator=(T (&a_Buffer)[N])
    {
        AssignCStr(static_cast<const T*>(a_Buffer));
        return *this;
    }
    template<typename P>
        requires(std::same_as<P, const T*> || std::same_as<P, T*>)
    oCTString& operator=(P a_pText)
    {
        AssignCStr(a_pText);
        return *this;
    }
    oCTString& operator=(oCTString&& a_rSource) noexcept;

    // printf-style construction (see oPrintf.h for the conversions).
    static oCTString Format(const T* a_pFormat, ...);
    static oCTString FormatV(const T* a_pFormat, va_list a_Args);

    void InitEmpty();
    void CopyConstruct(const Ref& a_Source);
    void ConstructFromCStr(const T* a_pText);
    void ConstructNarrowed(const char16_t* a_pWide)
        requires(sizeof(T) == 1);

    // Releases an owned buffer; leaves the static empty text, bit 30 set,
    // bit 31 kept.
    void Reset();
    // Exchanges text, length word and capacity (not the reserved word or flag).
    void Swap(oCTString& a_rOther);

    // --- Access ----------------------------------------------------------------
    std::uint32_t GetCapacity() const { return m_uCapacity; }
    bool IsOwned() const { return (m_uLength & SharedBit) == 0; }
    bool GetFlag() const { return m_bFlag; }
    void SetFlag(bool a_bFlag) { m_bFlag = a_bFlag; }
    std::uint32_t GetReserved() const { return m_uReserved; }
    void SetReserved(std::uint32_t a_uReserved) { m_uReserved = a_uReserved; }

    // --- Capacity --------------------------------------------------------------
    // Writable buffer for at least a_uCount characters (length unchanged).
    // Reserve(0) releases an owned buffer, empties the string and returns null.
    T* Reserve(std::uint32_t a_uCount);
    // Shared text: new owned buffer of max(a_uCount, 15) holding what fits of
    // the text. Owned: capacity min(max(2 x capacity, a_uCount), 0x3FFFFFFF).
    T* Grow(std::uint32_t a_uCount);
    // Grow(a_uCount) when it exceeds the capacity; 0 releases nothing.
    void EnsureCapacity(std::uint32_t a_uCount);
    // Copies a shared text into an owned buffer of max(length, 15).
    void MakeOwned();
    T* GetWritableData();
    // Shortens to a_uCount characters when longer; 0 empties and releases.
    void Truncate(std::uint32_t a_uCount);
    // Sets the length of text written into GetWritableData() or Reserve()
    // (at most the capacity) and terminates it there.
    void SetLength(std::uint32_t a_uLength);

    // --- Assignment and appending ------------------------------------------------
    // Shared source: shares it. Otherwise copies it. Returns the new length.
    std::uint32_t Assign(const Ref& a_Source);
    void AssignCStr(const T* a_pText);
    void Append(const Ref& a_Source)
    {
        // Owned with room, source elsewhere: copy in place.
        const std::uint32_t uLen = m_uLength & LengthMask;
        const std::uint32_t uAdd = a_Source.m_uLength & LengthMask;
        if (!(m_uLength & SharedBit) && uLen && uAdd <= m_uCapacity - uLen &&
            (a_Source.m_pText + uAdd <= m_pText || a_Source.m_pText > m_pText + m_uCapacity))
        {
            T* pBuffer = const_cast<T*>(m_pText);
            __builtin_memcpy(pBuffer + uLen, a_Source.m_pText, std::size_t(uAdd) * sizeof(T));
            pBuffer[uLen + uAdd] = T(0);
            m_uLength = (m_uLength & ~LengthMask) | (uLen + uAdd);
            return;
        }
        AppendGrowing(a_Source);
    }
    // Counted and always copied (a borrowed descriptor); the in-place copy
    // is inline like Append's.
    void AppendCStr(const T* a_pText) { Append(Ref(a_pText, false, true)); }
    void AppendChar(T a_c)
    {
        // Owned with room: write in place (the common case of building text).
        // The length word is read once: a character store may alias it, so
        // reading its flags again after the stores would cost a reload on
        // every character. uLen < capacity <= LengthMask, so the increment
        // never carries into the flags.
        const std::uint32_t uWord = m_uLength;
        const std::uint32_t uLen = uWord & LengthMask;
        if (!(uWord & SharedBit) && uLen < m_uCapacity)
        {
            T* pBuffer = const_cast<T*>(m_pText);
            pBuffer[uLen] = a_c;
            pBuffer[uLen + 1] = T(0);
            m_uLength = uWord + 1;
            return;
        }
        AppendCharGrowing(a_c);
    }
    void AppendRange(const Ref& a_Source, std::uint32_t a_uStart, std::uint32_t a_uCount);
    void AssignConcat(const Ref& a_A, const Ref& a_B);
    void AssignJoin(const Ref* a_pPieces, std::uint32_t a_uCount);
    void AssignJoin(const Ref* const* a_ppPieces, std::uint32_t a_uCount);
    // Joins a_uCount strings with a_cSeparator between neighbours; none
    // resets, one is assigned (and so shared when shared).
    void AssignJoinSeparated(T a_cSeparator, const oCTString* a_pStrings, std::uint32_t a_uCount);
    // The same over a growable array of strings (anything with Data() and Count()).
    template<class TArray>
        requires requires(const TArray& a) {
            { a.Data() } -> std::convertible_to<const oCTString*>;
            { a.Count() } -> std::convertible_to<std::uint32_t>;
        }
    void AssignJoinSeparated(T a_cSeparator, const TArray& a_rStrings)
    {
        AssignJoinSeparated(a_cSeparator, a_rStrings.Data(), a_rStrings.Count());
    }
    // Narrow string from 16-bit text (low byte of each character).
    void AssignNarrowed(const oSTStringRef<char16_t>& a_Wide)
        requires(sizeof(T) == 1);
    void AppendNarrowed(const oSTStringRef<char16_t>& a_Wide)
        requires(sizeof(T) == 1);
    // Wide string from narrow text (bytes above 0x7F read as Latin-1).
    void AssignWidened(const oSTStringRef<char>& a_Narrow)
        requires(sizeof(T) == 2);
    void AppendWidened(const oSTStringRef<char>& a_Narrow)
        requires(sizeof(T) == 2);
    // "%g" of the value widened to double; "%u".
    void AppendFloat(float a_fValue);
    void AppendUInt(std::uint32_t a_uValue);
    // "%08x", "%04x" of the low 16 bits, "%02x" of the low 8 bits, and
    // the high then the low word of 64 bits, each "%08x".
    void AppendHex32(std::uint32_t a_uValue);
    void AppendHex16(std::uint32_t a_uValue);
    void AppendHex8(std::uint32_t a_uValue);
    void AppendHex64(std::uint64_t a_uValue);

    // --- printf-style text (conversions in oPrintf.h) ---------------------------
    // Appends; the buffer doubles until the text fits. Returns the new length.
    std::uint32_t AppendFormatV(const T* a_pFormat, va_list a_Args);
    std::uint32_t AppendFormat(const T* a_pFormat, ...);
    // Replaces the text (the buffer is kept); returns the new length.
    std::uint32_t Printf(const T* a_pFormat, ...);

    // Copies a_Text from a_uStart (at most its length), then keeps at most
    // a_uCount characters.
    void AssignMid(const Ref& a_Text, std::uint32_t a_uStart, std::uint32_t a_uCount);

    // --- Editing -----------------------------------------------------------------
    void RemoveRange(std::uint32_t a_uPosition, std::uint32_t a_uCount);
    // Nothing on an empty string.
    void RemoveFirstChar();
    void RemoveLastChar();
    // Removes every a_c; returns how many. Untouched when a_c is absent.
    std::uint32_t RemoveChar(T a_c);
    // Removes every non-overlapping occurrence, left to right, where a_fnCompare
    // matches; returns the count. An empty pattern removes nothing.
    std::uint32_t RemoveAll(const Ref& a_Pattern, Comparer a_fnCompare);
    std::uint32_t ReplaceChar(T a_cFrom, T a_cTo);
    // Replaces every non-overlapping occurrence, left to right; returns the
    // count. An empty pattern replaces nothing.
    std::uint32_t ReplaceAll(const Ref& a_Pattern, const Ref& a_Replacement);
    // "C" locale mappings ('A'-'Z' only).
    void ToLower();
    void ToUpper();
    bool RemoveSuffix(const Ref& a_Suffix);
    bool ReplaceSuffix(const Ref& a_Suffix, const Ref& a_Replacement);
    // Drops as many trailing characters as a_Old has (not compared) when a_Old
    // is not empty and not longer than the text, then appends a_Replacement.
    void ReplaceEnding(const Ref& a_Old, const Ref& a_Replacement);
    // Copies into a buffer of a_uSize characters; false when it had to be cut.
    bool CopyTo(T* a_pBuffer, std::uint32_t a_uSize) const;
    // Each byte of the text (up to its terminator) becomes 'a' + low four bits,
    // 'a' + high four bits; the other reads such pairs back into bytes.
    void AppendLetterPairs(const Ref& a_Source)
        requires(sizeof(T) == 1);
    void AppendFromLetterPairs(const Ref& a_Source)
        requires(sizeof(T) == 1);

private:
    void AppendCharGrowing(T a_c);
    void AppendGrowing(const Ref& a_Source);
    template<typename U>
    void StoreConverted(const oSTStringRef<U>& a_Other, std::uint32_t a_uKeep);
    bool IsInOwnBuffer(const T* a_p) const;
    void ReleaseBuffer();

    std::uint32_t m_uReserved;
    std::uint32_t m_uCapacity;
    bool m_bFlag;
};

extern template class oCTString<char>;
extern template class oCTString<char16_t>;

using oCString = oCTString<char>;
using oCWString = oCTString<char16_t>;

// Fixed-capacity text: N characters and a length. A text of N or more
// characters is cut to N - 1.
template<typename T, std::uint32_t N>
struct oCTFixedString
{
    T m_aText[N];
    std::uint32_t m_uLength;

    oCTFixedString() : m_uLength(0) { m_aText[0] = T(0); }
    explicit oCTFixedString(const T* a_pText) { Assign(a_pText); }

    void Assign(const T* a_pText)
    {
        std::uint32_t uLen = oTextLength<T>(a_pText);
        if (uLen > N - 1)
            uLen = N - 1;
        for (std::uint32_t i = 0; i < uLen; ++i)
            m_aText[i] = a_pText[i];
        m_aText[uLen] = T(0);
        m_uLength = uLen;
    }
    const T* GetText() const { return m_aText; }
    std::uint32_t Length() const { return m_uLength; }
    operator oSTStringRef<T>() const { return oSTStringRef<T>(m_aText, m_uLength, false, true); }
};

// Copies at most a_uCount characters of a zero-terminated text into a buffer
// of a_uCount + 1 characters and terminates it; returns the copied count.
std::uint32_t oCopyTextBounded(char* a_pDest, const char* a_pSource, std::uint32_t a_uCount);
std::uint32_t oCopyTextBounded(char16_t* a_pDest, const char16_t* a_pSource, std::uint32_t a_uCount);
