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

private:
    AppHome m_home;
    std::unique_ptr<DataModule> m_data;
};

} // namespace parvel
