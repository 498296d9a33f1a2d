/*
 * Runs a shop that pages through eleven pictures and sells the variants of each in order.
 * UpdateScreen turns the model, steps the displayed money and hands the frame to Browse or
 * Confirm, depending on the confirmation flag. Browse opens the confirmation when the player can
 * pay; Confirm polls the dialog's answer, takes the money and raises the picture's count in the
 * player record, which ShowPicture then reads again. Enter snapshots the counts and the money, and
 * Back writes them back unless FlagPurchased is set.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceGallery.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cstdint>
#include <cstdio>

namespace
{
const CKTClassRegistration<CKHkInterfaceGallery> s_oGalleryRegistration(2, CKHkInterfaceGallery::ClassId);

// Null without a game manager, so callers test the result before using it.
CKTorvikPlayer* GalleryPlayer()
{
    const CKTorvikGameManager* pManager = CKHkInterfaceBase::GetGameManager();
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

void GalleryHideLeaf(CSGLeaf* a_pNode, bool a_bHide)
{
    if (a_pNode)
        a_pNode->m_uFlags = a_bHide ? a_pNode->m_uFlags | CSGLeaf::FlagHidden : a_pNode->m_uFlags & ~CSGLeaf::FlagHidden;
}
} // namespace

// ------------------------------------------------------------- the records

int CKHkInterfaceGallery::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    // Nine of the fourteen saved references are declared here; the first two kept objects, the
    // model node and the two confirmation parts are left out.
    IKSerializable* const apOwned[] = {m_pConfirmPanel, m_pPictureText,  m_pPicture,      m_pPriceNode,    m_pGalleryKeptC,
                                       m_pConfirmTextA, m_pConfirmTextB, m_pConfirmTextC, m_pGallerySounds};
    for (IKSerializable* pObject : apOwned)
        if (pObject)
            pObject->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceGallery::Save(IKFile* a_pFile, int a_iKind)
{
    const int iResult = CKHkInterfaceBase::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return iResult;
    // The references and the raw fields after them form a record without tags, so Load has to read
    // the same items in the same order and sizes. A field added here needs its read at the same
    // place there.
    IKSerializable* const apRefs[14] = {m_pConfirmPanel, m_pGalleryKeptA, m_pGalleryKeptB, m_pPicture,      m_pPriceNode,
                                        m_pPictureText,  m_pGalleryKeptC, m_pConfirmTextA, m_pConfirmTextB, m_pConfirmTextC,
                                        m_pModelNode,    m_pGallerySounds, m_pConfirmPartA, m_pConfirmPartB};
    KWriteRefRun(a_pFile, apRefs, 14);
    WriteRaw(a_pFile, m_au8GalleryKeptA);
    WriteRaw(a_pFile, m_au8GalleryKeptB);
    WriteRaw(a_pFile, m_u32PictureVarId);
    WriteRaw(a_pFile, m_au8GalleryKeptC);
    WriteRaw(a_pFile, m_u32MoneyVarId);
    WriteRaw(a_pFile, m_u32PriceVarId);
    WriteRaw(a_pFile, m_au32PicturePrices);
    WriteRaw(a_pFile, m_au8GalleryKeptD);
    WriteRaw(a_pFile, m_u32GalleryKeptE);
    WriteRaw(a_pFile, m_fModelTurnSpeed);
    return iResult;
}

int CKHkInterfaceGallery::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    if (iResult && a_iKind == KSaveLevel)
    {
        // The three texts and the two parts are separate members, so each run is read into an
        // array and copied out. A failed read ends the chain: the arrays not reached leave null in
        // their members, while fields read directly keep their former values.
        const std::uint32_t uNode = IKNode2d::ClassWord;
        IKNode2d* apTexts[3] = {};
        IKNode2d* apParts[2] = {};
        const bool bRead = KReadRefRun(a_pFile, &m_pConfirmPanel, 1, uNode) && KReadRefRun(a_pFile, &m_pGalleryKeptA, 1, KAnyKind)
                           && KReadRefRun(a_pFile, &m_pGalleryKeptB, 1, KAnyKind)
                           && KReadRefRun(a_pFile, &m_pPicture, 1, CBillboard2d::ClassWord)
                           && KReadRefRun(a_pFile, &m_pPriceNode, 1, uNode) && KReadRefRun(a_pFile, &m_pPictureText, 1, uNode)
                           && KReadRefRun(a_pFile, &m_pGalleryKeptC, 1, KAnyKind) && KReadRefRun(a_pFile, apTexts, 3, uNode)
                           && KReadRefRun(a_pFile, &m_pModelNode, 1, CSGLeaf::ClassWord)
                           && KReadRefRun(a_pFile, &m_pGallerySounds, 1, CKSoundDictionaryID::ClassWord)
                           && KReadRefRun(a_pFile, apParts, 2, uNode) && KReadValues(a_pFile, m_au8GalleryKeptA)
                           && KReadValues(a_pFile, m_au8GalleryKeptB) && ReadRaw(a_pFile, m_u32PictureVarId)
                           && KReadValues(a_pFile, m_au8GalleryKeptC) && ReadRaw(a_pFile, m_u32MoneyVarId)
                           && ReadRaw(a_pFile, m_u32PriceVarId) && KReadValues(a_pFile, m_au32PicturePrices)
                           && KReadValues(a_pFile, m_au8GalleryKeptD) && ReadRaw(a_pFile, m_u32GalleryKeptE)
                           && ReadRaw(a_pFile, m_fModelTurnSpeed);
        m_pConfirmTextA = apTexts[0];
        m_pConfirmTextB = apTexts[1];
        m_pConfirmTextC = apTexts[2];
        m_pConfirmPartA = apParts[0];
        m_pConfirmPartB = apParts[1];
        iResult = bRead ? 1 : 0;
    }
    m_u8ScreenId = ScreenGallery;
    return iResult;
}

int CKHkInterfaceGallery::Prepare(int a_iKind)
{
    (void)a_iKind;
    GalleryHideLeaf(m_pModelNode, true);
    // Enter takes its snapshot only while this flag is clear, so clearing it here makes the next
    // Enter take a new one.
    m_u32ScreenFlags &= ~FlagPurchased;
    return 1;
}

// ------------------------------------------------------------- the screen

void CKHkInterfaceGallery::SetConfirmMode(std::uint8_t a_uOn)
{
    m_u32ScreenFlags = a_uOn ? m_u32ScreenFlags | FlagConfirm : m_u32ScreenFlags & ~FlagConfirm;
}

void CKHkInterfaceGallery::PictureName(char* a_pOut, std::size_t a_uSize, int a_iPicture, int a_iVariant)
{
    // The number runs on across both folders: picture 6 in variant 0 gives "Galery2\Gal07_00".
    // Variant 4, passed for a fully bought picture, gets a name of its own too.
    std::snprintf(a_pOut, a_uSize, "%s%02d_%02d", a_iPicture < SecondFolderPicture ? "Galery1\\Gal" : "Galery2\\Gal",
                  a_iPicture + 1, a_iVariant);
}

std::uint32_t CKHkInterfaceGallery::CurrentPrice() const
{
    // A fully bought picture has no price (its entry would lie past the
    // picture's four, past the table for the last picture).
    if (m_u8Picture >= PictureCount || m_u8Variant >= VariantCount)
        return 0;
    // Each picture owns four consecutive entries: picture 2, variant 3 reads entry 2 * 4 + 3 = 11,
    // and the last picture ends at 10 * 4 + 3 = 43.
    return m_au32PicturePrices[m_u8Picture * VariantCount + m_u8Variant];
}

void CKHkInterfaceGallery::ShowPicture()
{
    const CKTorvikPlayer* pPlayer = GalleryPlayer();
    // The stored byte counts the variants bought and so is also the index of the next one for
    // sale: 2 means variants 0 and 1 are bought and variant 2 is shown with its price.
    const std::uint8_t uStored = pPlayer && m_u8Picture < PictureCount ? pPlayer->m_au8ProgressH[m_u8Picture] : 0;
    // A save can hold any byte: above 4 counts as all bought.
    m_u8Variant = uStored < VariantCount ? uStored : std::uint8_t(VariantCount);
    char acName[32];
    PictureName(acName, sizeof(acName), m_u8Picture, m_u8Variant);
    if (m_pPicture)
        m_pPicture->LoadPicture(acName);
    // When all four are bought, neither the price nor the picture number is written, so both
    // variables keep their earlier values while the price node is hidden.
    if (m_u8Variant < VariantCount)
        KSetInterfaceVariable(m_u32PriceVarId, std::int32_t(CurrentPrice()));
    ShowNode(m_pPriceNode);
    ClearText(KTextOf(m_pPictureText));
    if (m_u8Variant == VariantCount)
        HideNode(m_pPriceNode);
    else
    {
        KSetInterfaceVariable(m_u32PictureVarId, m_u8Picture + 1);
        ShowNode(m_pPriceNode);
    }
}

void CKHkInterfaceGallery::PlayGallerySound(std::uint8_t a_uIndex)
{
    KPlayListSoundUnlessPlaying(m_pGallerySounds, a_uIndex);
}

void CKHkInterfaceGallery::CloseConfirmation()
{
    // Leaves the dialog's answer bits alone; Confirm clears those itself. Enter also calls this,
    // to start with the confirmation closed.
    SetConfirmMode(0);
    for (IKNode2d* pText : {m_pConfirmTextA, m_pConfirmTextB, m_pConfirmTextC})
        ClearText(KTextOf(pText));
    for (IKNode2d* pNode : {m_pConfirmPartA, m_pConfirmPartB, m_pConfirmPanel})
        HideNode(pNode);
}

void CKHkInterfaceGallery::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    FetchInputMap();
    SwitchInputGroups(true);
    CKTorvikPlayer* pPlayer = GalleryPlayer();
    const std::uint32_t uMoney = pPlayer ? pPlayer->m_uMoney : 0;
    // Writing the full amount at once leaves CountMoney no difference to count down on entry.
    KSetInterfaceVariable(m_u32MoneyVarId, std::int32_t(uMoney));
    CloseConfirmation();
    ShowNode(m_pPriceNode);
    CKTorvikGameManager* pManager = GetGameManager();
    if (pManager)
        pManager->SetInterfaceCamera(true);
    m_u8Picture = 0;
    ShowPicture();
    ShowMenu();
    GalleryHideLeaf(m_pModelNode, false);
    SetNodeScale(m_pModelNode, ModelScale, ModelScale, -ModelScale);
    // With the flag still set, the earlier snapshot is kept, so Back keeps treating the visit as
    // one with a purchase.
    if (!(m_u32ScreenFlags & FlagPurchased))
    {
        for (int i = 0; i < PictureCount; ++i)
            m_au8SavedVariants[i] = pPlayer ? pPlayer->m_au8ProgressH[i] : 0;
        m_u32SavedMoney = uMoney;
        KGalleryDialogSetCurrent(this);
    }
}

void CKHkInterfaceGallery::Leave()
{
    GalleryHideLeaf(m_pModelNode, true);
    HideMenu();
    KGalleryDialogSetCurrent(nullptr);
}

void CKHkInterfaceGallery::CountMoney()
{
    // Both amounts are widened to 64 bits so that their difference cannot wrap.
    const CKTorvikPlayer* pPlayer = GalleryPlayer();
    const std::int64_t iMoney = pPlayer ? pPlayer->m_uMoney : 0;
    const std::int64_t iShown = KGetInterfaceVariable(m_u32MoneyVarId);
    if (iShown == iMoney)
        return;
    // Each frame the difference shrinks by its truncated tenth and one. The
    // step only counts down: a shown value below the money takes the money.
    const std::int64_t iNext = iShown > iMoney ? iShown - (iShown - iMoney) / 10 - 1 : iMoney;
    // With 900 owned and 1000 shown, the next values are 1000 - 10 - 1 = 989 and 989 - 8 - 1 =
    // 980. The extra one keeps the count moving once the difference is below ten, and the step
    // never passes the target.
    KSetInterfaceVariable(m_u32MoneyVarId, std::int32_t(iNext));
    PlayGallerySound(SoundMoneyTick);
}

void CKHkInterfaceGallery::Back()
{
    // While the dialog reports itself modal, the press is ignored and the screen stays.
    if (KGalleryDialogModal() != 0)
        return;
    PlayFrontEndSound(2);
    CKTorvikGameManager* pManager = GetGameManager();
    if (m_u32ScreenFlags & FlagPurchased)
    {
        auto* pService = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
        const auto* pCamera = pManager ? dynamic_cast<const CKCamera*>(pManager->m_pInterfaceCamera) : nullptr;
        if (pService && pCamera)
            pService->ApplyCamera(pCamera);
        if (pManager)
            pManager->ShowInterfaceMarker(true);
        KGalleryPurchased();
        // Cleared only after the purchase has been reported, so that the next Enter takes a new
        // snapshot.
        m_u32ScreenFlags &= ~FlagPurchased;
    }
    else
    {
        // Confirm sets the flag in the same call that spends, so within this class nothing has
        // changed here; the restore undoes changes made from elsewhere.
        if (CKTorvikPlayer* pPlayer = GalleryPlayer())
            for (int i = 0; i < PictureCount; ++i)
                pPlayer->m_au8ProgressH[i] = m_au8SavedVariants[i];
        if (pManager)
            pManager->SetMoney(m_u32SavedMoney);
    }
    SendBack();
    // Turns off the interface camera that Enter turned on; Leave does not do this.
    if (pManager)
        pManager->SetInterfaceCamera(false);
}

void CKHkInterfaceGallery::Browse()
{
    const bool bLeft = IsPressed(ActionLeft) || IsPressed(ActionLeftAlt);
    if (bLeft || IsPressed(ActionRight) || IsPressed(ActionRightAlt))
    {
        PlayFrontEndSound(0);
        // Left adds 10 so the remainder stays positive: from picture 0 it gives 10 % 11 = 10, and
        // right from 10 gives 0.
        m_u8Picture = std::uint8_t(bLeft ? (m_u8Picture + PictureCount - 1) % PictureCount : (m_u8Picture + 1) % PictureCount);
        ShowPicture();
    }
    else if (IsPressed(ActionValidate))
    {
        const CKTorvikPlayer* pPlayer = GalleryPlayer();
        // Money equal to the price is enough. A fully bought picture or a missing player ends in
        // the refusal sound.
        if (m_u8Variant < VariantCount && pPlayer && pPlayer->m_uMoney >= CurrentPrice())
        {
            PlayFrontEndSound(1);
            SetConfirmMode(1);
            for (IKNode2d* pNode : {m_pConfirmPartA, m_pConfirmPartB, m_pConfirmPanel})
                ShowNode(pNode);
            for (IKNode2d* pText : {m_pConfirmTextA, m_pConfirmTextB, m_pConfirmTextC})
                ClearText(KTextOf(pText));
            if (CContainer2d* pMenu = GetMenu())
                pMenu->SelectAt(1);
        }
        else
            PlayGallerySound(SoundRefused);
    }
    else if (IsPressed(ActionBack))
        Back();
}

void CKHkInterfaceGallery::Confirm()
{
    if (CContainer2d* pMenu = GetMenu())
    {
        pMenu->DisableWrap();
        if (IsPressed(ActionLeft) || IsPressed(ActionLeftAlt))
        {
            PlayFrontEndSound(0);
            pMenu->SelectPrevious();
        }
        else if (IsPressed(ActionRight) || IsPressed(ActionRightAlt))
        {
            PlayFrontEndSound(0);
            pMenu->SelectNext();
        }
    }
    const std::uint32_t uAnswer = KGalleryDialogAnswer();
    if (uAnswer & KGalleryDialogConfirmed)
    {
        CKTorvikGameManager* pManager = GetGameManager();
        CKTorvikPlayer* pPlayer = GalleryPlayer();
        // The price has to be taken before ShowPicture runs, because that moves m_u8Variant on.
        // Buying variant 1 of picture 2 spends entry 9 and stores 2; ShowPicture then offers entry
        // 10.
        if (pManager)
            pManager->SpendMoney(CurrentPrice());
        PlayGallerySound(SoundPurchase);
        if (pPlayer && m_u8Variant < VariantCount && m_u8Picture < PictureCount)
            pPlayer->m_au8ProgressH[m_u8Picture] = std::uint8_t(m_u8Variant + 1);
        CloseConfirmation();
        ShowPicture();
        m_u32ScreenFlags |= FlagPurchased;
        // The bit stays set until cleared here; left set, it would buy again as soon as the
        // confirmation is next opened.
        KGalleryDialogClear(KGalleryDialogConfirmed);
    }
    // The answer is read afresh and this is no else branch, so a decline pending in the same frame
    // as a purchase is also cleared.
    if (IsPressed(ActionBack) || (KGalleryDialogAnswer() & KGalleryDialogDeclined))
    {
        PlayFrontEndSound(2);
        CloseConfirmation();
        KGalleryDialogClear(KGalleryDialogDeclined);
    }
}

void CKHkInterfaceGallery::UpdateScreen(IKTime* a_pTime)
{
    RotateNodeFrame(m_pModelNode, GfxVector3{0.0f, 1.0f, 0.0f}, m_fModelTurnSpeed * FrameDelta(a_pTime));
    CountMoney();
    // The mode is read once per frame, so a confirmation opened by Browse is first handled by
    // Confirm in the next frame, not by the same call that saw the Validate press.
    if (GetConfirmMode())
        Confirm();
    else
        Browse();
}
