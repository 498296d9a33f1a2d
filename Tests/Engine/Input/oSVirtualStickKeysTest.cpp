/*
 * Sets key states and a plain stick value by hand and checks what the virtual stick answers: its
 * value, its flick, its stored form and the navigation direction. A test that depends on keys
 * calls Frame first, because the answers are read from a key table shared by the whole program.
 * The fixture clears that table before and after each test so that no key stays down for the next
 * one. On the y axis up is -1 and down is +1.
 */
#include "Engine/Input/oSVirtualStickKeys.h"

#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputPadSet.h"

#include "../../Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Keys are set straight into the key table, one frame per call.
class oVirtualStickTest : public ::testing::Test
{
protected:
    void SetUp() override { oInputResetKeys(); }
    void TearDown() override { oInputResetKeys(); }
    void Frame(std::initializer_list<uint32_t> a_Down)
    {
        m_fTotal += 0.1f;
        // Each code from 1 up is written on every call, so a key missing from the list is
        // released. A key named in two calls running counts as held, not struck again.
        for (uint32_t uCode = 1; uCode < oInputKeyCount; ++uCode)
        {
            bool bDown = false;
            for (uint32_t uDown : a_Down)
                bDown = bDown || uDown == uCode;
            oInputSetKeyDown(uCode, bDown, 0.1f, m_fTotal);
        }
    }
    float m_fTotal = 0.0f;
};
} // namespace

TEST_F(oVirtualStickTest, KeysWinOverTheStick)
{
    oSInputPadStick oStick;
    oStick.m_fX = 0.3f;
    oStick.m_fY = 0.4f;
    oSVirtualStickKeys oKeys;
    oKeys.m_pStick = &oStick;
    oKeys.m_auKeys[7] = 4; // D: right alternate
    struct oSCase
    {
        std::initializer_list<uint32_t> m_Down;
        float m_fX;
        float m_fY;
    };
    // Two keys at right angles give a vector of length 1, hence 0.7071 on each axis. Opposite keys
    // cancel to 0 but still hide the stick's 0.3 and 0.4.
    const oSCase aCases[] = {
        {{}, 0.3f, 0.4f},
        {{oEInputKey_Up, oEInputKey_Right}, 0.70710677f, -0.70710677f},
        {{oEInputKey_Up, 4}, 0.70710677f, -0.70710677f},
        {{oEInputKey_Up, oEInputKey_Down}, 0.0f, 0.0f},
        {{oEInputKey_Left}, -1.0f, 0.0f},
    };
    for (const oSCase& rCase : aCases)
    {
        Frame(rCase.m_Down);
        // 9 is no possible answer, so an output left unwritten fails the checks.
        float fX = 9.0f, fY = 9.0f;
        oKeys.GetValue(fX, fY);
        EXPECT_FLOAT_EQ(fX, rCase.m_fX);
        EXPECT_FLOAT_EQ(fY, rCase.m_fY);
    }
    // Left is still down from the last case and would give -1, so -0.5 shows that the override
    // beats the keys too.
    oKeys.m_bOverride = true;
    oKeys.m_afOverride[0] = -0.5f;
    float fX = 0.0f, fY = 0.0f;
    oKeys.GetValue(fX, fY);
    EXPECT_FLOAT_EQ(fX, -0.5f);
}

TEST_F(oVirtualStickTest, AFlickGivesOneDirectionUntilTheStickComesBack)
{
    oSInputPadStick oStick;
    oSVirtualStickKeys oKeys;
    oKeys.m_pStick = &oStick;
    // The stick over frames (x), with the flick expected on each.
    const std::vector<std::pair<float, float>> vFrames = {{0.0f, 0.0f}, {0.35f, 0.0f}, {0.7f, 1.0f}, {0.7f, 0.0f},
                                                          {0.3f, 0.0f}, {0.7f, 0.0f}, {0.1f, 0.0f}, {0.65f, 1.0f}};
    // 0.7 fires once and then stays silent while held. Falling to 0.3 does not arm it again, so
    // the next 0.7 gives nothing, while 0.1 does and 0.65 then fires.
    for (size_t i = 0; i < vFrames.size(); ++i)
    {
        Frame({});
        oStick.m_fX = vFrames[i].first;
        float fX = 9.0f, fY = 9.0f;
        oKeys.GetFlickDirection(fX, fY);
        EXPECT_FLOAT_EQ(fX, vFrames[i].second) << "frame " << i;
        EXPECT_FLOAT_EQ(fY, 0.0f);
    }
    // A struck key gives its direction whatever the stick does.
    Frame({oEInputKey_Down});
    float fX = 9.0f, fY = 9.0f;
    oKeys.GetFlickDirection(fX, fY);
    EXPECT_FLOAT_EQ(fY, 1.0f);
    Frame({oEInputKey_Down});
    oKeys.GetFlickDirection(fX, fY);
    EXPECT_FLOAT_EQ(fY, 0.0f) << "held, not struck";
}

TEST_F(oVirtualStickTest, StoredFormAndALoadedStickReadsTheFirstPad)
{
    oSVirtualStickKeys oKeys(false);
    oKeys.SetSource(false, false, 2);
    for (uint32_t i = 0; i < 8; ++i)
        oKeys.m_auKeys[i] = 10 + i;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oKeys.Serialize(oTape));
    ASSERT_EQ(oTape.m_vTape.size(), 9u);
    // Up, down, left, right, then the alternates.
    const int aExpected[8] = {10, 12, 14, 16, 11, 13, 15, 17};
    // Memory pairs each key with its alternate, while the tape has the four main keys first, after
    // one leading value. Tape entry 3 is thus key 4, which holds 14.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(oTape.m_vTape[i + 1].m_dValue, aExpected[i]);
    oTape.m_vTape[8].m_dValue = 9999; // no key code
    oTape.StartReading();
    oSVirtualStickKeys oLoaded;
    // Differs from what was saved: the side comes from the tape, but neither pad 2 nor pad 3
    // survives the load.
    oLoaded.SetSource(true, false, 3);
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_FALSE(oLoaded.m_bLeftStick);
    EXPECT_EQ(oLoaded.m_auKeys[6], 16u);
    EXPECT_EQ(oLoaded.m_auKeys[7], 0u);
    EXPECT_EQ(oLoaded.m_iPadSource, oSVirtualStickKeys::SourceFirstPad);
    EXPECT_EQ(oLoaded.m_pStick, &oSInputPadSet::Get().GetFirstPadState().m_oRightStick);
    EXPECT_EQ(oLoaded.GetSourcePadState(), nullptr) << "no pad connected";
    float fX = 1.0f, fY = 1.0f;
    oLoaded.GetSourceStick(fX, fY);
    EXPECT_FLOAT_EQ(fX, 0.0f);
}

TEST_F(oVirtualStickTest, NavigationPrefersTheArrowKeysAndTheDirectionalPad)
{
    // Both axes come back at full size here, not scaled to length 1 as GetValue does.
    Frame({oEInputKey_Left, oEInputKey_Down});
    float fX = 0.0f, fY = 0.0f;
    oSVirtualStickKeys::NavigationDirection(fX, fY);
    EXPECT_FLOAT_EQ(fX, -1.0f);
    EXPECT_FLOAT_EQ(fY, 1.0f);
    Frame({});
    oSVirtualStickKeys::NavigationDirection(fX, fY);
    EXPECT_FLOAT_EQ(fX, 0.0f);
    EXPECT_FLOAT_EQ(fY, 0.0f);
}
