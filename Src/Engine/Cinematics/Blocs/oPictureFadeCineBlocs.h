#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oCUIPicture;

// A picture over the game's UI root whose opacity follows the play time
// (class 0x1391CFE, version 1.2, abstract): the window is created hidden when
// the bloc registers (above the windows there then) and the texture
// resolves, made to fill its parent whenever the texture changes and at the
// start, shown at the start at the fade's first opacity, given the fade's
// opacity at each update, hidden at the stop and deleted when the bloc
// unregisters. Without a texture the bloc shows nothing. The fades below
// differ only in their opacity over time.
//
// Stored form (keyless): the duration bloc's; the texture; from 1.1 the time
// to stay still; from 1.2 the tint (four floats). Editor members: the tint,
// and the time to stay still, which the editor limits to [0, duration].
class oIPictureDurationCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oIPictureDurationCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x1391CFE;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIPictureDurationCineBloc() : oIDurationCineBloc(1.0f) {}
    // The settings and the texture reference; no picture of its own.
    oIPictureDurationCineBloc(const oIPictureDurationCineBloc& a_rOther);
    ~oIPictureDurationCineBloc() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // Replaces the texture; while registered the picture follows at once
    // (created, given the new texture or deleted), fills its parent and is
    // shown while the bloc runs.
    void SetTexture(const oCResourceRef& a_rTexture);
    const oCTResourceRef<oCTexture>& GetTexture() const { return m_rTexture; }
    // The editor's way to the texture.
    const oCResourceRef& Ui_GetTexture() const { return m_rTexture; }
    void Ui_SetTexture(const oCResourceRef& a_rTexture) { SetTexture(a_rTexture); }

    float GetTimeToStayStill() const { return m_fTimeToStayStill; }
    // 0 for a value that is not above 0, else at most the duration.
    void Ui_SetTimeToStayStill(float a_fSeconds);
    oCUIPicture* GetPicture() const { return m_pPicture; }
    // The opacity at a local time, limited to [0, 1].
    float GetOpacity(float a_fLocalTime) const;

    float m_fTimeToStayStill = 0.0f;
    oCColor m_oColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Assign through SetTexture while the bloc is registered.
    oCTResourceRef<oCTexture> m_rTexture;

protected:
    // The opacity of the picture at a local time, before it is limited to
    // [0, 1]; a fade overrides it.
    virtual float ComputeOpacity(float /*a_fLocalTime*/) const { return 1.0f; }
    // The opacity at the start.
    virtual float GetStartOpacity() const { return 1.0f; }
    // Sets the picture's opacity for the local time (limited to [0, 1], a
    // value that is no number reads 0). Nothing without a picture.
    void ApplyOpacity(float a_fLocalTime);
    void FillWithPicture();
    void DestroyPicture();

    oCUIPicture* m_pPicture = nullptr;
};

// Fading out of the picture (class 0x6A2CA1E, version 1.0, "Picture fade
// in"): opaque for the time to stay still, then fading to nothing at the end.
class oCPictureCineBlocFadeIn : public oIPictureDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCPictureCineBlocFadeIn);

public:
    static constexpr std::uint32_t ClassId = 0x6A2CA1E;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // How much of the scene shows through: (0, 0), (still, 0), (duration, 1).
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

protected:
    float ComputeOpacity(float a_fLocalTime) const override;
    float GetStartOpacity() const override { return 1.0f; }
};

// Fading into the picture (class 0x6A2CA1F, version 1.0, "Picture fade
// out"): opaque over the duration less the time to stay still, then still.
class oCPictureCineBlocFadeOut : public oIPictureDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCPictureCineBlocFadeOut);

public:
    static constexpr std::uint32_t ClassId = 0x6A2CA1F;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // (0, 1), (duration - still, 0), (duration, 0).
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

protected:
    float ComputeOpacity(float a_fLocalTime) const override;
    float GetStartOpacity() const override { return 0.0f; }
};

// Into the picture over the fade-out time and out of it over the fade-in
// time before the end (class 0x12113D13, version 1.0, "Picture fade out
// in"); a fade of 1e-7 s or less is off.
//
// Stored form: the picture bloc's; then the fade-out and fade-in times.
class oCPictureCineBlocFadeOutIn : public oIPictureDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCPictureCineBlocFadeOutIn);

public:
    static constexpr std::uint32_t ClassId = 0x12113D13;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // (0, 1), (fade out, 0), (duration - fade in, 0), (duration, 1).
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;

    float m_fFadeOutDuration = 1.0f;
    float m_fFadeInDuration = 1.0f;

protected:
    float ComputeOpacity(float a_fLocalTime) const override;
    float GetStartOpacity() const override { return 0.0f; }
};
