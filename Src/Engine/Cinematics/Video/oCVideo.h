#pragma once

#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oIGlobalResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oIVideoDecoder;

// The resource of one video file. Loading only checks that the file exists
// and keeps its path; the file is opened when the video plays. While open,
// the video owns one decoder (made by the decoder registry from the path),
// advances it with the frame time and writes its pictures into a dynamic
// texture made at the frame size, uploading only new pictures. A looping
// video is reopened in the update that reaches the end of its file.
//
// An owner resolves the reference, sets the picture format and the loop
// flag, Opens (at 0), CreateTexture, then Updates once a frame with that
// texture until the decoder IsFinished; then Close, frees the texture's
// pixel copy and releases the texture. Main thread only.
class oCVideo : public oIResource
{
    oMETA_CLASS_DECLARE(oCVideo);

public:
    static constexpr std::uint32_t ClassId = 0x192D152;
    // The dynamic texture's load flags: made with its GPU object, the
    // pixel copy kept, clamped, no mip levels.
    static constexpr std::uint32_t TextureFlags = 0x1A5;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCVideo() = default;
    ~oCVideo() override;

    static oCTVideoLibrary<oCVideo>& GetLibrary();

    // Keeps the path when a file (not a folder) is there.
    bool LoadContent() override;
    // Forgets the path.
    void ResetContent() override;
    // The path is read where it is: there is no cooked form.
    bool ReadsCookedFile() const override { return false; }

    // False for an empty path, a path no decoder claims or a file the
    // decoder refuses (the video is then without decoder). Clears finished.
    bool Open(float a_fStartTime);
    // A new texture of the frame size filled with the format's black, or
    // null without a decoder or picture.
    oCTResourcePtr<oCTexture> CreateTexture();
    // One frame: the picture for the decoder's play time + delta.
    void Update(float a_fDelta, oCTexture* a_pTexture);
    // {x, y, width, height} of the picture region; all 0 without decoder.
    void GetPictureRect(std::int32_t a_aiRect[4]) const;
    void Close();

    bool IsLoaded() const { return !m_sPath.IsEmpty(); }
    oIVideoDecoder* GetDecoder() const { return m_pDecoder; }
    oCTexture* GetTexture() const { return m_pTexture.Get(); }
    const oCString& GetPath() const { return m_sPath; }

    // The picture format given to the decoder (0 RGBA, 1 YUVA).
    std::int32_t m_iPictureFormat = 0;
    // The decoder reported the video over; no more updates until opened.
    bool m_bFinished = false;
    bool m_bWithSound = false;
    // Restart at the end of the file; set before Open.
    bool m_bLoop = false;

    // The videos of the front end ("Videos"): four splash videos, the intro,
    // and two intro forms that are declared but not played.
    enum EGlobalVideo : std::uint32_t
    {
        Stellic,
        Vemlo,
        Trabex,
        Fmod,
        Intro,
        IntroMp4,
        IntroSmall,
        GlobalVideoCount
    };
    static oCTGlobalResourceRef<oCVideo>& GetGlobalRef(std::uint32_t a_uIndex);

private:
    // Gives the texture a pixel copy of the frame when it has none.
    std::uint8_t* EnsurePixels(oCTexture& a_rTexture) const;

    oCString m_sPath;
    oIVideoDecoder* m_pDecoder = nullptr;
    oCTResourcePtr<oCTexture> m_pTexture;
};
