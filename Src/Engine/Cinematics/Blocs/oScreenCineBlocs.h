#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCUIPicture;
class oCUIWindow;

// A 2D thing on screen while the bloc runs (class 0x2509193, version 1.2,
// abstract): its window is created under the game's UI root at the start
// (above the windows there, as the last child), fades in over the fade time,
// stays, fades out over the fade time before the end and is closed and
// deleted at the stop (or with the bloc). The bloc carries its own duration.
//
// Layout, after every start, update and position setter: a width or height
// ratio that is not 0 sizes the element from its parent's size (the other
// side follows the element's own aspect; an element of height 0 has none and
// keeps that side's size); the position is a fraction of the parent's inner
// area from the anchor point (alignment code 0 left or top, 1 centre, other
// values right or bottom) less the element's own alignment point; kept
// inside, an element left of its parent is fitted to the parent's width and
// stretched over its inner width at x = 0, then clamped inside.
//
// Stored form (keyless): the bloc's; x, y, duration, fade; from 1.1 the
// width and height ratios and the anchor and alignment codes; from 1.2 the
// keep-inside flag. A 1.0 file stored the element's centre: its position
// moves back by half and every code becomes 1. A stored
// "oCCineBloc2dElement" of version 1.0 loads as this class.
class oICineBloc2dElement : public oICineBloc
{
    oMETA_CLASS_DECLARE(oICineBloc2dElement);

public:
    static constexpr std::uint32_t ClassId = 0x2509193;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oICineBloc2dElement() = default;
    // The settings; no window of its own.
    oICineBloc2dElement(const oICineBloc2dElement& a_rOther);
    ~oICineBloc2dElement() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    bool HasDuration() const override { return true; }
    void SetDuration(float a_fDuration) override { m_fDuration = a_fDuration; }
    float GetDuration() const override { return m_fDuration; }
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    // (0, 0), (fade, 1), (duration - fade, 1), (duration, 0) with a fade
    // above 0; nothing otherwise.
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    // The new window, added to the parent (which owns it in the tree).
    virtual oCUIWindow* CreateElement(oCUIWindow* a_pParent) = 0;
    // The element must fit in the width (pixels). Nothing here.
    virtual void FitToWidth(std::int32_t /*a_iWidth*/) {}

    // The opacity at a local time: the fade out first, then the fade in.
    float GetOpacity(float a_fLocalTime) const;
    void LayoutElement();
    // The window shown while the bloc runs, else null.
    oCUIWindow* GetElement() const { return m_pElement; }

    void SetPosition(float a_fX, float a_fY);
    void SetAnchors(std::uint32_t a_uX, std::uint32_t a_uY);
    void SetAlignments(std::uint32_t a_uX, std::uint32_t a_uY);
    void SetKeepInside(bool a_bKeep);
    void SetWidthRatio(float a_fRatio);
    void SetHeightRatio(float a_fRatio);

    // 0 gives 0 (left, top), 1 gives 0.5, anything else 1 (right, bottom).
    static float AlignFraction(std::uint32_t a_uCode);

    float m_fPosX = 0.5f;
    float m_fPosY = 0.5f;
    float m_fWidthRatio = 0.0f;
    float m_fHeightRatio = 0.0f;
    float m_fDuration = 2.0f;
    float m_fFadeDuration = 0.5f;
    std::uint32_t m_eAnchorX = 0;
    std::uint32_t m_eAnchorY = 0;
    std::uint32_t m_eAlignX = 0;
    std::uint32_t m_eAlignY = 0;
    bool m_bKeepInside = true;

protected:
    // Keeps the opacity, replaces the window by a new one on the same parent
    // and lays it out. Nothing without a window.
    void RebuildElement();
    void DestroyElement();

    oCUIWindow* m_pElement = nullptr;
};

// A line of text (class 0x25091A6, version 1.2, "2d text cinematic bloc"):
// the sentence of a localised table when one is referenced and resolved,
// else the literal text, in a centred label of the font (the label's own
// without one), scale (limited to [0.001, 1000]) and colour. Kept inside, a
// label wider than its parent shrinks its scale to fit.
//
// Stored form (keyless): the element's; the text, the scale, the colour
// (four floats); from 1.1 the table and the sentence index; from 1.2 the
// font.
class oCCineBloc2dText : public oICineBloc2dElement
{
    oMETA_CLASS_DECLARE(oCCineBloc2dText);

public:
    static constexpr std::uint32_t ClassId = 0x25091A6;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBloc2dText() = default;
    oCCineBloc2dText(const oCCineBloc2dText& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    // The sentence identifier of a resolved table, else the text.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    oCUIWindow* CreateElement(oCUIWindow* a_pParent) override;
    void FitToWidth(std::int32_t a_iWidth) override;

    // The text the label shows.
    oSStringRef GetShownText() const;

    float m_fTextScale = 1.0f;
    oCString m_sText;
    oCColor m_oTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCTResourceRef<oCFont> m_rFont;
    oCTResourceRef<oCLocalText> m_rLocalText;
    std::uint32_t m_uSentenceIndex = 0;
};

// A picture (class 0x2509471, version 1.0, "2d text Cinematic picture"):
// the texture at its own size times the zoom.
//
// Stored form (keyless): the element's; the texture; the zoom.
class oCCineBloc2dPicture : public oICineBloc2dElement
{
    oMETA_CLASS_DECLARE(oCCineBloc2dPicture);

public:
    static constexpr std::uint32_t ClassId = 0x2509471;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBloc2dPicture() = default;
    oCCineBloc2dPicture(const oCCineBloc2dPicture& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    // The texture's path.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    oCUIWindow* CreateElement(oCUIWindow* a_pParent) override;

    float GetZoom() const { return m_fZoom; }
    // Stores the zoom and rebuilds the element.
    void SetZoom(float a_fZoom);
    // Assigns the reference, resolves it when not empty and rebuilds the
    // element.
    void SetTexture(const oCResourceRef& a_rTexture);
    const oCResourceRef& GetTexRef() const { return m_rTexture; }

    oCTResourceRef<oCTexture> m_rTexture;
    float m_fZoom = 1.0f;
};

// Letterbox bars narrowing the picture to an aspect ratio while the bloc
// runs (class 0x72D7A61, version 1.2, "Black bars"): two black pictures
// over the whole width of the game's UI root, each (height - width / ratio)
// / 2 high when the ratio is wider than the root (0 otherwise), one at the
// top and one at the bottom, faded in after the start and out before the
// end. Behind all windows, they are moved to the head of their parent's
// children every frame, below everything else there.
//
// Stored form (keyless): the bloc's; duration, fade in, ratio; from 1.1 the
// behind-all-windows flag; from 1.2 the fade out (older files keep 0.5).
// Editor members: the two fades (at least 0 s) and the flag.
class oCCineBlocBlackBars : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocBlackBars);

public:
    static constexpr std::uint32_t ClassId = 0x72D7A61;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocBlackBars() = default;
    // The settings; no bars of its own.
    oCCineBlocBlackBars(const oCCineBlocBlackBars& a_rOther);
    ~oCCineBlocBlackBars() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool HasDuration() const override { return true; }
    void SetDuration(float a_fDuration) override { m_fDuration = a_fDuration; }
    float GetDuration() const override { return m_fDuration; }
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    // (0, 0), (fade in, 1), (duration - fade out, 1), (duration, 0).
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    // Both fades.
    virtual void SetFadeDurations(float a_fDuration);

    // How many blocs hold their bars now (from the start that made them to
    // the stop or destruction that closes them): a screen over the scene
    // (a HUD, an overlay) keeps out of the picture the bars narrow.
    static std::uint32_t GetShownCount() { return s_uShownCount; }

    // The height of each bar on a parent of that size.
    std::int32_t GetBarHeight(std::int32_t a_iWidth, std::int32_t a_iHeight) const;
    float GetOpacity(float a_fLocalTime) const;
    oCUIPicture* GetTopBar() const { return m_pTopBar; }
    oCUIPicture* GetBottomBar() const { return m_pBottomBar; }

    float m_fFadeDurationIn = 0.5f;
    float m_fFadeDurationOut = 0.5f;
    float m_fDuration = 5.0f;
    float m_fAspectRatio = 2.35f;
    bool m_bBehindAllWindows = true;

private:
    void CloseBars();

    static inline std::uint32_t s_uShownCount = 0;
    oCUIPicture* m_pTopBar = nullptr;
    oCUIPicture* m_pBottomBar = nullptr;
};

// Moves the window to the head of its parent's children (drawn first,
// behind its siblings); nothing when it is there already or alone.
void oSendUiWindowToBack(oCUIWindow* a_pWindow);
