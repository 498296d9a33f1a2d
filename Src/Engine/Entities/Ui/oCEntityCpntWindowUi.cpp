/*
 * Drives one window, taken from a game-UI tree or a desktop layer, from nine values of an entity.
 * Resolving finds the window, hides it and binds a listener to each picker; activation installs
 * handlers and applies the held values, and from then on each change leads to ApplyVisibility,
 * SetAlpha, UpdateTransform or UpdateSize. These read the current values back from the listeners,
 * apart from SetAlpha, which is given its value. The window belongs to the toolkit, so the pointer
 * is dropped on unresolving or when the game UI announces that its tree is closing. The settings
 * part reads its stored forms from minor version 0 on.
 */
#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cmath>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntWindowUiSettings, oCEntityCpntWindowUiSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntWindowUi, oCEntityCpntWindowUi::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntWindowUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Window Ui"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntWindowUiSettings::oCEntityCpntWindowUiSettings()
    : m_oGameUi(this, oCEntityCpntGameUiSettings::GetStaticMetaClass(), true), m_oVisible(this), m_oAlpha(this),
      m_oOffsetX(this), m_oOffsetY(this), m_oScaleX(this), m_oScaleY(this), m_oRotation(this), m_oWidth(this),
      m_oHeight(this)
{
    // Unbound values are neutral: visible, opaque, not moved, scaled or turned, and, where the
    // size switch is on, as large as the reference window.
    m_oVisible.m_oDefaultValue.SetBool(true);
    m_oAlpha.m_oDefaultValue.SetFloat(1.0f);
    m_oOffsetX.m_oDefaultValue.SetFloat(0.0f);
    m_oOffsetY.m_oDefaultValue.SetFloat(0.0f);
    m_oScaleX.m_oDefaultValue.SetFloat(1.0f);
    m_oScaleY.m_oDefaultValue.SetFloat(1.0f);
    m_oRotation.m_oDefaultValue.SetFloat(0.0f);
    m_oWidth.m_oDefaultValue.SetFloat(1.0f);
    m_oHeight.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntWindowUiSettings::Serialize(oISerializer& a_rSerializer)
{
    return SerializeWindowUi(a_rSerializer);
}

bool oCEntityCpntWindowUiSettings::SerializeOlderLayout(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sWindowName, nullptr) &&
           a_rSerializer.SerializeObject(&m_oGameUi, nullptr);
}

bool oCEntityCpntWindowUiSettings::SerializeWindowUi(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the newest layout, while reading follows the stored minor version, which each
    // test below checks. A file at minor 3, for example, holds the layer fields, the visible and
    // alpha values and the five transform values, but neither the alpha switch nor the size block;
    // fields that are not stored keep the values they had.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!SerializeOlderLayout(s))
        return false;
    if (uVersion >= 3 && (!s.SerializeBool(&m_bUseLayer, nullptr) || !s.SerializeInt32(&m_iLayerId, nullptr)))
        return false;
    if (!s.SerializeObject(&m_oVisible, nullptr))
        return false;
    if (!bWriting && uVersion == 0)
    {
        // The value has no use now, but it must be consumed so that whatever follows in the stream
        // is read from the right place.
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (uVersion >= 4 && !s.SerializeBool(&m_bUseAlpha, nullptr))
        return false;
    // A minor 0 file has no stored alpha either; its picker keeps the default of 1, so the window
    // shows opaque.
    if (!bWriting && uVersion < 4)
        m_bUseAlpha = true;
    if (uVersion >= 1 && !s.SerializeObject(&m_oAlpha, nullptr))
        return false;
    if (uVersion >= 2 &&
        (!s.SerializeObject(&m_oOffsetX, nullptr) || !s.SerializeObject(&m_oOffsetY, nullptr) ||
         !s.SerializeObject(&m_oScaleX, nullptr) || !s.SerializeObject(&m_oScaleY, nullptr) ||
         !s.SerializeObject(&m_oRotation, nullptr)))
        return false;
    if (uVersion >= 5 &&
        (!s.SerializeBool(&m_bSizeFromValues, nullptr) || !s.SerializeBool(&m_bSizeFromScreen, nullptr) ||
         !s.SerializeObject(&m_oWidth, nullptr) || !s.SerializeObject(&m_oHeight, nullptr)))
        return false;
    return true;
}

bool oCEntityCpntWindowUiSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oCEntityCpntFrameUiSettings", "oCEntityCpntWindowUiSettings"}.Match(a_rContext);
}

bool oCEntityCpntWindowUiSettings::AcceptOlderBase(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oIEntityCpntSettings", "oCEntityCpntWindowUiSettings"}.MatchAndResetVersion(a_rContext);
}

oIMetaClass* oCEntityCpntWindowUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntWindowUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntWindowUiSettings::CreateCpnt() const
{
    return new oCEntityCpntWindowUi(this);
}

void oCEntityCpntWindowUiSettings::BindValuePickers(bool a_bResolve)
{
    // m_oGameUi is missing here because it picks a component, not a value; SetOwner gives it its
    // owner separately.
    for (oCEntityCpntValuePicker* p : {&m_oVisible, &m_oAlpha, &m_oOffsetX, &m_oOffsetY, &m_oScaleX, &m_oScaleY,
                                       &m_oRotation, &m_oWidth, &m_oHeight})
        BindValuePicker(*p, this, a_bResolve);
}

void oCEntityCpntWindowUiSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oGameUi.m_pOwner = this;
    BindValuePickers(true);
}

void oCEntityCpntWindowUiSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The references go before the base clears the owner, the reverse of the order in SetOwner.
    BindValuePickers(false);
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntWindowUi::~oCEntityCpntWindowUi()
{
    // Neither the listeners nor the game UI's watcher list may keep a pointer to this object once
    // it is gone.
    for (oCEntityCpntValueListener& rListener : m_aListeners)
        rListener.Unbind();
    LeaveGameUi();
}

void oCEntityCpntWindowUi::LeaveGameUi()
{
    // Clearing the pointer makes a second call do nothing, as when the destructor runs after
    // _UnresolveLinks.
    if (m_pGameUi != nullptr)
        m_pGameUi->RemoveWatcher(this);
    m_pGameUi = nullptr;
}

oCUIWindow* oCEntityCpntWindowUi::GetTreeRoot() const
{
    return m_pGameUi != nullptr ? m_pGameUi->GetRootWindow() : nullptr;
}

oCUIWindow* oCEntityCpntWindowUi::GetScreen() const
{
    return m_pDesktop != nullptr ? m_pDesktop->GetContentWindow() : nullptr;
}

void oCEntityCpntWindowUi::_ResolveLinks()
{
    const oCEntityCpntWindowUiSettings& rSettings = WindowSettings();
    // The scene's game keeps its desktop while entities have links.
    m_pDesktop = oCEntityCpntGameUi::FindDesktop(m_pEntity);
    // In layer mode m_pGameUi stays null: there is no tree to search, no watcher is added and
    // GetTreeRoot returns null for the derived kinds as well.
    if (rSettings.m_bUseLayer)
    {
        if (m_pDesktop != nullptr)
            m_pWindow = m_pDesktop->GetLayerWindow(rSettings.m_iLayerId);
    }
    else
    {
        m_pGameUi = oResolveEntityCpntPicker<oCEntityCpntGameUi>(rSettings.m_oGameUi, m_pEntity);
        // Watching the game UI is what brings OnGameUiMoved and OnGameUiClosing here; without it
        // m_pWindow would dangle after the tree is destroyed.
        if (m_pGameUi != nullptr)
            m_pGameUi->AddWatcher(this);
        if (oCUIWindow* pRoot = GetTreeRoot())
        {
            const oCString& rsName = rSettings.m_sWindowName;
            // The root is checked by itself first, so an empty name or the root's own name needs
            // no search below it.
            if (rsName.IsEmpty() || rsName.Equals(pRoot->GetName()))
                m_pWindow = pRoot;
            else
                m_pWindow = pRoot->FindTypedDescendant<oCUIWindow>(rsName.GetText());
        }
    }
    // The window stays hidden until _OnActivate applies the visible value.
    if (m_pWindow != nullptr)
        m_pWindow->SetVisible(false, false);
    // The order must match the enum of listener indices, because entry i is bound to
    // m_aListeners[i]. A new value needs its place in both, or one value would be read as another.
    const oCEntityCpntValuePicker* apPickers[ListenerCount] = {
        &rSettings.m_oVisible, &rSettings.m_oAlpha,     &rSettings.m_oOffsetX,
        &rSettings.m_oOffsetY, &rSettings.m_oScaleX,    &rSettings.m_oScaleY,
        &rSettings.m_oRotation, &rSettings.m_oWidth,    &rSettings.m_oHeight};
    for (std::uint32_t i = 0; i < ListenerCount; ++i)
        m_aListeners[i].Bind(m_pEntity, *apPickers[i]);
}

void oCEntityCpntWindowUi::_UnresolveLinks()
{
    for (oCEntityCpntValueListener& rListener : m_aListeners)
        rListener.Unbind();
    // This reads m_pWindow, so it has to come before the pointer is cleared.
    UnbindWindowMoved();
    m_pWindow = nullptr;
    m_pDesktop = nullptr;
    LeaveGameUi();
}

void oCEntityCpntWindowUi::_OnActivate()
{
    const oCEntityCpntWindowUiSettings& rSettings = WindowSettings();
    // OnWindowMoved and OnGameUiMoved test this flag, so moves of an inactive component are
    // ignored.
    m_bHandlersInstalled = true;
    m_aListeners[Visible].SetHandler(this, &OnVisibleChanged);
    // Without the switch the alpha listener is bound but silent, and ApplyVisibility does not read
    // it.
    if (rSettings.m_bUseAlpha)
        m_aListeners[Alpha].SetHandler(this, &OnAlphaChanged);
    ApplyVisibility();
    for (std::uint32_t i : {std::uint32_t(OffsetX), std::uint32_t(OffsetY), std::uint32_t(ScaleX),
                            std::uint32_t(ScaleY), std::uint32_t(Rotation)})
        m_aListeners[i].SetHandler(this, &OnTransformChanged);
    if (rSettings.m_bSizeFromValues)
    {
        m_aListeners[Width].SetHandler(this, &OnSizeChanged);
        m_aListeners[Height].SetHandler(this, &OnSizeChanged);
        // The size comes before the transform below, since UpdateTransform takes the window's
        // centre from its width and height.
        UpdateSize();
    }
    if (m_pWindow != nullptr)
        m_pWindow->m_oMovedDelegate.Set(this, &OnWindowMoved);
    UpdateTransform();
}

intptr_t oCEntityCpntWindowUi::OnWindowMoved(void* a_pThis, void*)
{
    auto* pThis = static_cast<oCEntityCpntWindowUi*>(a_pThis);
    if (pThis->m_bHandlersInstalled)
        pThis->UpdateTransform();
    return 0;
}

void oCEntityCpntWindowUi::UnbindWindowMoved()
{
    // The delegate has room for one callback and another component may have set its own since. It
    // is therefore cleared only while it still equals the callback of this object.
    oSCallback oMine;
    oMine.Set(this, &OnWindowMoved);
    if (m_pWindow != nullptr && m_pWindow->m_oMovedDelegate == oMine)
        m_pWindow->m_oMovedDelegate = oSCallback();
}

void oCEntityCpntWindowUi::_OnDeactivate()
{
    // Only the handlers go; the listeners stay bound, so the next activation can apply the values
    // held by then.
    for (oCEntityCpntValueListener& rListener : m_aListeners)
        rListener.ClearHandler();
    UnbindWindowMoved();
    m_bHandlersInstalled = false;
    if (m_pWindow != nullptr)
        m_pWindow->SetVisible(false, false);
}

void oCEntityCpntWindowUi::OnGameUiMoved(oCEntityCpntGameUi&)
{
    // The transform turns and scales about a centre in root coordinates, so it is out of date once
    // the tree has moved.
    if (m_bHandlersInstalled)
        UpdateTransform();
}

void oCEntityCpntWindowUi::OnGameUiClosing(oCEntityCpntGameUi& a_rGameUi)
{
    if (&a_rGameUi != m_pGameUi)
        return;
    // Derived kinds drop their own widgets of this tree first. Afterwards m_pGameUi is null, so a
    // later LeaveGameUi does not call back into the closing component.
    _ForgetWidgets();
    UnbindWindowMoved();
    m_pWindow = nullptr;
    m_pGameUi = nullptr;
}

void oCEntityCpntWindowUi::ApplyVisibility()
{
    // A false visible value wins over the alpha. With the alpha switch on, a visible window can
    // still end up hidden, when its alpha is 0 or less.
    if (!m_aListeners[Visible].GetBool())
        SetVisible(false);
    else if (WindowSettings().m_bUseAlpha)
        SetAlpha(m_aListeners[Alpha].GetFloat());
    else
        SetVisible(true);
}

void oCEntityCpntWindowUi::SetVisible(bool a_bVisible)
{
    if (m_pWindow != nullptr)
        m_pWindow->SetVisible(a_bVisible, false);
}

void oCEntityCpntWindowUi::SetAlpha(float a_fAlpha)
{
    if (m_pWindow == nullptr)
        return;
    // NaN fails this test and hides the window, like 0 and negative values.
    if (a_fAlpha > 0.0f)
    {
        // The window is shown before its alpha is set, because SetFullAlpha changes the current
        // opacity only while the window is shown.
        m_pWindow->SetVisible(true, false);
        // The target opacity, and the current one too while shown.
        m_pWindow->SetFullAlpha(a_fAlpha);
    }
    else
        m_pWindow->SetVisible(false, false);
}

// The result maps x to v[0]*x + v[2]*y + v[4] and y to v[1]*x + v[3]*y + v[5]. Scaling follows the
// rotation, so it stretches along the screen's axes, not those of the turned window. Example: a
// window at (100, 50) sized 200 by 100 has its centre at (200, 100). With screen height 1080, x
// scale 2, no rotation and x offset 10, fUnit is 10.8 and v[4] is 200 - 400 + 108 = -92, so the
// centre's x lands on 2*200 - 92 = 308, which is 200 + 108.
oSUITransform oCEntityCpntWindowUi::ComputeTransform(float a_fX, float a_fY, float a_fWidth, float a_fHeight,
                                                     float a_fScreenHeight, float a_fOffsetX, float a_fOffsetY,
                                                     float a_fScaleX, float a_fScaleY, float a_fRotation)
{
    const float fCx = a_fX + a_fWidth * 0.5f;
    const float fCy = a_fY + a_fHeight * 0.5f;
    const float c = std::cos(a_fRotation);
    const float s = std::sin(a_fRotation);
    const float fUnit = a_fScreenHeight / 100.0f;
    oSUITransform o;
    float* v = o.m_afValues;
    // p' = C + S R (p - C) + offset, R = [[c, -s], [s, c]], S = diag(sx, sy).
    v[0] = c * a_fScaleX;
    v[1] = s * a_fScaleY;
    v[2] = 0.0f - s * a_fScaleX; // +0 for s = 0: the neutral values give the identity bit for bit
    v[3] = c * a_fScaleY;
    v[4] = a_fScaleX * (fCx - c * fCx + s * fCy) + fCx - a_fScaleX * fCx + a_fOffsetX * fUnit;
    v[5] = a_fScaleY * (fCy - c * fCy - s * fCx) + fCy - a_fScaleY * fCy + a_fOffsetY * fUnit;
    return o;
}

void oCEntityCpntWindowUi::UpdateTransform()
{
    if (m_pWindow == nullptr)
        return;
    std::int32_t iX = 0, iY = 0;
    m_pWindow->GetRootPosition(iX, iY);
    const oCUIWindow* pScreen = GetScreen();
    // Without a screen the height is 0, which makes the offset unit 0: the offsets drop out, while
    // scale and rotation still apply.
    const float fScreenHeight = pScreen != nullptr ? float(pScreen->m_iHeight) : 0.0f;
    m_pWindow->m_oTransform =
        ComputeTransform(float(iX), float(iY), float(m_pWindow->m_iWidth), float(m_pWindow->m_iHeight), fScreenHeight,
                         m_aListeners[OffsetX].GetFloat(), m_aListeners[OffsetY].GetFloat(),
                         m_aListeners[ScaleX].GetFloat(), m_aListeners[ScaleY].GetFloat(),
                         m_aListeners[Rotation].GetFloat());
}

std::int32_t oCEntityCpntWindowUi::RoundSize(float a_fValue)
{
    // Written as a negated test so that NaN returns 0 too.
    if (!(a_fValue > 0.0f))
        return 0;
    const double d = double(a_fValue);
    double dWhole = std::floor(d);
    // An exact half goes down: 2.5 gives 2 and 0.5 gives 0, while 2.75 gives 3.
    if (d - dWhole > 0.5)
        dWhole += 1.0;
    // The limit is checked before the cast, as converting a double outside the int32 range is
    // undefined. Infinity ends here too: its difference above is NaN, which adds nothing.
    if (dWhole >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return std::int32_t(dWhole);
}

void oCEntityCpntWindowUi::UpdateSize()
{
    if (m_pWindow == nullptr || m_pWindow->GetDesktop() == nullptr)
        return;
    // Each side is a fraction of the same side of the reference: a width of 0.5 in a parent 1365
    // wide is 682.5 and becomes 682. Without a reference the size stays as it is.
    const oCUIWindow* pReference = WindowSettings().m_bSizeFromScreen ? GetScreen() : m_pWindow->GetParent();
    if (pReference == nullptr)
        return;
    m_pWindow->SetSize(RoundSize(m_aListeners[Width].GetFloat() * float(pReference->m_iWidth)),
                       RoundSize(m_aListeners[Height].GetFloat() * float(pReference->m_iHeight)));
}

void oCEntityCpntWindowUi::OnVisibleChanged(void* a_pThis, const oCEntityValueUnion&)
{
    // Going through ApplyVisibility brings back the current alpha when the window is shown again.
    static_cast<oCEntityCpntWindowUi*>(a_pThis)->ApplyVisibility();
}

void oCEntityCpntWindowUi::OnAlphaChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* pThis = static_cast<oCEntityCpntWindowUi*>(a_pThis);
    // A positive alpha shows the window in SetAlpha, so it must not get there while the visible
    // value is false. The change is not lost: ApplyVisibility reads the alpha once the value turns
    // true.
    if (pThis->m_aListeners[Visible].GetBool())
        pThis->SetAlpha(a_rValue.AsFloat());
}

void oCEntityCpntWindowUi::OnTransformChanged(void* a_pThis, const oCEntityValueUnion&)
{
    // The changed value is not needed, since UpdateTransform reads all five listeners again.
    static_cast<oCEntityCpntWindowUi*>(a_pThis)->UpdateTransform();
}

void oCEntityCpntWindowUi::OnSizeChanged(void* a_pThis, const oCEntityValueUnion&)
{
    static_cast<oCEntityCpntWindowUi*>(a_pThis)->UpdateSize();
}
