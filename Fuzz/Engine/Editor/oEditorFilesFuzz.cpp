// Fuzzes the files of what the engine keeps for an editor. Byte 0 picks the
// class (low three bits: the debug-draw registry, a debug-draw switch, the
// camera memo, the tree-view memo, an event track, an animatic, an edition
// note, a config-file entry) and the form (bit 3: binary, else text); the
// rest is the object file, read into a fresh object of that class. The
// registry reads into one that already holds the built-in switches: a file
// it refuses must leave them as they were. An object that loads is written
// out as text, must read back and write the same text again; a loaded
// config-file entry starts (its file name must never lead out of the
// resource root, which holds no file here) and an edition note gives its
// label.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// each class filled, in both forms.
#include "../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Common/Files/oCEditorMemoCamera.h"
#include "Common/Files/oCEditorMemoTreeViewStatus.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Animation/oCAnimatic.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Editor/oCConfigFileEntryGo.h"
#include "Engine/Editor/oCEditionNoteGo.h"
#include "Engine/Editor/oDebugDrawBuiltInFlags.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Animation/oCEventTrack.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace
{
void EditorFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// A fresh object of the class byte 0 names; destroyed with its holder.
oISerializable* EditorFuzzMake(std::uint8_t a_uKind)
{
    switch (a_uKind & 7)
    {
        case 0: return new oCDebugDrawFlagsMgr();
        case 1: return new oCDebugDrawFlag();
        case 2: return new oCEditorMemoCamera();
        case 3: return new oCEditorMemoTreeViewStatus();
        case 4: return new oCEventTrack();
        case 5: return new oCAnimatic();
        case 6: return new oCEditionNoteGo();
        default: return new oCConfigFileEntryGo();
    }
}

std::string EditorFuzzText(oISerializable& a_rObject)
{
    oCString sText;
    EditorFuzzCheck(SaveToText(&a_rObject, sText));
    return std::string(sText.c_str(), sText.Length());
}

// The registry's switches as text: a refused file must not change them.
std::string EditorFuzzFlags(const oCDebugDrawFlagsMgr& a_rManager)
{
    std::string s;
    for (std::uint32_t u = 0; u < a_rManager.GetFlagCount(); ++u)
        s += std::to_string(a_rManager.GetFlagId(u)) + a_rManager.GetFlag(u).m_sName.c_str() +
             (a_rManager.GetFlag(u).m_bActive ? "1;" : "0;");
    return s;
}

void EditorFuzzWriteSeeds(const char* a_pFolder)
{
    auto Write = [&](std::uint8_t a_uKind, oISerializable& a_rObject, const char* a_pName)
    {
        for (const bool bBinary : {false, true})
        {
            std::string sBytes(1, char(a_uKind | (bBinary ? 8 : 0)));
            if (bBinary)
            {
                oCTVector<std::uint8_t> vBytes;
                EditorFuzzCheck(SaveToBinaryBuffer(&a_rObject, vBytes));
                sBytes.append(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
            }
            else
                sBytes += EditorFuzzText(a_rObject);
            std::ofstream(std::string(a_pFolder) + "/" + a_pName + (bBinary ? "-binary" : "-text"), std::ios::binary)
                << sBytes;
        }
    };
    {
        oCDebugDrawFlagsMgr oFlags;
        oRunDebugDrawFlagsHook(oFlags, true);
        oFlags.SetFlagEnabled(264442689, true);
        oFlags.RegisterFlag(77, "Extra", "").m_bActive = true;
        Write(0, oFlags, "flags");
        oCDebugDrawFlag oFlag;
        oFlag.m_bActive = true;
        Write(1, oFlag, "flag");
    }
    oCEditorMemoCamera oCamera;
    oCamera.m_afValues[2] = 4.5f;
    oCamera.m_av3Vectors[1] = oCVec3(1.0f, 2.0f, 3.0f);
    Write(2, oCamera, "camera-memo");
    oCEditorMemoTreeViewStatus oTree;
    oTree.m_oFirst.Append(oCTString<char>("Root"))->m_Value = true;
    Write(3, oTree, "tree-memo");
    oCEventTrack oTrack;
    oTrack.Ui_CreateKey(oCEventTrackKeyString::ClassId);
    oTrack.Ui_CreateKey(oCEventTrackKeyString::ClassId);
    static_cast<oCEventTrackKeyString*>(oTrack.GetKeys()[1])->m_sEventName = oCString("Hit");
    Write(4, oTrack, "event-track");
    oCAnimatic oAnimatic;
    oAnimatic.m_fPlaySpeed = 2.0f;
    Write(5, oAnimatic, "animatic");
    oCEditionNoteGo oNote;
    oNote.GetText().m_sText = oCString("Two\nlines");
    oNote.m_sUrl = oCString("https://example.org");
    oNote.m_bFaceCamera = true;
    Write(6, oNote, "edition-note");
    oCConfigFileEntryGo oEntry;
    oEntry.m_sFileName = oCString("..\\Sample.ini");
    oEntry.m_sSection = oCString("Sample");
    oEntry.m_sEntry = oCString("Greeting");
    oEntry.m_sExpectedValue = oCString("Hello");
    Write(7, oEntry, "config-entry");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    oSetMainThreadId(oGetCurrentThreadId());
    oSResourceManager::Get().Start();
    if (const char* pszFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        EditorFuzzWriteSeeds(pszFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const std::uint8_t uKind = a_pData[0];
    const bool bBinary = (uKind & 8) != 0;
    std::unique_ptr<oISerializable> pObject(EditorFuzzMake(uKind));
    std::string sBefore;
    if ((uKind & 7) == 0)
    {
        auto* pFlags = static_cast<oCDebugDrawFlagsMgr*>(pObject.get());
        oRunDebugDrawFlagsHook(*pFlags, true);
        sBefore = EditorFuzzFlags(*pFlags);
    }
    if (!oFuzzLoadObject(bBinary, a_pData + 1, a_uSize - 1, *pObject))
    {
        if ((uKind & 7) == 0)
            EditorFuzzCheck(EditorFuzzFlags(*static_cast<oCDebugDrawFlagsMgr*>(pObject.get())) == sBefore);
        return 0;
    }
    oFuzzSaveBothForms(*pObject);
    const std::string sFirst = EditorFuzzText(*pObject);
    std::unique_ptr<oISerializable> pBack(EditorFuzzMake(uKind));
    EditorFuzzCheck(LoadFromText(oCString(oSStringRef(sFirst.data(), std::uint32_t(sFirst.size()), false, false)),
                                 pBack.get()));
    EditorFuzzCheck(EditorFuzzText(*pBack) == sFirst);
    if ((uKind & 7) == 7)
    {
        auto* pEntry = static_cast<oCConfigFileEntryGo*>(pObject.get());
        pEntry->GameStart();
        EditorFuzzCheck(pEntry->GetValue().IsEmpty());
        pEntry->GameStop();
    }
    if ((uKind & 7) == 6)
    {
        oCString sLabel;
        static_cast<oCEditionNoteGo*>(pObject.get())->AppendLabel(sLabel);
    }
    return 0;
}
