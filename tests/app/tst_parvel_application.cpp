#include "app/ui/parvel_application.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace parvel;

class TestParvelApplication : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsSpeakChinese();
};

// The open and save dialogs are Qt's own: their buttons and labels come from Qt's translations.
void TestParvelApplication::qtDialogsSpeakChinese()
{
    ParvelApplication::applyConventions();
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));

    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList buttons;
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
        buttons << button->text();
    QVERIFY2(buttons.contains("取消"), qPrintable(buttons.join('|')));
    QVERIFY2(!buttons.contains("Cancel") && !buttons.contains("&Cancel"), qPrintable(buttons.join('|')));
    QVERIFY(!dialog.findChild<QLabel*>("lookInLabel")->text().contains("Look in"));
    // A second start-up finds them installed.
    QVERIFY(ParvelApplication::installQtTranslations());
}

QTEST_MAIN(TestParvelApplication)
#include "tst_parvel_application.moc"
