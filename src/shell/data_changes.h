#pragma once

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

namespace parvel {

class Database;

// Tells open windows that stored data changed, so that they show it without being reopened: a
// store announces each change it made, a window connects to the topic it shows and lists again.
// Announcements name the database connection they concern and reach the windows once control
// is back in the event loop, after the change's transaction has ended; several announcements of
// one topic before then arrive as one.
class DataChanges : public QObject
{
    Q_OBJECT

public:
    enum class Topic { Templates, Contacts };
    Q_ENUM(Topic)

    // The one notifier of the process.
    static DataChanges& instance();
    static void announce(Topic topic, const Database& db);
    // Runs `action` whenever `topic` changes in `db`, for as long as `receiver` lives.
    static void follow(QObject* receiver, Topic topic, const Database& db,
                       const std::function<void()>& action);

signals:
    void changed(parvel::DataChanges::Topic topic, const QString& connectionName);

private:
    DataChanges() = default;
    void post(Topic topic, const QString& connectionName);

    // Stores may write from a worker thread; the windows hear of it on the program's thread.
    QMutex m_mutex;
    QSet<QPair<int, QString>> m_pending;
};

} // namespace parvel
