#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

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

    // A string literal: shared without copying. The length is the array size
    // minus its terminator.
    template<std::size_t N>
    constexpr oSTStringRef(const T (&a_Literal)[N])
        : m_pText(a_Literal[0] ? a_Literal : oEmptyText<T>)
        , m_uLength(a_Literal[0] ? (static_cast<std::uint32_t>(N - 1) | SharedBit | DescriptorBit)
                                 : (SharedBit | DescriptorBit))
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

    // A pointer with a given length and explicit marks.
    oSTStringRef(const T* a_pText, std::uint32_t a_uLength, bool a_bShared, bool a_bDescriptor)
    {
        m_pText = (a_pText && *a_pText) ? a_pText : oEmptyText<T>;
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

    // The same text with bit 31 set and the source's bit 30 kept.
    static oSTStringRef MakeView(const oSTStringRef& a_Source)
    {
        oSTStringRef r;
        r.m_pText = a_Source.m_pText;
        r.m_uLength = a_Source.m_uLength | DescriptorBit;
        return r;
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
};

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
