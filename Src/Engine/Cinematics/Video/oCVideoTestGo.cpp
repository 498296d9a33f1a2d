/*
 * Plays a video on the UI desktop from a scene object, with position, zoom and looping taken from
 * its serialized members. GameStart opens the video, builds the texture and picture, and schedules
 * _GameUpdate, which advances the video by the frame delta. GameStop takes this apart again,
 * starting with the schedule. m_bUpdating records whether the step is scheduled, and a held
 * texture stands for a video this object opened.
 */
#include "Engine/Cinematics/Video/oCVideoTestGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/Cinematics/Video/oIVideoDecoder.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCVideoTestGo, oCVideoTestGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
using oCVideoTestStep = oCTGameAtomArrayScheduleStep<oCVideoTestGo, &oCVideoTestGo::_GameUpdate,
                                                     oCVideoTestGo::UpdatePriority, oCVideoTestGo::ClassId, false>;

// A size times the zoom, truncated; what is not a size is 0.
std::int32_t Zoomed(std::int32_t a_iSide, float a_fZoom)
{
    // 2147483520 is the largest float below 2 to the power 31, so the conversion to a 32-bit
    // integer cannot overflow. A side of 320 at zoom 1.5 gives 480; a zoom that is negative or not
    // a number gives 0.
    const float f = float(a_iSide) * a_fZoom;
    return std::isfinite(f) && f > 0.0f && f < 2147483520.0f ? std::int32_t(f) : 0;
}
} // namespace

void oCVideoTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCVideoTestGo;
    a_pClass->SetLabel(oSStringRef("Video test"));
    a_pClass->SetVersion(1, Version);
    oCreateMetaAttribute<oCTResourceRef<oCVideo>, C>(0x7786D8F, "m_rrVideo", oMETA_OFFSETOF(C, m_rrVideo));
    oCreateMetaAttribute<bool, C>(0x7786D90, "m_bEnableAudio", oMETA_OFFSETOF(C, m_bEnableAudio));
    oCreateMetaAttribute<float, C>(0x7786D91, "m_fZoom", oMETA_OFFSETOF(C, m_fZoom));
    oCreateMetaAttribute<bool, C>(0x7786D92, "m_bLoop", oMETA_OFFSETOF(C, m_bLoop));
    oCreateMetaAttribute<oCInt2, C>(0x7786D93, "m_i2Pos", oMETA_OFFSETOF(C, m_i2Pos));
}

oCVideoTestGo::oCVideoTestGo()
{
    m_rrVideo.Set(oSStringRef("samples"), oSStringRef("videos\\small.ogv"));
}

oCVideoTestGo::~oCVideoTestGo()
{
    // After GameStop the picture and texture are gone and neither step here does anything. Testing
    // the texture keeps this from closing a video that the object did not start.
    CloseWindow();
    if (oCVideo* pVideo = m_rrVideo.GetResource(); pVideo != nullptr && m_pTexture.Get() != nullptr)
        pVideo->Close();
}

bool oCVideoTestGo::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing stores every field, while reading goes by the version in the data. The order of the
    // reads is the stored format, so a new field belongs at the end behind a higher version. Data
    // of version 2 holds the video, the audio flag and the zoom; the loop flag and position keep
    // the values they had.
    const std::uint32_t uVersion = s.IsWriting() ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIImmaterialGo::Serialize(s) || !m_rrVideo.Serialize(s))
        return false;
    if (uVersion >= 1 && !s.SerializeBool(&m_bEnableAudio, nullptr))
        return false;
    if (uVersion >= 2 && !s.SerializeFloat(&m_fZoom, nullptr))
        return false;
    if (uVersion >= 3 && !s.SerializeBool(&m_bLoop, nullptr))
        return false;
    return uVersion < 4 || m_i2Pos.Serialize(s);
}

void oCVideoTestGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
}

void oCVideoTestGo::GameUnregister()
{
    // After GameStop the flag is already false, so the step isn't unscheduled twice.
    if (m_bUpdating && GetScene())
        oCVideoTestStep::Unschedule(GetScene()->GetMainScheduler(), this);
    m_bUpdating = false;
    oIImmaterialGo::GameUnregister();
}

void oCVideoTestGo::GameStart()
{
    oIImmaterialGo::GameStart();
    if (m_rrVideo.IsEmpty())
        return;
    m_rrVideo.Resolve();
    oCVideo* pVideo = m_rrVideo.GetResource();
    // Each early return from here on leaves the texture null and the update unscheduled, which
    // GameStop and the destructor accept.
    if (pVideo == nullptr || !pVideo->IsLoaded())
        return;
    pVideo->m_bLoop = m_bLoop;
    if (!pVideo->Open(0.0f))
        return;
    // Must follow Open, as the frame size comes from the decoder.
    m_pTexture = pVideo->CreateTexture();
    oIGame* pGame = GetScene() ? dynamic_cast<oIGame*>(GetScene()->GetGame()) : nullptr;
    oCUIWindow* pDesktop = pGame ? pGame->GetUiDesktop() : nullptr;
    // Without a desktop there is no picture, yet the update is still scheduled and the video
    // decodes into its texture.
    if (pDesktop != nullptr)
    {
        const oIVideoDecoder::oSSize oPicture = pVideo->GetDecoder()->GetPictureSize();
        m_pPicture = pDesktop->AddPicture(m_pTexture.Get());
        m_pPicture->SetPosition(m_i2Pos.m_iX, m_i2Pos.m_iY);
        m_pPicture->SetSize(Zoomed(oPicture.m_iX, m_fZoom), Zoomed(oPicture.m_iY, m_fZoom));
        std::int32_t aiRect[4] = {};
        pVideo->GetPictureRect(aiRect);
        m_pPicture->SetPixelRect(float(aiRect[0]), float(aiRect[1]), float(aiRect[2]), float(aiRect[3]),
                                 m_pTexture.Get());
    }
    // The flag keeps a second GameStart from scheduling the object twice.
    if (!m_bUpdating && GetScene())
    {
        m_bUpdating = true;
        oCVideoTestStep::Schedule(GetScene()->GetMainScheduler(), this);
    }
}

void oCVideoTestGo::_GameUpdate(const oSTime& a_rTime)
{
    oCVideo* pVideo = m_rrVideo.GetResource();
    if (pVideo != nullptr && m_pTexture.Get() != nullptr)
        pVideo->Update(a_rTime.m_fDelta, m_pTexture.Get());
}

void oCVideoTestGo::CloseWindow()
{
    // The member is cleared first, so GameStop followed by the destructor closes the window once.
    if (oCUIPicture* pPicture = m_pPicture)
    {
        m_pPicture = nullptr;
        pPicture->CloseAndDelete();
    }
}

void oCVideoTestGo::GameStop()
{
    // Unscheduled before anything is released, so the step is no longer due for an object whose
    // video is closed.
    if (m_bUpdating && GetScene())
        oCVideoTestStep::Unschedule(GetScene()->GetMainScheduler(), this);
    m_bUpdating = false;
    if (oCTexture* pTexture = m_pTexture.Get())
    {
        // The decoder is closed before the pixel copy it writes into is discarded. The video's
        // reference is released further down, since the resource is still needed here.
        if (oCVideo* pVideo = m_rrVideo.GetResource())
            pVideo->Close();
        if (pTexture->m_bOwnsLockedData)
            pTexture->DiscardSourceData();
        m_pTexture.Release();
    }
    CloseWindow();
    m_rrVideo.ReleaseResource();
    oIImmaterialGo::GameStop();
}
