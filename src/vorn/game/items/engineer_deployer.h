#pragma once

#include "vorn/core/base/point.h"

#include <string>

namespace Vorn {

class ClientInfo;
class GridDatabase;
class Ship;

/// What the Engineer module builds. The numbers travel in packets and scripts.
enum EngineerBuildObject : U32
{
    EngineeredTurret,
    EngineeredForceField,
    EngineeredTeleporterEntrance,
    EngineeredTeleporterExit,
    EngineeredItemCount,
};

/// One request to build something in front of a ship. A client checks the place so as to refuse at once; the server
/// checks it again and then builds there.
class EngineerDeployer
{
public:
    /// Where the object would go, and for one that mounts on a wall, which way it would face. False without a wall in
    /// reach.
    static bool findDeployPoint(const Ship* ship, U32 objectType, Point& position, Point& normal);
    /// Why the ship cannot build, or nothing.
    static std::string checkResourcesAndEnergy(const Ship* ship);

    /// On failure `getErrorMessage` tells why.
    bool checkDeployLocation(const GridDatabase* database, const Ship* ship, U32 objectType);
    const std::string& getErrorMessage() const { return mErrorMessage; }

    /// Server only, after a successful check. All but a teleporter's exit use up the ship's resource item.
    bool deployEngineeredItem(ClientInfo* clientInfo, U32 objectType);

private:
    std::string findObjection(const GridDatabase* database, const Ship* ship, U32 objectType);
    bool objectFits(const GridDatabase* database, const Ship* ship, U32 objectType) const;

    Point mDeployPosition;
    Point mDeployNormal;
    std::string mErrorMessage;
};

}  // namespace Vorn
