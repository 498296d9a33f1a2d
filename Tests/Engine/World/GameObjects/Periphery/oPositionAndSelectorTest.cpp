/*
 * Checks the stored transform of a placed object and the stored form of a profile selector. The
 * transform tests use oCCurve3dGo as the concrete object and compare world points and a binary
 * round trip. The selector tests save a selector to text, in some cases edit that text through
 * Replace, and load it into a fresh selector to see which index comes out.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Periphery/oCPlatformProfileSelector.h"
#include "Engine/World/GameObjects/Standard/oCCurve3dGo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(oCPosRotGo, LocalPointToWorldTurnsThePointAndAddsThePosition)
{
    const float fHalf = std::sqrt(0.5f);
    struct oSCase
    {
        oCVec3 m_v3Position;
        oCQuaternion m_qRotation;
        oCVec3 m_v3Point;
        oCVec3 m_v3World;
    };
    // The point is turned first and the position added after. In the third case a quarter turn
    // about Y takes (0, 0, 1) to (1, 0, 0), and adding (10, 0, 0) gives (11, 0, 0). A quaternion
    // with w 0, as in the fourth case, is a half turn: about X it negates Y and Z.
    const oSCase aCases[] = {
        {oCVec3(1.0f, 2.0f, 3.0f), oCQuaternion(), oCVec3(4.0f, -5.0f, 6.0f), oCVec3(5.0f, -3.0f, 9.0f)},
        {oCVec3(), oCQuaternion(0.0f, fHalf, 0.0f, fHalf), oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, -1.0f)},
        {oCVec3(10.0f, 0.0f, 0.0f), oCQuaternion(0.0f, fHalf, 0.0f, fHalf), oCVec3(0.0f, 0.0f, 1.0f),
         oCVec3(11.0f, 0.0f, 0.0f)},
        {oCVec3(), oCQuaternion(1.0f, 0.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 2.0f), oCVec3(0.0f, -1.0f, -2.0f)},
        {oCVec3(0.0f, 1.0f, 0.0f), oCQuaternion(0.0f, 0.0f, fHalf, fHalf), oCVec3(1.0f, 0.0f, 0.0f),
         oCVec3(0.0f, 2.0f, 0.0f)},
    };
    for (const oSCase& rCase : aCases)
    {
        oCCurve3dGo oObject;
        oObject.SetPosition(rCase.m_v3Position);
        oObject.SetRotation(rCase.m_qRotation);
        const oCVec3 v3World = oObject.LocalPointToWorld(rCase.m_v3Point);
        EXPECT_NEAR(v3World.m_fX, rCase.m_v3World.m_fX, 1e-5f);
        EXPECT_NEAR(v3World.m_fY, rCase.m_v3World.m_fY, 1e-5f);
        EXPECT_NEAR(v3World.m_fZ, rCase.m_v3World.m_fZ, 1e-5f);
        // The game object's general form gives the same point.
        const oCVec3 v3General = static_cast<const oCGameObject&>(oObject).LocalPointToWorld(rCase.m_v3Point);
        EXPECT_NEAR(v3General.m_fX, v3World.m_fX, 1e-5f);
        EXPECT_NEAR(v3General.m_fZ, v3World.m_fZ, 1e-5f);
    }
}

TEST(oCPosRotGo, StoresPositionAndRotation)
{
    oCCurve3dGo oObject;
    oObject.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    // 0.6 and 0.8 make a unit quaternion (0.36 + 0.64 = 1), so the values are a valid rotation and
    // can be compared directly after the read.
    oObject.SetRotation(oCQuaternion(0.0f, 0.6f, 0.0f, 0.8f));
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oObject, vBytes));
    oCCurve3dGo oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    EXPECT_TRUE(oRead.GetPosition().Equals(oCVec3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(oRead.GetRotation(), oCQuaternion(0.0f, 0.6f, 0.0f, 0.8f));
}

namespace
{
// The selector's text form with the stored word (and the class id) replaced.
std::string SelectorText(std::int16_t a_i16Index)
{
    oCPlatformProfileSelector oSelector;
    oSelector.SetIndex(a_i16Index);
    oCString sText;
    // An ASSERT cannot be used here, since it returns without a value and this function returns a
    // string.
    EXPECT_TRUE(SaveToText(&oSelector, sText));
    return sText.c_str();
}

// Replaces the last occurrence (the object's body comes after the header).
void Replace(std::string& a_rsText, const std::string& a_rsOld, const std::string& a_rsNew)
{
    const std::size_t uAt = a_rsText.rfind(a_rsOld);
    // A failed ASSERT leaves only this helper, not the calling test; it also keeps npos from
    // reaching replace, which would throw.
    ASSERT_NE(uAt, std::string::npos) << a_rsOld << " in " << a_rsText;
    a_rsText.replace(uAt, a_rsOld.size(), a_rsNew);
}
} // namespace

TEST(oCPlatformProfileSelector, StoresTheIndexAsAZeroExtendedWord)
{
    struct oSCase
    {
        std::int16_t m_i16Index;
        const char* m_pStored;
    };
    // A negative index is written as its 16 bits read unsigned: -1 is 0xFFFF, so 65535, and -32768
    // is 0x8000, so 32768.
    const oSCase aCases[] = {{-1, "65535"}, {0, "0"}, {7, "7"}, {32767, "32767"}, {-32768, "32768"}};
    for (const oSCase& rCase : aCases)
    {
        const std::string sText = SelectorText(rCase.m_i16Index);
        EXPECT_NE(sText.find(rCase.m_pStored), std::string::npos) << sText;
        oCPlatformProfileSelector oRead;
        // 99 is none of the cases, so a load that left the index untouched would show.
        oRead.SetIndex(99);
        ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
        EXPECT_EQ(oRead.GetIndex(), rCase.m_i16Index);
    }
    EXPECT_EQ(oCPlatformProfileSelector().GetIndex(), -1);
}

TEST(oCPlatformProfileSelector, KeepsTheLowSixteenBitsOfAStoredWord)
{
    struct oSCase
    {
        const char* m_pStored;
        std::int16_t m_i16Index;
    };
    // The upper bits are dropped and bit 15 is the sign: 98303 is 0x17FFF, which leaves 0x7FFF or
    // 32767, while 4294967295 leaves 0xFFFF or -1.
    const oSCase aCases[] = {{"65536", 0}, {"65537", 1}, {"4294967295", -1}, {"98303", 32767}};
    for (const oSCase& rCase : aCases)
    {
        std::string sText = SelectorText(5);
        // The newline ties the match to a 5 that ends its line, and the replacement puts it back
        // so the line structure stays intact.
        Replace(sText, "5\n", std::string(rCase.m_pStored) + "\n");
        oCPlatformProfileSelector oRead;
        ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
        EXPECT_EQ(oRead.GetIndex(), rCase.m_i16Index) << rCase.m_pStored;
    }
}

TEST(oCPlatformProfileSelector, ReadsTheFormerClassIdAsItself)
{
    std::string sText = SelectorText(3);
    Replace(sText, "[270037719]", "[250675239]");
    oCPlatformProfileSelector oRead;
    ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
    EXPECT_EQ(oRead.GetIndex(), 3);
}
