#pragma once

#include <cstdint>

class oISerializable;

// The class check of one object being loaded: the object's class chain (its
// meta class, then each base) is offered one class at a time and compared
// with the stored chain. A stored class is compatible when its major equals
// the registered major and its minor is not above the registered minor.
class oIClassInfoHarvester
{
public:
    virtual ~oIClassInfoHarvester() = default;
    // One class of the object's chain; false refuses the object.
    virtual bool HarvestClass(const char* a_szName, std::uint32_t a_uId, std::uint32_t a_uMajor,
                              std::uint32_t a_uMinor) = 0;
};

// Offers the object's meta class and then each base to the harvester with
// its name, id and registered version; stops with false at the first false.
bool oHarvestClassChain(oISerializable* a_pObject, oIClassInfoHarvester& a_rHarvester);

// Whether data stored with a_uStoredMajor.a_uStoredMinor can be read by the
// registered version a_uMajor.a_uMinor: same major, stored minor not above.
inline bool oIsStoredVersionReadable(std::uint32_t a_uMajor, std::uint32_t a_uMinor, std::uint32_t a_uStoredMajor,
                                     std::uint32_t a_uStoredMinor)
{
    return a_uMajor == a_uStoredMajor && a_uMinor >= a_uStoredMinor;
}
