/*
 * Runs a modal save dialog built from toolkit widgets and hands back the chosen path.
 * oRunToolkitSaveFileDialog creates the window, pushes it as modal and calls the installed frame
 * function until the dialog's state leaves Open; key handlers and widget delegates drive the
 * dialog meanwhile. The buttons, Return and Escape all lead to Confirm or Cancel, the two places
 * that change the state. OpenFolder sets the current folder and FillList rebuilds the rows from
 * it; the trailing "/" in a row's text is what later marks it as a folder. A frame function must
 * be installed first, or the run answers false.
 */
#include "Engine/Application/oSaveFileDialog.h"

#include "Common/Files/oFileSystem.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDropDown.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUITreeView.h"
#include "Engine/UiToolkit/oUIShellCalls.h"

#include <algorithm>
#include <filesystem>
#include <fnmatch.h>
#include <string_view>
#include <system_error>
#include <vector>

namespace
{
// The function and its user pointer form a pair, set together by oSetSaveFileDialogFrame; a null
// function means that no dialog can run.
constinit oFnSaveFileDialogFrame s_pfnSaveDialogFrame = nullptr;
constinit void* s_pSaveDialogFrameUser = nullptr;

// A folder listing stops here; the rest is not shown.
constexpr std::size_t s_uSaveDialogMaxRows = 4096;
constexpr const char* s_pSaveDialogNoFolder = "The folder does not exist.";

// A system path in the file layer's clean form (no "." or ".." components,
// single slashes).
std::string SaveDialogClean(std::string_view a_sPath)
{
    oCString sClean;
    oToSystemPath(oSStringRef(a_sPath), sClean);
    return std::string(sClean.c_str(), sClean.Length());
}

bool SaveDialogIsFolder(const std::string& a_sPath)
{
    // The error_code overload makes a missing or unreadable path answer false where the other
    // overload would throw.
    std::error_code oError;
    return std::filesystem::is_directory(a_sPath, oError);
}

// An absolute name replaces the folder: "/tmp" and "a.txt" give "/tmp/a.txt", "/" and "a.txt" give
// "/a.txt", "/tmp" and "/etc/b" give "/etc/b". The result holds at least one "/" in each case,
// which Confirm relies on when it looks for the last one.
std::string SaveDialogJoin(const std::string& a_sFolder, std::string_view a_sName)
{
    if (!a_sName.empty() && a_sName.front() == '/')
        return std::string(a_sName);
    std::string sJoined = a_sFolder;
    if (sJoined.empty() || sJoined.back() != '/')
        sJoined.push_back('/');
    sJoined.append(a_sName);
    return sJoined;
}

// Orders names for std::sort with A to Z folded to lower case, so "b.txt" falls between "A.txt"
// and "C.txt". Bytes outside that range compare as they are. Names that differ in case alone count
// as equal, and std::sort promises no order between them.
bool SaveDialogLess(const std::string& a_sA, const std::string& a_sB)
{
    return std::lexicographical_compare(a_sA.begin(), a_sA.end(), a_sB.begin(), a_sB.end(),
                                        [](char a_cA, char a_cB)
                                        {
                                            const auto Lower = [](char c)
                                            { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
                                            return Lower(a_cA) < Lower(a_cB);
                                        });
}
} // namespace

oCUISaveFileDialog::oCUISaveFileDialog(const oSSaveFileDialogRequest& a_rRequest)
{
    SetName("SaveFileDialog");
    SetText(a_rRequest.m_pTitle ? a_rRequest.m_pTitle : "");
    SetSize(480, 360);

    // Must come before the first OpenFolder below, because FilterTakes reads these filters while
    // the list is filled.
    oSplitFileFilters(a_rRequest.m_pFilters, m_vFilters);

    oCUILabel* pTitle = AddLabel(GetText().GetText(), false);
    pTitle->SetPosition(8, 4);
    m_pFolderLabel = CreateChild<oCUILabel>();
    m_pFolderLabel->SetPosition(8, 24);
    m_pFolderLabel->SetSize(464, 18);

    m_pList = CreateChild<oCUITreeView>();
    m_pList->SetName("Folder");
    m_pList->SetPosition(8, 46);
    m_pList->SetSize(464, 220);
    m_pList->m_bMultiSelect = false;
    m_pList->m_oCommandDelegate = oSCallback::Bind<&oCUISaveFileDialog::OnListCommand>(this);
    m_pList->m_aKeyDelegates[0] = oSCallback::Bind<&oCUISaveFileDialog::OnListKeyBefore>(this);
    m_pList->m_aKeyDelegates[1] = oSCallback::Bind<&oCUISaveFileDialog::OnListKeyAfter>(this);

    oCUILabel* pNameLabel = AddLabel("File name:", false);
    pNameLabel->SetPosition(8, 276);
    m_pNameEdit = CreateChild<oCUIEdit>();
    m_pNameEdit->SetName("FileName");
    m_pNameEdit->SetPosition(90, 274);
    m_pNameEdit->SetSize(382, 20);
    m_pNameEdit->m_aKeyDelegates[0] = oSCallback::Bind<&oCUISaveFileDialog::OnNameKey>(this);

    oCUILabel* pTypeLabel = AddLabel("Save as type:", false);
    pTypeLabel->SetPosition(8, 302);
    m_pFilterBox = CreateChild<oCUIDropDown>();
    m_pFilterBox->SetName("Filter");
    m_pFilterBox->SetPosition(90, 300);
    m_pFilterBox->SetSize(382, 20);
    for (uint32_t i = 0; i < m_vFilters.Count(); ++i)
        m_pFilterBox->AddItem(m_vFilters[i].m_sName.GetText(), int32_t(i), nullptr, 0, nullptr);
    if (m_vFilters.Count() != 0)
        m_pFilterBox->SelectIndex(0);
    // Bound after the initial SelectIndex, so that selection cannot reach OnFilterCommand during
    // construction; m_iFilter already starts at 0 to match it.
    m_pFilterBox->m_oCommandDelegate = oSCallback::Bind<&oCUISaveFileDialog::OnFilterCommand>(this);

    m_pStatus = CreateChild<oCUILabel>();
    m_pStatus->SetPosition(8, 330);
    m_pStatus->SetSize(280, 20);
    oCUIButton* pSave = CreateChild<oCUIButton>("Save");
    pSave->SetName("Save");
    pSave->SetPosition(300, 328);
    pSave->SetSize(80, 24);
    pSave->m_oClickDelegate = oSCallback::Bind<&oCUISaveFileDialog::OnSave>(this);
    oCUIButton* pCancel = CreateChild<oCUIButton>("Cancel");
    pCancel->SetName("Cancel");
    pCancel->SetPosition(392, 328);
    pCancel->SetSize(80, 24);
    pCancel->m_oClickDelegate = oSCallback::Bind<&oCUISaveFileDialog::OnCancel>(this);

    // The initial name's folder, when it holds one that exists.
    const std::string sInitial(a_rRequest.m_pInitialName ? a_rRequest.m_pInitialName : "");
    oCString sSystem;
    oToSystemPath(oSStringRef(sInitial), sSystem);
    const std::string sInitialSystem(sSystem.c_str(), sSystem.Length());
    const std::size_t uSlash = sInitialSystem.find_last_of('/');
    std::string sName = sInitial;
    bool bOpened = false;
    if (uSlash != std::string::npos)
    {
        // For "/tmp/out.bmp" the last slash is at 4, giving folder "/tmp" and name "out.bmp". For
        // "/out.bmp" it is at 0, where substr would give an empty folder, so "/" is named
        // outright. OpenFolder writes to the list, the folder label and the status label, so all
        // three have to exist by now.
        const std::string sFolder = uSlash == 0 ? std::string("/") : sInitialSystem.substr(0, uSlash);
        if (SaveDialogIsFolder(sFolder) && OpenFolder(sFolder))
        {
            sName = sInitialSystem.substr(uSlash + 1);
            bOpened = true;
        }
    }
    std::error_code oError;
    if (!bOpened)
    {
        // The working folder may be gone or unreadable, which leaves "/" as the last resort. If
        // even that cannot be listed, m_sFolder stays empty and SaveDialogJoin still builds names
        // from the root.
        const std::filesystem::path oCurrent = std::filesystem::current_path(oError);
        if (oError || !OpenFolder(oCurrent.string()))
            OpenFolder("/");
    }
    m_pNameEdit->SetText(sName.c_str());
}

oCTVector<oCString> oCUISaveFileDialog::GetRows() const
{
    oCTVector<oCString> vsRows;
    for (const oSUITreeItem* pItem : m_pList->GetRoot()->m_vpChildren)
        vsRows.Add(pItem->m_sText);
    return vsRows;
}

const oCString& oCUISaveFileDialog::GetStatus() const
{
    return m_pStatus->GetText();
}

void oCUISaveFileDialog::SetStatus(const char* a_pText)
{
    m_pStatus->SetText(a_pText);
}

bool oCUISaveFileDialog::FilterTakes(const char* a_pName) const
{
    // Without a usable filter each file is shown. The sign is tested before the cast, since a
    // negative index would turn into a huge unsigned one.
    if (m_vFilters.Count() == 0 || m_iFilter < 0 || uint32_t(m_iFilter) >= m_vFilters.Count())
        return true;
    // The patterns are alternatives and one match is enough. Case is ignored, so "*.BMP" takes
    // "a.bmp".
    for (const oCString& rsPattern : m_vFilters[uint32_t(m_iFilter)].m_vsPatterns)
    {
        // "*.*" takes names without a dot too, as on the desktop the
        // filters were written for.
        if (rsPattern.Equals(oCString("*.*")) || ::fnmatch(rsPattern.GetText(), a_pName, FNM_CASEFOLD) == 0)
            return true;
    }
    return false;
}

bool oCUISaveFileDialog::OpenFolder(const std::string& a_sFolder)
{
    const std::string sFolder = SaveDialogClean(a_sFolder);
    std::error_code oError;
    // Constructing the iterator opens the folder, which serves as the readability test. It comes
    // before m_sFolder is assigned, so a failure leaves the folder and its rows as they were.
    // FillList then opens the folder a second time to read it.
    std::filesystem::directory_iterator oIt(sFolder, oError);
    if (oError)
        return false;
    m_sFolder = sFolder.empty() ? std::string("/") : sFolder;
    FillList();
    return true;
}

// Reads m_sFolder afresh and rebuilds the rows, so m_sFolder and m_iFilter must be up to date
// before the call. Folders and files are collected apart so that each group is sorted by itself
// and the folders come first.
void oCUISaveFileDialog::FillList()
{
    std::vector<std::string> vsFolders, vsFiles;
    std::error_code oError;
    std::filesystem::directory_iterator oIt(m_sFolder, oError);
    // The limit counts folders and accepted files together, before sorting; skipped names do not
    // use it up. An error from increment ends the loop and keeps the names read so far.
    for (; !oError && oIt != std::filesystem::directory_iterator() &&
           vsFolders.size() + vsFiles.size() < s_uSaveDialogMaxRows;
         oIt.increment(oError))
    {
        // Names starting with a dot are hidden, folders included. The iterator does not report
        // ".." itself, which is why the "../" row is added by hand below.
        const std::string sName = oIt->path().filename().string();
        if (sName.empty() || sName.front() == '.')
            continue;
        std::error_code oTypeError;
        // A link to a folder counts as a folder. An entry whose type cannot be read answers false
        // here and goes through the filter like a file.
        if (oIt->is_directory(oTypeError))
            vsFolders.push_back(sName);
        else if (FilterTakes(sName.c_str()))
            vsFiles.push_back(sName);
    }
    std::sort(vsFolders.begin(), vsFolders.end(), SaveDialogLess);
    std::sort(vsFiles.begin(), vsFiles.end(), SaveDialogLess);

    m_pList->Clear();
    if (m_sFolder != "/")
        m_pList->CreateItem("../", false);
    // A file name cannot contain "/", so the added slash tells folder rows from file rows without
    // doubt. OpenSelectedFolder and OnListCommand depend on it.
    for (const std::string& rsFolder : vsFolders)
        m_pList->CreateItem((rsFolder + "/").c_str(), false);
    for (const std::string& rsFile : vsFiles)
        m_pList->CreateItem(rsFile.c_str(), false);
    m_pFolderLabel->SetText(m_sFolder.c_str());
    // Clears the message of an earlier failure. When OpenFolder fails it does not get this far, so
    // the message its caller sets stays visible.
    SetStatus("");
}

// The result says whether the selection was a folder row, not whether the folder opened. A folder
// that fails to open still gives true, which keeps OnKey from going on to Confirm.
bool oCUISaveFileDialog::OpenSelectedFolder()
{
    const oCTVector<oSUITreeItem*>& rvSelection = m_pList->GetSelection();
    if (rvSelection.Count() == 0)
        return false;
    const std::string sRow(rvSelection[0]->m_sText.c_str(), rvSelection[0]->m_sText.Length());
    if (sRow.empty() || sRow.back() != '/')
        return false;
    // The slash is cut off before joining. In "/home/user" the row "../" becomes "/home/user/..",
    // which OpenFolder cleans to "/home".
    if (!OpenFolder(SaveDialogJoin(m_sFolder, std::string_view(sRow).substr(0, sRow.size() - 1))))
        SetStatus(s_pSaveDialogNoFolder);
    return true;
}

void oCUISaveFileDialog::Confirm()
{
    // Chosen and Cancelled are final: a further key or click before the run loop looks at the
    // state cannot alter the result.
    if (m_eState != oEState::Open)
        return;
    const std::string sName(m_pNameEdit->GetText().c_str(), m_pNameEdit->GetText().Length());
    if (sName.empty())
        return;
    const std::string sJoined = SaveDialogJoin(m_sFolder, sName);
    // Tested before anything is chosen, so a typed folder is entered and cannot end up as the file
    // to save.
    if (SaveDialogIsFolder(sJoined))
    {
        if (OpenFolder(sJoined))
            m_pNameEdit->SetText("");
        else
            SetStatus(s_pSaveDialogNoFolder);
        return;
    }
    const std::size_t uSlash = sJoined.find_last_of('/');
    // In "/tmp" the name "new/a.txt" gives the parent "/tmp/new", which has to exist already;
    // nothing is created here. A slash at 0, as in "/a.txt", means the root.
    const std::string sParent = uSlash == 0 ? std::string("/") : sJoined.substr(0, uSlash);
    if (!SaveDialogIsFolder(sParent))
    {
        SetStatus(s_pSaveDialogNoFolder);
        return;
    }
    m_sChosen = oCString(oSStringRef(sJoined));
    m_eState = oEState::Chosen;
}

void oCUISaveFileDialog::Cancel()
{
    if (m_eState == oEState::Open)
        m_eState = oEState::Cancelled;
}

void oCUISaveFileDialog::OnKey(oSUIKeyEvent& a_rEvent)
{
    // The base window sees the key first. What is left for the dialog is a key press that nobody
    // handled and that carries no character.
    oCUIWindow::OnKey(a_rEvent);
    if (a_rEvent.m_bHandled || !a_rEvent.m_bDown || a_rEvent.m_uChar != 0 || a_rEvent.m_uCharCode != 0)
        return;
    if (a_rEvent.m_uKey == oUIKey_Escape)
    {
        Cancel();
        a_rEvent.m_bStop = true;
    }
    else if (a_rEvent.m_uKey == oUIKey_Return)
    {
        // With the focus in the list, a selected folder row is opened and the dialog goes on. A
        // file row or no selection makes OpenSelectedFolder answer false, and the name in the edit
        // is confirmed.
        if (!(m_pList->HasFocus() && OpenSelectedFolder()))
            Confirm();
        a_rEvent.m_bStop = true;
    }
}

void oCUISaveFileDialog::OnNameKey(void* a_pEvent)
{
    oSUIKeyEvent& rEvent = *static_cast<oSUIKeyEvent*>(a_pEvent);
    if (!rEvent.m_bDown || rEvent.m_uChar != 0 || rEvent.m_uCharCode != 0)
        return;
    // The edit hands Return and Escape to its parent's focus; here they
    // answer the dialog.
    if (rEvent.m_uKey == oUIKey_Return)
    {
        // Marked as handled so that OnKey, which passes over handled events, does not answer the
        // same press again.
        rEvent.m_bHandled = true;
        rEvent.m_bStop = true;
        Confirm();
    }
    else if (rEvent.m_uKey == oUIKey_Escape)
    {
        rEvent.m_bHandled = true;
        rEvent.m_bStop = true;
        Cancel();
    }
}

void oCUISaveFileDialog::OnListKeyBefore(void* a_pEvent)
{
    oSUIKeyEvent& rEvent = *static_cast<oSUIKeyEvent*>(a_pEvent);
    const bool bArrow = rEvent.m_uChar == 0 && rEvent.m_uCharCode == 0 &&
                        (rEvent.m_uKey == oUIKey_Up || rEvent.m_uKey == oUIKey_Down);
    // The list walks from a selection: the first arrow of a list without one
    // selects its top row.
    if (bArrow && !rEvent.m_bDown && m_pList->GetSelection().Count() == 0)
    {
        if (m_pList->GetRoot()->m_vpChildren.Count() != 0)
            m_pList->Select(m_pList->GetRoot()->m_vpChildren[0], false);
        rEvent.m_bHandled = true;
        rEvent.m_bStop = true;
        return;
    }
    // Stays set until OnListKeyAfter clears it. A list command that arrives in between comes from
    // a key; one that arrives outside this span is taken as a click.
    m_bListKeyActive = true;
}

void oCUISaveFileDialog::OnListKeyAfter(void*)
{
    m_bListKeyActive = false;
}

void oCUISaveFileDialog::OnListCommand(void*)
{
    const oCTVector<oSUITreeItem*>& rvSelection = m_pList->GetSelection();
    if (rvSelection.Count() == 0)
        return;
    const oCString sRow = rvSelection[0]->m_sText;
    // The length is tested first because an empty text has no last character to read.
    if (sRow.Length() != 0 && sRow.c_str()[sRow.Length() - 1] == '/')
    {
        // A click opens the folder; keys only move to it (Return opens it).
        if (!m_bListKeyActive)
            OpenSelectedFolder();
        return;
    }
    // The bare name is enough, since Confirm joins it to m_sFolder.
    m_pNameEdit->SetText(sRow.GetText());
}

void oCUISaveFileDialog::OnFilterCommand(void*)
{
    const int32_t iSelected = m_pFilterBox->GetSelectedIndex();
    // Picking the same filter again does not read the folder anew, and a negative index, meaning
    // no selection, keeps the current filter.
    if (iSelected == m_iFilter || iSelected < 0)
        return;
    m_iFilter = iSelected;
    FillList();
}

void oCUISaveFileDialog::OnSave(void*)
{
    Confirm();
}

void oCUISaveFileDialog::OnCancel(void*)
{
    Cancel();
}

void oSetSaveFileDialogFrame(oFnSaveFileDialogFrame a_pfnFrame, void* a_pUser)
{
    s_pfnSaveDialogFrame = a_pfnFrame;
    // Removing the function drops the user pointer too, so no pointer to a departed owner is kept.
    s_pSaveDialogFrameUser = a_pfnFrame ? a_pUser : nullptr;
}

bool oRunToolkitSaveFileDialog(const oSSaveFileDialogRequest& a_rRequest, oCString& a_rsChosen)
{
    oSUIManager* pManager = oGetUIManager();
    if (!pManager || pManager->m_vpDesktops.Count() == 0 || !s_pfnSaveDialogFrame)
        return false;
    oCUISaveFileDialog* pDialog = new oCUISaveFileDialog(a_rRequest);
    pManager->PushModal(pDialog, true, false, pManager->m_vpDesktops[0]);
    oCUIWindow::SetFocus(pDialog->GetNameEdit());
    // A frame can destroy the window, so pDialog may be used after one only while this guard
    // reports it alive.
    oCLifeGuard oAlive(pDialog->GetLifeAnchor());
    // Local copies keep this loop on one function and one user pointer, even if a frame installs
    // others.
    const oFnSaveFileDialogFrame pfnFrame = s_pfnSaveDialogFrame;
    void* const pUser = s_pSaveDialogFrameUser;
    while (oAlive.IsAlive() && pDialog->GetState() == oCUISaveFileDialog::oEState::Open)
    {
        // False stops the loop without touching the state; a dialog still Open at that point
        // counts as not chosen below.
        if (!pfnFrame(pUser))
            break;
    }
    // The window is already destroyed, so popping or deleting it here would touch freed memory.
    if (!oAlive.IsAlive())
        return false;
    const bool bChosen = pDialog->GetState() == oCUISaveFileDialog::oEState::Chosen;
    // The caller's string is written on success alone and keeps its old value otherwise.
    if (bChosen)
        a_rsChosen = pDialog->GetChosen();
    // The manager may be gone when the last frame ended the program.
    if (oSUIManager* pNow = oGetUIManager(); pNow == pManager)
        pManager->PopModal(pDialog);
    // The dialog belongs to this function, so it is deleted here, after its state and path are
    // read and after the manager has popped it.
    delete pDialog;
    return bChosen;
}
