/*
 * Supplies small classes whose accessors and methods give results that are easy to work out by
 * hand, so a call made through reflection can be compared with a direct one. State lives in public
 * fields with fixed initial values, and the accessors read and write those fields directly.
 * Classes with a RegisterMembers function describe their members there; ids for classes and
 * members are kept together in one namespace so that registration and tests share them.
 */
#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

// Reflected classes of the member tests: one of every member shape.
//
//   oCMemberTestShape    attributes, accessor properties, an indexed
//                        property and methods of 0 to 4 arguments
//   oCMemberTestBase     polymorphic root (virtual route)
//     oCMemberTestDerived
//   oCMemberTestOwner    a constant-reference property whose value is of a
//                        derived class

namespace oMemberTestIds
{
// Class ids must differ from one another; the two value types continue this run at the end of the
// namespace.
inline constexpr std::uint32_t Shape = 0x7E570040;
inline constexpr std::uint32_t Base = 0x7E570041;
inline constexpr std::uint32_t Derived = 0x7E570042;
inline constexpr std::uint32_t Owner = 0x7E570043;

// Member identifiers of oCMemberTestShape.
inline constexpr std::uint32_t Radius = 501;
inline constexpr std::uint32_t Count = 502;
inline constexpr std::uint32_t Name = 503;
inline constexpr std::uint32_t Position = 504;
inline constexpr std::uint32_t Flags = 505;
inline constexpr std::uint32_t Any = 506;
// Attributes use 501 to 506 and properties 510 to 517, leaving a gap between the two groups.
inline constexpr std::uint32_t Speed = 510;
inline constexpr std::uint32_t Center = 511;
inline constexpr std::uint32_t Title = 512;
inline constexpr std::uint32_t Area = 513;
inline constexpr std::uint32_t NameRef = 514;
inline constexpr std::uint32_t Slots = 515;
inline constexpr std::uint32_t Tag = 516;
// Shares its getter GetTag with Tag, so only the id and the name tell the two properties apart.
inline constexpr std::uint32_t NoSetter = 517;

inline constexpr std::uint32_t String = 0x7E570044;
inline constexpr std::uint32_t Vec3 = 0x7E570045;
} // namespace oMemberTestIds

// The classes above, the two value types below, and oCVariant and
// oCTypedPtr of the library.
inline constexpr std::uint32_t oMemberTestClassCount = 4 + 2 + 2;

// Value types with meta classes of their own: a string (copied and shared
// as engine strings are) and a three-component vector.
class oCMemberTestString : public oCTString<char>
{
    oMETA_CLASS_DECLARE(oCMemberTestString);

public:
    using oCTString<char>::oCTString;
    using oCTString<char>::operator=;
    // Has to be declared because the converting constructor below suppresses the implicit one, and
    // inherited constructors do not include the base's default constructor.
    oCMemberTestString() = default;
    // Not explicit, so a plain engine string converts wherever this type is expected. The
    // inherited constructors do not cover copying from the base.
    oCMemberTestString(const oCTString<char>& a_rOther) : oCTString<char>(a_rOther) {}
};

struct oSMemberTestVec3
{
    oMETA_CLASS_DECLARE(oSMemberTestVec3);

public:
    // The three-float constructor suppresses the implicit default, so it is asked for here; the
    // field initialisers then give (0, 0, 0).
    oSMemberTestVec3() = default;
    oSMemberTestVec3(float a_fX, float a_fY, float a_fZ) : m_fX(a_fX), m_fY(a_fY), m_fZ(a_fZ) {}

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
};

// A test can set a field and read it through reflection, or the reverse. The counters
// m_iSetterCalls and m_iCalls show whether UiSetSpeed and Sc_Reset really ran.
class oCMemberTestShape
{
    oMETA_CLASS_DECLARE(oCMemberTestShape);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Properties.
    float GetSpeed() const { return m_fSpeed; }
    void UiSetSpeed(float a_fSpeed)
    {
        m_fSpeed = a_fSpeed;
        // Tells a write through the property from a direct write to m_fSpeed, which leaves the
        // counter alone.
        ++m_iSetterCalls;
    }
    oSMemberTestVec3 GetCenter() const { return m_v3Center; }
    void SetCenter(const oSMemberTestVec3& a_rCenter) { m_v3Center = a_rCenter; }
    const oCMemberTestString& GetTitle() const { return m_sTitle; }
    void SetTitle(oCMemberTestString a_sTitle) { m_sTitle = a_sTitle; }
    // Computed from the radius on each call, with no field behind it and so no setter. Radius 2
    // gives 2 * 2 * 3 = 12.
    float GetArea() const { return m_fRadius * m_fRadius * 3.0f; }
    // Refers to m_sName itself, so the result follows later changes and must not outlive the
    // shape.
    const oCMemberTestString& GetNameRef() const { return m_sName; }
    bool GetSlot(unsigned int a_uIndex) const { return m_abSlots[a_uIndex]; }
    // The value comes before the index, and the index must be below 4.
    void SetSlot(bool a_bValue, unsigned int a_uIndex) { m_abSlots[a_uIndex] = a_bValue; }
    unsigned int GetTag() const { return m_uTag; }
    void SetTag(unsigned int a_uTag) { m_uTag = a_uTag; }

    // Methods.
    void Sc_Reset()
    {
        // Sets 0 rather than the initial 1, so the effect is visible even on a new shape.
        m_fRadius = 0.0f;
        ++m_iCalls;
    }
    // Strictly greater: a radius of exactly 10 is not big.
    bool IsBig() const { return m_fRadius > 10.0f; }
    void Sc_Grow(float a_fBy) { m_fRadius += a_fBy; }
    int Sum(int a_iA, int a_iB) { return a_iA + a_iB; }
    float Combine(int a_iA, float a_fB, unsigned int a_uC, bool a_bNegate)
    {
        // Signed and unsigned arguments are converted to float before adding. Combine(1, 2.5, 3,
        // true) sums to 6.5 and returns -6.5.
        const float f = static_cast<float>(a_iA) + a_fB + static_cast<float>(a_uC);
        return a_bNegate ? -f : f;
    }
    const oSMemberTestVec3& GetPosition() const { return m_v3Position; }
    void MoveTo(const oSMemberTestVec3& a_rPosition) { m_v3Position = a_rPosition; }
    // Points at this very object, so the result is of use only while the shape lives.
    oCTypedPtr GetSelf() { return oCTypedPtr(this, GetStaticMetaClass()); }
    const char* GetKindText() const { return "shape"; }
    oCMemberTestString _Ui_MakeTitle(const char* a_szPrefix, oCTypedPtr a_oTarget, float a_fScale);

    float m_fRadius = 1.0f;
    unsigned int m_uCount = 4;
    oCMemberTestString m_sName;
    oSMemberTestVec3 m_v3Position;
    bool m_abFlags[3] = {false, false, false};
    oCVariant m_oAny;
    float m_fSpeed = 0.0f;
    oSMemberTestVec3 m_v3Center;
    oCMemberTestString m_sTitle;
    bool m_abSlots[4] = {false, false, false, false};
    unsigned int m_uTag = 0;
    int m_iSetterCalls = 0;
    int m_iCalls = 0;
};

class oCMemberTestBase
{
    oMETA_CLASS_DECLARE(oCMemberTestBase);

public:
    virtual ~oCMemberTestBase() = default;
    // Overridden in the derived class, so a call through a base reference reports the class of the
    // actual object.
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }

    int m_iBaseValue = 1;
};

class oCMemberTestDerived : public oCMemberTestBase
{
    oMETA_CLASS_DECLARE(oCMemberTestDerived);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

    int m_iDerivedValue = 2;
};

class oCMemberTestOwner
{
    oMETA_CLASS_DECLARE(oCMemberTestOwner);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    const oCMemberTestBase& GetChild() const { return m_oChild; }
    // Copies the base part only: a child with base value 9 leaves m_oChild with 9 and its derived
    // value still 2.
    void SetChild(const oCMemberTestBase& a_rChild) { m_oChild.m_iBaseValue = a_rChild.m_iBaseValue; }

    // Stored as the derived class, so the reference from GetChild leads to a complete derived
    // object.
    oCMemberTestDerived m_oChild;
};
