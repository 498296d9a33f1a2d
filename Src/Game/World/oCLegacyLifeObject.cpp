#include "Game/World/oCLegacyLifeObject.h"

#include "Common/Kernel/Time/oSTime.h"
#include "Game/World/oCScriptedInputBridge.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/Game/KLegacyStart.h"

#include <string>

namespace
{
const oSTime* s_pLifeSceneTime = nullptr;

float LifeFrameTime()
{
    return s_pLifeSceneTime ? s_pLifeSceneTime->m_fDelta : 0.0f;
}
void LifeLevelImport(int a_iLevel)
{
    if (KIsCallRecording())
        KRecordCall("Layer.LevelImport(" + std::to_string(a_iLevel) + ")");
}
void LifeLevelRelease()
{
    KRecordCall("Layer.LevelRelease");
}
void LifeCurrentSector(int a_iSector)
{
    if (KIsCallRecording())
        KRecordCall("Layer.CurrentSector(" + std::to_string(a_iSector) + ")");
}
void LifeLevelChanged(int a_iValue, int)
{
    if (KIsCallRecording())
        KRecordCall("Layer.LevelChanged(" + std::to_string(a_iValue) + ")");
}
void LifeLevelFinished(int a_iLevel)
{
    if (KIsCallRecording())
        KRecordCall("Layer.LevelFinished(" + std::to_string(a_iLevel) + ")");
}
void LifeChapterAchieved(int a_iChapter)
{
    if (KIsCallRecording())
        KRecordCall("Layer.ChapterAchieved(" + std::to_string(a_iChapter) + ")");
}
void LifeGameCompleted()
{
    KRecordCall("Layer.GameCompleted");
}
} // namespace

int oCScriptedInputBridge::GetContext(int a_iDictionaryIndex)
{
    const auto it = m_oContexts.find(a_iDictionaryIndex);
    return it == m_oContexts.end() ? -1 : it->second;
}

bool oCScriptedInputBridge::IsUnavailable(int a_iContext, int a_iPosition)
{
    const auto it = m_oUnavailable.find({a_iContext, a_iPosition});
    return it != m_oUnavailable.end() && it->second;
}

int oCScriptedInputBridge::GetValue(int a_iContext, int a_iPosition)
{
    if (IsUnavailable(a_iContext, a_iPosition))
        return 0;
    const auto it = m_oValues.find({a_iContext, a_iPosition});
    return it == m_oValues.end() ? 0 : it->second;
}

int oCScriptedInputBridge::IsPressed(int a_iContext, int a_iPosition)
{
    if (IsUnavailable(a_iContext, a_iPosition))
        return 0;
    const auto it = m_oPressed.find({a_iContext, a_iPosition});
    return it != m_oPressed.end() && it->second ? 255 : 0;
}

float oCScriptedInputBridge::GetTimeSincePress(int a_iContext, int a_iPosition)
{
    const auto it = m_oTimeSincePress.find({a_iContext, a_iPosition});
    return it == m_oTimeSincePress.end() ? 0.0f : it->second;
}

void oCScriptedInputBridge::QueueVibration(int a_iMotor, float a_fDuration, float a_fStrength)
{
    if (m_bPadConnected)
        m_vVibrations.push_back({a_iMotor, a_fDuration, a_fStrength});
}

bool oCScriptedInputBridge::GetPadStick(KPadStick& a_rStick)
{
    if (!m_bPadConnected || !m_bStickScripted)
        return false;
    a_rStick = m_oStick;
    return true;
}

oCLegacyLifeObject::oCLegacyLifeObject(const oSTime* a_pSceneTime)
{
    s_pLifeSceneTime = a_pSceneTime;
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    rLayer.m_pfnFrameTime = &LifeFrameTime;
    rLayer.m_pfnLevelImport = &LifeLevelImport;
    rLayer.m_pfnLevelRelease = &LifeLevelRelease;
    rLayer.m_pfnCurrentSector = &LifeCurrentSector;
    rLayer.m_pfnLevelChanged = &LifeLevelChanged;
    // The game flow's notices (no loading screen is shown yet).
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnLegacyLevelFinished = &LifeLevelFinished;
    rScene.m_pfnChapterAchieved = &LifeChapterAchieved;
    rScene.m_pfnGameCompleted = &LifeGameCompleted;
}

oCLegacyLifeObject::~oCLegacyLifeObject()
{
    StopLegacyGame();
    KGetLegacyGameLayer() = KLegacyGameLayer();
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnLegacyLevelFinished = nullptr;
    rScene.m_pfnChapterAchieved = nullptr;
    rScene.m_pfnGameCompleted = nullptr;
    s_pLifeSceneTime = nullptr;
}

bool oCLegacyLifeObject::IsStarted() const
{
    return IsLegacyGameStarted();
}

bool oCLegacyLifeObject::Start(const std::string& a_rResourceRoot)
{
    if (!IsLegacyGameStarted())
        return StartLegacyEngine(a_rResourceRoot.c_str());
    CKGameLoop* pLoop = KGetGameLoop();
    CKLoadingManager* pLoader = pLoop ? pLoop->GetLoadingManager() : nullptr;
    if (!pLoader || pLoader->ReadGameFile() != 1)
        return false;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (IKGameManager* pManager = pPages ? dynamic_cast<IKGameManager*>(pPages->GetGameManager()) : nullptr)
        pManager->StartGame();
    return true;
}

bool oCLegacyLifeObject::Frame()
{
    return LegacyFrameStep();
}

void oCLegacyLifeObject::ReleaseLevel()
{
    ReleaseLegacyLevel();
}
