/*
 * Follows one component output, stores the values it sends and calls the handler when the stored
 * value changes. Bind and Unbind build the same pair of listener and OnValueChanged, so the entry
 * removed matches the one added. One depth counter shared by the listeners stops endless feedback
 * between components.
 */
#include "Engine/Entities/oCEntityCpntValueListener.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"

#include <cstdio>

namespace
{
// Main thread only, like every component.
std::uint32_t s_uNotificationDepth = 0;
std::uint32_t s_uDroppedNotifications = 0;
bool s_bDropLogged = false;
} // namespace

std::uint32_t oCEntityCpntValueListener::GetDroppedNotificationCount() { return s_uDroppedNotifications; }

void oCEntityCpntValueListener::Bind(const oCEntity* a_pEntity, const oCEntityCpntValuePicker& a_rPicker)
{
    // A listener bound again first leaves the output it follows.
    Unbind();
    // Done before the early returns, so a listener that finds no output still holds the picker's
    // value and type.
    m_oValue.CopyFrom(a_rPicker.m_oDefaultValue);
    if (a_pEntity == nullptr || !a_rPicker.NamesOutput())
        return;
    oIEntityCpnt* pSource = a_pEntity->FindCpnt(nullptr, a_rPicker.m_sCpntName.GetHash(), false);
    if (pSource == nullptr)
        return;
    m_pOutput = pSource->GetOutput(std::uint32_t(a_rPicker.m_iOutputId));
    if (m_pOutput == nullptr)
        return;
    m_bBound = true;
    m_pOutput->Add(oSEntityCpntOutputReceiver{this, &OnValueChanged});
}

void oCEntityCpntValueListener::Unbind()
{
    m_bBound = false;
    if (m_pOutput == nullptr)
        return;
    m_pOutput->Remove(oSEntityCpntOutputReceiver{this, &OnValueChanged});
    m_pOutput = nullptr;
}

void oCEntityCpntValueListener::OnValueChanged(void* a_pListener, const oCEntityValueUnion& a_rValue)
{
    oCEntityCpntValueListener* pThis = static_cast<oCEntityCpntValueListener*>(a_pListener);
    // Checked before UpdateFrom: a dropped value is not stored, so the same value sent later can
    // still count as a change.
    if (s_uNotificationDepth >= MaxNotificationDepth)
    {
        ++s_uDroppedNotifications;
        if (!s_bDropLogged)
        {
            s_bDropLogged = true;
            char ac[256];
            std::snprintf(ac, sizeof ac,
                          "%sEntity value listener: notification dropped, %u nested (components feeding each other?)\n",
                          oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), unsigned(s_uNotificationDepth));
            oConsolePrint(ac);
        }
        return;
    }
    if (!pThis->m_oValue.UpdateFrom(a_rValue))
        return;
    // Copied so that the call does not depend on a member the handler may replace or destroy.
    const oSHandler oHandler = pThis->m_oHandler;
    if (!oHandler.IsSet())
        return;
    ++s_uNotificationDepth;
    pThis->m_bNotifying = true;
    // The handler may destroy the listener (its holder going with it).
    const oCLifeGuard oAlive(pThis->m_oLife);
    oHandler.m_pfn(oHandler.m_pObject, pThis->m_oValue);
    if (oAlive.IsAlive())
        pThis->m_bNotifying = false;
    // The counter is static, so it is lowered even when the listener is gone.
    if (--s_uNotificationDepth == 0)
        s_bDropLogged = false;
}
