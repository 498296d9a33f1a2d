// Fuzzes level files: the first byte chooses the text or the binary loader,
// the rest is the file, read through oLoadLevelFile into a scene. A file that
// loads is written out again (text and binary copy) and must read back with
// the same objects; every load, failed or not, must leave nothing alive once
// the level is unloaded (the leak checker) and no object registered.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Game/Levels/oCGameLevel.h"
#include "Engine/Game/Levels/oCGameLevelIdentifier.h"
#include "Engine/Game/Levels/oCGameLevelLinks.h"
#include "Engine/Game/Scene/oCGameScene.h"
#include "Engine/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/GameObjects/oCGameObject.h"
#include "../../Common/Files/oFuzzTempFolder.h"

#include <cstdlib>

namespace
{
void LevelFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0)
        return 0;
    const bool bText = (a_pData[0] & 1) == 0;
    const std::string sPath = oFuzzFolder() + (bText ? "fuzz.level.ot" : "fuzz.level.ob");
    oFuzzWriteFile(sPath, a_pData + 1, a_uSize - 1);

    oCGameScene oScene;
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    const bool bLoaded = oLoadLevelFile(oScene, nullptr, oLevel, oCString(oSStringRef(sPath)), true, &oIdentifier,
                                        &oLinks);
    if (!bLoaded)
    {
        LevelFuzzCheck(oScene.GetObjects().IsEmpty() && oLevel.GetObjects().IsEmpty());
        return 0;
    }
    const std::uint32_t uObjects = oLevel.GetObjects().Count();
    LevelFuzzCheck(oScene.GetObjects().Count() == uObjects);

    // Out again: a text file and a binary copy that read back the same.
    const std::string sOut = oFuzzFolder() + "out.level.ot";
    LevelFuzzCheck(oLevel.SaveLevelText(oCString(oSStringRef(sOut)), 0, &oIdentifier, &oLinks));
    oCMemoryBinaryStream oCopy;
    LevelFuzzCheck(oLevel.SaveLevelToStream(oCopy, 0, &oIdentifier, &oLinks));
    oCGameLevel oFromText;
    LevelFuzzCheck(oFromText.ReadLevelFromFile(oCString(oSStringRef(sOut)), nullptr, nullptr));
    LevelFuzzCheck(oFromText.GetObjects().Count() == uObjects);
    oCGameLevel oFromCopy;
    oCopy.Rewind();
    LevelFuzzCheck(oFromCopy.ReadLevelFromMemory(oCopy, nullptr, nullptr));
    LevelFuzzCheck(oFromCopy.GetObjects().Count() == uObjects);
    for (std::uint32_t i = 0; i < uObjects; ++i)
        LevelFuzzCheck(oFromCopy.GetObjects()[i]->GetName().Equals(oLevel.GetObjects()[i]->GetName()));

    // Every signal a receiver holds fires once, so the stored calls run (those
    // due within three frames) and queue what they fire in turn.
    oScene.Start();
    for (oCGameObject* pObject : oScene.GetObjects())
        if (pObject->GetClassId() == oCSpatiatializedEventReceiverGo::ClassId)
        {
            auto* pReceiver = static_cast<oCSpatiatializedEventReceiverGo*>(pObject);
            pReceiver->m_oSignal.Trigger(oSGameCallContext::Of(pReceiver, pReceiver->GetPosition()));
        }
    oScene.Frame(oSTime{0.1f, 0.1f});
    oScene.Frame(oSTime{1.0f, 1.1f});
    oScene.Frame(oSTime{1.0f, 2.1f});
    oScene.Stop();
    oUnloadLevelFile(oScene, oLevel);
    LevelFuzzCheck(oScene.GetObjects().IsEmpty());
    return 0;
}
