/*
 * Runs a screen where a choice of active hero and outfits, packed into the inherited m_u32Flags,
 * drives what the models show. Enter takes that choice from the player and resets the motion
 * state. UpdateScreen then eases each hero towards the place and scale of its role, refreshes the
 * laurel texts and reads the input last, so a press changes the motion from the next frame on.
 * IsUnlocked decides both a model's colour and whether the choice may be confirmed, and the player
 * receives the choice only on validate. Save and Load follow the same field order, so a change to
 * one must be matched in the other.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceCloth.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkInterfaceCloth> s_oClothRegistration(2, CKHkInterfaceCloth::ClassId);

constexpr float ClothTwoPi = 6.2831855f;
constexpr float ClothDegreesPerRadian = 57.29578f;

CKTorvikPlayer* ClothPlayer()
{
    const CKTorvikGameManager* pManager = CKHkInterfaceBase::GetGameManager();
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

void ClothHideLeaf(CSGLeaf* a_pNode, bool a_bHide)
{
    // Only the hidden bit changes, the other flags are kept. Null is accepted so that callers can
    // pass empty model slots or a missing turntable.
    if (a_pNode)
        a_pNode->m_uFlags = a_bHide ? a_pNode->m_uFlags | CSGLeaf::FlagHidden : a_pNode->m_uFlags & ~CSGLeaf::FlagHidden;
}

// The materials of a model's geometries (the list walk bounded): only the
// first of each (a_bFirstOnly) or all of them take the colour.
void ClothPaintModel(CNode* a_pNode, std::uint32_t a_uColour, bool a_bFirstOnly)
{
    if (!a_pNode)
        return;
    const GfxRGBA oColour = KUi2dColour(a_uColour);
    std::uint32_t uSteps = 0;
    // The step count ends the walk even if the list links back on itself. As the test is <=, at
    // most KMaxFrameworkList + 1 geometries are visited.
    for (CGeometry* pGeometry = a_pNode->m_pGeometries; pGeometry && uSteps <= KMaxFrameworkList;
         pGeometry = pGeometry->m_pNext, ++uSteps)
    {
        const GfxAtomic* pAtomic = pGeometry->GetAtomic();
        VoRovorive* pShape = pAtomic ? pAtomic->m_pGeometry : nullptr;
        if (!pShape)
            continue;
        // A geometry without materials keeps its count of zero even with a_bFirstOnly, so slot 0
        // is not read from an empty list.
        const std::int32_t iCount = a_bFirstOnly && pShape->m_oMaterials.m_iCount > 0 ? 1 : pShape->m_oMaterials.m_iCount;
        for (std::int32_t i = 0; i < iCount; ++i)
            if (GfxMaterial* pMaterial = pShape->m_oMaterials.m_ppMaterials[i])
                pMaterial->m_oColour = oColour;
    }
}

// Moves the value by one step and clamps at the target, so it never overshoots or swings around
// it. The step must not be negative. From 1.0 to 1.5 in steps of 0.2 the results are 1.2, 1.4 and
// then exactly 1.5.
float ClothApproach(float a_fValue, float a_fTarget, float a_fStep)
{
    if (a_fValue < a_fTarget)
        return a_fValue + a_fStep >= a_fTarget ? a_fTarget : a_fValue + a_fStep;
    return a_fValue - a_fStep <= a_fTarget ? a_fTarget : a_fValue - a_fStep;
}
} // namespace

// ------------------------------------------------------------- the records

int CKHkInterfaceCloth::DeclareSave(int a_iKind)
{
    // For these kinds the method returns before the base is asked, so neither the base's objects
    // nor the models and poses are declared.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    for (auto& rModels : m_apOutfits)
        for (CAnimatedNode* pModel : rModels)
            if (pModel)
                pModel->DeclareSave(a_iKind);
    for (CAnimationDictionary* pPoses : m_apPoses)
        if (pPoses)
            pPoses->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceCloth::Save(IKFile* a_pFile, int a_iKind)
{
    const int iResult = CKHkInterfaceBase::Save(a_pFile, a_iKind);
    // The base writes its part for whatever kind is given; the fields below belong to the level
    // record alone.
    if (a_iKind != KSaveLevel)
        return iResult;
    KWriteRefRun(a_pFile, &m_pClothNode, 1);
    // The two-dimensional array is contiguous, so it goes out as one run of eight: the first
    // hero's four models, then the second's.
    KWriteRefRun(a_pFile, &m_apOutfits[0][0], HeroCount * OutfitCount);
    KWriteRefRun(a_pFile, m_apPoses, HeroCount);
    KWriteRefRun(a_pFile, &m_pClothKeptA, 1);
    // These members are gathered into one array to be written as a single run. Load unpacks them
    // by index, so the order here is part of the record format.
    IKNode2d* const apNodes[3] = {m_pLaurelsOwnedText, m_pLaurelsNeededText, m_pConfirmPrompt};
    KWriteRefRun(a_pFile, apNodes, 3);
    KWriteRefRun(a_pFile, &m_pTurntable, 1);
    for (float f : {m_fActiveScale, m_fInactiveScale, m_fScaleSpeed, m_fMoveSpeed, m_fOwnedTextY, m_fNeededTextY,
                    m_fTurntableHeight, m_fTurnSpeed, m_fTurntableScale})
        WriteRaw(a_pFile, f);
    WriteRaw(a_pFile, m_av3Places);
    WriteRaw(a_pFile, m_u32UnlockedColor);
    WriteRaw(a_pFile, m_u32LockedColor);
    WriteRaw(a_pFile, m_au8ClothKept);
    WriteRaw(a_pFile, m_au32ClothKept);
    // Load recognises the table by the bytes left in the record, so it is written only if it was
    // there. Writing it regardless would make a record without one come back with the flag set and
    // ids that were never loaded.
    if (m_bHasLaurelTable)
        WriteRaw(a_pFile, m_au32NeededVarIds);
    return iResult;
}

int CKHkInterfaceCloth::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    if (iResult && a_iKind == KSaveLevel)
    {
        IKNode2d* apNodes[3] = {};
        float* const apfValues[] = {&m_fActiveScale, &m_fInactiveScale, &m_fScaleSpeed, &m_fMoveSpeed, &m_fOwnedTextY,
                                    &m_fNeededTextY, &m_fTurntableHeight, &m_fTurnSpeed, &m_fTurntableScale};
        // The && chain stops at the first failed read. Later fields then keep their earlier
        // values, and the failure reaches the caller as a result of 0.
        bool bRead = KReadRefRun(a_pFile, &m_pClothNode, 1, IKNode2d::ClassWord)
                     && KReadRefRun(a_pFile, &m_apOutfits[0][0], HeroCount * OutfitCount, CAnimatedNode::ClassWord)
                     && KReadRefRun(a_pFile, m_apPoses, HeroCount, CAnimationDictionary::ClassWord)
                     && KReadRefRun(a_pFile, &m_pClothKeptA, 1, KAnyKind) && KReadRefRun(a_pFile, apNodes, 3, IKNode2d::ClassWord)
                     && KReadRefRun(a_pFile, &m_pTurntable, 1, CSGLeaf::ClassWord);
        for (float* pf : apfValues)
            bRead = bRead && ReadRaw(a_pFile, *pf);
        for (GfxVector3& rPlace : m_av3Places)
            bRead = bRead && ReadRaw(a_pFile, rPlace.x) && ReadRaw(a_pFile, rPlace.y) && ReadRaw(a_pFile, rPlace.z);
        bRead = bRead && ReadRaw(a_pFile, m_u32UnlockedColor) && ReadRaw(a_pFile, m_u32LockedColor)
                && KReadValues(a_pFile, m_au8ClothKept) && KReadValues(a_pFile, m_au32ClothKept);
        // The table of needed laurels, when the record holds it.
        m_bHasLaurelTable = bRead && a_pFile->RecordBytesLeft() >= std::int64_t(sizeof(m_au32NeededVarIds));
        // The six ids take 24 bytes. A record with fewer bytes left still loads, with the table
        // flag off, but once the flag is on a failed read here fails the whole load.
        if (m_bHasLaurelTable)
            bRead = KReadValues(a_pFile, m_au32NeededVarIds);
        m_pLaurelsOwnedText = apNodes[0];
        m_pLaurelsNeededText = apNodes[1];
        m_pConfirmPrompt = apNodes[2];
        iResult = bRead ? 1 : 0;
    }
    m_u8ScreenId = ScreenCloth;
    return iResult;
}

int CKHkInterfaceCloth::Prepare(int a_iKind)
{
    (void)a_iKind;
    // The models stay hidden until Enter reveals one outfit per hero through ShowOnlyOutfit.
    for (auto& rModels : m_apOutfits)
        for (CAnimatedNode* pModel : rModels)
            ClothHideLeaf(pModel, true);
    return 1;
}

// ------------------------------------------------------------- the laurels

int CKHkInterfaceCloth::OutfitChapter(int a_iHero, int a_iOutfit)
{
    // Rows are heroes and columns are outfits less one, because outfit 0 has no chapter: hero 1
    // with outfit 2 reads column 1 and gives chapter 4. Out-of-range arguments give 0, which
    // callers take as "no chapter".
    static constexpr int aiChapters[HeroCount][OutfitCount - 1] = {{1, 3, 5}, {6, 4, 2}};
    if (a_iHero < 0 || a_iHero >= HeroCount || a_iOutfit < 1 || a_iOutfit >= OutfitCount)
        return 0;
    return aiChapters[a_iHero][a_iOutfit - 1];
}

bool CKHkInterfaceCloth::IsUnlocked(int a_iHero, int a_iOutfit) const
{
    // Tested before the player and the table, so outfit 0 stays available even when either is
    // absent and each hero has at least one outfit that can be confirmed.
    if (a_iOutfit == 0)
        return true;
    const int iChapter = OutfitChapter(a_iHero, a_iOutfit);
    const CKTorvikPlayer* pPlayer = ClothPlayer();
    if (iChapter == 0 || !pPlayer || !m_bHasLaurelTable)
        return false;
    // Chapters count from 1 and both arrays from 0. Hero 0 with outfit 2 maps to chapter 3 and so
    // to index 2; owning exactly the needed number is enough.
    return pPlayer->m_au8ChapterLaurels[iChapter - 1] >= KGetInterfaceVariable(m_au32NeededVarIds[iChapter - 1]);
}

// ------------------------------------------------------------- the screen

void CKHkInterfaceCloth::ShowOnlyOutfit(int a_iHero)
{
    // Exactly one index matches the stored outfit, so the other three models are hidden in the
    // same pass. It must be called again after SetOutfit, which changes only the flag bits.
    for (int k = 0; k < OutfitCount; ++k)
        ClothHideLeaf(m_apOutfits[a_iHero][k], k != GetOutfit(a_iHero));
}

void CKHkInterfaceCloth::PoseHero(int a_iHero, bool a_bBlended)
{
    // Pair 1 of the pose set is for the active hero and pair 0 for the other, so SetActiveHero has
    // to come before this call. A hero without a pose set gets a default pair.
    const bool bActive = a_iHero == GetActiveHero();
    const CSAnimationPair oPair = m_apPoses[a_iHero] ? m_apPoses[a_iHero]->GetPair(bActive ? 1 : 0) : CSAnimationPair{};
    // The hidden outfits are posed as well, so cycling to another one shows it in the hero's
    // current pose. The blended path hands over each model's own animation time.
    for (CAnimatedNode* pModel : m_apOutfits[a_iHero])
        if (pModel)
            a_bBlended ? pModel->SetAnimationBlended(oPair, PoseBlendMode, pModel->m_fAnimationTime, PoseBlendTime)
                       : pModel->SetAnimation(oPair, 0.0f);
}

void CKHkInterfaceCloth::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    FetchInputMap();
    SwitchInputGroups(true);
    CKTorvikGameManager* pManager = GetGameManager();
    CKTorvikPlayer* pPlayer = ClothPlayer();
    SetActiveHero(0);
    for (int h = 0; h < HeroCount; ++h)
        SetOutfit(h, pPlayer ? pPlayer->GetChosenOutfit(h) : 0);
    // A newly won outfit is pre-selected; the flags are consumed.
    for (int k = 0; k < OutfitCount; ++k)
        for (int h = 0; h < HeroCount; ++h)
        {
            // Outfit 0 has no chapter of its own and tests chapter 1's flag. Chapter n uses bit n
            // + 14, so chapter 1 is bit 15 and chapter 6 is bit 20. Because k is the outer loop, a
            // later match overrides an earlier one: a hero ends on its highest matching outfit,
            // and the last match also decides the active hero.
            const int iChapter = k == 0 ? 1 : OutfitChapter(h, k);
            if (pPlayer && (pPlayer->m_uProgressC >> (iChapter + 14) & 1u) && IsUnlocked(h, k))
            {
                SetOutfit(h, k);
                SetActiveHero(h);
            }
        }
    // The mask covers bits 15 to 20, the flags of all six chapters. They are cleared even for
    // outfits that are still locked, so a flag can act on one Enter only.
    if (pPlayer)
        pPlayer->m_uProgressC &= ~(0x3Fu << 15);
    for (int h = 0; h < HeroCount; ++h)
    {
        // Both heroes start at the inactive place and scale with target equal to current. The
        // first MoveHero sets new targets, so the active hero visibly grows and moves forward from
        // there.
        SHeroMotion& r = m_aMotion[h];
        r.m_fScale = r.m_fTargetScale = m_fInactiveScale;
        r.m_vPosition = r.m_vTargetPosition = Place(h, false);
        r.m_fScaleSpeed = m_fScaleSpeed;
        r.m_fMoveSpeed = m_fMoveSpeed;
    }
    // Without blending: the first hero in its active pose, the second in
    // its other one.
    for (int h = 0; h < HeroCount; ++h)
    {
        const CSAnimationPair oPair = m_apPoses[h] ? m_apPoses[h]->GetPair(h == 0 ? 1 : 0) : CSAnimationPair{};
        for (CAnimatedNode* pModel : m_apOutfits[h])
            if (pModel)
            {
                pModel->SetBlendMode(0);
                pModel->SetAnimation(oPair, 0.0f);
            }
    }
    // This colour lasts only until the first MoveHero, which repaints every material by locked
    // state.
    for (auto& rModels : m_apOutfits)
        for (CAnimatedNode* pModel : rModels)
            ClothPaintModel(pModel, 0, true);
    // The chosen outfits show (nothing else would until up or down).
    for (int h = 0; h < HeroCount; ++h)
        ShowOnlyOutfit(h);
    ShowNode(m_pClothNode);
    HideNode(m_pLaurelsOwnedText);
    HideNode(m_pLaurelsNeededText);
    // With the angle at zero, a zero delta builds the turntable's matrix without turning it, so it
    // is already placed when it is unhidden below.
    m_fTurnAngle = 0.0f;
    TurnTurntable(0.0f);
    ClothHideLeaf(m_pTurntable, false);
    if (pManager)
        pManager->SetInterfaceCamera(true);
}

void CKHkInterfaceCloth::Leave()
{
    // The same guard as in Enter: a screen that skipped Enter must not hide nodes or switch the
    // interface camera off.
    if (m_i32MenuIndex == -1)
        return;
    HideNode(m_pClothNode);
    ClothHideLeaf(m_pTurntable, true);
    for (auto& rModels : m_apOutfits)
        for (CAnimatedNode* pModel : rModels)
            ClothHideLeaf(pModel, true);
    if (CKTorvikGameManager* pManager = GetGameManager())
        pManager->SetInterfaceCamera(false);
}

void CKHkInterfaceCloth::TurnTurntable(float a_fDelta)
{
    // The angle is kept in radians and brought back below a full turn by one subtraction, which
    // suffices while a single frame turns less than that. At 1.5 radians per second, a frame of
    // 0.1 s adds 0.15.
    m_fTurnAngle += m_fTurnSpeed * a_fDelta;
    if (m_fTurnAngle >= ClothTwoPi)
        m_fTurnAngle -= ClothTwoPi;
    if (!m_pTurntable)
        return;
    GfxMatrix oMatrix;
    GfxMatrixSetIdentity(&oMatrix);
    const GfxVector3 vScale{m_fTurntableScale, m_fTurntableScale, m_fTurntableScale};
    const GfxVector3 vAxis{0.0f, 1.0f, 0.0f};
    const GfxVector3 vPlace{0.5f, m_fTurntableHeight, 0.0f};
    // The order matters: scaling replaces the matrix, then the rotation about the vertical axis
    // and the translation are combined after it. Translating earlier would swing the turntable
    // around the origin instead of spinning it in place. The rotation takes degrees, hence the
    // conversion.
    GfxMatrixScale(&oMatrix, &vScale, GfxCombineReplace);
    GfxMatrixRotateByAngle(&oMatrix, &vAxis, m_fTurnAngle * ClothDegreesPerRadian, GfxCombinePost);
    GfxMatrixTranslate(&oMatrix, &vPlace, GfxCombinePost);
    SetNodeMatrix(m_pTurntable, oMatrix);
}

void CKHkInterfaceCloth::MoveHero(int a_iHero, float a_fDelta)
{
    SHeroMotion& r = m_aMotion[a_iHero];
    const bool bActive = a_iHero == GetActiveHero();
    // Targets are worked out anew on each call from the active flag, so switching heroes needs no
    // further call to start the motion, even halfway through an earlier one.
    r.m_fTargetScale = bActive ? m_fActiveScale : m_fInactiveScale;
    r.m_vTargetPosition = Place(a_iHero, bActive);
    r.m_fScale = ClothApproach(r.m_fScale, r.m_fTargetScale, r.m_fScaleSpeed * a_fDelta);
    const GfxVector3 vTo{r.m_vTargetPosition.x - r.m_vPosition.x, r.m_vTargetPosition.y - r.m_vPosition.y,
                         r.m_vTargetPosition.z - r.m_vPosition.z};
    const float fDistance = std::sqrt(vTo.x * vTo.x + vTo.y * vTo.y + vTo.z * vTo.z);
    const float fStep = r.m_fMoveSpeed * a_fDelta;
    // Arriving within one step snaps to the target, which prevents overshoot and also keeps a zero
    // distance out of the division below.
    if (fDistance <= fStep || fDistance <= 0.0f)
        r.m_vPosition = r.m_vTargetPosition;
    else
    {
        // The share of the remaining way covered this frame: a step of 0.5 over a distance of 2
        // gives 0.25, so each axis moves a quarter of its difference and the path stays straight.
        const float fShare = fStep / fDistance;
        r.m_vPosition = GfxVector3{r.m_vPosition.x + vTo.x * fShare, r.m_vPosition.y + vTo.y * fShare,
                                   r.m_vPosition.z + vTo.z * fShare};
    }
    // Hidden outfits are scaled, moved and advanced in time too, so the one revealed by up or down
    // already stands where the last one stood. The colour is chosen per outfit, since one hero can
    // have both locked and unlocked ones.
    for (int k = 0; k < OutfitCount; ++k)
        if (CAnimatedNode* pModel = m_apOutfits[a_iHero][k])
        {
            SetNodeUniformScale(pModel, r.m_fScale);
            SetNodePosition(pModel, r.m_vPosition.x, r.m_vPosition.y, r.m_vPosition.z);
            pModel->m_fAnimationTime += a_fDelta;
            ClothPaintModel(pModel, IsUnlocked(a_iHero, k) ? m_u32UnlockedColor : m_u32LockedColor, false);
        }
}

void CKHkInterfaceCloth::UpdateLaurelTexts()
{
    const int iHero = GetActiveHero();
    const int iOutfit = GetOutfit(iHero);
    const int iChapter = OutfitChapter(iHero, iOutfit);
    const CKTorvikGameManager* pManager = GetGameManager();
    const CKTorvikPlayer* pPlayer = ClothPlayer();
    ClearText(KTextOf(m_pLaurelsOwnedText));
    ClearText(KTextOf(m_pLaurelsNeededText));
    // Outfit 0 gives chapter 0 and stops here, which also keeps iChapter - 1 from indexing below
    // the arrays. The needed count is set only when the record held the table of variable ids.
    if (iChapter != 0 && pManager && pPlayer && pManager->GetChapterProgress(iChapter - 1) != 0)
        if (CLocManager* pLoc = KInterfaceLocManager())
        {
            pLoc->SetVariableByName(OwnedVariable, pPlayer->m_au8ChapterLaurels[iChapter - 1]);
            if (m_bHasLaurelTable)
                pLoc->SetVariableByName(NeededVariable, KGetInterfaceVariable(m_au32NeededVarIds[iChapter - 1]));
        }
    ShowNode(m_pLaurelsOwnedText);
    ShowNode(m_pLaurelsNeededText);
}

void CKHkInterfaceCloth::UpdateInput()
{
    const int iActive = GetActiveHero();
    // With two heroes, left and right have the same effect: 1 - iActive swaps 0 and 1. Both heroes
    // are posed again because each changes role.
    if (IsPressed(ActionRight) || IsPressed(ActionRightAlt) || IsPressed(ActionLeft) || IsPressed(ActionLeftAlt))
    {
        SetActiveHero(1 - iActive);
        for (int h = 0; h < HeroCount; ++h)
            PoseHero(h, true);
        PlayFrontEndSound(0);
    }
    // Read again, since the switch above may have changed it; up or down in the same frame then
    // acts on the newly active hero.
    const int iHero = GetActiveHero();
    const bool bUp = IsPressed(ActionUp) || IsPressed(ActionUpAlt);
    if (bUp || IsPressed(ActionDown) || IsPressed(ActionDownAlt))
    {
        PlayFrontEndSound(0);
        // Going up adds 3 modulo 4, which is one step back without a negative operand: 0 becomes 3
        // and 2 becomes 1. Up wins if both directions are pressed.
        SetOutfit(iHero, (GetOutfit(iHero) + (bUp ? OutfitCount - 1 : 1)) % OutfitCount);
        ShowOnlyOutfit(iHero);
    }
    // Both heroes' outfits must be unlocked, not just the active one's, because validate stores
    // both. Locked outfits can still be browsed, but the prompt disappears meanwhile.
    if (IsUnlocked(0, GetOutfit(0)) && IsUnlocked(1, GetOutfit(1)))
    {
        ShowNode(m_pConfirmPrompt);
        if (IsPressed(ActionValidate))
        {
            PlayFrontEndSound(1);
            if (CKTorvikPlayer* pPlayer = ClothPlayer())
                for (int h = 0; h < HeroCount; ++h)
                    pPlayer->SetChosenOutfit(h, GetOutfit(h));
            SendBack();
        }
    }
    else
        HideNode(m_pConfirmPrompt);
    if (IsPressed(ActionBack))
    {
        PlayFrontEndSound(2);
        SendBack();
    }
}

void CKHkInterfaceCloth::UpdateScreen(IKTime* a_pTime)
{
    const float fDelta = FrameDelta(a_pTime);
    TurnTurntable(fDelta);
    for (int h = 0; h < HeroCount; ++h)
        MoveHero(h, fDelta);
    // The owned count follows the active hero's place horizontally, while the needed count keeps a
    // fixed x of 0.5.
    const float afOwned[2] = {Place(GetActiveHero(), true).x, m_fOwnedTextY};
    const float afNeeded[2] = {0.5f, m_fNeededTextY};
    if (m_pLaurelsOwnedText)
        m_pLaurelsOwnedText->SetPosition(afOwned);
    if (m_pLaurelsNeededText)
        m_pLaurelsNeededText->SetPosition(afNeeded);
    UpdateLaurelTexts();
    UpdateInput();
}
