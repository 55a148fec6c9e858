/*
 * Opens an address, read as UTF-8 text, through Qt's desktop services.
 */
#include "ui/qt/open_address_qt.h"

#include <QDesktopServices>
#include <QUrl>

namespace sweep {

void OpenInBrowser(const Text& address) {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(address.c_str())));
}

}  // namespace sweep
