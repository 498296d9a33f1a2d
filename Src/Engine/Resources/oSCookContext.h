#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Resources/oCResourceRef.h"

class oIMetaClass;
struct oSArchiveEntry;

// The suffix of the editor's import settings files ("oImportEditor.ini",
// "<source>_Editor.ini"), searched before the plain ones.
extern const oCString g_sEditorSettingsSuffix;

// What a cooker is told about the one resource it cooks or checks. Built by
// Prepare for an archive entry; the entry must outlive the context.
struct oSCookContext
{
    oSArchiveEntry* m_pEntry = nullptr;
    // The entry's cooked file (oSArchiveEntry::GetCookedPath with ".gen").
    oCString m_sCookedPath;
    oCString m_sCookingFolderName = oCString("_Cooking");
    // root + "_Temp\\" + the cooking folder name without any "..\\" or "\\"
    // + "\\".
    oCString m_sTempFolder;
    // The entry's import settings files in search order (oGetCookSettingsFiles).
    oCTVector<oCString> m_vsSettingsFiles;
    void* m_pReserved = nullptr;
    const oCString* m_pEditorSuffix = &g_sEditorSettingsSuffix;
    // Level cooking: the level's path, the cook's root folders (in the
    // order they are searched) and, when set, the list that every file the
    // step produces is entered into.
    oCString m_sLevelPath;
    oCTVector<oCString> m_vsRootFolders;
    oCTVector<oCResourceRef>* m_pvProducedRefs = nullptr;

    // Fills every field for a_pEntry, cooked as resource class a_pClass.
    void Prepare(oSArchiveEntry* a_pEntry, const oIMetaClass* a_pClass);

    // A file name in the temporary folder (created with its parents when
    // missing): "<archive>_<entry name>_<suffix>" with every separator of it
    // replaced by '_', so it never leaves the folder, then a_Extension.
    oCString GetTempFilePath(oSStringRef a_Suffix, oSStringRef a_Extension) const;
};

// The import settings files of an entry, in search order, each only when it
// exists: for the suffix "Editor" and then for the empty suffix X, the
// source's own file (source + "_Editor.ini", respectively source + ".ini"),
// then "oImport" + X + ".ini" in the source's folder and each parent folder
// up to and including the first folder of the entry's archive, then the one
// in the resource root. The walk never leaves the resource root: a source
// whose folders do not meet an archive folder stops below the root. Nothing
// for an entry without source path.
void oGetCookSettingsFiles(const oSArchiveEntry& a_rEntry, oCTVector<oCString>& a_rvOut);

// The first value of a_Key in section a_Section among the settings files,
// asked in order; a section may list alternatives separated by '|', tried
// in order within each file.
bool oFindCookSetting(const oCTVector<oCString>& a_rvFiles, oSStringRef a_Section, oSStringRef a_Key, oCString& a_rsOut);

// Copies a cooked file: false when the source is missing or when a read-only
// destination cannot be made writable; otherwise the source is copied over
// the destination, whose modification time then becomes now; the result is
// whether both succeeded.
bool oCopyCookedFile(oSStringRef a_Source, oSStringRef a_Destination);

// The merge-mesh step of level cooking: given the level (an oCGameLevel,
// which lives above this library) and the cook context. Null until a
// library installs one; returns whether the step ended well.
using oFnLevelMergeMeshStep = bool (*)(void* a_pLevel, oSCookContext& a_rContext);
extern oFnLevelMergeMeshStep oLevelMergeMeshStep;
