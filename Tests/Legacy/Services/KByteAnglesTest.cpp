/*
 * Decodes pairs of signed bytes and compares the result with the direction worked out by
 * trigonometry, including its unit length.
 */
#include "Legacy/Services/KByteAngles.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(KByteAngles, DecodeGivesTheUnitDirectionOfHeadingAndElevation)
{
    // A full turn has 254 steps, so 127 is half a turn and gives x = -1. Expected are x = cos(h) *
    // cos(e), y = sin(e) and z = -sin(h) * cos(e), so a heading of -32 gives a positive z.
    const float fStep = 2.0f * 3.14159265f / 254.0f;
    struct SCase
    {
        std::int8_t m_iHeading, m_iElevation;
        float m_fX, m_fY, m_fZ;
    };
    const SCase aCases[] = {
        {0, 0, 1.0f, 0.0f, 0.0f},
        {127, 0, std::cos(127 * fStep), 0.0f, -std::sin(127 * fStep)},
        {63, 0, std::cos(63 * fStep), 0.0f, -std::sin(63 * fStep)},
        {0, -63, std::cos(63 * fStep), -std::sin(63 * fStep), 0.0f},
        {-32, 20, std::cos(32 * fStep) * std::cos(20 * fStep), std::sin(20 * fStep), std::sin(32 * fStep) * std::cos(20 * fStep)},
    };
    for (const SCase& rCase : aCases)
    {
        const KV3d v = DecodeByteAngles(rCase.m_iHeading, rCase.m_iElevation);
        EXPECT_NEAR(rCase.m_fX, v.x, 1e-4f) << int(rCase.m_iHeading) << "," << int(rCase.m_iElevation);
        EXPECT_NEAR(rCase.m_fY, v.y, 1e-4f) << int(rCase.m_iHeading) << "," << int(rCase.m_iElevation);
        EXPECT_NEAR(rCase.m_fZ, v.z, 1e-4f) << int(rCase.m_iHeading) << "," << int(rCase.m_iElevation);
        EXPECT_NEAR(1.0f, v.x * v.x + v.y * v.y + v.z * v.z, 1e-4f);
    }
}
