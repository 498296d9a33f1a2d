/*
 * Implements what editor commands share: the shortcut, the icon reference, and the two ways a
 * command is started. The constructor binds the shortcut to a free function that leads back to
 * OnShortcut, while a click arrives at OnButton; both flash the bar's button and then call the
 * virtual Execute. Update stores the context state that OnShortcut tests.
 */
#include "Engine/Ui/oIUiCommand.h"

#include "Engine/Ui/oCUICommandBar.h"
#include "Engine/Ui/oCUICommandCategory.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIHighlightWindow.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIUiCommand, oIUiCommand::kuClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
void CommandShortcutPressed(void* a_pCommand, oSInputAction&)
{
    static_cast<oIUiCommand*>(a_pCommand)->OnShortcut();
}
} // namespace

oIUiCommand::oIUiCommand()
{
    m_oShortcut.m_oOnPressed.m_pObject = this;
    m_oShortcut.m_oOnPressed.m_pfnCall = &CommandShortcutPressed;
}

oIUiCommand::~oIUiCommand()
{
    // The shortcut's callback holds this command as a raw pointer, so the action is deactivated
    // before anything else goes.
    m_oShortcut.Deactivate();
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    if (m_pIcon && rCalls.m_pfnReleaseTexture)
        rCalls.m_pfnReleaseTexture(m_pIcon);
}

void oIUiCommand::Update(float, bool a_bContextActive)
{
    m_bContextActive = a_bContextActive;
}

void oIUiCommand::SetShortcut(uint16_t a_uKey, uint8_t a_uModifiers)
{
    // The action is taken out before its key changes and put back only if the new binding has a
    // key.
    m_oShortcut.Deactivate();
    oSInputModifiers oModifiers;
    oModifiers.m_uBits = uint8_t(a_uModifiers & 7u);
    m_oShortcut.SetKey(0, a_uKey, oModifiers);
    if (m_oShortcut.HasKey(0))
        m_oShortcut.Activate();
}

void oIUiCommand::SetIcon(const char* a_pPath)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    void* pIcon = rCalls.m_pfnFindTexture && a_pPath ? rCalls.m_pfnFindTexture(a_pPath) : nullptr;
    // The new texture is retained before the old one is released. If both are the same and this is
    // its last reference, the other order would let it go while still in use.
    if (pIcon && rCalls.m_pfnRetainTexture)
        rCalls.m_pfnRetainTexture(pIcon);
    if (m_pIcon && rCalls.m_pfnReleaseTexture)
        rCalls.m_pfnReleaseTexture(m_pIcon);
    m_pIcon = pIcon;
}

void oIUiCommand::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    if (m_pButton)
        m_pButton->SetEnabled(a_bEnabled);
}

void oIUiCommand::SetName(const char* a_pName)
{
    m_sName.AssignCStr(a_pName ? a_pName : "");
    m_oShortcut.m_sName = m_sName;
}

void oIUiCommand::SetCategory(oCUICommandCategory* a_pCategory)
{
    m_pCategory = a_pCategory;
    // Assigning first replaces the former group; without a category the group is just "Editor|".
    m_oShortcut.m_sGroup.AssignCStr("Editor|");
    if (a_pCategory)
        m_oShortcut.m_sGroup.Append(a_pCategory->m_sName);
}

oCString oIUiCommand::GetShortcutText() const
{
    for (uint32_t i = 0; i < oSInputAction::KeySlotCount; ++i)
        if (m_oShortcut.HasKey(i))
        {
            // The input module's text of that one binding.
            const oSInputAction oOne(m_oShortcut.m_aKeys[i].m_uCode, m_oShortcut.m_aKeys[i].m_oModifiers);
            oCString sText;
            oOne.DescribeKeys(sText);
            return sText;
        }
    return oCString();
}

void oIUiCommand::OnShortcut()
{
    if (!m_bGlobalShortcut && !m_bContextActive)
        return;
    m_bFromButton = false;
    // The flash comes before Execute, which may delete this command together with its bar.
    FlashButton();
    Execute();
}

void oIUiCommand::OnButton()
{
    m_bFromButton = true;
    FlashButton();
    Execute();
}

void oIUiCommand::FlashButton()
{
    oCUIPictureButton* pButton = m_pBar ? m_pBar->FindCommandButton(this) : nullptr;
    // Written as a negated comparison so that a NaN alpha also counts as invisible.
    if (!pButton || !(pButton->m_fAlpha > 0.0f) || !pButton->GetDesktop())
        return;
    oCUIHighlightWindow::HighlightWindow(pButton->GetDesktop(), oCUIHighlightWindow::kfUnsetDuration, pButton);
}
