#pragma once

#include <QWidget>

namespace parvel {

class AppContext;
class MainWindow;

// Base of every working window of the frame: one instance per tab. The window's name is its
// class name ("Fdwxx"), with "_1", "_2" … for further instances; its tab key is "P" + name.
class ChildWindow : public QWidget
{
    Q_OBJECT

public:
    // `windowClass` is the window's name without instance suffix, e.g. "Fdwxx".
    ChildWindow(const QString& windowClass, const QString& caption, AppContext& context, MainWindow* frame);
    ~ChildWindow() override;

    QString windowClass() const { return m_windowClass; }
    QString tabKey() const;
    AppContext& context() const { return m_context; }
    MainWindow* frame() const { return m_frame; }

    // Adds the window to the frame (tab added and selected) and shows it.
    void open();

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Whether the window may close now; the navigation window says no.
    virtual bool canClose() { return true; }
    // Layout to store before the window goes (sizes, column widths, choices).
    virtual void storeLayout() {}
    // Switches the Enter-moves-to-next-field behaviour on (the base window's default).
    void enableEnterMovesFocus();

private:
    QString m_windowClass;
    AppContext& m_context;
    MainWindow* m_frame;
};

} // namespace parvel
