/*
 * Wraps one event instance at a time and turns its end into calls to listeners and a completion
 * delegate. An end arrives either from the layer, through the static callback that finds the
 * holder in the instance's user data, or from the owner through Stop or Release; both meet in
 * EndInstance. Attach and the destructor take the silent way out through oFModReleaseInstance.
 * Since a listener may destroy the holder, code that has run EndInstance must not touch members
 * afterwards without checking. The free functions at the end work on raw handles and need no
 * holder.
 */
#include "Engine/Audio/oSFModEventInstance.h"

#include <cstring>

oSFModEventInstance::~oSFModEventInstance()
{
    oFModReleaseInstance(m_pInstance);
    m_pInstance = nullptr;
}

void oSFModEventInstance::Attach(oCAudioEventInstance* a_pInstance)
{
    oFModReleaseInstance(m_pInstance);
    m_pInstance = a_pInstance;
    if (m_pInstance == nullptr)
        return;
    // User data goes in before the callback, because OnFModEventCallback finds its holder only
    // through it.
    m_pInstance->SetUserData(this);
    // The manual flag is read here and not again for this instance's callback, so set m_bManual
    // before attaching. Changing it later neither installs nor removes the callback.
    if (!m_bManual)
        m_pInstance->SetCallback(&OnFModEventCallback, kuAudioEventCallbackAll);
}

void oSFModEventInstance::AttachWithMode(oCAudioEventInstance* a_pInstance, int32_t a_iMode)
{
    Attach(a_pInstance);
    // A mode other than 0, 1 or 2 leaves m_b2d as the previous use set it. Mode 0 with a null
    // instance gives 2D.
    if (a_iMode == 1 || a_iMode == 2)
        m_b2d = a_iMode == 1;
    else if (a_iMode == 0)
        m_b2d = oFModIs2d(a_pInstance);
}

void oSFModEventInstance::EndInstance(int32_t a_iReason)
{
    // The callback goes first, so releasing can't lead back into this holder. The pointer is
    // cleared before anyone is told: a listener sees an idle holder and may attach a new instance,
    // which the rest of this method leaves alone. An already idle holder skips this block but
    // still tells its listeners.
    if (m_pInstance != nullptr)
    {
        m_pInstance->SetCallback(nullptr, 0);
        m_pInstance->Release();
        m_pInstance = nullptr;
    }
    // A listener may remove or add listeners, or destroy this holder (see
    // the header).
    const oCLifeGuard oAlive(m_oLife);
    if (!m_vListeners.ForEach([this, a_iReason, &oAlive](const oSListener& a_rListener) {
            // Works on a copy, since the listener may remove its own entry during the call. The
            // result reports whether the holder survived, because the next step would read its
            // members.
            const oSListener oListener = a_rListener;
            if (oListener.m_pfnMethod != nullptr)
                oListener.m_pfnMethod(oListener.m_pObject, this, a_iReason);
            return oAlive.IsAlive();
        }) ||
        !oAlive.IsAlive())
        return;
    // The delegate runs when either half is set; a missing method does nothing.
    const oSListener oCompletion = m_oCompletion;
    // Last on purpose: the delegate may destroy the holder, and no member is used after it. It
    // gets kiCompleted whatever a_iReason was, so only listeners can tell a failed start from a
    // stop.
    if ((oCompletion.m_pObject != nullptr || oCompletion.m_pfnMethod != nullptr) && oCompletion.m_pfnMethod != nullptr)
        oCompletion.m_pfnMethod(oCompletion.m_pObject, this, kiCompleted);
}

void oSFModEventInstance::Release() { EndInstance(kiStopped); }
void oSFModEventInstance::ReleaseAfterStartFailure() { EndInstance(kiStartFailed); }

bool oSFModEventInstance::Stop(bool a_bImmediate)
{
    if (m_pInstance == nullptr)
        return false;
    m_pInstance->Stop(a_bImmediate ? oEAudioStopMode::Immediate : oEAudioStopMode::AllowFadeOut);
    // After an immediate stop the listeners run inside this call, and the holder may be gone when
    // Release returns; the constant result below needs no member. With a fade-out the instance
    // stays held until the layer reports the stop.
    if (a_bImmediate && !m_bManual)
        Release();
    return true;
}

bool oSFModEventInstance::Start() { return m_pInstance != nullptr && m_pInstance->Start() == oEAudioResult::Ok; }

bool oSFModEventInstance::StartAt(const oCVec3& a_rPosition)
{
    if (m_pInstance == nullptr)
        return false;
    // Placed before starting, so a 3D voice doesn't begin at the position of an earlier call.
    SetPosition(a_rPosition);
    return m_pInstance->Start() == oEAudioResult::Ok;
}

void oSFModEventInstance::SetPosition(const oCVec3& a_rPosition) { SetPositionAndVelocity(a_rPosition, oCVec3()); }

void oSFModEventInstance::SetPositionAndVelocity(const oCVec3& a_rPosition, const oCVec3& a_rVelocity)
{
    // Plain Attach doesn't update m_b2d, so a reused holder keeps the flag of its last
    // AttachWithMode.
    if (m_b2d || m_pInstance == nullptr)
        return;
    const oSAudio3dAttributes oAttributes = oFModAttributes(a_rPosition, a_rVelocity);
    m_pInstance->Set3dAttributes(&oAttributes);
}

bool oSFModEventInstance::SetParameter(const char* a_pName, float a_fValue)
{
    return m_pInstance != nullptr && m_pInstance->SetParameterByName(a_pName, a_fValue, false) == oEAudioResult::Ok;
}

bool oSFModEventInstance::SetPaused(bool a_bPaused)
{
    return m_pInstance != nullptr && m_pInstance->SetPaused(a_bPaused) == oEAudioResult::Ok;
}

bool oSFModEventInstance::SetVolume(float a_fVolume)
{
    return m_pInstance != nullptr && m_pInstance->SetVolume(a_fVolume) == oEAudioResult::Ok;
}

float oSFModEventInstance::GetVolume() const
{
    float fVolume = 0.0f;
    if (m_pInstance == nullptr || m_pInstance->GetVolume(&fVolume) != oEAudioResult::Ok)
        return 0.0f;
    return fVolume;
}

float oSFModEventInstance::GetTimelinePosition() const
{
    int32_t iMilliseconds = 0;
    if (m_pInstance == nullptr || m_pInstance->GetTimelinePosition(&iMilliseconds) != oEAudioResult::Ok)
        return 0.0f;
    // Milliseconds to seconds: 1500 becomes 1.5. A result of 0 can also mean an idle holder or a
    // failed query.
    return static_cast<float>(iMilliseconds) / 1000.0f;
}

bool oSFModEventInstance::IsPlaying() const
{
    oEAudioPlaybackState eState = oEAudioPlaybackState::Stopped;
    if (m_pInstance == nullptr || m_pInstance->GetPlaybackState(&eState) != oEAudioResult::Ok)
        return false;
    return eState == oEAudioPlaybackState::Playing || eState == oEAudioPlaybackState::Starting;
}

// Not the opposite of IsPlaying: when the holder is idle or the query fails, both return false.
bool oSFModEventInstance::IsStopped() const
{
    oEAudioPlaybackState eState = oEAudioPlaybackState::Playing;
    if (m_pInstance == nullptr || m_pInstance->GetPlaybackState(&eState) != oEAudioResult::Ok)
        return false;
    return eState == oEAudioPlaybackState::Stopped;
}

oCAudioEventDescription* oSFModEventInstance::GetDescription() const
{
    oCAudioEventDescription* pDescription = nullptr;
    if (m_pInstance != nullptr)
        m_pInstance->GetDescription(&pDescription);
    return pDescription;
}

void oSFModEventInstance::RemoveListener(const oSListener& a_rListener)
{
    // AddListener accepts the same pair more than once, so removal repeats until Remove finds
    // nothing more.
    while (m_vListeners.Remove(a_rListener))
    {
    }
}

oEAudioResult oSFModEventInstance::OnFModEventCallback(uint32_t a_uType, oCAudioEventInstance* a_pInstance, void*)
{
    // Attach subscribes to every kind of event, so the ones that don't end the voice are filtered
    // out here.
    if (a_pInstance == nullptr || (a_uType != kuAudioEventCallbackStopped && a_uType != kuAudioEventCallbackStartFailed))
        return oEAudioResult::Ok;
    void* pUserData = nullptr;
    a_pInstance->GetUserData(&pUserData);
    oSFModEventInstance* pHolder = static_cast<oSFModEventInstance*>(pUserData);
    // A holder that let go of this instance (or holds another) is not told.
    if (pHolder == nullptr || pHolder->m_pInstance != a_pInstance)
        return oEAudioResult::Ok;
    // Either call may destroy the holder through a listener, so pHolder must not be used after
    // this branch.
    if (a_uType == kuAudioEventCallbackStopped)
        pHolder->Release();
    else
        pHolder->ReleaseAfterStartFailure();
    return oEAudioResult::Ok;
}

// --- raw handles ---------------------------------------------------------------

oSAudio3dAttributes oFModAttributes(const oCVec3& a_rPosition, const oCVec3& a_rVelocity)
{
    // Only position and velocity are written; the orientation keeps the defaults of
    // oSAudio3dAttributes.
    oSAudio3dAttributes oAttributes;
    oAttributes.m_vPosition = {a_rPosition.m_fX, a_rPosition.m_fY, a_rPosition.m_fZ};
    oAttributes.m_vVelocity = {a_rVelocity.m_fX, a_rVelocity.m_fY, a_rVelocity.m_fZ};
    return oAttributes;
}

void oFModReleaseInstance(oCAudioEventInstance* a_pInstance)
{
    if (a_pInstance == nullptr)
        return;
    // Listeners hear nothing of this path. Callback and user data are both cleared before the
    // handle is given up, so the instance no longer refers to a holder that may be about to go.
    a_pInstance->Stop(oEAudioStopMode::Immediate);
    a_pInstance->SetCallback(nullptr, 0);
    a_pInstance->SetUserData(nullptr);
    a_pInstance->Release();
}

bool oFModIs2d(const oCAudioEventDescription* a_pDescription)
{
    // Starts as false, and a failed query also counts as 2D, so positions are sent only for events
    // known to be 3D.
    bool b3d = false;
    return a_pDescription == nullptr || a_pDescription->Is3d(&b3d) != oEAudioResult::Ok || !b3d;
}

bool oFModIs2d(const oCAudioEventInstance* a_pInstance)
{
    oCAudioEventDescription* pDescription = nullptr;
    // The result needs no check: if no description is delivered, the pointer stays null and the
    // overload below answers 2D.
    if (a_pInstance != nullptr)
        a_pInstance->GetDescription(&pDescription);
    return oFModIs2d(pDescription);
}

bool oFModSameEvent(const oCAudioEventInstance* a_pA, const oCAudioEventInstance* a_pB)
{
    oCAudioEventDescription* pA = nullptr;
    oCAudioEventDescription* pB = nullptr;
    // A null instance or any failed query means "not the same", so two null instances don't match
    // either.
    if (a_pA == nullptr || a_pB == nullptr || a_pA->GetDescription(&pA) != oEAudioResult::Ok ||
        a_pB->GetDescription(&pB) != oEAudioResult::Ok)
        return false;
    oSAudioGuid oA, oB;
    return pA->GetId(&oA) == oEAudioResult::Ok && pB->GetId(&oB) == oEAudioResult::Ok && oA == oB;
}

oCString oFModInstancePath(const oCAudioEventInstance* a_pInstance)
{
    oCAudioEventDescription* pDescription = nullptr;
    char acPath[512];
    int32_t iRetrieved = 0;
    if (a_pInstance == nullptr || a_pInstance->GetDescription(&pDescription) != oEAudioResult::Ok ||
        pDescription->GetPath(acPath, sizeof acPath, &iRetrieved) != oEAudioResult::Ok)
        return oCString("<ERROR>");
    const char* p = acPath;
    // Only this prefix is cut: "event:/Music/Theme" becomes "Music/Theme", while a path that
    // starts differently is returned whole.
    if (std::strncmp(p, "event:/", 7) == 0)
        p += 7;
    return oCString(p);
}
