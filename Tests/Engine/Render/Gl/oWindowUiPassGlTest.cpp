#include "Engine/Render/Gl/oWindowUiPass.h"

#include "Engine/Render/Gl/oGlEntryPoints.h"

#include "oUiGlPassTestSupport.h"

#include <GL/glext.h>

// The UI pass on a real GL window: the skin frame of a window and a child
// clipped to its parent, read back from the window.
namespace
{
class UiPassGlTest : public oCUiGlPassTest
{
};
} // namespace

TEST_F(UiPassGlTest, AWindowShowsTheSkinFrameAndAClippedChildEndsAtItsParent)
{
    // A 60 x 40 window at (10, 10); its child at (50, 20) in its client area
    // (origin (15, 15)) would reach x 95 but is clipped to the parent's area
    // from x 15 to 75.
    oCUIWindow* pParent = AddWindow(*m_pDesktop, 10, 10, 60, 40);
    AddWindow(*pParent, 50, 20, 30, 20);
    Render();
    const std::vector<int> vRed{255, 0, 0}, vGreen{0, 255, 0}, vBlue{0, 0, 255};
    EXPECT_EQ(Pixel(12, 30), vRed) << "the parent's left border";
    EXPECT_EQ(Pixel(40, 20), vGreen) << "the parent's inside";
    EXPECT_EQ(Pixel(67, 30), vRed) << "the parent's right border";
    EXPECT_EQ(Pixel(5, 5), vBlue) << "outside every window";
    EXPECT_EQ(Pixel(67, 37), vRed) << "the child's left border, inside the parent";
    EXPECT_EQ(Pixel(74, 45), vGreen) << "the child's inside, at the parent's area's edge";
    EXPECT_EQ(Pixel(80, 45), vBlue) << "the child beyond the parent's area is clipped";
}

// The 3D passes leave another texture unit selected, with a texture still
// bound to it (the deferred lights end on one of their G-buffer's units):
// the UI pass still draws its windows in their own colours, not tinted by
// that texture.
TEST_F(UiPassGlTest, ATextureLeftOnAnotherSelectedUnitDoesNotTintTheWindows)
{
    const GLenum aeUnits[] = {GL_TEXTURE2, GL_TEXTURE1};
    for (GLenum eUnit : aeUnits)
    {
        SCOPED_TRACE(int(eUnit - GL_TEXTURE0));
        oglActiveTexture(eUnit);
        NewTexture(1, 1, {255, 128, 0, 255}); // orange, bound to the selected unit
        AddWindow(*m_pDesktop, 10, 10, 60, 40);
        Render();
        const std::vector<int> vRed{255, 0, 0}, vGreen{0, 255, 0}, vBlue{0, 0, 255};
        EXPECT_EQ(Pixel(12, 30), vRed) << "the window's left border";
        EXPECT_EQ(Pixel(40, 20), vGreen) << "the window's inside";
        EXPECT_EQ(Pixel(5, 5), vBlue) << "outside every window";
        // What this test changed in the shared context goes: the unit's
        // texture and its 2D texturing, unit 0 selected again.
        oglActiveTexture(eUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        oglActiveTexture(GL_TEXTURE0);
    }
}
