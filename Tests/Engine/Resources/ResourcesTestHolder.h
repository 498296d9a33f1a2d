#pragma once

#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <gtest/gtest.h>

#include "TestHelpers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Hands each reference a resource of its own, as if its file had loaded,
// even where the reference's archive is not mounted. A library gives every
// reference into an unmounted archive its one shared placeholder: content
// put there would show for every other missing file of the process, and two
// references could not be told apart. So an archive of the reference's name
// is made in memory (no folder behind it) with an entry for the reference,
// and the library makes and lists a resource for that entry; the
// placeholder stays untouched. When the holder goes, the resources it
// handed out are freed, and once no test holder lives the archives made are
// removed, so later tests of the same process find those archives unmounted
// again: every resource holder handed out must be gone by then (declare the
// test holder before them).
class oCResourcesTestHolder
{
public:
    oCResourcesTestHolder() { ++State().m_iLive; }
    oCResourcesTestHolder(const oCResourcesTestHolder&) = delete;
    oCResourcesTestHolder& operator=(const oCResourcesTestHolder&) = delete;

    ~oCResourcesTestHolder()
    {
        bool bAllFreed = true;
        for (const auto& [pLibrary, pResource] : m_vResources)
        {
            // A release pass of the test may have freed it already.
            bool bListed = false;
            for (const oIResource* pLoaded : pLibrary->GetLoaded())
                bListed = bListed || pLoaded == pResource;
            if (!bListed)
                continue;
            if (!pLibrary->RemoveIfUnused(pResource))
                bAllFreed = false;
        }
        // A resource still held points at its archive's entry: the archive
        // stays rather than leave it pointing at freed memory.
        EXPECT_TRUE(bAllFreed) << "a held test resource outlived its test holder";
        oSState& rState = State();
        rState.m_bKept = rState.m_bKept || !bAllFreed;
        if (--rState.m_iLive != 0 || rState.m_bKept)
            return;
        for (oCArchive* pArchive : rState.m_vpArchives)
            oSArchiveManager::Get().RemoveArchive(pArchive);
        rState.m_vpArchives.clear();
    }

    // The resource a_rLibrary hands out for a_rRef with those flags (its
    // default flags when null), its placeholder mark cleared so that it
    // counts as loaded content; the caller adds the content. Null, and a
    // test failure, when the library still hands out its placeholder.
    oCTResourcePtr<oIResource> Hold(oILibrary& a_rLibrary, const oCResourceRef& a_rRef,
                                    const std::uint32_t* a_puFlags = nullptr)
    {
        oSArchiveManager& rManager = oSArchiveManager::Get();
        std::vector<oCArchive*>& rvpArchives = State().m_vpArchives;
        oCArchive* pArchive = rManager.FindArchive(a_rRef.GetCategory(), true);
        if (pArchive == nullptr || pArchive == &rManager.GetDefaultArchive())
        {
            pArchive = rManager.CreateArchive(a_rRef.GetCategory(), false);
            rvpArchives.push_back(pArchive);
        }
        if (std::find(rvpArchives.begin(), rvpArchives.end(), pArchive) != rvpArchives.end() &&
            pArchive->FindEntry(a_rRef.GetPath()) == nullptr)
        {
            const std::string sSource = Text(a_rRef.GetCategory()) + "\\" + Text(a_rRef.GetPath());
            pArchive->AddEntry(oSStringRef(sSource.c_str()), a_rRef.GetPath());
        }
        oCTResourcePtr<oIResource> pHolder;
        a_rLibrary.FindOrCreate(a_rRef, a_puFlags ? a_puFlags : a_rLibrary.GetDefaultFlags(), pHolder, 0);
        oIResource* pResource = pHolder.Get();
        if (pResource == nullptr || pResource == a_rLibrary.GetDefaultResource())
        {
            ADD_FAILURE() << "the library handed out its placeholder for " << a_rRef.GetPath().GetText();
            return {};
        }
        pResource->m_bDefaultContent = false;
        const std::pair<oILibrary*, oIResource*> oHeld(&a_rLibrary, pResource);
        if (std::find(m_vResources.begin(), m_vResources.end(), oHeld) == m_vResources.end())
            m_vResources.push_back(oHeld);
        return pHolder;
    }

private:
    // Shared by the holders of the process: several may live at once and
    // use the same archive.
    struct oSState
    {
        std::vector<oCArchive*> m_vpArchives;
        int m_iLive = 0;
        bool m_bKept = false; // a resource outlived its holder: its archive stays
    };
    static oSState& State()
    {
        static oSState s_oState;
        return s_oState;
    }

    std::vector<std::pair<oILibrary*, oIResource*>> m_vResources;
};
