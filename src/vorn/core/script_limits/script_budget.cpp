/*
 * Keeps the accounts by which scripts divide one memory limit and their room in the log. The
 * ledger sums what is set aside: the whole share of an open account, but only the bytes still in
 * use of a closed one. A budget opens an account when it is made and closes it when it is
 * destroyed; it holds the ledger weakly, so its calls do nothing once the ledger is gone. A log
 * line is either admitted or counted into a gap, which ends at a later line, at a tick or when the
 * account closes.
 */
#include "vorn/core/script_limits/script_budget.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Vorn {

ScriptBudget::Ledger::Ledger(std::size_t limit) : mLimit(limit), mEntries(1)
{
    Entry& host = mEntries[HostAccount];
    host.share = HostShare;
    host.isOpen = true;
    mSetAside = HostShare;
}

void ScriptBudget::Ledger::noteCollection()
{
    // `meritsCollection` measures growth from this mark: with a share of 2 MiB, an account must
    // use over 1.5 MiB and have grown by over 256 KiB since.
    for (Entry& entry : mEntries)
        entry.usedAfterCollection = entry.used;
}

ScriptBudget::LogAdmission ScriptBudget::Ledger::admitLogLine(Account account, std::size_t bytes,
                                                              LogAllowance::Clock::time_point now)
{
    Entry& entry = mEntries[account];
    const std::size_t counted = std::min(bytes + 1, LongestLogLine);
    // Both are refilled before either is asked, so that a line left out by one takes nothing of the other.
    const bool scriptAllows = entry.log.allows(counted, now);
    const bool allAllow = mAllScriptsLog.allows(counted, now);

    LogAdmission admission;
    if (entry.logGap) {
        // Lines left out take nothing, so the allowance refills during the gap: from empty, 1 MiB
        // at 4 KiB a second takes 256 s. The line that ends the gap goes on to be written below.
        if (!entry.log.isFull() || !allAllow) {
            ++entry.logGap->lines;
            entry.logGap->bytes += counted;
            entry.logGap->quietMs = 0;
            return admission;
        }
        admission.endedGap = std::exchange(entry.logGap, std::nullopt);
        --mLogGaps;
    }
    if (!scriptAllows || !allAllow) {
        // The place is not known here; `placeLogGap` fills it in, with the type, while the gap is
        // under way.
        entry.logGap = LogGap{
            .lines = 1, .bytes = counted, .since = now, .where = {}, .type = Qor::LogConsoleMessage, .quietMs = 0};
        ++mLogGaps;
        admission.beginsGap = true;
        return admission;
    }

    entry.log.take(counted);
    mAllScriptsLog.take(counted);
    admission.isWritten = true;
    return admission;
}

void ScriptBudget::Ledger::placeLogGap(Account account, std::string where, Qor::LogType type)
{
    if (std::optional<LogGap>& gap = mEntries[account].logGap) {
        gap->where = std::move(where);
        gap->type = type;
    }
}

void ScriptBudget::Ledger::sayEndedLogGaps(U32 elapsedMs, LogAllowance::Clock::time_point now)
{
    // The count of gaps under way spares a pass over all entries at each tick, so each place that
    // starts or ends a gap must keep it in step.
    if (mLogGaps == 0)
        return;
    for (std::size_t account = 0; account < mEntries.size(); ++account) {
        Entry& entry = mEntries[account];
        if (!entry.logGap)
            continue;
        entry.logGap->quietMs = std::min(entry.logGap->quietMs + elapsedMs, LogGapQuietMs);
        // Asked for no bytes, only to refill both allowances up to `now` before `isFull` reads
        // them.
        entry.log.allows(0, now);
        mAllScriptsLog.allows(0, now);
        // Whole again means that the script's own allowance is, and all scripts' too: while others keep the scripts'
        // shared room spent, a script that prints at each tick has one gap, not one for each line. A line of it that
        // is written ends the gap as well.
        const bool isWholeAgain = entry.log.isFull() && mAllScriptsLog.isFull();
        if (entry.logGap->quietMs < LogGapQuietMs && !isWholeAgain)
            continue;
        const LogGap gap = *std::exchange(entry.logGap, std::nullopt);
        --mLogGaps;
        sayLogGap(static_cast<Account>(account), gap, now);
    }
}

void ScriptBudget::sayLogGap(Account account, const LogGap& gap, LogAllowance::Clock::time_point now)
{
    const Qor::LogSourceScope source(logSourceOf(account));
    // Whole seconds since the first line left out, rounded down: 1.9 s is logged as 1.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - gap.since).count();
    Qor::logMessage(gap.type, "%sThis script's lines left out over the last %lld s: %zu lines (%zu bytes) [%s]",
                    gap.where.c_str(), static_cast<long long>(seconds), gap.lines, gap.bytes,
                    Qor::getLogTimestamp().c_str());
}

std::optional<ScriptBudget::Account> ScriptBudget::Ledger::open(std::size_t share)
{
    // The first test keeps the subtraction from wrapping, since `setShare` and charges to closed
    // accounts can push the sum past the limit. With 256 MiB and the host's 32 MiB, seven shares
    // of 32 MiB fit and an eighth is refused.
    if (mSetAside > mLimit || share > mLimit - mSetAside)
        return std::nullopt;

    Account account = 0;
    if (!mFree.empty()) {
        account = mFree.back();
        mFree.pop_back();
    } else if (mEntries.size() <= std::numeric_limits<Account>::max()) {
        account = static_cast<Account>(mEntries.size());
        mEntries.emplace_back();
    } else {
        return std::nullopt;
    }

    // A reused number starts from a fresh entry, so the new script inherits neither the log
    // allowance nor the collection mark of the one before.
    Entry opened;
    opened.share = share;
    opened.isOpen = true;
    mEntries[account] = std::move(opened);
    mSetAside += share;
    return account;
}

void ScriptBudget::Ledger::setShare(Account account, std::size_t share)
{
    Entry& entry = mEntries[account];
    if (entry.isOpen)
        mSetAside = mSetAside - entry.share + share;
    entry.share = share;
}

void ScriptBudget::Ledger::close(Account account)
{
    Entry& entry = mEntries[account];
    // A second close must not reach the code below, which would free the number twice and let two
    // scripts share it.
    if (!entry.isOpen || account == HostAccount)
        return;

    entry.isOpen = false;
    // With a share of 2 MiB and 300 KiB still in use, 300 KiB stay set aside; `give` takes them
    // off as they are freed, and frees the number at zero.
    mSetAside = mSetAside - entry.share + entry.used;
    if (entry.logGap) {
        const LogGap gap = *std::exchange(entry.logGap, std::nullopt);
        --mLogGaps;
        sayLogGap(account, gap, LogAllowance::Clock::now());
    }
    if (entry.used == 0)
        mFree.push_back(account);
}

bool ScriptBudget::Ledger::hasOpenScript() const
{
    // Skips the host's entry, which is always open.
    return std::any_of(mEntries.begin() + 1, mEntries.end(), [](const Entry& entry) { return entry.isOpen; });
}

ScriptBudget::ScriptBudget(const std::shared_ptr<Ledger>& ledger, std::size_t share)
{
    // Where the ledger has no room, the weak pointer stays empty and the budget counts as not
    // open.
    if (const std::optional<Account> account = ledger->open(share)) {
        mLedger = ledger;
        mAccount = *account;
    }
}

ScriptBudget::~ScriptBudget()
{
    if (const std::shared_ptr<Ledger> ledger = mLedger.lock())
        ledger->close(mAccount);
}

ScriptBudget::ScriptBudget(ScriptBudget&& other) noexcept
    : mLedger(std::exchange(other.mLedger, {})), mAccount(std::exchange(other.mAccount, HostAccount))
{}

ScriptBudget& ScriptBudget::operator=(ScriptBudget&& other) noexcept
{
    if (this != &other) {
        // The temporary takes over the account held so far and closes it at the end of this block;
        // overwriting the members alone would leave its share set aside.
        ScriptBudget old(std::move(*this));
        mLedger = std::exchange(other.mLedger, {});
        mAccount = std::exchange(other.mAccount, HostAccount);
    }
    return *this;
}

std::size_t ScriptBudget::getShare() const
{
    const std::shared_ptr<Ledger> ledger = mLedger.lock();
    return ledger ? ledger->getShare(mAccount) : 0;
}

std::size_t ScriptBudget::getUsed() const
{
    const std::shared_ptr<Ledger> ledger = mLedger.lock();
    return ledger ? ledger->getUsed(mAccount) : 0;
}

bool ScriptBudget::wouldExceed(std::size_t bytes) const
{
    const std::shared_ptr<Ledger> ledger = mLedger.lock();
    return ledger && !ledger->hasRoom(mAccount, bytes);
}

void ScriptBudget::charge(std::size_t bytes)
{
    if (const std::shared_ptr<Ledger> ledger = mLedger.lock())
        ledger->take(mAccount, bytes);
}

bool ScriptBudget::tryCharge(std::size_t bytes)
{
    // Without a ledger nothing is exceeded, so this charges nothing and still returns true.
    if (wouldExceed(bytes))
        return false;
    charge(bytes);
    return true;
}

void ScriptBudget::refund(std::size_t bytes)
{
    // The bytes must have been charged before: `give` subtracts them from an unsigned count
    // without a check.
    if (const std::shared_ptr<Ledger> ledger = mLedger.lock())
        ledger->give(mAccount, bytes);
}

void ScriptBudget::setShare(std::size_t share)
{
    if (const std::shared_ptr<Ledger> ledger = mLedger.lock())
        ledger->setShare(mAccount, share);
}

}  // namespace Vorn
