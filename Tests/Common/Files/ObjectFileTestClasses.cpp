/*
 * Defines the reflected test classes and the serialisation code that the object-file tests save
 * and load through. One Serialize serves both directions: the serializer either stores the fields
 * or fills them, and the first false result ends the walk, so a failed load may leave an object
 * partly filled. Destructors destroy what their object owns and lower the shared live count. A
 * global gtest environment brackets the tests with the init hooks.
 */
#include "ObjectFileTestClasses.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

oMETA_CLASS_DEFINE_CONCRETE(oCTestPoint, oObjectFileTestIds::Point, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestNode, oObjectFileTestIds::Node, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestLeafNode, oObjectFileTestIds::LeafNode, oCTestNode, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestGraph, oObjectFileTestIds::Graph, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestChain, oObjectFileTestIds::Chain, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTestRenamed, oObjectFileTestIds::Renamed, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oITestAbstractSerializable, oObjectFileTestIds::Abstract, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oSTestNotSerializable, oObjectFileTestIds::NotSerializable, oCNullClass, oEMetaRoute::None)

namespace
{
// Every test process of this folder runs the start-up hooks around its
// tests, as the application does around its run.
class oCObjectFileEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Sorting comes first because oRunInitHooks follows the order it leaves.
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};

::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new oCObjectFileEnvironment);
} // namespace

bool oCTestPoint::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeFloat(&m_fX, "m_fX") && a_rSerializer.SerializeFloat(&m_fY, "m_fY");
}

void oCTestNode::RegisterMembers(oCMetaClass* a_pClass)
{
    // The minor number 2 is what Serialize compares against before it touches m_iLate.
    a_pClass->SetVersion(1, 2);
}

bool oCTestNode::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The order of the calls is the stored order. m_uBlobSize comes before the blob and is checked
    // before SerializeBytes uses it: 2049 fits the 2100-byte buffer, while 2101 fails without
    // touching it.
    if (!s.SerializeUInt8(&m_u8Small, "m_u8Small") || !s.SerializeBool(&m_bFlag, "m_bFlag") ||
        !s.SerializeFloat(&m_fValue, "m_fValue") || !s.SerializeUInt64(&m_u64Big, "m_u64Big") ||
        !s.SerializeInt64(&m_i64Big, "m_i64Big") || !s.SerializeUInt32(&m_uCount, "m_uCount") ||
        !s.SerializeInt32(&m_iDelta, "m_iDelta") || !s.SerializeString(&m_sName, "m_sName") ||
        !s.SerializeWString(&m_wsTitle, "m_wsTitle") || !s.SerializeChars(m_acTag, sizeof(m_acTag), "m_acTag") ||
        !s.SerializeWideChars(m_awcCode, 8, "m_awcCode") || !s.SerializeUInt32(&m_uBlobSize, "m_uBlobSize") ||
        m_uBlobSize > sizeof(m_au8Blob) || !s.SerializeBytes(m_au8Blob, m_uBlobSize, "m_au8Blob") ||
        !s.SerializeObject(&m_oPoint, "m_oPoint") || !s.SerializeReference(&m_pPeer, "m_pPeer"))
        return false;
    // The version is asked for under the Node id, not the object's own class. A leaf node is
    // version 3.1, so its own minor 1 would wrongly skip the field. When a file has Node 1.1,
    // m_iLate keeps the value it had, 0 in a new object.
    if (s.IsWriting() || s.GetClassVersion(oObjectFileTestIds::Node).m_uMinor >= 2)
        return s.SerializeInt32(&m_iLate, "m_iLate");
    return true;
}

void oCTestLeafNode::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(3, 1);
}

bool oCTestLeafNode::Serialize(oISerializer& a_rSerializer)
{
    return oCTestNode::Serialize(a_rSerializer) && a_rSerializer.SerializeUInt32(&m_uLeafExtra, "m_uLeafExtra");
}

oCTestGraph::~oCTestGraph()
{
    // Only the listed objects are destroyed. m_pShared may point to one of them and m_pSelf to
    // this graph, so destroying those too would free an object twice.
    for (std::uint32_t i = 0; i < m_vpOwned.Count(); ++i)
        oDestroySerializable(m_vpOwned[i]);
    --s_iLive;
}

bool oCTestGraph::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The local carries the count both ways: the list's length when writing, the stored length
    // after a read.
    std::uint32_t uCount = m_vpOwned.Count();
    if (!s.SerializeInt32(&m_iTag, "m_iTag") || !s.SerializeUInt32(&uCount, "m_vpOwned.Length"))
        return false;
    if (!s.IsWriting())
    {
        // Each stored entry holds at least one line or word.
        if (uCount > 1000000 || m_vpOwned.Count() != 0)
            return false;
        // A null entry is read but not added, so the loaded list can be shorter than uCount.
        // TakeReference must succeed before Add, since the destructor destroys whatever is listed.
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            oISerializable* pObject = nullptr;
            if (!s.SerializeReference(&pObject, "m_vpOwned[i]"))
                return false;
            // The graph destroys what it lists: it takes each entry.
            if (pObject && !s.TakeReference(pObject))
                return false;
            if (pObject)
                m_vpOwned.Add(pObject);
        }
    }
    else
        for (std::uint32_t i = 0; i < uCount; ++i)
            if (!s.SerializeReference(&m_vpOwned[i], "m_vpOwned[i]"))
                return false;
    return s.SerializeReference(&m_pShared, "m_pShared") && s.SerializeReference(&m_pSelf, "m_pSelf");
}

oCTestChain::~oCTestChain()
{
    // The child's destructor does the same for its own child, so destruction recurses through the
    // whole chain.
    oDestroySerializable(m_pChild);
    --s_iLive;
}

bool oCTestChain::Serialize(oISerializer& a_rSerializer)
{
    // The stored flag tells the reader whether a child block follows; false ends the recursion.
    bool bHasChild = m_pChild != nullptr;
    if (!a_rSerializer.SerializeInt32(&m_iDepth, "m_iDepth") || !a_rSerializer.SerializeBool(&bHasChild, "bHasChild"))
        return false;
    if (!bHasChild)
        return true;
    // A child that is already there is filled in place; creating another would lose the owned
    // pointer.
    if (!a_rSerializer.IsWriting() && !m_pChild)
        m_pChild = oNewTestObject<oCTestChain>();
    return m_pChild && a_rSerializer.SerializeObject(m_pChild, "m_pChild");
}

bool oCTestRenamed::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCTestOldName",
                        "oCTestRenamed"}.Match(a_rContext) || oISerializable::FixupClassName(a_rContext);
}
