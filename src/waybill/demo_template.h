#pragma once

#include <QImage>
#include <QString>

namespace parvel {

class Database;

// A demo courier form, so a new desk can fill in and print a waybill before scanning its own
// forms: the picture is drawn here, not shipped.
inline const QString kDemoTemplateName = QStringLiteral("示例模板");

// The demo form, 22.00 × 12.70 cm at 96 dpi (831 × 480 pixels): a light sheet with labelled
// boxes for sender, recipient (name, region, address, mobile), goods, number, amount and date. Text needs a
// QGuiApplication (Qt's font database aborts without one), so the labels are drawn only when `withLabels` is
// set; the boxes always are.
QImage drawDemoForm(bool withLabels);
// True when this process can draw text (it runs a QGuiApplication or QApplication).
bool canDrawText();

// Adds the demo template "示例模板" (frequently used, numbering off, offset 0/0 as the form is
// drawn to the paper's size) with its picture as JPEG and the placements of the sender and
// recipient choosers (on screen only) and names, their province, city, district, address and
// mobile, goods, number, amount and date items in its boxes.
// Labels are drawn when the process can draw text (the program always can; a console tool
// seeding a database gets the boxes only). Item names are read from the seeded catalogue, so
// the catalogue must be in place. Does nothing when a template of that name exists. Runs in the
// caller's transaction.
void addDemoTemplate(const Database& db);

} // namespace parvel
