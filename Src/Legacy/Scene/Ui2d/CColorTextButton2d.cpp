/*
 * Ties a text button's brush to its selection. The two colours stay stored side by side, and the
 * brush is repainted only when the one on show is affected, whether through Select, Deselect or a
 * colour setter. Drawing, measuring and the text's share of the record go to IKText2d, with the
 * node's place and alignment passed in.
 */
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

namespace
{
const CKTClassRegistration<CColorTextButton2d> s_oColorTextButton2dRegistration(13, CColorTextButton2d::ClassId);
} // namespace

void CColorTextButton2d::Clear()
{
    m_uSelectedColour = 0;
    TextReset();
    IKNode2d::Clear();
}

int CColorTextButton2d::Save(IKFile* a_pFile, int a_iKind)
{
    if (!TextSave(a_pFile, a_iKind))
        return 0;
    KSceneWriteValue(a_pFile, m_uSelectedColour);
    return 1;
}

int CColorTextButton2d::Load(IKFile* a_pFile, int a_iKind)
{
    return IKNode2d::Load(a_pFile, a_iKind) && TextLoad(a_pFile, a_iKind) && KSceneReadValue(a_pFile, m_uSelectedColour)
               ? 1
               : 0;
}

void CColorTextButton2d::GetRect(KRect2d* a_pOut)
{
    const float afPosition[2] = {m_fX, m_fY};
    TextGetRect(a_pOut, afPosition, m_uHorizontalAlign, m_uVerticalAlign);
}

bool CColorTextButton2d::Render(IKTime* a_pTime)
{
    if (!IsVisible())
        return false;
    const float afPosition[2] = {m_fX, m_fY};
    return TextRender(afPosition, m_fAngle, m_uHorizontalAlign, m_uVerticalAlign, a_pTime);
}

void CColorTextButton2d::Select()
{
    // Tested before the base call, so that IsSelected still answers for the state before this one.
    // A hidden button skips the paint but still goes on to the base Select.
    if (IsVisible() && !IsSelected())
        KUi2dPaintBrush(m_pBrush, KUi2dColour(m_uSelectedColour));
    IKButton2d::Select();
}

void CColorTextButton2d::Deselect()
{
    if (IsSelected())
        KUi2dPaintBrush(m_pBrush, KUi2dColour(m_uColour));
    IKButton2d::Deselect();
}

void CColorTextButton2d::SetSelectedColour(std::uint32_t a_uRgba)
{
    m_uSelectedColour = a_uRgba;
    if (IsSelected())
        KUi2dPaintBrush(m_pBrush, KUi2dColour(a_uRgba));
}

void CColorTextButton2d::SetColour(std::uint32_t a_uRgba)
{
    m_uColour = a_uRgba;
    if (!IsSelected())
        KUi2dPaintBrush(m_pBrush, KUi2dColour(a_uRgba));
}
