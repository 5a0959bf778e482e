/*
 * Connects four menu codes of the main window to the address-book windows: recipient list, sender
 * list, reference lists, and a modal province/city dialog. The lambdas keep raw pointers to
 * `frame` and `context`, so both must outlive every opener.
 */
#include "addressbook/ui/address_book_menu.h"

#include "addressbook/ui/contact_list_window.h"
#include "addressbook/ui/district_dialog.h"
#include "addressbook/ui/reference_list_window.h"
#include "shell/ui/main_window.h"

namespace parvel {

void wireAddressBookWindows(MainWindow& frame, AppContext& context)
{
    MainWindow* window = &frame;
    AppContext* shared = &context;
    frame.setOpener(QStringLiteral("JB1"), [window, shared] {
        (new ContactListWindow(ContactKind::Recipient, *shared, window))->open();
    });
    frame.setOpener(QStringLiteral("JB2"), [window, shared] {
        (new ContactListWindow(ContactKind::Sender, *shared, window))->open();
    });
    frame.setOpener(QStringLiteral("JB3"),
                    [window, shared] { (new ReferenceListWindow(*shared, window))->open(); });
    frame.setOpener(QStringLiteral("N5"), [window, shared] {
        // The district dialog lives on the stack and runs modally, so the opener returns only
        // after it is closed.
        DistrictDialog dialog(*shared, window);
        dialog.exec();
    });
}

} // namespace parvel
