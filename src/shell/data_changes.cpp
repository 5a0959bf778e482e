/*
 * Process-wide change notifier. announce queues a (topic, connection name) event to the notifier's
 * thread, and follow connects a receiver-scoped lambda that runs only when both the topic and the
 * connection name match. m_pending, guarded by the mutex, drops repeat announcements until the
 * queued one has run.
 */
#include "shell/data_changes.h"

#include "db/database.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>

namespace parvel {

DataChanges& DataChanges::instance()
{
    // Created on first use and never deleted. It is moved to the application's thread so queued
    // emits run there; if no application object exists yet, it stays on the calling thread.
    static DataChanges* notifier = [] {
        auto* made = new DataChanges;
        if (QCoreApplication::instance())
            made->moveToThread(QCoreApplication::instance()->thread());
        return made;
    }();
    return *notifier;
}

void DataChanges::announce(Topic topic, const Database& db)
{
    instance().post(topic, db.connectionName());
}

void DataChanges::follow(QObject* receiver, Topic topic, const Database& db,
                         const std::function<void()>& action)
{
    const QString connectionName = db.connectionName();
    // Using receiver as the context ends the connection when receiver is destroyed, and the lambda
    // runs in receiver's thread.
    connect(&instance(), &DataChanges::changed, receiver,
            [topic, connectionName, action](Topic changedTopic, const QString& changedConnection) {
                if (changedTopic == topic && changedConnection == connectionName)
                    action();
            });
}

void DataChanges::post(Topic topic, const QString& connectionName)
{
    const QPair<int, QString> key(int(topic), connectionName);
    {
        const QMutexLocker lock(&m_mutex);
        // A key already queued is merged into the pending event. Without an application there is
        // no event loop, so nothing is posted.
        if (m_pending.contains(key) || !QCoreApplication::instance())
            return;
        m_pending.insert(key);
    }
    QMetaObject::invokeMethod(
        this,
        [this, key, topic, connectionName] {
            {
                const QMutexLocker lock(&m_mutex);
                // The key is removed before emitting, so an announcement made by a handler queues
                // a fresh event.
                m_pending.remove(key);
            }
            emit changed(topic, connectionName);
        },
        Qt::QueuedConnection);
}

} // namespace parvel
