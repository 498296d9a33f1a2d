#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCHmInputLayerSelector;
class oIHmInputLayer;
class oIHmLayerOwner;

// The selectors of one holder (a generator, a layer effector), with the
// height map they read and the holder itself. The height map walks these
// lists to find who reads a layer.
struct oSHmSelectorList
{
    oCTVector<oCHmInputLayerSelector*> m_vpSelectors;
    oIHmLayerOwner* m_pOwner = nullptr;
    oISerializable* m_pHolder = nullptr;

    // Empties the list and takes the owner and holder.
    void Reset(oIHmLayerOwner* a_pOwner, oISerializable* a_pHolder)
    {
        m_vpSelectors.Clear();
        m_pOwner = a_pOwner;
        m_pHolder = a_pHolder;
    }
};

// "Layer selector" (0x11004D80, version 1.0): names one input layer of its
// holder's height map by index (0xFFFFFFFF: none), a channel of it, and the
// layer class it requires. Stored form: UInt32 layer index, UInt32 channel.
class oCHmInputLayerSelector : public oISerializable
{
    oMETA_CLASS_DECLARE(oCHmInputLayerSelector);

public:
    static constexpr std::uint32_t ClassId = 0x11004D80;
    static constexpr std::uint16_t VersionMinor = 0;
    static constexpr std::uint32_t None = 0xFFFFFFFF;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHmInputLayerSelector() = default;
    // A copy names the same layer and channel; it belongs to no list.
    oCHmInputLayerSelector(const oCHmInputLayerSelector& a_rOther)
        : oISerializable(a_rOther), m_uLayer(a_rOther.m_uLayer), m_uChannel(a_rOther.m_uChannel)
    {
    }
    oCHmInputLayerSelector& operator=(const oCHmInputLayerSelector& a_rOther)
    {
        m_uLayer = a_rOther.m_uLayer;
        m_uChannel = a_rOther.m_uChannel;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;

    // The selected layer when the index is below the owner's layer count and
    // the layer there is of the required class (any class when none is
    // required); null otherwise.
    oIHmInputLayer* GetLayer() const;
    // Remembers the list, appends itself, takes the list's owner and the
    // required class.
    void AttachToList(oSHmSelectorList& a_rList, oIMetaClass* a_pRequired);
    // "-" for none, "*** Index n invalid ***" past the layer count,
    // "*** Index n is not of type 'label' ***" for a layer of another class,
    // else the layer's name of the selected channel.
    oCString GetDisplayText() const;

    oIHmLayerOwner* GetOwner() const { return m_pOwner; }
    oIMetaClass* GetRequiredClass() const { return m_pRequired; }

    std::uint32_t m_uLayer = None;
    std::uint32_t m_uChannel = 0;

private:
    oSHmSelectorList* m_pList = nullptr;
    oIHmLayerOwner* m_pOwner = nullptr;
    oIMetaClass* m_pRequired = nullptr;
};
