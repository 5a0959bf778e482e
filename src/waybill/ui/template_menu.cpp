/*
 * Registers openers on the main window for the template menu items, after the waybill entry items
 * from wireWaybillEntry(). N3 opens a new template manager each time, with its designer opener
 * bound to that window. XT3 runs the numbering window modally.
 */
#include "waybill/ui/template_menu.h"

#include "shell/ui/main_window.h"
#include "waybill/ui/numbering_window.h"
#include "waybill/ui/template_designer_window.h"
#include "waybill/ui/template_manager_window.h"
#include "waybill/ui/waybill_menu.h"

namespace parvel {

void wireTemplateWindows(MainWindow& frame, AppContext& context)
{
    wireWaybillEntry(frame, context);
    frame.setOpener(QStringLiteral("N3"), [&frame, &context] {
        auto* window = new TemplateManagerWindow(context, &frame);
        // The window pointer is captured, so the designer opens on whichever template is current
        // at click time.
        window->setDesignerOpener([&context, window](QWidget* parent) {
            TemplateDesignerWindow::design(context, window->currentName(), parent);
        });
        window->open();
    });
    frame.setOpener(QStringLiteral("XT3"), [&frame, &context] {
        NumberingWindow window(context, &frame);
        window.exec();
    });
}

} // namespace parvel
