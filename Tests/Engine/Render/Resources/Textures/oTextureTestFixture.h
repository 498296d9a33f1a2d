/*
 * Gives texture tests a place to cook, load and create textures without a real graphics device.
 * Cook and WriteCookedBytes put a file behind an archive entry, and Load then reads it through the
 * texture library as a program would. Load and MakeDynamic keep a reference in the fixture, so the
 * plain pointers they return stay valid until that list is cleared. A free function fills a
 * texture with a known byte pattern.
 */
#pragma once

#include "Engine/Render/Resources/Textures/oCRecordingTextureModule.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oSArchiveEntry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A recording module, an archive "Textures" whose entries name cooked files
// in a temporary folder, and the textures the test holds; all freed at the end.
class oCTextureTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oArchive.SetName(oSStringRef("Textures"), false);
        // The process id and the test name keep tests that run at the same time out of each
        // other's files.
        m_sFolder = (std::filesystem::temp_directory_path() /
                     ("korvel_textures_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                        .string();
        std::filesystem::create_directories(m_sFolder);
    }
    void TearDown() override
    {
        // The order matters: the held references go first, then the library lets go of its
        // textures, then the queue those may have entered is emptied. The recording module is a
        // member and is still alive for the deletions this causes.
        m_vHeld.clear();
        oCTexture::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().FreeReleaseQueue();
        std::filesystem::remove_all(m_sFolder);
    }

    // The cooked file of an entry: written from the texture when given.
    std::string CookedPath(const char* a_pName) const { return m_sFolder + "/" + a_pName + ".Texture.gen"; }
    void AddEntry(const char* a_pName)
    {
        // An existing entry is used again, so cooking twice under one name replaces the file
        // behind a single entry.
        oSArchiveEntry* pEntry = m_pArchive->FindEntry(oSStringRef(a_pName));
        if (!pEntry)
            pEntry = m_pArchive->AddEntry(oSStringRef(), oSStringRef(a_pName));
        pEntry->m_sCookedPath = oSStringRef(CookedPath(a_pName));
    }
    void Cook(const char* a_pName, oCTexture& a_rTexture)
    {
        AddEntry(a_pName);
        ASSERT_TRUE(SaveObjectFile(&a_rTexture, oCString(oSStringRef(CookedPath(a_pName))), true));
    }
    // Writes the bytes as they are, so a test can place content that did not come from saving a
    // texture.
    void WriteCookedBytes(const char* a_pName, const std::vector<std::uint8_t>& a_rvBytes)
    {
        AddEntry(a_pName);
        FILE* pFile = std::fopen(CookedPath(a_pName).c_str(), "wb");
        ASSERT_NE(nullptr, pFile);
        std::fwrite(a_rvBytes.data(), 1, a_rvBytes.size(), pFile);
        std::fclose(pFile);
    }
    oCTexture* Load(const char* a_pName, std::uint32_t a_uFlags = oRESOURCE_CREATE_API_OBJECT)
    {
        // An unknown name gets an entry but no file, which is how a test loads a texture whose
        // content is not there.
        if (!m_pArchive->FindEntry(oSStringRef(a_pName)))
            AddEntry(a_pName);
        oCTResourcePtr<oIResource> pHolder;
        const oCResourceRef oRef(oSStringRef("Textures"), oSStringRef(a_pName), nullptr);
        oCTexture::GetLibrary().LoadFromArchive(m_pArchive, oRef, &a_uFlags, pHolder, 0);
        oCTResourcePtr<oCTexture> pTexture;
        // The cast relies on the texture library making only textures. The first holder ends with
        // this function, leaving the reference in m_vHeld.
        pTexture.Assign(static_cast<oCTexture*>(pHolder.Get()));
        m_vHeld.push_back(pTexture);
        return pTexture.Get();
    }
    oCTexture* MakeDynamic(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint32_t a_uFlags = 1)
    {
        oCTResourcePtr<oCTexture> pTexture;
        oCreateRuntimeTexture(pTexture, a_uWidth, a_uHeight, &a_uFlags);
        m_vHeld.push_back(pTexture);
        return pTexture.Get();
    }

    // Declared before the held textures and therefore destroyed after them.
    oCRecordingTextureModule m_oModule;
    oCArchive m_oArchive;
    // The archive the entries go to: the fixture's own unless a test puts
    // one of the archive manager's in its place.
    oCArchive* m_pArchive = &m_oArchive;
    std::string m_sFolder;
    std::vector<oCTResourcePtr<oCTexture>> m_vHeld;
};

// A stand-alone RGBA8 texture of that size whose pixels are 0, 1, 2, ...
inline void oFillTestTexture(oCTexture& a_rTexture, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                             oETextureFormat a_eFormat = oETextureFormat::RGBA8)
{
    a_rTexture.Lock();
    a_rTexture.SetSize(a_uWidth, a_uHeight);
    a_rTexture.SetFormat(a_eFormat);
    // The size comes from the format, so the pattern covers the whole image in other formats too.
    const std::uint64_t uBytes = oTextureImageByteSize(a_eFormat, a_uWidth, a_uHeight);
    std::uint8_t* p = a_rTexture.AllocLockedData(static_cast<std::uint32_t>(uBytes));
    // The count runs over bytes, not pixels: the first RGBA8 pixel is 0, 1, 2, 3. It starts again
    // at 0 after 255, so an 8 x 8 picture of 256 bytes uses each value once.
    for (std::uint64_t i = 0; i < uBytes; ++i)
        p[i] = static_cast<std::uint8_t>(i);
    a_rTexture.Unlock();
}
