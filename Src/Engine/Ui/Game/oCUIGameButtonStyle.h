#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Render/Resources/Textures/oCUISplitPictureStyle.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/oCUIGameButtonStateAnim.h"
#include "Engine/Ui/oIUIGameButtonAction.h"

#include <cstdint>

oCONTAINER_EMBEDDED_OBJECT(oCUIGameButtonStateAnim);
oCONTAINER_OBJECT_POINTER(oIUIGameButtonAction);

// The reusable look of game buttons: per state a picture, an animation, a
// picture tint and a text colour; the activation, refusal and hover sounds;
// the actions the buttons run (owned here, shared by the buttons); the
// picture and text areas inside the button (a zero size: the whole client
// area); the text style; and how the state pictures are drawn: stretched
// over the button, or, with the screen border enabled, as nine-slice
// frames (as the split pictures draw them): each state picture is cut
// m_iSliceBorderX and m_iSliceBorderY texture pixels in from its edges,
// its corners and edges keep a band of the screen border's size on screen
// (a fraction of the button's width and height, or, relative to the screen
// height, both of the screen's height) and only its inside stretches, so a
// rim stays as sharp on a wide button as on a small one.
//
// Stored by position: the state pictures, the state animations, the
// picture colours, the text colours (fixed arrays of five), the three
// sounds, the actions (from version 1), the four area coordinates, the
// text style, then (from version 2) the two slice borders and the screen
// border (enabled, relative to the screen height, x, y). A style of an
// older version reads with its pictures stretched. The style's name is its
// game object's.
class oCUIGameButtonStyle : public oI2dElementStyle
{
    oMETA_CLASS_DECLARE(oCUIGameButtonStyle);

public:
    static constexpr std::uint32_t ClassId = 0x0F447CC0;
    static constexpr std::uint32_t Version = 2;
    static constexpr std::uint32_t StateCount = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUIGameButtonStyle() = default;
    // Copies everything but the actions' ownership: the copy clones them.
    oCUIGameButtonStyle(const oCUIGameButtonStyle& a_rOther);
    oCUIGameButtonStyle& operator=(const oCUIGameButtonStyle&) = delete;
    ~oCUIGameButtonStyle() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The state pictures not yet resolved, the set sounds, the text style's
    // font, then each action's Load.
    void AcquireResources() override;
    // The sounds, the pictures, the font, then each action's Unload.
    void ReleaseResources() override;

    // Whether a sound description names a sound.
    static bool IsSoundSet(const oCSoundDesc& a_rSound) { return !a_rSound.m_rSound.IsEmpty(); }

    oCTResourceRef<oCTexture> m_arStatePictures[StateCount];
    oCUIGameButtonStateAnim m_aoStateAnims[StateCount];
    oCColor m_aoPictureColors[StateCount];
    oCColor m_aoTextColors[StateCount];
    oCSoundDesc m_oActivationSound;
    oCSoundDesc m_oRefusalSound;
    oCSoundDesc m_oHoverSound;
    oCTVector<oIUIGameButtonAction*> m_vpActions;
    oC2dElemCoord m_oPictureAreaPos;
    oC2dElemCoord m_oPictureAreaSize;
    oC2dElemCoord m_oTextAreaPos;
    oC2dElemCoord m_oTextAreaSize;
    oCTextStyle m_oTextStyle;
    std::int32_t m_iSliceBorderX = 0;
    std::int32_t m_iSliceBorderY = 0;
    oSUIScreenBorder m_oScreenBorder;

private:
    void DestroyActions();
};
