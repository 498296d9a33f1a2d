#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Math/oCColor.h"
#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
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
// area); the text style.
//
// Stored by position: the state pictures, the state animations, the
// picture colours, the text colours (fixed arrays of five), the three
// sounds, the actions (from version 1), the four area coordinates, the
// text style. The style's name is its game object's.
class oCUIGameButtonStyle : public oI2dElementStyle
{
    oMETA_CLASS_DECLARE(oCUIGameButtonStyle);

public:
    static constexpr std::uint32_t ClassId = 0x0F447CC0;
    static constexpr std::uint32_t Version = 1;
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

private:
    void DestroyActions();
};
