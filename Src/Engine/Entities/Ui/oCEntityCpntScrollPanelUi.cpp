/*
 * Lets a value of the entity scroll a panel found in a game-UI tree. The settings hold the switch
 * and the value picker; the component they create finds the panel and binds a listener on
 * resolving, then installs the handler on activation and applies the value held at that moment.
 * Later changes come in through OnScroll and end in SetScroll, the one place where the position is
 * limited and passed on. The window-UI base runs in each of these steps too, so the component also
 * drives the visibility, size and transform of its window.
 */
#include "Engine/Entities/Ui/oCEntityCpntScrollPanelUi.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntScrollPanelUiSettings, oCEntityCpntScrollPanelUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntScrollPanelUi, oCEntityCpntScrollPanelUi::ClassId, oCEntityCpntWindowUi,
                            oEMetaRoute::Virtual)

void oCEntityCpntScrollPanelUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("ScrollPanel Ui"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntScrollPanelUiSettings::oCEntityCpntScrollPanelUiSettings() : m_oScroll(this)
{
    m_oScroll.m_oDefaultValue.SetFloat(0.0f);
}

bool oCEntityCpntScrollPanelUiSettings::Serialize(oISerializer& a_rSerializer)
{
    // The order of the chain is the stored order, and the first step that fails ends it.
    return SerializeWindowUi(a_rSerializer) && a_rSerializer.SerializeBool(&m_bBindScroll, nullptr) &&
           a_rSerializer.SerializeObject(&m_oScroll, nullptr);
}

oIMetaClass* oCEntityCpntScrollPanelUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntScrollPanelUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntScrollPanelUiSettings::CreateCpnt() const
{
    return new oCEntityCpntScrollPanelUi(this);
}

void oCEntityCpntScrollPanelUiSettings::BindValuePickers(bool a_bResolve)
{
    oCEntityCpntWindowUiSettings::BindValuePickers(a_bResolve);
    BindValuePicker(m_oScroll, this, a_bResolve);
}

void oCEntityCpntScrollPanelUi::SetScroll(float a_fPosition)
{
    if (m_pPanel == nullptr)
        return;
    // Both comparisons are false for NaN, so it falls through to 0; 1.5 gives 1 and -0.2 gives 0.
    const float fPosition = a_fPosition > 1.0f ? 1.0f : (a_fPosition > 0.0f ? a_fPosition : 0.0f);
    m_pPanel->SetPosition(fPosition);
}

void oCEntityCpntScrollPanelUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    const auto& rSettings = *static_cast<const oCEntityCpntScrollPanelUiSettings*>(m_pSettings);
    // With m_bUseLayer set the base resolves no game UI, so the root is null, m_pPanel stays null
    // and SetScroll does nothing.
    if (oCUIWindow* pRoot = GetTreeRoot())
        m_pPanel = pRoot->FindTypedDescendant<oCUIScrollPanel>(
            rSettings.m_sWindowName.IsEmpty() ? nullptr : rSettings.m_sWindowName.GetText());
    m_oScrollListener.Bind(m_pEntity, rSettings.m_oScroll);
}

void oCEntityCpntScrollPanelUi::_UnresolveLinks()
{
    m_oScrollListener.Unbind();
    m_pPanel = nullptr;
    oCEntityCpntWindowUi::_UnresolveLinks();
}

void oCEntityCpntScrollPanelUi::_OnActivate()
{
    oCEntityCpntWindowUi::_OnActivate();
    // Without the switch the listener stays bound but gets no handler, and the panel keeps its own
    // position.
    if (!static_cast<const oCEntityCpntScrollPanelUiSettings*>(m_pSettings)->m_bBindScroll)
        return;
    m_oScrollListener.SetHandler(this, &OnScroll);
    // The handler only hears of later changes, so the present value is applied here.
    SetScroll(m_oScrollListener.GetFloat());
}

void oCEntityCpntScrollPanelUi::_OnDeactivate()
{
    m_oScrollListener.ClearHandler();
    oCEntityCpntWindowUi::_OnDeactivate();
}

void oCEntityCpntScrollPanelUi::OnScroll(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntScrollPanelUi*>(a_pThis)->SetScroll(a_rValue.AsFloat());
}
