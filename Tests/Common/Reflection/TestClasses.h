#pragma once

#include "Kernel/Memory/oIBase.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

// Reflected classes of the test target. Their definitions (TestClasses.cpp,
// TestValueClasses.cpp) are queued in an order that puts derived classes
// before their bases.
//
//   oCTestRoot                 (root, polymorphic, own members)
//     oCTestMiddle             (own members)
//       oCTestLeaf             (own members; queued first of all)
//     oCTestSibling            (inherits the root's RegisterMembers)
//     oCTestNoCopy             (cannot be copied)
//   oITestInterface            (abstract root)
//     oITestKind               (kind meta class)
//       oCTestImplementation   (concrete)
//   oSTestValue                (plain value type, static route)
//   oSTestPair                 (plain value type without members)

namespace oTestClassIds
{
inline constexpr std::uint32_t Root = 0x7E570010;
inline constexpr std::uint32_t Middle = 0x7E570011;
inline constexpr std::uint32_t Leaf = 0x7E570012;
inline constexpr std::uint32_t Sibling = 0x7E570013;
inline constexpr std::uint32_t NoCopy = 0x7E570014;
inline constexpr std::uint32_t Interface = 0x7E570020;
inline constexpr std::uint32_t Kind = 0x7E570021;
inline constexpr std::uint32_t Implementation = 0x7E570022;
inline constexpr std::uint32_t Value = 0x7E570030;
inline constexpr std::uint32_t Pair = 0x7E570031;
} // namespace oTestClassIds

// Number of reflected classes the test target defines.
inline constexpr std::uint32_t oTestClassCount = 10;

class oCTestRoot : public oIBase
{
    oMETA_CLASS_DECLARE(oCTestRoot);

public:
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    static void RegisterMembers(oCMetaClass* a_pClass);

    std::int32_t m_iRootValue = 7;
    float m_fHalfAngle = 0.5f;
    static inline int s_iRegistrations = 0;
};

class oCTestMiddle : public oCTestRoot
{
    oMETA_CLASS_DECLARE(oCTestMiddle);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    std::int32_t m_iMiddleValue = 11;
    static inline int s_iRegistrations = 0;
};

class oCTestLeaf : public oCTestMiddle
{
    oMETA_CLASS_DECLARE(oCTestLeaf);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCTestLeaf() = default;
    oCTestLeaf(const oCTestLeaf& a_rOther) : oCTestMiddle(a_rOther), m_iLeafValue(a_rOther.m_iLeafValue + 100) {}
    ~oCTestLeaf() override { ++s_iDestroyed; }

    std::int32_t m_iLeafValue = 13;
    static inline int s_iDestroyed = 0;
    static inline int s_iRegistrations = 0;
};

class oCTestSibling : public oCTestRoot
{
    oMETA_CLASS_DECLARE(oCTestSibling);

public:
    oMETA_CLASS_VIRTUALS()
};

class oCTestNoCopy : public oCTestRoot
{
    oMETA_CLASS_DECLARE(oCTestNoCopy);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestNoCopy() = default;
    oCTestNoCopy(const oCTestNoCopy&) = delete;
};

class oITestInterface : public oIBase
{
    oMETA_CLASS_DECLARE(oITestInterface);

public:
    virtual oIMetaClass* GetMetaClass() const = 0;
    virtual int Answer() const = 0;
};

class oITestKind : public oITestInterface
{
    oMETA_CLASS_DECLARE(oITestKind);
};

class oCTestImplementation : public oITestKind
{
    oMETA_CLASS_DECLARE(oCTestImplementation);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    int Answer() const override { return 42; }
};

struct oSTestValue
{
    oMETA_CLASS_DECLARE(oSTestValue);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);

    float m_fX = 1.5f;
    std::int32_t m_iY = -3;
    std::uint8_t m_u8Z = 9;
};

struct oSTestPair
{
    oMETA_CLASS_DECLARE(oSTestPair);

public:
    std::uint32_t m_uFirst;
    std::uint32_t m_uSecond;
};

// Meta-class pointers read by a static initialiser, before any hook ran.
extern std::uintptr_t g_uLeafMetaClassBeforeHooks;
extern std::uintptr_t g_uValueMetaClassBeforeHooks;
