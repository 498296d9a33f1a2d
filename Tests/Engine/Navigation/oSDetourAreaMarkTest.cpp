/*
 * Feeds hand-built value lists through a scripted reader into an area mark's Serialize, once for
 * each stored version from 0 to 4, and compares the fields that come out, defaults included. Each
 * list must follow the order in which Serialize reads: version, six box floats, area type, value
 * flags, mask flags, priority, expand switch, leaving out what the version lacks. A last list with
 * version 5 has to be rejected.
 */
#include "Engine/Navigation/oSDetourAreaMark.h"

#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using V = oCScriptedReader::Value;

// A flag set as stored: its version word (3), the byte, a byte and a Bool.
void PushFlags(std::vector<V>& a_rv, std::uint8_t a_u8Value)
{
    a_rv.insert(a_rv.end(), {V(std::uint32_t(3)), V(a_u8Value), V(std::uint8_t(0)), V(false)});
}
} // namespace

TEST(oSDetourAreaMark, EachStoredVersionReadsItsOwnFields)
{
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::int32_t m_iAreaType;
        std::uint8_t m_u8Mask;
        std::int32_t m_iPriority;
        bool m_bExpand;
    } const aCases[] = {
        // Before 1 no mask (all six), before 2 no priority, before 3 no
        // expand switch (kept true), before 4 no area type (-1).
        {0, -1, 0x3F, 0, true},
        {1, -1, 0x0C, 0, true},
        {2, -1, 0x0C, 7, true},
        {3, -1, 0x0C, 7, false},
        {4, 12, 0x0C, 7, false},
    };
    for (const oSCase& r : aCases)
    {
        std::vector<V> v = {V(r.m_uVersion), V(1.0f), V(2.0f), V(3.0f), V(4.0f), V(5.0f), V(6.0f)};
        // The area type comes with the highest version yet sits right after the box, so it cannot
        // be appended at the end. Version 3 has 17 values, version 4 has 18.
        if (r.m_uVersion >= 4)
            v.push_back(V(std::uint32_t(12)));
        PushFlags(v, 0x05);
        if (r.m_uVersion >= 1)
            PushFlags(v, 0x0C);
        if (r.m_uVersion >= 2)
            v.push_back(V(std::int32_t(7)));
        if (r.m_uVersion >= 3)
            v.push_back(V(false));
        oCScriptedReader oReader(v);
        oSDetourAreaMark oMark;
        ASSERT_TRUE(oMark.Serialize(oReader)) << r.m_uVersion;
        // Nothing left over proves that this version read exactly its own fields.
        EXPECT_EQ(oReader.Left(), 0u) << r.m_uVersion;
        EXPECT_EQ(oMark.m_oBox.m_v3Min, oCVec3(1.0f, 2.0f, 3.0f)) << r.m_uVersion;
        EXPECT_EQ(oMark.m_oBox.m_v3Max, oCVec3(4.0f, 5.0f, 6.0f)) << r.m_uVersion;
        EXPECT_EQ(oMark.m_oValue.m_u8Value, 0x05) << r.m_uVersion;
        EXPECT_EQ(oMark.m_iAreaType, r.m_iAreaType) << r.m_uVersion;
        EXPECT_EQ(oMark.m_oMask.m_u8Value, r.m_u8Mask) << r.m_uVersion;
        EXPECT_EQ(oMark.m_iPriority, r.m_iPriority) << r.m_uVersion;
        EXPECT_EQ(oMark.m_bExpandByAgentRadius, r.m_bExpand) << r.m_uVersion;
    }
    // A later version is refused before its fields.
    oCScriptedReader oNewer({V(std::uint32_t(5)), V(1.0f)});
    oSDetourAreaMark oMark;
    EXPECT_FALSE(oMark.Serialize(oNewer));
    // The float stays unread, so only the version word was consumed.
    EXPECT_EQ(oNewer.Left(), 1u);
}
