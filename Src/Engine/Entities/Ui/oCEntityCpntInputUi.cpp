/*
 * Keeps the action name of an input display in a UI tree equal to a text value of the entity.
 * Resolving links finds the display and binds the listener; activation adds the handler and sends
 * the current text through it. Deactivation and unresolving undo this in reverse, each finishing
 * its own part before calling the base.
 */
#include "Engine/Entities/Ui/oCEntityCpntInputUi.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntInputUiSettings, oCEntityCpntInputUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntInputUi, oCEntityCpntInputUi::ClassId, oCEntityCpntWindowUi,
                            oEMetaRoute::Virtual)

void oCEntityCpntInputUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Input Ui"));
    a_pClass->SetVersion(1, 0);
}

oCEntityCpntInputUiSettings::oCEntityCpntInputUiSettings() : m_oText(this)
{
    m_oText.m_oDefaultValue.SetString(oSStringRef(""));
}

bool oCEntityCpntInputUiSettings::Serialize(oISerializer& a_rSerializer)
{
    // The class is at minor 0, so there is one layout and no version test; if the window-UI part
    // fails, the text is not touched.
    return SerializeWindowUi(a_rSerializer) && a_rSerializer.SerializeObject(&m_oText, nullptr);
}

bool oCEntityCpntInputUiSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oCEntityCpntWindowUiSettings::FixupClassName(a_rContext) || AcceptOlderBase(a_rContext);
}

oIMetaClass* oCEntityCpntInputUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntInputUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntInputUiSettings::CreateCpnt() const
{
    return new oCEntityCpntInputUi(this);
}

void oCEntityCpntInputUiSettings::BindValuePickers(bool a_bResolve)
{
    oCEntityCpntWindowUiSettings::BindValuePickers(a_bResolve);
    BindValuePicker(m_oText, this, a_bResolve);
}

void oCEntityCpntInputUi::SetActionName(const char* a_pName)
{
    // Without a display the name is dropped, not remembered; the next activation sends the
    // listener's value again. A null name clears the action name.
    if (m_pDisplay != nullptr)
        m_pDisplay->m_sActionName.AssignCStr(a_pName ? a_pName : "");
}

void oCEntityCpntInputUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    const oCEntityCpntInputUiSettings& rSettings = *static_cast<const oCEntityCpntInputUiSettings*>(m_pSettings);
    // Without a tree the display stays null, yet the listener is still bound.
    if (oCUIWindow* pRoot = GetTreeRoot())
        m_pDisplay = pRoot->FindTypedDescendant<oCUIGameInputDisplay>(
            rSettings.m_sWindowName.IsEmpty() ? nullptr : rSettings.m_sWindowName.GetText());
    m_oTextListener.Bind(m_pEntity, rSettings.m_oText);
}

void oCEntityCpntInputUi::_UnresolveLinks()
{
    m_oTextListener.Unbind();
    m_pDisplay = nullptr;
    oCEntityCpntWindowUi::_UnresolveLinks();
}

void oCEntityCpntInputUi::_OnActivate()
{
    oCEntityCpntWindowUi::_OnActivate();
    m_oTextListener.SetHandler(this, &OnText);
    // The handler is called by hand so that the display has the current name from the start
    // instead of waiting for a change.
    OnText(this, m_oTextListener.GetValue());
}

void oCEntityCpntInputUi::_OnDeactivate()
{
    // The display keeps the last name it was given; only further updates stop.
    m_oTextListener.ClearHandler();
    oCEntityCpntWindowUi::_OnDeactivate();
}

void oCEntityCpntInputUi::OnText(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntInputUi*>(a_pThis)->SetActionName(a_rValue.GetText().GetText());
}
