#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>
#include <memory>

class oCGraphic3dObject;
class oCMatrix3dGraphNode;

// One line of text drawn in the 3D scene (class 105202886, version 1.4, no
// label of its own): a mesh of glyph quads written by its font (the default
// font without one) in its colour, drawn with its material (without one a
// blended material on "u_DiffuseVxColor" with the font's page as
// "u_diffuse"), under a matrix node of its own below the scene's root.
//
// The displayed text is the localised sentence when it names a table and an
// index, else the plain text. The text is built at registration (nothing for
// an empty text) and again when the sentence changes (a language change) or a
// new plain text is set. The owner places it with SetTransform: the mesh is
// scaled by m_fSize / 100 and centred across and down on the given point.
class oCGoCpt3dText : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCpt3dText);

public:
    static constexpr std::uint32_t ClassId = 105202886;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCpt3dText();
    oCGoCpt3dText(const oCGoCpt3dText&) = delete;
    oCGoCpt3dText& operator=(const oCGoCpt3dText&) = delete;
    ~oCGoCpt3dText() override;

    // Every stored minor. Minors 3 and older load their font at once and
    // read the size in the older unit: stored x 100 / the font's pixel size
    // (nothing converted for a font of pixel size 0).
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    // At level 0, "Text {0} error : {1}" for a sentence that fails its check
    // ({0}: the table's path, then ":" and the identifier when there is one),
    // naming the owner.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;

    // Stores the text; a built text is built again.
    void SetText(const oCString& a_rsText);
    void SetSize(float a_fSize)
    {
        if (a_fSize != m_fSize)
            m_fSize = a_fSize;
    }
    float GetSize() const { return m_fSize; }
    // Places the built text by the rows and translation of a_rm4: the rows
    // scaled by m_fSize / 100, the translation moved so that the text's box
    // is centred across and down on it, then moved by m_v3Offset. Nothing
    // while not built.
    void SetTransform(const oCMatrix4& a_rm4);
    // The built text's box in the node's matrix; otherwise the box from
    // -0.25 to +0.25 around the owner's world position.
    void GetBounds(oCBox3& a_rOut) const;

    // The sentence's text when it names a table and an index, else m_sText.
    oSStringRef GetDisplayedText() const;
    // The font the text is written with: the loaded one, else the default
    // font (null when neither exists).
    oCFont* GetFont() const;
    // The displayed text's width at size 1 with the font (0 without font).
    float MeasureTextWidth() const;
    // The pixel size the old size unit was relative to (the font's line
    // height; 0 without font).
    static float GetFontPixelSize(const oCFont* a_pFont);

    bool IsBuilt() const { return m_bBuilt; }
    void SetNodeVisible(bool a_bVisible);
    // Null once another deleted it (a listener, the end of the scene's graph).
    oCMatrix3dGraphNode* GetNode() const { return m_oNode.Get(); }
    const oSTriangleMesh* GetTextMesh() const;
    oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }
    std::uint32_t GetBuildCount() const { return m_uBuilds; }

    // Stored.
    oCString m_sText;
    float m_fSize = 1.0f;
    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    oCTResourceRef<oCFont> m_rFont;
    oCTResourceRef<oCMaterial> m_rMaterial;
    oCLocalSentence m_oSentence;
    oCVec3 m_v3Offset{0.0f, 0.0f, 0.0f};

private:
    void BuildText();
    void ReleaseText();
    static void OnSentenceChanged(void* a_pUser, oCLocalSentence& a_rSentence);

    bool m_bRegistered = false;
    bool m_bBuilt = false;
    bool m_bNodeVisible = true;
    std::uint32_t m_uBuilds = 0;
    oCTResourcePtr<oCMaterial> m_pMaterial;
    oCTResourcePtr<oCMeshBuffer> m_pBuffer;
    oCTResourcePtr<oCMesh> m_pMesh;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    // Owned, but they hang in the scene's graph, whose end or listeners may
    // delete them: held by refs, deleted only while they stand.
    oCTGraphNodeRef<oCGraphic3dObject> m_oObject;
    oCTGraphNodeRef<oCMatrix3dGraphNode> m_oNode;
    mutable oCTResourcePtr<oIResource> m_pDefaultFont;
};
