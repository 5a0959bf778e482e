#pragma once

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QTimer>
#include <functional>

class QWidget;

namespace parvel::test {

// Answers modal windows the way a user would: each queued answer waits for the next modal
// window to show, lets the test look at it, then presses the named button (or closes the
// window when the name is empty). The real dialogs run; nothing is stubbed.
class ModalDriver : public QObject
{
    Q_OBJECT

public:
    using Inspect = std::function<void(QWidget* window)>;

    ModalDriver();
    ~ModalDriver() override;

    // Press `button` (objectName) of the next modal window; empty = close it with its close box.
    ModalDriver& answer(const QString& button, Inspect inspect = {});
    // Shorthands for the message window.
    ModalDriver& confirmTip() { return answer(QStringLiteral("QD")); }
    ModalDriver& cancelTip() { return answer(QStringLiteral("TC")); }
    ModalDriver& closeTip() { return answer(QString()); }

    bool allAnswered() const { return m_pending.isEmpty() && !m_pressPending; }
    // Texts of the message windows answered so far, in order.
    QStringList tipTexts() const { return m_tipTexts; }
    QStringList tipKinds() const { return m_tipKinds; }
    // objectNames of all modal windows answered so far.
    QStringList windows() const { return m_windows; }

private:
    struct Answer
    {
        QString button;
        Inspect inspect;
    };
    void poll();
    void press(const QPointer<QWidget>& target, const QString& button, int tries);

    QTimer m_timer;
    QQueue<Answer> m_pending;
    bool m_pressPending = false;
    QStringList m_tipTexts;
    QStringList m_tipKinds;
    QStringList m_windows;
};

} // namespace parvel::test
