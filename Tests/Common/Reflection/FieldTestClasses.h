#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

// Reflected classes of the field-by-id serialisation tests. Each carries the
// field-list text-serialisation adapter.
//
//   oCFieldTestBase      one saved field
//     oCFieldTestRecord  a saved field of every native kind, an array, a
//                        colour, an unsaved field and a property
//   oCFieldTestEmpty     no saved field
//   oCFieldTestOpaque    a saved field whose type has no text adapter
//   oCFieldTestPlaced    saved properties (a 3D vector with both accessors,
//                        a float with a getter alone) and an unsaved one

namespace oFieldTestIds
{
inline constexpr std::uint32_t Base = 0x7E5700A0;
inline constexpr std::uint32_t Record = 0x7E5700A1;
inline constexpr std::uint32_t Empty = 0x7E5700A2;
inline constexpr std::uint32_t Opaque = 0x7E5700A3;
inline constexpr std::uint32_t Placed = 0x7E5700A4;

inline constexpr std::uint32_t BaseValue = 900;
inline constexpr std::uint32_t Speed = 901;
inline constexpr std::uint32_t Count = 902;
inline constexpr std::uint32_t Name = 903;
inline constexpr std::uint32_t Flags = 904;
inline constexpr std::uint32_t Big = 905;
inline constexpr std::uint32_t Title = 906;
inline constexpr std::uint32_t Tint = 907;
inline constexpr std::uint32_t Scratch = 908;
inline constexpr std::uint32_t Area = 909;
inline constexpr std::uint32_t Delta = 910;
inline constexpr std::uint32_t Mask = 911;
inline constexpr std::uint32_t Ratio = 912;
inline constexpr std::uint32_t Place = 913;
inline constexpr std::uint32_t Height = 914;
inline constexpr std::uint32_t Span = 915;
} // namespace oFieldTestIds

inline constexpr std::uint32_t oFieldTestClassCount = 5;

class oCFieldTestBase
{
    oMETA_CLASS_DECLARE(oCFieldTestBase);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    unsigned int m_uBaseValue = 0;
};

class oCFieldTestRecord : public oCFieldTestBase
{
    oMETA_CLASS_DECLARE(oCFieldTestRecord);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    float GetArea() const { return m_fSpeed * 2.0f; }
    void SetArea(float a_fArea) { m_fSpeed = a_fArea / 2.0f; }

    float m_fSpeed = 0.0f;
    int m_iCount = 0;
    oCTString<char> m_sName;
    bool m_abFlags[3] = {false, false, false};
    unsigned long long m_u64Big = 0;
    oCTString<char16_t> m_wsTitle;
    oCColor m_oTint;
    float m_fScratch = 0.0f;
    long long m_i64Delta = 0;
    bool m_bMask = false;
    float m_fRatio = 0.0f;
};

class oCFieldTestEmpty
{
    oMETA_CLASS_DECLARE(oCFieldTestEmpty);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    float m_fUnsaved = 0.0f;
};

class oCFieldTestOpaque
{
    oMETA_CLASS_DECLARE(oCFieldTestOpaque);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    double m_dValue = 0.0;
};

class oCFieldTestPlaced
{
    oMETA_CLASS_DECLARE(oCFieldTestPlaced);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    const oCVec3& GetPlace() const { return m_v3Place; }
    void SetPlace(const oCVec3& a_v3Place)
    {
        m_v3Place = a_v3Place;
        ++m_iPlaceWrites;
    }
    float GetHeight() const { return m_fHeight; }
    float GetSpan() const { return m_fSpan; }
    void SetSpan(float a_fSpan) { m_fSpan = a_fSpan; }

    oCVec3 m_v3Place;
    int m_iPlaceWrites = 0;
    float m_fHeight = 0.0f;
    float m_fSpan = 0.0f;
};
