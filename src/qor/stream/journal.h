#pragma once

// Records a run of the program and plays it back: the calls of declared entry points with their arguments and,
// while such a call runs, all that the clocks and sockets answered it.
//
// The file is a U32 that counts its valid bits, followed by those entries as one bit stream.

#include "qor/stream/bit_stream.h"

#include <cstdio>
#include <memory>

namespace Qor {

class Functor;

/// Declares an entry point. Every one must exist before a journal is recorded or loaded, for its number on file
/// depends on the names of the others.
class JournalEntryRecord
{
public:
    /// The functor receives the recorded arguments during playback and is dispatched on the journal.
    JournalEntryRecord(const char* name, std::unique_ptr<Functor> functor);
    virtual ~JournalEntryRecord();

    const char* getName() const { return mName; }
    Functor& getFunctor() const { return *mFunctor; }

private:
    const char* mName;
    std::unique_ptr<Functor> mFunctor;
};

/// Names one kind of journaled call. Tokens are static objects.
class JournalBlockTypeToken
{
public:
    static constexpr S32 Unnumbered = -1;

    explicit JournalBlockTypeToken(const char* name);
    JournalBlockTypeToken(const JournalBlockTypeToken&) = delete;
    JournalBlockTypeToken& operator=(const JournalBlockTypeToken&) = delete;

private:
    friend class Journal;

    const char* mName;
    mutable S32 mNumber = Unnumbered;
    const JournalBlockTypeToken* mNext;
};

/// The scope in which one journaled call writes or reads its result.
class JournalBlock
{
public:
    enum Direction
    {
        Reading,
        Writing
    };

    JournalBlock(const JournalBlockTypeToken& token, Direction direction);
    ~JournalBlock();
    JournalBlock(const JournalBlock&) = delete;
    JournalBlock& operator=(const JournalBlock&) = delete;

    BitStream& stream() const;

private:
    bool mIsWriting;
};

/// The one journal of the process. A subclass holds the entry points as its methods.
class Journal : public Object
{
public:
    enum class Mode
    {
        Inactive,
        Recording,
        Playback
    };

    Journal();
    ~Journal() override;

    /// Each fails, changing nothing, when the file cannot be used.
    bool record(const char* path);
    bool load(const char* path);

    /// Runs the call as the entry point of that name. During playback it does nothing: calls come from the file.
    void callEntry(const char* name, Functor* call);

    /// Plays the next recorded entry. Playback ends at the end of the file and at the first fault in it.
    void processNextEntry();

    /// Makes playback break into the debugger from that block on; 0 turns it off.
    void setBreakBlock(U32 blockCount) { mBreakBlock = blockCount; }

    static Mode getMode();

    /// Whether a journaled call on this thread must record its result, or take it from the journal.
    static bool isRecordingEntry();
    static bool isReplayingEntry();

    /// Numbers the tokens by name on its first call; those made later stay unnumbered.
    static S32 getBlockTypeNumber(const JournalBlockTypeToken& token);
    static const char* getBlockTypeName(S32 number);

private:
    friend class JournalBlock;

    struct FileCloser
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    using File = std::unique_ptr<std::FILE, FileCloser>;

    void beginBlock(S32 blockType, bool writing);
    void endBlock(bool writing);
    void runEntry(Functor& call);
    void writeToFile(U32 offset, const void* data, U32 size);
    void syncWriteStream();
    bool checkReadPosition();
    void stopPlayback(const char* fault);

    Mode mMode = Mode::Inactive;
    File mJournalFile;
    BitStream mWriteStream;  ///< What is recorded and not yet complete in the file.
    U32 mWritePosition = 0;  ///< The file offset of the write stream's first byte.
    BitStream mReadStream;
    U32 mReadBlockCount = 0;
    U32 mBreakBlock = 0;
};

}  // namespace Qor
