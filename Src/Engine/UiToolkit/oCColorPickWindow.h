#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUIColorZoneWindow;
class oCUIEdit;
class oCUIPicture;
class oCUISpinner;

// What the colour delegate of a picker receives: the picker, and whether
// the change is final (Ok or Cancel) or live.
struct oSUIColorPickEvent
{
    oCUIWindow* m_pWindow = nullptr;
    bool m_bFinal = false;
};

// The colour picker's model: the colour being picked as a normalised colour
// and a multiplier (colours brighter than 1), its hue, saturation, HSL
// lightness and HSV value, the texts its fields hand in, and the history of
// the last 32 picked colours, most recent first. Every change is told to
// the colour delegate. Its windows: the zone (saturation by value for the
// hue), the hue and alpha strips with their markers, the initial and new
// swatches, the hexadecimal edit, the multiplier and the twelve component
// spinners, the basic colours, the history and the Ok and Cancel buttons;
// the zone and strips draw textures the render side makes from pixels.
class oCColorPickWindow : public oCUIWindow
{
    oMETA_CLASS_DECLARE(oCColorPickWindow);

public:
    static constexpr uint32_t kuClassId = 0x1661;
    static constexpr uint32_t kuHistorySize = 32;
    // The fields of the colour's components.
    enum : uint32_t
    {
        ComponentRed = 0,
        ComponentGreen,
        ComponentBlue,
        ComponentAlpha,
        // The same four as bytes from 0 to 255.
        ComponentRedByte,
        ComponentGreenByte,
        ComponentBlueByte,
        ComponentAlphaByte,
        ComponentHue,
        ComponentSaturation,
        ComponentLight,
        ComponentValue,
        ComponentCount,
    };

    // Client size of the picker.
    static constexpr int32_t kiClientWidth = 306;
    static constexpr int32_t kiClientHeight = 556;
    // Where the areas and the rows lie in the client area.
    static constexpr int32_t kiHueX = 260;
    static constexpr int32_t kiAlphaX = 280;
    static constexpr int32_t kiComponentsY = 280;
    static constexpr int32_t kiBasicsY = 400;
    static constexpr int32_t kiHistoryY = 472;
    static constexpr int32_t kiButtonsY = 512;

    oCColorPickWindow();
    // Releases the textures it made.
    ~oCColorPickWindow() override;
    oMETA_CLASS_VIRTUALS()

    // The colour given as the initial one, split into the normalised colour
    // and the multiplier; no notification.
    void SetColor(const oCColor& a_rColor);
    // The normalised colour with r, g, b times the multiplier.
    oCColor GetColor() const;
    void SetNormalized(const oCColor& a_rColor, bool a_bReposition, bool a_bNotify);
    void SetHsv(float a_fHue, float a_fSaturation, float a_fValue, bool a_bReposition);
    void SetHsl(float a_fHue, float a_fSaturation, float a_fLight, bool a_bReposition);
    void Refresh(bool a_bReposition, bool a_bNotify);

    // Eight hexadecimal digits (two per channel, alpha last; six give alpha
    // 1); fewer than three channels read give white.
    void OnHexText(const char* a_pText);
    // A number (the "C" locale); a text that does not start with one, or
    // reads infinite or NaN, is ignored.
    void OnMultiplierText(const char* a_pText);
    // The same reading; bytes are divided by 255; the value is clamped to 0
    // to 1.
    void OnComponentText(uint32_t a_uComponent, const char* a_pText);
    // The colour goes first; an equal entry (the channels' absolute
    // differences summing below 4e-6), else the last, leaves. Every entry is
    // then stored in the current editor control's value store under
    // "ColorPickerHistory.<index>", from which a new picker reads them.
    void AddToHistory(const oCColor& a_rColor);
    // The zone's texel at column x and row y (0 to 255, top row first) as
    // bytes (alpha 255): by zone mode, HSL (hue, x, 1 - y), HSV (hue, x,
    // 1 - y) or HSL (x, 1 - y, lightness), each axis over 255.
    void GetZoneTexel(int32_t a_iX, int32_t a_iY, uint8_t a_auRgba[4]) const;
    // Drags over the zone, the hue strip and the alpha strip (points clamped
    // to 0 to 255); nothing while the colour delegate is unbound.
    void OnZoneDrag(int32_t a_iX, int32_t a_iY);
    void OnHueDrag(int32_t a_iY);
    void OnAlphaDrag(int32_t a_iY);
    // A basic or history swatch clicked.
    void OnSwatchClicked(const oCColor& a_rColor) { SetNormalized(a_rColor, true, true); }
    // Ok: the colour joins the history, the delegate is told (final), the
    // picker closes. Cancel: the initial colour back, final, closes.
    void Ok();
    void Cancel();

    // Presses on the zone and the strips start their drags (the mouse is
    // captured), moves drag, a release ends them; a press on a basic or
    // history swatch picks its colour.
    void OnMouseButton(const oSUIMouseEvent& a_rEvent) override;
    // Closing deletes the children: the picker forgets them first (a colour
    // set after Ok or Cancel changes the model only).
    void OnClose() override;

    oCUIColorZoneWindow* GetInitialSwatch() const { return m_pInitialSwatch; }
    oCUIColorZoneWindow* GetNewSwatch() const { return m_pNewSwatch; }
    oCUIEdit* GetHexEdit() const { return m_pHexEdit; }
    oCUISpinner* GetMultiplierEdit() const { return m_pMultiplierEdit; }
    oCUISpinner* GetComponentSpinner(uint32_t a_uComponent) const
    {
        return a_uComponent < ComponentCount ? m_apComponents[a_uComponent] : nullptr;
    }
    oCUIPicture* GetZonePicture() const { return m_pZonePicture; }
    // The zone row line, the zone column line, the hue and alpha markers.
    oCUIPicture* GetMarker(uint32_t a_uMarker) const { return a_uMarker < 4 ? m_apMarkers[a_uMarker] : nullptr; }
    const oCTVector<oCUIColorZoneWindow*>& GetBasicSwatches() const { return m_vpBasicSwatches; }
    const oCTVector<oCUIColorZoneWindow*>& GetHistorySwatches() const { return m_vpHistorySwatches; }
    void* GetZoneTexture() const { return m_rZoneTexture; }
    // The zone's 256 x 256 texels as the zone texture was last given them.
    const oCTVector<uint8_t>& GetZoneTexels() const { return m_vuZoneTexels; }

    oSCallback m_oColorDelegate;
    oCColor m_oInitial{1.0f, 1.0f, 1.0f, 1.0f};
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fMultiplier = 1.0f;
    float m_fHue = 0.0f;
    float m_fSaturation = 0.0f;
    float m_fLight = 1.0f;
    float m_fValue = 1.0f;
    // 0 saturation by lightness, 1 saturation by value, 2 hue by saturation.
    int32_t m_eZoneMode = 1;
    oCTVector<oCColor> m_voHistory;

private:
    void NotifyColor(bool a_bFinal);
    void ClosePicker();
    void BuildWindows();
    void PlaceMarkers();
    void RegenerateZone();
    static intptr_t OnFieldCommand(void* a_pPicker, void* a_pEvent);
    static intptr_t OnButtonClick(void* a_pButton, void* a_pEvent);

    oCUIColorZoneWindow* m_pInitialSwatch = nullptr;
    oCUIColorZoneWindow* m_pNewSwatch = nullptr;
    void* m_rMarkerTexture = nullptr;
    void* m_rZoneTexture = nullptr;
    void* m_rHueTexture = nullptr;
    void* m_rAlphaTexture = nullptr;
    oCUIPicture* m_pZonePicture = nullptr;
    oCUIPicture* m_apMarkers[4] = {};
    oCUIEdit* m_pHexEdit = nullptr;
    oCUISpinner* m_pMultiplierEdit = nullptr;
    oCUISpinner* m_apComponents[ComponentCount] = {};
    oCUIWindow* m_pOkButton = nullptr;
    oCUIWindow* m_pCancelButton = nullptr;
    bool m_bDragAlpha = false;
    bool m_bDragHue = false;
    bool m_bDragZone = false;
    oCTVector<oCUIColorZoneWindow*> m_vpBasicSwatches;
    oCTVector<oCUIColorZoneWindow*> m_vpHistorySwatches;
    oCTVector<uint8_t> m_vuZoneTexels;
    // The windows are being made: Refresh writes into none yet.
    bool m_bBuilt = false;
};
