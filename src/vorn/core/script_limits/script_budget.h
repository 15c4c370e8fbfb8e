#pragma once

// What a script may take of its host. Scripts arrive with levels from other players, and all of them run in the one
// interpreter, so each has a share of its own: what one script holds can never make another's allocation fail.
//
// All that the scripts of a process may hold together is the interpreter's memory limit, 256 MiB unless set
// otherwise. Out of it the game keeps a share for its own calls into the scripts, such as the timer's, and each
// script sets its share aside when it starts: a robot 2 MiB, a level generator, an editor plugin or the console 32 MiB.
// A script that finds no room for its share does not start. So with 32 robots, five generators still fit.
//
// Charged to a script is every block of the interpreter that its code allocates or grows, its garbage until the
// collector frees it, whoever runs then, and what the game holds on its behalf: the objects that it makes, the walls,
// items and teleporters that it adds to the game, and what the game makes when it asks. Each is refunded when it
// goes. An allocation past the share is refused with the interpreter's memory error, which stops the script with
// "Script used too much memory and was stopped" unless it catches the error.
//
// A script's lines in the log take the server's disk, and nothing else takes them back while it runs: each script
// may write a burst of 1 MiB to the log and then 4 KiB a second, and all scripts together 4 MiB and then 16 KiB a
// second. Lines past that are left out.
//
// When a script ends, its share returns to the pool; what others still reach of its blocks (a text that they share,
// say) stays counted against the pool until it is freed. The process's memory for scripts is thus at most the limit,
// plus the game's own start-up of the interpreter (about 1 MiB) and two bytes for each block, the tag of its script.

#include "qor/base/log.h"
#include "qor/base/log_allowance.h"
#include "vorn/core/base/types.h"
#include "vorn/core/script_limits/script_type.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vorn {

/// One script's share, open for as long as the budget lives. A budget that has none (made by default, or after the
/// interpreter closed) charges nothing and refuses nothing.
class ScriptBudget
{
public:
    static constexpr std::size_t RobotShare = std::size_t{2} << 20;
    static constexpr std::size_t GeneratorShare = std::size_t{32} << 20;
    /// What the game's own calls into the scripts may hold, besides what the interpreter holds between calls.
    static constexpr std::size_t HostShare = std::size_t{32} << 20;

    /// The number of a script's account, as each block of the interpreter is tagged with it. 0 is the game's.
    using Account = U16;
    static constexpr Account HostAccount = 0;

    using LogAllowance = Qor::LogAllowance;

    /// Whom the log counts a line of the script of that account against; the game's own work keeps the source that
    /// it has.
    static Qor::LogSource logSourceOf(Account account)
    {
        return account == HostAccount ? Qor::getLogSource() : Qor::LogSource{Qor::LogSource::Of::Script, account};
    }

    /// What the log keeps of one line, which is all that a line counts for, with its line end.
    static constexpr std::size_t LongestLogLine = 8192;
    static constexpr std::size_t LogBurst = std::size_t{1} << 20;
    static constexpr std::size_t LogBytesPerSecond = std::size_t{4} << 10;
    static constexpr std::size_t AllScriptsLogBurst = std::size_t{4} << 20;
    static constexpr std::size_t AllScriptsLogBytesPerSecond = std::size_t{16} << 10;
    /// A gap is said once the script has left out no line for this long of the game's time, or has its allowance back.
    static constexpr U32 LogGapQuietMs = 1000;

    /// What the script's lines left out since a time came to; the count of bytes is what each counted. The place in the
    /// script where it began and the type of its lines say it again where it ends.
    struct LogGap
    {
        std::size_t lines = 0;
        std::size_t bytes = 0;
        LogAllowance::Clock::time_point since;
        std::string where;
        Qor::LogType type = Qor::LogConsoleMessage;
        /// The game's time since its last line left out.
        U32 quietMs = 0;
    };

    /// Logs what the gap left out, as a line of the account's script.
    static void sayLogGap(Account account, const LogGap& gap, LogAllowance::Clock::time_point now);

    /// What becomes of a line that a script logs. Once a line is left out, the script's lines are left out until its
    /// allowance is whole again; the gap is said where it begins, and where it ends with what it left out.
    struct LogAdmission
    {
        bool isWritten = false;
        bool beginsGap = false;
        std::optional<LogGap> endedGap;
    };

    /// The accounts of one interpreter. The allocator reads and writes them for every block, so they are plain.
    class Ledger
    {
    public:
        explicit Ledger(std::size_t limit);

        void setLimit(std::size_t limit) { mLimit = limit; }
        /// The share that a script of this kind opens; a robot's, or every other kind's.
        std::size_t getShareFor(ScriptType type) const { return type == ScriptType::Robot ? mRobotShare : mOtherShare; }
        /// Shares already open keep their size.
        void setShareFor(ScriptType type, std::size_t share)
        {
            (type == ScriptType::Robot ? mRobotShare : mOtherShare) = share;
        }
        /// Gives an open account another share, which the limit need not have room for.
        void setShare(Account account, std::size_t share);
        std::size_t getLimit() const { return mLimit; }
        /// What the open shares and the ended scripts' remains take of the limit.
        std::size_t getSetAside() const { return mSetAside; }

        /// Whether the account can take that much more.
        bool hasRoom(Account account, std::size_t bytes) const
        {
            const Entry& entry = mEntries[account];
            return entry.used <= entry.share && bytes <= entry.share - entry.used;
        }
        void take(Account account, std::size_t bytes)
        {
            Entry& entry = mEntries[account];
            if (!entry.isOpen) {
                // A closed account that had nothing left was free for another script, and is not now.
                if (entry.used == 0)
                    std::erase(mFree, account);
                mSetAside += bytes;
            }
            entry.used += bytes;
        }
        void give(Account account, std::size_t bytes)
        {
            Entry& entry = mEntries[account];
            entry.used -= bytes;
            if (!entry.isOpen) {
                mSetAside -= bytes;
                if (entry.used == 0)
                    mFree.push_back(account);
            }
        }
        std::size_t getUsed(Account account) const { return mEntries[account].used; }
        std::size_t getShare(Account account) const { return mEntries[account].share; }

        /// Whether the account has taken much since the last collection, and little of its share is left: what the
        /// collector finds then may be all that it needs.
        bool meritsCollection(Account account) const
        {
            const Entry& entry = mEntries[account];
            const std::size_t quarter = entry.share / 4;
            return entry.used > entry.share - quarter && entry.used > entry.usedAfterCollection + quarter / 2;
        }
        void noteCollection();

        /// Whether a line of the account's script of that many bytes may be written to the log now; it then counts
        /// against the script's allowance and that of all scripts.
        LogAdmission admitLogLine(Account account, std::size_t bytes, LogAllowance::Clock::time_point now);
        /// Where in the script, and of which type, the gap that its last line began is, to say it again at its end.
        void placeLogGap(Account account, std::string where, Qor::LogType type);
        /// Says the gaps of the scripts that have left out nothing for a while, or have their whole allowance back, so
        /// that a script that stops printing has its gap counted without another line. Called at each tick.
        void sayEndedLogGaps(U32 elapsedMs, LogAllowance::Clock::time_point now);

        /// Opens an account of that share, or gives none when the limit has no room for it.
        std::optional<Account> open(std::size_t share);
        /// The account's share returns to the pool, and the account itself once nothing is charged to it. The gap of
        /// its script's lines, if one is under way, is said.
        void close(Account account);
        /// Whether any script's account is open: some script runs, or may still be called.
        bool hasOpenScript() const;

    private:
        struct Entry
        {
            std::size_t used = 0;
            std::size_t share = 0;
            std::size_t usedAfterCollection = 0;
            bool isOpen = false;
            LogAllowance log{LogBurst, LogBytesPerSecond};
            std::optional<LogGap> logGap;
        };

        std::size_t mLimit;
        std::size_t mRobotShare = RobotShare;
        std::size_t mOtherShare = GeneratorShare;
        std::size_t mSetAside = 0;
        std::vector<Entry> mEntries;
        std::vector<Account> mFree;
        std::size_t mLogGaps = 0;
        LogAllowance mAllScriptsLog{AllScriptsLogBurst, AllScriptsLogBytesPerSecond};
    };

    ScriptBudget() = default;
    /// Opens a share in the ledger; check `isOpen`, since the ledger may have no room.
    ScriptBudget(const std::shared_ptr<Ledger>& ledger, std::size_t share);
    ~ScriptBudget();

    ScriptBudget(ScriptBudget&& other) noexcept;
    ScriptBudget& operator=(ScriptBudget&& other) noexcept;
    ScriptBudget(const ScriptBudget&) = delete;
    ScriptBudget& operator=(const ScriptBudget&) = delete;

    bool isOpen() const { return !mLedger.expired(); }
    /// The game's account once the budget has closed.
    Account getAccount() const { return isOpen() ? mAccount : HostAccount; }
    std::size_t getShare() const;
    std::size_t getUsed() const;

    /// Whether charging that much more would pass the share.
    bool wouldExceed(std::size_t bytes) const;
    /// Charges what the script has already spent, even past its share: its next allocation is then refused.
    void charge(std::size_t bytes);
    /// Charges that much unless it would pass the share, and says whether it did.
    bool tryCharge(std::size_t bytes);
    void refund(std::size_t bytes);
    /// Gives the script another share, which the limit need not have room for.
    void setShare(std::size_t share);

private:
    std::weak_ptr<Ledger> mLedger;
    Account mAccount = HostAccount;
};

}  // namespace Vorn
