#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"

struct oSUIMouseEvent;

// The text of a text element: the fixed text when the sentence's index is
// -1, else the sentence's text (or its not-loaded placeholder).
oCString oElementText(const oCLocalSentence& a_rSentence, const oCString& a_rsFixed);

// A label: its text from a localised sentence or a fixed text, its look
// from the named text style or its own.
class oC2dLabelDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oC2dLabelDesc);

public:
    static constexpr std::uint32_t ClassId = 0x078C551A;
    static constexpr std::uint32_t Version = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dLabelDesc() = default;
    oC2dLabelDesc(const oC2dLabelDesc& a_rOther);
    ~oC2dLabelDesc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void Load() override;
    void Unload() override;
    float GetAspectRatio() const override;
    oIMetaClass* GetStyleClass() const override { return oCTextStyle::GetStaticMetaClass(); }
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    void ApplyRect(const oCIntRect& a_rScreen) override;

    // The text in the style's colour and alignments, at the style size
    // (screen height x size x PreviewScale / the font's line height per
    // world unit) with the fit mode applied to the box width; nothing
    // without text or without a font of usable line height.
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;

    // The named style when it is found, else the local one.
    const oCTextStyle& GetTextStyle() const;
    oCString GetText() const { return oElementText(m_oSentence, m_sFixedText); }

    oCLocalSentence m_oSentence;
    oCString m_sFixedText;
    oCTextStyle m_oLocalStyle;

private:
    static void OnSentenceChanged(void* a_pUser, oCLocalSentence& a_rSentence);
};

// A picture button: a normal and a hover picture, a text with normal and
// hover colours, and clicks reported to the description's handler (named
// descriptions only).
class oC2dButtonDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oC2dButtonDesc);

public:
    static constexpr std::uint32_t ClassId = 0x078947CF;
    static constexpr std::uint32_t Version = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dButtonDesc() = default;
    oC2dButtonDesc(const oC2dButtonDesc& a_rOther);
    ~oC2dButtonDesc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void Load() override;
    void Unload() override;
    float GetAspectRatio() const override;
    void OnEdited() override;
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    void ApplyRect(const oCIntRect& a_rScreen) override;
    // The normal picture through its source rectangle in its tint (when it
    // has a texture), then the text centred in the text colour at
    // m_fTextZoom x the element's height (when the font has a usable line
    // height).
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;

    oCString GetText() const { return oElementText(m_oText, m_sTempText); }
    // The button window's click: {description, x / width, y / height}.
    void OnButtonClicked(oSUIMouseEvent* a_pEvent);

    oCLocalSentence m_oText;
    oCString m_sTempText;
    oCColor m_oTextColor{0.0f, 0.0f, 0.0f, 1.0f};
    oCColor m_oTextColorHover{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fTextZoom = 0.9f;
    oCTResourceRef<oCFont> m_rFont;
    oCColor m_oPictureColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCColor m_oPictureColorHover{1.0f, 1.0f, 1.0f, 1.0f};
    oCTResourceRef<oCTexture> m_rPicture;
    oCTResourceRef<oCTexture> m_rPictureHover;
    oCFloatRect m_oPictureUvs{0.0f, 0.0f, 1.0f, 1.0f};
    oCFloatRect m_oPictureUvsHover{0.0f, 0.0f, 1.0f, 1.0f};

private:
    void ResolveResources();
    static void OnSentenceChanged(void* a_pUser, oCLocalSentence& a_rSentence);
};

bool oSerializeColor(oISerializer& a_rSerializer, oCColor& a_rColor);
bool oSerializeFloatRect(oISerializer& a_rSerializer, oCFloatRect& a_rRect);
