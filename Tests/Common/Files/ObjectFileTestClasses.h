#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// Serialisable classes of the object-file tests.
//
//   oISerializable
//     oCTestPoint        two floats, stored inline
//     oCTestNode         one field of every kind, an inline point, a weak
//                        peer reference; version 1.2 (m_iLate from minor 2)
//       oCTestLeafNode   one more field, its own version 3.1
//     oCTestGraph        the root of the graphs: owns m_vpOwned, holds weak
//                        m_pShared and m_pSelf references
//     oCTestChain        owns an inline child chain of any depth
//     oCTestRenamed      accepts files that name it "oCTestOldName"
//     oITestAbstractSerializable (abstract)
//   oSTestNotSerializable (reflected, not serialisable)
namespace oObjectFileTestIds
{
inline constexpr std::uint32_t Point = 0x7E580001;
inline constexpr std::uint32_t Node = 0x7E580002;
inline constexpr std::uint32_t LeafNode = 0x7E580003;
inline constexpr std::uint32_t Graph = 0x7E580004;
inline constexpr std::uint32_t Chain = 0x7E580005;
inline constexpr std::uint32_t Renamed = 0x7E580006;
inline constexpr std::uint32_t Abstract = 0x7E580007;
inline constexpr std::uint32_t NotSerializable = 0x7E580008;
} // namespace oObjectFileTestIds

// Counts live test objects, so tests can check that a failed load leaves
// nothing behind.
struct oSTestObjectCounter
{
    static inline int s_iLive = 0;
};

class oCTestPoint : public oISerializable, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestPoint);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestPoint() { ++s_iLive; }
    oCTestPoint(const oCTestPoint& a_rOther) : oISerializable(a_rOther), m_fX(a_rOther.m_fX), m_fY(a_rOther.m_fY) { ++s_iLive; }
    ~oCTestPoint() override { --s_iLive; }
    bool Serialize(oISerializer& a_rSerializer) override;

    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

class oCTestNode : public oISerializable, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestNode);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oCTestNode() { ++s_iLive; }
    oCTestNode(const oCTestNode&) = delete;
    ~oCTestNode() override { --s_iLive; }
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad&) override { ++m_iPostLoads; }

    std::uint8_t m_u8Small = 0;
    bool m_bFlag = false;
    float m_fValue = 0.0f;
    std::uint64_t m_u64Big = 0;
    std::int64_t m_i64Big = 0;
    std::uint32_t m_uCount = 0;
    std::int32_t m_iDelta = 0;
    oCString m_sName;
    oCWString m_wsTitle;
    char m_acTag[16] = {};
    char16_t m_awcCode[8] = {};
    std::uint8_t m_au8Blob[2100] = {};
    std::uint32_t m_uBlobSize = 0; // bytes of m_au8Blob in use
    oCTestPoint m_oPoint;
    oISerializable* m_pPeer = nullptr; // weak
    std::int32_t m_iLate = 0;          // stored from minor 2
    int m_iPostLoads = 0;
};

class oCTestLeafNode : public oCTestNode
{
    oMETA_CLASS_DECLARE(oCTestLeafNode);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t m_uLeafExtra = 0;
};

class oCTestGraph : public oISerializable, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestGraph);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestGraph() { ++s_iLive; }
    oCTestGraph(const oCTestGraph&) = delete;
    ~oCTestGraph() override;
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad&) override { ++m_iPostLoads; }

    oCTVector<oISerializable*> m_vpOwned; // owned
    oISerializable* m_pShared = nullptr;   // weak
    oISerializable* m_pSelf = nullptr;     // weak, usually this
    std::int32_t m_iTag = 0;
    int m_iPostLoads = 0;
};

class oCTestChain : public oISerializable, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestChain);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestChain() { ++s_iLive; }
    oCTestChain(const oCTestChain&) = delete;
    ~oCTestChain() override;
    bool Serialize(oISerializer& a_rSerializer) override;

    oCTestChain* m_pChild = nullptr; // owned, stored inline
    std::int32_t m_iDepth = 0;
};

class oCTestRenamed : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTestRenamed);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeInt32(&m_iValue, "m_iValue"); }
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    std::int32_t m_iValue = 0;
};

class oITestAbstractSerializable : public oISerializable
{
    oMETA_CLASS_DECLARE(oITestAbstractSerializable);

public:
    oMETA_CLASS_VIRTUALS()
};

struct oSTestNotSerializable
{
    oMETA_CLASS_DECLARE(oSTestNotSerializable);

public:
    std::int32_t m_iValue = 0;
};

// A new object of the class built the way loaders build them.
template<class C>
C* oNewTestObject()
{
    return static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
}
