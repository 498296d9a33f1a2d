/*
 * Connects editor controls to their behaviour objects and keeps one global current control, which
 * is refreshed when edited data changes. Most methods forward to m_pBehaviour; without one they do
 * nothing or report false or an empty list. The typed getters fetch text through GetValue and
 * parse it, and when they return false the output argument keeps its value. MakeCurrent installs
 * the notice, and the destructor removes it again.
 */
#include "Engine/UiToolkit/oCUiEditorControl.h"

#include "Kernel/Text/oPrintf.h"
#include "Common/Reflection/oEditedDataNotice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

oCUiEditorControl* oCurrentEditorControl = nullptr;

namespace
{
// Edited data changed: the current control's inspector and the control
// refresh.
void EditorControlDataChanged()
{
    if (!oCurrentEditorControl)
        return;
    if (oIUiPropertyInspector* pInspector = oCurrentEditorControl->GetPropertyInspector())
    {
        // The mark is set before Refresh so that it is already in place during that call.
        pInspector->m_u8Changed = 1;
        pInspector->Refresh(1);
    }
    oCurrentEditorControl->RequestRefresh(true);
}
} // namespace

oCUiEditorControl::~oCUiEditorControl()
{
    // Only the current control clears the globals. If A is destroyed after B became current, B
    // must keep receiving notices.
    if (oCurrentEditorControl != this)
        return;
    oCurrentEditorControl = nullptr;
    oSetEditedDataNotice(nullptr);
}

void oCUiEditorControl::MakeCurrent()
{
    // The notice callback carries no control, so it finds its target through this pointer. A later
    // call on another control replaces this one.
    oCurrentEditorControl = this;
    oSetEditedDataNotice(&EditorControlDataChanged);
}

// Narrower than the edited data notice: the inspector refreshes only if it shows this object, and
// the control itself is not refreshed.
void oNotifyEditorInspector(const void* a_pObject)
{
    if (!oCurrentEditorControl)
        return;
    oIUiPropertyInspector* pInspector = oCurrentEditorControl->GetPropertyInspector();
    if (!pInspector || !pInspector->ShowsObject(a_pObject))
        return;
    pInspector->m_u8Changed = 1;
    pInspector->Refresh(1);
}

void oCUiEditorControl::ShowPopupMenu(oCUIMenu* a_pMenu)
{
    if (m_pBehaviour)
        m_pBehaviour->ShowPopupMenu(a_pMenu);
}

void oCUiEditorControl::RequestRefresh(bool a_bImmediate)
{
    if (!m_pBehaviour)
        return;
    // The flag is raised before the call, so a behaviour that clears it while refreshing is not
    // overruled afterwards.
    m_pBehaviour->m_bRefreshPending = true;
    m_pBehaviour->RequestRefresh(a_bImmediate);
}

void oCUiEditorControl::NotifyUiChanged()
{
    if (m_pBehaviour)
        m_pBehaviour->NotifyUiChanged();
}

bool oCUiEditorControl::IsObjectShown(const void* a_pObject) const
{
    return m_pBehaviour && m_pBehaviour->IsObjectShown(a_pObject);
}

bool oCUiEditorControl::IsRefreshPending() const
{
    return m_pBehaviour && m_pBehaviour->m_bRefreshPending;
}

void oCUiEditorControl::ClearRefreshPending()
{
    if (m_pBehaviour)
        m_pBehaviour->m_bRefreshPending = false;
}

const oCTVector<void*>& oCUiEditorControl::GetBehaviourList() const
{
    // The static vector outlives the call, so the returned reference stays valid without a
    // behaviour.
    static const oCTVector<void*> s_vEmpty;
    return m_pBehaviour ? m_pBehaviour->m_vList : s_vEmpty;
}

// Works on the current control and uses no member of this one.
void oCUiEditorControl::RefreshIfShown(const void* a_pObject)
{
    if (oCurrentEditorControl && oCurrentEditorControl->IsObjectShown(a_pObject))
        oCurrentEditorControl->RequestRefresh(true);
}

void oCUiEditorControl::SetValue(const char* a_pKey, const char* a_pText)
{
    // A null key or text is passed on as an empty string.
    if (m_pBehaviour)
        m_pBehaviour->SetValue(a_pKey ? a_pKey : "", a_pText ? a_pText : "");
}

bool oCUiEditorControl::GetValue(const char* a_pKey, oCString& a_rsText) const
{
    return m_pBehaviour && m_pBehaviour->GetValue(a_pKey ? a_pKey : "", a_rsText);
}

bool oCUiEditorControl::GetFloatValue(const char* a_pKey, float& a_rfValue) const
{
    oCString sText;
    if (!GetValue(a_pKey, sText))
        return false;
    // The decimal separator strtof accepts depends on the locale, so the scope must be open before
    // the parse.
    const oCCLocaleScope oLocale;
    // Text that does not start with a number reads as 0, and the method still returns true.
    const float fRead = std::strtof(sText.c_str(), nullptr);
    a_rfValue = fRead;
    return true;
}

// Parses by hand: "+12px" gives 12, while "-5" and empty text give 0 because no digit is found.
// True only means that a value existed.
bool oCUiEditorControl::GetUIntValue(const char* a_pKey, std::uint32_t& a_ruValue) const
{
    oCString sText;
    if (!GetValue(a_pKey, sText))
        return false;
    const char* p = sText.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    if (*p == '+')
        ++p;
    std::uint64_t uValue = 0;
    bool bDigits = false;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        bDigits = true;
        uValue = uValue * 10 + std::uint64_t(*p - '0');
        // Testing after each digit keeps the 64-bit sum from overflowing. Too large a number gives
        // 0, not the maximum: "4294967296" reads as 0, whereas GetIntValue saturates.
        if (uValue > UINT32_MAX)
        {
            a_ruValue = 0;
            return true;
        }
    }
    a_ruValue = bDigits ? std::uint32_t(uValue) : 0u;
    return true;
}

bool oCUiEditorControl::GetIntValue(const char* a_pKey, std::int32_t& a_riValue) const
{
    oCString sText;
    if (!GetValue(a_pKey, sText))
        return false;
    // strtoll saturates at 64 bits; the result saturates again at 32.
    const long long llRead = std::strtoll(sText.c_str(), nullptr, 10);
    a_riValue = llRead > INT32_MAX ? INT32_MAX : llRead < INT32_MIN ? INT32_MIN : std::int32_t(llRead);
    return true;
}

bool oCUiEditorControl::GetBoolValue(const char* a_pKey, bool& a_rbValue) const
{
    oCString sText;
    if (!GetValue(a_pKey, sText))
        return false;
    // The words are matched exactly, in lower case. Other text counts as a number, so "2" is true,
    // while "TRUE" has no digits and is false.
    const std::string_view sRead(sText.c_str(), sText.Length());
    if (sRead == "true")
        a_rbValue = true;
    else if (sRead == "false" || sRead.empty())
        a_rbValue = false;
    else
        a_rbValue = std::strtoll(sText.c_str(), nullptr, 10) != 0;
    return true;
}

bool oCUiEditorControl::GetColorValue(const char* a_pKey, oCColor& a_rColor) const
{
    oCString sText;
    if (!GetValue(a_pKey, sText))
        return false;
    const oCCLocaleScope oLocale;
    const char* pText = sText.c_str();
    float afChannels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Four numbers are tried first, in brackets and then separated by spaces; three numbers are
    // the last resort.
    if (std::sscanf(pText, "[%f|%f|%f|%f]", &afChannels[0], &afChannels[1], &afChannels[2], &afChannels[3]) != 4 &&
        std::sscanf(pText, "%f %f %f %f", &afChannels[0], &afChannels[1], &afChannels[2], &afChannels[3]) != 4)
    {
        // A colour of three numbers is opaque: "1 0.5 0" gives alpha 1.
        afChannels[3] = 1.0f;
        if (std::sscanf(pText, "%f %f %f", &afChannels[0], &afChannels[1], &afChannels[2]) != 3)
            return false;
    }
    a_rColor = oCColor(afChannels[0], afChannels[1], afChannels[2], afChannels[3]);
    return true;
}

// Writes the bracketed form that GetColorValue tries first, in the order red, green, blue, alpha,
// so both methods must change together.
oCString oCUiEditorControl::FormatColorValue(const oCColor& a_rColor)
{
    const oCCLocaleScope oLocale;
    oCString sText;
    sText.AppendCStr("[");
    sText.AppendFloat(a_rColor.m_fR);
    sText.AppendCStr("|");
    sText.AppendFloat(a_rColor.m_fG);
    sText.AppendCStr("|");
    sText.AppendFloat(a_rColor.m_fB);
    sText.AppendCStr("|");
    sText.AppendFloat(a_rColor.m_fA);
    sText.AppendCStr("]");
    return sText;
}
