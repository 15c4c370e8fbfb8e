/*
 * Writes the calls of entry points to a file while recording, and dispatches them from that file
 * during playback. callEntry puts the number and arguments of an entry on the write stream and
 * then runs it; JournalBlock scopes inside the call append their results. In playback,
 * processNextEntry reads the number and arguments back in the same order, and the dispatched call
 * reads its results through the same kind of scopes. Entry records and block tokens register
 * themselves on construction, and the entry names must be the same at playback as at recording. A
 * thread-local flag marks the thread that runs an entry, and blocks may be opened only there.
 */
#include "qor/stream/journal.h"

#include "qor/base/log.h"
#include "qor/base/platform.h"
#include "qor/base/vector.h"
#include "qor/rpc/functor.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <string_view>
#include <sys/stat.h>

namespace Qor {

namespace {

constexpr U32 HeaderSize = sizeof(U32);
// Bit positions are held in a U32, so 536,870,911 bytes is the largest size whose bit count still
// fits.
constexpr U32 MaxFileSize = U32Max / BitsPerByte;

constinit Journal* gJournal = nullptr;

/// Set while this thread runs an entry point. What other threads do meanwhile is no part of the record.
constinit thread_local bool gInsideEntrypoint = false;

/// Atomic, because a token is made by whichever thread first reads its clock.
constinit std::atomic<const JournalBlockTypeToken*> gFirstToken = nullptr;

/// Sorted by name, descending. The index of a record is its number on file.
Vector<JournalEntryRecord*>& entryRecords()
{
    // Built on first use, so that a static record in another source file can register before the
    // statics here are initialised.
    static Vector<JournalEntryRecord*> records;
    return records;
}

U32 findEntry(std::string_view name)
{
    const auto& records = entryRecords();
    const auto found = std::ranges::find(records, name, &JournalEntryRecord::getName);
    QOR_ASSERT(found != records.end(), "No entry point found!");
    return U32(found - records.begin());
}

/// The size of an open file; 0 for anything but a regular file that a stream can hold.
U32 loadableSize(std::FILE* file)
{
    struct stat status = {};
    const bool isRegular = fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode);
    return isRegular && status.st_size <= MaxFileSize ? U32(status.st_size) : 0;
}

}  // namespace

JournalEntryRecord::JournalEntryRecord(const char* name, std::unique_ptr<Functor> functor)
    : mName(name), mFunctor(std::move(functor))
{
    auto& records = entryRecords();
    // The new record goes before the first one whose name sorts lower: "b" joins "c", "a" at index
    // 1 and moves "a" to 2. Numbers thus follow from the names and not from the order of
    // construction.
    const auto comesLater = [name](const JournalEntryRecord* other) { return std::strcmp(other->mName, name) < 0; };
    records.insert(S32(std::ranges::find_if(records, comesLater) - records.begin()), this);
}

JournalEntryRecord::~JournalEntryRecord()
{
    entryRecords().remove(this);
}

JournalBlockTypeToken::JournalBlockTypeToken(const char* name) : mName(name), mNext(gFirstToken)
{
    // A failed exchange loads the current head into mNext, so the retry links to the newest token
    // and no token is lost.
    while (!gFirstToken.compare_exchange_weak(mNext, this))
        continue;
}

JournalBlock::JournalBlock(const JournalBlockTypeToken& token, Direction direction) : mIsWriting(direction == Writing)
{
    QOR_ASSERT(gInsideEntrypoint, "Journal block outside an entry point.");
    gJournal->beginBlock(Journal::getBlockTypeNumber(token), mIsWriting);
}

JournalBlock::~JournalBlock()
{
    // The direction was fixed at construction, so a block that began by reading also ends that
    // way, even if playback has stopped in between.
    gJournal->endBlock(mIsWriting);
}

BitStream& JournalBlock::stream() const
{
    return mIsWriting ? gJournal->mWriteStream : gJournal->mReadStream;
}

Journal::Journal()
{
    QOR_ASSERT(!gJournal, "Cannot construct more than one Journal instance.");
    gJournal = this;
}

Journal::~Journal()
{
    gJournal = nullptr;
}

Journal::Mode Journal::getMode()
{
    return gJournal ? gJournal->mMode : Mode::Inactive;
}

bool Journal::isRecordingEntry()
{
    return gInsideEntrypoint && getMode() == Mode::Recording;
}

bool Journal::isReplayingEntry()
{
    return gInsideEntrypoint && getMode() == Mode::Playback;
}

bool Journal::record(const char* path)
{
    File file(std::fopen(path, "wb"));
    if (!file)
        return false;

    mJournalFile = std::move(file);
    mWriteStream.reset();
    // The first sync writes the header together with the first entry. Until then the file is
    // empty, and load refuses it.
    mWritePosition = HeaderSize;
    mMode = Mode::Recording;
    return true;
}

bool Journal::load(const char* path)
{
    const File file(std::fopen(path, "rb"));
    const U32 size = file ? loadableSize(file.get()) : 0;

    U32 bitCount = 0;
    // The bit count comes from the file, so it is checked against the real size before any member
    // changes. Bytes beyond the count are accepted, because data reaches the file before the
    // header that covers it.
    if (size < HeaderSize || std::fread(&bitCount, HeaderSize, 1, file.get()) != 1 || bytesForBits(bitCount) > size)
        return false;

    mReadStream.resize(size);
    // The header is loaded again with the rest. Stream positions then equal file offsets, and the
    // bit count, which includes the header's own 32 bits, applies unchanged.
    std::rewind(file.get());
    const std::size_t bytesRead = std::fread(mReadStream.getBuffer(), 1, size, file.get());
    QOR_ASSERT(bytesRead == size, "Failure reading from Bitstream");

    mReadStream.reset();
    mReadStream.setMaxBitSizes(bitCount);
    mReadStream.setBytePosition(HeaderSize);
    mReadBlockCount = 0;
    mJournalFile.reset();
    mMode = Mode::Playback;
    return true;
}

void Journal::callEntry(const char* name, Functor* call)
{
    if (mMode == Mode::Playback)
        return;

    QOR_ASSERT(!gInsideEntrypoint, "Journal entries cannot be reentrant!");
    const U32 index = findEntry(name);
    if (mMode == Mode::Recording) {
        mWriteStream.writeRangedU32(index, 0, entryRecords().size() - 1);
        call->write(&mWriteStream);
        // The entry is on file before it runs, so a call that brings the process down is still
        // part of the journal.
        syncWriteStream();
    }
    runEntry(*call);
}

void Journal::processNextEntry()
{
    if (mMode != Mode::Playback)
        return;
    // A journal that was played completely ends here too, with the same message as a fault.
    if (mReadStream.getBitPosition() >= mReadStream.getMaxReadBitPosition())
        return stopPlayback("checkReadPosition failed: Read past end of journal");

    const auto& records = entryRecords();
    // The number of records sets the range here as it does in callEntry, so a different set of
    // entry points would misread the stream.
    const S32 index = S32(mReadStream.readEnum(records.size()));
    if (!records.isValidIndex(index))
        return stopPlayback("blech!");

    Functor& call = records[index]->getFunctor();
    call.read(&mReadStream);
    // The arguments were read into the functor that the record owns. It is dispatched only if they
    // were all there, so an entry cut short never runs.
    if (checkReadPosition())
        runEntry(call);
}

void Journal::runEntry(Functor& call)
{
    gInsideEntrypoint = true;
    call.dispatch(this);
    gInsideEntrypoint = false;
}

S32 Journal::getBlockTypeNumber(const JournalBlockTypeToken& token)
{
    static bool isNumbered = false;
    if (std::exchange(isNumbered, true))
        return token.mNumber;

    const JournalBlockTypeToken* first = gFirstToken;
    std::set<std::string_view> names;
    for (const auto* each = first; each; each = each->mNext)
        names.insert(each->mName);
    // Numbers start at 1 and follow the sorted, distinct names: tokens "b", "a" and "b" get 2, 1
    // and 2.
    for (const auto* each = first; each; each = each->mNext)
        each->mNumber = S32(std::distance(names.begin(), names.find(each->mName))) + 1;
    return token.mNumber;
}

const char* Journal::getBlockTypeName(S32 number)
{
    // Tokens made after the numbering all hold Unnumbered, so that value names none of them.
    for (const JournalBlockTypeToken* token = gFirstToken; token; token = token->mNext)
        if (token->mNumber == number && number != JournalBlockTypeToken::Unnumbered)
            return token->mName;
    return "INVALID";
}

void Journal::beginBlock(S32 blockType, bool writing)
{
    if (writing)
        return;

    ++mReadBlockCount;
    // Blocks count from 1 since the journal was loaded. With a break block of 3, two pass and the
    // third and all later ones break.
    if (mBreakBlock != 0 && mReadBlockCount >= mBreakBlock) {
        writeDebugOutput(formatToStaticBuffer("Journal block %u: %s\n", mReadBlockCount, getBlockTypeName(blockType)));
        breakToDebugger();
    }
}

void Journal::endBlock(bool writing)
{
    if (writing)
        syncWriteStream();
    else
        checkReadPosition();
}

void Journal::writeToFile(U32 offset, const void* data, U32 size)
{
    std::FILE* file = mJournalFile.get();
    const bool isWritten =
        std::fseek(file, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
    QOR_ASSERT(isWritten, "Write failure");
}

// Appends the pending bits to the file. After a first entry of 13 bits the total is 4 * 8 + 13 =
// 45. One byte is complete, so the next write starts at offset 5, with the other 5 bits already at
// the front of the stream.
void Journal::syncWriteStream()
{
    const U32 pendingBits = mWriteStream.getBitPosition();
    if (pendingBits == 0)
        return;

    // The header follows the data, so that it never promises more than a process that dies has written.
    const U32 totalBits = mWritePosition * BitsPerByte + pendingBits;
    writeToFile(mWritePosition, mWriteStream.getBuffer(), mWriteStream.getBytePosition());
    writeToFile(0, &totalBits, HeaderSize);

    // A partly filled byte stays in the stream, to be written again with the bits that follow.
    const U32 completeBytes = pendingBits / BitsPerByte;
    mWritePosition += completeBytes;
    mWriteStream.setBitPosition(pendingBits % BitsPerByte);
    if (mWriteStream.getBitPosition() > 0)
        mWriteStream.getBuffer()[0] = mWriteStream.getBuffer()[completeBytes];
}

bool Journal::checkReadPosition()
{
    if (!mReadStream.isValid())
        stopPlayback("checkReadPosition failed: Invalid stream read");
    return mReadStream.isValid();
}

// The mode changes at once, even in the middle of an entry, so the journaled calls still to come
// in it are no longer replayed.
void Journal::stopPlayback(const char* fault)
{
    logMessage(LogFatalError, "%s", fault);
    mMode = Mode::Inactive;
}

}  // namespace Qor
