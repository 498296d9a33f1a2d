/*
 * Follows a text component through its life: without geometry it reports a small box around its
 * owner, and a text change builds nothing. Starting builds the geometry once, each change while
 * started builds it again, and stopping drops it.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/Standard/oCGoCpt3dText.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An owner standing at a position of its own.
class oCPlacedTestGo : public oCGameObject
{
public:
    const oCVec3& GetPosition() const override { return m_v3Position; }
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
};
} // namespace

TEST(TextComponent, BoundsWithAndWithoutGeometryAndRebuildsOnChange)
{
    oCPlacedTestGo oOwner;
    oOwner.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
    oCGoCpt3dText oText;
    oText.SetOwnerObject(&oOwner);
    oCBox3 oBounds;
    // Without geometry the box reaches 0.25 from the owner's position on each axis: x = 1 gives
    // 0.75 to 1.25.
    oText.GetLocalBounds(oBounds);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(0.75f, 1.75f, 2.75f));
    EXPECT_EQ(oBounds.m_v3Max, oCVec3(1.25f, 2.25f, 3.25f));

    // Before the start no one listens; without geometry a change builds nothing.
    oText.m_oText.SetText(oCString("before"));
    EXPECT_EQ(oText.m_uBuilds, 0u);
    // Connecting the callback by hand shows that a change which is heard still builds nothing
    // while there is no geometry.
    oText.m_oText.m_pfnChanged = &oCGoCpt3dText::OnTextChanged;
    oText.m_oText.m_pObject = &oText;
    oText.m_oText.SetText(oCString("still none"));
    EXPECT_EQ(oText.m_uBuilds, 0u);
    EXPECT_FALSE(oText.HasTextGeometry());

    // Starting listens, then builds; a change rebuilds once.
    oText.GameStart();
    EXPECT_TRUE(oText.HasTextGeometry());
    EXPECT_EQ(oText.m_uBuilds, 1u);
    oText.m_b3TextBounds = oCBox3(oCVec3(-2.0f, 0.0f, 0.0f), oCVec3(2.0f, 0.5f, 0.1f));
    // With geometry the text's own box is returned as it is; the owner's position is not added.
    oText.GetLocalBounds(oBounds);
    EXPECT_EQ(oBounds.m_v3Min, oCVec3(-2.0f, 0.0f, 0.0f));
    oText.m_oText.SetText(oCString("after"));
    EXPECT_EQ(oText.m_uBuilds, 2u);
    EXPECT_TRUE(oText.HasTextGeometry());
    oText.GameStop();
    EXPECT_FALSE(oText.HasTextGeometry());
    oText.m_oText.SetText(oCString("stopped"));
    EXPECT_EQ(oText.m_uBuilds, 2u);
}
