/*
 * Shows text, pictures and black bars during a cinematic as windows under the cinematic's UI root,
 * which exist only between a bloc's start and its stop. For a text or a picture, the shared 2D
 * element does the work: Start has the derived class create the window, Update sets its opacity
 * from the local time and lays it out again, and Stop closes it. Setters called while the window
 * is up either lay it out again or rebuild it, depending on whether its natural size is needed.
 * The black bars follow the same cycle on their own, with a pair of windows and a static count of
 * the pairs shown. Loading goes by the stored minor version, and fields a stored version lacks
 * keep the values the object already has, except where old positions are converted.
 */
#include "Engine/Cinematics/Blocs/oScreenCineBlocs.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

oMETA_CLASS_DEFINE_ABSTRACT(oICineBloc2dElement, oICineBloc2dElement::ClassId, oICineBloc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBloc2dText, oCCineBloc2dText::ClassId, oICineBloc2dElement, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBloc2dPicture, oCCineBloc2dPicture::ClassId, oICineBloc2dElement,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocBlackBars, oCCineBlocBlackBars::ClassId, oICineBloc, oEMetaRoute::Virtual)

namespace
{
// Pixels from a float of any value (a file's ratio or position): truncated
// toward zero, limited to the 32-bit range, 0 for a value that is no number.
std::int32_t ToPixels(double a_dValue)
{
    // Only a NaN differs from itself. It has to go first, since it would fail both range tests
    // below and reach the cast, which is undefined for it.
    if (!(a_dValue == a_dValue))
        return 0;
    if (a_dValue >= 2147483647.0)
        return INT32_MAX;
    if (a_dValue <= -2147483648.0)
        return INT32_MIN;
    return std::int32_t(a_dValue);
}

// Brings a sum worked out in 64 bits back to the 32-bit range, so that extreme sizes and positions
// stick at the limit instead of wrapping.
std::int32_t ClampPixels(std::int64_t a_iValue)
{
    return std::int32_t(std::clamp<std::int64_t>(a_iValue, INT32_MIN, INT32_MAX));
}

float Opacity01(float a_fValue)
{
    // A NaN fails the first comparison and gives 0, as does negative infinity, so the fade
    // formulas may divide by a zero duration and still end in a valid opacity.
    return a_fValue > 0.0f ? (a_fValue < 1.0f ? a_fValue : 1.0f) : 0.0f;
}

// Four floats in the order red, green, blue, alpha. The chain stops at the first failure, which
// leaves the later channels as they were.
bool SerializeColor(oISerializer& a_rSerializer, oCColor& a_rColor)
{
    return a_rSerializer.SerializeFloat(&a_rColor.m_fR, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rColor.m_fB, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fA, nullptr);
}

void CloseWindow(oCUIWindow*& a_rpWindow)
{
    if (a_rpWindow == nullptr)
        return;
    // The caller's pointer is cleared before the window is closed, so code that runs during the
    // closing finds no window and cannot close it a second time.
    oCUIWindow* pWindow = a_rpWindow;
    a_rpWindow = nullptr;
    pWindow->CloseAndDelete();
}

// Null without a cinematic or without a root window; both Start methods then show nothing.
oCUIWindow* UiRoot(const oCCinematic* a_pCinematic)
{
    return a_pCinematic != nullptr ? a_pCinematic->GetUiRootWindow() : nullptr;
}
} // namespace

// Makes a window the first child of its parent. With children A, B, W and W to send back, bringing
// A forward gives B, W, A, and bringing B forward then gives W, A, B. Nothing happens for null,
// for a window without parent, for an only child or for one that is already first.
void oSendUiWindowToBack(oCUIWindow* a_pWindow)
{
    oCUIWindow* pParent = a_pWindow != nullptr ? a_pWindow->GetParent() : nullptr;
    if (pParent == nullptr || pParent->GetChildCount() < 2 || pParent->GetFirstChild() == a_pWindow)
        return;
    // Every other child brought to the front in turn keeps their order and
    // leaves this one first. Relinking calls no handler.
    std::vector<oCUIWindow*> vpOthers;
    // The others are gathered first because BringToFront relinks the very list the loop would be
    // walking.
    vpOthers.reserve(pParent->GetChildCount());
    for (oCUIWindow* pChild : pParent->GetChildren())
        if (pChild != a_pWindow)
            vpOthers.push_back(pChild);
    for (oCUIWindow* pChild : vpOthers)
        pChild->BringToFront();
}

// --- 2D element -----------------------------------------------------------------

void oICineBloc2dElement::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d cinematic bloc"));
    a_pClass->SetVersion(1, VersionMinor);
}

oICineBloc2dElement::oICineBloc2dElement(const oICineBloc2dElement& a_rOther)
    : oICineBloc(a_rOther), m_fPosX(a_rOther.m_fPosX), m_fPosY(a_rOther.m_fPosY),
      m_fWidthRatio(a_rOther.m_fWidthRatio), m_fHeightRatio(a_rOther.m_fHeightRatio),
      m_fDuration(a_rOther.m_fDuration), m_fFadeDuration(a_rOther.m_fFadeDuration), m_eAnchorX(a_rOther.m_eAnchorX),
      m_eAnchorY(a_rOther.m_eAnchorY), m_eAlignX(a_rOther.m_eAlignX), m_eAlignY(a_rOther.m_eAlignY),
      m_bKeepInside(a_rOther.m_bKeepInside)
{
    // A copy begins stopped, whatever the source was doing. The source's window is left out of the
    // list above, since each bloc closes its own and a shared one would be closed twice.
    m_bRunning = false;
}

oICineBloc2dElement::~oICineBloc2dElement()
{
    // Covers a bloc destroyed while running, whose window would otherwise stay under the UI root.
    DestroyElement();
}

// Stored order: the base bloc, position, duration and fade duration; from 1.1 the two size ratios,
// the anchors and the alignments; from 1.2 the keep-inside flag. The order is the file format, so
// a new field belongs at the end behind a higher minor version.
bool oICineBloc2dElement::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint16_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oICineBloc::Serialize(s) || !s.SerializeFloat(&m_fPosX, nullptr) || !s.SerializeFloat(&m_fPosY, nullptr) ||
        !s.SerializeFloat(&m_fDuration, nullptr) || !s.SerializeFloat(&m_fFadeDuration, nullptr))
        return false;
    if (uMinor == 0)
    {
        // The position was the element's centre.
        m_fPosX -= 0.5f;
        // With anchor and alignment both 1, the layout adds half the parent back and takes off
        // half the element. A stored 0.7 becomes 0.2, and 0.2 + 0.5 puts the element's centre at
        // 70 % of the parent again.
        m_fPosY -= 0.5f;
        m_eAnchorX = m_eAnchorY = m_eAlignX = m_eAlignY = 1;
        return true;
    }
    if (!s.SerializeFloat(&m_fWidthRatio, nullptr) || !s.SerializeFloat(&m_fHeightRatio, nullptr) ||
        !s.SerializeUInt32(&m_eAnchorX, nullptr) || !s.SerializeUInt32(&m_eAnchorY, nullptr) ||
        !s.SerializeUInt32(&m_eAlignX, nullptr) || !s.SerializeUInt32(&m_eAlignY, nullptr))
        return false;
    return uMinor < 2 || s.SerializeBool(&m_bKeepInside, nullptr);
}

bool oICineBloc2dElement::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oICineBloc::FixupClassName(a_rContext))
        return true;
    // The alias is tried only for the old name at exactly version 1.0, after the base class has
    // had its chance to match.
    if (a_rContext.m_sStoredName.EqualsCStr("oCCineBloc2dElement") && a_rContext.m_oStoredVersion.m_uMajor == 1 &&
        a_rContext.m_oStoredVersion.m_uMinor == 0)
        return oSClassAlias{"oCCineBloc2dElement", "oICineBloc2dElement"}.Match(a_rContext);
    return false;
}

// Turns an anchor or alignment code into a share of the size: 0 gives 0, 1 gives 0.5, and any
// other value, including an unexpected one from a file, gives 1.
float oICineBloc2dElement::AlignFraction(std::uint32_t a_uCode)
{
    return a_uCode == 0 ? 0.0f : a_uCode == 1 ? 0.5f : 1.0f;
}

// Fades in over the first f seconds and out over the last f. With D = 5 and f = 1, t = 0.25 gives
// 0.25, t = 2 gives 1 and t = 4.5 gives 0.5.
float oICineBloc2dElement::GetOpacity(float a_fLocalTime) const
{
    const float t = a_fLocalTime, D = m_fDuration, f = m_fFadeDuration;
    // The fade out is tested first and so wins where the two overlap: with D = 1 and f = 0.8, t =
    // 0.5 gives 1 - 0.3 / 0.8 = 0.625. With f = 0 this branch is reached only past the end, where
    // the quotient is infinite and the result 0.
    if (t > D - f)
        return Opacity01(1.0f - (t - (D - f)) / f);
    if (t < f)
        return Opacity01(1.0f - (f - t) / f);
    return 1.0f;
}

void oICineBloc2dElement::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // A bloc started again without a stop would otherwise lose its pointer to the first window and
    // leave it on screen.
    DestroyElement();
    oCUIWindow* pParent = UiRoot(m_pCinematic);
    if (pParent == nullptr)
        return;
    m_pElement = CreateElement(pParent);
    if (m_pElement == nullptr)
        return;
    m_pElement->SetAlpha(1.0f);
    LayoutElement();
}

void oICineBloc2dElement::Update(const oSCineBlocTime& a_rTime)
{
    if (m_pElement == nullptr)
        return;
    m_pElement->SetAlpha(GetOpacity(a_rTime.m_fLocalTime));
    // Repeated at every update so that the element follows a parent whose size changes while the
    // bloc runs.
    LayoutElement();
}

void oICineBloc2dElement::Stop(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Stop(a_rTime);
    DestroyElement();
}

void oICineBloc2dElement::DestroyElement()
{
    CloseWindow(m_pElement);
}

void oICineBloc2dElement::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    // Without a fade there is no curve to draw. With a duration of 5 and a fade of 1 the points
    // are (0, 0), (1, 1), (4, 1) and (5, 0).
    if (!(m_fFadeDuration > 0.0f))
        return;
    a_rvPoints.Add(oCVec2(0.0f, 0.0f));
    a_rvPoints.Add(oCVec2(m_fFadeDuration, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration - m_fFadeDuration, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 0.0f));
}

// Sizes the element from the parent, then places it. A ratio of 0 means that side is not set from
// the parent: it follows the other side by the element's aspect, or stays as it is when both
// ratios are 0. A 200 x 100 element with a width ratio of 0.5 in a parent 1000 wide becomes 500 x
// 250. With both ratios set, each side follows its own and the aspect is not kept.
void oICineBloc2dElement::LayoutElement()
{
    oCUIWindow* pElement = m_pElement;
    oCUIWindow* pParent = pElement != nullptr ? pElement->GetParent() : nullptr;
    if (pParent == nullptr)
        return;
    // An element without height has no aspect: the side a ratio would derive
    // from it keeps its own size.
    const bool bAspect = pElement->m_iHeight != 0;
    const double dAspect = bAspect ? double(pElement->m_iWidth) / double(pElement->m_iHeight) : 0.0;
    std::int32_t iWidth = pElement->m_iWidth, iHeight = pElement->m_iHeight;
    if (m_fWidthRatio != 0.0f)
    {
        // The ratios apply to the parent's full size, while the position further down is taken
        // from its size less the spacings.
        iWidth = ToPixels(double(float(pParent->m_iWidth) * m_fWidthRatio));
        if (m_fHeightRatio == 0.0f && bAspect && dAspect != 0.0)
            iHeight = ToPixels(double(iWidth) / dAspect);
    }
    if (m_fHeightRatio != 0.0f)
    {
        iHeight = ToPixels(double(float(pParent->m_iHeight) * m_fHeightRatio));
        if (m_fWidthRatio == 0.0f && bAspect)
            iWidth = ToPixels(double(iHeight) * dAspect);
    }
    if (iWidth != pElement->m_iWidth || iHeight != pElement->m_iHeight)
        pElement->SetSize(iWidth, iHeight);
    // Anchor and position pick a point in the parent, and the alignment picks the point of the
    // element that lands on it. With an inner width of 1000, an element 200 wide, position 0 and
    // both codes 1, x is 500 - 100 = 400. The differences are taken in 64 bits and limited only
    // when the position is set.
    const std::int64_t iInnerWidth = std::int64_t(pParent->m_iWidth) - pParent->m_aiSpacings[oCUIWindow::SideLeft] -
                                     pParent->m_aiSpacings[oCUIWindow::SideRight];
    const std::int64_t iInnerHeight = std::int64_t(pParent->m_iHeight) - pParent->m_aiSpacings[oCUIWindow::SideTop] -
                                      pParent->m_aiSpacings[oCUIWindow::SideBottom];
    // In single precision, as the positions are stored: 70 % of 1000 is 700.
    std::int64_t iX = std::int64_t(ToPixels(float(iInnerWidth) * (m_fPosX + AlignFraction(m_eAnchorX)))) -
                      ToPixels(float(pElement->m_iWidth) * AlignFraction(m_eAlignX));
    const std::int64_t iY = std::int64_t(ToPixels(float(iInnerHeight) * (m_fPosY + AlignFraction(m_eAnchorY)))) -
                            ToPixels(float(pElement->m_iHeight) * AlignFraction(m_eAlignY));
    if (m_bKeepInside && iX < 0)
    {
        // An element reaching past the left edge is first given the chance to shrink its content,
        // then gets the whole inner width from x = 0.
        FitToWidth(pParent->m_iWidth);
        pElement->SetPosition(0, pElement->m_iY);
        pElement->SetWidth(ClampPixels(std::max<std::int64_t>(iInnerWidth, 0)));
        iX = 0;
    }
    pElement->SetPosition(ClampPixels(iX), ClampPixels(iY));
    oCUIWindow::NoteGeometryChanged();
    if (m_bKeepInside)
        pElement->ClampToParent(false);
}

// Replaces the window with a new one at its natural size, under the same parent and at the same
// opacity. The ratio setters need this because the layout starts from the present size: going from
// a ratio of 0.5 back to 0 by layout alone would keep the stretched size.
void oICineBloc2dElement::RebuildElement()
{
    if (m_pElement == nullptr)
        return;
    // Parent and opacity are read before the window is destroyed, since the member is null
    // afterwards.
    oCUIWindow* pParent = m_pElement->GetParent();
    const float fOpacity = m_pElement->m_fAlpha;
    DestroyElement();
    if (pParent == nullptr)
        return;
    m_pElement = CreateElement(pParent);
    if (m_pElement == nullptr)
        return;
    m_pElement->SetAlpha(fOpacity);
    LayoutElement();
}

void oICineBloc2dElement::SetPosition(float a_fX, float a_fY)
{
    m_fPosX = a_fX;
    m_fPosY = a_fY;
    // Moving needs no new window, and without a window the layout returns at once, so the setter
    // also works before the start.
    LayoutElement();
}

void oICineBloc2dElement::SetAnchors(std::uint32_t a_uX, std::uint32_t a_uY)
{
    m_eAnchorX = a_uX;
    m_eAnchorY = a_uY;
    LayoutElement();
}

void oICineBloc2dElement::SetAlignments(std::uint32_t a_uX, std::uint32_t a_uY)
{
    m_eAlignX = a_uX;
    m_eAlignY = a_uY;
    LayoutElement();
}

void oICineBloc2dElement::SetKeepInside(bool a_bKeep)
{
    m_bKeepInside = a_bKeep;
    LayoutElement();
}

void oICineBloc2dElement::SetWidthRatio(float a_fRatio)
{
    m_fWidthRatio = a_fRatio;
    RebuildElement();
}

void oICineBloc2dElement::SetHeightRatio(float a_fRatio)
{
    m_fHeightRatio = a_fRatio;
    RebuildElement();
}

// --- text -----------------------------------------------------------------------

void oCCineBloc2dText::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d text cinematic bloc"));
    a_pClass->SetVersion(1, VersionMinor);
}

// Stored order: the 2D element's fields, the text, its scale and its colour; from 1.1 the
// localized text and the sentence index; from 1.2 the font.
bool oCCineBloc2dText::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint16_t uMinor = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oICineBloc2dElement::Serialize(s) || !s.SerializeString(&m_sText, nullptr) ||
        !s.SerializeFloat(&m_fTextScale, nullptr) || !SerializeColor(s, m_oTextColor))
        return false;
    if (uMinor >= 1 && (!m_rLocalText.Serialize(s) || !s.SerializeUInt32(&m_uSentenceIndex, nullptr)))
        return false;
    return uMinor < 2 || m_rFont.Serialize(s);
}

void oCCineBloc2dText::Register()
{
    oICineBloc::Register();
    if (!m_rLocalText.IsEmpty())
        m_rLocalText.Resolve();
    if (!m_rFont.IsEmpty())
        m_rFont.Resolve();
}

// The localized sentence takes precedence. The bloc's own text is shown when no table is set and
// also when the table's resource is not available.
oSStringRef oCCineBloc2dText::GetShownText() const
{
    const oCLocalText* pTable = m_rLocalText.IsEmpty() ? nullptr : m_rLocalText.GetResource();
    if (pTable != nullptr)
        return pTable->GetSentence(m_uSentenceIndex);
    return oSStringRef(m_sText);
}

void oCCineBloc2dText::AppendLabel(oCTString<char>& a_rOut) const
{
    const oCLocalText* pTable = m_rLocalText.IsEmpty() ? nullptr : m_rLocalText.GetResource();
    // With a table, the label carries the sentence's id rather than the sentence itself.
    if (pTable != nullptr)
        a_rOut.Append(pTable->GetId(m_uSentenceIndex));
    else
        a_rOut.Append(m_sText);
}

oCUIWindow* oCCineBloc2dText::CreateElement(oCUIWindow* a_pParent)
{
    if (a_pParent == nullptr)
        return nullptr;
    const oCString sText(GetShownText());
    // AddLabel sets and measures a text that is not empty.
    oCUILabel* pLabel = a_pParent->AddLabel(sText.GetText(), false);
    // Font and scale are set after AddLabel has measured the text, so the size is out of date
    // until UpdateContentSize runs below.
    if (!m_rFont.IsEmpty() && m_rFont.GetResource() != nullptr)
        pLabel->SetFont(m_rFont.GetResource());
    // A scale from a file can be any value. One that is not finite falls back to 1, and the rest
    // is limited to 0.001 to 1000.
    pLabel->m_fScale = std::isfinite(m_fTextScale) ? std::clamp(m_fTextScale, 0.001f, 1000.0f) : 1.0f;
    pLabel->SetTextColor(m_oTextColor);
    pLabel->SetAlignment(1, 1);
    if (!sText.IsEmpty())
        pLabel->UpdateContentSize();
    return pLabel;
}

// Shrinks the text to a given width, taking the width as proportional to the scale: at scale 2, a
// label 800 wide in a space of 400 gets scale 1. It never enlarges, and m_fTextScale itself is
// left alone, so a rebuilt label begins at the full scale again.
void oCCineBloc2dText::FitToWidth(std::int32_t a_iWidth)
{
    oCUILabel* pLabel = dynamic_cast<oCUILabel*>(m_pElement);
    // The test for a width of 0 or less matters when a_iWidth is negative, as the first comparison
    // alone would let such a label through to the division.
    if (pLabel == nullptr || pLabel->m_iWidth <= a_iWidth || pLabel->m_iWidth <= 0)
        return;
    const float fScale = m_fTextScale * float(a_iWidth) / float(pLabel->m_iWidth);
    pLabel->m_fScale = std::isfinite(fScale) ? std::clamp(fScale, 0.001f, 1000.0f) : 0.001f;
    pLabel->UpdateContentSize();
}

// --- picture --------------------------------------------------------------------

void oCCineBloc2dPicture::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d text Cinematic picture"));
    a_pClass->SetVersion(1, 0);
    using C = oCCineBloc2dPicture;
    // Texture and zoom are registered through their accessors rather than as raw fields, so an
    // edit goes through the setter and rebuilds a picture that is on screen.
    oCreateMetaProperty<C>(0x25094A1, oSStringRef("GetTexRef/SetTexRef"), &C::GetTexRef, &C::SetTexture)
        ->SetLabel("Texture");
    oCreateMetaProperty<C>(0x25094F8, oSStringRef("GetZoom/SetZoom"), &C::GetZoom, &C::SetZoom)->SetLabel("Zoom");
}

bool oCCineBloc2dPicture::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    return oICineBloc2dElement::Serialize(s) && m_rTexture.Serialize(s) && s.SerializeFloat(&m_fZoom, nullptr);
}

void oCCineBloc2dPicture::Register()
{
    oICineBloc::Register();
    if (!m_rTexture.IsEmpty())
        m_rTexture.Resolve();
}

void oCCineBloc2dPicture::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_rTexture.GetPath());
}

// The picture is created even without a texture. The zoom scales the size AddPicture gave it: 400
// x 300 at 0.5 becomes 200 x 150. This lasts only while both size ratios are 0, since the layout
// replaces the size otherwise.
oCUIWindow* oCCineBloc2dPicture::CreateElement(oCUIWindow* a_pParent)
{
    if (a_pParent == nullptr)
        return nullptr;
    oCUIPicture* pPicture = a_pParent->AddPicture(m_rTexture.IsEmpty() ? nullptr : m_rTexture.GetResource());
    if (m_fZoom != 1.0f)
        pPicture->SetSize(ToPixels(double(float(pPicture->m_iWidth) * m_fZoom)),
                          ToPixels(double(float(pPicture->m_iHeight) * m_fZoom)));
    return pPicture;
}

void oCCineBloc2dPicture::SetZoom(float a_fZoom)
{
    m_fZoom = a_fZoom;
    RebuildElement();
}

void oCCineBloc2dPicture::SetTexture(const oCResourceRef& a_rTexture)
{
    m_rTexture = a_rTexture;
    // The resource has to be resolved before the rebuild, because CreateElement asks the reference
    // for it.
    if (!m_rTexture.IsEmpty())
        m_rTexture.Resolve();
    RebuildElement();
}

// --- black bars -----------------------------------------------------------------

void oCCineBlocBlackBars::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Black bars"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oCCineBlocBlackBars;
    const oSUnit* pSeconds = oSUnit::Find(oSStringRef("Duration"), oSStringRef("s"));
    auto* pIn = oCreateMetaAttribute<float, C>(0x72D7AC2, oSStringRef("m_fFadeDurationIn"),
                                               oMETA_OFFSETOF(C, m_fFadeDurationIn));
    // The limit of 0 is attached to the registered member; Serialize does not apply it, so a
    // loaded fade time can still be negative. GetOpacity treats such a fade as off.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pIn, 0.0f);
    oSetMetaFieldUnit(pIn, pSeconds);
    auto* pOut = oCreateMetaAttribute<float, C>(0x11CA09D9, oSStringRef("m_fFadeDurationOut"),
                                                oMETA_OFFSETOF(C, m_fFadeDurationOut));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pOut, 0.0f);
    oSetMetaFieldUnit(pOut, pSeconds);
    oCreateMetaAttribute<bool, C>(0x72E9FE3, oSStringRef("m_bBehindAllWindows"), oMETA_OFFSETOF(C, m_bBehindAllWindows));
}

oCCineBlocBlackBars::oCCineBlocBlackBars(const oCCineBlocBlackBars& a_rOther)
    : oICineBloc(a_rOther), m_fFadeDurationIn(a_rOther.m_fFadeDurationIn),
      m_fFadeDurationOut(a_rOther.m_fFadeDurationOut), m_fDuration(a_rOther.m_fDuration),
      m_fAspectRatio(a_rOther.m_fAspectRatio), m_bBehindAllWindows(a_rOther.m_bBehindAllWindows)
{
    // As with the 2D element, the copy begins stopped and without the source's windows. The count
    // of shown pairs is therefore right without counting copies.
    m_bRunning = false;
}

oCCineBlocBlackBars::~oCCineBlocBlackBars()
{
    CloseBars();
}

// Stored order: the base bloc, duration, fade-in time and aspect ratio; from 1.1 the
// behind-all-windows flag; from 1.2 the fade-out time, which is why the two fade times are not
// next to each other.
bool oCCineBlocBlackBars::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint16_t uMinor = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oICineBloc::Serialize(s) || !s.SerializeFloat(&m_fDuration, nullptr) ||
        !s.SerializeFloat(&m_fFadeDurationIn, nullptr) || !s.SerializeFloat(&m_fAspectRatio, nullptr))
        return false;
    if (uMinor >= 1 && !s.SerializeBool(&m_bBehindAllWindows, nullptr))
        return false;
    return uMinor < 2 || s.SerializeFloat(&m_fFadeDurationOut, nullptr);
}

void oCCineBlocBlackBars::SetFadeDurations(float a_fDuration)
{
    m_fFadeDurationIn = a_fDuration;
    m_fFadeDurationOut = a_fDuration;
}

void oCCineBlocBlackBars::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    a_rvPoints.Add(oCVec2(0.0f, 0.0f));
    a_rvPoints.Add(oCVec2(m_fFadeDurationIn, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration - m_fFadeDurationOut, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 0.0f));
}

// Height of one bar, so that the part left between the two has the wanted aspect ratio. For a
// ratio of 2.35 in 1920 x 1080, the picture is 1920 / 2.35 = 817 high and each bar (1080 - 817) /
// 2 = 131. A parent already as wide as the ratio, or wider, gives 0.
std::int32_t oCCineBlocBlackBars::GetBarHeight(std::int32_t a_iWidth, std::int32_t a_iHeight) const
{
    // A parent without height has no ratio to narrow (the quotient is no
    // number or infinite and the comparison fails).
    if (!(m_fAspectRatio > float(a_iWidth) / float(a_iHeight)))
        return 0;
    const std::int64_t iPicture = ToPixels(double(float(a_iWidth) / m_fAspectRatio));
    return ClampPixels((std::int64_t(a_iHeight) - iPicture) / 2);
}

// With a duration of 10, a fade in of 1 and a fade out of 2, t = 0.5 gives 0.5, t = 5 gives 1 and
// t = 9 gives 0.5. Where the fades overlap the fade in wins, the reverse of the 2D element.
float oCCineBlocBlackBars::GetOpacity(float a_fLocalTime) const
{
    const float t = a_fLocalTime;
    // A fade of 1e-7 s or less counts as off, which also keeps a zero duration out of the
    // division.
    if (m_fFadeDurationIn > 1e-7f && t < m_fFadeDurationIn)
        return Opacity01(t / m_fFadeDurationIn);
    if (m_fFadeDurationOut > 1e-7f && t > m_fDuration - m_fFadeDurationOut)
        return Opacity01((m_fDuration - t) / m_fFadeDurationOut);
    return 1.0f;
}

void oCCineBlocBlackBars::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // Closes a pair left from an earlier start and takes it off the count, so a restarted bloc is
    // counted once.
    CloseBars();
    // The engine's scenes show no view of their own: the bars go under the
    // game's UI root.
    oCUIWindow* pParent = UiRoot(m_pCinematic);
    if (pParent == nullptr)
        return;
    // The render side's plain texture is white: the tint makes it black.
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    // The call table's entry may be unset; the bars are then created with a null texture.
    void* pTexture = rCalls.m_pfnGetPlainTexture ? rCalls.m_pfnGetPlainTexture() : nullptr;
    m_pTopBar = pParent->AddPicture(pTexture);
    m_pBottomBar = pParent->AddPicture(pTexture);
    // Counts pairs, not windows, over all blocs of this class. CloseBars takes one off for each
    // pair, so the two have to stay matched.
    ++s_uShownCount;
    // Both bars begin fully transparent, since they get their size and place only at the first
    // Update.
    for (oCUIPicture* pBar : {m_pTopBar, m_pBottomBar})
    {
        pBar->SetName("Cinematic black bar");
        pBar->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
        pBar->SetTakesMouse(false);
        pBar->SetAlpha(0.0f);
    }
}

void oCCineBlocBlackBars::Update(const oSCineBlocTime& a_rTime)
{
    if (m_pTopBar == nullptr || m_pBottomBar == nullptr)
        return;
    oCUIWindow* pParent = m_pTopBar->GetParent();
    // The layout below measures one parent for both bars, so it runs only while they share it.
    if (pParent == nullptr || m_pBottomBar->GetParent() != pParent)
        return;
    // Worked out at every update, so the bars follow a change of the parent's size.
    const std::int32_t iBar = GetBarHeight(pParent->m_iWidth, pParent->m_iHeight);
    for (oCUIPicture* pBar : {m_pTopBar, m_pBottomBar})
    {
        pBar->SetPosition(0, 0);
        pBar->SetSize(pParent->GetInnerWidth(), pParent->GetInnerHeight());
        if (pBar->m_iHeight != iBar)
            pBar->SetHeight(iBar);
    }
    // At the bottom of the parent's client area.
    m_pBottomBar->SetPosition(
        m_pBottomBar->m_iX,
        ClampPixels(std::int64_t(pParent->m_iHeight) - m_pBottomBar->m_iHeight -
                    pParent->m_aiSpacings[oCUIWindow::SideBottom] - m_pBottomBar->m_aiMargins[oCUIWindow::SideBottom]));
    oCUIWindow::NoteGeometryChanged();
    if (m_bBehindAllWindows)
    {
        // Each call puts its window first, so the bottom bar ends up first and the top bar second,
        // both behind the other children. Doing this at each update also keeps them behind windows
        // added since the start.
        oSendUiWindowToBack(m_pTopBar);
        oSendUiWindowToBack(m_pBottomBar);
    }
    const float fOpacity = GetOpacity(a_rTime.m_fLocalTime);
    m_pTopBar->SetAlpha(fOpacity);
    m_pBottomBar->SetAlpha(fOpacity);
}

void oCCineBlocBlackBars::Stop(const oSCineBlocTime& a_rTime)
{
    CloseBars();
    oICineBloc::Stop(a_rTime);
}

// Can be called at any time and any number of times: the count drops only if a pair was up, and
// never goes below 0.
void oCCineBlocBlackBars::CloseBars()
{
    oCUIWindow* pTop = m_pTopBar;
    oCUIWindow* pBottom = m_pBottomBar;
    if (pTop != nullptr && s_uShownCount > 0)
        --s_uShownCount;
    // Both members are cleared before either window closes, so code that runs during the closing
    // never sees half a pair.
    m_pTopBar = nullptr;
    m_pBottomBar = nullptr;
    CloseWindow(pTop);
    CloseWindow(pBottom);
}
