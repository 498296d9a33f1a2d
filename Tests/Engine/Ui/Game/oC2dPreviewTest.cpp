// Editor previews of the element descriptions: what each kind hands to the
// immediate renderer, in world units of 0.02 per screen pixel with y up.

#include "Engine/Render/Gl/oCNullImRenderer.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/Game/oCUIGameButtonDesc.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/Ui/oCUIGameButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
// The library gives out the new resource through a holder of the base type. The cast back to T is
// valid because T's own library made the object, and the typed pointer takes it while the holder
// is still in scope.
template<class T>
oCTResourcePtr<T> PreviewNewDynamic()
{
    oCTResourcePtr<oIResource> pHolder;
    T::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<T> pResource;
    pResource.Assign(static_cast<T*>(pHolder.Get()));
    return pResource;
}

// Sets the two sizes and nothing else. The previews need them to accept a texture and to turn
// texel cuts into fractions; the tests then recognise the texture by its address.
oCTResourcePtr<oCTexture> PreviewTextureOfSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oCTResourcePtr<oCTexture> pTexture = PreviewNewDynamic<oCTexture>();
    pTexture->m_uWidth = a_uWidth;
    pTexture->m_uHeight = a_uHeight;
    return pTexture;
}

// Line height 32; 'A' advances 20 pixels.
oCTResourcePtr<oCFont> PreviewTestFont()
{
    // The scale expectations rest on both numbers: the wanted pixel height is divided by 32, and
    // "AAAA" measures 4 x 20 = 80 font pixels. The tests write their strings with 'A' alone, the
    // one glyph added here.
    oCTResourcePtr<oCFont> pFont = PreviewNewDynamic<oCFont>();
    pFont->m_oData.m_uLineHeight = 32;
    pFont->AddGlyph('A')->m_fXAdvance = 20.0f;
    return pFont;
}

// A named reference holding the resource: empty references stand for no
// picture or font.
template<class T>
void PreviewHold(oCTResourceRef<T>& a_rRef, T* a_pResource)
{
    // The name comes first and the resource second. Assigning a fresh reference after HoldResource
    // would replace the whole reference, the held resource included.
    a_rRef = oCResourceRef("Ui", "Preview.png", nullptr);
    a_rRef.HoldResource(a_pResource);
}

// One recorded draw of either kind. A quad leaves the text, alignment and scale fields at their
// defaults, and a text leaves the UVs at 0 and the texture null, so those fields mean something
// only together with the operation name.
struct oSPreviewCall
{
    std::string m_sOp; // "Quad" or "Text"
    // The two corners as the renderer got them, with z 0 for a quad. The tests expect A at the
    // screen's top left and B at its bottom right, so with y up A has the larger y, as in (0.2,
    // -0.4) and (2.2, -1.4).
    oCVec3 m_v3A, m_v3B;
    // Four u, v pairs, one for each corner, in the order that ExpectPreviewUv writes out.
    float m_afUv[8] = {};
    oCTexture* m_pTexture = nullptr;
    std::string m_sText;
    // The raw numbers passed to the renderer. The label test sees Right arrive as 2 and Left as 0.
    std::uint32_t m_uHAlign = 0, m_uVAlign = 0;
    // World units per font pixel, so a text's width is the sum of its advances times this value.
    float m_fScale = 0.0f;
    oSImDrawState m_oState;
};

// Stands in for the renderer and writes down two kinds of draw in the order they come. A draw made
// through another method of the base class leaves no entry, so the call counts in the tests cover
// textured quads and texts in a rectangle.
class oCPreviewRecorder : public oCNullImRenderer
{
public:
    std::vector<oSPreviewCall> m_vCalls;

    // The arguments come as pointers that may refer to the caller's temporaries, so their values
    // are copied out. The tests look at them after DrawPreview has returned. Eight floats are read
    // from the UV pointer and one texture from the texture pointer, so neither may be null.
    void DrawTexturedRect2dUv(const oCVec2* a_pv2Min, const oCVec2* a_pv2Max, oCTexture* const* a_ppTexture,
                              const float* a_pfUv, const oSImDrawState* a_pState) override
    {
        oSPreviewCall oCall;
        oCall.m_sOp = "Quad";
        oCall.m_v3A = oCVec3(a_pv2Min->m_fX, a_pv2Min->m_fY, 0.0f);
        oCall.m_v3B = oCVec3(a_pv2Max->m_fX, a_pv2Max->m_fY, 0.0f);
        for (int i = 0; i < 8; ++i)
            oCall.m_afUv[i] = a_pfUv[i];
        oCall.m_pTexture = *a_ppTexture;
        oCall.m_oState = *a_pState;
        m_vCalls.push_back(oCall);
    }
    // The unnamed arguments, the font among them, are not recorded. The font shows itself through
    // the scale alone, which depends on its line height and advances.
    void DrawTextInRect(const char* a_szText, const oCVec3* a_pv3A, const oCVec3* a_pv3B, uint32_t a_uH, uint32_t a_uV,
                        uint32_t, oCFont*, float a_fSize, bool, const oSImDrawState* a_pState) override
    {
        oSPreviewCall oCall;
        oCall.m_sOp = "Text";
        oCall.m_v3A = *a_pv3A;
        oCall.m_v3B = *a_pv3B;
        // Copies the characters, so the record does not depend on how long the caller keeps its
        // string. The pointer must not be null, since a std::string cannot be assigned from a null
        // pointer.
        oCall.m_sText = a_szText;
        oCall.m_uHAlign = a_uH;
        oCall.m_uVAlign = a_uV;
        oCall.m_fScale = a_fSize;
        oCall.m_oState = *a_pState;
        m_vCalls.push_back(oCall);
    }
};

// Position, then size. Style sizes are fractions of the screen's height, so 720 enters the
// expected numbers: 0.05 of it is 36 pixels. The width of 1280 enters none of them.
const oCIntRect g_oPreviewScreen(0, 0, 1280, 720);

// Places the element at the top left of its parent with the given size in
// pixels of a 200 x 100 parent.
void PreviewPlaceTopLeft(oC2dElementDesc& a_rDesc, float a_fWidthPixels, float a_fHeightPixels)
{
    // With anchor and pivot both 0, the element's own top left lies on the parent's top left, so
    // the expected corners need no centring offset.
    a_rDesc.m_fAnchorX = a_rDesc.m_fAnchorY = 0.0f;
    a_rDesc.m_fPivotX = a_rDesc.m_fPivotY = 0.0f;
    // Sizes are stored as fractions of the parent: 100 x 50 pixels become 0.5 and 0.5. The result
    // is right just for a parent of 200 x 100, so a test that draws in another parent has to set
    // the size itself.
    a_rDesc.m_fWidth = a_fWidthPixels / 200.0f;
    a_rDesc.m_fHeight = a_fHeightPixels / 100.0f;
}

// Takes the UVs of the top left and the bottom right and spreads them over the four corners. For
// 0.25, 0.5, 0.75, 0.75 the expected list is 0.25, 0.75, 0.75, 0.75, 0.75, 0.5, 0.25, 0.5. Passing
// the ends swapped describes a picture turned by half a turn, which the ring test uses.
void ExpectPreviewUv(const oSPreviewCall& a_rCall, float a_fU0, float a_fV0, float a_fU1, float a_fV1, const char* a_pName)
{
    // Corners (min.x, max.y), (max.x, max.y), (max.x, min.y), (min.x, min.y):
    // the screen's bottom left, bottom right, top right, top left.
    const float afExpected[8] = {a_fU0, a_fV1, a_fU1, a_fV1, a_fU1, a_fV0, a_fU0, a_fV0};
    // Even indices are u and odd ones v, two to a corner, so a failure at uv 5 is the v of the
    // third corner, the top right one.
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(a_rCall.m_afUv[i], afExpected[i]) << a_pName << " uv " << i;
}

// Compares channel by channel, so that a failure shows which one differs. The comparison allows
// for float rounding but not for a colour that went through 8-bit channels: 0.25 would come back
// as 64 / 255.
void ExpectPreviewColor(const oCColor& a_rColor, const oCColor& a_rExpected, const char* a_pName)
{
    EXPECT_FLOAT_EQ(a_rColor.m_fR, a_rExpected.m_fR) << a_pName;
    EXPECT_FLOAT_EQ(a_rColor.m_fG, a_rExpected.m_fG) << a_pName;
    EXPECT_FLOAT_EQ(a_rColor.m_fB, a_rExpected.m_fB) << a_pName;
    EXPECT_FLOAT_EQ(a_rColor.m_fA, a_rExpected.m_fA) << a_pName;
}
} // namespace

// The recorded corners are the same in each case because the turn is carried by the transform in
// the draw state. The test therefore applies that matrix itself, to the top left corner and to the
// centre, and compares where they land.
TEST(oC2dPreview, PicturesArePlacedInWorldUnitsFlippedAndTurnedAboutTheirCentre)
{
    // A 100 x 50 rectangle at the parent's top left, the parent at (10, 20):
    // world corners (0.2, -0.4) and (2.2, -1.4).
    const oCTResourcePtr<oCTexture> pTexture = PreviewTextureOfSize(64, 32);
    struct oSCase
    {
        const char* m_pName;
        // In radians. A positive angle turns clockwise on the screen, which with y up takes an
        // offset (x, y) to (y, -x) after a quarter turn.
        float m_fRotation;
        oCVec3 m_v3TopLeft; // where the transform takes the top left corner
    };
    // The centre is (1.2, -0.9); the top left lies (-1, 0.5) from it. A
    // quarter turn on the screen (clockwise there) takes it to the top right
    // side, half a turn to the opposite corner.
    const float fPi = std::numbers::pi_v<float>;
    // For the quarter turn the offset (-1, 0.5) becomes (0.5, 1), and added to the centre (1.2,
    // -0.9) it gives (1.7, 0.1). An angle that is not a number has to count as no turn; if it
    // reached the matrix, the moved point would not be a number either and the comparisons would
    // fail.
    const oSCase aCases[] = {{"unturned", 0.0f, {0.2f, -0.4f, 0.0f}},
                             {"quarter turn", fPi / 2.0f, {1.7f, 0.1f, 0.0f}},
                             {"half turn", fPi, {2.2f, -1.4f, 0.0f}},
                             {"not finite", NAN, {0.2f, -0.4f, 0.0f}}};
    for (const oSCase& rCase : aCases)
    {
        oC2dPictureDesc oPicture;
        PreviewPlaceTopLeft(oPicture, 100.0f, 50.0f);
        oPicture.m_fRotation = rCase.m_fRotation;
        PreviewHold(oPicture.m_rPicture, pTexture.Get());
        // The rectangle is position and size, not two corners: 0.25 + 0.5 and 0.5 + 0.25 both give
        // 0.75, hence the far UV corner (0.75, 0.75) expected below.
        oPicture.m_oSourceRect = oCFloatRect(0.25f, 0.5f, 0.5f, 0.25f);
        oPicture.m_oTint = oCColor(0.5f, 0.25f, 1.0f, 0.75f);
        oCPreviewRecorder oRecorder;
        // The parent's offset is part of the result: the left edge is 10 x 0.02 = 0.2 and the
        // right one (10 + 100) x 0.02 = 2.2. The y values are negated, from 20 pixels to -0.4 and
        // from 70 pixels to -1.4.
        oPicture.DrawPreview(g_oPreviewScreen, oCIntRect(10, 20, 200, 100), 0.0f, oRecorder, 0.0f);
        // Has to be an assertion that stops the test, because the next line takes element 0. The
        // same holds for the other size checks before an index.
        ASSERT_EQ(oRecorder.m_vCalls.size(), 1u) << rCase.m_pName;
        const oSPreviewCall& rCall = oRecorder.m_vCalls[0];
        EXPECT_EQ(rCall.m_pTexture, pTexture.Get());
        EXPECT_FLOAT_EQ(rCall.m_v3A.m_fX, 0.2f) << rCase.m_pName;
        EXPECT_FLOAT_EQ(rCall.m_v3A.m_fY, -0.4f) << rCase.m_pName;
        EXPECT_FLOAT_EQ(rCall.m_v3B.m_fX, 2.2f) << rCase.m_pName;
        EXPECT_FLOAT_EQ(rCall.m_v3B.m_fY, -1.4f) << rCase.m_pName;
        ExpectPreviewUv(rCall, 0.25f, 0.5f, 0.75f, 0.75f, rCase.m_pName);
        ExpectPreviewColor(rCall.m_oState.m_cColor, oCColor(0.5f, 0.25f, 1.0f, 0.75f), rCase.m_pName);
        const oCVec3 v3Moved = rCall.m_oState.m_m4Transform.TransformPoint(rCall.m_v3A);
        EXPECT_NEAR(v3Moved.m_fX, rCase.m_v3TopLeft.m_fX, 1e-5f) << rCase.m_pName;
        EXPECT_NEAR(v3Moved.m_fY, rCase.m_v3TopLeft.m_fY, 1e-5f) << rCase.m_pName;
        // The centre stays where it is.
        const oCVec3 v3Centre = rCall.m_oState.m_m4Transform.TransformPoint(oCVec3(1.2f, -0.9f, 0.0f));
        // This tells a turn about the picture's centre from one about the world origin, which at
        // half a turn would take the point to (-1.2, 0.9).
        EXPECT_NEAR(v3Centre.m_fX, 1.2f, 1e-5f) << rCase.m_pName;
        EXPECT_NEAR(v3Centre.m_fY, -0.9f, 1e-5f) << rCase.m_pName;
    }

    // The base, a picture without texture and every kind's extra preview
    // draw nothing.
    oC2dElementDesc oBase;
    oC2dPictureDesc oEmpty;
    oC2dPictureDesc oPicture;
    PreviewHold(oPicture.m_rPicture, pTexture.Get());
    // One recorder serves all three calls, so a stray draw from any of them makes the final check
    // fail.
    oCPreviewRecorder oRecorder;
    oBase.DrawPreview(g_oPreviewScreen, g_oPreviewScreen, 0.0f, oRecorder, 0.0f);
    oEmpty.DrawPreview(g_oPreviewScreen, g_oPreviewScreen, 0.0f, oRecorder, 0.0f);
    // This picture does hold a texture, so it is the extra preview itself that draws nothing, not
    // a lack of something to show.
    oPicture.DrawPreviewExtra(g_oPreviewScreen, g_oPreviewScreen, 0.0f, oRecorder, 0.0f);
    EXPECT_TRUE(oRecorder.m_vCalls.empty());
}

// Two scales compete: the style's 0.0225 and the one that fills the box, box width over 80 font
// pixels, which is 4 / 80 = 0.05 for the wide box and 1 / 80 = 0.0125 for the narrow one. None
// takes the first, Fit the second, Grow the larger of the two and Shrink the smaller.
TEST(oC2dPreview, LabelTextTakesTheStyleSizeAndItsFitModeAgainstTheBoxWidth)
{
    // Style size 0.05 of a 720-pixel screen with a 32-pixel font: scale
    // 720 x 0.05 / 32 x 0.02 = 0.0225 world units per font pixel; "AAAA" is
    // 80 font pixels, 1.8 world units. A 200-pixel box is 4 units wide, a
    // 50-pixel one 1 unit.
    const oCTResourcePtr<oCFont> pFont = PreviewTestFont();
    struct oSCase
    {
        const char* m_pName;
        oETextFit m_eFit;
        float m_fBoxPixels;
        float m_fScale;
    };
    // Each mode is tried with a box wider and one narrower than the text's 1.8 units. Grow and
    // None agree in the narrow box, Shrink and None in the wide one, so it takes both widths to
    // tell the modes apart.
    const oSCase aCases[] = {
        {"none, wide", oETextFit::None, 200.0f, 0.0225f},    {"none, narrow", oETextFit::None, 50.0f, 0.0225f},
        {"grow, wide", oETextFit::Grow, 200.0f, 0.05f},      {"grow, narrow", oETextFit::Grow, 50.0f, 0.0225f},
        {"shrink, wide", oETextFit::Shrink, 200.0f, 0.0225f}, {"shrink, narrow", oETextFit::Shrink, 50.0f, 0.0125f},
        {"fit, wide", oETextFit::Fit, 200.0f, 0.05f},        {"fit, narrow", oETextFit::Fit, 50.0f, 0.0125f},
    };
    for (const oSCase& rCase : aCases)
    {
        oC2dLabelDesc oLabel;
        // The box height does not limit the text. At scale 0.05 a line is 32 x 0.05 = 1.6 units
        // high, twice the box's 40 x 0.02 = 0.8, and Grow and Fit are still expected to reach that
        // scale.
        PreviewPlaceTopLeft(oLabel, rCase.m_fBoxPixels, 40.0f);
        oLabel.m_sFixedText = oCString("AAAA");
        PreviewHold(oLabel.m_oLocalStyle.m_rFont, pFont.Get());
        oLabel.m_oLocalStyle.m_fSize = 0.05f;
        oLabel.m_oLocalStyle.m_eFit = rCase.m_eFit;
        oLabel.m_oLocalStyle.m_eHAlign = oEGfxAlign::Right;
        // The vertical alignment uses the same enumeration as the horizontal one, so Left here is
        // the value that arrives as 0. Two different values show that the directions are not
        // swapped.
        oLabel.m_oLocalStyle.m_eVAlign = oEGfxAlign::Left;
        oLabel.m_oLocalStyle.m_oColor = oCColor(1.0f, 0.0f, 0.0f, 0.5f);
        oCPreviewRecorder oRecorder;
        oLabel.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 200, 100), 0.0f, oRecorder, 0.0f);
        ASSERT_EQ(oRecorder.m_vCalls.size(), 1u) << rCase.m_pName;
        const oSPreviewCall& rCall = oRecorder.m_vCalls[0];
        EXPECT_EQ(rCall.m_sOp, "Text");
        EXPECT_EQ(rCall.m_sText, "AAAA");
        // The tolerance is far below the gap between the candidate scales, 0.0125, 0.0225 and
        // 0.05, so a wrong fit mode cannot pass for rounding.
        EXPECT_NEAR(rCall.m_fScale, rCase.m_fScale, 1e-6f) << rCase.m_pName;
        EXPECT_EQ(rCall.m_uHAlign, 2u);
        EXPECT_EQ(rCall.m_uVAlign, 0u);
        EXPECT_FLOAT_EQ(rCall.m_v3A.m_fX, 0.0f);
        // The renderer gets the whole box, not the measured text, and aligns within it. The right
        // edge thus follows the box, 4 units or 1, even where the text is wider or narrower.
        EXPECT_FLOAT_EQ(rCall.m_v3B.m_fX, rCase.m_fBoxPixels * 0.02f) << rCase.m_pName;
        EXPECT_FLOAT_EQ(rCall.m_v3B.m_fY, -0.8f);
        ExpectPreviewColor(rCall.m_oState.m_cColor, oCColor(1.0f, 0.0f, 0.0f, 0.5f), rCase.m_pName);
    }

    // No text, or no font (none is installed outside the render window):
    // nothing.
    oC2dLabelDesc oNoText;
    // Each of the two labels lacks one thing and has the other, so either lack must be enough to
    // stop the draw.
    PreviewHold(oNoText.m_oLocalStyle.m_rFont, pFont.Get());
    oC2dLabelDesc oNoFont;
    oNoFont.m_sFixedText = oCString("AAAA");
    oCPreviewRecorder oRecorder;
    oNoText.DrawPreview(g_oPreviewScreen, g_oPreviewScreen, 0.0f, oRecorder, 0.0f);
    oNoFont.DrawPreview(g_oPreviewScreen, g_oPreviewScreen, 0.0f, oRecorder, 0.0f);
    EXPECT_TRUE(oRecorder.m_vCalls.empty());
}

// The picture has to come first, because the text is drawn over it. The two colours differ so that
// a swap between picture and text would show.
TEST(oC2dPreview, ButtonDrawsItsPictureThenItsTextAtTheZoomOfItsHeight)
{
    const oCTResourcePtr<oCFont> pFont = PreviewTestFont();
    const oCTResourcePtr<oCTexture> pTexture = PreviewTextureOfSize(128, 64);
    oC2dButtonDesc oButton;
    // The text scale follows from this height of 50 pixels: 0.9 x 50 = 45, over 32 it is 1.40625,
    // and times 0.02 it is 0.028125. Unlike a label's size, it does not depend on the screen's
    // height.
    PreviewPlaceTopLeft(oButton, 100.0f, 50.0f);
    oButton.m_sTempText = oCString("AA");
    PreviewHold(oButton.m_rFont, pFont.Get());
    PreviewHold(oButton.m_rPicture, pTexture.Get());
    // Position and size again: v starts at 0.5 and is 0.5 high, so the lower half of the texture
    // is shown, v from 0.5 to 1.
    oButton.m_oPictureUvs = oCFloatRect(0.0f, 0.5f, 1.0f, 0.5f);
    oButton.m_oPictureColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    oButton.m_oTextColor = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    oCPreviewRecorder oRecorder;
    oButton.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 200, 100), 0.0f, oRecorder, 0.0f);
    ASSERT_EQ(oRecorder.m_vCalls.size(), 2u);
    const oSPreviewCall& rPicture = oRecorder.m_vCalls[0];
    EXPECT_EQ(rPicture.m_sOp, "Quad");
    EXPECT_EQ(rPicture.m_pTexture, pTexture.Get());
    ExpectPreviewUv(rPicture, 0.0f, 0.5f, 1.0f, 1.0f, "button picture");
    ExpectPreviewColor(rPicture.m_oState.m_cColor, oCColor(0.0f, 1.0f, 0.0f, 1.0f), "button picture");
    const oSPreviewCall& rText = oRecorder.m_vCalls[1];
    EXPECT_EQ(rText.m_sOp, "Text");
    EXPECT_EQ(rText.m_sText, "AA");
    // Zoom 0.9 of 50 pixels over a 32-pixel font, in world units.
    EXPECT_NEAR(rText.m_fScale, 0.9f * 50.0f / 32.0f * 0.02f, 1e-6f);
    // The test sets no alignment on the description, and both directions arrive as 1, the value
    // between the Left and Right that the label test sees as 0 and 2.
    EXPECT_EQ(rText.m_uHAlign, 1u);
    EXPECT_EQ(rText.m_uVAlign, 1u);
    ExpectPreviewColor(rText.m_oState.m_cColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f), "button text");
}

// The cell is worked out from the grid and the debug frame, then checked as UVs. A sheet with no
// texture, or with one of size 0 x 0, must draw nothing at all rather than a quad with meaningless
// UVs.
TEST(oC2dPreview, SpriteSheetShowsTheDebugFrameCellOrNothing)
{
    const oCTResourcePtr<oCTexture> pTexture = PreviewTextureOfSize(256, 128);
    const oCTResourcePtr<oCTexture> pNoSize = PreviewTextureOfSize(0, 0);
    struct oSCase
    {
        const char* m_pName;
        // A plain pointer into the two resource pointers above, which outlive the cases. Null
        // means that the sheet's reference is left empty.
        oCTexture* m_pTexture;
        std::uint32_t m_uColumns, m_uRows, m_uFrame;
        // For frame 6 of 4 x 2 the column is 6 mod 4 = 2 and the row 6 div 4 = 1, so u runs from
        // 2/4 to 3/4 and v from 1/2 to 1. The cases that draw nothing carry zeros here, which are
        // not read.
        float m_fU0, m_fV0, m_fU1, m_fV1;
    };
    // Frame k is at column k mod columns, row k div columns, from the top
    // left.
    const oSCase aCases[] = {
        {"frame 6 of 4 x 2", pTexture.Get(), 4, 2, 6, 0.5f, 0.5f, 0.75f, 1.0f},
        {"frame 0 of 4 x 4", pTexture.Get(), 4, 4, 0, 0.0f, 0.0f, 0.25f, 0.25f},
        {"last of 3 x 1", pTexture.Get(), 3, 1, 2, 2.0f / 3.0f, 0.0f, 1.0f, 1.0f},
        {"without texture", nullptr, 4, 2, 6, 0, 0, 0, 0},
        {"texture of no size", pNoSize.Get(), 4, 2, 6, 0, 0, 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oC2dAnimPictureDesc oSheet;
        PreviewPlaceTopLeft(oSheet, 100.0f, 50.0f);
        // Without this test PreviewHold would still give the reference a name, and the case would
        // no longer be that of an empty reference.
        if (rCase.m_pTexture)
            PreviewHold(oSheet.m_rPicture, rCase.m_pTexture);
        oSheet.Ui_SetGridSize(rCase.m_uColumns, rCase.m_uRows);
        // The last cell of the grid, 7 for 4 x 2, so the debug frame lies within the sheet's range
        // in each case. In the 3 x 1 case it is the end frame itself.
        oSheet.Ui_SetEndFrame(rCase.m_uColumns * rCase.m_uRows - 1);
        oSheet.Ui_SetDebugFrame(rCase.m_uFrame);
        oSheet.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
        oCPreviewRecorder oRecorder;
        oSheet.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 200, 100), 0.0f, oRecorder, 0.0f);
        // One comparison sorts out both cases that draw nothing, the null pointer and the texture
        // without a size. The rest of the loop body may then rely on a recorded quad.
        if (rCase.m_pTexture != pTexture.Get())
        {
            EXPECT_TRUE(oRecorder.m_vCalls.empty()) << rCase.m_pName;
            continue;
        }
        ASSERT_EQ(oRecorder.m_vCalls.size(), 1u) << rCase.m_pName;
        ExpectPreviewUv(oRecorder.m_vCalls[0], rCase.m_fU0, rCase.m_fV0, rCase.m_fU1, rCase.m_fV1, rCase.m_pName);
        ExpectPreviewColor(oRecorder.m_vCalls[0].m_oState.m_cColor, oCColor(0.25f, 0.5f, 0.75f, 1.0f), rCase.m_pName);
    }
}

// Calls the slicing directly, without a description, in pixels with y down. The checks rely on the
// order of the cells: the four corners at 0 to 3, the first centre tile at 4, and the last tile of
// the right edge at the very end.
TEST(oC2dPreview, NineSliceTilesFollowTheCountsOrTheSizes)
{
    struct oSCase
    {
        const char* m_pName;
        // The whole size and then the width and height of a corner, in pixels. The two floats
        // after them are the corner's share of the texture in u and v.
        double m_dWidth, m_dHeight, m_dA, m_dB;
        float m_fU, m_fV;
        // The wanted numbers of tiles; 0 asks for the count to be derived from the sizes.
        std::uint32_t m_uAcross, m_uDown;
        // For 344 pixels, 304 / 20 / 2 = 7.6 gives 8. A corner of 0, a split of 0 and a split of a
        // half would each put a zero in a divisor of the derivation, and 1 tile is expected
        // instead. The huge count must stop at MaxNineSliceTiles, which bounds the number of cells
        // built.
        std::uint32_t m_uExpectAcross, m_uExpectDown;
    };
    // Derived counts: centre over corner over (1 - 2u) / u, a half rounded
    // down. 300 x 100 with 20-pixel corners and insets of a quarter: 260 /
    // 20 / 2 = 6.5 gives 6, 60 / 20 / 2 = 1.5 gives 1.
    const oSCase aCases[] = {
        {"300 x 100, derived", 300, 100, 20, 20, 0.25f, 0.25f, 0, 0, 6, 1},
        {"above a half rounds up", 344, 100, 20, 20, 0.25f, 0.25f, 0, 0, 8, 1},
        {"given counts", 300, 100, 20, 20, 0.25f, 0.25f, 3, 2, 3, 2},
        {"a count of 1", 300, 100, 20, 20, 0.25f, 0.25f, 1, 1, 1, 1},
        {"corner 0", 300, 100, 0, 0, 0.25f, 0.25f, 0, 0, 1, 1},
        {"split 0", 300, 100, 20, 20, 0.0f, 0.0f, 0, 0, 1, 1},
        {"no middle texels", 300, 100, 20, 20, 0.5f, 0.5f, 0, 0, 1, 1},
        {"huge count", 300, 100, 20, 20, 0.25f, 0.25f, 4000000000u, 7, MaxNineSliceTiles, 7},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTVector<oSNineSliceCell> vCells;
        oPreviewNineSlice(0.0, 0.0, rCase.m_dWidth, rCase.m_dHeight, rCase.m_dA, rCase.m_dB, rCase.m_fU, rCase.m_fV,
                          rCase.m_uAcross, rCase.m_uDown, vCells);
        const std::uint32_t uU = rCase.m_uExpectAcross, uV = rCase.m_uExpectDown;
        // Corners, centre tiles, top and bottom edges, then left and right edges. For the first
        // case this is 4 + 6 + 12 + 2 = 24 cells. With a corner of 0 the edges have no thickness
        // but are still counted: 4 + 1 + 2 + 2 = 9.
        ASSERT_EQ(vCells.Count(), 4 + uU * uV + 2 * uU + 2 * uV) << rCase.m_pName;
        // The first centre tile and the last right-edge tile.
        const double dTW = (rCase.m_dWidth - 2 * rCase.m_dA) / uU, dTH = (rCase.m_dHeight - 2 * rCase.m_dB) / uV;
        // The first centre tile starts where the top left corner ends. In the first case it is 260
        // / 6 = 43.33 pixels wide and 60 high, and it shows the full middle of the texture, u from
        // 0.25 to 0.75, however far it is stretched.
        const oSNineSliceCell& rCentre = vCells[4];
        EXPECT_DOUBLE_EQ(rCentre.m_dX, rCase.m_dA) << rCase.m_pName;
        EXPECT_DOUBLE_EQ(rCentre.m_dY, rCase.m_dB) << rCase.m_pName;
        EXPECT_DOUBLE_EQ(rCentre.m_dWidth, dTW) << rCase.m_pName;
        EXPECT_DOUBLE_EQ(rCentre.m_dHeight, dTH) << rCase.m_pName;
        EXPECT_FLOAT_EQ(rCentre.m_fU0, rCase.m_fU);
        EXPECT_FLOAT_EQ(rCentre.m_fU1, 1.0f - rCase.m_fU);
        // For the given counts 3 and 2 a tile is 60 / 2 = 30 pixels high, so the last one on the
        // right edge starts at x = 300 - 20 = 280 and y = 20 + 30 = 50.
        const oSNineSliceCell& rRight = vCells.Last();
        EXPECT_DOUBLE_EQ(rRight.m_dX, rCase.m_dWidth - rCase.m_dA) << rCase.m_pName;
        EXPECT_DOUBLE_EQ(rRight.m_dY, rCase.m_dB + (uV - 1) * dTH) << rCase.m_pName;
        EXPECT_DOUBLE_EQ(rRight.m_dWidth, rCase.m_dA);
        EXPECT_FLOAT_EQ(rRight.m_fU0, 1.0f - rCase.m_fU);
        EXPECT_FLOAT_EQ(rRight.m_fV1, 1.0f - rCase.m_fV);
    }

    // The four corners of 300 x 100 with 20 x 20 corners, and their texture
    // corners.
    oCTVector<oSNineSliceCell> vCells;
    oPreviewNineSlice(0.0, 0.0, 300.0, 100.0, 20.0, 20.0, 0.25f, 0.25f, 0, 0, vCells);
    // Position, size, then the two UV corners, in the order top left, top right, bottom left,
    // bottom right. The split picture test also relies on this order when it takes quad 3 as the
    // bottom right corner.
    const oSNineSliceCell aCorners[4] = {{0, 0, 20, 20, 0.0f, 0.0f, 0.25f, 0.25f},
                                         {280, 0, 20, 20, 0.75f, 0.0f, 1.0f, 0.25f},
                                         {0, 80, 20, 20, 0.0f, 0.75f, 0.25f, 1.0f},
                                         {280, 80, 20, 20, 0.75f, 0.75f, 1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_DOUBLE_EQ(vCells[i].m_dX, aCorners[i].m_dX) << i;
        EXPECT_DOUBLE_EQ(vCells[i].m_dY, aCorners[i].m_dY) << i;
        EXPECT_FLOAT_EQ(vCells[i].m_fU0, aCorners[i].m_fU0) << i;
        EXPECT_FLOAT_EQ(vCells[i].m_fV0, aCorners[i].m_fV0) << i;
        EXPECT_FLOAT_EQ(vCells[i].m_fU1, aCorners[i].m_fU1) << i;
        EXPECT_FLOAT_EQ(vCells[i].m_fV1, aCorners[i].m_fV1) << i;
    }
}

// Joins the parts the nine-slice test checks alone: the style's border of 16 out of 64 texels
// gives the split of 0.25, 300 / 15 and 100 x 0.2 give corners of 20 x 20 pixels, and each cell
// becomes one quad.
TEST(oC2dPreview, SplitPictureDrawsItsNineSliceInTheStyleColour)
{
    // 300 x 100 at the parent's top left, corners a fifteenth of the width
    // and a fifth of the height (20 x 20), a 64-texel texture split at 16.
    const oCTResourcePtr<oCTexture> pTexture = PreviewTextureOfSize(64, 64);
    oCUISplitPictureDesc oSplit;
    // Width and height are left at their defaults. The far corner expected below, 300 x 0.02 = 6
    // and 100 x 0.02 = 2, shows that the element then covers its whole parent.
    oSplit.m_fAnchorX = oSplit.m_fAnchorY = oSplit.m_fPivotX = oSplit.m_fPivotY = 0.0f;
    oCUISplitPictureStyle& rStyle = oSplit.m_oLocalStyle;
    PreviewHold(rStyle.m_rTexture, pTexture.Get());
    rStyle.m_iBorderX = rStyle.m_iBorderY = 16;
    rStyle.m_oScreenBorder.m_fX = 1.0f / 15.0f;
    rStyle.m_oScreenBorder.m_fY = 0.2f;
    rStyle.m_uTilesX = rStyle.m_uTilesY = 0;
    rStyle.m_oColor = oCColor(0.5f, 0.5f, 0.5f, 0.5f);
    oCPreviewRecorder oRecorder;
    oSplit.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 300, 100), 0.0f, oRecorder, 0.0f);
    // Corners, centre, top and bottom edges, left and right edges: the same 24 cells as the
    // derived 300 x 100 case.
    ASSERT_EQ(oRecorder.m_vCalls.size(), 4u + 6u + 12u + 2u);
    const oSPreviewCall& rBottomRight = oRecorder.m_vCalls[3];
    // The corner starts 20 pixels before the far edges: 280 x 0.02 = 5.6 across and 80 x 0.02 =
    // 1.6 down, negated.
    EXPECT_FLOAT_EQ(rBottomRight.m_v3A.m_fX, 5.6f);
    EXPECT_FLOAT_EQ(rBottomRight.m_v3A.m_fY, -1.6f);
    EXPECT_FLOAT_EQ(rBottomRight.m_v3B.m_fX, 6.0f);
    EXPECT_FLOAT_EQ(rBottomRight.m_v3B.m_fY, -2.0f);
    ExpectPreviewUv(rBottomRight, 0.75f, 0.75f, 1.0f, 1.0f, "bottom right corner");
    for (const oSPreviewCall& rCall : oRecorder.m_vCalls)
    {
        EXPECT_EQ(rCall.m_pTexture, pTexture.Get());
        ExpectPreviewColor(rCall.m_oState.m_cColor, oCColor(0.5f, 0.5f, 0.5f, 0.5f), "nine-slice");
    }

    // Without texture: nothing.
    oCUISplitPictureDesc oEmpty;
    oCPreviewRecorder oNothing;
    oEmpty.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 300, 100), 0.0f, oNothing, 0.0f);
    EXPECT_TRUE(oNothing.m_vCalls.empty());
}

// No fill level is set, so the half and the quarter are what a fresh description previews. The
// second fill starts where the main one ends and goes on in the same direction.
TEST(oC2dPreview, GaugesShowTheirPicturesAlongTheirDirection)
{
    // A 100 x 50 bar at (0, 0): the main fill over the first half, the second
    // fill over the next quarter.
    const oCTResourcePtr<oCTexture> pBack = PreviewTextureOfSize(8, 8);
    const oCTResourcePtr<oCTexture> pMain = PreviewTextureOfSize(8, 8);
    const oCTResourcePtr<oCTexture> pSecond = PreviewTextureOfSize(8, 8);
    struct oSCase
    {
        const char* m_pName;
        // 0 and 1 run across, to the right and to the left; 2 and 3 run down and up. The picture
        // rectangles below follow from this number.
        std::int32_t m_iDirection;
        // Off, each fill squeezes its whole picture into its part of the bar. On, it shows the
        // matching part: the second fill from bottom to top covers y from 12.5 to 25 of 50, so v
        // runs from 0.25 to 0.5.
        bool m_bClip;
        // Pixel rectangle of the main and the second fill (x0, y0, x1, y1).
        float m_afMain[4];
        float m_afSecond[4];
    };
    // From right to left the main fill takes x from 50 to 100 and the second the quarter to its
    // left, 25 to 50. Downwards the second ends at 37.5: fills keep half pixels and are not
    // rounded to whole ones.
    const oSCase aCases[] = {
        {"left to right", 0, false, {0, 0, 50, 50}, {50, 0, 75, 50}},
        {"right to left", 1, false, {50, 0, 100, 50}, {25, 0, 50, 50}},
        {"top to bottom", 2, false, {0, 0, 100, 25}, {0, 25, 100, 37.5f}},
        {"bottom to top", 3, false, {0, 25, 100, 50}, {0, 12.5f, 100, 25}},
        {"left to right, clipped", 0, true, {0, 0, 50, 50}, {50, 0, 75, 50}},
        {"bottom to top, clipped", 3, true, {0, 25, 100, 50}, {0, 12.5f, 100, 25}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUIGaugeDesc oGauge;
        PreviewPlaceTopLeft(oGauge, 100.0f, 50.0f);
        // Index 0 is the background, 1 the main fill and 2 the second fill. The draws are expected
        // in the same order, so that the fills lie over the background.
        PreviewHold(oGauge.m_arTextures[0], pBack.Get());
        PreviewHold(oGauge.m_arTextures[1], pMain.Get());
        PreviewHold(oGauge.m_arTextures[2], pSecond.Get());
        oGauge.m_aoColors[2] = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
        oGauge.m_iDirection = rCase.m_iDirection;
        oGauge.m_bClipFill = rCase.m_bClip;
        oCPreviewRecorder oRecorder;
        oGauge.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 200, 100), 0.0f, oRecorder, 0.0f);
        ASSERT_EQ(oRecorder.m_vCalls.size(), 3u) << rCase.m_pName;
        EXPECT_EQ(oRecorder.m_vCalls[0].m_pTexture, pBack.Get());
        EXPECT_EQ(oRecorder.m_vCalls[1].m_pTexture, pMain.Get());
        EXPECT_EQ(oRecorder.m_vCalls[2].m_pTexture, pSecond.Get());
        ExpectPreviewColor(oRecorder.m_vCalls[2].m_oState.m_cColor, oCColor(1.0f, 0.0f, 0.0f, 1.0f), rCase.m_pName);
        // The loop number serves both as the fill's index and as the index of its draw, because
        // the background took call 0.
        for (int iFill = 1; iFill <= 2; ++iFill)
        {
            const oSPreviewCall& rCall = oRecorder.m_vCalls[iFill];
            const float* af = iFill == 1 ? rCase.m_afMain : rCase.m_afSecond;
            EXPECT_FLOAT_EQ(rCall.m_v3A.m_fX, af[0] * 0.02f) << rCase.m_pName << " fill " << iFill;
            EXPECT_FLOAT_EQ(rCall.m_v3A.m_fY, -af[1] * 0.02f) << rCase.m_pName << " fill " << iFill;
            EXPECT_FLOAT_EQ(rCall.m_v3B.m_fX, af[2] * 0.02f) << rCase.m_pName << " fill " << iFill;
            EXPECT_FLOAT_EQ(rCall.m_v3B.m_fY, -af[3] * 0.02f) << rCase.m_pName << " fill " << iFill;
            // Clipped, the fill shows its own part of the picture; else all of it.
            if (rCase.m_bClip)
                ExpectPreviewUv(rCall, af[0] / 100.0f, af[1] / 50.0f, af[2] / 100.0f, af[3] / 50.0f, rCase.m_pName);
            else
                ExpectPreviewUv(rCall, 0.0f, 0.0f, 1.0f, 1.0f, rCase.m_pName);
        }
    }

    // The ring: the background unturned, then turned half a turn, then the
    // fill.
    oCUICircularGaugeDesc oRing;
    // The ring has a background and one fill, yet three draws are expected: the background texture
    // goes out twice, the second time with the ends of u and v swapped, which is the same picture
    // turned by half a turn.
    PreviewPlaceTopLeft(oRing, 100.0f, 50.0f);
    PreviewHold(oRing.m_arTextures[0], pBack.Get());
    PreviewHold(oRing.m_arTextures[1], pMain.Get());
    oCPreviewRecorder oRecorder;
    oRing.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 200, 100), 0.0f, oRecorder, 0.0f);
    ASSERT_EQ(oRecorder.m_vCalls.size(), 3u);
    ExpectPreviewUv(oRecorder.m_vCalls[0], 0.0f, 0.0f, 1.0f, 1.0f, "ring background");
    ExpectPreviewUv(oRecorder.m_vCalls[1], 1.0f, 1.0f, 0.0f, 0.0f, "ring background turned");
    EXPECT_EQ(oRecorder.m_vCalls[2].m_pTexture, pMain.Get());
}

// A game button previews its Standard state: the picture's cell at the
// Standard animation's loop start frame (frame 5 of a 4 x 2 grid: column 1,
// row 1), the overlay in the picture area, then the text in the text area
// with the style's size and alignment, each in its Standard colour.
TEST(oC2dPreview, GameButtonDrawsItsStandardCellOverlayAndText)
{
    const oCTResourcePtr<oCFont> pFont = PreviewTestFont();
    // Four columns and two rows are laid over this texture. The overlay is a texture of its own,
    // so the recorded addresses tell the two quads apart.
    const oCTResourcePtr<oCTexture> pTexture = PreviewTextureOfSize(256, 64);
    const oCTResourcePtr<oCTexture> pOverlay = PreviewTextureOfSize(16, 16);
    oCUIGameButtonDesc oButton;
    PreviewPlaceTopLeft(oButton, 100.0f, 50.0f);
    oButton.m_sDefaultText = oCString("AA");
    oCUIGameButtonStyle& rStyle = oButton.m_oEmbeddedStyle;
    PreviewHold(rStyle.m_arStatePictures[oCUIGameButton::Standard], pTexture.Get());
    // The Hovered state gets another picture and another colour on purpose: if the preview chose
    // the wrong state, both the texture and the colour check would fail.
    PreviewHold(rStyle.m_arStatePictures[oCUIGameButton::Hovered], pOverlay.Get());
    PreviewHold(oButton.m_arOverlayPictures[oCUIGameButton::Standard], pOverlay.Get());
    PreviewHold(rStyle.m_oTextStyle.m_rFont, pFont.Get());
    // A reference into the style, not a copy, so that switching the animation off further down
    // changes the button that is drawn again.
    oCUIGameButtonStateAnim& rAnim = rStyle.m_aoStateAnims[oCUIGameButton::Standard];
    rAnim.m_bFrameAnim = true;
    rAnim.m_uColumns = 4;
    rAnim.m_uRows = 2;
    rAnim.m_uLoopStartFrame = 5;
    rStyle.m_aoPictureColors[oCUIGameButton::Standard] = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    rStyle.m_aoPictureColors[oCUIGameButton::Hovered] = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    oButton.m_aoOverlayColors[oCUIGameButton::Standard] = oCColor(1.0f, 1.0f, 0.0f, 1.0f);
    rStyle.m_aoTextColors[oCUIGameButton::Standard] = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    rStyle.m_oTextStyle.m_fSize = 0.05f;
    rStyle.m_oTextStyle.m_eHAlign = oEGfxAlign::Right;
    // The picture area: a quarter of the button at its middle; the text
    // area: 10 pixels of the screen's height down, the rest of the width.
    rStyle.m_oPictureAreaPos.m_fX = 0.25f;
    // Fractions of the 100 x 50 button: x 25 and width 50, y 12.5 and height 25. The top is cut to
    // 12 and the height added to it, which gives the bottom at 37.
    rStyle.m_oPictureAreaPos.m_fY = 0.25f;
    rStyle.m_oPictureAreaSize.m_fX = 0.5f;
    rStyle.m_oPictureAreaSize.m_fY = 0.5f;
    rStyle.m_oTextAreaPos.m_fY = 10.0f / 720.0f;
    // With this flag the position is a fraction of the screen's height, 10 / 720 of 720 = 10
    // pixels. Without it the same number would be taken of the button's 50 pixels and come to less
    // than one.
    rStyle.m_oTextAreaPos.m_bInScreenHeight = true;
    rStyle.m_oTextAreaSize.m_fX = 1.0f;
    rStyle.m_oTextAreaSize.m_fY = 0.8f;
    oCPreviewRecorder oRecorder;
    oButton.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 200, 100), 0.0f, oRecorder, 0.0f);
    ASSERT_EQ(oRecorder.m_vCalls.size(), 3u);
    const oSPreviewCall& rPicture = oRecorder.m_vCalls[0];
    EXPECT_EQ(rPicture.m_sOp, "Quad");
    EXPECT_EQ(rPicture.m_pTexture, pTexture.Get());
    ExpectPreviewUv(rPicture, 0.25f, 0.5f, 0.5f, 1.0f, "game button cell");
    ExpectPreviewColor(rPicture.m_oState.m_cColor, oCColor(0.0f, 1.0f, 0.0f, 1.0f), "game button cell");
    // The state's picture covers the whole button, 100 x 0.02 = 2 units. The picture area applies
    // to the overlay alone.
    EXPECT_NEAR(rPicture.m_v3A.m_fX, 0.0f, 1e-6f);
    EXPECT_NEAR(rPicture.m_v3B.m_fX, 2.0f, 1e-6f);
    const oSPreviewCall& rOverlay = oRecorder.m_vCalls[1];
    EXPECT_EQ(rOverlay.m_sOp, "Quad");
    EXPECT_EQ(rOverlay.m_pTexture, pOverlay.Get());
    ExpectPreviewUv(rOverlay, 0.0f, 0.0f, 1.0f, 1.0f, "game button overlay");
    ExpectPreviewColor(rOverlay.m_oState.m_cColor, oCColor(1.0f, 1.0f, 0.0f, 1.0f), "game button overlay");
    // 25 to 75 pixels across, 12.5 rounded down to 12 to 37 down.
    EXPECT_NEAR(rOverlay.m_v3A.m_fX, 25.0f * 0.02f, 1e-6f);
    EXPECT_NEAR(rOverlay.m_v3B.m_fX, 75.0f * 0.02f, 1e-6f);
    // Taking the larger and the smaller y makes the check independent of which corner the renderer
    // was given first.
    EXPECT_NEAR(std::max(rOverlay.m_v3A.m_fY, rOverlay.m_v3B.m_fY), -12.0f * 0.02f, 1e-6f);
    EXPECT_NEAR(std::min(rOverlay.m_v3A.m_fY, rOverlay.m_v3B.m_fY), -37.0f * 0.02f, 1e-6f);
    const oSPreviewCall& rText = oRecorder.m_vCalls[2];
    EXPECT_EQ(rText.m_sOp, "Text");
    EXPECT_EQ(rText.m_sText, "AA");
    // 0.05 of a 720-pixel screen over a 32-pixel font, in world units.
    EXPECT_NEAR(rText.m_fScale, 720.0f * 0.05f / 32.0f * 0.02f, 1e-6f);
    EXPECT_EQ(rText.m_uHAlign, std::uint32_t(oEGfxAlign::Right));
    // The text area starts at 10 pixels and is 0.8 x 50 = 40 high, so it ends at 50, the button's
    // bottom edge.
    EXPECT_NEAR(rText.m_v3A.m_fY, -10.0f * 0.02f, 1e-6f);
    EXPECT_NEAR(rText.m_v3B.m_fY, -50.0f * 0.02f, 1e-6f);
    ExpectPreviewColor(rText.m_oState.m_cColor, oCColor(0.0f, 0.0f, 1.0f, 1.0f), "game button text");

    // Without its frame animation the whole picture shows; without a text
    // or a picture nothing more is drawn.
    rAnim.m_bFrameAnim = false;
    oButton.m_sDefaultText = oCString();
    oButton.m_arOverlayPictures[oCUIGameButton::Standard] = oCTResourceRef<oCTexture>();
    // The recorder is used a second time and keeps adding, so without this the three earlier calls
    // would be counted again.
    oRecorder.m_vCalls.clear();
    oButton.DrawPreview(g_oPreviewScreen, oCIntRect(0, 0, 200, 100), 0.0f, oRecorder, 0.0f);
    ASSERT_EQ(oRecorder.m_vCalls.size(), 1u);
    ExpectPreviewUv(oRecorder.m_vCalls[0], 0.0f, 0.0f, 1.0f, 1.0f, "game button picture");
}
