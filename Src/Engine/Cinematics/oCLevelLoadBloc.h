#pragma once

#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/Levels/oCGameStream.h"

struct oSLoadedLevel;

// Loads a level stream into the cinematic's game scene while it runs
// (class 0x13923ED, version 1.0, "Level Load Bloc", 1 s): loaded and
// activated at its start, unloaded at its stop, through the scene's level
// manager, which reports its own failures. Without a scene it does nothing.
//
// Stored form: the duration bloc's, then the stream reference.
class oCLevelLoadBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCLevelLoadBloc);

public:
    static constexpr std::uint32_t ClassId = 0x13923ED;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLevelLoadBloc() : oIDurationCineBloc(1.0f) {}

    bool Serialize(oISerializer& a_rSerializer) override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    oCTResourceRef<oCGameStream> m_rrStream;
    oSLoadedLevel* m_pLoadedLevel = nullptr;
    // Shown and edited; play does not read it.
    bool m_bLogEnable = false;
};
