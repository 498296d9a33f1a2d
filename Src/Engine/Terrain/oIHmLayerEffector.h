#pragma once

#include "Engine/Terrain/oCHmInputLayerSelector.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oIHmLayerOwner;

// A layer effector (0x119A9753, version 1.1, abstract): data tied to one
// channel of an RGBA layer of its height map, through its selector.
// Stored form: from 1.1 the selector as an embedded object.
class oIHmLayerEffector : public oISerializable
{
    oMETA_CLASS_DECLARE(oIHmLayerEffector);

public:
    static constexpr std::uint32_t ClassId = 0x119A9753;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIHmLayerEffector() = default;
    oIHmLayerEffector(const oIHmLayerEffector& a_rOther) : oISerializable(a_rOther), m_oSelector(a_rOther.m_oSelector) {}
    oIHmLayerEffector& operator=(const oIHmLayerEffector&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Takes the height map and attaches the selector (an RGBA layer
    // required) to the effector's own list.
    virtual void AttachToHeightMap(oIHmLayerOwner* a_pOwner);
    virtual void OnDetach() = 0;
    virtual void OnGameRegister() {}
    virtual void OnGameUnregister() {}

    oIHmLayerOwner* GetHeightMap() const { return m_pOwner; }
    oCHmInputLayerSelector& GetSelector() { return m_oSelector; }
    const oCHmInputLayerSelector& GetSelector() const { return m_oSelector; }
    const oSHmSelectorList& GetSelectorList() const { return m_oSelectors; }
    // The effector's place in its map's list: an effector stays in its map
    // until it is destroyed, so the place ends with it (the map's walks
    // stand guard on it).
    const oCLifeAnchor& GetMapPlace() const { return m_oMapPlace; }

private:
    oIHmLayerOwner* m_pOwner = nullptr;
    oCHmInputLayerSelector m_oSelector;
    oSHmSelectorList m_oSelectors;
    oCLifeAnchor m_oMapPlace;
};

oCONTAINER_OBJECT_POINTER(oIHmLayerEffector);
