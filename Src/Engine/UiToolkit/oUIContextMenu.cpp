#include "Engine/UiToolkit/oUIContextMenu.h"

#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oIDeleteAccess.h"
#include "Common/Reflection/oIDuplicateAccess.h"
#include "Common/Reflection/oIPopupMenuAccess.h"
#include "Engine/UiToolkit/oCUIMenu.h"

#include <string>

namespace
{
intptr_t ContextMenuFreeGroups(void* a_pGroups, void*)
{
    oCTVector<oSUIPopupCommandGroup*>* pGroups = static_cast<oCTVector<oSUIPopupCommandGroup*>*>(a_pGroups);
    for (oSUIPopupCommandGroup* pGroup : *pGroups)
        delete pGroup;
    delete pGroups;
    return 0;
}

intptr_t ContextMenuRunGroup(void*, void* a_pEvent)
{
    const oSUIMenuChosenEvent& rEvent = *static_cast<oSUIMenuChosenEvent*>(a_pEvent);
    const oSUIPopupCommandGroup* pGroup =
        rEvent.m_pRow ? static_cast<const oSUIPopupCommandGroup*>(rEvent.m_pRow->m_pUserData) : nullptr;
    if (!pGroup)
        return 0;
    // By index, each description copied: a command may close the menu,
    // which frees the group (and the targets of the commands not run yet).
    oCLifeGuard oAlive(pGroup->m_oLife);
    for (uint32_t i = 0; oAlive.IsAlive() && i < pGroup->m_vDescriptions.Count(); ++i)
    {
        const oSUIPopupDescription oDescription = pGroup->m_vDescriptions[i];
        if (oDescription.m_pfnHandler)
            oDescription.m_pfnHandler(oDescription.m_pHandlerObject, oDescription);
    }
    return 0;
}
intptr_t ContextMenuFreeTargets(void* a_pTargets, void*)
{
    oCTVector<oSUIElementCommandTarget*>* pTargets = static_cast<oCTVector<oSUIElementCommandTarget*>*>(a_pTargets);
    oUIFreeElementCommandTargets(*pTargets);
    delete pTargets;
    return 0;
}

void RunDuplicate(void* a_pTarget, const oSUIPopupDescription&)
{
    const oSUIElementCommandTarget* pTarget = static_cast<const oSUIElementCommandTarget*>(a_pTarget);
    if (oIDuplicateAccess* pAccess = oGetSubjectAccess<oIDuplicateAccess>(*pTarget->m_pCollection, true))
    {
        oCSubject oCopy;
        pAccess->Duplicate(oCopy, *pTarget->m_pElement);
    }
}

void RunDelete(void* a_pTarget, const oSUIPopupDescription&)
{
    const oSUIElementCommandTarget* pTarget = static_cast<const oSUIElementCommandTarget*>(a_pTarget);
    if (oIDeleteAccess* pAccess = oGetSubjectAccess<oIDeleteAccess>(*pTarget->m_pCollection, true))
        oDeleteThroughAccess(*pAccess, *pTarget->m_pElement);
}

void AddStandardCommand(_oCPopupMenu& a_rMenu, oSUIElementCommandTarget* a_pTarget, const char* a_pLabel,
                        int32_t a_iId, const char* a_pIcon, oFnUIPopupCommand a_pfnRun)
{
    oSUIPopupDescription oDescription;
    oDescription.m_sLabel.AssignCStr(a_pLabel);
    oDescription.m_sIcon.AssignCStr(a_pIcon);
    oDescription.m_iCommandId = a_iId;
    oDescription.m_pHandlerObject = a_pTarget;
    oDescription.m_pfnHandler = a_pfnRun;
    a_rMenu.AddItem(oDescription);
}
} // namespace

bool oUISubjectsAgree(const oCRecSubject& a_rFirst, const oCRecSubject& a_rSecond)
{
    const oCRecSubject* pFirstOwner = a_rFirst.GetParent();
    const oCRecSubject* pSecondOwner = a_rSecond.GetParent();
    const void* pFirst = pFirstOwner ? pFirstOwner->m_oValue.GetValue() : nullptr;
    const void* pSecond = pSecondOwner ? pSecondOwner->m_oValue.GetValue() : nullptr;
    return pFirst == pSecond && a_rFirst.m_pAccessMember == a_rSecond.m_pAccessMember &&
           a_rFirst.m_iIndex == a_rSecond.m_iIndex;
}

void oUIFreeElementCommandTargets(oCTVector<oSUIElementCommandTarget*>& a_rTargets)
{
    for (oSUIElementCommandTarget* pTarget : a_rTargets)
        delete pTarget;
    a_rTargets.Clear();
}

void _oCPopupMenu::AddItem(const oSUIPopupDescription& a_rDescription)
{
    if (!m_pDescriptions)
        return;
    oSUIPopupDescription* pCopy = m_pDescriptions->Add(a_rDescription);
    pCopy->m_pTag = m_pTag;
}

void _oCPopupMenu::AddCategory(const oSUIPopupCategory& a_rCategory)
{
    if (m_pCategories)
        m_pCategories->Add(a_rCategory);
}

void oUICollectElementCommands(oCSubject& a_rElement, std::uintptr_t a_uContext, _oCPopupMenu& a_rMenu)
{
    if (oIPopupMenuAccess* pAccess = oGetSubjectAccess<oIPopupMenuAccess>(a_rElement, true))
        pAccess->FillPopupMenu(a_rElement, a_uContext, &a_rMenu);
}

void oUICollectElementCommands(oCRecSubject& a_rElement, oCRecSubject* a_pCollection, std::uintptr_t a_uContext,
                               _oCPopupMenu& a_rMenu)
{
    oUICollectElementCommands(static_cast<oCSubject&>(a_rElement), a_uContext, a_rMenu);
    if (!a_pCollection || !a_rMenu.m_pTargets || !oUISubjectsAgree(a_rElement, *a_pCollection))
        return;
    const bool bDuplicate = oGetSubjectAccess<oIDuplicateAccess>(*a_pCollection, true) != nullptr;
    const bool bDelete = oGetSubjectAccess<oIDeleteAccess>(*a_pCollection, true) != nullptr;
    if (!bDuplicate && !bDelete)
        return;
    oSUIElementCommandTarget* pTarget = new oSUIElementCommandTarget{&a_rElement, a_pCollection};
    a_rMenu.m_pTargets->Add(pTarget);
    if (bDuplicate)
        AddStandardCommand(a_rMenu, pTarget, "Duplicate", kiUIDuplicateCommandId, "Editor\\Icon\\icon-duplicate.png",
                           &RunDuplicate);
    if (bDelete)
        AddStandardCommand(a_rMenu, pTarget, "Delete", kiUIDeleteCommandId, "Editor\\Icon\\delete.png", &RunDelete);
}

void oSUIContextMenu::Begin()
{
    m_pMenu = new oCUIMenu;
    m_pGroups = new oCTVector<oSUIPopupCommandGroup*>;
    m_pMenu->m_pUserData = m_pGroups;
    (void)oSubscribeCallback(m_pMenu->m_voClosedCallbacks, m_pGroups, &ContextMenuFreeGroups);
}

void oSUIContextMenu::Fill(const _oCPopupMenu& a_rCollected)
{
    if (!m_pMenu || !m_pGroups)
        return;
    if (a_rCollected.m_pTargets && a_rCollected.m_pTargets->Count() != 0)
    {
        auto* pTaken = new oCTVector<oSUIElementCommandTarget*>(*a_rCollected.m_pTargets);
        a_rCollected.m_pTargets->Clear();
        (void)oSubscribeCallback(m_pMenu->m_voClosedCallbacks, pTaken, &ContextMenuFreeTargets);
    }
    if (a_rCollected.m_pCategories)
        for (const oSUIPopupCategory& rCategory : *a_rCollected.m_pCategories)
        {
            // Added by section: the name makes the header.
            const std::string sSection = std::string(rCategory.m_asTexts[0].GetText()) + "|";
            oSUIMenuItem* pFirst = m_pMenu->AddItemBySection(sSection.c_str());
            // The empty row the section form adds goes again: only the header
            // stays.
            for (uint32_t i = 0; i < m_pMenu->GetRowCount(); ++i)
                if (m_pMenu->GetRow(i)->m_bHeader && m_pMenu->GetRow(i)->m_sText.Equals(rCategory.m_asTexts[0]))
                {
                    m_pMenu->GetRow(i)->m_bDisabled = true;
                    m_pMenu->GetRow(i)->SetIcon(rCategory.m_asTexts[1].GetText());
                }
            m_pMenu->RemoveRow(pFirst);
        }
    if (!a_rCollected.m_pDescriptions)
        return;
    // Groups in order of first appearance; objects numbered likewise.
    oCTVector<const void*> vpObjects;
    const uint32_t uFirstGroup = m_pGroups->Count();
    for (const oSUIPopupDescription& rDescription : *a_rCollected.m_pDescriptions)
    {
        uint32_t uObject = 0;
        if (!vpObjects.Find(rDescription.m_pTag, &uObject))
        {
            uObject = vpObjects.Count();
            vpObjects.Add(rDescription.m_pTag);
        }
        oSUIPopupCommandGroup* pGroup = nullptr;
        for (uint32_t g = uFirstGroup; g < m_pGroups->Count() && !pGroup; ++g)
        {
            oSUIPopupCommandGroup* pCandidate = (*m_pGroups)[g];
            const oSUIPopupDescription& rFirst = pCandidate->m_vDescriptions[0];
            // One object's descriptions never merge with each other.
            if (rFirst.m_iCommandId == rDescription.m_iCommandId && rFirst.m_iCommandKey == rDescription.m_iCommandKey &&
                !pCandidate->m_vuObjects.Find(uObject))
                pGroup = pCandidate;
        }
        if (!pGroup)
        {
            pGroup = new oSUIPopupCommandGroup;
            m_pGroups->Add(pGroup);
        }
        pGroup->m_vDescriptions.Add(rDescription);
        pGroup->m_vuObjects.Add(uObject);
    }
    for (uint32_t g = uFirstGroup; g < m_pGroups->Count(); ++g)
    {
        oSUIPopupCommandGroup* pGroup = (*m_pGroups)[g];
        const oSUIPopupDescription& rFirst = pGroup->m_vDescriptions[0];
        const uint32_t uCount = pGroup->m_vDescriptions.Count();
        std::string sLabel = rFirst.m_sLabel.GetText();
        if (uCount > 1)
            sLabel += " [" + std::to_string(uCount) + "]";
        oSUIMenuItem* pRow = m_pMenu->AddItemByPath(sLabel.c_str());
        bool bEnabled = true, bAllMulti = true;
        std::string sReasons;
        for (const oSUIPopupDescription& rDescription : pGroup->m_vDescriptions)
        {
            bEnabled = bEnabled && rDescription.m_bEnabled;
            bAllMulti = bAllMulti && rDescription.m_bMultiSelection;
        }
        const auto AddReason = [&sReasons](const std::string& a_sReason) {
            if (a_sReason.empty())
                return;
            size_t uAt = 0;
            while (uAt <= sReasons.size())
            {
                const size_t uEnd = sReasons.find('\n', uAt) == std::string::npos ? sReasons.size()
                                                                                     : sReasons.find('\n', uAt);
                if (sReasons.compare(uAt, uEnd - uAt, a_sReason) == 0 && !sReasons.empty())
                    return;
                uAt = uEnd + 1;
            }
            sReasons += (sReasons.empty() ? "" : "\n") + a_sReason;
        };
        if (uCount >= 2 && !bAllMulti)
        {
            bEnabled = false;
            AddReason("Does not support multi-selection");
        }
        for (const oSUIPopupDescription& rDescription : pGroup->m_vDescriptions)
            AddReason(rDescription.m_sDisabledReason.GetText());
        std::string sTooltip;
        if (uCount > 1)
            sTooltip = "Applies to " + std::to_string(uCount) + " elements";
        if (rFirst.m_sHelp.Length() != 0)
            sTooltip += std::string("\n\n") + rFirst.m_sHelp.GetText();
        if (!sReasons.empty())
            sTooltip += "\n\nDisabled because of :\n" + sReasons;
        pRow->m_bDisabled = !bEnabled;
        pRow->m_sSecondText.AssignCStr(sTooltip.c_str());
        pRow->SetIcon(rFirst.m_sIcon.GetText());
        pRow->m_pUserData = pGroup;
        oSubscribeCallback(pRow->m_voChosenHandlers, nullptr, &ContextMenuRunGroup);
    }
}

void oSUIContextMenu::Show(oCUIDesktop* a_pDesktop, oCUIWindow* a_pOwner)
{
    oCUIMenu* pMenu = m_pMenu;
    m_pMenu = nullptr;
    m_pGroups = nullptr;
    if (!pMenu)
        return;
    if (pMenu->GetRowCount() != 0 && a_pDesktop)
        pMenu->PopupAt(a_pDesktop, a_pOwner);
    else
        pMenu->Close(false);
}
