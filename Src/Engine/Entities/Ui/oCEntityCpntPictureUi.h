#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCUIAnimPicture;
class oCUIPicture;

// The settings of a picture UI (class 0x0FE8F651, "Picture Ui", 1.4): the
// texture a picture of the game-UI tree shows and the colour that tints it,
// each behind its switch.
//
// Stored form, after the window-UI part (before 3: the older layout):
//   m_oTexture; from 2: m_bBindColor, m_oColor; from 4: m_bBindTexture.
class oCEntityCpntPictureUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntPictureUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FE8F651;
    static constexpr std::uint16_t VersionMinor = 4;
    static constexpr std::uint32_t NewLayoutMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntPictureUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;

    oCEntityCpntValuePicker m_oTexture;
    bool m_bBindColor = false;
    oCEntityCpntValuePicker m_oColor;
    bool m_bBindTexture = true;

protected:
    void BindValuePickers(bool a_bResolve) override;
};

// The runtime (class 0x0FE8F654): drives a picture and an animated picture
// of the same name (the first of each class without a name), whichever it
// finds. The texture it gives them is held by the component while they
// show it; unresolving gives them back the textures their descriptions
// gave them.
class oCEntityCpntPictureUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntPictureUi);

public:
    static constexpr std::uint32_t ClassId = 0x0FE8F654;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntPictureUi(const oCEntityCpntPictureUiSettings* a_pSettings)
        : oCEntityCpntWindowUi(a_pSettings)
    {
    }
    ~oCEntityCpntPictureUi() override;

    // Null keeps the pictures' own textures.
    void SetPictureTexture(oCTexture* a_pTexture);
    void SetPictureColor(const oCColor& a_rColor);
    oCUIPicture* GetPicture() const { return m_pPicture; }
    oCUIAnimPicture* GetAnimPicture() const { return m_pAnimPicture; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _ForgetWidgets() override;

private:
    const oCEntityCpntPictureUiSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntPictureUiSettings*>(m_pSettings);
    }
    static void OnTexture(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnColor(void* a_pThis, const oCEntityValueUnion& a_rValue);
    // The descriptions' textures back in the windows; the held one let go.
    void RestoreTextures();

    oCUIPicture* m_pPicture = nullptr;
    oCUIAnimPicture* m_pAnimPicture = nullptr;
    void* m_pPictureTexture = nullptr;
    void* m_pAnimPictureTexture = nullptr;
    oCTResourcePtr<oCTexture> m_pHeldTexture;
    oCEntityCpntValueListener m_oTextureListener;
    oCEntityCpntValueListener m_oColorListener;
};
