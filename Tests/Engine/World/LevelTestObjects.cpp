/*
 * Provides game objects and scene contexts that note their life-cycle calls in one shared log,
 * along with helpers that build levels, disturb them and read the log back. Each note has the form
 * "Call:name". The objects then run an optional callback, from which a test can use LevelTestAct
 * to change the level during that very call. LevelTestNotesSince and LevelTestLifeCycleFaults
 * later judge the order of calls from the notes. Nothing here empties the log, so a test has to
 * clear it or remember its size before it starts.
 */
#include "LevelTestObjects.h"

#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/GameObjects/oCGoGraph.h"

#include <map>
#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCLevelTestGo, oCLevelTestGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelTestMultiGo, oCLevelTestMultiGo::ClassId, oCMultiGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelTestContextA, oCLevelTestContextA::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelTestContextB, oCLevelTestContextB::ClassId, oCLevelTestContextA,
                            oEMetaRoute::Virtual)

std::vector<std::string>& LevelTestLog()
{
    // Built on first use and handed out by reference, so that callers can both read and clear the
    // one log.
    static std::vector<std::string> s_vsLog;
    return s_vsLog;
}

namespace
{
void LevelTestNote(const char* a_pCall, const std::string& a_sName)
{
    LevelTestLog().push_back(std::string(a_pCall) + ":" + a_sName);
}
std::string LevelTestNameOf(const oCGameObject& a_rObject)
{
    return std::string(a_rObject.GetName().GetText(), a_rObject.GetName().Length());
}
} // namespace

void oCLevelTestGo::GameRegister()
{
    // The base does its work first, then the note is written, then the callback runs. The note has
    // to come before the callback, because it reads the name of an object that the callback may
    // destroy.
    oCGameObject::GameRegister();
    LevelTestNote("Register", LevelTestNameOf(*this));
    if (m_fnOnRegister)
    {
        const std::function<void(oCLevelTestGo&)> fnOnRegister = m_fnOnRegister;
        fnOnRegister(*this);
    }
}
void oCLevelTestGo::OnPostGameRegister()
{
    LevelTestNote("PostRegister", LevelTestNameOf(*this));
    if (m_fnOnPostRegister)
    {
        const std::function<void(oCLevelTestGo&)> fnOnPostRegister = m_fnOnPostRegister;
        fnOnPostRegister(*this);
    }
}
void oCLevelTestGo::GameStart()
{
    oCGameObject::GameStart();
    LevelTestNote("Start", LevelTestNameOf(*this));
    if (m_fnOnStart)
    {
        // A copy: the call may destroy this object.
        const std::function<void(oCLevelTestGo&)> fnOnStart = m_fnOnStart;
        fnOnStart(*this);
    }
}
void oCLevelTestGo::GameUpdate(const oSTime& a_rTime)
{
    // Updates are kept out of the log; the last time step is stored on the object instead.
    m_fLastUpdateDelta = a_rTime.m_fDelta;
    if (m_fnOnUpdate)
        m_fnOnUpdate(*this);
}
void oCLevelTestGo::GameStop()
{
    oCGameObject::GameStop();
    LevelTestNote("Stop", LevelTestNameOf(*this));
    if (m_fnOnStop)
    {
        const std::function<void(oCLevelTestGo&)> fnOnStop = m_fnOnStop;
        fnOnStop(*this);
    }
}
void oCLevelTestGo::GameUnregister()
{
    oCGameObject::GameUnregister();
    LevelTestNote("Unregister", LevelTestNameOf(*this));
    if (m_fnOnUnregister)
    {
        const std::function<void(oCLevelTestGo&)> fnOnUnregister = m_fnOnUnregister;
        fnOnUnregister(*this);
    }
}
void oCLevelTestMultiGo::GameRegister()
{
    oCMultiGameObject::GameRegister();
    LevelTestNote("Register", LevelTestNameOf(*this));
}

void oCLevelTestContextA::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    LevelTestNote("Attach", m_sName);
}
void oCLevelTestContextA::OnDetach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnDetach(a_pScene);
    LevelTestNote("Detach", m_sName);
}
void oCLevelTestContextA::OnSceneStarting()
{
    LevelTestNote("Starting", m_sName);
}
void oCLevelTestContextA::OnSceneStarted()
{
    LevelTestNote("Started", m_sName);
}
void oCLevelTestContextA::OnSceneStopping()
{
    LevelTestNote("Stopping", m_sName);
}
void oCLevelTestContextA::OnSceneStopped()
{
    LevelTestNote("Stopped", m_sName);
}

oCResourceRef LevelTestKey(const char* a_pPath, const char* a_pCategory)
{
    // The reference takes the category before the path, the reverse of this function's own
    // parameters; both are strings, so a swap would still compile.
    return oCResourceRef(oSStringRef(a_pCategory), oSStringRef(a_pPath), oCGameStream::GetStaticMetaClass());
}

void FillLevelTestParts(const oSLevelTestFile& a_rFile, oCGameLevel& a_rLevel, oCGameLevelIdentifier& a_rIdentifier,
                        oCGameLevelLinks& a_rLinks)
{
    // Creates through the class's meta data, as only the meta class is passed in. The cast is
    // valid because both classes used below derive from oCGameObject. The object goes into the
    // level and then gets its node in the level's graph.
    auto AddObject = [&](oIMetaClass* a_pClass, const std::string& a_sName) {
        oCGameObject* pObject = static_cast<oCGameObject*>(oCreateSerializable(a_pClass));
        pObject->SetName(oCString(oSStringRef(a_sName)));
        a_rLevel.AddObject(pObject);
        a_rLevel.GetGraph()->AddNodeOf(pObject);
    };
    // Multi objects go in before plain ones, so a file listing plain A and multi M gives the level
    // M, then A.
    for (const std::string& sName : a_rFile.m_vsMultiObjects)
        AddObject(oCLevelTestMultiGo::GetStaticMetaClass(), sName);
    for (const std::string& sName : a_rFile.m_vsObjects)
        AddObject(oCLevelTestGo::GetStaticMetaClass(), sName);
    // Dependencies and sub-levels are given as paths only and take the category of the file that
    // names them.
    for (const std::string& sPath : a_rFile.m_vsDependencies)
        a_rLinks.m_vDependencies.Add(oCResourceUniqueId(LevelTestKey(sPath.c_str(), a_rFile.m_sCategory.c_str())));
    for (const std::string& sPath : a_rFile.m_vsSubLevels)
        a_rLinks.m_vSubLevels.Add(oCResourceUniqueId(LevelTestKey(sPath.c_str(), a_rFile.m_sCategory.c_str())));
    a_rIdentifier.UiSetShortId(oCString(oSStringRef(a_rFile.m_sShortId)));
}

bool WriteLevelTestFile(const std::string& a_sEnginePath, const oSLevelTestFile& a_rFile)
{
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    // The three parts are separate objects filled together; the identifier and the links reach the
    // file only because they are passed to the save beside the level.
    FillLevelTestParts(a_rFile, oLevel, oIdentifier, oLinks);
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sEnginePath)), 0, &oIdentifier, &oLinks);
}

// Returns true when the act was carried out here. EndLevel and EndScene return false, which leaves
// them to the caller. The acts on the other object need a_pOther to be set.
bool LevelTestAct(oELevelTestAct a_eAct, oCGameLevel& a_rLevel, oCGameObject& a_rSelf, oCGameObject* a_pOther)
{
    const auto fnDestroy = [&a_rLevel](oCGameObject* a_pObject) {
        // The guard is taken while the object surely exists. Removing it can run callbacks that
        // destroy it, and the guard then prevents a second destruction.
        const oCLifeGuard oAlive(a_pObject->GetObjectLife());
        a_rLevel.RemoveObject(a_pObject);
        if (oAlive.IsAlive())
            oDestroySerializable(a_pObject);
    };
    switch (a_eAct)
    {
    case oELevelTestAct::DestroySelf: fnDestroy(&a_rSelf); return true;
    case oELevelTestAct::DestroyOther: fnDestroy(a_pOther); return true;
    case oELevelTestAct::PutTheOtherBack:
        a_rLevel.RemoveObject(a_pOther);
        a_rLevel.AddObject(a_pOther);
        return true;
    case oELevelTestAct::PutItselfBack:
        a_rLevel.RemoveObject(&a_rSelf);
        a_rLevel.AddObject(&a_rSelf);
        return true;
    // Added without a removal first, unlike the act above.
    case oELevelTestAct::PutItselfBackAtOnce: a_rLevel.AddObject(&a_rSelf); return true;
    case oELevelTestAct::RebuildTheOther:
    {
        a_rLevel.RemoveObject(a_pOther);
        // Gives the start of the complete object, where its storage begins, even if a_pOther
        // points to a base inside it. It has to be asked before the destructor runs, as it needs a
        // living object.
        void* pStorage = dynamic_cast<void*>(a_pOther);
        a_pOther->~oCGameObject();
        // The new object takes the address of the old one but is a different object, so a level
        // that remembers only pointers would confuse the two. The storage must be large enough for
        // an oCLevelTestGo.
        oCGameObject* pLate = new (pStorage) oCLevelTestGo;
        pLate->SetName(oCString("Late"));
        a_rLevel.AddObject(pLate);
        return true;
    }
    case oELevelTestAct::AddLate:
    {
        auto* pLate = static_cast<oCGameObject*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass()));
        pLate->SetName(oCString("Late"));
        a_rLevel.AddObject(pLate);
        return true;
    }
    case oELevelTestAct::EndLevel:
    case oELevelTestAct::EndScene: break;
    }
    return false;
}

// a_uFrom is the size of the log at an earlier moment. If the log holds Register:A, Start:A and
// Stop:A, then 1 with the call Stop gives "Stop:A". A start at or beyond the end gives an empty
// text.
std::string LevelTestNotesSince(std::size_t a_uFrom, const std::vector<std::string>& a_rvsCalls)
{
    std::string sNotes;
    for (std::size_t u = a_uFrom; u < LevelTestLog().size(); ++u)
    {
        const std::string& rs = LevelTestLog()[u];
        // Cut at the first colon, so a colon inside an object's name stays part of the name.
        const std::string sCall = rs.substr(0, rs.find(':'));
        for (const std::string& rsCall : a_rvsCalls)
            if (sCall == rsCall)
                sNotes += (sNotes.empty() ? "" : " ") + rs;
    }
    return sNotes;
}

// Replays the log by name and returns one line for each fault, or an empty text if there is none.
// Objects that share a name are followed as one, so names have to be distinct for a true answer.
std::string LevelTestLifeCycleFaults(bool a_bUnregisteredOnce)
{
    std::string sFaults;
    std::map<std::string, bool> mStarted;
    std::map<std::string, int> mUnregistered;
    for (const std::string& rs : LevelTestLog())
    {
        const std::string sCall = rs.substr(0, rs.find(':'));
        const std::string sName = rs.substr(rs.find(':') + 1);
        // The count goes up only when the check is asked for, and comparing with exactly 2 reports
        // a name once even if it is unregistered three times.
        if (sCall == "Unregister" && a_bUnregisteredOnce && ++mUnregistered[sName] == 2)
            sFaults += sName + " unregistered twice\n";
        if (sCall != "Start" && sCall != "Stop")
            continue;
        // A name seen for the first time begins as not started, so a Stop without a Start is a
        // fault.
        bool& rbStarted = mStarted[sName];
        // True for a Start while started and for a Stop while not started. Two notes Start:A in a
        // row give "Start:A while started" and, with no Stop after them, "A left started" at the
        // end.
        if (rbStarted == (sCall == "Start"))
            sFaults += rs + (rbStarted ? " while started\n" : " while not started\n");
        // Follows the last call even after a fault, so that one mistake does not turn the later,
        // proper calls into faults.
        rbStarted = sCall == "Start";
    }
    for (const auto& [rsName, rbStarted] : mStarted)
        if (rbStarted)
            sFaults += rsName + " left started\n";
    return sFaults;
}

std::vector<std::string> LevelTestNames(const oCTVector<oCGameObject*>& a_rvpObjects)
{
    std::vector<std::string> vsNames;
    for (const oCGameObject* pObject : a_rvpObjects)
        vsNames.emplace_back(pObject->GetName().GetText(), pObject->GetName().Length());
    // The names keep the order of the list, so a test can check positions as well as content.
    return vsNames;
}
