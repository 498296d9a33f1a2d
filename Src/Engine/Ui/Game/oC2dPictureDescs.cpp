/*
 * Turns three kinds of stored picture element into toolkit windows and editor previews: a still
 * picture cut from a texture, an animated one stepping through the cells of a sheet, and a
 * nine-slice frame whose edges and centre are tiled between fixed corners. Serialize fills a
 * description from streams of several versions, Load acquires its texture and Unload releases it.
 * CreateWindow copies the description's values into a new window, so the texture has to be
 * resolved before that call; nine-slice corner sizes wait for ApplyRect, when the rectangle is
 * known. Without a texture CreateWindow still returns a window, which children can be attached to,
 * while the previews draw nothing.
 */
#include "Engine/Ui/Game/oC2dPictureDescs.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Gl/oCImRenderer.h"
#include "Engine/Render/Gl/oSImDrawState.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/UiToolkit/oCUIAnimPicture.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC2dPictureDesc, oC2dPictureDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dAnimPictureDesc, oC2dAnimPictureDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUISplitPictureDesc, oCUISplitPictureDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)

void oC2dPictureDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2D picture"));
    // The second number is the minor version that Serialize gets back from GetClassVersion when
    // reading. A new stored member needs a higher Version and a matching version test in
    // Serialize, or older streams are read out of step.
    a_pClass->SetVersion(1, Version);
}

void oC2dAnimPictureDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2D anim picture"));
    a_pClass->SetVersion(1, Version);
}

void oCUISplitPictureDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d Split Picture Desc"));
    a_pClass->SetVersion(1, Version);
}

namespace
{
// Guards the divisions by texture width and height below: a texture with a zero side counts as
// none.
bool UsableTexture(const oCTexture* a_pTexture)
{
    return a_pTexture && a_pTexture->GetWidth() > 0 && a_pTexture->GetHeight() > 0;
}

// Converts a fraction of a texture side to whole texels, cut toward zero: 255 x 0.5 gives 127. The
// product is made in double and clamped, because converting an out-of-range double to an integer
// is undefined.
std::int32_t TexelsOf(std::int32_t a_iSize, float a_fFraction)
{
    const double dValue = std::trunc(double(a_iSize) * double(a_fFraction));
    // The negated test also catches not a number, which fails every ordered comparison; it then
    // gives 0, while values at or below the lower limit give INT32_MIN.
    if (!(dValue > -2147483648.0))
        return dValue != dValue ? 0 : INT32_MIN;
    return dValue >= 2147483647.0 ? INT32_MAX : std::int32_t(dValue);
}

// Picks the first label available: the element's own name, then the picture's file name without
// its folders, then the general label of a serializable object.
void AppendPictureLabel(const oC2dElementDesc& a_rDesc, const oCResourceRef& a_rPicture, oCTString<char>& a_rOut)
{
    if (!a_rDesc.m_sName.IsEmpty())
    {
        a_rOut.Append(a_rDesc.m_sName);
        return;
    }
    const oCString& rsPath = a_rPicture.GetPath();
    if (!rsPath.IsEmpty())
    {
        // Either slash separates folders, and pName ends just after the last one:
        // "ui\icons/coin.dds" gives "coin.dds". A path without a slash is used whole.
        const char* pText = rsPath.GetText();
        const char* pName = pText;
        for (const char* p = pText; *p; ++p)
            if (*p == '\\' || *p == '/')
                pName = p + 1;
        a_rOut.Append(oCString(pName));
        return;
    }
    // The qualified call bypasses virtual dispatch. A plain AppendLabel would return to the
    // picture's override, which calls this function again without end.
    a_rDesc.oISerializable::AppendLabel(a_rOut);
}
} // namespace

// --- Still picture ----------------------------------------------------------------------

bool oC2dPictureDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    // Writing takes the current version, so the tests below let through each member; reading takes
    // the stream's version and leaves members it lacks as they were. The order of the calls is the
    // stream's layout and must not change.
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rPicture.Serialize(s))
        return false;
    if (uVersion >= 1 && !oSerializeColor(s, m_oTint))
        return false;
    if (uVersion >= 2 && !s.SerializeBool(&m_bReceivesPointer, nullptr))
        return false;
    if (uVersion >= 3 && !oSerializeFloatRect(s, m_oSourceRect))
        return false;
    // The stored ratio is read to keep the stream in step, but UpdateAspectRatio replaces it with
    // one taken from the resolved texture.
    if (uVersion >= 4 && !s.SerializeFloat(&m_fAspectRatio, nullptr))
        return false;
    if (!bWriting)
    {
        // The description may already hold a texture from before this read. Releasing it first
        // makes Resolve start from the path just read.
        m_rPicture.ReleaseResource();
        if (!m_rPicture.IsEmpty())
            m_rPicture.Resolve();
        UpdateAspectRatio();
        if (uVersion < 5)
            m_bStored1 = false;
    }
    if (uVersion >= 5 && (!s.SerializeBool(&m_bStored1, nullptr) || !s.SerializeBool(&m_bStored2, nullptr) ||
                          !s.SerializeBool(&m_bStored3, nullptr)))
        return false;
    return true;
}

// Caches width over height of the whole texture; the source rectangle plays no part. 256 x 128
// gives 2, and no usable texture gives 1. It must follow Resolve, since it looks at the resource
// and does not fetch it.
void oC2dPictureDesc::UpdateAspectRatio()
{
    const oCTexture* pTexture = m_rPicture.GetResource();
    m_fAspectRatio = UsableTexture(pTexture) ? float(pTexture->GetWidth()) / float(pTexture->GetHeight()) : 1.0f;
}

void oC2dPictureDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    AppendPictureLabel(*this, m_rPicture, a_rOut);
}

void oC2dPictureDesc::Load()
{
    oC2dElementDesc::Load();
    if (!m_rPicture.IsEmpty())
        m_rPicture.Resolve();
}

// Only the resource is let go. The reference keeps its path, which is what lets a later Load
// resolve it again.
void oC2dPictureDesc::Unload()
{
    oC2dElementDesc::Unload();
    m_rPicture.ReleaseResource();
}

oCUIWindow* oC2dPictureDesc::CreateWindow(oCUIWindow* a_pParent)
{
    oCUIPicture* pPicture = nullptr;
    oCTexture* pTexture = m_rPicture.IsEmpty() ? nullptr : m_rPicture.GetResource();
    if (m_rPicture.IsEmpty() || !pTexture)
    {
        // An element without a texture still needs a window, because no window would mean none for
        // its children either. Tint and source rectangle are left at the window's defaults here.
        pPicture = new oCUIPicture();
        if (a_pParent)
            a_pParent->AddChild(pPicture);
        pPicture->m_uFlags &= ~oCUIWindow::FlagClipChildren;
    }
    else
    {
        // With a parent, AddPicture both creates the window and links it; without one the caller
        // receives a loose window. SetTexture then runs for either case.
        pPicture = a_pParent ? a_pParent->AddPicture(pTexture) : new oCUIPicture();
        pPicture->SetTexture(pTexture);
        const std::int32_t iW = pTexture->GetWidth(), iH = pTexture->GetHeight();
        // Stored fractions become texels of this texture. Position and size are cut separately: at
        // a width of 100, a left of 0.255 and a width of 0.5 give 25 and 50.
        pPicture->SetPixelRect(float(TexelsOf(iW, m_oSourceRect.m_v2TopLeft.m_fX)),
                               float(TexelsOf(iH, m_oSourceRect.m_v2TopLeft.m_fY)),
                               float(TexelsOf(iW, m_oSourceRect.m_v2Size.m_fX)),
                               float(TexelsOf(iH, m_oSourceRect.m_v2Size.m_fY)), pTexture);
        pPicture->m_oTint = m_oTint;
        pPicture->m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagFocusOnClick);
    }
    // Applies with or without a texture. The preview uses the negative angle because its vertical
    // axis is flipped.
    pPicture->m_fAngle = m_fRotation;
    pPicture->SetTakesMouse(m_bReceivesPointer);
    return pPicture;
}

// --- Sprite-sheet picture ------------------------------------------------------------------

std::uint32_t oC2dAnimPictureDesc::LastFrame() const
{
    // The product is formed in 64 bits, where two 32-bit factors cannot overflow, and the result
    // is capped to 32 bits. A 4 x 3 sheet gives 11. Zero cells would wrap to the largest frame
    // number, so Ui_SetGridSize raises zero sides to 1.
    const std::uint64_t uCells = std::uint64_t(m_uColumns) * m_uRows;
    return uCells - 1 > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(uCells - 1);
}

void oC2dAnimPictureDesc::Ui_SetGridSize(std::uint32_t a_uColumns, std::uint32_t a_uRows)
{
    m_uColumns = a_uColumns ? a_uColumns : 1;
    m_uRows = a_uRows ? a_uRows : 1;
    // Setting the unchanged end again pulls the frame range into the new sheet: going from 4 x 4
    // to 2 x 2 cuts an end of 15 to 3, and start and loop start follow.
    Ui_SetEndFrame(m_uEndFrame);
}

// Keeps start <= loop start <= end <= last cell by moving the other two when the end drops. With
// start 2, loop start 6 and end 10, a new end of 4 leaves 2, 4 and 4.
void oC2dAnimPictureDesc::Ui_SetEndFrame(std::uint32_t a_uFrame)
{
    const std::uint32_t uLast = LastFrame();
    m_uEndFrame = a_uFrame < uLast ? a_uFrame : uLast;
    // The start is corrected before the loop start, which is then bounded by the corrected value
    // on both sides.
    if (m_uStartFrame > m_uEndFrame)
        m_uStartFrame = m_uEndFrame;
    if (m_uStartLoopFrame < m_uStartFrame)
        m_uStartLoopFrame = m_uStartFrame;
    if (m_uStartLoopFrame > m_uEndFrame)
        m_uStartLoopFrame = m_uEndFrame;
}

// The end frame wins over a later start, and the loop start is pushed along when the start passes
// it. With loop start 5 and end 9, a start of 7 gives loop start 7, while a start of 3 leaves it
// at 5.
void oC2dAnimPictureDesc::Ui_SetStartFrame(std::uint32_t a_uFrame)
{
    m_uStartFrame = a_uFrame < m_uEndFrame ? a_uFrame : m_uEndFrame;
    if (m_uStartFrame < m_uStartLoopFrame)
        m_uStartLoopFrame = m_uStartLoopFrame < m_uEndFrame ? m_uStartLoopFrame : m_uEndFrame;
    else
        m_uStartLoopFrame = m_uStartFrame;
}

// Holds the loop start between start and end; a frame at or before the start becomes the start
// itself.
void oC2dAnimPictureDesc::Ui_SetStartLoopFrame(std::uint32_t a_uFrame)
{
    if (m_uStartFrame < a_uFrame)
        m_uStartLoopFrame = a_uFrame < m_uEndFrame ? a_uFrame : m_uEndFrame;
    else
        m_uStartLoopFrame = m_uStartFrame;
}

// A frame beyond the end falls back to the loop start instead of the end: with loop start 2 and
// end 7, 9 gives 2. Frames before the start are accepted, so the preview can show them.
void oC2dAnimPictureDesc::Ui_SetDebugFrame(std::uint32_t a_uFrame)
{
    m_uDebugFrame = a_uFrame > m_uEndFrame ? m_uStartLoopFrame : a_uFrame;
}

bool oC2dAnimPictureDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    // The numbers pass through locals so that one sequence of calls serves both directions, and
    // values read can go through the limiting setters. A failed read leaves these members
    // untouched, though the picture, colour and flags are read in place.
    std::uint32_t uColumns = m_uColumns, uRows = m_uRows, uDebug = m_uDebugFrame, uStart = m_uStartFrame,
                  uLoop = m_uStartLoopFrame, uEnd = m_uEndFrame;
    float fFps = m_fFps;
    if (!m_rPicture.Serialize(s) || !s.SerializeUInt32(&uColumns, nullptr) || !s.SerializeUInt32(&uRows, nullptr) ||
        !oSerializeColor(s, m_cColor) || !s.SerializeBool(&m_bReceiveMouseEvents, nullptr))
        return false;
    // Position in the stream does not follow version order: the flag added in version 3 precedes
    // the debug frame added in version 2.
    if (uVersion >= 3 && !s.SerializeBool(&m_bRestartOnGlobalVisibility, nullptr))
        return false;
    if (uVersion >= 2 && !s.SerializeUInt32(&uDebug, nullptr))
        return false;
    if (!s.SerializeUInt32(&uStart, nullptr))
        return false;
    if (uVersion >= 1)
    {
        if (!s.SerializeUInt32(&uLoop, nullptr))
            return false;
    }
    else if (!bWriting)
        uLoop = uStart;
    if (!s.SerializeUInt32(&uEnd, nullptr) || !s.SerializeFloat(&fFps, nullptr))
        return false;
    if (!bWriting)
    {
        // What a file stores is held to the sheet it names.
        m_uStartFrame = m_uStartLoopFrame = m_uEndFrame = 0;
        // The order matters, as each setter limits its value by those set before it: the grid
        // bounds the end, the end bounds the start, and both bound the loop start. The zeroes
        // above remove the influence of old values. A 4 x 2 sheet stored with start 3, loop start
        // 9 and end 20 becomes 3, 7 and 7. Setting the start before the end would cut it to 0.
        Ui_SetGridSize(uColumns, uRows);
        Ui_SetEndFrame(uEnd);
        Ui_SetStartFrame(uStart);
        Ui_SetStartLoopFrame(uLoop);
        Ui_SetDebugFrame(uDebug);
        SetFps(fFps);
        m_rPicture.ReleaseResource();
        if (!m_rPicture.IsEmpty())
            m_rPicture.Resolve();
    }
    return true;
}

void oC2dAnimPictureDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    AppendPictureLabel(*this, m_rPicture, a_rOut);
}

void oC2dAnimPictureDesc::Load()
{
    oC2dElementDesc::Load();
    if (!m_rPicture.IsEmpty())
        m_rPicture.Resolve();
}

void oC2dAnimPictureDesc::Unload()
{
    oC2dElementDesc::Unload();
    m_rPicture.ReleaseResource();
}

float oC2dAnimPictureDesc::GetAspectRatio() const
{
    const oCTexture* pTexture = m_rPicture.GetResource();
    if (!UsableTexture(pTexture))
        return 1.0f;
    // Ratio of one cell, not of the sheet: 512 x 256 in 4 columns and 2 rows has cells of 128 x
    // 128, and 2 x 2 / 4 gives 1. The leading double keeps the whole expression in floating point.
    return float(double(pTexture->GetWidth()) / pTexture->GetHeight() * m_uRows / m_uColumns);
}

oCUIWindow* oC2dAnimPictureDesc::CreateWindow(oCUIWindow* a_pParent)
{
    oCTexture* pTexture = m_rPicture.IsEmpty() ? nullptr : m_rPicture.GetResource();
    if (!pTexture)
    {
        // A layout window stands in for the animation, so children still get a parent. Angle and
        // mouse handling are set as for the real picture.
        auto* pPlaceholder = new oCUILayoutWindow();
        pPlaceholder->SetLayouter(&oGetUILayouters().m_oVertFlow);
        if (a_pParent)
            a_pParent->AddChild(pPlaceholder);
        pPlaceholder->m_uFlags &= ~oCUIWindow::FlagClipChildren;
        pPlaceholder->m_fAngle = m_fRotation;
        pPlaceholder->SetTakesMouse(m_bReceiveMouseEvents);
        return pPlaceholder;
    }
    auto* pPicture = new oCUIAnimPicture();
    if (a_pParent)
        a_pParent->AddChild(pPicture);
    pPicture->m_oTint = m_cColor;
    pPicture->m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagFocusOnClick);
    pPicture->m_fAngle = m_fRotation;
    pPicture->SetTakesMouse(m_bReceiveMouseEvents);
    pPicture->m_bRestartOnGlobalVisibility = m_bRestartOnGlobalVisibility;
    // The window counts cells in signed integers, so larger unsigned values are capped rather than
    // turning negative.
    pPicture->m_iColumns = std::int32_t(m_uColumns > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_uColumns);
    pPicture->m_iRows = std::int32_t(m_uRows > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_uRows);
    pPicture->m_pTexture = pTexture;
    pPicture->m_uStartFrame = m_uStartFrame;
    pPicture->m_uLoopStartFrame = m_uStartLoopFrame;
    pPicture->m_uEndFrame = m_uEndFrame;
    pPicture->m_fFramesPerSecond = m_fFps;
    // Comes last, once the texture, grid, frame range and speed it plays with are in place.
    pPicture->Play();
    return pPicture;
}

// --- Nine-slice picture -------------------------------------------------------------------

const oCUISplitPictureStyle& oCUISplitPictureDesc::GetSplitStyle() const
{
    // A style found by GetStyle takes precedence over the one stored in the element. The cast is
    // unchecked, so GetStyle must return nothing but oCUISplitPictureStyle or a class derived from
    // it. The reference belongs to the style or to this description, not to the caller.
    if (oI2dElementStyle* pStyle = GetStyle())
        return *static_cast<const oCUISplitPictureStyle*>(pStyle);
    return m_oLocalStyle;
}

bool oCUISplitPictureDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    // From version 3 the style is stored as one object. Versions 3 and 4 also have the style name
    // here; later ones do not, and the name is never written at this point.
    if (uVersion >= 3)
    {
        if (!s.SerializeObject(&m_oLocalStyle, nullptr))
            return false;
        if (!bWriting && uVersion < 5 && !s.SerializeString(&m_sStyleName, nullptr))
            return false;
        // The float has no member behind it: it is written as 0 and dropped when read, but must
        // stay for the stream to keep its layout.
        float fUnused = 0.0f;
        return s.SerializeFloat(&fUnused, nullptr);
    }
    // Before the style existed its values were stored here.
    oCUISplitPictureStyle& rStyle = m_oLocalStyle;
    if (uVersion >= 1 && !rStyle.m_rTexture.Serialize(s))
        return false;
    if (uVersion >= 2 && (!s.SerializeInt32(&rStyle.m_iBorderX, nullptr) || !s.SerializeInt32(&rStyle.m_iBorderY, nullptr)))
        return false;
    // The older layout has a float without a member as well, here between the borders and the
    // screen border values.
    float fDropped = 0.0f;
    if (!s.SerializeFloat(&fDropped, nullptr) || !s.SerializeBool(&rStyle.m_oScreenBorder.m_bEnabled, nullptr) ||
        !s.SerializeBool(&rStyle.m_oScreenBorder.m_bRelativeToScreenHeight, nullptr) ||
        !s.SerializeFloat(&rStyle.m_oScreenBorder.m_fX, nullptr) || !s.SerializeFloat(&rStyle.m_oScreenBorder.m_fY, nullptr))
        return false;
    rStyle.m_rTexture.ReleaseResource();
    rStyle.AcquireResources();
    return true;
}

// Acquires only the element's own style. A style found by GetStyle is not touched, and Unload
// releases the same one before the base part runs.
void oCUISplitPictureDesc::Load()
{
    oC2dElementDesc::Load();
    m_oLocalStyle.AcquireResources();
}

void oCUISplitPictureDesc::Unload()
{
    m_oLocalStyle.ReleaseResources();
    oC2dElementDesc::Unload();
}

oCUIWindow* oCUISplitPictureDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pPicture = new oCUISplitPicture();
    if (a_pParent)
        a_pParent->AddChild(pPicture);
    // The frame does not take the mouse; the two other kinds leave that to a stored flag.
    pPicture->m_uFlags &= ~oCUIWindow::FlagTakesMouse;
    const oCUISplitPictureStyle& rStyle = GetSplitStyle();
    oCTexture* pTexture = rStyle.GetTexture();
    if (!pTexture)
        return pPicture;
    pPicture->m_pTexture = pTexture;
    // The inner edges are texel positions in the texture, and the borders are measured from both
    // sides: a width of 64 with a border of 12 gives left 12 and right 52.
    pPicture->m_iInnerLeft = rStyle.m_iBorderX;
    pPicture->m_iInnerTop = rStyle.m_iBorderY;
    pPicture->m_iInnerRight = std::int32_t(std::int64_t(pTexture->GetWidth()) - rStyle.m_iBorderX < INT32_MIN
                                               ? INT32_MIN
                                               : std::int64_t(pTexture->GetWidth()) - rStyle.m_iBorderX);
    pPicture->m_iInnerBottom = std::int32_t(std::int64_t(pTexture->GetHeight()) - rStyle.m_iBorderY < INT32_MIN
                                                ? INT32_MIN
                                                : std::int64_t(pTexture->GetHeight()) - rStyle.m_iBorderY);
    pPicture->m_uTilesAcross = rStyle.m_uTilesX;
    pPicture->m_uTilesDown = rStyle.m_uTilesY;
    pPicture->m_oColor = rStyle.m_oColor;
    return pPicture;
}

void oCUISplitPictureDesc::ApplyRect(const oCIntRect& a_rScreen)
{
    // The base comes first because the corner sizes below may depend on the window's width and
    // height.
    oC2dElementDesc::ApplyRect(a_rScreen);
    // The window may be missing or of another kind, in which case only the base placement applies.
    auto* pPicture = dynamic_cast<oCUISplitPicture*>(GetWindow());
    if (!pPicture)
        return;
    const oSUIScreenBorder& rCorner = GetSplitStyle().m_oScreenBorder;
    // Relative to the screen height, both directions use the same length, so equal fractions give
    // square corners: 0.05 of 1080 is 54 each way. Otherwise a 400 x 100 window with 0.1 and 0.25
    // gets corners of 40 x 25.
    const double dW = rCorner.m_bRelativeToScreenHeight ? a_rScreen.m_i2Size.m_iY : pPicture->m_iWidth;
    const double dH = rCorner.m_bRelativeToScreenHeight ? a_rScreen.m_i2Size.m_iY : pPicture->m_iHeight;
    pPicture->m_iBorderWidth = oElementRound(double(rCorner.m_fX) * dW);
    pPicture->m_iBorderHeight = oElementRound(double(rCorner.m_fY) * dH);
}

// --- Editor previews --------------------------------------------------------------------

namespace
{
// Tiles of one direction: the given count, or, for 0, the centre length over
// the corner length over the tile's texture ratio, rounded with a half down.
std::uint32_t NineSliceTiles(std::uint32_t a_uCount, double a_dCentre, double a_dCorner, double a_dInset)
{
    double dTiles = a_uCount;
    if (a_uCount == 0)
    {
        // No corner, no inset, or an inset that leaves no middle texels:
        // there is nothing to derive a count from.
        const double dRatio = (1.0 - 2.0 * a_dInset) / a_dInset;
        // The negated comparisons also reject not a number. A zero inset makes the ratio above
        // infinite, which the inset test catches; an inset of 0.5 makes it 0.
        if (!(a_dCorner > 0.0) || !(a_dInset > 0.0) || !(dRatio > 0.0))
            return 1;
        // Chosen so that the middle texels appear at about the scale of the corners. A centre of
        // 300 with corners of 50 is 6 corners long; an inset of 0.25 makes the middle texels twice
        // the corner's, so 3 tiles fit. A result of 2.5 gives 2.
        dTiles = (a_dCentre / a_dCorner) / dRatio;
        const double dFloor = std::floor(dTiles);
        dTiles = dTiles - dFloor > 0.5 ? dFloor + 1.0 : dFloor;
    }
    // At least one tile, also for a negative or undefined length, because the caller divides by
    // the count.
    if (!(dTiles >= 2.0))
        return 1;
    return dTiles > MaxNineSliceTiles ? MaxNineSliceTiles : std::uint32_t(dTiles);
}

// Widens the pixel rectangle to double once, so the divisions into tiles keep their fractions.
struct oSPreviewRect
{
    double m_dX, m_dY, m_dW, m_dH;
    explicit oSPreviewRect(const oCIntRect& a_rRect)
        : m_dX(a_rRect.m_i2TopLeft.m_iX), m_dY(a_rRect.m_i2TopLeft.m_iY), m_dW(a_rRect.m_i2Size.m_iX),
          m_dH(a_rRect.m_i2Size.m_iY)
    {
    }
};
} // namespace

// Appends to a_rvCells without clearing it: four corners, then centre, top, bottom, left and right
// tiles. For 3 x 2 tiles that is 4 + 6 + 3 + 3 + 2 + 2 = 20 cells. a_dA and a_dB are the corner's
// width and height in pixels, a_fU and a_fV its share of the texture.
void oPreviewNineSlice(double a_dX, double a_dY, double a_dWidth, double a_dHeight, double a_dA, double a_dB,
                       float a_fU, float a_fV, std::uint32_t a_uTilesAcross, std::uint32_t a_uTilesDown,
                       oCTVector<oSNineSliceCell>& a_rvCells)
{
    const double x = a_dX, y = a_dY, w = a_dWidth, h = a_dHeight, A = a_dA, B = a_dB;
    const float u = a_fU, v = a_fV;
    a_rvCells.Add({x, y, A, B, 0.0f, 0.0f, u, v});
    a_rvCells.Add({x + w - A, y, A, B, 1.0f - u, 0.0f, 1.0f, v});
    a_rvCells.Add({x, y + h - B, A, B, 0.0f, 1.0f - v, u, 1.0f});
    a_rvCells.Add({x + w - A, y + h - B, A, B, 1.0f - u, 1.0f - v, 1.0f, 1.0f});
    const double dCW = w - 2.0 * A, dCH = h - 2.0 * B;
    const std::uint32_t uU = NineSliceTiles(a_uTilesAcross, dCW, A, u);
    const std::uint32_t uV = NineSliceTiles(a_uTilesDown, dCH, B, v);
    // The tiles stretch to fill the centre exactly, so no partial tile is needed: a width of 200
    // with corners of 20 leaves 160, and 4 tiles are 40 wide each.
    const double dTW = dCW / uU, dTH = dCH / uV;
    // Each centre tile shows the same middle part of the texture. The edge loops below repeat in
    // one direction only and keep the corner's thickness in the other.
    for (std::uint32_t j = 0; j < uV; ++j)
        for (std::uint32_t i = 0; i < uU; ++i)
            a_rvCells.Add({x + A + i * dTW, y + B + j * dTH, dTW, dTH, u, v, 1.0f - u, 1.0f - v});
    for (std::uint32_t i = 0; i < uU; ++i)
        a_rvCells.Add({x + A + i * dTW, y, dTW, B, u, 0.0f, 1.0f - u, v});
    for (std::uint32_t i = 0; i < uU; ++i)
        a_rvCells.Add({x + A + i * dTW, y + h - B, dTW, B, u, 1.0f - v, 1.0f - u, 1.0f});
    for (std::uint32_t j = 0; j < uV; ++j)
        a_rvCells.Add({x, y + B + j * dTH, A, dTH, 0.0f, v, u, 1.0f - v});
    for (std::uint32_t j = 0; j < uV; ++j)
        a_rvCells.Add({x + w - A, y + B + j * dTH, A, dTH, 1.0f - u, v, 1.0f, 1.0f - v});
}

void oC2dPictureDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float,
                                  oCImRenderer& a_rDrawer, float) const
{
    oCTexture* pTexture = m_rPicture.IsEmpty() ? nullptr : m_rPicture.GetResource();
    if (!pTexture)
        return;
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    const oSPreviewRect r(oRect);
    const oCFloatRect& s = m_oSourceRect;
    // The source rectangle is passed as fractions, with the far edge as position plus size: 0.25
    // and 0.5 show 0.25 to 0.75. Unlike the window, the preview does not cut to whole texels.
    DrawPreviewQuad(a_rDrawer, PreviewState(oRect, m_oTint), pTexture, r.m_dX, r.m_dY, r.m_dW, r.m_dH,
                    s.m_v2TopLeft.m_fX, s.m_v2TopLeft.m_fY, s.m_v2TopLeft.m_fX + s.m_v2Size.m_fX,
                    s.m_v2TopLeft.m_fY + s.m_v2Size.m_fY);
}

void oC2dAnimPictureDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float,
                                      oCImRenderer& a_rDrawer, float) const
{
    oCTexture* pTexture = m_rPicture.IsEmpty() ? nullptr : m_rPicture.GetResource();
    // The zero tests protect the remainder and the divisions below.
    if (!UsableTexture(pTexture) || m_uColumns == 0 || m_uRows == 0)
        return;
    // Cells are numbered along a row, then down. In a sheet of 4 columns and 2 rows, frame 6 is
    // column 2 of row 1 and shows u from 0.5 to 0.75 and v from 0.5 to 1.
    const std::uint32_t uColumn = m_uDebugFrame % m_uColumns;
    const std::uint32_t uRow = m_uDebugFrame / m_uColumns;
    const double dCellU = 1.0 / m_uColumns, dCellV = 1.0 / m_uRows;
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    const oSPreviewRect r(oRect);
    DrawPreviewQuad(a_rDrawer, PreviewState(oRect, m_cColor), pTexture, r.m_dX, r.m_dY, r.m_dW, r.m_dH,
                    float(uColumn * dCellU), float(uRow * dCellV), float((uColumn + 1.0) * dCellU),
                    float((uRow + 1.0) * dCellV));
}

void oCUISplitPictureDesc::DrawPreview(const oCIntRect& a_rScreen, const oCIntRect& a_rParent, float,
                                       oCImRenderer& a_rDrawer, float) const
{
    const oCUISplitPictureStyle& rStyle = GetSplitStyle();
    oCTexture* pTexture = rStyle.GetTexture();
    if (!UsableTexture(pTexture))
        return;
    const oCIntRect oRect = PreviewRect(a_rScreen, a_rParent);
    const oSPreviewRect r(oRect);
    const oSUIScreenBorder& rCorner = rStyle.m_oScreenBorder;
    // Same corner rule as ApplyRect, measured on the preview rectangle because no window is
    // involved; a change to one has to be made in the other.
    const double dRW = rCorner.m_bRelativeToScreenHeight ? a_rScreen.m_i2Size.m_iY : r.m_dW;
    const double dRH = rCorner.m_bRelativeToScreenHeight ? a_rScreen.m_i2Size.m_iY : r.m_dH;
    const double dA = oElementRound(double(rCorner.m_fX) * dRW);
    const double dB = oElementRound(double(rCorner.m_fY) * dRH);
    // Texel borders become fractions of the texture, 16 of 64 giving 0.25. These choose what a
    // corner shows, while dA and dB set how large it is drawn.
    const float fU = float(double(rStyle.m_iBorderX) / pTexture->GetWidth());
    const float fV = float(double(rStyle.m_iBorderY) / pTexture->GetHeight());
    oCTVector<oSNineSliceCell> vCells;
    oPreviewNineSlice(r.m_dX, r.m_dY, r.m_dW, r.m_dH, dA, dB, fU, fV, rStyle.m_uTilesX, rStyle.m_uTilesY, vCells);
    // One state serves the whole frame, so the cells turn together about the element's centre. A
    // state made from each cell's own rectangle would turn every piece about itself and break the
    // frame apart.
    const oSImDrawState oState = PreviewState(oRect, rStyle.m_oColor);
    for (const oSNineSliceCell& c : vCells)
        DrawPreviewQuad(a_rDrawer, oState, pTexture, c.m_dX, c.m_dY, c.m_dWidth, c.m_dHeight, c.m_fU0, c.m_fV0, c.m_fU1,
                        c.m_fV1);
}
