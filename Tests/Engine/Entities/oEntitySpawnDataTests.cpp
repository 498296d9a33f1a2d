/*
 * Checks the defaults of oCEntitySpawnData and the order in which its Serialize writes and reads
 * values, with an in-memory tape of typed items in place of a file. The write test records onto an
 * empty tape and compares the numbers. The read test builds a tape by hand for minors 0 to 4,
 * calls StartReading and lets Serialize consume it, then expects fields that the layout lacks to
 * keep their defaults.
 */
#include "Engine/Entities/oCEntitySpawnData.h"

#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using oTape = oCTapeSerializer;

// A tape whose class table holds one entry, so a read of oCEntitySpawnData finds version
// 1.a_uMinor. The entry has to be there before Serialize runs, as the layout read depends on it.
class oCSpawnDataTape : public oCTapeSerializer
{
public:
    explicit oCSpawnDataTape(std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = oCEntitySpawnData::ClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        UpdateClassIndex();
    }
};
} // namespace

TEST(oCEntitySpawnData, DefaultsToTheOriginUnrotatedAtUnitScale)
{
    const oCEntitySpawnData o;
    EXPECT_EQ(o.m_v3Position.m_fX, 0.0f);
    EXPECT_EQ(o.m_qOrientation.m_fW, 1.0f);
    EXPECT_EQ(o.m_v3Scale.m_fY, 1.0f);
    EXPECT_EQ(o.m_pPersistentDataSource, nullptr);
}

TEST(oCEntitySpawnData, WritesPositionOrientationAndScale)
{
    oCEntitySpawnData oOut;
    oOut.m_v3Position.Set(1, 2, 3);
    oOut.m_qOrientation.m_fY = 0.5f;
    oOut.m_v3Scale.Set(2, 2, 2);
    int iSource = 0;
    // Set to show that the pointer leaves no trace on the tape: the expected list has 3 + 4 + 3 =
    // 10 floats and nothing for it.
    oOut.m_pPersistentDataSource = &iSource;
    oTape oWriter;
    ASSERT_TRUE(oOut.Serialize(oWriter));
    std::vector<double> vd;
    for (const oTape::oSItem& r : oWriter.m_vTape)
    {
        EXPECT_EQ(r.m_eKind, oTape::Float);
        vd.push_back(r.m_dValue);
    }
    // The 0.5 put into Y is the second of the four orientation values and the default W of 1 the
    // last, which fixes the order X, Y, Z, W.
    EXPECT_EQ(vd, (std::vector<double>{1, 2, 3, 0, 0.5, 0, 1, 2, 2, 2}));
}

TEST(oCEntitySpawnData, ReadsEveryVersionsLayout)
{
    // Stored by version: 1.0 position, 3 dropped, 3 more dropped, a dropped
    // container; 1.1 position, 3 dropped, a dropped container; 1.2 position,
    // orientation, a dropped container; 1.3 position, orientation; 1.4 adds
    // the scale.
    for (std::uint16_t uMinor = 0; uMinor <= 4; ++uMinor)
    {
        oCSpawnDataTape oIn(uMinor);
        std::vector<oTape::oSItem>& v = oIn.m_vTape;
        for (float f : {4.0f, 5.0f, 6.0f})
            v.push_back(oTape::MakeFloat(f));
        // The 9.0 fillers of the older layouts match no expected value, so a dropped item that
        // landed in a checked field would show up.
        if (uMinor >= 2)
            for (float f : {0.0f, 0.0f, 0.6f, 0.8f})
                v.push_back(oTape::MakeFloat(f));
        else
            for (int i = 0; i < (uMinor == 0 ? 6 : 3); ++i)
                v.push_back(oTape::MakeFloat(9.0f));
        if (uMinor <= 2)
            v.push_back(oTape::MakeUInt32(0)); // an empty container
        if (uMinor >= 4)
            for (float f : {3.0f, 3.0f, 3.0f})
                v.push_back(oTape::MakeFloat(f));
        oIn.StartReading();
        oCEntitySpawnData o;
        ASSERT_TRUE(o.Serialize(oIn)) << "1." << uMinor;
        // The tape must be used up: 10, 7, 8, 7 and 10 items for minors 0 to 4. A read that forgot
        // to step over dropped values could still return true, but would leave the position short.
        EXPECT_EQ(oIn.m_uPosition, v.size()) << "1." << uMinor;
        EXPECT_EQ(o.m_v3Position.m_fZ, 6.0f);
        EXPECT_EQ(o.m_qOrientation.m_fW, uMinor >= 2 ? 0.8f : 1.0f) << "1." << uMinor;
        EXPECT_EQ(o.m_v3Scale.m_fX, uMinor >= 4 ? 3.0f : 1.0f) << "1." << uMinor;
        // One value short fails the record.
        oCSpawnDataTape oShort(uMinor);
        // The item cut off differs by version: the container's count up to 1.2, the orientation's
        // W in 1.3, the last scale value in 1.4. Even a value that is thrown away has to be
        // present.
        oShort.m_vTape.assign(v.begin(), v.end() - 1);
        oShort.StartReading();
        oCEntitySpawnData oCut;
        EXPECT_FALSE(oCut.Serialize(oShort)) << "1." << uMinor;
    }
}
