#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include <gtest/gtest.h>

namespace oRsGroupLoadTest
{
class oCKindRuntime : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oCKindRuntime);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
};

class oCKindA : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oCKindA);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeFloat(&m_fValue, nullptr); }
    oIMetaClass* GetRuntimeMetaClass() const override { return oCKindRuntime::GetStaticMetaClass(); }
    float m_fValue = 0.0f;
};

class oCKindB : public oCKindA
{
    oMETA_CLASS_DECLARE(oCKindB);

public:
    oMETA_CLASS_VIRTUALS()
};

class oCKindC : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oCKindC);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCKindRuntime::GetStaticMetaClass(); }
};

class oCGroupOfB : public oCTRsSettingsGroup<oCKindB>
{
};
class oCGroupOfA : public oCTRsSettingsGroup<oCKindA>
{
};

// Two groups in one file: one that holds only B, then one that holds any A.
class oCTwoGroups : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTwoGroups);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        return a_rSerializer.SerializeObject(&m_oOnlyB, nullptr) && a_rSerializer.SerializeObject(&m_oAnyA, nullptr);
    }
    oCGroupOfB m_oOnlyB;
    oCGroupOfA m_oAnyA;
};
} // namespace oRsGroupLoadTest

using namespace oRsGroupLoadTest;

oMETA_CLASS_DEFINE_CONCRETE(oRsGroupLoadTest::oCKindRuntime, 0x7E5A2331, oIRsRuntime, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oRsGroupLoadTest::oCKindA, 0x7E5A2332, oIRsSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oRsGroupLoadTest::oCKindB, 0x7E5A2333, oRsGroupLoadTest::oCKindA, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oRsGroupLoadTest::oCKindC, 0x7E5A2334, oIRsSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oRsGroupLoadTest::oCTwoGroups, 0x7E5A2335, oISerializable, oEMetaRoute::Virtual)

TEST(oRsSettingsGroupLoad, ASettingOfAnotherKindIsLeftToTheFieldsThatMayHoldIt)
{
    // The same A is listed in both groups of the file, with a B and a C: the
    // first group keeps only its B and gives the A back; the second, which
    // may hold it, takes it (the first must not have destroyed it); the C
    // no group holds goes with the load.
    oCTwoGroups oSaved;
    auto* pA = static_cast<oCKindA*>(oCreateSerializable(oCKindA::GetStaticMetaClass()));
    pA->m_fValue = 2.5f;
    auto* pB = static_cast<oCKindB*>(oCreateSerializable(oCKindB::GetStaticMetaClass()));
    pB->m_fValue = 7.0f;
    auto* pC = static_cast<oCKindC*>(oCreateSerializable(oCKindC::GetStaticMetaClass()));
    oSaved.m_oOnlyB.m_vpSettings.Add(pA);
    oSaved.m_oOnlyB.m_vpSettings.Add(pB);
    oSaved.m_oOnlyB.m_vpSettings.Add(pC);
    oSaved.m_oAnyA.m_vpSettings.Add(pA);
    oCTVector<uint8_t> vBytes;
    const bool bSaved = SaveToBinaryBuffer(&oSaved, vBytes);
    oSaved.m_oAnyA.m_vpSettings.Clear(); // the first group owns the saved A
    ASSERT_TRUE(bSaved);

    oCTwoGroups oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    ASSERT_EQ(oRead.m_oOnlyB.GetCount(), 1u);
    EXPECT_EQ(oRead.m_oOnlyB.GetSettings(0)->GetMetaClass(), oCKindB::GetStaticMetaClass());
    EXPECT_EQ(static_cast<oCKindA*>(oRead.m_oOnlyB.GetSettings(0))->m_fValue, 7.0f);
    ASSERT_EQ(oRead.m_oAnyA.GetCount(), 1u);
    EXPECT_EQ(oRead.m_oAnyA.GetSettings(0)->GetMetaClass(), oCKindA::GetStaticMetaClass());
    EXPECT_EQ(static_cast<oCKindA*>(oRead.m_oAnyA.GetSettings(0))->m_fValue, 2.5f);
}
