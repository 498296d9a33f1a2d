#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Game/Texts/oCGoCpt3dText.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

class oCGameScene;

// A placed line of 3D text ("3d text", class 105202593, version 1.3): a
// position-rotation object with one text component, "Text", stored inside
// it. The component's size is m_fSize, lowered so that the displayed text is
// never wider than m_fMaxWidth (0: no limit). The text sits at the current
// position and rotation (the stored ones from registration and start on;
// the world setters move only the current ones); with m_bFaceCamera it takes
// the camera's orientation instead, renewed once a frame by the object's
// step (priority 201) on the scene's main scheduler.
class oC3dTextGo : public oCPosRotGo, public oIScheduleStep
{
    oMETA_CLASS_DECLARE(oC3dTextGo);

public:
    static constexpr std::uint32_t ClassId = 105202593;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::int32_t StepPriority = 201;
    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    // Where the current camera's matrix comes from (rows 0 to 2 its axes):
    // true with the matrix, false without a camera. Until the camera scene
    // context keeps its cameras, the program that moves the camera installs
    // the source; without one, texts facing the camera keep no rotation.
    using oFnCameraMatrix = bool (*)(oCGameScene* a_pScene, oCMatrix4& a_rm4Out);
    static void SetCameraMatrixSource(oFnCameraMatrix a_pfnSource);
    // The installed source's answer; false without a source or a camera.
    static bool GetCameraMatrix(oCGameScene* a_pScene, oCMatrix4& a_rm4Out);

    oC3dTextGo();
    oC3dTextGo(const oC3dTextGo&) = delete;
    oC3dTextGo& operator=(const oC3dTextGo&) = delete;
    ~oC3dTextGo() override;

    // Every stored minor. Files of minor 2 and older take the component's
    // size as m_fSize and their maximum width x 100 / the font's pixel size
    // (unchanged for a font of pixel size 0).
    bool Serialize(oISerializer& a_rSerializer) override;
    // The displayed text, line feeds as spaces; an empty one gives the name,
    // else the class label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void GameRegister() override;
    void GameUnregister() override;
    // At level 0, "{label} : Max width not set." without a maximum width.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void GameStart() override;
    void SetVisible(bool a_bVisible) override;
    void GetBounds(oCBox3& a_rOut) const override;

    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    oCVec3 GetWorldPosition() const override { return m_v3Current; }
    oCQuaternion GetWorldRotation() const override { return m_qCurrent; }
    void SetWorldPosition(const oCVec3& a_rv3Position) override;
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override;

    // The frame step: the text transform renewed.
    void Run(const oSTime& a_rTime) override;

    // The component's size from m_fSize and m_fMaxWidth (a text of no width
    // keeps m_fSize), then the text transform and the text width.
    void Fit();
    // The text placed at the current transform, or facing the camera.
    void UpdateTextTransform();

    oCGoCpt3dText& GetText() { return m_oText; }
    float GetTextWidth() const { return m_fTextWidth; }

    // Stored.
    bool m_bFaceCamera = false;
    float m_fSize = 1.0f;
    float m_fMaxWidth = 0.0f;

private:
    oCGoCpt3dText m_oText;
    oCVec3 m_v3Current{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qCurrent{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fTextWidth = 0.0f;
    oCGameScene* m_pStepScene = nullptr;
};
