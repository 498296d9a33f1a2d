#pragma once

#include "MemberTestClasses.h"
#include "TestClasses.h"

#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oIAccess.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>
#include <functional>

// Reflected classes of the adapter, subject and collection tests.
//
//   oITestAccess              an access interface (abstract)
//   oCAccessTestHost          root with adapters under two aspects, an
//                             attribute carrying a member adapter, a
//                             collection attribute and a class attribute
//     oCAccessTestDerived     no members of its own
//   oCAccessTestPart          value class whose adapters sit under two
//                             aspects (subjects: one per aspect)
//   oCAccessTestLateElement   element class queued after its collections
//   oSTestGoPtrBase           a game-object pointer base, and
//   oCTestGoPtr<T>            pointer values to game objects of class T
// plus the collection and pointer meta classes of the element types below.

namespace oAccessTestIds
{
inline constexpr std::uint32_t Access = 0x7E570060;
inline constexpr std::uint32_t Host = 0x7E570061;
inline constexpr std::uint32_t Derived = 0x7E570062;
inline constexpr std::uint32_t Part = 0x7E570063;
inline constexpr std::uint32_t LateElement = 0x7E570064;
inline constexpr std::uint32_t GoPtrBase = 0x7E570065;

// Member identifiers of oCAccessTestHost.
inline constexpr std::uint32_t Value = 601;
inline constexpr std::uint32_t Numbers = 602;
inline constexpr std::uint32_t Part_ = 603;
inline constexpr std::uint32_t Flags = 604;
inline constexpr std::uint32_t Speed = 605;
inline constexpr std::uint32_t Center = 606;
} // namespace oAccessTestIds

// Classes: the six above, the two game-object pointer meta classes, and the
// buffer and vector meta classes of oCMemberTestString, oCTestRoot *,
// oCAccessTestLateElement and oSTestValue.
inline constexpr std::uint32_t oAccessTestClassCount = 6 + 2 + 2 * 4;

class oITestAccess : public oIAccess
{
    oMETA_CLASS_DECLARE(oITestAccess);

public:
    oMETA_CLASS_VIRTUALS()
    // Which implementation answered.
    virtual int Answer() = 0;
};

template<int N>
class oCTTestAccess : public oITestAccess
{
public:
    int Answer() override { return N; }
};

class oCAccessTestPart
{
    oMETA_CLASS_DECLARE(oCAccessTestPart);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    // The aspect besides the default one under which the class has an adapter.
    static inline oIMetaAspect* s_pOtherAspect = nullptr;

    float m_fWeight = 1.0f;
};

class oCAccessTestHost
{
    oMETA_CLASS_DECLARE(oCAccessTestHost);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    static inline oIMetaAspect* s_pAltAspect = nullptr;

    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float a_fSpeed)
    {
        m_fSpeed = a_fSpeed;
        ++m_iSpeedWrites;
    }
    oSMemberTestVec3 GetCenter() const { return m_oCenter; }
    void SetCenter(const oSMemberTestVec3& a_rCenter)
    {
        m_oCenter = a_rCenter;
        ++m_iCenterWrites;
        if (m_fnOnCenterWrite)
            m_fnOnCenterWrite();
    }

    float m_fValue = 2.0f;
    oCTVector<float> m_vNumbers;
    oCAccessTestPart m_oPart;
    bool m_abFlags[3] = {false, false, false};
    float m_fSpeed = 0.0f;
    oSMemberTestVec3 m_oCenter;
    int m_iSpeedWrites = 0;
    int m_iCenterWrites = 0;
    std::function<void()> m_fnOnCenterWrite; // called by the setter, after the write
};

class oCAccessTestDerived : public oCAccessTestHost
{
    oMETA_CLASS_DECLARE(oCAccessTestDerived);
};

class oCAccessTestLateElement
{
    oMETA_CLASS_DECLARE(oCAccessTestLateElement);

public:
    int m_iValue = 0;
};

// A game-object pointer base and pointer values, as the game-object
// framework provides them: they count live values to show that the meta
// class builds, copies and destroys them in place.
class oSTestGoPtrBase
{
    oMETA_CLASS_DECLARE(oSTestGoPtrBase);

public:
    oSTestGoPtrBase() { ++s_iLive; }
    oSTestGoPtrBase(const oSTestGoPtrBase& a_rOther) : m_pOwner(a_rOther.m_pOwner), m_sPath(a_rOther.m_sPath) { ++s_iLive; }
    virtual ~oSTestGoPtrBase() { --s_iLive; }

    void* m_pOwner = nullptr;
    void* m_pTarget = nullptr;
    oCTString<char> m_sPath;
    static inline int s_iLive = 0;
};

template<class T>
class oCTestGoPtr : public oSTestGoPtrBase
{
public:
    using TargetType = T;
    using BaseType = oSTestGoPtrBase;

    static oIMetaClass* GetStaticMetaClass();
    static std::uint8_t PushStaticTypeKey(oSMetaTypeKey& a_rKey);
};
