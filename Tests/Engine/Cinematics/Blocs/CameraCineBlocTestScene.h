#pragma once

// What the camera bloc tests share: a game scene with a camera context and a
// cinematic placed in it, time records, and the splicing of old layouts
// into binary saves.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <new>
#include <vector>

namespace oCameraCineBlocTest
{
// Replaces the first run of a_rOld's bytes by a_rNew's.
inline void Splice(std::vector<uint8_t>& a_rvBytes, const oCBinaryFileBuilder& a_rOld, const oCBinaryFileBuilder& a_rNew)
{
    const auto it = std::search(a_rvBytes.begin(), a_rvBytes.end(), a_rOld.Bytes().begin(), a_rOld.Bytes().end());
    ASSERT_NE(it, a_rvBytes.end());
    const std::ptrdiff_t iAt = it - a_rvBytes.begin();
    a_rvBytes.erase(it, it + std::ptrdiff_t(a_rOld.Bytes().size()));
    a_rvBytes.insert(a_rvBytes.begin() + iAt, a_rNew.Bytes().begin(), a_rNew.Bytes().end());
}

// Removes what follows the first run of a_rAfter up to the end mark of the
// object that holds it: the fields a older version did not store yet.
inline void CutToObjectEnd(std::vector<uint8_t>& a_rvBytes, const oCBinaryFileBuilder& a_rAfter)
{
    const auto it = std::search(a_rvBytes.begin(), a_rvBytes.end(), a_rAfter.Bytes().begin(), a_rAfter.Bytes().end());
    ASSERT_NE(it, a_rvBytes.end());
    const auto itFrom = it + std::ptrdiff_t(a_rAfter.Bytes().size());
    oCBinaryFileBuilder oEnd;
    oEnd.End();
    const auto itEnd = std::search(itFrom, a_rvBytes.end(), oEnd.Bytes().begin(), oEnd.Bytes().end());
    ASSERT_NE(itEnd, a_rvBytes.end());
    a_rvBytes.erase(itFrom, itEnd);
}

inline oCBinaryFileBuilder Floats(std::initializer_list<float> a_lfValues)
{
    oCBinaryFileBuilder o;
    for (float f : a_lfValues)
        o.Float(f);
    return o;
}

inline oCBinaryFileBuilder ClassEntry(const char* a_pszName, std::uint32_t a_uId, std::uint32_t a_uMinor)
{
    oCBinaryFileBuilder o;
    o.String(a_pszName).Word(a_uId).Word(1).Word(a_uMinor);
    return o;
}

// A scene with a camera context, and a cinematic placed in it.
struct oSCameraScene
{
    oSCameraScene()
    {
        m_oScene.AddContext(&m_oCameras);
        m_oCinematic.GetContext().m_pScene = &m_oScene;
    }
    ~oSCameraScene()
    {
        m_oCinematic.UnregisterAll();
        m_oScene.RemoveContext(&m_oCameras);
    }
    template <class T> T* Add()
    {
        T* p = oTCreateSerializable<T>();
        m_oCinematic.AddBloc(p);
        return p;
    }
    oCCameraModifier& Root() { return m_oCameras.GetRootModifier(); }

    oCGameScene m_oScene;
    oCCameraSceneContext m_oCameras;
    oCCinematic m_oCinematic;
};

inline oSCineBlocTime At(float a_fTime, float a_fDelta = 0.0f)
{
    oSCineBlocTime o;
    o.m_fLocalTime = a_fTime;
    o.m_fDelta = a_fDelta;
    return o;
}

// A camera bloc registered under a root bloc whose root then changes before
// the bloc's next start, as a call out (a call bloc, another bloc's start or
// stop) may change it: the bloc tells the root apart by its place in the
// cinematic, so its modifiers go under the root a new registration would
// find, never under one that left nor under another built in its storage.
template <class TBloc> void ExpectCameraBlocsFollowTheirRootAway()
{
    enum class EChange
    {
        TakenOutAndDestroyed,
        TakenOutAndAddedBack,
        RebuiltInItsStorageBehindAnother,
        AnotherAddedAfterIt,
    };
    struct oSRow
    {
        const char* m_pszWhat;
        EChange m_eChange;
        int m_iUnder; // 0: the context's root, 1: the first root, 2: the one added
    };
    const oSRow aRows[] = {
        {"taken out and destroyed", EChange::TakenOutAndDestroyed, 0},
        {"taken out and added back", EChange::TakenOutAndAddedBack, 1},
        {"destroyed, another added, one rebuilt in its storage", EChange::RebuiltInItsStorageBehindAnother, 2},
        {"another added after it", EChange::AnotherAddedAfterIt, 1},
    };
    for (const oSRow& r : aRows)
    {
        SCOPED_TRACE(r.m_pszWhat);
        oSCameraScene o;
        auto* pRoot = o.Add<oCCamRootCineBloc>();
        auto* pBloc = o.Add<TBloc>();
        o.m_oCinematic.RegisterAll();
        ASSERT_EQ(pBloc->GetTargetModifier(), &pRoot->GetOwnModifier());
        oCCamRootCineBloc* pAdded = nullptr;
        switch (r.m_eChange)
        {
        case EChange::TakenOutAndDestroyed:
            ASSERT_TRUE(o.m_oCinematic.RemoveBloc(pRoot));
            oDestroySerializable(pRoot);
            pRoot = nullptr;
            break;
        case EChange::TakenOutAndAddedBack:
            ASSERT_TRUE(o.m_oCinematic.RemoveBloc(pRoot));
            o.m_oCinematic.AddBloc(pRoot);
            break;
        case EChange::RebuiltInItsStorageBehindAnother:
            ASSERT_TRUE(o.m_oCinematic.RemoveBloc(pRoot));
            pRoot->~oCCamRootCineBloc();
            pAdded = o.Add<oCCamRootCineBloc>();
            pRoot = new (pRoot) oCCamRootCineBloc;
            o.m_oCinematic.AddBloc(pRoot);
            break;
        case EChange::AnotherAddedAfterIt: pAdded = o.Add<oCCamRootCineBloc>(); break;
        }
        oCCameraModifier& rUnder = r.m_iUnder == 0   ? o.Root()
                                   : r.m_iUnder == 1 ? pRoot->GetOwnModifier()
                                                     : pAdded->GetOwnModifier();
        pBloc->Start(At(0.0f));
        EXPECT_EQ(pBloc->GetTargetModifier(), &rUnder);
        EXPECT_TRUE(rUnder.HasChild(&pBloc->GetPositionModifier()));
        if (pRoot != nullptr && &pRoot->GetOwnModifier() != &rUnder)
            EXPECT_EQ(pRoot->GetOwnModifier().GetChildCount(), 0u);
        pBloc->Stop(At(1.0f));
    }
}

} // namespace oCameraCineBlocTest
