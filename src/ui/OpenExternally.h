#pragma once

class QUrl;
class QWidget;

// Opens url (a web or mail link, a file) in the desktop's application for it. When nothing can
// open it, says so in an alert over parent, "Couldn't open that", with the sentence of
// DesktopOpening::noApplicationMessage. Returns whether url was handed to the desktop.
bool openExternally(const QUrl& url, QWidget* parent);
