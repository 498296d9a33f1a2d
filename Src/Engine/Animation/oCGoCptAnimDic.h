#pragma once

#include "Engine/Animation/oCAnimDictionnary.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

// A component that carries an animation dictionary as data (class
// 0x2D2F952, "Anim Dictionnary component"). Stored form: the component's
// part, then the dictionary as an embedded object.
class oCGoCptAnimDic : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCptAnimDic);

public:
    static constexpr std::uint32_t ClassId = 0x2D2F952;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCptAnimDic() = default;
    oCGoCptAnimDic(const oCGoCptAnimDic&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Appends a default entry whose name (the text after its reference) is
    // the text.
    void AddEntry(const oCString& a_rsText);

    oCAnimDictionnary m_oAnimDic;
};
