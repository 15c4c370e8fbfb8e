#pragma once

#include "qor/base/string_table.h"
#include "vorn/client/screens/user_interface.h"

namespace Vorn {

/// The week's best players, which it asks the master server for on every visit. Any key leaves it.
class HighScoresUserInterface : public UserInterface
{
public:
    /// One table. Its lists are of one length, and have the best player first.
    struct ScoreGroup
    {
        std::string title;
        Vector<std::string> names;
        Vector<std::string> scores;
    };

    using UserInterface::UserInterface;

    /// The names and the scores are shared out evenly among the titles, in order. What is left over is dropped.
    void setHighScores(const Vector<StringTableEntry>& titles, const Vector<std::string>& names,
                       const Vector<std::string>& scores);
    /// Empty until the master has answered this visit's request.
    const Vector<ScoreGroup>& getScoreGroups() const { return mScoreGroups; }

    void render() override;
    void onActivate() override;
    void onReactivate() override { quit(); }
    bool onKeyDown(InputCode code) override;

private:
    void quit() const;
    void renderScores() const;
    void renderWaitingForScores() const;

    Vector<ScoreGroup> mScoreGroups;
};

}  // namespace Vorn
