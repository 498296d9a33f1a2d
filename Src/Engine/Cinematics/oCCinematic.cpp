#include "Engine/Cinematics/oCCinematic.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Cinematics/oICineBloc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCCinematic, oCCinematic::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCCinematic::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Cinematic"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCCinematic::~oCCinematic()
{
    (void)DestroyBlocs(); // a teardown goes on
}

bool oCCinematic::DestroyBlocs()
{
    const oCLifeGuard oAlive(m_oLife);
    while (m_vpBlocs.Count() != 0)
    {
        const oCTVector<oICineBloc*> vpTaken(std::move(m_vpBlocs));
        // The taken blocs are this walk's own: it goes on to the last one
        // whatever the destructors do, so its answer is always true.
        const oCLifeAnchor oTaken;
        (void)oWalkLifeGuarded(vpTaken.Data(), vpTaken.Count(), oTaken,
                               [](oICineBloc& a_rBloc) -> const oCLifeAnchor& { return PlaceOf(&a_rBloc); },
                               [](oICineBloc& a_rBloc) { oDestroySerializable(&a_rBloc); });
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

const oCLifeAnchor& oCCinematic::PlaceOf(const oICineBloc* a_pBloc)
{
    return a_pBloc->GetPlaceLife();
}

bool oCCinematic::HoldsBloc(const oICineBloc* a_pBloc) const
{
    for (const oICineBloc* pBloc : m_vpBlocs)
        if (pBloc == a_pBloc)
            return true;
    return false;
}

bool oCCinematic::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (bWriting)
        SortBlocs();
    else if (!DestroyBlocs())
        return false; // a bloc's destructor destroyed this cinematic
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    const bool bBlocs = oTSerializeOwnedVector(s, m_vpBlocs, nullptr);
    if (!bWriting)
        for (oICineBloc* pBloc : m_vpBlocs)
            if (pBloc)
                pBloc->m_pCinematic = this;
    if (!bBlocs)
        return false;
    if ((bWriting || uVersion >= 1) && !s.SerializeFloat(&m_fDuration, nullptr))
        return false;
    return !(bWriting || uVersion >= 2) || s.SerializeBool(&m_bFlag, nullptr);
}

void oCCinematic::CopyFrom(const oCCinematic& a_rSource)
{
    if (&a_rSource == this)
        return;
    if (!DestroyBlocs())
        return; // a bloc's destructor destroyed this cinematic
    m_vpBlocs.SetCapacity(a_rSource.m_vpBlocs.Count());
    // Each bloc's stored form is written and read back by its own code,
    // which may take blocs out of the source, add some, or destroy either
    // cinematic: the source's blocs are walked as every walk that calls
    // blocs is (the source is not changed by the copy itself), and the copy
    // stops when this cinematic went.
    const oCLifeGuard oAlive(m_oLife);
    const bool bSource = const_cast<oCCinematic&>(a_rSource).WalkBlocs([&](oICineBloc* a_pSource) -> bool {
        auto* pClone = static_cast<oICineBloc*>(DuplicateObject(a_pSource));
        if (!oAlive.IsAlive())
        {
            oDestroySerializable(pClone);
            return false;
        }
        // A bloc that does not come back from its stored form is left out:
        // the copy holds fewer blocs, never an empty slot.
        if (!pClone)
        {
            std::fprintf(stderr, "Cinematic: a bloc cannot be copied; the copy is without it\n");
            return true;
        }
        pClone->m_pCinematic = this;
        pClone->m_bRegistered = false;
        pClone->m_bRunning = false;
        m_vpBlocs.Add(pClone);
        return true;
    });
    // The source went: the copy keeps the blocs copied before, its own
    // duration and flag.
    if (!oAlive.IsAlive() || !bSource)
        return;
    m_fDuration = a_rSource.m_fDuration;
    m_bFlag = a_rSource.m_bFlag;
}

void oCCinematic::AddBloc(oICineBloc* a_pBloc)
{
    if (!a_pBloc)
        return;
    m_vpBlocs.Add(a_pBloc);
    a_pBloc->m_pCinematic = this;
    if (m_bRegistered)
    {
        // Its registration may destroy the cinematic.
        oCLifeGuard oAlive(m_oLife);
        a_pBloc->Register();
        if (oAlive.IsAlive())
            SortBlocs();
    }
}

bool oCCinematic::RemoveBloc(oICineBloc* a_pBloc)
{
    if (!a_pBloc)
        return false;
    // The bloc's stop or unregistration may take it out first (and free it,
    // as its new owner may) or destroy this cinematic: then it is not
    // touched again and this call removed nothing.
    const bool bHeld = HoldsBloc(a_pBloc);
    const oCCineCallWatch oWatch(m_oLife, nullptr);
    oCLifeGuard oPlace(a_pBloc->GetPlaceLife());
    auto fnGone = [&] { return oWatch.IsInterrupted() || (bHeld && !oPlace.IsAlive()); };
    if (a_pBloc->m_bRunning)
    {
        a_pBloc->Stop(oSCineBlocTime{});
        if (fnGone())
            return false;
    }
    a_pBloc->Unregister();
    if (fnGone())
        return false;
    return TakeBloc(a_pBloc);
}

bool oCCinematic::TakeBloc(oICineBloc* a_pBloc)
{
    for (std::uint32_t i = 0; i < m_vpBlocs.Count(); ++i)
        if (m_vpBlocs[i] == a_pBloc)
        {
            m_vpBlocs.RemoveAt(i);
            // Walks running pass over it from now on, even should it come
            // back (it then waits for the next walk as any added bloc).
            a_pBloc->m_oPlace.Invalidate();
            return true;
        }
    return false;
}

void oCCinematic::RegisterAll()
{
    if (m_bRegistered)
        return;
    // Marked first: a bloc added while the others register is registered
    // by AddBloc.
    m_bRegistered = true;
    // The last call (as in the walks below): nothing of the cinematic is
    // touched after it, whatever it answers.
    (void)WalkBlocs([](oICineBloc* a_pBloc) {
        a_pBloc->Register();
        return true;
    });
}

void oCCinematic::PostGameRegisterAll()
{
    (void)WalkBlocs([](oICineBloc* a_pBloc) {
        a_pBloc->OnPostGameRegister();
        return true;
    });
}

void oCCinematic::UnregisterAll()
{
    if (!m_bRegistered)
        return;
    m_bRegistered = false;
    // A bloc that still runs is stopped first: what it started (a light it
    // hid, physics it turned off, a modifier or a node it put in) would
    // otherwise outlive its registration.
    const bool bAlive = WalkBlocs([](oICineBloc* a_pBloc) {
        if (a_pBloc->m_bRunning)
            a_pBloc->Stop(oSCineBlocTime{});
        return true;
    });
    if (bAlive)
        (void)WalkBlocs([](oICineBloc* a_pBloc) {
            a_pBloc->Unregister();
            return true;
        });
}

void oCCinematic::SortBlocs()
{
    // Stable: blocs equal in row and start keep the order they were added
    // or stored in, so a save and a load give the same play order.
    std::stable_sort(m_vpBlocs.Data(), m_vpBlocs.Data() + m_vpBlocs.Count(), [](const oICineBloc* a, const oICineBloc* b) {
        // Empty slots last.
        if (!a || !b)
            return a && !b;
        if (a->m_uTrack != b->m_uTrack)
            return a->m_uTrack < b->m_uTrack;
        return a->m_fStartTime < b->m_fStartTime;
    });
}

oICineBloc* oCCinematic::FindBloc(const char* a_pszName) const
{
    const std::size_t uLength = std::strlen(a_pszName);
    for (oICineBloc* pBloc : m_vpBlocs)
        if (pBloc && pBloc->m_sBlocName.Length() == uLength &&
            std::memcmp(pBloc->m_sBlocName.GetText(), a_pszName, uLength) == 0)
            return pBloc;
    return nullptr;
}

void oCCinematic::AddOwner(void* a_pObject, oIMetaClass* a_pClass)
{
    if (!a_pObject || !a_pClass)
        return;
    for (const oSOwner& rOwner : m_oContext.m_vOwners)
        if (rOwner.m_pObject == a_pObject)
            return;
    m_oContext.m_vOwners.Add(oSOwner{a_pObject, a_pClass});
}

void oCCinematic::RemoveOwner(void* a_pObject)
{
    for (std::uint32_t i = 0; i < m_oContext.m_vOwners.Count(); ++i)
        if (m_oContext.m_vOwners[i].m_pObject == a_pObject)
        {
            m_oContext.m_vOwners.RemoveAt(i);
            return;
        }
}

void oCCinematic::TranslateAll(const oCVec3& a_rv3Offset)
{
    (void)WalkBlocs([&](oICineBloc* a_pBloc) {
        a_pBloc->Translate(a_rv3Offset);
        return true;
    });
}

std::uint32_t oCCinematic::CountBlocsOfClass(std::uint32_t a_uClassId) const
{
    std::uint32_t uCount = 0;
    for (const oICineBloc* pBloc : m_vpBlocs)
        if (pBloc && pBloc->GetClassId() == a_uClassId)
            ++uCount;
    return uCount;
}

std::uint32_t oCCinematic::GetMaxTrack() const
{
    std::uint32_t uMax = 0;
    for (const oICineBloc* pBloc : m_vpBlocs)
        if (pBloc && pBloc->m_uTrack > uMax)
            uMax = pBloc->m_uTrack;
    return uMax;
}

void oCCinematic::MoveBlocDown(oICineBloc* a_pBloc)
{
    if (!a_pBloc || a_pBloc->m_uTrack == UINT32_MAX)
        return;
    ++a_pBloc->m_uTrack;
    SortBlocs();
}

void oCCinematic::MoveBlocUp(oICineBloc* a_pBloc)
{
    if (!a_pBloc || a_pBloc->m_uTrack == 0)
        return;
    --a_pBloc->m_uTrack;
    SortBlocs();
}

void oCCinematic::ListBlocClasses(oCTVector<oIMetaClass*>& a_rvClasses)
{
    oGetDerivedMetaClasses(oICineBloc::GetStaticMetaClass(), a_rvClasses, true);
}

oCUIWindow* oCCinematic::GetUiRootWindow() const
{
    const oCGameScene* pScene = m_oContext.m_pScene;
    oIGame* pGame = pScene != nullptr ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    oCGameUiDesktop* pDesktop = pGame != nullptr ? pGame->GetUiDesktop() : nullptr;
    if (pDesktop == nullptr)
        return nullptr;
    // The game's desktop has no size of its own and keeps its screens in a
    // 16:9 area, while the game's picture covers the whole screen: the
    // blocs' windows (bars narrowing that picture, pictures covering it)
    // go on the screen's desktop that holds it, else on its main layer.
    if (oCUIWindow* pScreen = pDesktop->GetParent())
        return pScreen;
    oCUIWindow* pLayer = pDesktop->GetLayerWindow(-1);
    return pLayer != nullptr ? pLayer : pDesktop;
}
