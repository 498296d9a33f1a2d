/*
 * Builds a small screen that shows several UI controls together and saves it as a text level: a
 * bar gauge, a ring gauge, and a scroll panel holding two input prompts. The text style goes into
 * the level as its own object, and a prompt refers to it by name.
 */
#include "oSampleControlsScreen.h"

#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGameInputDisplayDesc.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/Ui/Game/oCUIScrollPanelDescs.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

namespace
{
// Callers pass a path relative to "Ui", such as "SystemFont.fnt".
oCResourceRef ControlsRef(const char* a_pPath)
{
    return oCResourceRef(oSStringRef("Ui"), oSStringRef(a_pPath), nullptr);
}

// The parent creates the child from T's meta class, which is what makes the cast valid. Callers
// fill in the returned element but don't delete it.
template <class T>
T* AddControl(oC2dElementDesc& a_rParent, const char* a_pName, float a_fAnchorX, float a_fAnchorY, float a_fWidth,
              float a_fHeight)
{
    auto* pChild = static_cast<T*>(a_rParent.AddNewChild(T::GetStaticMetaClass()));
    pChild->m_sName = oCString(a_pName);
    pChild->m_fAnchorX = a_fAnchorX;
    pChild->m_fAnchorY = a_fAnchorY;
    pChild->m_fWidth = a_fWidth;
    pChild->m_fHeight = a_fHeight;
    return pChild;
}
} // namespace

// Creates no folder itself, so call it once "Ui\Menus" exists, for instance after the combo menu's
// writer.
bool oSampleWriteControlsScreen(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    auto* pStyle = oTCreateSerializable<oCUITextStyleGo>();
    pStyle->SetName(oCString("PromptStyle"));
    pStyle->m_oStyle.m_rFont = ControlsRef("SystemFont.fnt");
    pStyle->m_oStyle.m_oColor = oCColor(1.0f, 0.95f, 0.8f, 1.0f);
    oLevel.AddObject(pStyle);

    auto* pScreen = oSampleNewUiScreen("Controls", "CONTROLS");
    oC2dElementDesc& rRoot = pScreen->m_oRootElement;

    auto* pHealth = AddControl<oCUIGaugeDesc>(rRoot, "HEALTH", 0.5f, 0.1f, 0.4f, 0.04f);
    // Both slots use the same picture; the colours alone tell the grey background (0) from the red
    // fill (1).
    pHealth->m_arTextures[0] = ControlsRef("Menus\\MenuPanel.png");
    pHealth->m_arTextures[1] = ControlsRef("Menus\\MenuPanel.png");
    pHealth->m_aoColors[0] = oCColor(0.3f, 0.3f, 0.3f, 1.0f);
    pHealth->m_aoColors[1] = oCColor(0.9f, 0.1f, 0.1f, 1.0f);

    auto* pBoost = AddControl<oCUICircularGaugeDesc>(rRoot, "BOOST", 0.9f, 0.1f, 0.0f, 0.1f);
    pBoost->m_arTextures[0] = ControlsRef("Menus\\MenuPanel.png");
    pBoost->m_arTextures[1] = ControlsRef("Menus\\MenuPanel.png");

    auto* pList = AddControl<oCUIScrollPanelDesc>(rRoot, "LIST", 0.5f, 0.55f, 0.5f, 0.6f);
    // With the list 0.6 of the screen high, the bar comes out at 0.05 * 0.6 = 0.03 of the screen's
    // height.
    pList->m_oLocalStyle.m_afScales[0] = 0.05f;
    pList->m_oLocalStyle.m_arTextures[1] = ControlsRef("Menus\\MenuPanel.png");
    pList->m_oLocalStyle.m_aoBorders[1] = oSUIBorderPair{8, 8};

    // The prompts are children of the list, so their anchors are fractions of the list and not of
    // the screen.
    auto* pJump = AddControl<oCUIGameInputDisplayDesc>(*pList, "JUMP_PROMPT", 0.5f, 0.2f, 0.3f, 0.2f);
    pJump->m_sActionName = oCString("Jump");
    // Must equal the name given to the style object above. The attack prompt sets no style and
    // keeps its default.
    pJump->m_sTextStyleName = oCString("PromptStyle");
    auto* pAttack = AddControl<oCUIGameInputDisplayDesc>(*pList, "ATTACK_PROMPT", 0.5f, 0.6f, 0.3f, 0.2f);
    pAttack->m_sActionName = oCString("Attack");
    pAttack->SetPadOnly(true);
    oLevel.AddObject(pScreen);

    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Ui\\Menus\\Controls.level.ot")), 0, &oIdentifier,
                                &oLinks);
}
