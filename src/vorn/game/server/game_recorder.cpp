#include "vorn/game/server/game_recorder.h"

#include "qor/base/log.h"
#include "qor/stream/bit_stream.h"
#include "vorn/core/base/file_utils.h"
#include "vorn/core/base/string_utils.h"
#include "vorn/core/catalog/version.h"
#include "vorn/core/config/game_settings.h"
#include "vorn/game/rules/game_type.h"
#include "vorn/game/server/recording_format.h"
#include "vorn/game/server/server_game.h"
#include "vorn/game/world/qb_object.h"

namespace Vorn {
namespace {

/// While nothing happens a record still follows this often, well before its elapsed time could overflow.
constexpr U32 QuietRecordIntervalMs = 824;

/// Left free at the end of a record, for the marks that close its sections.
constexpr U32 RecordSlackBytes = 8;

S32 findHighestFileNumber(const std::string& folder)
{
    Vector<std::string> names;
    getFilesFromFolder(folder, names);

    S32 highest = 0;
    for (const std::string& name : names)
        if (const S64 number = stringToS64(name); number > highest && number < S32Max)
            highest = static_cast<S32>(number);
    return highest;
}

}  // namespace

std::string makeRecordingFileName(const std::string& folder, const std::string& levelName,
                                  const std::string& serverName)
{
    ensureFolderExists(folder);

    const std::string number = intToString(findHighestFileNumber(folder) + 1);
    const std::string name = toSafeFilename(levelName.empty() ? serverName : levelName);
    return name.empty() ? number : number + "_" + name;
}

GameRecorderServer::GameRecorderServer(ServerGame* game)
{
    const GameSettings& settings = *game->getSettings();
    const std::string& folder = settings.getFolderManager()->recordDir;

    mFullShipUpdates = true;
    mFileName = makeRecordingFileName(folder, game->getGameType()->getLevelName(), settings.getHostName()) + "." +
                getGameRecordingExtension();
    mPath = joinDir(folder, mFileName);
    mFile.reset(std::fopen(mPath.c_str(), "wbe"));
    if (!mFile) {
        stopAfterError();
        return;
    }

    startGhosting();
    scopeAllObjects(*game);
    s2cSetServerName(settings.getHostName());

    const auto header = RecordingHeader{GameProtocolVersion, getGhostClassCount(), getEventClassCount(), true}.pack();
    write(header.data(), header.size());
}

GameRecorderServer::~GameRecorderServer()
{
    if (mFile && std::fflush(mFile.get()) != 0)
        stopAfterError();
}

/// Does by itself what a handshake and the peer's answer would.
void GameRecorderServer::startGhosting()
{
    getConnectionParameters().mIsInitiator = false;
    getConnectionParameters().mDebugSizeMarkers = false;
    setEventClassCount(Qor::NetClassRep::getNetClassCount(getNetClassGroup(), Qor::NetClassTypeEvent));
    setGhostClassCount(Qor::NetClassRep::getNetClassCount(getNetClassGroup(), Qor::NetClassTypeObject));
    mMaxEventBits = (RecordHeader::MaxPayloadSize - RecordSlackBytes) * Qor::BitsPerByte;

    setGhostFrom(true);
    setGhostTo(false);
    activateGhosting();
    rpcReadyForNormalGhosts_remote(getGhostingSequence());
    setScopeObject(&mEmptyScope);
}

void GameRecorderServer::scopeAllObjects(const Game& game)
{
    if (game.getGameType())
        objectLocalScopeAlways(game.getGameType());

    for (DatabaseObject* entry : *game.getGameObjDatabase()->findObjects_fast())
        if (auto* object = dynamic_cast<QbObject*>(entry); object && object->isGhostable())
            objectLocalScopeAlways(object);
}

void GameRecorderServer::idle(U32 timeDelta)
{
    if (!mFile)
        return;

    // The network hands out this tick's changes only later, so they would be recorded a tick after their events.
    Qor::NetObject::collapseDirtyList();

    mTimeSinceLastRecord += timeDelta;
    if (!GhostConnection::isDataToTransmit() && mTimeSinceLastRecord < QuietRecordIntervalMs)
        return;

    RecordBuffer record;
    BitStream payload(record.getPayload().data(), U32(record.getPayload().size()));
    writeRecordedPacket(&payload);
    payload.zeroToByteBoundary();

    // Time that does not fit is carried over to the next record.
    const RecordHeader header{payload.getBytePosition(), std::min(mTimeSinceLastRecord, RecordHeader::MaxElapsedTime)};
    mTimeSinceLastRecord -= header.elapsedTime;

    const std::span<const U8> bytes = record.frame(header);
    write(bytes.data(), bytes.size());
}

void GameRecorderServer::write(const U8* bytes, size_t count)
{
    if (std::fwrite(bytes, 1, count, mFile.get()) != count)
        stopAfterError();
}

void GameRecorderServer::stopAfterError()
{
    Qor::logMessage(Qor::LogError, "Could not write the recording %s; the rest of this level is not recorded",
                    mPath.c_str());
    mFile.reset();

    // Nothing is to pile up for packets that will never be written.
    setGhostFrom(false);
    setEventClassCount(0);
}

}  // namespace Vorn
