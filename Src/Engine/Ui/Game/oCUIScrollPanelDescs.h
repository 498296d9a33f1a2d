#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"

// A scroll panel: its children scroll inside a clipping mask, with a bar
// along one side whose track and cursor are nine-slice pictures. Its look
// and behaviour come from the named scroll-bar style, else its own.
//
// Of the style the panel reads: the orientation (m_iKind: 1 vertical with
// the bar at the right edge, 0 horizontal with the bar along the bottom),
// whether the factors measure in screen heights (m_abSwitches[1]), the bar
// thickness and cursor factors (m_afScales), the anchored-at-end and
// hidden-bar flags (m_abMoreSwitches), the fixed cursor's size, flag and
// pixel unit (m_fScale, m_abTrailing[0], m_abTrailing[1]), the scroll
// speed (m_fLastValue; 0 scrolls at once) and per bar part (track, cursor,
// cursor under the mouse) its texture, split (m_aoBorders, texture pixels),
// corner size on screen (m_aoScreenBorders), tile counts and colour.
class oCUIScrollPanelDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oCUIScrollPanelDesc);

public:
    static constexpr std::uint32_t ClassId = 0x00C087C4;
    static constexpr std::uint32_t Version = 6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Versions up to 4 stored the style's values inline; they are moved
    // into the local style (the unnamed flags and float of that form are
    // read and dropped). Versions 4 and 5 store the style name after it.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Load() override;
    void Unload() override;
    oIMetaClass* GetStyleClass() const override { return oCUISplitScrollBarStyle::GetStaticMetaClass(); }
    // A scroll panel set up from the style; the children are built inside
    // its scrolling layer.
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;
    oCUIWindow* GetContainerWindow() const override;
    // The base placement, then the bar's thickness from the reference
    // length (the screen height, or the panel's height or width along its
    // axis), the layout, and each bar part that has a texture.
    void ApplyRect(const oCIntRect& a_rScreen) override;
    oI2dElementStyle* GetLocalStyle() override { return &m_oLocalStyle; }

    const oCUISplitScrollBarStyle& GetScrollStyle() const;

    oCUISplitScrollBarStyle m_oLocalStyle;
};

// A plain scroll bar: track, cursor and cursor-under-the-mouse pictures,
// the orientation (1 vertical) and the visible fraction its cursor shows.
class oC2dScrollBarDesc : public oC2dElementDesc
{
    oMETA_CLASS_DECLARE(oC2dScrollBarDesc);

public:
    static constexpr std::uint32_t ClassId = 0x0BEF7AA0;
    static constexpr std::uint32_t Version = 1;
    static constexpr std::uint32_t kuPictures = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Load() override;
    void Unload() override;
    oCUIWindow* CreateWindow(oCUIWindow* a_pParent) override;

    // The i-th texture reference; null past them.
    oCTResourceRef<oCTexture>* GetTextureRef(std::uint32_t a_uIndex);

    oCTResourceRef<oCTexture> m_arTextures[kuPictures];
    std::int32_t m_iOrientation = 1;
    float m_fVisibleFraction = 0.1f;
};
