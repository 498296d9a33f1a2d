#include "Engine/Game/oCGameUiDesktop.h"

#include <cstdint>

#include "Engine/Camera/oCCamera.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCGameUiDesktop, 0xF9E1AC0, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// The nearest integer, an exact half rounded down.
int32_t GameDesktopRoundHalfDown(float a_fValue)
{
    const float fFloor = std::floor(a_fValue);
    return int32_t(a_fValue - fFloor > 0.5f ? fFloor + 1.0f : fFloor);
}

// Integer part of a value, kept inside the int32 range.
int32_t GameDesktopTruncate(double a_dValue)
{
    if (a_dValue <= double(INT32_MIN))
        return INT32_MIN;
    if (a_dValue >= double(INT32_MAX))
        return INT32_MAX;
    return int32_t(a_dValue);
}
} // namespace

oCGameUiDesktop::oCGameUiDesktop()
{
    // No size and no insets of its own: the main layer and the bars are
    // placed by Fit in the parent's coordinates.
    SetInsets(0, 0);
    SetSize(0, 0);
    // Without a size of its own it must not clip what it holds, or nothing
    // of the game's screens would be drawn.
    m_uFlags &= ~FlagClipChildren;
    m_pContent = new oCUILayoutWindow();
    m_pContent->SetName("GameDesktop MainLayer");
    // Nor do the main layer and its layer windows: the screens are laid out
    // in the 16:9 content, but a background meant to cover the screen (a
    // menu dimming the game behind it) reaches over the letterbox bars too,
    // as the game's picture does.
    m_pContent->m_uFlags &= ~FlagClipChildren;
    AddChild(m_pContent);
    m_pTopBar = new oCUIWindow();
    AddChild(m_pTopBar);
    HideBar(m_pTopBar);
    m_pBottomBar = new oCUIWindow();
    AddChild(m_pBottomBar);
    HideBar(m_pBottomBar);
}

oCGameUiDesktop::~oCGameUiDesktop() = default;

bool oCGameUiDesktop::HitTest(int32_t a_iX, int32_t a_iY) const
{
    for (const oCUIWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (!pChild->IsVisible())
            continue;
        // Outside the 32-bit range of the child's coordinates nothing is hit.
        const int64_t iX = int64_t(a_iX) - pChild->m_iX, iY = int64_t(a_iY) - pChild->m_iY;
        if (iX < INT32_MIN || iX > INT32_MAX || iY < INT32_MIN || iY > INT32_MAX)
            continue;
        if (pChild->HitTest(int32_t(iX), int32_t(iY)))
            return true;
    }
    return false;
}

void oCGameUiDesktop::Fit(int32_t a_iWidth, int32_t a_iHeight)
{
    const float fWidth = float(a_iWidth);
    const float fHeight = float(a_iHeight);
    m_fCurrentAspect = a_iHeight ? fWidth / fHeight : m_fTargetAspect;
    int32_t iBar = 0;
    int32_t iContentHeight = a_iHeight;
    const bool bLetterbox = m_fTargetAspect > m_fCurrentAspect;
    if (bLetterbox)
    {
        m_fCurrentAspect = m_fTargetAspect;
        const float fContent = fWidth / m_fTargetAspect;
        iContentHeight = GameDesktopRoundHalfDown(fContent);
        iBar = int32_t(std::ceil((fHeight - fContent) * 0.5f));
    }
    m_pContent->SetPosition(0, iBar);
    m_pContent->SetSize(a_iWidth, iContentHeight);

    HideBar(m_pTopBar);
    HideBar(m_pBottomBar);
    if (bLetterbox)
    {
        m_pTopBar->SetPosition(0, 0);
        m_pTopBar->SetSize(a_iWidth, iBar);
        m_pTopBar->SetVisible(true, true);
        m_pBottomBar->SetPosition(0, iContentHeight + iBar);
        m_pBottomBar->SetSize(a_iWidth, iBar + 1);
        m_pBottomBar->SetVisible(true, true);
    }
    for (oSTMapNode<int32_t, oCUIDeferredRenderWindow*>* pNode : m_oLayers.GetList())
        pNode->m_Value->Refresh();
}

void oCGameUiDesktop::HideBar(oCUIWindow* a_pBar)
{
    // A hidden bar hands a keyboard focus it holds to its desktop.
    a_pBar->SetVisible(false, true);
}

void oCGameUiDesktop::OnParentResized()
{
    if (m_pParent)
        Fit(m_pParent->m_iWidth, m_pParent->m_iHeight);
}

oCUIDeferredRenderWindow* oCGameUiDesktop::AddLayer(int32_t a_iId, const char* a_pName)
{
    oSLayerName oName;
    oName.m_iId = a_iId;
    oName.m_sName.AssignCStr(a_pName ? a_pName : "");
    m_vLayerNames.Add(oName);
    oCUIDeferredRenderWindow* pLayer = new oCUIDeferredRenderWindow();
    pLayer->SetName(a_pName);
    pLayer->m_uFlags &= ~FlagClipChildren;
    m_pContent->AddChild(pLayer);
    pLayer->SetPosition(0, 0);
    pLayer->SetSize(m_pContent->GetInnerWidth(), m_pContent->GetInnerHeight());
    m_oLayers.Add(a_iId, pLayer);
    return pLayer;
}

oCUIWindow* oCGameUiDesktop::GetLayerWindow(int32_t a_iId) const
{
    oCUIDeferredRenderWindow* const* ppLayer = m_oLayers.Find(a_iId);
    if (ppLayer)
        return *ppLayer;
    return m_pContent;
}

void oCGameUiDesktop::GetContentOrigin(int32_t& a_riX, int32_t& a_riY) const
{
    a_riX = m_pContent->m_iX;
    a_riY = m_pContent->m_iY;
}

namespace
{
// Truncation toward zero, saturating at the int32 range.
int32_t GameUiTruncate(double a_dValue)
{
    if (!(a_dValue > -2147483648.0))
        return a_dValue != a_dValue ? 0 : INT32_MIN;
    return a_dValue >= 2147483647.0 ? INT32_MAX : int32_t(a_dValue);
}
} // namespace

void oCGameUiDesktop::PlaceAtWorldPosition(oCUIWindow* a_pWindow, const oCVec3& a_rPoint, const oCCamera& a_rCamera,
                                           float a_fOffsetX, float a_fOffsetY) const
{
    const oCUIWindow* pLayer = m_vLayerNames.IsEmpty() ? nullptr : GetLayerWindow(m_vLayerNames[0].m_iId);
    if (!a_pWindow || !pLayer || pLayer->m_iWidth <= 0 || pLayer->m_iHeight <= 0)
        return;
    const oCUIWindow* pScreen = m_pParent ? m_pParent : this;
    const double dLayerW = pLayer->m_iWidth, dLayerH = pLayer->m_iHeight, dScreenH = pScreen->m_iHeight;
    oCMatrix4 m4;
    m4.SetIdentity();
    const oCVec3 v3Eye = a_rCamera.m_v3Position - a_rCamera.m_v3Target;
    if (v3Eye.m_fX * v3Eye.m_fX + v3Eye.m_fY * v3Eye.m_fY + v3Eye.m_fZ * v3Eye.m_fZ > 3e-6f)
        m4 = a_rCamera.GetViewProjection(float(pScreen->m_iWidth), float(pScreen->m_iHeight));
    const oCVec3& p = a_rPoint;
    auto Column = [&](int a_iColumn) {
        return double(p.m_fX) * m4.At(0, a_iColumn) + double(p.m_fY) * m4.At(1, a_iColumn) +
               double(p.m_fZ) * m4.At(2, a_iColumn) + m4.At(3, a_iColumn);
    };
    // A point in the camera's plane (or beyond numbers) has no screen
    // position: the window stays where it is.
    const double dClipW = Column(3);
    if (dClipW == 0.0 || !std::isfinite(dClipW))
        return;
    const double dW = std::fabs(1.0 / dClipW);
    const double dNdcX = dW * Column(0);
    const double dNdcY = dW * Column(1);
    const int64_t iX = int64_t(GameUiTruncate(dLayerW / 2.0 * (double(a_fOffsetX) + dNdcX) + dLayerW / 2.0)) -
                       GameUiTruncate(a_pWindow->m_iWidth / 2.0f);
    const int64_t iY =
        int64_t(GameUiTruncate(dLayerH / 2.0 - dLayerH / 2.0 * (dScreenH / dLayerH * dNdcY - double(a_fOffsetY)))) -
        GameUiTruncate(a_pWindow->m_iHeight / 2.0f);
    a_pWindow->SetPosition(GameUiTruncate(double(iX)), GameUiTruncate(double(iY)));
}

uint32_t oCGameUiDesktop::PlaceAtWorldPoint(oCUIWindow* a_pWindow, const oCVec3& a_rPoint,
                                            const oCCamera& a_rCamera) const
{
    if (!a_pWindow)
        return EdgeNone;
    const oCUIWindow* pScreen = m_pParent ? m_pParent : this;
    const float fHalfScreenWidth = float(pScreen->m_iWidth) * 0.5f;
    const float fHalfScreenHeight = float(pScreen->m_iHeight) * 0.5f;
    if (fHalfScreenWidth <= 0.0f || fHalfScreenHeight <= 0.0f)
        return EdgeNone;
    const float fHalfWindowWidth = float(a_pWindow->m_iWidth) * 0.5f;
    const float fHalfWindowHeight = float(a_pWindow->m_iHeight) * 0.5f;

    const oCMatrix4 m4ViewProjection = a_rCamera.GetViewProjection(2.0f * fHalfScreenWidth, 2.0f * fHalfScreenHeight);
    const oCVec4 v4Clip = m4ViewProjection.TransformVec4(oCVec4(a_rPoint.m_fX, a_rPoint.m_fY, a_rPoint.m_fZ, 1.0f));
    // A point in the camera's plane has no screen position: the window
    // stays where it is.
    if (v4Clip.m_fW == 0.0f)
        return EdgeNone;
    float fX = v4Clip.m_fX / v4Clip.m_fW;
    float fY = v4Clip.m_fY / v4Clip.m_fW;
    if (!std::isfinite(fX) || !std::isfinite(fY))
        return EdgeNone;
    if (v4Clip.m_fZ / v4Clip.m_fW > 1.0f)
    {
        fX = -fX;
        fY = -fY;
    }

    const float fContentX = float(m_pContent->m_iX);
    const float fContentY = float(m_pContent->m_iY);
    const float fAllowedX = (fHalfScreenWidth - fHalfWindowWidth - fContentX) / fHalfScreenWidth;
    const float fAllowedY = (fHalfScreenHeight - fHalfWindowHeight) / fHalfScreenHeight;
    uint32_t uEdge = EdgeNone;
    if (!(std::fabs(fX) <= fAllowedX && std::fabs(fY) <= fAllowedY))
    {
        if (std::fabs(fX) * fAllowedY > std::fabs(fY) * fAllowedX)
        {
            uEdge = fX < 0.0f ? EdgeLeft : EdgeRight;
            const float fScale = fAllowedX / std::fabs(fX);
            fX *= fScale;
            fY *= fScale;
        }
        else if (fY != 0.0f)
        {
            uEdge = fY < 0.0f ? EdgeBottom : EdgeTop;
            const float fScale = fAllowedY / std::fabs(fY);
            fX *= fScale;
            fY *= fScale;
        }
    }
    // The integer screen position, then the content origin and half the
    // window taken off.
    const double dScreenX = double(GameDesktopTruncate(double(fX * fHalfScreenWidth + fHalfScreenWidth)));
    const double dScreenY = double(GameDesktopTruncate(double(fHalfScreenHeight - fY * fHalfScreenHeight)));
    a_pWindow->SetPosition(GameDesktopTruncate(dScreenX - fContentX - fHalfWindowWidth),
                           GameDesktopTruncate(dScreenY - fContentY - fHalfWindowHeight));
    return uEdge;
}
