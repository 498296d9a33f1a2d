#include "oSampleEditorLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Editor/oCConfigFileEntryGo.h"
#include "Engine/Editor/oCEditionNoteGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include <fstream>

bool oSampleWriteEditorLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    {
        std::string sIni = a_sRoot + "Sample.ini";
        for (char& c : sIni)
            if (c == '\\')
                c = '/';
        std::ofstream oIni(sIni, std::ios::binary);
        oIni << "[Sample]\r\nGreeting=Hello\r\n";
        if (!oIni)
            return false;
    }
    oCGameLevel oLevel;
    auto* pNote = oTCreateSerializable<oCEditionNoteGo>();
    pNote->SetName(oCString("StartNote"));
    pNote->GetText().m_sText = oCString("Edition note:\nthe start");
    pNote->GetText().m_fSize = 2.0f;
    pNote->GetText().m_cColor = oCColor(0.6f, 0.9f, 1.0f, 1.0f);
    // The title's material: it names the remaster look's blended pass.
    pNote->GetText().m_rMaterial.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Title.mat.ot"));
    pNote->m_sDescription = oCString("Where the walk of level 1 begins");
    pNote->m_bFaceCamera = true;
    pNote->SetPosition(oCVec3(2.2f, 1.1f, 6.0f));
    oLevel.AddObject(pNote);
    auto* pEntry = oTCreateSerializable<oCConfigFileEntryGo>();
    pEntry->SetName(oCString("SampleGreeting"));
    pEntry->m_sFileName = oCString("Sample.ini");
    pEntry->m_sSection = oCString("Sample");
    pEntry->m_sEntry = oCString("Greeting");
    pEntry->m_sExpectedValue = oCString("Hello");
    oLevel.AddObject(pEntry);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Notes.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
