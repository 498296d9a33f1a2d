#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Script/Objects/oIScriptParameter.h"
#include "Engine/Script/oCScriptContext.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>
#include <memory>

class oIResource;
struct oSTime;

// The script component ("Script component", class version 1.3): one script
// run for its owner game object. The script is the text resource its
// reference names (oCTextStream, "*.gm"), compiled under the reference's
// file name into the component's own script context. Before anything runs
// the component writes "game" (its game), "scene" (the owner's game scene),
// "level" (the owner's level) and "go" (the owner) into the script's table;
// it then calls the script's "GameStart", "GameUpdate" (each frame, with
// "time_dt" and "time_current" written first, seconds as floats),
// "GameStop" and "Terminate" (when the script is stopped) as the owner's
// life goes.
//
// Life: GameRegister starts the script when m_bInitiallyEnabled is set;
// SetScriptEnabled starts and stops it; GameUnregister stops it. A started
// component is in its scene's script step (an array step of the main
// scheduler, priority 55, identifier the class identifier, made on first use
// and removed once its last member leaves while it does not run). A script
// that fails (any script error drained by its context) is silenced for
// "GameStart", "GameUpdate" and "GameStop" until it is loaded again;
// "Terminate" is still called. A script without "GameUpdate" is not asked
// again until the next GameStart. Missing functions are not reported.
//
// Parameters: the component keeps an owned list of script parameters
// (oScriptParameters.h). RefreshParameters makes the list match the values
// the script's top level gave (it runs at the post-registration pass when
// the scene's refresh flag is set); the overridden ones are written into the
// table before "GameStart" (PushParameters).
//
// Calls into the script may stop or restart it (a script that disables its
// own global script object): while one of the component's calls runs, a
// stop or a start is recorded and done when the outermost call has
// returned, so the machine is never given back under a running call.
//
// Destroying the component leaves the step and stops a running script
// without calling "Terminate" (the owner may be half destroyed): the
// context gives the machine back and the resource is released. A component
// destroyed by its own script while that script runs (a prefab that removes
// itself) leaves its context, still running, to the calls that run on it:
// the outermost of them deletes it when the script returns.
//
// Stored form (no keys): the component's part, the script reference; from
// 1.1 m_bInitiallyEnabled; from 1.2 the parameter list (references, owned);
// from 1.3 a flag that has no effect. A stored class named "oCGoCptScript"
// is read as this class. Main thread only.
class oCScriptGoCpt : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCScriptGoCpt);

public:
    static constexpr std::uint32_t ClassId = 22016539;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::int32_t UpdatePriority = 55;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCScriptGoCpt();
    oCScriptGoCpt(const oCScriptGoCpt&) = delete;
    oCScriptGoCpt& operator=(const oCScriptGoCpt&) = delete;
    // See the class comment; then every parameter is deleted.
    ~oCScriptGoCpt() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // The component's registration, running cleared, then StartScript when
    // m_bInitiallyEnabled is set.
    void GameRegister() override;
    // RefreshParameters when the owner's scene has its refresh flag set.
    void OnPostGameRegister() override;
    // StopScript when running; out of the step; then the component's part.
    void GameUnregister() override;
    // Started, in the step, updates on; then, with a loaded script that has
    // not failed, the pending parameters are pushed and "GameStart" called.
    void GameStart() override;
    // Out of the step, not started; with a loaded script that has not
    // failed, "GameStop" is called.
    void GameStop() override;

    // Loads the script (see the class comment): running set, pending
    // cleared; without a resource, with placeholder content or when the text
    // does not compile, the component runs without a script (running stays
    // set). With a loaded script the four objects are written, and the
    // parameters are pushed at once when the scene has started, else at
    // GameStart.
    void StartScript();
    // Running cleared; with the machine acquired, "Terminate" is called and
    // the machine given back; the resource is released.
    void StopScript();
    // Starts a stopped script or stops a running one; nothing otherwise.
    void SetScriptEnabled(bool a_bEnabled);

    // See the class comment. Only with a loaded script from a valid
    // resource; false otherwise. True when any parameter was created,
    // replaced, removed or given the script's value.
    bool RefreshParameters();
    // The integer a float parameter becomes when the script's value turned
    // integer: toward zero, 0 for a NaN, the nearest limit beyond the range.
    static std::int32_t FloatParameterToInt(float a_fValue);
    // Writes each overridden parameter, in list order, into the table: a
    // game-object pointer parameter (its owner game object set to the
    // component's owner) is looked up and written as the object found, or
    // as an object that refers to no object when nothing is found.
    void PushParameters();

    // --- Script methods ---------------------------------------------------------------
    // Calls the script function of that name while a script is loaded (a
    // missing one is not reported); nothing otherwise.
    void Sc_ExecuteMethod(const char* a_szName);
    // The same for callers in the engine (the global script call). True when
    // a function of that name was found and run. May destroy nothing of the
    // component's own but may stop or restart its script (deferred, see the
    // class comment).
    bool CallScriptFunction(const char* a_szName);

    // The step's member: see the class comment (the frame time handed in is
    // not used: the scene's own times are written).
    void _GameUpdate(const oSTime& a_rTime);

    // A script is loaded: the machine is acquired and the script compiled.
    bool HasLoadedScript() const { return m_pContext->IsAcquired() && m_pContext->GetTable() != nullptr; }
    bool IsRunning() const { return m_bRunning; }
    bool IsUpdateOn() const { return m_bUpdateOn; }
    bool AreParametersPending() const { return m_bParametersPending; }
    bool IsInUpdateStep() const { return m_bInUpdateStep; }
    oCScriptContext& GetContext() { return *m_pContext; }
    const oCScriptContext& GetContext() const { return *m_pContext; }
    const oCTVector<oIScriptParameter*>& GetParameters() const { return m_vpParameters; }
    // Takes ownership of the parameter, appended to the list.
    void AddParameter(oIScriptParameter* a_pParameter);
    // Deletes every parameter.
    void ClearParameters();

    // A reference to a text resource (oCTextStream).
    oCResourceRef m_oScript;
    bool m_bInitiallyEnabled = true;
    // Stored from version 1.3; nothing reads it.
    bool m_bSavedFlag = false;

private:
    void JoinStep();
    void LeaveStep();
    // The parameter of that name, or null; its index in a_ruIndex.
    oIScriptParameter* FindParameter(const oCString& a_rsName, std::uint32_t& a_ruIndex) const;
    // Puts a_pNew in place of the parameter at the index (deleted).
    void ReplaceParameter(std::uint32_t a_uIndex, oIScriptParameter* a_pNew);
    // One call of a script function, then the stop or start it asked for
    // once no call of the component runs: 1 when a function of that name
    // ran, 0 when there is none, -1 when the component went meanwhile, or
    // its context did (touch nothing then).
    int Call(const char* a_szName);
    // Runs a_fnCall on the context under the component's guard and call
    // depth; false when the component went meanwhile (then the context, if
    // it was left behind, is deleted by the outermost such frame).
    template <class F>
    bool RunOnContext(F&& a_fnCall);
    void StartNow();
    void StopNow(bool a_bTerminate);
    void RunDeferred();

    oCTResourcePtr<oIResource> m_pResource;
    // Never null while the component lives (see the class comment for why
    // it is not a member by value).
    std::unique_ptr<oCScriptContext> m_pContext;
    bool m_bRunning = false;
    bool m_bUpdateOn = false;
    bool m_bParametersPending = false;
    bool m_bInUpdateStep = false;
    // Stops and starts asked for while a call of the component ran.
    std::uint8_t m_u8Deferred = 0;
    // Calls into the script (functions, the top level) now running.
    std::uint32_t m_uCallDepth = 0;
    oCTVector<oIScriptParameter*> m_vpParameters;
    oCLifeAnchor m_oLife;
};
