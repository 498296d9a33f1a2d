// Fuzzes the video test object's stored form. Byte 0 bit 0 picks the form
// (set: binary, else text); the object file follows. An object that loads
// is written out and must read back to the same text; it then starts and
// stops in a started scene of a game with a UI desktop, whose "Videos"
// archive holds a small video under "clip.ogv": whatever its zoom and
// place, the window it shows has a size of at least 0 and goes with the
// stop.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// the default object and one showing "clip.ogv", in both forms.
#include "../../../Common/Files/oObjectBytesFuzz.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Cinematics/Video/oCVideoTestGo.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Tools/SampleVideo/oSampleVideoWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void TestGoFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

std::string& ClipFolder()
{
    static std::string s_sFolder = "/tmp/korvel-video-go-fuzz-" + std::to_string(::getpid()) + "/";
    return s_sFolder;
}

void WriteSeed(const std::string& a_sPath, const std::string& a_sBytes)
{
    if (std::FILE* pFile = std::fopen(a_sPath.c_str(), "wb"))
    {
        std::fwrite(a_sBytes.data(), 1, a_sBytes.size(), pFile);
        std::fclose(pFile);
    }
}

void WriteTestGoSeeds(const std::string& a_sFolder)
{
    for (int iSeed = 0; iSeed < 2; ++iSeed)
    {
        auto* pGo = oTCreateSerializable<oCVideoTestGo>();
        if (iSeed == 1)
        {
            pGo->m_rrVideo.Set(oSStringRef("Videos"), oSStringRef("clip.ogv"));
            pGo->m_fZoom = 2.5f;
            pGo->m_bLoop = false;
            pGo->m_i2Pos = oCInt2(-20, 400);
        }
        const std::string sName = iSeed == 0 ? "default" : "clip";
        oCString sText;
        if (SaveToText(pGo, sText))
            WriteSeed(a_sFolder + "/" + sName + "-text", std::string(1, '\0') + sText.GetText());
        oCTVector<std::uint8_t> vBytes;
        if (SaveToBinaryBuffer(pGo, vBytes))
            WriteSeed(a_sFolder + "/" + sName + "-binary",
                      std::string(1, '\1') + std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count()));
        oDestroySerializable(pGo);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    oSResourceManager::Get().Start();
    ::mkdir(ClipFolder().c_str(), 0700);
    oSSampleVideo oClip;
    oClip.m_uFrames = 3;
    oClip.m_iQuality = 10;
    oWriteSampleVideoFile(oClip, ClipFolder() + "clip.ogv");
    // The folder of this process's clip goes at exit.
    std::atexit([]
                {
                    std::remove((ClipFolder() + "clip.ogv").c_str());
                    ::rmdir(ClipFolder().c_str());
                });
    if (const char* pszFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        WriteTestGoSeeds(pszFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    auto* pGo = oTCreateSerializable<oCVideoTestGo>();
    if (!oFuzzLoadObject((a_pData[0] & 1) != 0, a_pData + 1, a_uSize - 1, *pGo))
    {
        oDestroySerializable(pGo);
        return 0;
    }
    oFuzzSaveBothForms(*pGo);
    oCString sFirst;
    TestGoFuzzCheck(SaveToText(pGo, sFirst));
    auto* pBack = oTCreateSerializable<oCVideoTestGo>();
    TestGoFuzzCheck(LoadFromText(sFirst, pBack));
    oCString sSecond;
    TestGoFuzzCheck(SaveToText(pBack, sSecond));
    TestGoFuzzCheck(sFirst.Equals(sSecond));
    oDestroySerializable(pBack);

    oSUIManager oManager;
    oCUIDesktop oDesktop;
    oDesktop.SetSize(640, 480);
    oManager.m_vpDesktops.Add(&oDesktop);
    oIGame oGame;
    oGame.CreateUiDesktop();
    oSArchiveManager& rArchives = oSArchiveManager::Get();
    oCArchive* pArchive = rArchives.CreateArchive(oSStringRef("Videos"), false);
    pArchive->AddEntry(oSStringRef(ClipFolder() + "clip.ogv"), oSStringRef("clip.ogv"));
    {
        oCGameScene oScene;
        oScene.Attach(&oGame);
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        oScene.Start();
        pLevel->m_oLevel.AddObject(pGo);
        if (const oCUIPicture* pPicture = pGo->GetPicture())
            TestGoFuzzCheck(pPicture->m_iWidth >= 0 && pPicture->m_iHeight >= 0);
        for (int i = 0; i < 3; ++i)
            oScene.Frame(oSTime{0.1f, 0.1f * float(i + 1)});
        pGo->GameStop();
        TestGoFuzzCheck(pGo->GetPicture() == nullptr && pGo->GetTexture() == nullptr);
        (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    }
    oCVideo::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().ReleaseAll();
    rArchives.RemoveArchive(pArchive);
    return 0;
}
