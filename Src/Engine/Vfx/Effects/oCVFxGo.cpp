/*
 * Carries one scheduled effect, held as a member, through the life of the game object around it.
 * Registration links the settings pointer and attaches the effect to a node in the scene graph,
 * GameStart hands it the description, and GameStop and GameUnregister take these steps back. Stop,
 * Detach and Start can run handlers that destroy this object, so each such call is either the last
 * step or has its result tested before a member is used again.
 */
#include "Engine/Vfx/Effects/oCVFxGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCVFxGo, oCVFxGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCVFxGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCVFxGo;
    a_pClass->SetLabel(oSStringRef("VFX Instance"));
    a_pClass->SetVersion(1, 3);
    oCreateMetaMethod<C, void>(0, "Sc_Start", &C::Sc_Start);
    oCreateMetaMethod<C, void>(0, "Sc_Stop", &C::Sc_Stop);
    oCreateMetaMethod<C, void>(0, "Sc_StopImmediate", &C::Sc_StopImmediate)
        ->SetLabel(oSStringRef("Stop and kills effect immediately"));
}

bool oCVFxGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCPosRotGo::Serialize(a_rSerializer) || !m_pSettings.Serialize(a_rSerializer))
        return false;
    const std::uint32_t uMinor = a_rSerializer.IsWriting() ? 3 : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor < 1)
        return true;
    if (!a_rSerializer.SerializeBool(&m_bPlayOnStart, nullptr))
        return false;
    // Tested for equality because only minor 2 has this second flag: a 1.1 file ends before it and
    // a 1.3 file goes without it. Reading it keeps the stream in step for whatever follows.
    if (uMinor != 2)
        return true;
    bool bDropped = false;
    return a_rSerializer.SerializeBool(&bDropped, nullptr);
}

void oCVFxGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    if (m_pSettings.IsSet() && !m_pSettings.IsLinked())
        m_pSettings.Link(oEGoPtrLinkReason::Link);
    oCGameScene* pScene = GetScene();
    // A node that already has a parent is not added a second time.
    if (pScene && !m_oNode.GetParent())
        if (!pScene->GetSceneGraph().AddNode(&m_oNode))
            return;
    m_oNode.m_v3Translation = m_v3Position;
    m_oNode.m_qRotation = m_qRotation;
    m_oNode.MarkDirty();
    (void)m_oVfx.Attach(&m_oNode); // the last step: nothing of this object follows
}

void oCVFxGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    m_pSettings.Resolve();
}

void oCVFxGo::GameStart()
{
    oCPosRotGo::GameStart();
    // Copied again because the object may have been moved since GameRegister.
    m_oNode.m_v3Translation = m_v3Position;
    m_oNode.m_qRotation = m_qRotation;
    m_oNode.MarkDirty();
    // Loop mode 2 leaves looping to the description's own flag. Without a settings object nothing
    // is applied here.
    if (oCVFxSettingsGo* pSettings = m_pSettings.Get())
        m_oVfx.ApplyScheduleSettings(&pSettings->m_oVfxSettings, 2);
    if (m_bPlayOnStart)
        Sc_Start();
}

void oCVFxGo::GameStop()
{
    // False means the effect is gone, and this object with it, so even the base call must be
    // skipped.
    if (!m_oVfx.Stop(true))
        return;
    oCPosRotGo::GameStop();
}

void oCVFxGo::GameUnregister()
{
    if (!m_oVfx.Detach())
        return;
    // Done before the pointer is unlinked, so the effect has let go of the description while the
    // settings object is still linked.
    m_oVfx.ClearSettings();
    (void)m_oNode.RemoveFromParent(); // a teardown goes on
    m_pSettings.Unlink();
    oCPosRotGo::GameUnregister();
}

void oCVFxGo::OnGoPtrUnlinked(oEGoPtrLinkReason a_eReason, oIGoPtr* a_pPointer)
{
    oCPosRotGo::OnGoPtrUnlinked(a_eReason, a_pPointer);
    // The description belongs to the object that goes: nothing may play it
    // any more.
    if (a_pPointer == &m_pSettings && m_oVfx.GetScheduleSettings())
    {
        // Other pointers of the object arrive here too, hence the test above. The effect is
        // stopped while it still has its description, which is cleared only if this object
        // survived the callbacks.
        if (!m_oVfx.Stop(true))
            return;
        m_oVfx.ClearSettings();
    }
}

void oCVFxGo::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_pSettings.IsSet())
    {
        oCPosRotGo::AppendLabel(a_rOut);
        return;
    }
    a_rOut.AppendCStr("VFXi-");
    a_rOut.Append(m_pSettings.GetPath());
}

void oCVFxGo::ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    oCPosRotGo::ReceiveNamedEvent(a_rEvent);
    m_oVfx.ForwardNamedEvent(a_rEvent);
}

void oCVFxGo::Sc_Start()
{
    // The effect is a member: a runtime that destroyed it destroyed this.
    if (!m_oVfx.Start())
        return;
    m_oVfx.Play();
}

void oCVFxGo::Sc_Stop() { (void)m_oVfx.Stop(false); } // the last step

void oCVFxGo::Sc_StopImmediate() { (void)m_oVfx.Stop(true); } // the last step
