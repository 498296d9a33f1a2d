/*
 * Reads and writes the description of an input display and builds the window from it. Each field
 * is gated by the stored minor version, so an older file leaves the fields it lacks at the values
 * they already had, while writing uses the current version and its full list. CreateWindow copies
 * the values into the window and then lets a named text style replace part of them.
 */
#include "Engine/Ui/Game/oCUIGameInputDisplayDesc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameInputDisplayDesc, oCUIGameInputDisplayDesc::ClassId, oC2dElementDesc,
                            oEMetaRoute::Virtual)

namespace
{
// One setting for all descriptions: it has to be right before version 6 data is read, since
// changing it later rereads nothing.
bool s_bVersion6BindingIndex = true;
} // namespace

void oCUIGameInputDisplayDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("InputDisplay"));
    a_pClass->SetVersion(1, Version);
}

void oCUIGameInputDisplayDesc::SetVersion6HoldsBindingIndex(bool a_bBindingIndex)
{
    s_bVersion6BindingIndex = a_bBindingIndex;
}

bool oCUIGameInputDisplayDesc::Version6HoldsBindingIndex()
{
    return s_bVersion6BindingIndex;
}

void oCUIGameInputDisplayDesc::SetKeyboardOnly(bool a_bOnly)
{
    m_bKeyboardOnly = a_bOnly;
    // Passing false leaves the other flag alone, so both can be off and neither device is forced.
    if (a_bOnly)
        m_bPadOnly = false;
}

void oCUIGameInputDisplayDesc::SetPadOnly(bool a_bOnly)
{
    m_bPadOnly = a_bOnly;
    if (a_bOnly)
        m_bKeyboardOnly = false;
}

bool oCUIGameInputDisplayDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeString(&m_sActionName, nullptr))
        return false;
    // The stored order is not the version order: a version 4 file holds the action name, two
    // ratios, the colour and the text style name, but no keyboard flag.
    if (uVersion >= 2 && !s.SerializeFloat(&m_afRatios[0], nullptr))
        return false;
    if (uVersion >= 4 && !s.SerializeFloat(&m_afRatios[1], nullptr))
        return false;
    if (uVersion >= 5 && !s.SerializeBool(&m_bKeyboardOnly, nullptr))
        return false;
    if (uVersion >= 3 && !oSerializeColor(s, m_oColor))
        return false;
    if (uVersion >= 1 && !s.SerializeString(&m_sTextStyleName, nullptr))
        return false;
    // Either version 6 layout ends the data, so both branches return here. Writing does not come
    // this way, as it uses version 7.
    if (!bWriting && uVersion == 6)
    {
        if (s_bVersion6BindingIndex)
            return s.SerializeInt32(&m_iBindingIndex, nullptr);
        return s.SerializeBool(&m_bPadOnly, nullptr) && s.SerializeFloat(&m_afRatios[2], nullptr) &&
               s.SerializeFloat(&m_afRatios[3], nullptr);
    }
    if (uVersion >= 7 &&
        (!s.SerializeInt32(&m_iBindingIndex, nullptr) || !s.SerializeBool(&m_bPadOnly, nullptr) ||
         !s.SerializeFloat(&m_afRatios[2], nullptr) || !s.SerializeFloat(&m_afRatios[3], nullptr)))
        return false;
    return true;
}

void oCUIGameInputDisplayDesc::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_sName.IsEmpty())
        a_rOut.Append(m_sName);
    else if (!m_sActionName.IsEmpty())
        a_rOut.Append(m_sActionName);
    else
        oISerializable::AppendLabel(a_rOut);
}

oCUIWindow* oCUIGameInputDisplayDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pDisplay = new oCUIGameInputDisplay();
    if (a_pParent)
        a_pParent->AddChild(pDisplay);
    pDisplay->m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagTakesMouse | oCUIWindow::FlagFocusOnClick);
    pDisplay->m_fAngle = m_fRotation;
    pDisplay->m_sActionName = m_sActionName;
    pDisplay->m_iBindingIndex = m_iBindingIndex;
    for (std::uint32_t i = 0; i < 4; ++i)
        pDisplay->m_afRatios[i] = m_afRatios[i];
    pDisplay->m_bKeyboardOnly = m_bKeyboardOnly;
    pDisplay->m_bPadOnly = m_bPadOnly;
    pDisplay->SetTextColor(m_oColor);
    // With no style name, or one that is not found below, the description's tint stays and the
    // font and alignments are left as the window made them.
    if (m_sTextStyleName.IsEmpty())
        return pDisplay;
    oI2dElementStyle* pFound =
        oC2dElementStyleMgr::Get().FindStyle(oCTextStyle::GetStaticMetaClass(), m_sTextStyleName);
    if (!pFound)
        return pDisplay;
    const auto& rStyle = *static_cast<const oCTextStyle*>(pFound);
    pDisplay->SetFont(rStyle.GetFont());
    // Replaces the tint set above: a red m_oColor under a white style ends up white.
    pDisplay->SetTextColor(rStyle.m_oColor);
    pDisplay->m_eHorizontalAlign = rStyle.m_eHAlign;
    pDisplay->m_eVerticalAlign = rStyle.m_eVAlign;
    return pDisplay;
}
