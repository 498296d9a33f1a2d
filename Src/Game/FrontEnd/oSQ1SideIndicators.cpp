/*
 * Finds the arrows beside a choice and tints them by the index's place in the item count. Each
 * Init overload goes through the two-argument one for the windows, and the longer ones then set
 * the count. None of them tints anything, so Update must follow, and again after each index
 * change.
 */
#include "Game/FrontEnd/oSQ1SideIndicators.h"

#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"

void oSQ1SideIndicators::Init(const oCUIWindow* a_pRoot, bool a_bBounce)
{
    oCUIWindow* pLeft = oQ1Menu::FindMenuElement(a_pRoot, "LEFT");
    oCUIWindow* pRight = oQ1Menu::FindMenuElement(a_pRoot, "RIGHT");
    // One of "LEFT" and "RIGHT" is enough to keep the vertical names from being tried.
    if (!pLeft && !pRight && a_pRoot)
    {
        pLeft = a_pRoot->FindDescendant("DOWN");
        pRight = a_pRoot->FindDescendant("UP");
    }
    // The picture names are read from the members here, so a menu using other names must set them
    // before Init.
    m_pLeftIndicator = pLeft ? pLeft->FindTypedDescendant<oCUIPicture>(m_sLeftIndicatorName.GetText()) : nullptr;
    m_pLeftShadow = pLeft ? pLeft->FindTypedDescendant<oCUIPicture>(m_sLeftShadowName.GetText()) : nullptr;
    m_pLeftButton = pLeft ? pLeft->FindTypedDescendant<oCUIGameButton>("BUTTON") : nullptr;
    m_pRightIndicator = pRight ? pRight->FindTypedDescendant<oCUIPicture>(m_sRightIndicatorName.GetText()) : nullptr;
    m_pRightShadow = pRight ? pRight->FindTypedDescendant<oCUIPicture>(m_sRightShadowName.GetText()) : nullptr;
    m_pRightButton = pRight ? pRight->FindTypedDescendant<oCUIGameButton>("BUTTON") : nullptr;
    if (a_bBounce)
    {
        oQ1Menu::BounceOnFocus(m_pLeftButton, pLeft);
        oQ1Menu::BounceOnFocus(m_pRightButton, pRight);
    }
}

void oSQ1SideIndicators::Init(const oCUIWindow* a_pRoot, std::uint32_t a_uCount, bool a_bBounce)
{
    Init(a_pRoot, a_bBounce);
    m_uCount = a_uCount;
}

void oSQ1SideIndicators::Init(const oIOwner* a_pOwner, const oCUIWindow* a_pRoot, bool a_bBounce)
{
    m_pOwner = a_pOwner;
    Init(a_pRoot, a_bBounce);
    // The count is read once; when the owner's list grows or shrinks, Init must run again.
    m_uCount = a_pOwner ? a_pOwner->GetItemCount() : 0;
}

void oSQ1SideIndicators::Update(std::uint32_t a_uIndex)
{
    // Besides having nothing to light, a count of 0 would make m_uCount - 1 wrap to the largest
    // unsigned value and light the right side.
    if (m_uCount == 0)
        return;
    // With 3 items, index 0 lights only the right, 1 both and 2 only the left; a single item
    // lights neither.
    const bool bLeft = a_uIndex != 0;
    const bool bRight = a_uIndex < m_uCount - 1;
    if (m_pLeftIndicator)
        m_pLeftIndicator->m_oTint = bLeft ? m_oIndicatorActive : m_oIndicatorInactive;
    if (m_pLeftShadow)
        m_pLeftShadow->m_oTint = bLeft ? m_oShadowActive : m_oShadowInactive;
    if (m_pRightIndicator)
        m_pRightIndicator->m_oTint = bRight ? m_oIndicatorActive : m_oIndicatorInactive;
    if (m_pRightShadow)
        m_pRightShadow->m_oTint = bRight ? m_oShadowActive : m_oShadowInactive;
}
