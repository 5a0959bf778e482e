/*
 * Checks that after ParvelApplication::applyConventions the program shows Qt's own widgets in
 * Chinese. The first test reads the buttons and the look-in label of Qt's non-native open dialog.
 * The second test opens the save dialog through chooseFileToSave and reads a folder's type and
 * date from its file list, whatever the system locale is. Each test calls applyConventions before
 * it reads any translated text. In the second test, ModalDriver runs a callback on the open window
 * while chooseFileToSave blocks, and the call's empty result shows the dialog closed without a
 * choice.
 */
#include "app/ui/parvel_application.h"
#include "modal_driver.h"
#include "shell/ui/dialog_inputs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestParvelApplication : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsSpeakChinese();
    void fileListsShowChineseTypesAndDates();
};

// The open and save dialogs are Qt's own: their buttons and labels come from Qt's translations.
void TestParvelApplication::qtDialogsSpeakChinese()
{
    // applyConventions has to run before any translate call; the comparison proves Qt's
    // translation for the platform theme's Cancel is loaded.
    ParvelApplication::applyConventions();
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));

    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    // With the native dialog, findChild would find no QDialogButtonBox or lookInLabel in Qt's
    // widget tree, so the test forces Qt's own widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList buttons;
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons())
        buttons << button->text();
    QVERIFY2(buttons.contains("取消"), qPrintable(buttons.join('|')));
    // Both the plain and the mnemonic-marked English forms are refused, so an untranslated button
    // fails whichever form Qt gives it.
    QVERIFY2(!buttons.contains("Cancel") && !buttons.contains("&Cancel"), qPrintable(buttons.join('|')));
    QVERIFY(!dialog.findChild<QLabel*>("lookInLabel")->text().contains("Look in"));
    // A second start-up finds them installed.
    QVERIFY(ParvelApplication::installQtTranslations());
}

// The file list of a save dialog (导出PDF and the others): a folder's type and every date in the
// program's language, whatever the system's locale is.
void TestParvelApplication::fileListsShowChineseTypesAndDates()
{
    ParvelApplication::applyConventions();
    QTemporaryDir dir;
    // One subfolder gives the list a single row whose type and date columns can be read.
    QVERIFY(QDir(dir.path()).mkdir("子目录"));
    const QDateTime modified = QFileInfo(dir.filePath("子目录")).lastModified();
    QString type;
    QString date;
    ModalDriver driver;
    // The callback runs while the dialog is open and copies the folder's type and date into
    // captured locals, so the checks after the call can compare them.
    driver.answer("TC", [&](QWidget* window) {
        auto* view = window->findChild<QTreeView*>("treeView");
        QVERIFY(view);
        QAbstractItemModel* model = view->model();
        QModelIndex folder;
        // The file system model fills its rows asynchronously, so row 0 stays invalid for a while;
        // QTRY_VERIFY retries until the folder is listed.
        QTRY_VERIFY((folder = model->index(0, 0, view->rootIndex())).isValid());
        QCOMPARE(folder.data().toString(), QString("子目录"));
        // Column 2 of the dialog's model holds the type and column 3 holds the date modified.
        type = folder.siblingAtColumn(2).data().toString();
        date = folder.siblingAtColumn(3).data().toString();
    });
    QCOMPARE(chooseFileToSave(nullptr, "ExportPdf", "导出PDF", "PDF 文件 (*.pdf)", dir.filePath("a.pdf")),
             QString());
    QVERIFY(driver.allAnswered());
    QCOMPARE(type, QString("文件夹"));
    // The expected text comes from the same lastModified time in a fixed Chinese locale's short
    // format, so the check does not depend on the machine's locale.
    QCOMPARE(date, QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
    // Any Latin letter, such as an English month name or AM/PM left by the wrong locale, fails the
    // test and prints the date.
    QVERIFY2(!date.contains(QRegularExpression("[A-Za-z]")), qPrintable(date));
}

QTEST_MAIN(TestParvelApplication)
#include "tst_parvel_application.moc"
