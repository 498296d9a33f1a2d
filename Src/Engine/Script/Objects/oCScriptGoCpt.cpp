/*
 * Runs one text script for its owner game object and carries the owner's life cycle into it.
 * Starting resolves the script text, checks it and compiles it into the component's context; the
 * owner's start, update and stop then call script functions by name. Both the compile and the
 * function calls pass through RunOnContext, which counts nested calls and notices when the script
 * has destroyed the component. Stops and starts asked for meanwhile are kept as bits and carried
 * out by RunDeferred once the call depth is back to zero. Parameters flow both ways:
 * RefreshParameters builds the list from the values the script's top level left behind, and
 * PushParameters writes the overridden ones back before "GameStart".
 */
#include "Engine/Script/Objects/oCScriptGoCpt.h"

#include "Engine/Script/oScriptBridge.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oTMetaTypeOf.h"
#include "Engine/Application/oIEngineGame.h"
#include "Engine/Resources/oCTextStream.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/Script/Objects/oScriptParameters.h"
#include "Engine/Script/oScriptBridge.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Script/Objects/oScriptTextChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

oMETA_CLASS_DEFINE_CONCRETE(oCScriptGoCpt, oCScriptGoCpt::ClassId, oCGoComponent, oEMetaRoute::Virtual)

namespace
{
using oCScriptStep = oCTGameAtomArrayScheduleStep<oCScriptGoCpt, &oCScriptGoCpt::_GameUpdate,
                                                  oCScriptGoCpt::UpdatePriority, oCScriptGoCpt::ClassId, false>;

// The two values are bits of m_u8Deferred and may stand together: 3 means a restart, the stop
// carried out first and the start after it.
constexpr std::uint8_t DeferStop = 1;
constexpr std::uint8_t DeferStart = 2;
// Stops and starts asked for by the script while the deferred ones ran
// (a "Terminate" that enables its script again, a top level that disables
// it) run at most this often in a row; the rest wait for the next call.
constexpr int MaxDeferredRounds = 4;

// The short mark alone decides that a string stands for a game object; the longer one, with its
// colon, introduces the path. A plain "<GOPTR>" is therefore a game-object value with an empty
// path.
constexpr const char* GoPtrMark = "<GOPTR>";
constexpr const char* GoPtrPathMark = "<GOPTR>:";

// The names StartNow writes into the script itself. RefreshParameters passes over them, so a
// script value of such a name does not become a new parameter.
bool IsReservedName(const oCString& a_rsName)
{
    for (const char* pName : {"game", "scene", "level", "go"})
        if (std::strcmp(a_rsName.GetText(), pName) == 0)
            return true;
    return false;
}

// Byte for byte, the length included (texts from scripts may hold NULs).
bool SameText(const oCString& a_rsA, const oCString& a_rsB)
{
    // The lengths are compared first, so memcmp runs only over a range that both texts have.
    return a_rsA.Length() == a_rsB.Length() && std::memcmp(a_rsA.GetText(), a_rsB.GetText(), a_rsA.Length()) == 0;
}

bool StartsWith(const oCString& a_rsText, const char* a_szPrefix)
{
    // The length test keeps memcmp inside a text shorter than the prefix; such a text does not
    // match.
    const std::size_t uLength = std::strlen(a_szPrefix);
    return a_rsText.Length() >= uLength && std::memcmp(a_rsText.GetText(), a_szPrefix, uLength) == 0;
}

} // namespace

std::int32_t oCScriptGoCpt::FloatParameterToInt(float a_fValue)
{
    // Converting a NaN or an out-of-range float to an integer is undefined in C++, so those cases
    // are answered before the cast. What reaches the cast is cut toward zero: 2.9 gives 2 and -2.9
    // gives -2.
    if (std::isnan(a_fValue))
        return 0;
    // The bound is 2 to the power 31, which a float holds exactly; the largest int, 2147483647,
    // has no float of its own. The next float below the bound is 2147483520, which still fits.
    if (a_fValue >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (a_fValue <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(a_fValue);
}

namespace
{
// A common scale for script values and stored parameters, so that RefreshParameters can compare
// one with the other.
enum class oEValueKind
{
    Int,
    Float,
    GoPtr,
    String,
    // Also the answer for a type not handled here; a script value of this kind gets no parameter.
    Other,
};

oEValueKind KindOf(const oCVariant& a_rValue)
{
    if (a_rValue.GetType() == oTMetaTypeOf<int>::Get())
        return oEValueKind::Int;
    if (a_rValue.GetType() == oTMetaTypeOf<float>::Get())
        return oEValueKind::Float;
    // A game object has no type of its own among these values: it arrives as a string and is told
    // apart only by its first characters. A plain string that starts with the mark counts as a
    // game object too.
    if (a_rValue.GetType() == oTMetaTypeOf<oCString>::Get())
        return StartsWith(a_rValue.As<oCString>(), GoPtrMark) ? oEValueKind::GoPtr : oEValueKind::String;
    return oEValueKind::Other;
}

oEValueKind KindOf(const oIScriptParameter& a_rParameter)
{
    switch (a_rParameter.GetClassId())
    {
    case oCScriptParameterInt::ClassId:
        return oEValueKind::Int;
    case oCScriptParameterFloat::ClassId:
        return oEValueKind::Float;
    case oCScriptParameterGoPtr::ClassId:
        return oEValueKind::GoPtr;
    case oCScriptParameterString::ClassId:
        return oEValueKind::String;
    default:
        return oEValueKind::Other;
    }
}

// The path a "<GOPTR>" string gives: the text after "<GOPTR>:" when the
// string holds that mark, empty otherwise.
oCString GoPtrPathOf(const oCString& a_rsText)
{
    // The search takes the first mark anywhere in the text and ends at the first NUL.
    // "<GOPTR>:a/b" gives "a/b", the eight characters of the mark being skipped.
    const char* pMark = std::strstr(a_rsText.GetText(), GoPtrPathMark);
    if (!pMark)
        return oCString();
    return oCString(pMark + std::strlen(GoPtrPathMark));
}

// The object as its own class: the most derived object's address with its
// dynamic meta class (a base pointer may stand elsewhere in the object).
template <class T>
oCTypedPtr TypedOf(T* a_pObject)
{
    // dynamic_cast to void* needs a polymorphic T and yields the start of the whole object, which
    // must go with the dynamic meta class. A null pointer gives an empty typed pointer, so callers
    // may pass a missing owner, scene or level.
    return a_pObject ? oCTypedPtr(dynamic_cast<void*>(a_pObject), a_pObject->GetMetaClass()) : oCTypedPtr();
}
} // namespace

void oCScriptGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCScriptGoCpt;
    a_pClass->SetLabel(oSStringRef("Script component"));
    // Serialize compares the stored minor number with fixed steps, so a new stored field needs a
    // higher VersionMinor together with its own branch there.
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bInitiallyEnabled"), oMETA_OFFSETOF(C, m_bInitiallyEnabled))
        ->SetLabel(oSStringRef("Initially enabled"));
    oCreateMetaMethod<C, void, const char*>(0, oSStringRef("Sc_ExecuteMethod"), &C::Sc_ExecuteMethod, "name");
}

namespace
{
// A context whose component was destroyed by the script running on it, with
// the resource its text came from and how many frames still run on it.
struct oSOrphanedContext
{
    std::unique_ptr<oCScriptContext> m_pContext;
    oCTResourcePtr<oIResource> m_pResource;
    // Starts as the component's call depth at its destruction and falls by one for each
    // RunOnContext frame that returns.
    std::uint32_t m_uFrames;
};

// Shared by all components. An entry lives from the destructor of a component with running calls
// until the last of those calls has returned.
oCTVector<oSOrphanedContext*>& OrphanedContexts()
{
    static oCTVector<oSOrphanedContext*> s_vpOrphans;
    return s_vpOrphans;
}

// One frame that ran on the context returned after its component went; the
// last one deletes it (which gives the machine back).
void ReturnFromOrphan(const oCScriptContext* a_pContext)
{
    // The context is found by its address, because the component that owned it can no longer be
    // asked.
    oCTVector<oSOrphanedContext*>& rvpOrphans = OrphanedContexts();
    for (std::uint32_t i = 0; i < rvpOrphans.Count(); ++i)
        if (rvpOrphans[i]->m_pContext.get() == a_pContext)
        {
            // With two nested calls the count starts at 2: the inner frame leaves 1 and the
            // context stays for the outer one, which reaches 0 and deletes it.
            if (--rvpOrphans[i]->m_uFrames == 0)
            {
                delete rvpOrphans[i];
                rvpOrphans.RemoveAt(i);
            }
            return;
        }
}
} // namespace

oCScriptGoCpt::oCScriptGoCpt()
    : m_oScript(oCTextStream::GetStaticMetaClass()), m_pContext(std::make_unique<oCScriptContext>())
{
}

// The order matters: the scheduler must drop its pointer to the component first, and the context
// must be handed over or give its machine back before the resource is released.
oCScriptGoCpt::~oCScriptGoCpt()
{
    // Scripts that still hold the component get a script exception from now
    // on (it is scriptable and no game object forgets it for it).
    oScriptForgetObject(this);
    LeaveStep();
    // No "Terminate": the owner may be half destroyed by now.
    m_bRunning = false;
    // RunOnContext frames further up the stack still use the context, so it moves to the orphan
    // list instead of dying with the member. The depth goes along because those frames can no
    // longer count down m_uCallDepth.
    if (m_uCallDepth != 0)
        OrphanedContexts().Add(new oSOrphanedContext{std::move(m_pContext), m_pResource, m_uCallDepth});
    else
        m_pContext->ReleaseMachine();
    m_pResource.Release();
    ClearParameters();
}

// The gate for running script code. After a_fnCall the component may no longer exist, so a false
// result means the caller must return without touching a member; results have to come out through
// the caller's locals.
template <class F>
bool oCScriptGoCpt::RunOnContext(F&& a_fnCall)
{
    oCLifeGuard oAlive(m_oLife);
    // Kept in a local because the member cannot be read once the component is destroyed, while
    // ReturnFromOrphan still needs the address.
    oCScriptContext* pContext = m_pContext.get();
    ++m_uCallDepth;
    a_fnCall(*pContext);
    // The depth is not counted down on this path: the counter went with the component, and the
    // orphan entry holds the number instead.
    if (!oAlive.IsAlive())
    {
        ReturnFromOrphan(pContext);
        return false;
    }
    --m_uCallDepth;
    return true;
}

// The order of the fields is the stored format. Data of minor version 1 yields the enabled flag
// but leaves the parameter list and the saved flag as they were.
bool oCScriptGoCpt::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the newest layout; reading follows the version found in the data.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoComponent::Serialize(s) || !m_oScript.Serialize(s))
        return false;
    if ((bWriting || uVersion >= 1) && !s.SerializeBool(&m_bInitiallyEnabled, nullptr))
        return false;
    if (bWriting || uVersion >= 2)
    {
        // Reading replaces the list, so parameters from an earlier load are deleted before the new
        // ones arrive.
        if (!bWriting)
            ClearParameters();
        // The result is kept until the null entries are gone, so a failed read leaves none behind
        // either: the other methods use entries without testing them for null.
        const bool bRead = oTSerializeOwnedVector(s, m_vpParameters, nullptr);
        // A stored null entry (or one of another class, refused) holds
        // nothing: the list keeps only parameters.
        for (std::uint32_t i = m_vpParameters.Count(); i-- > 0;)
            if (!m_vpParameters[i])
                m_vpParameters.RemoveAt(i);
        if (!bRead)
            return false;
    }
    return !(bWriting || uVersion >= 3) || s.SerializeBool(&m_bSavedFlag, nullptr);
}

bool oCScriptGoCpt::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oCGoComponent::FixupClassName(a_rContext))
        return true;
    // Reached only when the base class did not recognise the name.
    return oSClassAlias{"oCGoCptScript", "oCScriptGoCpt"}.Match(a_rContext);
}

// --- Life cycle ------------------------------------------------------------------------------

void oCScriptGoCpt::GameRegister()
{
    oCGoComponent::GameRegister();
    m_bRunning = false;
    // StartScript comes last because the script's top level may destroy the component.
    if (m_bInitiallyEnabled)
        StartScript();
}

void oCScriptGoCpt::OnPostGameRegister()
{
    oCGoComponent::OnPostGameRegister();
    // Values can be collected only from a loaded script, which is why this follows the
    // registration that loads it. Whether the list changed does not matter here.
    if (GetScene() && GetScene()->GetRefreshFlag())
        RefreshParameters();
}

void oCScriptGoCpt::GameUnregister()
{
    if (m_bRunning)
        StopScript();
    // A component taken off a started owner is unregistered without a stop.
    LeaveStep();
    oCGoComponent::GameUnregister();
}

void oCScriptGoCpt::GameStart()
{
    oCGoComponent::GameStart();
    JoinStep();
    // Switched on again at each start, since _GameUpdate turns it off when the script has no
    // "GameUpdate".
    m_bUpdateOn = true;
    if (!m_pContext->IsAcquired() || m_pContext->HasFailed())
        return;
    if (m_bParametersPending)
    {
        // Cleared before pushing, so one load is pushed once; a script loaded after the scene has
        // started is pushed by StartNow instead.
        m_bParametersPending = false;
        PushParameters();
    }
    Call("GameStart");
}

void oCScriptGoCpt::GameStop()
{
    oCGoComponent::GameStop();
    // The step is left before the script is called, while the component surely exists: "GameStop"
    // may destroy it.
    LeaveStep();
    if (m_pContext->IsAcquired() && !m_pContext->HasFailed())
        Call("GameStop");
}

void oCScriptGoCpt::_GameUpdate(const oSTime& a_rTime)
{
    if (!m_bUpdateOn || !m_pContext->IsAcquired() || m_pContext->HasFailed())
        return;
    // The scene's game time is preferred; the time handed in serves only when there is no scene.
    const oSTime& rTime = GetScene() ? GetScene()->GetGameTime() : a_rTime;
    m_pContext->SetFloat("time_dt", rTime.m_fDelta);
    m_pContext->SetFloat("time_current", rTime.m_fTotal);
    // Only 0, a missing function, turns the updates off. With -1 the component may be gone, so its
    // members must not be touched.
    if (Call("GameUpdate") == 0)
        m_bUpdateOn = false;
}

void oCScriptGoCpt::JoinStep()
{
    // A second call does nothing. Without a scene the flag stays false, so a later call can still
    // join.
    if (m_bInUpdateStep || GetScene() == nullptr)
        return;
    m_bInUpdateStep = true;
    oCScriptStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCScriptGoCpt::LeaveStep()
{
    // GameStop, GameUnregister and the destructor all come here, and the flag lets only the first
    // of them unschedule.
    if (!m_bInUpdateStep)
        return;
    m_bInUpdateStep = false;
    if (GetScene() != nullptr)
        oCScriptStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

// --- Starting and stopping -----------------------------------------------------------------

void oCScriptGoCpt::StartScript()
{
    // A call of this component is on the stack, so reloading now would pull the machine from under
    // it; the request is only recorded.
    if (m_uCallDepth != 0)
    {
        // The loaded script goes first: starting loads it again.
        m_bRunning = true;
        // Assigned, not added, so the latest request wins. With a loaded script the value is 3, a
        // restart; with no machine acquired it is 2, a start alone.
        m_u8Deferred = static_cast<std::uint8_t>(DeferStart | (m_pContext->IsAcquired() ? DeferStop : 0));
        return;
    }
    oCLifeGuard oAlive(m_oLife);
    StartNow();
    // The top level may have asked for a stop or a start while StartNow ran; it is carried out
    // here if the component survived.
    if (oAlive.IsAlive())
        RunDeferred();
}

void oCScriptGoCpt::StopScript()
{
    if (m_uCallDepth != 0)
    {
        // Changed at once although the stop comes later, so SetScriptEnabled compares with the
        // latest wish. A script that disables and then enables itself within one call finds false
        // here, calls StartScript and ends with a restart.
        m_bRunning = false;
        // Replaces a start recorded earlier in the same call.
        m_u8Deferred = DeferStop;
        return;
    }
    oCLifeGuard oAlive(m_oLife);
    StopNow(true);
    if (oAlive.IsAlive())
        RunDeferred();
}

void oCScriptGoCpt::SetScriptEnabled(bool a_bEnabled)
{
    if (a_bEnabled && !m_bRunning)
        StartScript();
    else if (!a_bEnabled && m_bRunning)
        StopScript();
}

// Called with no call of the component running; returns early when the
// component went during the compile.
void oCScriptGoCpt::StartNow()
{
    // Set before the checks and kept when one of them fails. A later SetScriptEnabled(true)
    // therefore does not try again; the script has to be disabled first.
    m_bRunning = true;
    m_bParametersPending = false;
    // A component without a script reference is a normal case and reports nothing.
    if (m_oScript.IsEmpty())
        return;
    // A level that names a script which cannot be read or does not compile
    // is damaged data: the object plays on without it, and the run says so
    // and ends with its fault code (the compile error itself is logged by
    // the context).
    const oCString sPath = m_oScript.GetPath();
    const oCString* pText = oCTextStream::ResolveScript(m_oScript, m_pResource);
    if (!pText)
    {
        const std::string sSaid = std::string("Warning: the script \"") + sPath.GetText() +
                                  "\" cannot be read; it does not run";
        oReportRunFault(sSaid.c_str());
        return;
    }
    // This and the following text checks come before a machine is acquired, so their early returns
    // have none to give back.
    if (pText->Length() == 0)
    {
        const std::string sSaid = std::string("Warning: the script \"") + sPath.GetText() + "\" is empty; it does not run";
        oReportRunFault(sSaid.c_str());
        return;
    }
    // Script text is UTF-8: stray bytes are damage (inverted ASCII, a cut
    // sequence), even in a comment the compiler would skip.
    if (const std::uint32_t uLine = oScriptFirstLineNotUtf8(std::string_view(pText->GetText(), pText->Length())))
    {
        // uLine is the number of the first bad line; zero would mean that none was found.
        const std::string sSaid = std::string("Warning: the script \"") + sPath.GetText() + "\" is damaged (line " +
                                  std::to_string(uLine) + ": a line that is not UTF-8 text); it does not run";
        oReportRunFault(sSaid.c_str());
        return;
    }
    if (oScriptHoldsOnlyComments(std::string_view(pText->GetText(), pText->Length())))
    {
        const std::string sSaid =
            std::string("Warning: the script \"") + sPath.GetText() + "\" holds only comments; it does not run";
        oReportRunFault(sSaid.c_str());
        return;
    }
    m_pContext->AcquireMachine();
    // A local, not a member, because the top level may destroy the component before the result is
    // read.
    bool bLoaded = false;
    // The top level runs here: what it asks for waits until it ends.
    if (!RunOnContext([&](oCScriptContext& a_rContext) { bLoaded = a_rContext.LoadFromText(*pText, sPath); }))
        return;
    if (!bLoaded)
    {
        const std::string sSaid = std::string("Warning: the script \"") + sPath.GetText() +
                                  "\" does not compile; it does not run";
        oReportRunFault(sSaid.c_str());
        // With the machine given back IsAcquired is false, which keeps the later start, update and
        // stop calls away from a script that did not load.
        m_pContext->ReleaseMachine();
        return;
    }
    oCGameObject* pOwner = GetOwnerObject();
    // These are written after LoadFromText has run the top level, so the script's functions see
    // them but its top-level statements do not. A value the top level gave to one of these names
    // is replaced.
    m_pContext->SetObject("game", TypedOf(GetSceneWord()));
    m_pContext->SetObject("scene", TypedOf(pOwner ? pOwner->GetScene() : nullptr));
    m_pContext->SetObject("level", TypedOf(pOwner ? pOwner->GetLevel() : nullptr));
    m_pContext->SetObject("go", TypedOf(pOwner));
    // Parameters are written after the top level so that an override replaces the script's own
    // value. Before the scene starts they wait for GameStart.
    if (GetScene() && GetScene()->IsStarted())
        PushParameters();
    else
        m_bParametersPending = true;
}

void oCScriptGoCpt::StopNow(bool a_bTerminate)
{
    // Cleared before "Terminate" runs, so a "Terminate" that enables its script again is seen as a
    // new start and recorded.
    m_bRunning = false;
    if (m_pContext->IsAcquired())
    {
        // The component owns its context and keeps it for a run that
        // outlives it (see RunOnContext): a context gone while the
        // component stands is not touched.
        bool bContextGone = false;
        if (a_bTerminate && !RunOnContext([&](oCScriptContext& a_rContext) {
                bContextGone = a_rContext.CallFunction("Terminate") == oCScriptContext::oECall::Gone;
            }))
            return;
        if (bContextGone)
            return;
        // Only now, with "Terminate" returned, may the machine go; the resource follows after it.
        m_pContext->ReleaseMachine();
    }
    m_pResource.Release();
}

void oCScriptGoCpt::RunDeferred()
{
    // A nested call leaves the work to the outermost one, since the depth must be zero. Bits left
    // after the last round stay in m_u8Deferred for the next Call, StartScript or StopScript.
    for (int iRound = 0; iRound < MaxDeferredRounds && m_u8Deferred != 0 && m_uCallDepth == 0; ++iRound)
    {
        // Copied and cleared first, because the stop and the start below run script code that may
        // record new requests. Example: value 3 is taken and "Terminate" enables the script,
        // recording 3 again; this round's start is skipped, and the next round finds no machine to
        // stop and loads the script.
        const std::uint8_t u8Deferred = m_u8Deferred;
        m_u8Deferred = 0;
        oCLifeGuard oAlive(m_oLife);
        if (u8Deferred & DeferStop)
        {
            StopNow(true);
            if (!oAlive.IsAlive())
                return;
        }
        // A stop asked for by "Terminate" replaces the start.
        if ((u8Deferred & DeferStart) && !(m_u8Deferred & DeferStop))
        {
            StartNow();
            if (!oAlive.IsAlive())
                return;
        }
    }
}

// The way into a named script function from the life cycle and from CallScriptFunction. Deferred
// work runs before it returns, so the script may already be stopped or reloaded when the caller
// continues.
int oCScriptGoCpt::Call(const char* a_szName)
{
    oCScriptContext::oECall eCall = oCScriptContext::oECall::NotFound;
    if (!RunOnContext([&](oCScriptContext& a_rContext) { eCall = a_rContext.CallFunction(a_szName); }))
        return -1;
    if (eCall == oCScriptContext::oECall::Gone)
        return -1; // the component's context is not touched again
    const bool bFound = eCall == oCScriptContext::oECall::Ran;
    // A guard of its own for the deferred work, which may run "Terminate" or a top level and so
    // destroy the component after the call itself left it alive.
    oCLifeGuard oAlive(m_oLife);
    RunDeferred();
    if (!oAlive.IsAlive())
        return -1;
    return bFound ? 1 : 0;
}

// --- Script methods --------------------------------------------------------------------------

void oCScriptGoCpt::Sc_ExecuteMethod(const char* a_szName)
{
    CallScriptFunction(a_szName);
}

bool oCScriptGoCpt::CallScriptFunction(const char* a_szName)
{
    if (!a_szName || !HasLoadedScript())
        return false;
    // False covers more than a missing function: a function that ran but destroyed the component
    // gives -1 and is reported as false too.
    return Call(a_szName) == 1;
}

// --- Parameters -----------------------------------------------------------------------------

void oCScriptGoCpt::AddParameter(oIScriptParameter* a_pParameter)
{
    // Null is dropped because the list is read without null tests. Names are not checked for
    // repeats; FindParameter then finds the first.
    if (a_pParameter)
        m_vpParameters.Add(a_pParameter);
}

void oCScriptGoCpt::ClearParameters()
{
    for (oIScriptParameter* pParameter : m_vpParameters)
        oDestroySerializable(pParameter);
    m_vpParameters.Clear();
}

oIScriptParameter* oCScriptGoCpt::FindParameter(const oCString& a_rsName, std::uint32_t& a_ruIndex) const
{
    for (std::uint32_t i = 0; i < m_vpParameters.Count(); ++i)
        if (std::strcmp(m_vpParameters[i]->m_sName.GetText(), a_rsName.GetText()) == 0)
        {
            // Written only on a match; when null is returned the caller's index keeps its old
            // value.
            a_ruIndex = i;
            return m_vpParameters[i];
        }
    return nullptr;
}

void oCScriptGoCpt::ReplaceParameter(std::uint32_t a_uIndex, oIScriptParameter* a_pNew)
{
    // The old parameter dies here, so the caller must already have copied its name and value into
    // the new one. The list keeps its length and the other indices stay valid.
    oDestroySerializable(m_vpParameters[a_uIndex]);
    m_vpParameters[a_uIndex] = a_pNew;
}

// Needs a loaded script: GameStart tests for a machine first, and StartNow has just compiled one.
void oCScriptGoCpt::PushParameters()
{
    for (oIScriptParameter* pParameter : m_vpParameters)
    {
        // Without an override the table already holds the right value, the one the script's top
        // level set.
        if (!pParameter->m_bOverride)
            continue;
        const char* szName = pParameter->m_sName.GetText();
        switch (pParameter->GetClassId())
        {
        case oCScriptParameterGoPtr::ClassId:
        {
            auto* pGoPtr = static_cast<oCScriptParameterGoPtr*>(pParameter);
            // The owner is set before the path is looked up, since LookUp runs on behalf of this
            // parameter.
            pGoPtr->SetOwnerObject(GetOwnerObject());
            if (oCGameObject* pFound = pGoPtr->m_pValue.LookUp())
                m_pContext->SetObject(szName, TypedOf(pFound));
            else
                m_pContext->SetNoObject(szName, oCGameObject::GetStaticMetaClass());
            break;
        }
        case oCScriptParameterString::ClassId:
            m_pContext->SetString(szName, static_cast<oCScriptParameterString*>(pParameter)->m_sValue.GetText());
            break;
        case oCScriptParameterInt::ClassId:
            m_pContext->SetInt(szName, static_cast<oCScriptParameterInt*>(pParameter)->m_iValue);
            break;
        case oCScriptParameterFloat::ClassId:
            m_pContext->SetFloat(szName, static_cast<oCScriptParameterFloat*>(pParameter)->m_fValue);
            break;
        default:
            break;
        }
    }
}

// Works in two passes: the first drops or converts parameters that no longer fit the script's
// values, the second adds missing ones and updates those not overridden. Overridden values that
// still fit are left alone.
bool oCScriptGoCpt::RefreshParameters()
{
    // Returning here leaves the list untouched. Going on without the real script's values would
    // delete parameters merely because the script could not be loaded.
    if (!HasLoadedScript() || !m_pResource.Get() || m_pResource.Get()->m_bDefaultContent)
        return false;
    oCTVector<oSScriptNamedValue> vValues;
    m_pContext->CollectValues(vValues);
    auto FindValue = [&vValues](const oCString& a_rsName) -> const oSScriptNamedValue* {
        for (const oSScriptNamedValue& rValue : vValues)
            if (std::strcmp(rValue.m_sName.GetText(), a_rsName.GetText()) == 0)
                return &rValue;
        return nullptr;
    };
    bool bChanged = false;

    // The kept parameters, converted where an integer and a float swapped.
    for (std::uint32_t i = 0; i < m_vpParameters.Count();)
    {
        oIScriptParameter* pParameter = m_vpParameters[i];
        const oSScriptNamedValue* pValue = FindValue(pParameter->m_sName);
        // A parameter whose name the script no longer gives is treated as Other, which leads to
        // its removal below.
        const oEValueKind eValue = pValue ? KindOf(pValue->m_oValue) : oEValueKind::Other;
        const oEValueKind eParameter = KindOf(*pParameter);
        // The pointer is tested as well because a missing value is also Other: a parameter of kind
        // Other would otherwise match it and stay.
        if (pValue && eValue == eParameter)
        {
            ++i;
            continue;
        }
        if (eValue == oEValueKind::Int && eParameter == oEValueKind::Float)
        {
            auto* pInt = oTCreateSerializable<oCScriptParameterInt>();
            pInt->m_sName = pParameter->m_sName;
            // The stored number is carried over cut toward zero: 3.7 becomes 3.
            pInt->m_iValue = FloatParameterToInt(static_cast<oCScriptParameterFloat*>(pParameter)->m_fValue);
            ReplaceParameter(i++, pInt);
        }
        else if (eValue == oEValueKind::Float && eParameter == oEValueKind::Int)
        {
            auto* pFloat = oTCreateSerializable<oCScriptParameterFloat>();
            pFloat->m_sName = pParameter->m_sName;
            // Large integers may be rounded, as a float holds whole numbers exactly only up to
            // 16777216: 16777217 becomes 16777216.
            pFloat->m_fValue = static_cast<float>(static_cast<oCScriptParameterInt*>(pParameter)->m_iValue);
            ReplaceParameter(i++, pFloat);
        }
        else
        {
            oDestroySerializable(pParameter);
            // The index is not advanced, since another entry now stands at this position. A string
            // parameter whose value became an integer is removed here and gets a new integer
            // parameter in the second pass.
            m_vpParameters.RemoveAt(i);
        }
        bChanged = true;
    }

    // The script's values, each given its parameter.
    for (const oSScriptNamedValue& rValue : vValues)
    {
        if (IsReservedName(rValue.m_sName))
            continue;
        const oEValueKind eValue = KindOf(rValue.m_oValue);
        std::uint32_t uIndex = 0;
        oIScriptParameter* pParameter = FindParameter(rValue.m_sName, uIndex);
        if (pParameter && KindOf(*pParameter) != eValue)
        {
            // Only a list whose names repeat gets here: the first one goes.
            oDestroySerializable(pParameter);
            m_vpParameters.RemoveAt(uIndex);
            pParameter = nullptr;
            bChanged = true;
        }
        // A parameter still held at this point has the value's kind, which is what makes the
        // static_casts in the branches valid.
        switch (eValue)
        {
        case oEValueKind::Int:
        {
            const std::int32_t iValue = rValue.m_oValue.As<int>();
            if (!pParameter)
            {
                auto* pInt = oTCreateSerializable<oCScriptParameterInt>();
                pInt->m_sName = rValue.m_sName;
                pInt->m_iValue = iValue;
                m_vpParameters.Add(pInt);
                bChanged = true;
            }
            else if (auto* pInt = static_cast<oCScriptParameterInt*>(pParameter);
                     !pInt->m_bOverride && pInt->m_iValue != iValue)
            {
                pInt->m_iValue = iValue;
                bChanged = true;
            }
            break;
        }
        case oEValueKind::Float:
        {
            // The comparison below goes by bits, not by value: a NaN differs from itself and would
            // otherwise count as a change at each refresh. In return 0.0 and -0.0 count as
            // different.
            const float fValue = rValue.m_oValue.As<float>();
            if (!pParameter)
            {
                auto* pFloat = oTCreateSerializable<oCScriptParameterFloat>();
                pFloat->m_sName = rValue.m_sName;
                pFloat->m_fValue = fValue;
                m_vpParameters.Add(pFloat);
                bChanged = true;
            }
            else if (auto* pFloat = static_cast<oCScriptParameterFloat*>(pParameter);
                     !pFloat->m_bOverride && std::memcmp(&pFloat->m_fValue, &fValue, sizeof fValue) != 0)
            {
                pFloat->m_fValue = fValue;
                bChanged = true;
            }
            break;
        }
        case oEValueKind::GoPtr:
        {
            auto* pGoPtr = static_cast<oCScriptParameterGoPtr*>(pParameter);
            if (!pGoPtr)
            {
                // Created without a path; the code shared with existing parameters sets it below.
                pGoPtr = oTCreateSerializable<oCScriptParameterGoPtr>();
                pGoPtr->m_sName = rValue.m_sName;
                m_vpParameters.Add(pGoPtr);
                bChanged = true;
            }
            pGoPtr->SetOwnerObject(GetOwnerObject());
            // Empty when the script's text has the mark without a colon; a parameter not
            // overridden then loses its old path.
            const oCString sPath = GoPtrPathOf(rValue.m_oValue.As<oCString>());
            if (!pGoPtr->m_bOverride && !SameText(pGoPtr->m_pValue.GetPath(), sPath))
            {
                pGoPtr->m_pValue.SetPath(oSStringRef(sPath.GetText()));
                bChanged = true;
            }
            break;
        }
        case oEValueKind::String:
        {
            // A reference into vValues, which does not change during this pass.
            const oCString& rsText = rValue.m_oValue.As<oCString>();
            if (!pParameter)
            {
                auto* pString = oTCreateSerializable<oCScriptParameterString>();
                pString->m_sName = rValue.m_sName;
                pString->m_sValue = rsText;
                m_vpParameters.Add(pString);
                bChanged = true;
            }
            else if (auto* pString = static_cast<oCScriptParameterString*>(pParameter);
                     !pString->m_bOverride && !SameText(pString->m_sValue, rsText))
            {
                pString->m_sValue = rsText;
                bChanged = true;
            }
            break;
        }
        // No parameter class fits such a value, so the script keeps it to itself.
        case oEValueKind::Other:
            break;
        }
    }
    return bChanged;
}
