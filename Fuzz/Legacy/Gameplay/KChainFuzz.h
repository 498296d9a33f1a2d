#pragma once

// Records of several objects that name one another, built from the input:
// one object per class cannot make a chain, so a first byte of 0xFF has the
// record target write the records itself. Each object gets its own
// reference word (its class word with an index of 1 or more) in a table
// placed before the shared one.
//
// Cinematics (second byte even): up to 1,000 blocs and doors of the simple
// kinds (pause, teleport, and, or, random door), each with output and stop
// runs anywhere in a link table whose entries name blocs chosen by the
// input (by default the canonical chain: entry k names element k), and a
// scene over them with a start door. The scene is prepared, played, run,
// its blocs stopped from outside, and stopped; a stop that costs more than
// linear work times the run out.
//
// Squads (second byte odd): a squad with up to 32 choreographies and 32
// keys, its zones and points from the input's floats (not finite ones
// among them), loaded, prepared, run as the target runs squads, saved, and
// what it saved must load again.
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKLogicalAnd.h"
#include "Legacy/Cinematics/CKLogicalOr.h"
#include "Legacy/Cinematics/CKPauseCinematicBloc.h"
#include "Legacy/Cinematics/CKRandLogicalDoor.h"
#include "Legacy/Cinematics/CKStartDoor.h"
#include "Legacy/Cinematics/CKTeleportCinematicBloc.h"
#include "Legacy/Cinematics/IKCinematicElement.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KClassWord.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"
#include "Tools/LegacyRecords/oLegacyEnemyRecords.h"

#include "../Services/KServiceFuzz.h"

#include <cstdint>
#include <cstring>
#include <vector>

// A cursor over the input; reads past the end give zeros.
struct KChainFuzzBytes
{
    const std::uint8_t* m_pData;
    std::size_t m_uSize;
    std::size_t m_uAt = 0;

    std::uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    std::uint16_t U16() { return std::uint16_t(Byte() | (Byte() << 8)); }
    float Float()
    {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= std::uint32_t(Byte()) << (8 * i);
        float f = 0.0f;
        std::memcpy(&f, &u, 4);
        return f;
    }
};

// The objects of one chain: made through the factory, named by their own
// words ahead of the shared table, destroyed together.
class KChainFuzzObjects
{
public:
    explicit KChainFuzzObjects(const KServiceFuzzReferences& a_rShared) : m_rShared(a_rShared) {}
    ~KChainFuzzObjects()
    {
        // Cleared first: no object reaches another that is already gone.
        for (IKSerializable* p : m_vpObjects)
            p->Clear();
        for (IKSerializable* p : m_vpObjects)
            oGetLegacyFactory()->Destroy(p);
    }
    KChainFuzzObjects(const KChainFuzzObjects&) = delete;
    KChainFuzzObjects& operator=(const KChainFuzzObjects&) = delete;

    // A new object of the class and its word (index from 1).
    IKSerializable* Make(std::uint32_t a_uCategory, std::uint32_t a_uClassId, std::uint32_t& a_ruWord)
    {
        auto* p = dynamic_cast<IKSerializable*>(oGetLegacyFactory()->Create(a_uCategory, a_uClassId));
        if (!p)
            __builtin_trap();
        std::uint32_t& rCount = m_vuCounts[a_uCategory * 4096u + a_uClassId];
        a_ruWord = KMakeObjectRef(a_uCategory, a_uClassId, ++rCount);
        m_vpObjects.push_back(p);
        m_oRefs.m_vObjects.push_back({a_ruWord, p});
        return p;
    }
    // Loads an object from a record through the chain's table; false when
    // the object refuses it.
    bool Load(IKSerializable* a_pObject, const std::vector<std::uint8_t>& a_rRecord, int a_iKind)
    {
        if (m_oRefs.m_vObjects.size() == m_vpObjects.size())
            m_oRefs.m_vObjects.insert(m_oRefs.m_vObjects.end(), m_rShared.m_vObjects.begin(),
                                      m_rShared.m_vObjects.end());
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!KServiceFuzzOpen(oRecord, oFile, a_rRecord.data(), a_rRecord.size()))
            return false;
        oFile.SetRecordEnd(std::int64_t(a_rRecord.size()));
        oFile.SetReader(&m_oRefs);
        oFile.SetWriter(&m_oRefs);
        return a_pObject->Load(&oFile, a_iKind) == 1;
    }
    std::vector<std::uint8_t> Save(IKSerializable* a_pObject, int a_iKind)
    {
        CFileInMem oRecord;
        CKFileMem oFile;
        if (!oRecord.Init(64, 64) || !oFile.Open(&oRecord, 1, 0))
            return {};
        oFile.SetWriter(&m_oRefs);
        if (a_pObject->Save(&oFile, a_iKind) != 1)
            __builtin_trap();
        return std::vector<std::uint8_t>(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed);
    }

private:
    const KServiceFuzzReferences& m_rShared;
    std::vector<IKSerializable*> m_vpObjects;
    std::vector<std::uint32_t> m_vuCounts = std::vector<std::uint32_t>(16 * 4096);
    KServiceFuzzReferences m_oRefs;
};

// What the record target runs of an object it loaded.
using KFnChainRun = void (*)(IKSerializable* a_pObject);

inline void KFuzzCinematicChain(KChainFuzzBytes& a_rIn, const KServiceFuzzReferences& a_rShared,
                                KFnChainRun a_pfnRun)
{
    KChainFuzzObjects oObjects(a_rShared);
    const std::uint32_t uCount = 1 + a_rIn.U16() % 1000;
    const bool bCanonical = (a_rIn.Byte() & 1) == 0;
    std::uint32_t uSceneWord = 0, uStartWord = 0;
    auto* pScene = static_cast<CKCinematicScene*>(oObjects.Make(12, CKCinematicScene::ClassId, uSceneWord));
    auto* pStart = static_cast<CKStartDoor*>(oObjects.Make(8, CKStartDoor::ClassId, uStartWord));
    struct SElement
    {
        IKSerializable* m_pObject;
        std::uint32_t m_uWord;
        oSLegacyElementLinks m_oLinks;
        std::uint8_t m_uKind;
        float m_fValue;
    };
    std::vector<SElement> vElements(uCount);
    static const std::uint32_t s_auKinds[] = {CKPauseCinematicBloc::ClassId, CKTeleportCinematicBloc::ClassId,
                                              CKLogicalAnd::ClassId, CKLogicalOr::ClassId,
                                              CKRandLogicalDoor::ClassId};
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        SElement& r = vElements[i];
        const std::uint8_t uShape = a_rIn.Byte();
        r.m_uKind = std::uint8_t(uShape % 5);
        r.m_pObject = oObjects.Make(8, s_auKinds[r.m_uKind], r.m_uWord);
        // By default the overlapping chain: output i + 1, stops i + 2 and
        // i + 3; the input may move the runs or change their lengths.
        std::uint16_t uOutput = std::uint16_t(i + 1), uStop = std::uint16_t(i + 2), uLinks = 3;
        if (uShape & 0x20)
        {
            uOutput = std::uint16_t(a_rIn.U16() % (uCount + 4));
            uStop = std::uint16_t(a_rIn.U16() % (uCount + 4));
            uLinks = std::uint16_t(a_rIn.Byte() % 8);
        }
        // Runs past the table fail the preparation: the last elements keep
        // to it unless the input asked otherwise.
        if (!(uShape & 0x20))
            while (uLinks && std::uint32_t(uOutput) + uLinks > uCount)
            {
                --uLinks;
                if (uLinks < 2)
                    uStop = oLegacyNoLink;
            }
        r.m_oLinks.m_uFirstOutput = uLinks ? uOutput : oLegacyNoLink;
        r.m_oLinks.m_uFirstStop = uLinks > 1 ? uStop : oLegacyNoLink;
        r.m_oLinks.m_uLinkCount = uLinks;
        r.m_oLinks.m_uFlags = IKCinematicElement::FlagTriggersLinks | IKCinematicElement::FlagUpdates |
                              ((uShape & 0x40) ? IKCinematicElement::FlagPlaysOnce : 0u) |
                              ((uShape & 0x80) ? IKCinematicElement::FlagEndsScene : 0u);
        r.m_oLinks.m_uScene = uSceneWord;
        r.m_fValue = (uShape & 0x18) == 0x18 ? a_rIn.Float() : 0.0f;
    }
    // The link table: element k at entry k, or elements the input picks;
    // the start door last (a scene's start door is one of its elements).
    oSLegacySceneRecord oScene;
    for (std::uint32_t k = 0; k < uCount; ++k)
        oScene.m_vLinks.push_back(vElements[bCanonical ? k : a_rIn.U16() % uCount].m_uWord);
    oScene.m_vLinks.push_back(uStartWord);
    oScene.m_uStartDoor = uStartWord;
    oScene.m_uEndEvent = 0xFFFF;

    oSLegacyElementLinks oStartLinks;
    oStartLinks.m_uFirstOutput = 0;
    oStartLinks.m_uLinkCount = 1;
    oStartLinks.m_uScene = uSceneWord;
    if (!oObjects.Load(pStart, oLegacyDoorData(oStartLinks, 1), KSaveLevel))
        return;
    for (const SElement& r : vElements)
    {
        std::vector<std::uint8_t> vRecord;
        if (r.m_uKind >= 2)
            vRecord = oLegacyDoorData(r.m_oLinks, 1 + std::uint32_t(r.m_fValue != 0.0f));
        else
        {
            oSLegacyBlocRecord oBloc;
            oBloc.m_oLinks = r.m_oLinks;
            oBloc.m_vOwn = r.m_uKind == 0 ? oLegacyPauseBlocFields(r.m_fValue)
                                          : oLegacyTeleportBlocFields(r.m_fValue, -1);
            vRecord = oLegacyBlocData(oBloc);
        }
        if (!oObjects.Load(r.m_pObject, vRecord, KSaveLevel))
            return;
    }
    if (!oObjects.Load(pScene, oLegacySceneData(oScene), KSaveLevel) || pScene->Prepare(KSaveLevel) != 1)
        return;
    pScene->Play();
    for (int i = 0; i < 4; ++i)
        pScene->Update(nullptr);
    // Stops from outside, each its own call.
    for (int i = 0; i < 4; ++i)
        if (auto* pElement = dynamic_cast<IKCinematicElement*>(vElements[a_rIn.U16() % uCount].m_pObject))
            pElement->OnMessage(IKCinematicElement::MessageStop, nullptr);
    pScene->Update(nullptr);
    pScene->Stop();
    pScene->Abort();
    (void)oObjects.Save(pScene, KSaveLevel);
    // And the target's own run of a scene.
    a_pfnRun(pScene);
}

inline void KFuzzSquadChain(KChainFuzzBytes& a_rIn, const KServiceFuzzReferences& a_rShared,
                            KFnChainRun a_pfnRun)
{
    KChainFuzzObjects oObjects(a_rShared);
    oSLegacySquadRecord oSquad;
    const std::uint32_t uChoreos = a_rIn.Byte() % 33, uKeys = a_rIn.Byte() % 33;
    for (std::uint32_t i = 0; i < uChoreos; ++i)
    {
        std::uint32_t uWord = 0;
        IKSerializable* p = oObjects.Make(12, CKChoreography::ClassId, uWord);
        const std::uint8_t uSteps = a_rIn.Byte();
        if (!oObjects.Load(p, oLegacyChoreographyData(a_rIn.Float(), std::int8_t(a_rIn.Byte()), uSteps),
                           KSaveLevel))
            return;
        oSquad.m_vChoreographies.push_back(uWord);
    }
    for (std::uint32_t i = 0; i < uKeys; ++i)
    {
        std::uint32_t uWord = 0;
        IKSerializable* p = oObjects.Make(12, 15, uWord);
        oSLegacyChoreoKeyRecord oKey;
        oKey.m_vPlaces.resize(a_rIn.Byte() % 5);
        for (oSLegacyChoreoPlaceRecord& rPlace : oKey.m_vPlaces)
        {
            for (float& f : rPlace.m_afPlace)
                f = a_rIn.Float();
            rPlace.m_uByte = a_rIn.Byte();
        }
        oKey.m_fMinTime = a_rIn.Float();
        oKey.m_fMaxTime = a_rIn.Float();
        oKey.m_uFlags = a_rIn.U16();
        if (!oObjects.Load(p, oLegacyChoreoKeyData(oKey), KSaveLevel))
            return;
        oSquad.m_vChoreoKeys.push_back(uWord);
    }
    for (float& f : oSquad.m_afZone)
        f = a_rIn.Float();
    for (float& f : oSquad.m_afZone2)
        f = a_rIn.Float();
    for (float& f : oSquad.m_afPoint)
        f = a_rIn.Float();
    oSquad.m_uChoreo = a_rIn.Byte() % 40;
    oSquad.m_fStartTime = a_rIn.Float();
    std::uint32_t uWord = 0;
    IKSerializable* pSquad = oObjects.Make(4, CKGrpSquad::ClassId, uWord);
    if (!oObjects.Load(pSquad, oLegacySquadData(oSquad), KSaveLevel) || pSquad->Prepare(KSaveLevel) != 1)
        return;
    a_pfnRun(pSquad);
    // What loaded saves a record that loads again: zones that overflowed
    // used to save as infinity and come back as NaN. (The corners it keeps
    // may round, so the bytes need not be the same.)
    const std::vector<std::uint8_t> vSaved = oObjects.Save(pSquad, KSaveLevel);
    IKSerializable* pAgain = oObjects.Make(4, CKGrpSquad::ClassId, uWord);
    if (!oObjects.Load(pAgain, vSaved, KSaveLevel))
        __builtin_trap();
}

inline void KFuzzChain(const std::uint8_t* a_pData, std::size_t a_uSize,
                       const KServiceFuzzReferences& a_rShared, KFnChainRun a_pfnRun)
{
    KChainFuzzBytes oIn{a_pData, a_uSize};
    if ((oIn.Byte() & 1) == 0)
        KFuzzCinematicChain(oIn, a_rShared, a_pfnRun);
    else
        KFuzzSquadChain(oIn, a_rShared, a_pfnRun);
}
