/*
 * Links a game button to the entity system: button states become Bool outputs and switch other
 * components, clicks request an activation, and entity values can drive the text and colour. The
 * settings store the choices and create the runtime component. _ResolveLinks finds the button,
 * adds the listeners and resolves the targets; _OnActivate then starts the value handlers, and
 * _OnDeactivate and _UnresolveLinks undo these steps. Callbacks can destroy the component, so the
 * code that emits them checks for survival before going on. A null m_pButton means that no button
 * is attached, and the button methods then do nothing.
 */
#include "Engine/Entities/Ui/oCEntityCpntButtonUi.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/oCUIGameButton.h"

#include <cstdint>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntButtonUiSettings, oCEntityCpntButtonUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntButtonUi, oCEntityCpntButtonUi::ClassId, oCEntityCpntWindowUi,
                            oEMetaRoute::Virtual)

void oCEntityCpntButtonUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Button Ui"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntButtonUiSettings::oCEntityCpntButtonUiSettings()
    : m_oText(this), m_oColor(this), m_oClickedTarget(this), m_oHoveredTarget(this), m_oPressedTarget(this),
      m_oEnabledTarget(this), m_oActiveTarget(this), m_oDisabledTarget(this)
{
    m_oText.m_oDefaultValue.SetString(oSStringRef(""));
    m_oColor.m_oDefaultValue.SetColor(oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

bool oCEntityCpntButtonUiSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the current minor version, so every field is stored; reading uses the version
    // found in the data. Data of minor version 1 is read up to m_oEnabledTarget, and the active
    // and disabled targets keep their constructed state.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!SerializeWindowUi(s) || !s.SerializeBool(&m_bBindText, nullptr) || !s.SerializeObject(&m_oText, nullptr) ||
        !s.SerializeBool(&m_bBindColor, nullptr) || !s.SerializeObject(&m_oColor, nullptr) ||
        !s.SerializeObject(&m_oClickedTarget, nullptr))
        return false;
    // Later fields follow the older ones in the stream, so a new field belongs at the end behind
    // its own version test. Moving one would shift everything read after it.
    if (uVersion >= 1 &&
        (!s.SerializeObject(&m_oHoveredTarget, nullptr) || !s.SerializeObject(&m_oPressedTarget, nullptr) ||
         !s.SerializeObject(&m_oEnabledTarget, nullptr)))
        return false;
    if (uVersion >= 2 && !s.SerializeObject(&m_oActiveTarget, nullptr))
        return false;
    return uVersion < 3 || s.SerializeObject(&m_oDisabledTarget, nullptr);
}

oIMetaClass* oCEntityCpntButtonUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntButtonUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntButtonUiSettings::CreateCpnt() const
{
    return new oCEntityCpntButtonUi(this);
}

void oCEntityCpntButtonUiSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oCEntityCpntWindowUiSettings::SetOwner(a_pOwner);
    // Only the component pickers are listed; the two value pickers are handed this object in
    // BindValuePickers.
    for (oCEntityCpntPicker* p : {&m_oClickedTarget, &m_oHoveredTarget, &m_oPressedTarget, &m_oEnabledTarget,
                                  &m_oActiveTarget, &m_oDisabledTarget})
        p->m_pOwner = this;
}

void oCEntityCpntButtonUiSettings::BindValuePickers(bool a_bResolve)
{
    oCEntityCpntWindowUiSettings::BindValuePickers(a_bResolve);
    BindValuePicker(m_oText, this, a_bResolve);
    BindValuePicker(m_oColor, this, a_bResolve);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntButtonUi::~oCEntityCpntButtonUi()
{
    // The button holds callbacks bound to this object, so they are removed before the members go.
    // Called from a destructor, this runs this class's own _ForgetWidgets.
    _ForgetWidgets();
    m_oTextListener.Unbind();
    m_oColorListener.Unbind();
}

oCEntityCpntOutput* oCEntityCpntButtonUi::GetOutput(std::uint32_t a_uId)
{
    // The ids do not form one run (the active id lies far from the others), so each is mapped by
    // name to its array slot. Unknown ids go to the base class.
    switch (a_uId)
    {
    case HoveredOutputId:
        return &m_aoOutputs[Hovered];
    case PressedOutputId:
        return &m_aoOutputs[Pressed];
    case ActiveOutputId:
        return &m_aoOutputs[Active];
    case EnabledOutputId:
        return &m_aoOutputs[Enabled];
    case DisabledOutputId:
        return &m_aoOutputs[Disabled];
    default:
        return oCEntityCpntWindowUi::GetOutput(a_uId);
    }
}

void oCEntityCpntButtonUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    const oCEntityCpntButtonUiSettings& rSettings = Settings();
    if (oCUIWindow* pRoot = GetTreeRoot())
        m_pButton = pRoot->FindTypedDescendant<oCUIGameButton>(
            rSettings.m_sWindowName.IsEmpty() ? nullptr : rSettings.m_sWindowName.GetText());
    m_oTextListener.Bind(m_pEntity, rSettings.m_oText);
    m_oColorListener.Bind(m_pEntity, rSettings.m_oColor);
    if (m_pButton != nullptr)
    {
        m_pButton->AddStateChangeListener(oSCallback::Bind<&oCEntityCpntButtonUi::OnButtonStateChanged>(this));
        m_pButton->AddActivatedListener(oSCallback::Bind<&oCEntityCpntButtonUi::OnButtonClicked>(this));
        OnButtonStateChanged(m_pButton);
    }
    m_pClickedTarget = rSettings.m_oClickedTarget.Resolve(m_pEntity);
    // The order must match the output enum, because Publish uses one index for both arrays. It
    // differs from the order in the settings class: index 2 is active and index 3 is enabled.
    const oCEntityCpntPicker* apPickers[StateOutputCount] = {&rSettings.m_oHoveredTarget, &rSettings.m_oPressedTarget,
                                                             &rSettings.m_oActiveTarget, &rSettings.m_oEnabledTarget,
                                                             &rSettings.m_oDisabledTarget};
    for (std::uint32_t i = 0; i < StateOutputCount; ++i)
        m_apStateTargets[i] = apPickers[i]->Resolve(m_pEntity);
}

void oCEntityCpntButtonUi::_ForgetWidgets()
{
    // Removal passes the same method and object pairs that _ResolveLinks added. Once m_pButton is
    // null a second call does nothing, so both _UnresolveLinks and the destructor can call this.
    if (m_pButton != nullptr)
    {
        m_pButton->RemoveStateChangeListener(oSCallback::Bind<&oCEntityCpntButtonUi::OnButtonStateChanged>(this));
        m_pButton->RemoveActivatedListener(oSCallback::Bind<&oCEntityCpntButtonUi::OnButtonClicked>(this));
    }
    m_pButton = nullptr;
}

void oCEntityCpntButtonUi::_UnresolveLinks()
{
    // The button is let go first, so none of its events can reach the component while the targets
    // are being cleared.
    _ForgetWidgets();
    m_oTextListener.Unbind();
    m_oColorListener.Unbind();
    m_pClickedTarget = nullptr;
    for (oIEntityCpnt*& rpTarget : m_apStateTargets)
        rpTarget = nullptr;
    oCEntityCpntWindowUi::_UnresolveLinks();
}

void oCEntityCpntButtonUi::_OnActivate()
{
    oCEntityCpntWindowUi::_OnActivate();
    const oCEntityCpntButtonUiSettings& rSettings = Settings();
    if (rSettings.m_bBindText)
    {
        // The handler only brings later changes, so the current value is written at once;
        // otherwise the button would keep its old text until the value next changed.
        m_oTextListener.SetHandler(this, &OnText);
        SetButtonText(m_oTextListener.GetValue());
    }
    if (rSettings.m_bBindColor)
    {
        m_oColorListener.SetHandler(this, &OnColor);
        SetButtonColor(m_oColorListener.GetValue());
    }
}

void oCEntityCpntButtonUi::_OnDeactivate()
{
    // The listeners stay bound, so a later activation can read their values again. The button
    // listeners are not touched either: outputs and state targets keep following the button while
    // the component is inactive.
    m_oTextListener.ClearHandler();
    m_oColorListener.ClearHandler();
    oCEntityCpntWindowUi::_OnDeactivate();
}

bool oCEntityCpntButtonUi::Publish(std::uint32_t a_uOutput, bool a_bValue)
{
    // A false result means the component is gone, so no member may be read after it.
    if (!m_aoOutputs[a_uOutput].PublishBool(a_bValue))
        return false;
    // The guard is a local, so it can still answer after switching the target has destroyed this
    // object.
    const oCLifeGuard oAlive(GetLife());
    oSetEntityCpntActive(m_apStateTargets[a_uOutput], a_bValue);
    return oAlive.IsAlive();
}

void oCEntityCpntButtonUi::OnButtonStateChanged(oCUIGameButton* a_pButton)
{
    if (a_pButton == nullptr)
        return;
    // The state is read once, so the five values describe the same moment. For Hovered they are
    // true, false, false, true, false: enabled is true along with any state but Disabled. The
    // first Publish that returns false stops the chain.
    const std::uint32_t uState = a_pButton->GetState();
    // Receivers and the state targets may destroy the component (a button
    // that closes its menu).
    if (Publish(Hovered, uState == oCUIGameButton::Hovered) && Publish(Pressed, uState == oCUIGameButton::Pressed) &&
        Publish(Active, uState == oCUIGameButton::Active) && Publish(Enabled, uState != oCUIGameButton::Disabled) &&
        Publish(Disabled, uState == oCUIGameButton::Disabled))
        (void)m_oStateChangedCallbacks.Emit(a_pButton); // the last step: nothing follows
}

void oCEntityCpntButtonUi::OnButtonClicked(void*)
{
    // A clicked callback may destroy the component (a button that closes
    // its menu): the target is not asked then.
    if (m_oClickedCallbacks.Emit(m_pButton))
        oRequestEntityCpntActivate(m_pClickedTarget);
}

void oCEntityCpntButtonUi::SetButtonEnabled(bool a_bEnabled)
{
    // Nothing is published here; the outputs change only when the button calls its state listener.
    if (m_pButton == nullptr)
        return;
    if (a_bEnabled)
        m_pButton->Enable();
    else
        m_pButton->Disable();
}

void oCEntityCpntButtonUi::SetButtonTag(std::uint32_t a_uTag)
{
    // The number itself is stored in the pointer field, widened to pointer size first. Tag 7
    // becomes the pointer value 7, and tag 0 a null pointer. It must be cast back to an integer,
    // never dereferenced.
    if (m_pButton != nullptr)
        m_pButton->m_pUserData = reinterpret_cast<void*>(std::uintptr_t(a_uTag));
}

void oCEntityCpntButtonUi::PressButton()
{
    if (m_pButton != nullptr && IsActive())
        m_pButton->Validate();
}

void oCEntityCpntButtonUi::SetButtonText(const oCEntityValueUnion& a_rValue)
{
    // A value that arrives without a button is dropped; with m_bBindText set, the next _OnActivate
    // reads it again from the listener.
    if (m_pButton != nullptr)
        m_pButton->SetText(a_rValue.GetText().GetText());
}

void oCEntityCpntButtonUi::SetButtonColor(const oCEntityValueUnion& a_rValue)
{
    if (m_pButton == nullptr)
        return;
    // The button draws its text in the colour of its state: the value
    // becomes the colour of every state.
    m_pButton->SetTextColor(a_rValue.AsColor());
    // The earlier colours are overwritten without being kept, so deactivating does not bring them
    // back.
    for (oCColor& rColor : m_pButton->m_aoTextColors)
        rColor = a_rValue.AsColor();
}

void oCEntityCpntButtonUi::OnText(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // The listener calls a static function with the pointer given to SetHandler, which _OnActivate
    // sets to this component; the cast relies on that.
    static_cast<oCEntityCpntButtonUi*>(a_pThis)->SetButtonText(a_rValue);
}

void oCEntityCpntButtonUi::OnColor(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntButtonUi*>(a_pThis)->SetButtonColor(a_rValue);
}
