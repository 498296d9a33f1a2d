#pragma once

#include "Engine/UiToolkit/oCUIPressableHelper.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

// A button drawn as a picture: a normal and a highlight picture, each a
// rectangle of its texture (x, y, width, height in texture units) with its
// own tint, and a centred caption. Highlighted means hovered, or, when the
// highlight follows the focus, having the focus (mouse moves over the
// button then give it the focus). Clicks are the press helper's, taken only
// while the button, its parents and the mouse window agree; a click invokes
// the click event, then raises the command (committed). The textures are
// handles the render side handed out; the button keeps them, never owns
// them.
class oCUIPictureButton : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCUIPictureButton);

public:
    static constexpr uint32_t kuClassId = 5755;

    // No insets; a tab stop.
    oCUIPictureButton();
    oMETA_CLASS_VIRTUALS()

        void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse) override;
    void OnMouseLeave() override;
    void Draw(oIUIDrawer& a_rDrawer) override;

    void SetPicture(void* a_pTexture) { m_pPicture = a_pTexture; }
    void SetHighlightPicture(void* a_pTexture) { m_pHighlightPicture = a_pTexture; }
    void SetPictureRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight);
    void SetHighlightPictureRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight);
    void SetHandCursor(bool a_bHand) { m_bHandCursor = a_bHand; }
    void SetHighlightFollowsFocus(bool a_bFollows) { m_bHighlightFollowsFocus = a_bFollows; }
    void SetPictureColor(const oCColor& a_rColor) { m_oPictureColor = a_rColor; }
    void SetHighlightPictureColor(const oCColor& a_rColor) { m_oHighlightPictureColor = a_rColor; }
    void SetHighlightTextColor(const oCColor& a_rColor) { m_oHighlightTextColor = a_rColor; }
    void SetTextZoom(float a_fZoom) { m_fTextZoom = a_fZoom; }
    // Highlighted as Draw sees it.
    bool IsHighlighted() const;

    // The activation of directional navigation: with a click event, invokes
    // it once with the button's centre (integer halves), no buttons and the
    // trailing flag set; the press helper, the focus and the command are
    // left alone. Answers true either way.
    bool ClickAtCenter();

    int32_t m_aiLastMouse[2] = {};
    // Called with a pointer to an oSUIMouseEvent.
    oSCallback m_oClickDelegate;
    oCUIPressableHelper m_oPress;
    void* m_pPicture = nullptr;
    void* m_pHighlightPicture = nullptr;
    float m_afPictureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float m_afHighlightPictureRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    bool m_bHandCursor = true;
    bool m_bHighlightFollowsFocus = false;
    oCColor m_oPictureColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCColor m_oHighlightPictureColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCColor m_oHighlightTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fTextZoom = 1.0f;
};
