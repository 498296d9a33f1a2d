/*
 * Checks two editor test objects, a 3D line and a spherical value: that their classes refuse
 * copies, that they start with known values, and that those values survive saving and loading. The
 * copy test reads callbacks, label and id from each meta class, then hands both types to a shared
 * refusal helper. The round trip changes an object first, so a load that did nothing would be
 * noticed. The last test is a tool more than a check: it writes a level with both objects as a
 * fuzzer seed, and skips itself unless an environment variable names the folder.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/World/GameObjects/Standard/oCLine3dTestGo.h"
#include "Engine/World/GameObjects/Standard/oCSphericalTestGo.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Construction and destruction stay, copies have no callback: a copy
// request stops with the meta class's error before anything is built.
template <class TGo> void ExpectNoCopies(const char* a_pLabel, std::uint32_t a_uId)
{
    auto* pClass = static_cast<oCMetaClass*>(TGo::GetStaticMetaClass());
    EXPECT_EQ(pClass->GetCopyConstructCallback(), nullptr) << a_pLabel;
    EXPECT_NE(pClass->GetConstructCallback(), nullptr) << a_pLabel;
    EXPECT_NE(pClass->GetDestroyCallback(), nullptr) << a_pLabel;
    EXPECT_STREQ(pClass->GetLabel().GetText(), a_pLabel);
    EXPECT_EQ(pClass->GetId(), a_uId) << a_pLabel;
}
} // namespace

TEST(oEditorTestObjects, TheTestObjectsAreNeverCopied)
{
    ExpectNoCopies<oCLine3dTestGo>("3D line test", 952);
    ExpectNoCopies<oCSphericalTestGo>("Spherical test", 958);
    oExpectCopyRefused<oCLine3dTestGo>("3D line test");
    oExpectCopyRefused<oCSphericalTestGo>("spherical test");
}

// The line starts as ten points on the unit circle (not closed) and both
// test objects read back what they wrote, in both forms.
TEST(oEditorTestObjects, TheLineAndSphericalTestsStartAsGivenAndReadBack)
{
    oCLine3dTestGo oLine;
    const oCLine3d& rLine = oLine.m_oWorldLine;
    ASSERT_EQ(rLine.GetNbPoints(), 10u);
    EXPECT_NEAR(rLine.GetPoint(0).m_fZ, 1.0f, 1e-6f);
    // The step 0.62831855 is a tenth of a full turn, 36 degrees, with x as the sine and z as the
    // cosine of the angle. Point 3 therefore sits at 108 degrees, where x is about 0.951.
    EXPECT_NEAR(rLine.GetPoint(3).m_fX, std::sin(3.0f * 0.62831855f), 1e-6f);
    EXPECT_NEAR(rLine.GetPoint(9).m_fX, std::sin(9.0f * 0.62831855f), 1e-6f);
    EXPECT_NE(rLine.GetPoint(9).m_fX, rLine.GetPoint(0).m_fX);
    // An open line of ten points has nine segments. Each chord is 2 * sin(18 degrees), about
    // 0.618, so the length is about 5.562; the factor 0.9 takes the tenth, closing chord off the
    // full ring.
    EXPECT_NEAR(oLine.m_oWorldLine.GetLength(), 20.0f * std::sin(0.31415927f) * 0.9f, 1e-4f);

    // The eleventh point makes the saved line differ from a new one, which has ten points already.
    oLine.m_oWorldLine.AddPoint(oCVec3(0.0f, 2.0f, 0.0f));
    oCLine3dTestGo oLineBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oLine), &oLineBack));
    ASSERT_EQ(oLineBack.m_oWorldLine.GetNbPoints(), 11u);
    EXPECT_EQ(oLineBack.m_oWorldLine.GetPoint(10).m_fY, 2.0f);
    oCLine3dTestGo oLineText;
    ASSERT_TRUE(oLoadText(oSaveText(&oLine), &oLineText));
    EXPECT_EQ(oLineText.m_oWorldLine.GetNbPoints(), 11u);

    oCSphericalTestGo oSpherical;
    EXPECT_EQ(oSpherical.m_oVal.m_fRadius, 1.0f);
    // These three values are exact in binary floating point, so the comparisons below can ask for
    // equality in the text form too.
    oSpherical.m_oVal = oCSpherical(0.5f, -0.25f, 3.0f);
    for (const bool bBinary : {true, false})
    {
        oCSphericalTestGo oBack;
        ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oSpherical), &oBack)
                            : oLoadText(oSaveText(&oSpherical), &oBack));
        EXPECT_EQ(oBack.m_oVal.m_fLongitude, 0.5f);
        EXPECT_EQ(oBack.m_oVal.m_fLatitude, -0.25f);
        EXPECT_EQ(oBack.m_oVal.m_fRadius, 3.0f);
    }
}

// With KORVEL_LEVEL_SEEDS set to a folder, the level fuzzer's seeds of these
// objects are written there: a level of the line and spherical tests.
TEST(oEditorTestObjects, LevelSeeds)
{
    const char* pDir = std::getenv("KORVEL_LEVEL_SEEDS");
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_LEVEL_SEEDS not set";
    const auto Write = [pDir](const char* a_pName, std::initializer_list<oCGameObject*> a_lpObjects)
    {
        oCGameLevel oLevel;
        for (oCGameObject* p : a_lpObjects)
            oLevel.AddObject(p);
        const std::string sTemp = std::string(pDir) + "/" + a_pName + ".level.ot";
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        // An ASSERT inside a lambda leaves only the lambda, so a failed save writes no seed and
        // the test body goes on.
        ASSERT_TRUE(oLevel.SaveLevelText(oCString(oSStringRef(sTemp.c_str())), 0, &oIdentifier, &oLinks));
        // The fuzzer's first byte: even, the text file.
        std::ifstream oIn(sTemp, std::ios::binary);
        const std::string sText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
        // The space has the value 32, which is even, and so serves as the leading byte.
        std::ofstream(std::string(pDir) + "/" + a_pName, std::ios::binary) << ' ' << sText;
        std::remove(sTemp.c_str());
    };
    auto* pLine = static_cast<oCLine3dTestGo*>(oCreateSerializable(oCLine3dTestGo::GetStaticMetaClass()));
    auto* pSpherical = static_cast<oCSphericalTestGo*>(oCreateSerializable(oCSphericalTestGo::GetStaticMetaClass()));
    Write("text_line_spherical_tests", {pLine, pSpherical});
}
