/*
 * Exercises text measuring, the window resource hook, scene detaching, bool-bound check boxes and
 * editor icons with googletest. The measuring and resource tests work on process-wide calls: they
 * save what is installed, clear it, start the hook, stop it and put the saved calls back, in that
 * order, so that later tests are unaffected. The scene tests log detached nodes by name, which
 * makes the walk visible. The icon test follows an image from its record through the tinted
 * variants to a renderer that records what it is told to draw.
 */
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Common/Reflection/oCIconMetaItemUserDataApi.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Render/Gl/oCGlImRenderer.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oI3dObject.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "oTextFontFixture.h"

#include "Engine/UiToolkit/oUIPixelTextureCalls.h"

#include <gtest/gtest.h>

#include <utility>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A node that writes its name into a shared log when it is detached.
class SceneDetachTestNode : public oI3dGraphNode
{
public:
    SceneDetachTestNode(std::string a_sName, std::vector<std::string>& a_rvLog) : m_sName(std::move(a_sName)), m_rvLog(a_rvLog)
    {
        // The detach tests need this bit set beforehand; otherwise their check for 0 would pass
        // even if nothing had cleared it.
        m_uFlags |= FlagDirty;
    }
    void ResetGraphLinks() override { m_rvLog.push_back(m_sName); }
    void UpdateWorldTransform() override {}

    std::string m_sName;
    // A reference, not a copy: the vector must outlive the node, which the tests ensure by
    // declaring it before their nodes.
    std::vector<std::string>& m_rvLog;
};
} // namespace

TEST(UiTextMeasure, LabelsAreMeasuredInTheDefaultFontBrokenAtTheirWidth)
{
    const oFnUiTextMeasure pfnBefore = oSetUiTextMeasure(nullptr);
    oUiTextMeasureHook(true);
    oCUILabel oLabel;
    oLabel.SetText("Ann Fay");
    // Starting from 3 lets the value returned by the later fit be told apart from the new height:
    // 17 is the change, 20 the height.
    oLabel.m_iHeight = 3;
    float fWidth = -1.0f;
    float fHeight = -1.0f;
    EXPECT_FALSE(oMeasureUiText(oLabel, "Ann Fay", 0.0f, fWidth, fHeight)); // no default font yet
    EXPECT_EQ(oLabel.FitHeightToText(), 0);
    {
        oSTextFontFixture oFont; // letters advance 6, a space 4, lines 10 high
        oGetRenderBuiltins().m_pDefaultFont.Assign(&oFont.m_oFont);
        struct oSCase
        {
            float m_fMaxWidth;
            float m_fWidth;
            float m_fHeight;
        };
        // Three letters of 6 make 18 per word, so the whole text is 18 + 4 + 18 = 40 wide. A limit
        // of 0 means no wrapping, a limit of exactly 40 still fits on one line, and 30 breaks at
        // the space into two lines: 18 wide, 20 high.
        const oSCase aCases[] = {{0.0f, 40.0f, 10.0f}, {40.0f, 40.0f, 10.0f}, {30.0f, 18.0f, 20.0f}};
        for (const oSCase& rCase : aCases)
        {
            EXPECT_TRUE(oMeasureUiText(oLabel, "Ann Fay", rCase.m_fMaxWidth, fWidth, fHeight)) << rCase.m_fMaxWidth;
            EXPECT_FLOAT_EQ(fWidth, rCase.m_fWidth) << rCase.m_fMaxWidth;
            EXPECT_FLOAT_EQ(fHeight, rCase.m_fHeight) << rCase.m_fMaxWidth;
        }
        // The fit takes its limit from the label's own width. At 30 the text needs two lines, so
        // the height goes from 3 to 20 and the call returns 17.
        oLabel.m_iWidth = 30;
        EXPECT_EQ(oLabel.FitHeightToText(), 17);
        EXPECT_EQ(oLabel.m_iHeight, 20);
        // oFont is destroyed at the end of this block, so the global default must let go of it
        // first or it would be left pointing at a dead font.
        oGetRenderBuiltins().m_pDefaultFont.Release();
    }
    oUiTextMeasureHook(false);
    EXPECT_FALSE(oMeasureUiText(oLabel, "Ann Fay", 0.0f, fWidth, fHeight));
    oSetUiTextMeasure(pfnBefore);
}

// With neither a font of its own nor a default, measuring fails; once SetFont gives the label one,
// the same call succeeds with 3 x 6 = 18 wide and one line of 10 high. The default font must be
// empty on entry, so a test that assigns it has to release it again.
TEST(UiTextMeasure, ALabelWithAFontOfItsOwnIsMeasuredInIt)
{
    const oFnUiTextMeasure pfnBefore = oSetUiTextMeasure(nullptr);
    oUiTextMeasureHook(true);
    oSTextFontFixture oFont; // letters advance 6, a space 4, lines 10 high
    oCUILabel oLabel;
    float fWidth = -1.0f, fHeight = -1.0f;
    EXPECT_FALSE(oMeasureUiText(oLabel, "Ann", 0.0f, fWidth, fHeight)) << "no default font";
    oLabel.SetFont(&oFont.m_oFont);
    EXPECT_TRUE(oMeasureUiText(oLabel, "Ann", 0.0f, fWidth, fHeight));
    EXPECT_FLOAT_EQ(fWidth, 18.0f);
    EXPECT_FLOAT_EQ(fHeight, 10.0f);
    oUiTextMeasureHook(false);
    oSetUiTextMeasure(pfnBefore);
}

TEST(UiWindowResources, TheHookAnswersTexturesAndFontsOfCategoryPathsOnly)
{
    // The calls the program's start-up installed are put back at the end,
    // so the tests after this one draw with them.
    const oSUIWindowResourceCalls oCallsBefore = oGetUIWindowResourceCalls();
    const oSUIPixelTextureCalls oPixelsBefore = oGetUIPixelTextureCalls();
    oSetUIWindowResourceCalls(nullptr);
    oSetUIPixelTextureCalls(nullptr);
    oUiTextMeasureHook(true);
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    ASSERT_NE(rCalls.m_pfnFindTexture, nullptr);
    ASSERT_NE(rCalls.m_pfnGetTextureSize, nullptr);
    ASSERT_NE(rCalls.m_pfnFindFont, nullptr);
    // A category path gives the library's resource (made even for a file
    // that is missing), the same one for either separator, held by the
    // hook; paths without a category, empty or past the limit give none.
    void* pTexture = rCalls.m_pfnFindTexture("ui/pic.png");
    void* pFont = rCalls.m_pfnFindFont("ui/pic.png");
    ASSERT_NE(pTexture, nullptr);
    ASSERT_NE(pFont, nullptr);
    EXPECT_NE(pTexture, pFont);
    EXPECT_EQ(rCalls.m_pfnFindTexture("ui\\pic.png"), pTexture);
    EXPECT_EQ(rCalls.m_pfnFindFont("ui\\pic.png"), pFont);
    // 3 + 5000 + 4 = 5007 characters behind a valid category, so only the length can be the reason
    // for the refusal.
    const std::string sLong = "ui/" + std::string(5000, 'a') + ".png";
    for (const char* pPath : {"pic.png", "/pic.png", "ui/", "", sLong.c_str()})
    {
        EXPECT_EQ(rCalls.m_pfnFindTexture(pPath), nullptr) << pPath;
        EXPECT_EQ(rCalls.m_pfnFindFont(pPath), nullptr) << pPath;
    }
    EXPECT_EQ(rCalls.m_pfnFindTexture(nullptr), nullptr);
    // A texture's size once it has one, within what a window can take.
    oCTexture oTexture;
    int32_t iWidth = -1, iHeight = -1;
    EXPECT_FALSE(rCalls.m_pfnGetTextureSize(&oTexture, iWidth, iHeight)) << "not loaded";
    oTexture.m_uWidth = 64;
    oTexture.m_uHeight = 32;
    EXPECT_TRUE(rCalls.m_pfnGetTextureSize(&oTexture, iWidth, iHeight));
    EXPECT_EQ(iWidth, 64);
    EXPECT_EQ(iHeight, 32);
    // 2147483648 is one more than an int32_t can hold and would turn negative as a window's width,
    // so the call has to refuse it.
    oTexture.m_uWidth = 0x80000000u;
    EXPECT_FALSE(rCalls.m_pfnGetTextureSize(&oTexture, iWidth, iHeight));
    EXPECT_FALSE(rCalls.m_pfnGetTextureSize(nullptr, iWidth, iHeight));
    // One shared dynamic texture for every graph.
    ASSERT_NE(rCalls.m_pfnGetDynamicTexture, nullptr);
    void* pDynamic = rCalls.m_pfnGetDynamicTexture();
    ASSERT_NE(pDynamic, nullptr);
    EXPECT_EQ(rCalls.m_pfnGetDynamicTexture(), pDynamic);
    // The void* must become an oCTexture* before it becomes an oIResource*, since converting to a
    // base may adjust the address and a direct cast from void* would not.
    EXPECT_EQ(static_cast<oIResource*>(static_cast<oCTexture*>(pDynamic))->GetMetaClass(),
              oCTexture::GetStaticMetaClass());
    EXPECT_NE(pDynamic, pTexture);
    // A texture of its own made from pixels, its pixels replaced, freed by
    // its release; sizes a texture cannot have make none.
    const oSUIPixelTextureCalls& rPixels = oGetUIPixelTextureCalls();
    ASSERT_NE(rPixels.m_pfnCreate, nullptr);
    const uint8_t auFirst[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t auSecond[8] = {9, 10, 11, 12, 13, 14, 15, 16};
    void* pPixels = rPixels.m_pfnCreate(2, 1, auFirst);
    ASSERT_NE(pPixels, nullptr);
    EXPECT_NE(pPixels, pDynamic);
    oCTexture* pPixelTexture = static_cast<oCTexture*>(pPixels);
    EXPECT_EQ(pPixelTexture->GetWidth(), 2);
    ASSERT_NE(pPixelTexture->m_pLockedData, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(pPixelTexture->m_pLockedData, pPixelTexture->m_pLockedData + 8),
              std::vector<uint8_t>(auFirst, auFirst + 8));
    rPixels.m_pfnUpdate(pPixels, auSecond);
    EXPECT_EQ(std::vector<uint8_t>(pPixelTexture->m_pLockedData, pPixelTexture->m_pLockedData + 8),
              std::vector<uint8_t>(auSecond, auSecond + 8));
    // A count of 1 means that the release below frees the texture, so pPixelTexture must not be
    // used after it.
    EXPECT_EQ(pPixelTexture->GetRefCount(), 1) << "the caller's reference only";
    rCalls.m_pfnReleaseTexture(pPixels);
    // Zero, negative and too large. auFirst has just 8 bytes while 5000 x 1 would need 20000, so
    // the size must be refused before any pixel is read.
    for (const auto& [iWidth, iHeight] : {std::pair{0, 1}, std::pair{1, -1}, std::pair{5000, 1}})
        EXPECT_EQ(rPixels.m_pfnCreate(iWidth, iHeight, auFirst), nullptr) << iWidth << "x" << iHeight;
    oUiTextMeasureHook(false);
    EXPECT_EQ(oGetUIPixelTextureCalls().m_pfnCreate, nullptr);
    EXPECT_EQ(oGetUIWindowResourceCalls().m_pfnFindTexture, nullptr) << "the stop puts the previous calls back";
    // Started over calls of another (the program's own hook, or a test's),
    // the stop puts those back, the pixel calls too.
    const oSUIPixelTextureCalls oOuter{+[](int32_t, int32_t, const uint8_t*) -> void* { return nullptr; },
                                       +[](void*, const uint8_t*) {}};
    oSetUIPixelTextureCalls(&oOuter);
    oUiTextMeasureHook(true);
    EXPECT_NE(oGetUIPixelTextureCalls().m_pfnCreate, oOuter.m_pfnCreate);
    oUiTextMeasureHook(false);
    EXPECT_EQ(oGetUIPixelTextureCalls().m_pfnCreate, oOuter.m_pfnCreate);
    EXPECT_EQ(oGetUIPixelTextureCalls().m_pfnUpdate, oOuter.m_pfnUpdate);
    oSetUIWindowResourceCalls(&oCallsBefore);
    oSetUIPixelTextureCalls(&oPixelsBefore);
}

// The tree is root with children a and b, and a1 below a. As AddChild puts the newest child first,
// adding b before a gives the walk root, a, a1, b.
TEST(SceneNodeDetach, NodesDetachDepthFirstAndObjectsAreHiddenWithTheirWorldBoxes)
{
    std::vector<std::string> vLog;
    SceneDetachTestNode oRoot("root", vLog), oA("a", vLog), oA1("a1", vLog), oB("b", vLog);
    ASSERT_TRUE(oRoot.AddChild(&oB));
    ASSERT_TRUE(oRoot.AddChild(&oA)); // children are listed newest first
    ASSERT_TRUE(oA.AddChild(&oA1));
    oA1.m_m4World.SetTranslation(oCVec3(10.0f, 0.0f, 0.0f));
    oI3dObject oBounded, oUnbounded;
    oBounded.m_b3LocalBounds = oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));
    oBounded.m_bNoBounds = false;
    // The unbounded object gets a real local box as well, which shows that the flag wins over the
    // box.
    oUnbounded.m_bNoBounds = true;
    oUnbounded.m_b3LocalBounds = oBounded.m_b3LocalBounds;
    ASSERT_NE(oA1.AttachObject(&oBounded), nullptr);
    ASSERT_NE(oRoot.AttachObject(&oUnbounded), nullptr);
    // These values differ from the reset ones, -1 and false, so the checks can tell the plain
    // detach, which leaves the index at 7, from the unregistering one, which resets both.
    oRoot.m_iPendingIndex = 7;
    oRoot.m_bQueued = true;

    oDetachSceneNodeTree(&oRoot);
    EXPECT_EQ(vLog, (std::vector<std::string>{"root", "a", "a1", "b"}));
    for (const oI3dGraphNode* pNode : {static_cast<oI3dGraphNode*>(&oRoot), static_cast<oI3dGraphNode*>(&oA),
                                       static_cast<oI3dGraphNode*>(&oA1), static_cast<oI3dGraphNode*>(&oB)})
    {
        EXPECT_EQ(pNode->m_uFlags & oI3dGraphNode::FlagDirty, 0u);
        EXPECT_TRUE(pNode->IsEnabled()) << "only the attached bit is cleared";
    }
    EXPECT_FALSE(oBounded.m_bWantedVisible);
    EXPECT_FALSE(oUnbounded.m_bWantedVisible);
    // The box from -1 to 1, moved by the node's x of 10, spans 9 to 11 on that axis.
    EXPECT_EQ(oBounded.m_b3WorldBounds.m_v3Min, oCVec3(9.0f, -1.0f, -1.0f)) << "the local box through the node's world";
    EXPECT_EQ(oBounded.m_b3WorldBounds.m_v3Max, oCVec3(11.0f, 1.0f, 1.0f));
    // The minimum is the largest float and the maximum the lowest. Such an inverted box contains
    // no point, and growing it by a first point with min and max gives exactly that point.
    EXPECT_EQ(oUnbounded.m_b3WorldBounds.m_v3Min, oCVec3(3.4028235e38f, 3.4028235e38f, 3.4028235e38f));
    EXPECT_EQ(oUnbounded.m_b3WorldBounds.m_v3Max, oCVec3(-3.4028235e38f, -3.4028235e38f, -3.4028235e38f));
    EXPECT_EQ(oRoot.m_iPendingIndex, 7) << "the plain form keeps the queue entry";

    oDetachAndUnregisterSceneNodeTree(&oRoot);
    EXPECT_EQ(oRoot.m_iPendingIndex, -1);
    EXPECT_FALSE(oRoot.m_bQueued);
    oDetachSceneNodeTree(nullptr);
    // The objects are declared after the nodes and so are destroyed before them; detaching here
    // ends the links while both sides still exist.
    ASSERT_TRUE(oA1.DetachObject(&oBounded));
    ASSERT_TRUE(oRoot.DetachObject(&oUnbounded));
}

// A recursive walk would nest 200000 calls on this chain, one per level, so the detach has to be
// iterative.
TEST(SceneNodeDetach, AChainDeeperThanAnyCallStackIsWalked)
{
    std::vector<std::string> vLog;
    std::vector<std::unique_ptr<SceneDetachTestNode>> vpNodes;
    vpNodes.push_back(std::make_unique<SceneDetachTestNode>("n", vLog));
    for (int i = 1; i < 200000; ++i)
    {
        vpNodes.push_back(std::make_unique<SceneDetachTestNode>("n", vLog));
        ASSERT_TRUE(vpNodes[size_t(i) - 1]->AddChild(vpNodes[size_t(i)].get()));
    }
    oDetachSceneNodeTree(vpNodes[0].get());
    EXPECT_EQ(vLog.size(), vpNodes.size());
    EXPECT_EQ(vpNodes.back()->m_uFlags & oI3dGraphNode::FlagDirty, 0u);
    // Children go before their parents so that no parent points at a freed child.
    for (size_t i = vpNodes.size() - 1; i > 0; --i)
        ASSERT_TRUE(vpNodes[i - 1]->RemoveChild(vpNodes[i].get()));
}

namespace
{
// A left-button press on the box, as the mouse step hands it over.
void PressCheckBox(oCUICheckBox* a_pBox)
{
    // The event is built by hand and given straight to the box's handler, so no search for the
    // window under the mouse takes part.
    oSUIMouseEvent oEvent;
    oEvent.m_pWindow = a_pBox;
    oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = true;
    oEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    a_pBox->OnMouseButton(oEvent);
}
} // namespace

// A bound box keeps the address of its bool as user data. A refresh copies the bool into the box,
// and a press copies the new box state into the bool; nothing else keeps the two in step here.
TEST(SettingsCheckBoxes, BoxesFollowTheirBoolsAndStoreTheirToggles)
{
    oCUIWindow oRoot;
    bool bFog = true, bShadows = false;
    oCUIWindow* pGroup = new oCUIWindow;
    oRoot.AddChild(pGroup);
    oCUICheckBox* pFog = oCreateBoolCheckBox(nullptr, &oRoot, "Fog", &bFog);
    oCUICheckBox* pShadows = oCreateBoolCheckBox(nullptr, pGroup, "", &bShadows);
    oCUICheckBox* pFree = oCreateSettingsCheckBox(pGroup, "Free", oSCallback());
    ASSERT_EQ(pFog->GetParent(), &oRoot);
    ASSERT_NE(pFog->GetLabel(), nullptr);
    EXPECT_STREQ(pFog->GetLabel()->GetText().GetText(), "Fog");
    EXPECT_STREQ(pShadows->GetLabel()->GetText().GetText(), "") << "an empty label leaves the caption empty";
    // bFog is true, yet the new box shows 0: creating it does not read the bool, so a refresh must
    // follow before the two agree.
    EXPECT_EQ(pFog->GetState(), 0) << "made unchecked";
    EXPECT_EQ(pFog->m_iMinWidth, 210);
    EXPECT_EQ(pFog->m_aiSpacings[oCUIWindow::SideLeft], 10);
    EXPECT_EQ(pFog->m_aiSpacings[oCUIWindow::SideRight], 0);
    EXPECT_EQ(pFog->m_pUserData, &bFog);

    pFree->SetState(1);
    oRefreshBoolCheckBoxes(&oRoot);
    EXPECT_EQ(pFog->GetState(), 1);
    EXPECT_EQ(pShadows->GetState(), 0) << "boxes deeper in the tree are refreshed too";
    EXPECT_EQ(pFree->GetState(), 1) << "a box bound to nothing is left alone";

    PressCheckBox(pFog);
    EXPECT_FALSE(bFog);
    PressCheckBox(pShadows);
    EXPECT_TRUE(bShadows);
    PressCheckBox(pFree); // no change event
    EXPECT_EQ(pFree->GetState(), 0);

    // A box for a setting with a key shortcut names its keys.
    oSInputAction oToggleFog;
    oSInputModifiers oCtrl;
    oCtrl.m_uBits = oSInputModifiers::Ctrl;
    oToggleFog.SetKey(0, 6, oCtrl);  // F
    // Position 1 stays unset between 0 and 2, and the caption leaves no gap for it: the two keys
    // are joined by a single slash.
    oToggleFog.SetKey(2, 52, {});    // F6
    for (const auto& [pAction, pExpected] : {std::pair<const oSInputAction*, const char*>{&oToggleFog, "Fog (Ctrl+F / F6)"},
                                             {nullptr, "Fog"}})
    {
        oCUICheckBox* pShortcut = oCreateBoolCheckBoxWithShortcut(nullptr, pGroup, "Fog", &bFog, pAction);
        ASSERT_NE(pShortcut->GetLabel(), nullptr);
        EXPECT_STREQ(pShortcut->GetLabel()->GetText().GetText(), pExpected);
        // bFog carries over from one pass to the next, so the check compares it with the box's own
        // state and not with a fixed value.
        PressCheckBox(pShortcut);
        EXPECT_EQ(bFog, pShortcut->GetState() == 1) << "bound to the bool";
    }
}

namespace
{
// Records the textures of the billboards it is asked to draw.
class IconTestRenderer : public oCGlImRenderer
{
public:
    // Stores bare pointers without taking references, so they can be relied on only while
    // something else holds the textures. The texture and colour pointers are dereferenced and must
    // not be null.
    void DrawBillboard(oCTexture* const* a_ppTexture, const oCVec3*, float a_fSize, const oCColor* a_pColor,
                       bool a_bWorldSize) override
    {
        m_vpTextures.push_back(*a_ppTexture);
        m_fSize = a_fSize;
        m_cColor = *a_pColor;
        m_bWorldSize = a_bWorldSize;
    }
    std::vector<oCTexture*> m_vpTextures;
    float m_fSize = 0.0f;
    oCColor m_cColor;
    bool m_bWorldSize = false;
};

// A 2 x 1 runtime image: (255, 0, 0, 128) then (0, 0, 255, 255).
oCTResourcePtr<oCTexture> IconTestImage()
{
    // The texture is created without pixels and filled between Lock and Unlock. The 8 bytes are 2
    // x 1 pixels of four bytes, and the dirty flag marks them as changed before the lock ends.
    oCTResourcePtr<oCTexture> pImage;
    oCreateRuntimeTexture(pImage, 2, 1, nullptr);
    pImage->Lock();
    uint8_t* p = pImage->AllocLockedData(8);
    const uint8_t au8[8] = {255, 0, 0, 128, 0, 0, 255, 255};
    std::memcpy(p, au8, 8);
    pImage->m_uDirtyFlags |= oTEXTURE_DIRTY_PIXELS;
    pImage->Unlock();
    return pImage;
}

// Reads exactly 8 bytes, so it fits only 2 x 1 textures of four bytes per pixel. The copy lets the
// caller compare after the unlock.
std::vector<uint8_t> IconTestPixels(oCTexture* a_pTexture)
{
    a_pTexture->Lock();
    std::vector<uint8_t> v(a_pTexture->m_pLockedData, a_pTexture->m_pLockedData + 8);
    a_pTexture->Unlock();
    return v;
}
} // namespace

// One record goes through having no image, a first image and a second one; another record shows
// loading by name. Variants are made on request and reused until the record's image changes.
TEST(EditorIcons, KindsGiveTheIconItsGreyFormAndItsSilhouettesMadeOnce)
{
    oCMetaClass oType;
    EXPECT_EQ(oFindEditorIcon(&oType), nullptr);
    EXPECT_EQ(oFindEditorIcon(nullptr), nullptr);
    oCIconMetaItemUserData* pIcon =
        static_cast<oCIconMetaItemUserData*>(oGetIconMetaItemUserDataApi().CreateIcon(&oType));
    ASSERT_EQ(oFindEditorIcon(&oType), pIcon);

    oCTResourcePtr<oCTexture> pOut;
    oGetEditorIconTexture(*pIcon, 1, pOut);
    EXPECT_FALSE(pOut) << "no image yet";
    oCTResourcePtr<oCTexture> pImage = IconTestImage();
    // Without it pImage and the record would share a single count, and each would release it.
    pImage->AddReference(); // the record's own reference
    pIcon->SetLoadedIcon(pImage.Get());

    struct Case
    {
        uint32_t uKind;
        std::vector<uint8_t> vPixels;
    };
    // Full red gives 18 x 255 / 85 = 54 and full blue 6 x 255 / 85 = 18, with alpha kept. Kinds 2
    // and 3 replace the colour by black and red and also keep alpha. Kind 0 is the loaded image
    // itself, and 7, which has no variant, falls back to it.
    const Case aCases[] = {{1, {54, 54, 54, 128, 18, 18, 18, 255}}, // (18 r + 61 g + 6 b) / 85
                           {2, {0, 0, 0, 128, 0, 0, 0, 255}},
                           {3, {255, 0, 0, 128, 255, 0, 0, 255}},
                           {0, {255, 0, 0, 128, 0, 0, 255, 255}},
                           {7, {255, 0, 0, 128, 0, 0, 255, 255}}};
    for (const Case& c : aCases)
    {
        oGetEditorIconTexture(*pIcon, c.uKind, pOut);
        ASSERT_TRUE(pOut) << c.uKind;
        EXPECT_EQ(IconTestPixels(pOut.Get()), c.vPixels) << c.uKind;
        EXPECT_EQ(pOut.Get() == pImage.Get(), c.uKind == 0 || c.uKind == 7) << c.uKind;
    }
    oCTResourcePtr<oCTexture> pGrey;
    oGetEditorIconTexture(*pIcon, 1, pGrey);
    oGetEditorIconTexture(*pIcon, 1, pOut);
    EXPECT_EQ(pOut.Get(), pGrey.Get()) << "made once";

    // The renderer draws the texture of the kind as a white billboard.
    IconTestRenderer oRenderer;
    const oCVec3 v3At(1.0f, 2.0f, 3.0f);
    // DrawIcon looks up the type's icon and ends in the overridden DrawBillboard. The type without
    // an icon does not get that far, so two calls leave one entry.
    oRenderer.DrawIcon(&oType, &v3At, 16.0f, 1, true);
    oCMetaClass oNoIcon;
    oRenderer.DrawIcon(&oNoIcon, &v3At, 16.0f, 1, true);
    ASSERT_EQ(oRenderer.m_vpTextures.size(), 1u);
    EXPECT_EQ(oRenderer.m_vpTextures[0], pGrey.Get());
    EXPECT_EQ(oRenderer.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(oRenderer.m_bWorldSize);

    // Another image: the variants are made again from it.
    oCTResourcePtr<oCTexture> pOther = IconTestImage();
    pOther->AddReference();
    pIcon->SetLoadedIcon(pOther.Get());
    oGetEditorIconTexture(*pIcon, 1, pOut);
    // pGrey still holds the old variant here, so its address cannot have been reused and the
    // comparison is meaningful.
    EXPECT_NE(pOut.Get(), pGrey.Get());
    pOut.Release();
    pGrey.Release();

    // A record with a name: the image is loaded through the texture library
    // on first use (a missing file gives the library's placeholder).
    oCMetaClass oNamed;
    auto* pNamed = static_cast<oCIconMetaItemUserData*>(oGetIconMetaItemUserDataApi().CreateIcon(&oNamed));
    oGetIconMetaItemUserDataApi().SetIcon(pNamed, oSStringRef("Editor\\Icon\\no_such_icon.png"));
    oRenderer.m_vpTextures.clear();
    oRenderer.DrawIcon(&oNamed, &v3At, 16.0f, 0, false);
    ASSERT_EQ(oRenderer.m_vpTextures.size(), 1u);
    EXPECT_NE(oRenderer.m_vpTextures[0], nullptr);
    EXPECT_EQ(static_cast<oCRefCountObject*>(oRenderer.m_vpTextures[0]), pNamed->GetLoadedIcon());

    oReleaseEditorIconTextures();
    EXPECT_EQ(pNamed->GetLoadedIcon(), nullptr) << "rendering's stop drops the loaded images";
    pIcon->SetLoadedIcon(nullptr);
    pImage.Release();
    pOther.Release();
    // The library is emptied last, once the records and the local handles have dropped their
    // references.
    oCTexture::GetLibrary().ReleaseAll();
}
