/*
 * Selects and deselects buttons within their list and, for picture buttons, matches the brush
 * colour to the state. Select marks the button, then walks its parent's list and calls Deselect on
 * the other buttons; as that is virtual, picture buttons among them paint themselves back. The
 * picture button's overrides test the flag before the base method changes it, so they paint only
 * on a change.
 */
#include "Legacy/Scene/Ui2d/IKButton2d.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

namespace
{
const CKTClassRegistration<CBillboardButton2d> s_oBillboardButton2dRegistration(13, CBillboardButton2d::ClassId);
} // namespace

// ---------------------------------------------------------------- button

void IKButton2d::Hide()
{
    IKNode2d::Hide();
    // This is the virtual Deselect, so a selected picture button also returns to its plain colour.
    Deselect();
}

void IKButton2d::Select()
{
    if (!IsVisible())
        return;
    // Set before the parent is tested, so a button outside any list can be selected too.
    m_uFlags |= FlagSelected;
    CScene2d* pList = m_pParent;
    if (!pList)
        return;
    // Deselecting changes no link: the walk is bounded by the list's count.
    IKNode2d* pNode = pList->GetFirst();
    for (std::uint32_t i = 0; pNode && i < pList->GetCount(); ++i, pNode = pNode->GetNext())
        if (pNode != this && pNode->GetKind() == KindButton)
            if (IKButton2d* pButton = dynamic_cast<IKButton2d*>(pNode))
                pButton->Deselect();
}

// ---------------------------------------------------------------- picture button

void CBillboardButton2d::Clear()
{
    m_oSelectedColour = GfxRGBA{0, 0, 0, 0};
    ReleaseBillboard();
    IKNode2d::Clear();
}

int CBillboardButton2d::DeclareSave(int a_iKind)
{
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        KUi2dRegisterForSaves(this);
    return 1;
}

int CBillboardButton2d::Save(IKFile* a_pFile, int a_iKind)
{
    if (!SaveBillboard(a_pFile, a_iKind))
        return 0;
    KSceneWriteValue(a_pFile, m_oSelectedColour);
    return 1;
}

int CBillboardButton2d::Load(IKFile* a_pFile, int a_iKind)
{
    // The parts are read in record order; the first failure skips the rest.
    return IKNode2d::Load(a_pFile, a_iKind) && LoadBillboard(a_pFile, a_iKind)
                   && KSceneReadValue(a_pFile, m_oSelectedColour)
               ? 1
               : 0;
}

void CBillboardButton2d::GetRect(KRect2d* a_pOut)
{
    const float afPosition[2] = {m_fX, m_fY};
    GetBillboardRect(a_pOut, afPosition, m_uHorizontalAlign, m_uVerticalAlign, KUi2dAspect());
}

void CBillboardButton2d::Select()
{
    if (IsVisible() && !IsSelected())
        PaintBrush(m_oSelectedColour);
    IKButton2d::Select();
}

void CBillboardButton2d::Deselect()
{
    if (IsSelected())
        PaintBrush(m_oColour);
    IKButton2d::Deselect();
}

void CBillboardButton2d::SetSelectedColour(GfxRGBA a_oColour)
{
    m_oSelectedColour = a_oColour;
    if (IsSelected())
        PaintBrush(a_oColour);
}

void CBillboardButton2d::SetColour(GfxRGBA a_oColour)
{
    // While selected, the button stores the colour only; Deselect paints it later.
    m_oColour = a_oColour;
    if (!IsSelected())
        PaintBrush(a_oColour);
}
