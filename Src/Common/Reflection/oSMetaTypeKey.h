#pragma once

#include <cstdint>

// The key that identifies a meta type. Object files store it as its count
// followed by one (32-bit identifier, const flag) pair per component, so the
// layout and the component values are a file format.
//
// Components by type: a class pushes its class identifier; a plain type the
// wrapped class's identifier (const when the plain type is); a pointer type
// 13 (the native "oPtr" class) then the pointee's key; a reference type 20,
// always const, then the referee's key; collection meta classes push their
// own fixed sequences, where a pointer element is 8185867 then the class
// identifier.
//
// A key holds at most eight components; a ninth is refused (see Push).
struct oSMetaTypeKey
{
    static constexpr std::uint32_t MaxCount = 8;

    std::uint32_t m_uIds[MaxCount] = {};
    std::uint8_t m_u8ConstMask = 0; // bit i: component i is const-qualified
    std::uint8_t m_u8Count = 0;     // components pushed (0 to 8)

    // Writes a component at index count and returns that index. A full key
    // is left unchanged and MaxCount is returned.
    std::uint8_t Push(std::uint32_t a_uId, bool a_bConst)
    {
        const std::uint8_t u8Index = m_u8Count;
        if (u8Index >= MaxCount)
            return static_cast<std::uint8_t>(MaxCount);
        m_uIds[u8Index] = a_uId;
        if (a_bConst)
            m_u8ConstMask = static_cast<std::uint8_t>(m_u8ConstMask | (1u << u8Index));
        else
            m_u8ConstMask = static_cast<std::uint8_t>(m_u8ConstMask & ~(1u << u8Index));
        ++m_u8Count;
        return u8Index;
    }

    // Pushes every component of a_rOther with its const bit.
    void Append(const oSMetaTypeKey& a_rOther)
    {
        for (std::uint8_t i = 0; i < a_rOther.m_u8Count; ++i)
            Push(a_rOther.m_uIds[i], (a_rOther.m_u8ConstMask >> i) & 1u);
    }

    void Clear()
    {
        for (std::uint32_t& u : m_uIds)
            u = 0;
        m_u8ConstMask = 0;
        m_u8Count = 0;
    }

    bool IsConst(std::uint32_t a_uIndex) const { return (m_u8ConstMask >> a_uIndex) & 1u; }

    // All eight identifier words and the const mask; the count is not
    // compared (words not pushed are 0 on both sides).
    friend bool operator==(const oSMetaTypeKey& a_rA, const oSMetaTypeKey& a_rB)
    {
        for (std::uint32_t i = 0; i < MaxCount; ++i)
            if (a_rA.m_uIds[i] != a_rB.m_uIds[i])
                return false;
        return a_rA.m_u8ConstMask == a_rB.m_u8ConstMask;
    }
};

// The name the serialisation code uses for the same key.
using oSTypeKey = oSMetaTypeKey;

// Fixed identifiers that appear inside type keys.
namespace oMetaTypeKeyIds
{
inline constexpr std::uint32_t NativePointer = 13;     // the native "oPtr" class
inline constexpr std::uint32_t Reference = 20;         // first component of a reference key
inline constexpr std::uint32_t PlainType = 8185866;    // oCPlainMetaType
inline constexpr std::uint32_t PointerType = 8185867;  // oCPointerMetaType; pointer elements of collections
inline constexpr std::uint32_t ReferenceType = 8185868;// oCReferenceMetaType
} // namespace oMetaTypeKeyIds
