#include "ObjectFileTestHelpers.h"

#include "Kernel/Math/oCColor.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oITextSerializationAccess.h"
#include "Common/Reflection/oKernelMetaTypes.h"

#include <gtest/gtest.h>

#include <string>

// An object that stores its colour through the colour's text-serialisation
// access, as Serialize bodies of reflected records do.
class oCTestFieldListHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTestFieldListHolder);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        oCSubject oSubject(oCVariant(&m_oColor, oTMetaClassOf<oCColor>::Get()), nullptr, 0);
        oITextSerializationAccess* pAccess = oGetSubjectAccess<oITextSerializationAccess>(oSubject);
        return pAccess && pAccess->Process(a_rSerializer, oSubject, "m_oColor") &&
               a_rSerializer.SerializeUInt32(&m_uAfter, "m_uAfter");
    }

    oCColor m_oColor;
    uint32_t m_uAfter = 0;
};

oMETA_CLASS_DEFINE_CONCRETE(oCTestFieldListHolder, 0x7E5800F0, oISerializable, oEMetaRoute::Virtual)

TEST(oFieldListObjectFile, ColourFieldListSurvivesTheTextObjectFile)
{
    oCTestFieldListHolder oSource;
    oSource.m_oColor = oCColor(0.5f, 0.25f, 1.0f, 0.75f);
    oSource.m_uAfter = 31;
    const std::string sText = oSaveText(&oSource);
    ASSERT_NE(sText, "<failed>");
    EXPECT_NE(sText.find("Fields count"), std::string::npos);
    EXPECT_NE(sText.find("Field id"), std::string::npos);

    oCTestFieldListHolder oRead;
    ASSERT_TRUE(oLoadText(sText, &oRead));
    EXPECT_EQ(oRead.m_oColor.m_fR, 0.5f);
    EXPECT_EQ(oRead.m_oColor.m_fG, 0.25f);
    EXPECT_EQ(oRead.m_oColor.m_fB, 1.0f);
    EXPECT_EQ(oRead.m_oColor.m_fA, 0.75f);
    EXPECT_EQ(oRead.m_uAfter, 31u);
}

TEST(oFieldListObjectFile, ColourFieldListSurvivesTheBinaryObjectFile)
{
    oCTestFieldListHolder oSource;
    oSource.m_oColor = oCColor(0.125f, 0.5f, 0.25f, 1.0f);
    oSource.m_uAfter = 7;
    const std::vector<uint8_t> vBytes = oSaveBinary(&oSource);
    ASSERT_FALSE(vBytes.empty());

    oCTestFieldListHolder oRead;
    ASSERT_TRUE(oLoadBinary(vBytes, &oRead));
    EXPECT_EQ(oRead.m_oColor.m_fR, 0.125f);
    EXPECT_EQ(oRead.m_oColor.m_fG, 0.5f);
    EXPECT_EQ(oRead.m_oColor.m_fB, 0.25f);
    EXPECT_EQ(oRead.m_oColor.m_fA, 1.0f);
    EXPECT_EQ(oRead.m_uAfter, 7u);
}

TEST(oFieldListObjectFile, TruncatedBinaryFieldListFailsTheLoad)
{
    oCTestFieldListHolder oSource;
    std::vector<uint8_t> vBytes = oSaveBinary(&oSource);
    ASSERT_GT(vBytes.size(), 40u);
    vBytes.resize(vBytes.size() - 30);
    oCTestFieldListHolder oRead;
    EXPECT_FALSE(oLoadBinary(vBytes, &oRead));
}
