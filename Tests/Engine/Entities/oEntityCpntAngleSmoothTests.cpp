/*
 * Steps an angle component through single frames and checks its five outputs, then stores and
 * reloads the settings of three value components as text. The stored-form tests save an object,
 * edit the text into the shape another version or entry count would have, and load the result into
 * a fresh object. Most of those edits search for markers in the saved text, so they depend on the
 * order and spelling of the stored fields. Saving the loaded object again and comparing the two
 * texts covers fields that have no check of their own.
 */
#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntAngleValue.h"
#include "Engine/Entities/oCEntityCpntSmoothValue.h"
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"


#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEntityFlowTestKit::LoadText;
using oEntityFlowTestKit::Replaced;
using oEntityFlowTestKit::SaveText;

TEST(oCEntityCpntAngleValue, TurnsAtItsSpeedAndWrapsIntoOneTurn)
{
    constexpr float fTwoPi = 6.2831855f;
    constexpr float fInf = std::numeric_limits<float>::infinity();
    // Worked through: 6.0 + 0.314159 is 6.314159, less one turn is 0.030974; 0.1 - 0.5 is -0.4,
    // plus one turn is 5.883185; -10 needs two turns and becomes 2.566371. An infinite or
    // undefined sum has no remainder, and 0 is expected for it.
    struct oSCase
    {
        const char* m_pName;
        float m_fStart, m_fSpeed, m_fDelta;
        float m_fExpected;
    } const aCases[] = {
        {"past 2 pi wraps", 6.0f, 3.14159274f, 0.1f, 6.0f + 0.314159274f - fTwoPi},
        {"below 0 wraps", 0.1f, -1.0f, 0.5f, 0.1f - 0.5f + fTwoPi},
        {"a start of -10 stepped by 0", -10.0f, 0.0f, 0.0f, -10.0f + 2.0f * fTwoPi},
        // Stepping turn by turn would not end: a remainder first.
        {"a huge angle", 0.0f, 1e30f, 1.0f, std::fmod(1e30f, fTwoPi)},
        {"an infinite speed", 1.0f, fInf, 1.0f, 0.0f},
        {"not a number", 1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        // Each case gets an entity of its own, so no angle carries over from the case before.
        oSComputeEntity o;
        oCEntityCpntAngleValueSettings* p = o.Add<oCEntityCpntAngleValueSettings>("Angle");
        p->m_oStartAngle.m_oDefaultValue.SetFloat(r.m_fStart);
        p->m_oAngularSpeed.m_oDefaultValue.SetFloat(r.m_fSpeed);
        o.Spawn();
        auto* pAngle = o.Named<oCEntityCpntAngleValue>("Angle");
        auto pOut = std::make_unique<oSRecorder[]>(5);
        // The position in this list fixes the meaning of pOut: 0 angle, 1 sine, 2 cosine, 3 unit
        // sine, 4 unit cosine.
        for (std::uint32_t i = 0; i < 5; ++i)
            pOut[i].Listen(*pAngle->GetOutput(std::vector<std::uint32_t>{
                oCEntityCpntAngleValue::AngleOutputId, oCEntityCpntAngleValue::SineOutputId,
                oCEntityCpntAngleValue::CosineOutputId, oCEntityCpntAngleValue::UnitSineOutputId,
                oCEntityCpntAngleValue::UnitCosineOutputId}[i]));
        pAngle->RequestActivate();
        EXPECT_TRUE(pAngle->IsInPhase(oIEntityCpnt::oEPhase::Pre));
        // The activation publishes at once, before any frame has run.
        ASSERT_EQ(pOut[0].Count(), 1u);
        // The start is not wrapped here: -10 comes out as -10 and is brought into range by the
        // next frame, even when that frame adds 0.
        EXPECT_EQ(pOut[0].Last().AsFloat(), r.m_fStart) << r.m_pName << ": the start is taken as it is";
        o.Frame(r.m_fDelta);
        ASSERT_EQ(pOut[0].Count(), 2u) << r.m_pName;
        const float fAngle = pOut[0].Last().AsFloat();
        EXPECT_NEAR(fAngle, r.m_fExpected, 1e-5f) << r.m_pName;
        EXPECT_GE(fAngle, 0.0f) << r.m_pName;
        // The range is half open: 0 is allowed, a full turn is not.
        EXPECT_LT(fAngle, fTwoPi) << r.m_pName;
        // The comparisons below are exact, so the component has to compute in double and narrow to
        // float the same way. A float sine could differ in the last bit.
        const float fSine = float(std::sin(double(fAngle))), fCosine = float(std::cos(double(fAngle)));
        EXPECT_EQ(pOut[1].Last().AsFloat(), fSine) << r.m_pName;
        EXPECT_EQ(pOut[2].Last().AsFloat(), fCosine) << r.m_pName;
        // The unit outputs move the range -1..1 to 0..1: a sine of -1 gives 0, and 0 gives 0.5.
        EXPECT_EQ(pOut[3].Last().AsFloat(), (fSine + 1.0f) * 0.5f) << r.m_pName;
        EXPECT_EQ(pOut[4].Last().AsFloat(), (fCosine + 1.0f) * 0.5f) << r.m_pName;
        pOut.reset();
    }
    // The wrap of the worked example lands a little above 0.03.
    const float fWrapped = oCEntityCpntAngleValue::WrapAngle(6.0f + 3.14159274f * 0.1f);
    EXPECT_GT(fWrapped, 0.03f);
    EXPECT_LT(fWrapped, 0.04f);
}

TEST(oCEntityCpntAngleValueSettings, StoresItsTwoPickers)
{
    oCEntityCpntAngleValueSettings oSaved;
    // New settings turn by pi, half a turn, per unit of time.
    EXPECT_EQ(oSaved.m_oAngularSpeed.m_oDefaultValue.AsFloat(), 3.14159274f);
    oSaved.m_oStartAngle.m_oDefaultValue.SetFloat(1.25f);
    // A negative speed, turning backwards, must survive storing too.
    oSaved.m_oAngularSpeed.m_oDefaultValue.SetFloat(-2.0f);
    const std::string sText = SaveText(oSaved);
    oCEntityCpntAngleValueSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_oStartAngle.m_oDefaultValue.AsFloat(), 1.25f);
    EXPECT_EQ(oBack.m_oAngularSpeed.m_oDefaultValue.AsFloat(), -2.0f);
}

TEST(oCEntityCpntSmoothValueSettings, StoredFormReadsBackAndOlderVersionsKeepTheirSpeed)
{
    oCEntityCpntSmoothValueSettings oSaved;
    oSaved.m_bUnscaledTime = true;
    // Type 4 differs from the 0 expected of version 0 below, so a value that was read can be told
    // from a default.
    oSaved.m_eValueType = 4;
    oSaved.m_oSpeed.m_oDefaultValue.SetFloat(3.0f);
    oSaved.m_oTargetValue.m_oDefaultValue.SetFloat(7.0f);
    const std::string sText = SaveText(oSaved);
    oCEntityCpntSmoothValueSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_TRUE(oBack.m_bUnscaledTime);
    EXPECT_EQ(oBack.m_eValueType, 4);
    EXPECT_EQ(oBack.m_oSpeed.m_oDefaultValue.AsFloat(), 3.0f);

    // The text's last fields: the type, the speed picker, the switch.
    const std::string sId = "[" + std::to_string(oCEntityCpntSmoothValueSettings::ClassId) + "](1.";
    // Works backwards from the end of the text: the last "-1" integer line lies inside the speed
    // picker, and the "(null)=C" before it is where that picker starts.
    const std::size_t uSpeed = sText.rfind("(null)=C", sText.rfind("\ni|(null)=-1\n"));
    // The type is the nearest "4" line before the speed picker.
    const std::size_t uType = sText.rfind("i|(null)=4\n", uSpeed);
    ASSERT_NE(uType, std::string::npos) << sText;
    // Keeps the base part and the target picker, which the older versions share with the current
    // one.
    const std::string sBeforeType = sText.substr(0, uType);
    const std::string sEnd = "}\n";
    // Version 0 ended with a plain float for the speed; version 1 had the speed and then the type.
    // Neither stored a picker for the speed or the unscaled switch.
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::string m_sTail;
        float m_fSpeed;
        std::int32_t m_eType;
    } const aCases[] = {
        {0, "f|(null)=0.25\n", 0.25f, 0},
        {1, "f|(null)=0.5\ni|(null)=4\n", 0.5f, 4},
    };
    for (const oSCase& r : aCases)
    {
        // Restamps the class from version 3 to the old one and puts the old tail after the shared
        // part. The stamp and the tail have to agree, because the reader picks its fields by the
        // version.
        const std::string sOld = Replaced(sBeforeType, sId + "3)", sId + std::to_string(r.m_uVersion) + ")") +
                                 r.m_sTail + sEnd;
        oCEntityCpntSmoothValueSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        // The old plain float ends up as the default value of the speed picker.
        EXPECT_EQ(oOld.m_oSpeed.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
        EXPECT_EQ(oOld.m_oSpeed.m_oDefaultValue.AsFloat(), r.m_fSpeed) << r.m_uVersion;
        EXPECT_EQ(oOld.m_eValueType, r.m_eType) << r.m_uVersion;
        // The saved object had this switch on, so false shows that it came from the default.
        EXPECT_FALSE(oOld.m_bUnscaledTime);
        EXPECT_EQ(oOld.m_oTargetValue.m_oDefaultValue.AsFloat(), 7.0f);
    }

    // The class's old name loads as this class.
    const std::string sRenamed = Replaced(sText, "=oCEntityCpntSmoothValueSettings[", "=oCEntityCpntSmoothFloatSettings[");
    // Makes sure the current name is gone from the text. Otherwise the load below could succeed
    // without the old name being looked up.
    ASSERT_EQ(sRenamed.find("SmoothValueSettings"), std::string::npos) << sRenamed;
    oCEntityCpntSmoothValueSettings oRenamed;
    ASSERT_TRUE(LoadText(sRenamed, oRenamed)) << sRenamed;
    EXPECT_EQ(oRenamed.m_oSpeed.m_oDefaultValue.AsFloat(), 3.0f);
}

TEST(oCEntityCpntStringFormatValueSettings, StoresSixEntriesAndReadsOtherCounts)
{
    oCEntityCpntStringFormatValueSettings oSaved;
    oSaved.m_sFormat = oCString("{0} / {1} {5}");
    for (std::uint32_t i = 0; i < oCEntityCpntStringFormatValueSettings::EntryCount; ++i)
    {
        // Every entry gets its own values, so a shifted or repeated one shows: entry 3 has type 1,
        // display 3 and value 3.5.
        oSaved.m_aEntries[i].m_eType = i % 2;
        oSaved.m_aEntries[i].m_eFloatDisplay = oSFloatDisplay(std::int32_t(i));
        oSaved.m_aEntries[i].m_oValue.m_oDefaultValue.SetFloat(float(i) + 0.5f);
    }
    const std::string sText = SaveText(oSaved);
    oCEntityCpntStringFormatValueSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_STREQ(oBack.m_sFormat.GetText(), "{0} / {1} {5}");
    for (std::uint32_t i = 0; i < oCEntityCpntStringFormatValueSettings::EntryCount; ++i)
    {
        EXPECT_EQ(oBack.m_aEntries[i].m_eType, i % 2) << i;
        EXPECT_EQ(oBack.m_aEntries[i].m_eFloatDisplay, oSFloatDisplay(std::int32_t(i))) << i;
        EXPECT_EQ(oBack.m_aEntries[i].m_oValue.m_oDefaultValue.AsFloat(), float(i) + 0.5f) << i;
    }

    const std::size_t uSecond = sText.find("Array[2]=");
    const std::size_t uLast = sText.find("Array[5]=");
    ASSERT_NE(uLast, std::string::npos) << sText;
    // Each entry ends with the comment lines before the next one.
    const std::size_t uAfterLast = sText.find("//\n", uLast);
    ASSERT_NE(uAfterLast, std::string::npos);
    // The 3 is the length of "//\n", so the closing comment line belongs to the entry.
    const std::string sLastEntry = sText.substr(uLast, uAfterLast + 3 - uLast);

    // Two stored entries: the others are new ones (Int, mode 0, Float 0).
    const std::string sTwo = Replaced(sText.substr(0, uSecond), "u|Array.Length=6", "u|Array.Length=2") +
                             sText.substr(uAfterLast + 3);
    oCEntityCpntStringFormatValueSettings oTwo;
    // Filled with a type that no stored entry has. The entries beyond the second must then be
    // reset by the load to show the 1 checked below.
    for (oCStringFormatEntryPicker& r : oTwo.m_aEntries)
        r.m_eType = 7;
    ASSERT_TRUE(LoadText(sTwo, oTwo)) << sTwo;
    // This 1 was stored (1 % 2), while the same value in the entries from 2 on is the default.
    EXPECT_EQ(oTwo.m_aEntries[1].m_eType, 1u);
    for (std::uint32_t i = 2; i < oCEntityCpntStringFormatValueSettings::EntryCount; ++i)
    {
        EXPECT_EQ(oTwo.m_aEntries[i].m_eType, 1u) << i;
        EXPECT_EQ(oTwo.m_aEntries[i].m_eFloatDisplay, oSFloatDisplay::Raw) << i;
        EXPECT_EQ(oTwo.m_aEntries[i].m_oValue.m_oDefaultValue.AsFloat(), 0.0f) << i;
    }
    EXPECT_STREQ(oTwo.m_sFormat.GetText(), "{0} / {1} {5}");

    // Seven stored entries: the seventh is read and dropped.
    std::string sSeventh = sLastEntry;
    // The seventh entry is a copy of the sixth under the next index.
    sSeventh.replace(0, std::string("Array[5]=").size(), "Array[6]=");
    const std::string sSeven = Replaced(sText.substr(0, uAfterLast + 3), "u|Array.Length=6", "u|Array.Length=7") +
                               sSeventh + sText.substr(uAfterLast + 3);
    oCEntityCpntStringFormatValueSettings oSeven;
    ASSERT_TRUE(LoadText(sSeven, oSeven)) << sSeven;
    // Getting the six-entry text back shows that the surplus entry left no trace and that the
    // fields after the array were read from the right place.
    EXPECT_EQ(SaveText(oSeven), sText);
}
