/*
 * Lets a level place a plain sound or a music track as a game object, each driving an audio
 * component that it holds as a member. The constructor attaches that component and the destructor
 * detaches it. Sound requests meet in Play, which stops the old voices and then starts one in the
 * 2D or the 3D instance; the music object hands requests straight to its component. Game start and
 * stop lead to the same calls as the script methods.
 */
#include "Engine/Audio/Objects/oCBasicSoundGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Audio/oIAudioModule.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicSoundGo, oCBasicSoundGo::ClassId, oCGameObject, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCBasicMusicGo, oCBasicMusicGo::ClassId, oCGameObject, oEMetaRoute::Static)

namespace
{
// The stored position and rotation, from the minor that brought them.
bool oBasicAudioGoTransform(oISerializer& a_rSerializer, bool a_bPresent, oCVec3& a_rv3Position,
                            oCQuaternion& a_rqRotation)
{
    // An absent transform counts as success and leaves both values as they were, so an older file
    // still loads.
    return !a_bPresent || (oSerializeVec3(a_rSerializer, a_rv3Position) && a_rqRotation.Serialize(a_rSerializer, nullptr));
}
} // namespace

void oCBasicSoundGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicSoundGo;
    a_pClass->SetLabel(oSStringRef("Basic 3d sound"));
    a_pClass->SetVersion(1, 2);
    oCreateMetaMethod<C, void>(0x299A2F4, "Sc_Play", &C::Sc_Play);
    oCreateMetaMethod<C, void>(0xA542D75, "Sc_PlayLoop", &C::Sc_PlayLoop);
    oCreateMetaMethod<C, void>(0xA542D76, "Sc_Stop", &C::Sc_Stop);
    oCreateMetaMethod<C, void, float>(0x299A2F5, "Sc_SetGaspDuration", &C::Sc_SetGaspDuration, "Duration");
    oCreateMetaMethod<const C, float>(0x299A2F6, "Sc_GetGaspDuration", &C::Sc_GetGaspDuration)
        ->SetLabel(oSStringRef("Get gasp duration"));
    oCreateMetaAttribute<bool, C>(0xA542FDD, "m_bPlayOnStart", oMETA_OFFSETOF(C, m_bPlayOnStart));
    oCreateMetaAttribute<bool, C>(0xA542FDE, "m_bPlayOnStartLoops", oMETA_OFFSETOF(C, m_bPlayOnStartLoops));
}

oCBasicSoundGo::oCBasicSoundGo() { AddComponent(&m_oSound, oCString()); }

// The component is a member and is destroyed before the base class part, so it has to leave the
// object's component list here.
oCBasicSoundGo::~oCBasicSoundGo()
{
    m_o2dInstance.LetGo();
    m_o3dInstance.LetGo();
    RemoveComponent(&m_oSound);
}

bool oCBasicSoundGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest layout, so this 2 must change together with SetVersion(1, 2).
    // Reading minor 1 takes the transform but no start flags, which keep their present values.
    const std::uint32_t uMinor = bWriting ? 2u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSound, nullptr) &&
           oBasicAudioGoTransform(a_rSerializer, uMinor >= 1, m_v3Position, m_qRotation) &&
           (uMinor < 2 || (a_rSerializer.SerializeBool(&m_bPlayOnStart, nullptr) &&
                           a_rSerializer.SerializeBool(&m_bPlayOnStartLoops, nullptr)));
}

void oCBasicSoundGo::GameStart()
{
    oCGameObject::GameStart();
    if (!m_bPlayOnStart)
        return;
    // The loop flag only chooses the kind of start; without m_bPlayOnStart it has no effect here.
    if (m_bPlayOnStartLoops)
        Sc_PlayLoop();
    else
        Sc_Play();
}

void oCBasicSoundGo::GameStop()
{
    Sc_Stop();
    oCGameObject::GameStop();
}

void oCBasicSoundGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
    if ((a_rOptions.m_u8DrawBounds == 0 && a_rOptions.m_u8Selected == 0) || m_oSound.Is2d())
        return;
    a_rDrawer.DrawSphere(m_v3Position, m_oSound.m_oSound.m_fMinDistance, a_rOptions.m_cColor);
    a_rDrawer.DrawSphere(m_v3Position, m_oSound.m_oSound.m_fMaxDistance, a_rOptions.m_cColor);
}

void oCBasicSoundGo::Sc_Stop()
{
    m_o2dInstance.StopWhenPlaying();
    m_o3dInstance.StopWhenPlaying();
}

// Both instances are stopped, not just the one about to be used: the description may have turned
// from 2D to 3D since the last call, and the older voice would otherwise play on beside the new
// one.
void oCBasicSoundGo::Play(std::int32_t a_iLoops)
{
    Sc_Stop();
    if (m_oSound.Is2d())
        m_oSound.Play2d(a_iLoops, &m_o2dInstance);
    else
        m_oSound.Play3d(m_v3Position, a_iLoops, &m_o3dInstance);
}

// --- music ------------------------------------------------------------------------

void oCBasicMusicGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicMusicGo;
    a_pClass->SetLabel(oSStringRef("Basic music"));
    a_pClass->SetVersion(1, 1);
    oCreateMetaAttribute<bool, C>(0x299A2CF, "m_bPlayOnStart", oMETA_OFFSETOF(C, m_bPlayOnStart))
        ->SetLabel("Play on start");
    oCreateMetaMethod<C, void>(0x3D8401A, "Sc_Play", &C::Sc_Play);
    oCreateMetaMethod<C, void>(0x3D84091, "Sc_Stop", &C::Sc_Stop);
}

oCBasicMusicGo::oCBasicMusicGo() { AddComponent(&m_oMusic, oCString()); }

oCBasicMusicGo::~oCBasicMusicGo() { RemoveComponent(&m_oMusic); }

bool oCBasicMusicGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Goes with SetVersion(1, 1). Unlike in the sound object, the start flag does not depend on
    // the minor and comes before the transform, so minor 0 ends after the flag.
    const std::uint32_t uMinor = bWriting ? 1u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oMusic, nullptr) &&
           a_rSerializer.SerializeBool(&m_bPlayOnStart, nullptr) &&
           oBasicAudioGoTransform(a_rSerializer, uMinor >= 1, m_v3Position, m_qRotation);
}

void oCBasicMusicGo::GameStart()
{
    oCGameObject::GameStart();
    if (m_bPlayOnStart)
        m_oMusic.PlayTrack();
}

void oCBasicMusicGo::GameStop()
{
    oCGameObject::GameStop();
    // Stopped whatever m_bPlayOnStart says, since a script may have started the track.
    m_oMusic.StopTrack();
}
