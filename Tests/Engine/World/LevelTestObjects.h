#pragma once

#include <functional>

#include "Common/Files/oFilesTestFolder.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oIGameSceneContext.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"

#include <initializer_list>
#include <string>
#include <vector>

// Game objects, contexts and level files the level and scene tests share.

// The life-cycle calls the test objects and contexts saw, as
// "<call>:<name>", in order. Tests clear it.
std::vector<std::string>& LevelTestLog();

// A game object that logs its life-cycle calls; wants updates.
class oCLevelTestGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCLevelTestGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57A001;
    oMETA_CLASS_VIRTUALS()

    oCLevelTestGo() { SetWantsGameUpdate(true); }
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameStart() override;
    void GameUpdate(const oSTime& a_rTime) override;
    void GameStop() override;
    void GameUnregister() override;

    float m_fLastUpdateDelta = -1.0f;
    // Called by GameUpdate after it noted the delta (tests acting from
    // inside an update).
    std::function<void(oCLevelTestGo&)> m_fnOnUpdate;
    // Called by GameStart and GameStop after they logged (tests acting from
    // inside the scene's start and stop walks); the object may be gone
    // when they return.
    std::function<void(oCLevelTestGo&)> m_fnOnStart;
    std::function<void(oCLevelTestGo&)> m_fnOnStop;
    // The same for GameRegister and OnPostGameRegister (the scene's
    // registration walks).
    std::function<void(oCLevelTestGo&)> m_fnOnRegister;
    std::function<void(oCLevelTestGo&)> m_fnOnPostRegister;
    // The same for GameUnregister (a level leaving the scene).
    std::function<void(oCLevelTestGo&)> m_fnOnUnregister;
};

// The same for a multi game object.
class oCLevelTestMultiGo : public oCMultiGameObject
{
    oMETA_CLASS_DECLARE(oCLevelTestMultiGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57A002;
    oMETA_CLASS_VIRTUALS()
    void GameRegister() override;
};

// A context that logs its hooks under its name; B derives from A.
class oCLevelTestContextA : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCLevelTestContextA);

public:
    static constexpr std::uint32_t ClassId = 0x7E57A003;
    explicit oCLevelTestContextA(const char* a_pName = "A") : m_sName(a_pName) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }
    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    void OnSceneStarting() override;
    void OnSceneStarted() override;
    void OnSceneStopping() override;
    void OnSceneStopped() override;

    std::string m_sName;
};

class oCLevelTestContextB : public oCLevelTestContextA
{
    oMETA_CLASS_DECLARE(oCLevelTestContextB);

public:
    static constexpr std::uint32_t ClassId = 0x7E57A004;
    explicit oCLevelTestContextB(const char* a_pName = "B") : oCLevelTestContextA(a_pName) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }
};

// What a test level file holds.
struct oSLevelTestFile
{
    std::vector<std::string> m_vsObjects;      // names of oCLevelTestGo objects
    std::vector<std::string> m_vsMultiObjects; // names of oCLevelTestMultiGo objects, written first
    std::vector<std::string> m_vsDependencies; // paths in the same category
    std::vector<std::string> m_vsSubLevels;
    std::string m_sShortId;
    std::string m_sCategory = "Levels";
};

// Fills a level with the file's objects (one graph node each) and its
// identifier and links.
void FillLevelTestParts(const oSLevelTestFile& a_rFile, oCGameLevel& a_rLevel, oCGameLevelIdentifier& a_rIdentifier,
                        oCGameLevelLinks& a_rLinks);
// Writes the level file as text at the native path; true on success.
bool WriteLevelTestFile(const std::string& a_sEnginePath, const oSLevelTestFile& a_rFile);
// A key of the category "Levels".
oCResourceRef LevelTestKey(const char* a_pPath, const char* a_pCategory = "Levels");
// The names of a level's objects in order.
std::vector<std::string> LevelTestNames(const oCTVector<oCGameObject*>& a_rvpObjects);
// What a test object's handler does from inside a walk: destroy itself or
// another object (each taken out of the level first, and destroyed only if
// that left it alive), take another or itself out and put it back, put itself
// back without taking it out, destroy another in place and build a new
// object "Late" in its storage (then put in the level), add a new object
// "Late"; or end the level or the scene, which the test does itself.
enum class oELevelTestAct
{
    DestroySelf,
    DestroyOther,
    PutTheOtherBack,
    PutItselfBack,
    PutItselfBackAtOnce,
    RebuildTheOther,
    AddLate,
    EndLevel,
    EndScene,
};
// Does the act on a_rLevel; false for EndLevel and EndScene (the caller's).
bool LevelTestAct(oELevelTestAct a_eAct, oCGameLevel& a_rLevel, oCGameObject& a_rSelf, oCGameObject* a_pOther);
// The notes of LevelTestLog from a_uFrom on whose call is one of a_rvsCalls
// ("Start", "Stop", ...), joined by single spaces.
std::string LevelTestNotesSince(std::size_t a_uFrom, const std::vector<std::string>& a_rvsCalls);
// What the whole of LevelTestLog breaks of the life cycle, one fault a line
// (empty when nothing): an object stopped before it started or twice in a
// row, started twice in a row, left started at the end, or (with
// a_bUnregisteredOnce) unregistered twice.
std::string LevelTestLifeCycleFaults(bool a_bUnregisteredOnce = false);
