#pragma once

#include "qor/base/object.h"
#include "vorn/core/base/point.h"

namespace Vorn {

class GridDatabase;
class MountableItem;

/// The side of an object that a ship's Engineer module can build. It holds the resource item that was spent on it,
/// which is out of the world until it is released, and goes with its holder otherwise.
class Engineerable
{
public:
    Engineerable() = default;
    /// The resource item stays with the original.
    Engineerable(const Engineerable& other) : mEngineered(other.mEngineered) {}
    Engineerable& operator=(const Engineerable&) = delete;
    virtual ~Engineerable();

    /// Sets the object's extent.
    virtual void computeExtent() = 0;
    /// The object has just been built.
    virtual void onDeployed() = 0;

    /// Only engineered objects can be destroyed.
    bool isEngineered() const { return mEngineered; }
    void setEngineered(bool engineered);

    /// Server only. Takes the item out of the world.
    void setResource(MountableItem* resource);
    /// Server only. Puts the item back at rest, if one is held.
    void releaseResource(const Point& pos, GridDatabase* database);

protected:
    virtual void onEngineeredChanged() {}

    bool mEngineered = false;

private:
    SafePtr<MountableItem> mResource;
};

}  // namespace Vorn
