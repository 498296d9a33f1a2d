/*
 * Drives a bar gauge and a circular gauge in a UI tree from one or two float values of an entity,
 * and decides from those values whether the gauges show. The settings hold the value pickers and
 * the switches; the runtime binds its listeners to the pickers when links are resolved, but gives
 * them a handler only from activation to deactivation. Every change ends in the same refresh,
 * which reads the bound listeners again and hands the result to UpdateGauge.
 */
#include "Engine/Entities/Ui/oCEntityCpntGaugeUi.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/oCUICircularGauge.h"
#include "Engine/Ui/oCUIGauge.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGaugeUiSettings, oCEntityCpntGaugeUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGaugeUi, oCEntityCpntGaugeUi::ClassId, oCEntityCpntWindowUi,
                            oEMetaRoute::Virtual)

void oCEntityCpntGaugeUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gauge Ui"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGaugeUiSettings::oCEntityCpntGaugeUiSettings() : m_oValue(this), m_oSecondValue(this)
{
    m_oValue.m_oDefaultValue.SetFloat(1.0f);
    m_oSecondValue.m_oDefaultValue.SetFloat(0.0f);
}

bool oCEntityCpntGaugeUiSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the current minor, so it takes the new layout and stores each member; reading
    // follows the stored minor. A stream of minor 2, for example, goes through the older layout,
    // fills both pickers and both show switches, and leaves m_bUseSecondValue as it was.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!(uVersion >= NewLayoutMinor ? SerializeWindowUi(s) : SerializeOlderLayout(s)))
        return false;
    if (!s.SerializeObject(&m_oValue, nullptr))
        return false;
    if (uVersion >= 1 && !s.SerializeBool(&m_bShowWhenFull, nullptr))
        return false;
    if (uVersion >= 2 &&
        (!s.SerializeObject(&m_oSecondValue, nullptr) || !s.SerializeBool(&m_bShowWhenEmpty, nullptr)))
        return false;
    return uVersion < 3 || s.SerializeBool(&m_bUseSecondValue, nullptr);
}

bool oCEntityCpntGaugeUiSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // AcceptOlderBase is asked only when the base has not accepted the name itself.
    return oCEntityCpntWindowUiSettings::FixupClassName(a_rContext) || AcceptOlderBase(a_rContext);
}

oIMetaClass* oCEntityCpntGaugeUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGaugeUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGaugeUiSettings::CreateCpnt() const
{
    return new oCEntityCpntGaugeUi(this);
}

void oCEntityCpntGaugeUiSettings::BindValuePickers(bool a_bResolve)
{
    oCEntityCpntWindowUiSettings::BindValuePickers(a_bResolve);
    BindValuePicker(m_oValue, this, a_bResolve);
    BindValuePicker(m_oSecondValue, this, a_bResolve);
}

void oCEntityCpntGaugeUiSettings::SetUseSecondValue(bool a_bUse)
{
    const bool bOwned = GetOwner() != nullptr;
    // The pickers are released before the switch changes and taken again after it; without an
    // owner only the flag is set.
    if (bOwned)
        BindValuePickers(false);
    m_bUseSecondValue = a_bUse;
    if (bOwned)
        BindValuePickers(true);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGaugeUi::~oCEntityCpntGaugeUi()
{
    // After an ordinary _UnresolveLinks both listeners are already unbound, so Unbind has to
    // accept a repeated call.
    m_oValueListener.Unbind();
    m_oSecondListener.Unbind();
}

void oCEntityCpntGaugeUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    const oCEntityCpntGaugeUiSettings& rSettings = Settings();
    if (oCUIWindow* pRoot = GetTreeRoot())
    {
        // An empty name is passed as null, which asks for the first gauge of each class. Either
        // search may find nothing, so later code tests the two pointers separately.
        const char* pName = rSettings.m_sWindowName.IsEmpty() ? nullptr : rSettings.m_sWindowName.GetText();
        m_pGauge = pRoot->FindTypedDescendant<oCUIGauge>(pName);
        m_pCircularGauge = pRoot->FindTypedDescendant<oCUICircularGauge>(pName);
    }
    m_oValueListener.Bind(m_pEntity, rSettings.m_oValue);
    // The second listener follows its settings' switch as it was when the
    // links were made, so that it is unbound exactly when it was bound.
    m_bSecondBound = rSettings.m_bUseSecondValue;
    if (m_bSecondBound)
        m_oSecondListener.Bind(m_pEntity, rSettings.m_oSecondValue);
}

void oCEntityCpntGaugeUi::_UnresolveLinks()
{
    m_oValueListener.Unbind();
    if (m_bSecondBound)
        m_oSecondListener.Unbind();
    m_bSecondBound = false;
    _ForgetWidgets();
    oCEntityCpntWindowUi::_UnresolveLinks();
}

void oCEntityCpntGaugeUi::_OnActivate()
{
    oCEntityCpntWindowUi::_OnActivate();
    // The handler brings later changes; the refresh below applies the values that hold now.
    m_oValueListener.SetHandler(this, &OnValue);
    if (m_bSecondBound)
        m_oSecondListener.SetHandler(this, &OnValue);
    Refresh();
}

void oCEntityCpntGaugeUi::_OnDeactivate()
{
    m_oValueListener.ClearHandler();
    if (m_bSecondBound)
        m_oSecondListener.ClearHandler();
    oCEntityCpntWindowUi::_OnDeactivate();
}

void oCEntityCpntGaugeUi::Refresh()
{
    // The 0 that stands in for an unbound second value reaches only the bar's second fill;
    // UpdateGauge then decides visibility by the main value.
    UpdateGauge(m_oValueListener.GetFloat(), m_bSecondBound ? m_oSecondListener.GetFloat() : 0.0f);
}

void oCEntityCpntGaugeUi::OnValue(void* a_pThis, const oCEntityValueUnion&)
{
    // One handler serves both listeners and cannot tell which of them changed, so the value passed
    // in is ignored.
    static_cast<oCEntityCpntGaugeUi*>(a_pThis)->Refresh();
}

void oCEntityCpntGaugeUi::UpdateGauge(float a_fMain, float a_fSecond)
{
    if (m_pGauge != nullptr)
    {
        m_pGauge->m_fValue = a_fMain;
        m_pGauge->m_fSecondValue = a_fSecond;
    }
    if (m_pCircularGauge != nullptr)
        m_pCircularGauge->m_fValue = a_fMain;
    // The gauges take new values even while inactive, but their visibility is left alone then.
    // IsActivating lets the refresh made inside _OnActivate set the first visibility.
    if (!IsActive() && !IsActivating())
        return;
    // A bound second value decides alone: with main 0.4, second 0.0 and m_bShowWhenEmpty off, both
    // gauges hide although the main value is not empty. The comparisons are exact, so 0.999 still
    // counts as partly filled and shows.
    const float fDeciding = m_bSecondBound ? a_fSecond : a_fMain;
    if (fDeciding == 1.0f)
        SetGaugeVisible(Settings().m_bShowWhenFull);
    else if (fDeciding == 0.0f)
        SetGaugeVisible(Settings().m_bShowWhenEmpty);
    else
        SetGaugeVisible(true);
}

void oCEntityCpntGaugeUi::SetGaugeVisible(bool a_bVisible)
{
    if (m_pGauge != nullptr)
        m_pGauge->SetVisible(a_bVisible, false);
    if (m_pCircularGauge != nullptr)
        m_pCircularGauge->SetVisible(a_bVisible, false);
}
