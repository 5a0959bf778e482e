#pragma once

#include "common/app_home.h"

#include <QString>
#include <memory>

namespace parvel {

class Database;
class DataModule;

// What a batch command works with: the home, its databases (opened on first use, created and
// seeded when the home has none, as the program does), and the message channels.
class BatchContext
{
public:
    explicit BatchContext(AppHome home);
    ~BatchContext();

    const AppHome& home() const { return m_home; }
    // The main database; nullptr after writing the reason to stderr.
    Database* mainDatabase();

    // Who the log rows of this run name: "批处理:" and the system user ("批处理:alice").
    static QString operatorName();

    // A line on stderr (messages, warnings, progress).
    void message(const QString& line) const;

    // Progress lines "<what>：n/N（p%）", at most one per whole percent: start() with the total,
    // then step() after each piece of work.
    class Progress
    {
    public:
        Progress(const BatchContext& context, const QString& what, int total, bool shown)
            : m_context(context), m_what(what), m_total(total), m_shown(shown)
        {
        }
        void step(int done);

    private:
        const BatchContext& m_context;
        QString m_what;
        int m_total = 0;
        bool m_shown = false;
        int m_reported = -1;
    };

private:
    AppHome m_home;
    std::unique_ptr<DataModule> m_data;
};

} // namespace parvel
