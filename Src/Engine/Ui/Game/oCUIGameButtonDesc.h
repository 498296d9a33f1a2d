#pragma once

#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oCUIGameButtonStyle.h"

#include <cstdint>

class oCUIGameButton;

// The element description of a game button: its mode (Select, Push,
// Switch), whether it registers with its nearest navigable, its embedded
// style (used when the style name is empty or names no game-button style),
// its localised text with a default text for a sentence without index, and
// an overlay picture with a tint per state. Building it makes an
// oCUIGameButton dressed by the effective style.
//
// Stored by position after the base: (up to version 11) four strings that
// are dropped; the mode; the embedded style; (up to version 13) a string
// that becomes the style name; the text; the default text; the overlay
// pictures; (from 10) the overlay colours; (from 13) navigable. Objects
// stored as "oCUINavigableDesc" are read as this class.
class oCUIGameButtonDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUIGameButtonDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0F447CB6;
    static constexpr std::uint32_t Version = 14;
    static constexpr std::uint32_t StateCount = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUIGameButtonDesc() = default;
    oCUIGameButtonDesc(const oCUIGameButtonDesc& a_rOther);
    ~oCUIGameButtonDesc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void Load() override;
    void Unload() override;
    // The Standard picture's width over height, 1 without one.
    float GetAspectRatio() const override;
    void OnEdited() override;
    // The editor's preview of the Standard state: the Standard picture (with
    // its frame animation, the cell of the animation's loop start frame:
    // column = frame mod columns, row = frame div columns) in the picture
    // colour, the Standard
    // overlay in the picture area (the whole rectangle when the area is
    // unset), then the text in the text area (likewise) with the style's
    // font, size and alignment in the Standard text colour.
    void DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float a_fUnused, oCImRenderer& a_rDrawer,
                     float a_fUnused2) const override;
    oIMetaClass* GetStyleClass() const override { return oCUIGameButtonStyle::GetStaticMetaClass(); }
    oI2dElementStyle* GetLocalStyle() override { return &m_oEmbeddedStyle; }
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    // The base placement, then the font size, the text alignment, the
    // two areas and the nine-slice rim (from the style's screen border,
    // when it is enabled) of the built button.
    void ApplyRect(const oCIntRect& a_rScreen) override;
    // From the Standard picture's cell: its aspect times rows over columns.
    std::int32_t WidthFromHeight(const oCIntRect& a_rParent, std::int32_t a_iHeight) const override;
    std::int32_t HeightFromWidth(const oCIntRect& a_rParent, std::int32_t a_iWidth) const override;

    // The named game-button style when there is one, else the embedded one.
    const oCUIGameButtonStyle& GetEffectiveStyle() const;
    // The default text while the sentence has no index, else the sentence's.
    oCString GetText() const;
    oCUIGameButton* GetButton() const;

    std::uint32_t m_uMode = 1;
    bool m_bNavigable = true;
    oCUIGameButtonStyle m_oEmbeddedStyle;
    oCLocalSentence m_oText;
    oCString m_sDefaultText;
    oCTResourceRef<oCTexture> m_arOverlayPictures[StateCount];
    oCColor m_aoOverlayColors[StateCount];

private:
    static void OnSentenceChanged(void* a_pUser, oCLocalSentence& a_rSentence);
    void ResolveOverlays();
};
