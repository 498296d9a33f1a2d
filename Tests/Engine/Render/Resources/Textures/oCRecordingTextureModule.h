/*
 * Stands in for a GPU back end in texture tests, so that they can check which calls arrive and in
 * what state. Create, read and delete calls are logged in vectors, while cube maps and
 * framebuffers are tracked with counters. Names come from one shared counter, and a name of 0
 * means that no object exists. A test can force failures through m_bFailCreates or m_uMaxSide.
 */
#pragma once

#include "Engine/Render/Module/oCLeastRenderModule.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include <cstdint>
#include <cstring>
#include <vector>

// A render module that makes no GPU objects: it records the texture calls it
// gets, hands out texture names, honours a maximum side and the device-lost
// mark as the GL back end does, and reads back a pattern of its own.
class oCRecordingTextureModule : public oCLeastRenderModule
{
public:
    // Holds the texture's state as it was at the call, since the texture may change before the
    // test looks.
    struct oSCreate
    {
        oCTexture* m_pTexture;
        std::uint32_t m_uDirty;
        std::uint32_t m_uWidth;
        std::uint32_t m_uHeight;
        bool m_bHadPixels;
    };

    bool CreateTexture(oCTexture* a_pTexture) override
    {
        // Logged before the checks below, so refused attempts appear in the list too.
        m_vCreates.push_back({a_pTexture, a_pTexture->m_uDirtyFlags, a_pTexture->m_uWidth, a_pTexture->m_uHeight,
                              a_pTexture->m_pLockedData != nullptr});
        if (m_bFailCreates || a_pTexture->m_uWidth > m_uMaxSide || a_pTexture->m_uHeight > m_uMaxSide)
            return false;
        // A second create on a live texture keeps its name. A new name therefore means that the
        // texture was released in between.
        if (a_pTexture->m_oHandle.m_uGlName == 0)
            a_pTexture->m_oHandle.m_uGlName = ++m_uNextName;
        a_pTexture->m_oHandle.m_uWidth = a_pTexture->m_uWidth;
        a_pTexture->m_oHandle.m_uHeight = a_pTexture->m_uHeight;
        return true;
    }
    bool ReleaseTexture(oCTexture* a_pTexture) override
    {
        if (a_pTexture->m_oHandle.m_uGlName == 0)
            return true;
        // A lost object went with its device, so no delete is logged for it, but the handle is
        // cleared all the same.
        if (!a_pTexture->m_bApiObjectLost)
            m_vDeletedNames.push_back(a_pTexture->m_oHandle.m_uGlName);
        a_pTexture->m_oHandle = oSTextureHandle();
        return true;
    }
    bool ReadTexturePixels(oCTexture* a_pTexture, std::uint8_t* a_pBuffer, std::uint32_t a_uBytes) override
    {
        // The reference count is taken during the read, which shows whether the caller holds the
        // texture meanwhile.
        m_vReads.push_back({a_pTexture, a_pTexture->GetRefCount()});
        // The pattern wraps at 256: bytes 0, 1 and 2 are 1, 8 and 15, byte 36 is 253 and byte 37
        // is 4.
        for (std::uint32_t i = 0; i < a_uBytes; ++i)
            a_pBuffer[i] = static_cast<std::uint8_t>(i * 7 + 1);
        return true;
    }

    // The GL cube-map install: every set face must be RGBA8 with pixels.
    bool CreateCubeMap(oCCubeMapTexture* a_pCubeMap) override
    {
        // Counts attempts, including those refused below.
        ++m_uCubeCreates;
        for (const oCTResourcePtr<oCTexture>& rFace : a_pCubeMap->m_rFaces)
            if (rFace && (!rFace->m_pLockedData || rFace->m_eFormat != oETextureFormat::RGBA8))
                return false;
        a_pCubeMap->m_uGlName = ++m_uNextName;
        return true;
    }
    bool ReleaseCubeMap(oCCubeMapTexture* a_pCubeMap) override
    {
        a_pCubeMap->m_uGlName = 0;
        return true;
    }
    // The framebuffer install: the old framebuffer goes, a new one comes.
    bool CreateRenderTarget(oCRenderTarget* a_pTarget) override
    {
        // Replacing a framebuffer keeps the live count level, so a count above the number of
        // targets reveals a leak.
        if (a_pTarget->m_uFramebuffer != 0)
            --m_iLiveFramebuffers;
        a_pTarget->m_uFramebuffer = ++m_uNextName;
        ++m_iLiveFramebuffers;
        m_uLastColorAttachments = 0;
        for (const oCTResourcePtr<oCTexture>& rColor : a_pTarget->m_rColor)
            m_uLastColorAttachments += rColor ? 1 : 0;
        // Depth counts as attached when the target both claims it and has the texture.
        m_bLastDepthAttached = a_pTarget->m_bHasDepth && a_pTarget->m_rDepth;
        return true;
    }
    bool ReleaseRenderTarget(oCRenderTarget* a_pTarget) override
    {
        if (a_pTarget->m_uFramebuffer != 0 && !a_pTarget->m_bApiObjectLost)
            --m_iLiveFramebuffers;
        a_pTarget->m_uFramebuffer = 0;
        return true;
    }

    std::uint32_t m_uCubeCreates = 0;
    std::int32_t m_iLiveFramebuffers = 0;
    std::uint32_t m_uLastColorAttachments = 0;
    bool m_bLastDepthAttached = false;

    struct oSRead
    {
        oCTexture* m_pTexture;
        std::int32_t m_iRefsDuringRead;
    };

    std::vector<oSCreate> m_vCreates;
    std::vector<std::uint32_t> m_vDeletedNames;
    std::vector<oSRead> m_vReads;
    // Raised before use, so the first name is 1 and 0 stays free to mean none.
    std::uint32_t m_uNextName = 0;
    // The limit itself is allowed: a side of 4096 passes and 4097 fails.
    std::uint32_t m_uMaxSide = 4096;
    bool m_bFailCreates = false;
};
