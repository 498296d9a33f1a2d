/*
 * Runs the shop screen, where the player steps through a ring of items and buys them with the
 * level money. Ownership is a bit per item in the player's m_uProgressB; IsOwned reads it, Buy
 * sets it, and the colours and the owned mark follow from it. Enter puts the menu, the picture and
 * the stored item index on the first item, and Step then moves them together. Each frame handles
 * at most one action and then redraws the selected item, so a purchase shows at once. Enter and
 * Leave are a pair: the input groups and a game flag set by one are put back by the other.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceShop.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKHkInterfaceShop> s_oShopRegistration(2, CKHkInterfaceShop::ClassId);

// Null when there is no manager or it has no current player; IsOwned and Buy both test for it.
CKTorvikPlayer* ShopPlayer()
{
    const CKTorvikGameManager* pManager = CKHkInterfaceBase::GetGameManager();
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}
} // namespace

// ------------------------------------------------------------- the records

int CKHkInterfaceShop::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    for (CBillboardButton2d* pButton : m_apItemButtons)
        if (pButton)
            pButton->DeclareSave(a_iKind);
    // These members have different types; the common base lets one loop handle them, skipping the
    // null ones.
    IKSerializable* const apOthers[] = {m_pShopKeptA, m_pItemPictures, m_pItemTextA, m_pItemTextB, m_pOwnedMark, m_pShopKeptB};
    for (IKSerializable* pObject : apOthers)
        if (pObject)
            pObject->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceShop::Save(IKFile* a_pFile, int a_iKind)
{
    const int iResult = CKHkInterfaceBase::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return iResult;
    // From here on the order is the record's layout, and Load reads the same sequence. A reference
    // or value added or moved here must change there too.
    KWriteRefRun(a_pFile, &m_pShopKeptA, 1);
    KWriteRefRun(a_pFile, &m_pItemPictures, 1);
    KWriteRefRun(a_pFile, m_apItemButtons, ItemCount);
    IKNode2d* const apNodes[3] = {m_pItemTextA, m_pItemTextB, m_pOwnedMark};
    KWriteRefRun(a_pFile, apNodes, 3);
    KWriteRefRun(a_pFile, &m_pShopKeptB, 1);
    for (std::uint32_t u : m_au32ShopKept)
        WriteRaw(a_pFile, u);
    for (std::uint32_t u : m_au32Prices)
        WriteRaw(a_pFile, u);
    for (std::uint32_t u : {m_u32PriceVarId, m_u32OwnedPictureColor, m_u32OtherPictureColor, m_u32OwnedSelectedColor,
                            m_u32OtherSelectedColor})
        WriteRaw(a_pFile, u);
    return iResult;
}

int CKHkInterfaceShop::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    if (iResult && a_iKind == KSaveLevel)
    {
        // The two texts and the mark are read as one run of three, then handed to their members.
        // Starting from null means that a read failing before this run leaves those members null
        // instead of pointing at old nodes.
        IKNode2d* apNodes[3] = {};
        // The chain stops at the first failed read, so nothing after it is taken from a wrong
        // place in the file. The class words limit which kind of object each reference may name.
        const bool bRead = KReadRefRun(a_pFile, &m_pShopKeptA, 1, KAnyKind)
                           && KReadRefRun(a_pFile, &m_pItemPictures, 1, CBillboardList2d::ClassWord)
                           && KReadRefRun(a_pFile, m_apItemButtons, ItemCount, CBillboardButton2d::ClassWord)
                           && KReadRefRun(a_pFile, apNodes, 3, IKNode2d::ClassWord)
                           && KReadRefRun(a_pFile, &m_pShopKeptB, 1, KAnyKind) && KReadValues(a_pFile, m_au32ShopKept)
                           && KReadValues(a_pFile, m_au32Prices) && ReadRaw(a_pFile, m_u32PriceVarId)
                           && ReadRaw(a_pFile, m_u32OwnedPictureColor) && ReadRaw(a_pFile, m_u32OtherPictureColor)
                           && ReadRaw(a_pFile, m_u32OwnedSelectedColor) && ReadRaw(a_pFile, m_u32OtherSelectedColor);
        m_pItemTextA = apNodes[0];
        m_pItemTextB = apNodes[1];
        m_pOwnedMark = apNodes[2];
        iResult = bRead ? 1 : 0;
    }
    // Set whether or not the read succeeded, and for every kind.
    m_u8ScreenId = ScreenShop;
    return iResult;
}

// ------------------------------------------------------------- the screen

bool CKHkInterfaceShop::IsOwned(int a_iItem)
{
    const CKTorvikPlayer* pPlayer = ShopPlayer();
    // The shift is done before the &, so bit n stands for item n: a value of 2 has item 1 owned
    // and item 0 not. The range test comes first, which keeps the shift count valid; items from
    // OwnableItems up always answer false.
    return pPlayer && a_iItem >= 0 && a_iItem < OwnableItems && (pPlayer->m_uProgressB >> a_iItem & 1u) != 0;
}

void CKHkInterfaceShop::ShowPicture(int a_iItem)
{
    if (m_pItemPictures)
        m_pItemPictures->SetItemTexture(std::uint32_t(a_iItem), 0);
}

void CKHkInterfaceShop::ClearTexts()
{
    ClearText(KTextOf(m_pItemTextB));
    ClearText(KTextOf(m_pItemTextA));
}

// Takes an index from 0 to ItemCount - 1, unchecked. Ownership picks both the button's own colour
// and the one it has while selected.
void CKHkInterfaceShop::ColourItem(int a_iItem)
{
    CBillboardButton2d* pButton = m_apItemButtons[a_iItem];
    if (!pButton)
        return;
    const bool bOwned = IsOwned(a_iItem);
    pButton->SetColour(KUi2dColour(bOwned ? m_u32OwnedPictureColor : m_u32OtherPictureColor));
    SetSelectedColour(pButton, bOwned ? m_u32OwnedSelectedColor : m_u32OtherSelectedColor);
}

void CKHkInterfaceShop::ShowDetails(int a_iItem)
{
    // The mark is only ever shown here; hiding it is up to Step and Leave.
    if (IsOwned(a_iItem))
        ShowNode(m_pOwnedMark);
    ClearTexts();
    ShowPicture(a_iItem);
    // A record may name no price variable; the rest of the details are still shown.
    if (m_u32PriceVarId != NoVariable)
        KSetInterfaceVariable(m_u32PriceVarId, std::int32_t(m_au32Prices[a_iItem]));
}

void CKHkInterfaceShop::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    FetchInputMap();
    SwitchInputGroups(true);
    CContainer2d* pMenu = GetMenu();
    // The menu's selection and the stored item index are separate, so both are set to FirstItem
    // here. If they differed, the highlighted button would not be the item that Buy charges for.
    if (pMenu)
        pMenu->SelectAt(FirstItem);
    if (m_pItemPictures)
        m_pItemPictures->ShowItem(0);
    ShowPicture(FirstItem);
    ClearTexts();
    SetSelectedItem(FirstItem);
    ShowMenu();
    // Every item is coloured on entry, since UpdateScreen afterwards recolours the selected one
    // only.
    for (int i = 0; i < ItemCount; ++i)
        ColourItem(i);
    if (CKTorvikGameManager* pManager = GetGameManager())
        pManager->SetGameFlag(CKTorvikGameManager::FlagBit6, true);
    ShowDetails(FirstItem);
}

void CKHkInterfaceShop::Leave()
{
    FetchInputMap();
    SwitchInputGroups(false);
    HideMenu();
    HideNode(m_pOwnedMark);
    if (CKTorvikGameManager* pManager = GetGameManager())
        pManager->SetGameFlag(CKTorvikGameManager::FlagBit6, false);
}

void CKHkInterfaceShop::Step(int a_iDelta)
{
    if (CContainer2d* pMenu = GetMenu())
        a_iDelta < 0 ? pMenu->SelectPrevious() : pMenu->SelectNext();
    // Adding ItemCount before the remainder keeps the index from going negative: up from item 0
    // gives ItemCount - 1, and down from the last item gives 0.
    const int iItem = (GetSelectedItem() + a_iDelta + ItemCount) % ItemCount;
    SetSelectedItem(iItem);
    ShowPicture(iItem);
    ClearTexts();
    if (iItem < OwnableItems)
        IsOwned(iItem) ? ShowNode(m_pOwnedMark) : HideNode(m_pOwnedMark);
}

void CKHkInterfaceShop::Buy(int a_iItem)
{
    // The visible mark stands for "already owned" here, so it must be up to date before Buy runs;
    // Step and ShowDetails see to that when the selection changes.
    if (IsShown(m_pOwnedMark))
        return;
    CKTorvikGameManager* pManager = GetGameManager();
    CKTorvikPlayer* pPlayer = ShopPlayer();
    // Strictly below the money: a price equal to it is refused.
    if (!pManager || !pPlayer || m_au32Prices[a_iItem] >= pPlayer->m_uMoney)
        return;
    // The test above guarantees that money is left over: with 500, a price of 300 leaves 200,
    // while a price of 500 never gets here.
    pManager->SetMoney(pPlayer->m_uMoney - m_au32Prices[a_iItem]);
    // The bit is what IsOwned reads, so ColourItem and ShowDetails already see the item as owned
    // later in the same frame.
    pPlayer->m_uProgressB |= 1u << a_iItem;
    // Keeps the index into the manager's unlock bytes below OwnableItems.
    if (a_iItem < OwnableItems)
        pManager->m_u8Unlocked[a_iItem] = 1;
    ShowNode(m_pOwnedMark);
}

void CKHkInterfaceShop::UpdateScreen(IKTime* a_pTime)
{
    (void)a_pTime;
    if (m_i32MenuIndex == -1)
        return;
    // One action per frame, in this order: with up and validate pressed together the selection
    // moves and nothing is bought.
    if (IsPressed(ActionUp) || IsPressed(ActionUpAlt))
        Step(-1);
    else if (IsPressed(ActionRight) || IsPressed(ActionDownAlt))
        Step(1);
    else if (IsPressed(ActionValidate))
        Buy(GetSelectedItem());
    else if (IsPressed(ActionBack))
        SendBack();
    // Read after the input, because Step may have changed it.
    const int iItem = GetSelectedItem();
    ColourItem(iItem);
    ShowDetails(iItem);
}
