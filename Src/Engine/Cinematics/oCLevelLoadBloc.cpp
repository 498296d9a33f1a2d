/*
 * Ties a level's presence to the run of a bloc: Start asks the scene's level manager to load the
 * stream and Stop asks it to unload the same one. Both reach the manager through the cinematic's
 * context.
 */
#include "Engine/Cinematics/oCLevelLoadBloc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLevelLoadBloc, oCLevelLoadBloc::ClassId, oIDurationCineBloc, oEMetaRoute::Virtual)

void oCLevelLoadBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCLevelLoadBloc;
    a_pClass->SetLabel(oSStringRef("Level Load Bloc"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCTResourceRef<oCGameStream>, C>(0xE41E671, "m_rrStream", oMETA_OFFSETOF(C, m_rrStream));
    oCreateMetaAttribute<bool, C>(0xE41E672, "m_bLogEnable", oMETA_OFFSETOF(C, m_bLogEnable));
}

bool oCLevelLoadBloc::Serialize(oISerializer& a_rSerializer)
{
    // The reference is read only when the base part succeeded, as it lies directly behind it in
    // the stream.
    return oIDurationCineBloc::Serialize(a_rSerializer) && m_rrStream.Serialize(a_rSerializer);
}

void oCLevelLoadBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr)
        pScene->GetLevelManager().LoadLevel(m_rrStream, m_pLoadedLevel, true);
}

void oCLevelLoadBloc::Stop(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Stop(a_rTime);
    // Cleared while the bloc surely still exists. The unload below works from the stream
    // reference, so it does not need this pointer.
    m_pLoadedLevel = nullptr;
    // Last: the level going may hold the cinematic's owner, and this bloc
    // with it.
    if (oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr)
        (void)pScene->GetLevelManager().UnloadLevel(oCResourceRef(m_rrStream)); // the last thing done
}
