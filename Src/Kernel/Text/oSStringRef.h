#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The engine's read-only text descriptor: {text pointer; length word}.
//
// Length word layout (shared with oCTString, whose first two fields are a
// descriptor):
//   bits 0-29  length in characters, without the terminator
//   bit 30     shared: the text outlives every holder, so a holder may keep the
//              pointer instead of copying (literals, the static empty text)
//   bit 31     descriptor mark: set on every descriptor made from a literal,
//              a C string, a foreign string or a view
// A descriptor with bit 30 clear is borrowed: valid only during the call that
// receives it. The text pointer is never null and the text is zero-terminated
// at its length, except for views made by the sub-range operations, whose
// length is authoritative.
//
// Narrow descriptors are oSStringRef, 16-bit wide ones oSWStringRef.

// The static empty text, one per character width; shared by every empty
// descriptor and string, never written.
template<typename T>
inline constexpr T oEmptyText[1] = {T(0)};

template<typename T>
std::uint32_t oTextLength(const T* a_pText)
{
    if constexpr (sizeof(T) == 1)
        return static_cast<std::uint32_t>(__builtin_strlen(reinterpret_cast<const char*>(a_pText)));
    const T* p = a_pText;
    while (*p)
        ++p;
    return static_cast<std::uint32_t>(p - a_pText);
}

template<typename T>
struct oSTStringRef
{
    static constexpr std::uint32_t LengthMask = 0x3FFFFFFFu;
    static constexpr std::uint32_t SharedBit = 0x40000000u;
    static constexpr std::uint32_t DescriptorBit = 0x80000000u;

    const T* m_pText;
    std::uint32_t m_uLength;

    // The empty value: static empty text, shared.
    constexpr oSTStringRef() : m_pText(oEmptyText<T>), m_uLength(SharedBit | DescriptorBit) {}

    // A string literal: shared without copying. Any const character array is
    // taken for a literal, so it must outlive every holder (static storage);
    // its length runs to its first zero, at most the array size minus one.
    template<std::size_t N>
    constexpr oSTStringRef(const T (&a_Literal)[N])
        : m_pText(a_Literal[0] ? a_Literal : oEmptyText<T>)
        , m_uLength(CountLiteral(a_Literal, N) | SharedBit | DescriptorBit)
    {
    }

    // A writable local buffer: counted and borrowed, so every holder copies it.
    template<std::size_t N>
    oSTStringRef(T (&a_Buffer)[N])
    {
        m_uLength = oTextLength<T>(a_Buffer) | DescriptorBit;
        m_pText = (m_uLength & LengthMask) ? a_Buffer : oEmptyText<T>;
    }

    // A C string: counted and borrowed. The pointer is kept as given; a null
    // pointer reads as the empty text.
    template<typename P>
        requires(std::same_as<P, const T*> || std::same_as<P, T*>)
    oSTStringRef(P a_pText)
    {
        if (!a_pText)
        {
            m_pText = oEmptyText<T>;
            m_uLength = DescriptorBit;
            return;
        }
        m_pText = a_pText;
        m_uLength = oTextLength<T>(a_pText) | DescriptorBit;
    }

    // A C string with explicit marks.
    oSTStringRef(const T* a_pText, bool a_bShared, bool a_bDescriptor)
    {
        const std::uint32_t uLen = (a_pText && *a_pText) ? oTextLength<T>(a_pText) : 0;
        m_pText = uLen ? a_pText : oEmptyText<T>;
        m_uLength = uLen | (a_bShared ? SharedBit : 0) | (a_bDescriptor ? DescriptorBit : 0);
    }

    // A pointer with a given length and explicit marks. A length of 0 (or a
    // null pointer) gives the static empty text; otherwise the pointer is kept,
    // even when the counted characters begin with a zero.
    oSTStringRef(const T* a_pText, std::uint32_t a_uLength, bool a_bShared, bool a_bDescriptor)
    {
        if (!a_pText)
            a_uLength = 0;
        m_pText = a_uLength ? a_pText : oEmptyText<T>;
        m_uLength = (a_uLength & LengthMask) | (a_bShared ? SharedBit : 0) | (a_bDescriptor ? DescriptorBit : 0);
    }

    // A foreign string of this width (std::basic_string, std::basic_string_view
    // or anything else with data() and size()): borrowed.
    template<typename S>
        requires(!std::derived_from<S, oSTStringRef> && requires(const S& s) {
            { s.data() } -> std::convertible_to<const T*>;
            { s.size() } -> std::convertible_to<std::size_t>;
        })
    oSTStringRef(const S& a_Foreign)
        : m_pText(a_Foreign.size() ? a_Foreign.data() : oEmptyText<T>)
        , m_uLength((static_cast<std::uint32_t>(a_Foreign.size()) & LengthMask) | DescriptorBit)
    {
    }

    // The text as a standard view (same pointer and length).
    std::basic_string_view<T> AsStdView() const { return std::basic_string_view<T>(m_pText, Length()); }

    // The same text with bit 31 set and the source's bit 30 kept.
    static oSTStringRef MakeView(const oSTStringRef& a_Source)
    {
        oSTStringRef r;
        r.m_pText = a_Source.m_pText;
        r.m_uLength = a_Source.m_uLength | DescriptorBit;
        return r;
    }

    static constexpr std::uint32_t CountLiteral(const T* a_pText, std::size_t a_uSize)
    {
        std::uint32_t uLen = 0;
        while (uLen + 1 < a_uSize && a_pText[uLen])
            ++uLen;
        return uLen;
    }

    // The global empty descriptor of this width.
    static const oSTStringRef& GetEmpty()
    {
        static constexpr oSTStringRef s_Empty;
        return s_Empty;
    }

    const T* GetText() const { return m_pText; }
    const T* c_str() const { return m_pText; }
    std::uint32_t Length() const { return m_uLength & LengthMask; }
    bool IsEmpty() const { return (m_uLength & LengthMask) == 0; }
    bool IsShared() const { return (m_uLength & SharedBit) != 0; }
    bool IsDescriptor() const { return (m_uLength & DescriptorBit) != 0; }
    void SetShared(bool a_bShared) { m_uLength = a_bShared ? (m_uLength | SharedBit) : (m_uLength & ~SharedBit); }
    const T& operator[](std::uint32_t a_uIndex) const { return m_pText[a_uIndex]; }

    void Swap(oSTStringRef& a_rOther)
    {
        const oSTStringRef t = *this;
        *this = a_rOther;
        a_rOther = t;
    }

    // --- Comparison --------------------------------------------------------------
    // Exact comparisons go character by character; characters compare as
    // unsigned codes. The NoCase forms map 'A'-'Z' to lower case ("C" locale).
    // Texts given as pointers are zero-terminated.

    // Same length and the same characters.
    bool Equals(const oSTStringRef& a_Other) const;
    // 0 when Equals holds, 1 otherwise.
    int NotEqual(const oSTStringRef& a_Other) const { return Equals(a_Other) ? 0 : 1; }
    bool EqualsCStr(const T* a_pText) const;
    bool DiffersCStr(const T* a_pText) const { return !EqualsCStr(a_pText); }
    // -1, 0 or 1; a text that is a prefix of the other orders first.
    int Compare(const oSTStringRef& a_Other) const;
    bool Less(const oSTStringRef& a_Other) const { return Compare(a_Other) < 0; }
    // The difference of the first differing lower-cased characters, 0 when equal.
    int CompareNoCase(const oSTStringRef& a_Other) const;
    // Same length and the same lower-cased characters; views need no terminator.
    bool EqualsNoCase(const oSTStringRef& a_Other) const;
    // The first characters equal the other text (its whole length, or a_uCount).
    bool StartsWith(const oSTStringRef& a_Other) const;
    bool StartsWith(const T* a_pText, std::uint32_t a_uCount) const;
    bool StartsWithNoCase(const oSTStringRef& a_Other) const;
    bool StartsWithNoCase(const T* a_pText, std::uint32_t a_uCount) const;
    bool EndsWith(const oSTStringRef& a_Other) const;
    bool EndsWithNoCase(const oSTStringRef& a_Other) const;
    bool EndsWithChar(T a_c) const { return Length() && m_pText[Length() - 1] == a_c; }
    bool FirstCharEqualsNoCase(T a_c) const;
    // Every character is a_c (true for an empty text).
    bool ConsistsOf(T a_c) const;
    bool IsValidIndex(std::uint32_t a_uIndex) const { return a_uIndex < Length(); }
    std::uint32_t ClampToLength(std::uint32_t a_uCount) const { return a_uCount < Length() ? a_uCount : Length(); }
    bool IsPrintfFormat() const { return m_pText[0] == T('%'); }

    // --- Search and views --------------------------------------------------------
    // Views point into the same text: length word = remaining length, bit 31
    // set, bit 30 copied from this descriptor. Searches that find nothing give
    // a view of length 0 on the static empty text.

    // Advances past a_uCount characters in place (at most the length); all of
    // them dropped leaves the static empty text with bit 30 set, bit 31 kept.
    void DropFront(std::uint32_t a_uCount);
    oSTStringRef FindChar(T a_c) const;
    // Pointer to the first a_c, or to the static empty text.
    const T* FindCharPointer(T a_c) const;
    // Pointer to the character at a_uIndex, or to the static empty text when
    // that character is the terminator.
    const T* TailPointer(std::uint32_t a_uIndex) const;
    T CharAt(std::uint32_t a_uIndex) const { return m_pText[a_uIndex]; }
    oSTStringRef FromLastChar(T a_c) const;
    oSTStringRef Find(const oSTStringRef& a_Text) const;
    oSTStringRef FindLast(const oSTStringRef& a_Text) const;
    // Index of the first occurrence, or -1 (an empty text is found at 0).
    int IndexOf(const oSTStringRef& a_Text) const;
    int IndexOfNoCase(const oSTStringRef& a_Text) const;
    int IndexOfNoCase(T a_c) const;
    // Index of the first a_c; the length when a_c is absent.
    std::uint32_t IndexOfChar(T a_c) const;
    // Index of the last a_c, or -1.
    int LastIndexOfChar(T a_c) const;
    bool Contains(const oSTStringRef& a_Text) const { return IndexOf(a_Text) >= 0; }
    bool Contains(T a_c) const;
    bool ContainsNoCase(const oSTStringRef& a_Text) const { return IndexOfNoCase(a_Text) >= 0; }
    bool ContainsNoCase(T a_c) const;
    // a_Words is a list of words separated by spaces: true when each occurs in
    // this text, ignoring case (true when a_Words has none).
    bool ContainsAllWords(const oSTStringRef& a_Words) const;
    // This descriptor is a list of tokens separated by a_cSeparator. Returns
    // the tail of the list from the first token a_Text begins with (a token
    // followed by a separator is compared over its own length, so an empty
    // token matches anything), or from the last token when it is not empty
    // and equals a_Text exactly; otherwise the empty text.
    oSTStringRef FindToken(const oSTStringRef& a_Text, T a_cSeparator) const;

    // --- Character classes -------------------------------------------------------
    // Every character up to the terminator is in 32-126.
    bool IsPrintable() const;
    // Index of the first character outside 32-126, or -1.
    int FirstNonPrintable() const;
    // Highest name-character class of the text, stopping at the first 2:
    // 2 for characters outside 32-126 and '"' '%' '*' '<' '>' '?' '|',
    // 1 for '@', 0 otherwise.
    int ClassifyPathChars() const;

    // --- Number parsing ("C" locale) ---------------------------------------------
    // *a_pbOk (when not null) tells whether the text held the number; the
    // value is returned either way (0 when nothing was converted).
    // "0x%08x": the text must start with "0x".
    std::uint32_t ParseHex(bool* a_pbOk = nullptr) const;
    // "%x".
    std::uint32_t ParseHexDigits(bool* a_pbOk = nullptr) const;
    // "%hu".
    std::uint16_t ParseUInt16(bool* a_pbOk = nullptr) const;
    // Decimal, saturating at the 32-bit limits; ok when a character was consumed.
    std::int32_t ParseInt(bool* a_pbOk = nullptr) const;
    // Decimal; not ok on overflow (the saturated value is still returned).
    std::int64_t ParseInt64(bool* a_pbOk = nullptr) const;
    // Decimal, as strtoull ("-1" reads as 2^64 - 1); ok when consumed.
    std::uint64_t ParseUInt64(bool* a_pbOk = nullptr) const;
    // Not ok when nothing was consumed or the value is infinite; NaN is ok.
    float ParseFloat(bool* a_pbOk = nullptr) const;

    // Spellings of Equals and Less.
    friend bool operator==(const oSTStringRef& a_A, const oSTStringRef& a_B) { return a_A.Equals(a_B); }
    friend bool operator<(const oSTStringRef& a_A, const oSTStringRef& a_B) { return a_A.Less(a_B); }
};

extern template struct oSTStringRef<char>;
extern template struct oSTStringRef<char16_t>;

using oSStringRef = oSTStringRef<char>;
using oSWStringRef = oSTStringRef<char16_t>;


// A descriptor that holds its own text of up to 4 characters. The length word
// is borrowed (bit 31 set, bit 30 clear), so every holder copies the text.
// Built where it is used and never copied: its pointer points into itself.
template<typename T>
struct oSTShortStringRef : oSTStringRef<T>
{
    T m_aRoom[5];

    explicit oSTShortStringRef(T a_c0) : oSTStringRef<T>(Borrowed()) { Set(a_c0); }
    oSTShortStringRef(T a_c0, T a_c1) : oSTStringRef<T>(Borrowed()) { Set(a_c0, a_c1); }
    oSTShortStringRef(T a_c0, T a_c1, T a_c2) : oSTStringRef<T>(Borrowed()) { Set(a_c0, a_c1, a_c2); }
    oSTShortStringRef(T a_c0, T a_c1, T a_c2, T a_c3) : oSTStringRef<T>(Borrowed()) { Set(a_c0, a_c1, a_c2, a_c3); }
    oSTShortStringRef(const oSTShortStringRef&) = delete;
    oSTShortStringRef& operator=(const oSTShortStringRef&) = delete;

    void Set(T a_c0) { Store(1, a_c0, T(0), T(0), T(0)); }
    void Set(T a_c0, T a_c1) { Store(2, a_c0, a_c1, T(0), T(0)); }
    void Set(T a_c0, T a_c1, T a_c2) { Store(3, a_c0, a_c1, a_c2, T(0)); }
    void Set(T a_c0, T a_c1, T a_c2, T a_c3) { Store(4, a_c0, a_c1, a_c2, a_c3); }
    void Clear()
    {
        for (T& c : m_aRoom)
            c = T(0);
        this->m_pText = m_aRoom;
        this->m_uLength &= ~oSTStringRef<T>::LengthMask;
    }

private:
    void Store(std::uint32_t a_uCount, T a_c0, T a_c1, T a_c2, T a_c3)
    {
        m_aRoom[0] = a_c0;
        m_aRoom[1] = a_c1;
        m_aRoom[2] = a_c2;
        m_aRoom[3] = a_c3;
        m_aRoom[4] = T(0);
        m_aRoom[a_uCount] = T(0);
        this->m_pText = m_aRoom;
        this->m_uLength = (this->m_uLength & ~oSTStringRef<T>::LengthMask) | a_uCount;
    }
    static oSTStringRef<T> Borrowed() { return oSTStringRef<T>(oEmptyText<T>, 0u, false, true); }
};

using oSShortStringRef = oSTShortStringRef<char>;
using oSWShortStringRef = oSTShortStringRef<char16_t>;
