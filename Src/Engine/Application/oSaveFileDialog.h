#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Application/oDeveloperFileTools.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>
#include <string>

class oCUIDropDown;
class oCUIEdit;
class oCUILabel;
class oCUITreeView;

// The save-file dialog of this system: a window of the toolkit with the
// request's title, the current folder, a folder list (".." above the
// folder's sub-folders, each shown with a trailing "/", then the files the
// chosen filter takes), the file name edit, the filter box and the Save and
// Cancel buttons.
//
// Save and Return act on the edit's text: joined to the current folder
// unless it starts with "/", a name that is an existing folder opens that
// folder (and empties the edit); otherwise the dialog ends with the joined
// path as typed (the caller normalises it). A name whose folder does not
// exist keeps the dialog open and says so. Escape and Cancel end it
// cancelled. In the list, a file row puts its name in the edit; a folder row
// opens on a click, or on Return when the list has the focus. Names are
// never handed to a shell and nothing in them is expanded.
class oCUISaveFileDialog : public oCUIWindow
{
public:
    enum class oEState : uint32_t
    {
        Open,
        Chosen,
        Cancelled,
    };

    // The request's initial name may hold a folder: when that folder exists
    // the dialog starts in it with the rest as the name; otherwise it starts
    // in the working folder with the whole name.
    explicit oCUISaveFileDialog(const oSSaveFileDialogRequest& a_rRequest);

    void OnKey(oSUIKeyEvent& a_rEvent) override;

    // Lists a_sFolder (a system path); false, with nothing changed, when it
    // cannot be read.
    bool OpenFolder(const std::string& a_sFolder);
    // What Save does.
    void Confirm();
    void Cancel();

    oEState GetState() const { return m_eState; }
    // The path chosen (valid in the Chosen state).
    const oCString& GetChosen() const { return m_sChosen; }
    const std::string& GetFolder() const { return m_sFolder; }
    // The rows of the folder list as shown.
    oCTVector<oCString> GetRows() const;
    oCUIEdit* GetNameEdit() const { return m_pNameEdit; }
    oCUITreeView* GetFolderList() const { return m_pList; }
    oCUIDropDown* GetFilterBox() const { return m_pFilterBox; }
    const oCString& GetStatus() const;

private:
    void FillList();
    bool FilterTakes(const char* a_pName) const;
    void OnListCommand(void* a_pEvent);
    void OnListKeyBefore(void* a_pEvent);
    void OnListKeyAfter(void* a_pEvent);
    void OnNameKey(void* a_pEvent);
    void OnFilterCommand(void* a_pEvent);
    void OnSave(void* a_pEvent);
    void OnCancel(void* a_pEvent);
    // Opens the selected folder row; false when the selection is no folder.
    bool OpenSelectedFolder();
    void SetStatus(const char* a_pText);

    oEState m_eState = oEState::Open;
    oCString m_sChosen;
    std::string m_sFolder;
    oCTVector<oSFileFilter> m_vFilters;
    int32_t m_iFilter = 0;
    bool m_bListKeyActive = false;
    oCUILabel* m_pFolderLabel = nullptr;
    oCUITreeView* m_pList = nullptr;
    oCUIEdit* m_pNameEdit = nullptr;
    oCUIDropDown* m_pFilterBox = nullptr;
    oCUILabel* m_pStatus = nullptr;
};

// One frame of the program while the dialog is open (its events, the user
// interface's pump and drawing); false when no more frames can run (the
// program is quitting), which cancels the dialog. The engine that draws
// installs one; null removes it.
using oFnSaveFileDialogFrame = bool (*)(void* a_pUser);
void oSetSaveFileDialogFrame(oFnSaveFileDialogFrame a_pfnFrame, void* a_pUser);

// The dialog layer for oSetSaveFileDialog: shows an oCUISaveFileDialog as
// the modal window of the user interface's first desktop and runs frames
// until it ends. Cancelled at once without a user-interface manager, a
// desktop or a frame function; cancelled when the window is destroyed
// while it is open.
bool oRunToolkitSaveFileDialog(const oSSaveFileDialogRequest& a_rRequest, oCString& a_rsChosen);
