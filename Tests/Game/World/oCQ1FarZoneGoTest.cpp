/*
 * Checks a far zone in two ways: reading back its stored form, and pulling the far plane through
 * the current graphic synchronisation. One written tape is read as a file with the distance and,
 * cut short, as one without it. The second test moves a viewer from inside the zone through its
 * margin to the outside, then unregisters the zone.
 */
#include "Game/World/oCQ1FarZoneGo.h"

#include "Kernel/oCTapeSerializer.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

#include <gtest/gtest.h>

namespace
{
// A tape that answers the stored versions of the zone's classes, with the
// far zone's own minor chosen.
class oCFarZoneTape : public oCTapeSerializer
{
public:
    // The version word holds the major in its low 16 bits and the minor in its high 16, so
    // 0x00010002 would split into major 2, minor 1. Only the zone's own entry takes the chosen
    // minor; its bases keep theirs.
    explicit oCFarZoneTape(std::uint16_t a_uFarZoneMinor)
    {
        for (oIMetaClass* pClass = oCQ1FarZoneGo::GetStaticMetaClass(); pClass != nullptr; pClass = pClass->GetBase())
        {
            const std::uint32_t uVersion = pClass->GetVersion();
            oSClassInfo oInfo;
            oInfo.m_uId = pClass->GetId();
            oInfo.m_uVersionMaj = std::uint16_t(uVersion & 0xFFFFu);
            oInfo.m_uVersionMin = pClass->GetId() == oCQ1FarZoneGo::ClassId ? a_uFarZoneMinor : std::uint16_t(uVersion >> 16);
            m_vClassTable.Add(oInfo);
        }
        UpdateClassIndex();
    }
};
} // namespace

TEST(oCQ1FarZoneGoTest, AFileOfVersionOneZeroKeepsTheDefaultDistance)
{
    oCQ1FarZoneGo oWritten;
    oWritten.m_fFarDistance = 640.0f;
    oWritten.m_v3Size = oCVec3(4.0f, 5.0f, 6.0f);
    oCTapeSerializer oWriter;
    ASSERT_TRUE(oWritten.Serialize(oWriter));
    struct oSCase
    {
        std::uint16_t m_uMinor;
        float m_fDistance;
    };
    for (const oSCase& rCase : {oSCase{1, 640.0f}, oSCase{0, oCQ1FarZoneGo::DefaultFarDistance}})
    {
        oCFarZoneTape oTape(rCase.m_uMinor);
        oTape.m_vTape = oWriter.m_vTape;
        // A 1.0 file ends before the distance.
        if (rCase.m_uMinor == 0)
            oTape.m_vTape.pop_back();
        oTape.StartReading();
        oCQ1FarZoneGo oRead;
        ASSERT_TRUE(oRead.Serialize(oTape)) << rCase.m_uMinor;
        EXPECT_FLOAT_EQ(oRead.m_fFarDistance, rCase.m_fDistance) << rCase.m_uMinor;
        EXPECT_EQ(oRead.m_v3Size, oCVec3(4.0f, 5.0f, 6.0f));
        // The read must end exactly at the tape's end, so a field skipped or left behind fails
        // here.
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    }
}

TEST(oCQ1FarZoneGoTest, TheZonePullsTheFarPlaneByItsWeightAndLetsGoWhenUnregistered)
{
    oCQ1GraphicSynchronisation oSync;
    oSync.MakeCurrent();
    oCQ1FarZoneGo oZone;
    oZone.m_fFarDistance = 800.0f;
    oZone.m_fBlendDistance = 2.0f;
    oZone.RebuildTransform();
    struct oSCase
    {
        oCVec3 m_v3Viewer;
        float m_fWeight;
    };
    const oSCase aCases[] = {{{0.0f, 0.0f, 0.0f}, 1.0f}, {{6.0f, 0.0f, 0.0f}, 0.5f}, {{40.0f, 0.0f, 0.0f}, 0.0f}};
    for (const oSCase& rCase : aCases)
    {
        // Seeded with other values so that each case has to overwrite both, the zero weight
        // included.
        oSync.SetFarZone(0.25f, 100.0f);
        oZone.PullFarPlane(rCase.m_v3Viewer);
        EXPECT_NEAR(oSync.GetFarZoneWeight(), rCase.m_fWeight, 1e-5f) << rCase.m_v3Viewer.m_fX;
        // Outside the margin too, the distance is written.
        EXPECT_FLOAT_EQ(oSync.GetFarZoneDistance(), 800.0f);
    }
    // The last case left the weight at 0, so it is raised again before unregistering has to clear
    // it.
    oZone.PullFarPlane(oCVec3(0.0f, 0.0f, 0.0f));
    oZone.GameUnregister();
    EXPECT_FLOAT_EQ(oSync.GetFarZoneWeight(), 0.0f);
    EXPECT_FLOAT_EQ(oSync.GetFarZoneDistance(), 800.0f);
}
