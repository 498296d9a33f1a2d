// 2D records of arbitrary bytes: the input, split at "\xFE\xFE\xFE\xFE"
// words, is a text node's record (13, 23, with its brush chunk), a node
// list's record (13, 20) and the 2D manager's font record of the global
// localisation file (kind 3, its first byte the font count). The level
// also holds a well-formed text in the list and menus naming both. A level
// that loads has its list walked, reordered, shown, hidden, told every
// notification and drawn, its texts laid out and written back (a text
// read back from what it wrote writes the same bytes), and the manager's
// fonts replaced and cleared; a level that fails leaves nothing.
#include "KSceneFuzz.h"
#include "KSceneUi2dFuzz.h"

#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

namespace
{
std::vector<std::uint8_t> KUi2dFuzzSave(IKText2d& a_rText)
{
    KSceneFuzzFile oOut;
    a_rText.TextSave(&oOut.m_oFile, KSaveLevel);
    return oOut.Used();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    KSceneFuzzSetUp();
    CManager2d* pManager = KSceneUi2dFuzzManager();
    const std::vector<std::vector<std::uint8_t>> vParts = KSceneFuzzSplit(a_pData, a_uSize, 3);
    const std::uint32_t uList = oLegacyRef(13, 20), uMenus = oLegacyRef(13, 17);
    const std::uint32_t uFuzzed = oLegacyRef(13, 23, 0), uText = oLegacyRef(13, 23, 1);
    oSLegacyNode2dRecord oNode;
    oNode.m_uParent = uList;
    oNode.m_uPrevious = uFuzzed;
    oNode.m_uFlags = 2;
    oSLegacyText2dRecord oText;
    oText.m_sText = "Coins left";
    const std::vector<std::uint8_t> vLevel = oBuildLegacyLevelFile(
        1, 0,
        {{13, 17, 1, 1, 0, {oLegacyMenuManagerData(uList, uText, 1)}},
         {13, 20, 1, 1, 0, {vParts.size() > 1 ? vParts[1] : oLegacyScene2dData(uFuzzed, uText, 2, 1)}},
         {13, 23, 2, 2, 0, {vParts[0], oLegacyText2dData(oNode, oText)}}});
    CKLoadingManager oLoader;
    if (!KSceneFuzzLoad(oLoader, vLevel))
        return 0;
    auto* pList = dynamic_cast<CScene2d*>(oLoader.ResolveObjectRef(uList));
    auto* pMenus = dynamic_cast<CMenuManager*>(oLoader.ResolveObjectRef(uMenus));
    if (!pList || !pMenus)
        return 0;

    // The manager's fonts: the count, then the fuzzed font record.
    {
        KSceneFuzzFile oCount(oLegacyManager2dGameData(vParts.size() > 2 && !vParts[2].empty() ? vParts[2][0] % 4 : 0));
        pManager->Load(&oCount.m_oFile, KSaveGame);
        if (vParts.size() > 2)
        {
            KSceneFuzzFile oFonts(std::vector<std::uint8_t>(vParts[2].begin() + (vParts[2].empty() ? 0 : 1), vParts[2].end()));
            pManager->Load(&oFonts.m_oFile, KSaveGlobalLoc);
        }
    }
    pManager->SetScenes(pList, nullptr, pMenus);
    pManager->OnFontsChanged();

    for (std::uint32_t i = 0; i < pList->GetCount(); ++i)
        if (auto* pText = dynamic_cast<CText2d*>(pList->GetNode2dAt(i)))
        {
            pText->SetFont(0);
            pText->SetFontScale(0.1f);
            pText->SetText("one two three four");
            pText->Show();
            // References are written raw without a writer: none here.
            pText->SetLink(nullptr);
            const std::vector<std::uint8_t> vFirst = KUi2dFuzzSave(*pText);
            CText2d oBack;
            KSceneFuzzFile oIn(vFirst);
            if (oBack.TextLoad(&oIn.m_oFile, KSaveLevel) == 1 && KUi2dFuzzSave(oBack) != vFirst)
                __builtin_trap();
        }
    if (IKNode2d* pFirst = pList->GetFirst())
    {
        pList->MoveNode2dTowardsTail(pFirst);
        pList->MoveNode2dTowardsHead(pFirst);
        pFirst->BringToFront();
    }
    if (!pList->HideNode2dList() || !pList->ShowNode2dList())
        __builtin_trap(); // hiding and showing a node never clears its list
    std::uint32_t auWords[2] = {0, 0};
    for (int iCode = 0; iCode <= 6; ++iCode)
        pList->NotifyNode2dList(iCode, auWords);
    pManager->MarkViewportDirty();
    pManager->Render(nullptr);
    (void)pList->CountNode2dKind(1);
    (void)pList->FindNode2dKind(0, 0);
    // Every node is still reachable, in order, without a loop.
    std::uint32_t uWalked = 0;
    for (IKNode2d* p = pList->GetFirst(); p; p = p->GetNext())
        if (++uWalked > pList->GetCount() || p->GetParent() != pList)
            __builtin_trap();
    if (uWalked != pList->GetCount())
        __builtin_trap();
    if (IKNode2d* pNode = pList->RemoveNode2dAt(0))
        pList->AppendNode2d(pNode);
    pManager->ClearFonts();
    pManager->SetScenes(nullptr, nullptr, nullptr);
    return 0;
}
